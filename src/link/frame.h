#pragma once
// One packet as bytes: command code, sub-code and tag list, and its frame on
// the wire: start byte 0x23, a length byte counting the whole frame, the
// payload, end byte 0x24. Frames carry no checksum and no escaping.

#include "taglist.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace kesta {

class Frame
{
public:
    static constexpr quint8 kStart = 0x23;
    static constexpr quint8 kEnd = 0x24;
    // Start byte, length byte and end byte around the payload.
    static constexpr int kOverhead = 3;

    Frame() = default;
    Frame(quint8 command, quint8 subCode, TagList tags = {})
        : m_command(command)
        , m_subCode(subCode)
        , m_tags(std::move(tags))
    {
    }

    // A payload as the receive path cuts it out (command code, sub-code, tag
    // list); nullopt when it is shorter than command code and sub-code.
    static std::optional<Frame> fromPayload(QByteArrayView payload);
    // A whole frame as it is on the wire; nullopt unless it starts with 0x23,
    // ends with 0x24 and its length byte counts exactly its bytes.
    static std::optional<Frame> fromWire(QByteArrayView bytes);

    quint8 command() const { return m_command; }
    quint8 subCode() const { return m_subCode; }
    const TagList &tags() const { return m_tags; }
    TagList &tags() { return m_tags; }

    QByteArray payload() const;
    // The frame on the wire. A payload over 252 bytes does not fit the length
    // byte, which then keeps its low eight bits (what the codec has always sent).
    QByteArray toWire() const;

    bool operator==(const Frame &other) const = default;

private:
    quint8 m_command = 0;
    quint8 m_subCode = 0;
    TagList m_tags;
};

// The frame on the wire around a payload, as Frame::toWire makes it, for a
// payload that need not hold command code and sub-code.
QByteArray wireFromPayload(QByteArrayView payload);

} // namespace kesta
