/*
 * Converts between a Frame and its bytes. fromWire checks the start byte, end byte and length
 * byte, then hands the payload between the two-byte head and the end byte to fromPayload, which
 * splits off the command code and sub-code. toWire goes the other way through payload() and
 * wireFromPayload.
 */
#include "frame.h"

namespace kesta {

std::optional<Frame> Frame::fromPayload(QByteArrayView payload)
{
    if (payload.size() < 2)
        return std::nullopt;
    return Frame(quint8(payload[0]), quint8(payload[1]), TagList(payload.sliced(2).toByteArray()));
}

std::optional<Frame> Frame::fromWire(QByteArrayView bytes)
{
    // Five bytes is the smallest accepted frame: 23 05 01 02 24 passes because its length byte 5
    // equals its size, and it gives command 1, sub-code 2 and no tags.
    if (bytes.size() < kOverhead + 2 || quint8(bytes.front()) != kStart || quint8(bytes.back()) != kEnd
        || quint8(bytes[1]) != bytes.size())
        return std::nullopt;
    return fromPayload(bytes.sliced(2, bytes.size() - kOverhead));
}

QByteArray Frame::payload() const
{
    QByteArray out;
    out.reserve(2 + m_tags.bytes().size());
    out.append(char(m_command)).append(char(m_subCode)).append(m_tags.bytes());
    return out;
}

QByteArray Frame::toWire() const
{
    return wireFromPayload(payload());
}

QByteArray wireFromPayload(QByteArrayView payload)
{
    QByteArray out;
    out.reserve(payload.size() + Frame::kOverhead);
    out.append(char(Frame::kStart))
        .append(char((payload.size() + Frame::kOverhead) & 0xFF))
        .append(payload)
        .append(char(Frame::kEnd));
    return out;
}

} // namespace kesta
