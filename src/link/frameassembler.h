#pragma once
// Cuts the bytes read from one port into frames. Frames carry no checksum and
// no escaping; the end of a frame is known only from its length byte.
//
// A chunk that does not begin with the start byte is dropped whole. A frame
// cut by the end of a read is kept and completed by the next read; its owner
// drops it with expirePending() once the port has stayed quiet for kStaleMs
// (measured while the owner could read, so a busy thread loses nothing). A
// length byte below 3 ends the sorting of the chunk.

#include <QByteArray>
#include <vector>

namespace kesta {

struct RxFrame
{
    QByteArray payload; // command code, sub-code, tag list
    QByteArray chunk;   // everything read together with this frame
};

class FrameAssembler
{
public:
    static constexpr qint64 kStaleMs = 50;

    // True when a read of `available` bytes should happen now; otherwise the
    // bytes are left waiting in the port's buffer.
    bool wantsRead(qint64 available) const { return available >= 5 || !m_pending.isEmpty(); }

    std::vector<RxFrame> feed(const QByteArray &bytes);

    bool hasPending() const { return !m_pending.isEmpty(); }
    // Drops an unfinished frame whose rest never came.
    void expirePending() { m_pending.clear(); }
    void reset() { m_pending.clear(); }

private:
    QByteArray m_pending;
};

} // namespace kesta
