#pragma once
// The lines of the debug console's packet trace, newest last, at most
// `capacity` of them: the oldest go when more arrive. A line keeps the
// packet text and its label as the exchange traced them; its markup and
// styled runs are made when it is looked at. No widgets.
//
// Every trace line closes the tags it opens, so each line starts in the
// view's default style.

#include "comexchange.h"
#include "markuprenderer.h"

#include <QString>
#include <deque>

namespace kesta {

class TraceLog
{
public:
    explicit TraceLog(int capacity) : m_capacity(capacity) {}

    void append(const QString &packet, const QString &label, TraceDir dir);
    void clear();

    int capacity() const { return m_capacity; }
    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    // Lines appended since the log was made (or cleared); line i of the log is
    // line number firstNumber() + i of that sequence.
    qint64 appended() const { return m_appended; }
    qint64 firstNumber() const { return m_appended - qint64(m_lines.size()); }
    // Length in characters of the longest line appended since the last clear.
    int widestLine() const { return m_widest; }

    QString markup(int i) const;
    QList<StyledRun> runs(int i) const;
    // The line as it reads in the view, without styles.
    QString plainText(int i) const;
    // Every line, each followed by "\n".
    QString plainText() const;

private:
    struct Line
    {
        QString packet;
        QString label;
        TraceDir dir = TraceDir::Tx;
    };
    int m_capacity;
    std::deque<Line> m_lines;
    qint64 m_appended = 0;
    int m_widest = 0;
};

} // namespace kesta
