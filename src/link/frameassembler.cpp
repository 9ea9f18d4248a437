/*
 * Walks a chunk frame by frame using the length bytes. Only the chunk's first byte is checked
 * against 0x23. A frame cut short is kept in m_pending and put in front of the next read.
 */
#include "frameassembler.h"

namespace kesta {

std::vector<RxFrame> FrameAssembler::feed(const QByteArray &bytes)
{
    std::vector<RxFrame> frames;
    QByteArray chunk = m_pending.isEmpty() ? bytes : m_pending + bytes;
    m_pending.clear();

    if (chunk.isEmpty() || quint8(chunk.at(0)) != 0x23)
        return frames;

    qsizetype p = 0;
    const qsizetype size = chunk.size();
    while (p < size) {
        if (p + 1 >= size) { // only the start byte so far
            m_pending = chunk.mid(p);
            break;
        }
        const int len = quint8(chunk.at(p + 1));
        if (len < 3)
            break;
        if (p + len > size) {
            m_pending = chunk.mid(p);
            break;
        }
        // A length of exactly 3 is a frame with no payload; it is stepped over and never returned.
        if (len > 3)
            frames.push_back(RxFrame{chunk.mid(p + 2, len - 3), chunk});
        p += len;
    }
    return frames;
}

} // namespace kesta
