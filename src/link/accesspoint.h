#pragma once
// Which access point of a controller something is for: the device as a
// whole, or access point 1 or 2 of a controller that works with two. One
// value for the operations, the key memories and the pages; what a device
// accepts is the operations' rule.

#include "protocol.h"

#include <QString>
#include <QCoreApplication>

namespace kesta {

enum class AccessPoint {
    Whole = 0, // the device as a whole (no access point named)
    First = 1,
    Second = 2,
};

// The access point numbered 0 (none), 1 or 2.
constexpr AccessPoint accessPointOf(int n)
{
    return n == 2 ? AccessPoint::Second : n == 1 ? AccessPoint::First : AccessPoint::Whole;
}

// Its number: 0, 1 or 2.
constexpr int accessPointNumber(AccessPoint ap)
{
    return static_cast<int>(ap);
}

// The element a command to access point 2 carries after its code and
// sub-code: "200102"; "" for the others.
inline QString accessPointPrefix(AccessPoint ap)
{
    return ap == AccessPoint::Second ? QString(proto::Ap2Prefix) : QString();
}

// The ending of log lines and questions that name the device: "",
// " - ТД#1" or " - ТД#2".
inline QString accessPointSuffix(AccessPoint ap)
{
    switch (ap) {
    case AccessPoint::Whole: return {};
    case AccessPoint::First: return QCoreApplication::translate("AccessPoint", " - ТД#1");
    case AccessPoint::Second: return QCoreApplication::translate("AccessPoint", " - ТД#2");
    }
    return {};
}

} // namespace kesta
