#pragma once
// Which key memory a read or write addresses: the whole controller, or one
// access point of a controller that works with access points.

#include "protocol.h"

#include <QString>
#include <optional>

namespace kesta::keys {

enum class KeyAccessPoint {
    None,   // a controller without access points: the whole key memory
    First,  // access point 1 (no prefix, but the memory of one access point)
    Second, // access point 2 (prefix "200102")
};

// Element placed after the command code and sub-code: "200102" or "".
inline QString accessPointPrefix(KeyAccessPoint ap)
{
    return ap == KeyAccessPoint::Second ? QString(proto::Ap2Prefix) : QString();
}

// Ending of log lines and questions: "", " - ТД#1" or " - ТД#2".
inline QString accessPointSuffix(KeyAccessPoint ap)
{
    switch (ap) {
    case KeyAccessPoint::None: return {};
    case KeyAccessPoint::First: return QStringLiteral(" - ТД#1");
    case KeyAccessPoint::Second: return QStringLiteral(" - ТД#2");
    }
    return {};
}

// The access-point question's answer ("", "00", "200102"); nullopt for
// "exit" or anything else, which stops the operation.
inline std::optional<KeyAccessPoint> accessPointFromMode(const QString &mode)
{
    if (mode.isEmpty())
        return KeyAccessPoint::None;
    if (mode == QLatin1String("00"))
        return KeyAccessPoint::First;
    if (mode == proto::Ap2Prefix)
        return KeyAccessPoint::Second;
    return std::nullopt;
}

// A box for the operator: text and title (empty for information boxes).
struct KeyMessage
{
    QString text;
    QString title;
    bool operator==(const KeyMessage &) const = default;
};

} // namespace kesta::keys
