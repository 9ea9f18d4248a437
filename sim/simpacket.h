#pragma once
// Byte-level packet helpers of the device side: frames, tag elements and
// fixed-width numbers. The simulator deliberately keeps its own small codec
// instead of reusing the application's, so that a fault in one is not hidden
// by the same fault in the other.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kesta::sim {

struct SimTag
{
    quint8 tag = 0;
    QByteArray value;
};

namespace packet {

constexpr char kStart = 0x23;
constexpr char kEnd = 0x24;
constexpr int kMaxPayload = 252;

// 0x23, length of the whole frame, payload, 0x24. The payload must not be
// longer than kMaxPayload bytes.
QByteArray frame(const QByteArray &payload);
// One tag element: tag, length, value (1..255 bytes).
QByteArray element(quint8 tag, const QByteArray &value);
// Elements of a tag list; 0x00 bytes where a tag is expected are filler.
// An element cut off by the end of the data is not returned.
QList<SimTag> parseTags(const QByteArray &tags);
std::optional<QByteArray> find(const QList<SimTag> &tags, quint8 tag);

QByteArray be32(quint32 value);
QByteArray le16(quint16 value);
QByteArray le32(quint32 value);
QByteArray le64(quint64 value);

// Uppercase HexText of bytes, and back (nullopt for odd length or non-hex).
QString toHex(const QByteArray &bytes);
std::optional<QByteArray> fromHex(const QString &text);
// Serial number as eight uppercase hex digits.
QString serialText(quint32 serial);

} // namespace packet
} // namespace kesta::sim
