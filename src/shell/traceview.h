#pragma once
// The debug console's packet trace: trace lines are gathered while a burst
// arrives and drawn in one document update, styled as their markup says. The
// view keeps the newest kMaxLines lines; older ones scroll out at the top.

#include "comexchange.h"
#include "markuprenderer.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTimer>
#include <deque>
#include <vector>

namespace kesta {

class TraceView : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kMaxLines = 20000;
    // How long lines are gathered before they are drawn.
    static constexpr int kBatchMs = 10;
    // Longest stretch one update may draw before the window gets its turn.
    static constexpr int kDrawBudgetMs = 15;

    explicit TraceView(QWidget *parent = nullptr);

    // One trace line (`tracepacket`'s arguments); drawn with the next batch.
    void addTrace(const QString &packet, const QString &label, kesta::TraceDir dir);
    // One line of markup text; drawn with the next batch.
    void addMarkupLine(const QString &markup);
    // Draws everything gathered so far, now.
    void flush();
    // Empties the view (and drops what is gathered).
    void clearTrace();
    // The trace as plain text, one line a trace line (gathered lines included).
    QString traceText();

    int lineCount() const;
    qsizetype pendingCount() const { return qsizetype(m_pending.size()); }
    // Lines drawn since the view was made.
    qint64 linesDrawn() const { return m_drawn; }

private:
    struct Pending
    {
        QString packet;
        QString label; // markup lines: the whole line is in packet
        TraceDir dir = TraceDir::Tx;
        bool markup = false;
    };
    void enqueue(Pending p);
    // Draws gathered lines until none are left or `budgetMs` has passed (-1: no limit).
    void draw(int budgetMs);
    const QTextCharFormat &formatFor(const TextStyle &style);

    std::deque<Pending> m_pending;
    QTimer m_timer;
    TextStyle m_style;
    bool m_empty = true;
    qint64 m_drawn = 0;
    std::vector<std::pair<TextStyle, QTextCharFormat>> m_formats;
};

} // namespace kesta
