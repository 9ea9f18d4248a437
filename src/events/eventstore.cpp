/*
 * Holds events table rows in chunks of kChunkRows and stores each controller name and event text
 * once. Each row carries two interned ids. Rows are read back as text through EventDecoder's time
 * formatting.
 */
#include "eventstore.h"

#include "eventdecoder.h"

#include <algorithm>

namespace kesta {

quint32 EventStore::Interner::intern(const QString &s)
{
    // Bursts usually repeat the previous string.
    if (lastId < strings.size() && strings[lastId] == s)
        return lastId;
    auto it = ids.constFind(s);
    if (it == ids.constEnd()) {
        const auto id = quint32(strings.size());
        strings.push_back(s);
        // A new string's id is its position in strings, so ids start at 0 and never change until
        // clear.
        it = ids.insert(s, id);
    }
    lastId = it.value();
    return lastId;
}

void EventStore::append(const DecodedEvent &ev)
{
    // Row 8193, for example, goes to chunk 1, slot 1; a new chunk is allocated only when the
    // previous ones are full.
    const std::size_t chunk = std::size_t(m_size / kChunkRows);
    if (chunk == m_chunks.size())
        m_chunks.push_back(std::make_unique_for_overwrite<Row[]>(std::size_t(kChunkRows)));
    m_chunks[chunk][std::size_t(m_size % kChunkRows)] =
        Row{ev.stamp, ev.key, m_controllers.intern(ev.controller), m_texts.intern(ev.text)};
    ++m_size;
}

void EventStore::clear()
{
    // The first chunk stays for the rows to come; a big table's others go.
    m_chunks.resize(std::min<std::size_t>(m_chunks.size(), 1));
    m_chunks.shrink_to_fit();
    m_size = 0;
    // The interners are replaced as well, so ids from before clear have no meaning afterwards.
    m_controllers = Interner();
    m_texts = Interner();
}

QString EventStore::timeText(qsizetype i) const
{
    return EventDecoder::timeText(row(i).stamp);
}

QString EventStore::line(qsizetype i, QChar sep) const
{
    const Row &r = row(i);
    const QString &c = controller(r);
    const QString &t = text(r);
    QString s;
    // The 24 extra characters leave room for three separators and the up-to-20 digits of the key.
    s.reserve(19 + c.size() + t.size() + 24);
    s.resize(19);
    EventDecoder::writeTime(r.stamp, reinterpret_cast<char16_t *>(s.data()));
    s += sep;
    s += c;
    s += sep;
    s += t;
    s += sep;
    s += QString::number(r.key);
    return s;
}

} // namespace kesta
