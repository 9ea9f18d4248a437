/*
 * Keeps a bounded deque of trace lines and renders each one only when asked. When the count
 * reaches capacity, append drops the oldest line. m_appended and m_widest keep counting across
 * those drops until clear resets them. markup feeds the stored line to the renderer, and plainText
 * joins the renderer's styled runs.
 */
#include "tracelog.h"

#include "packetmarkup.h"

namespace kesta {

namespace {
constexpr int kFrameChars = 5; // "TX[" and "] "
}

void TraceLog::append(const QString &packet, const QString &label, TraceDir dir)
{
    // A capacity of zero or less stores nothing and leaves the counters untouched.
    if (m_capacity <= 0)
        return;
    if (int(m_lines.size()) >= m_capacity)
        m_lines.pop_front();
    m_lines.push_back({packet, label, dir});
    ++m_appended;
    // The width includes the frame: a 10-character packet with a 3-character label gives 10 + 3 +
    // 5 = 18.
    m_widest = std::max(m_widest, int(packet.size() + label.size()) + kFrameChars);
}

void TraceLog::clear()
{
    m_lines.clear();
    m_appended = 0;
    m_widest = 0;
}

QString TraceLog::markup(int i) const
{
    const Line &l = m_lines.at(size_t(i));
    return traceLineMarkup(l.packet, l.label, l.dir);
}

QList<StyledRun> TraceLog::runs(int i) const
{
    TextStyle style;
    return MarkupRenderer::render(markup(i), style);
}

QString TraceLog::plainText(int i) const
{
    QString out;
    for (const StyledRun &r : runs(i))
        out += r.text;
    return out;
}

QString TraceLog::plainText() const
{
    QString out;
    for (int i = 0; i < count(); ++i) {
        out += plainText(i);
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace kesta
