#include "traceview.h"

#include "packetmarkup.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kesta {

TraceView::TraceView(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("traceView"));
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Also switches the document's undo history off.
    setMaximumBlockCount(kMaxLines);
    m_timer.setSingleShot(true);
    m_timer.setInterval(kBatchMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { draw(kDrawBudgetMs); });
}

void TraceView::addTrace(const QString &packet, const QString &label, TraceDir dir)
{
    enqueue({packet, label, dir, false});
}

void TraceView::addMarkupLine(const QString &markup)
{
    enqueue({markup, {}, TraceDir::Tx, true});
}

void TraceView::enqueue(Pending p)
{
    m_pending.push_back(std::move(p));
    // Lines beyond the limit would scroll out with this batch anyway.
    if (m_pending.size() > size_t(kMaxLines))
        m_pending.pop_front();
    if (!m_timer.isActive())
        m_timer.start(kBatchMs);
}

void TraceView::flush()
{
    draw(-1);
}

void TraceView::clearTrace()
{
    m_timer.stop();
    m_pending.clear();
    clear();
    m_style = {};
    m_empty = true;
}

QString TraceView::traceText()
{
    flush();
    return toPlainText();
}

int TraceView::lineCount() const
{
    return m_empty ? 0 : document()->blockCount();
}

const QTextCharFormat &TraceView::formatFor(const TextStyle &style)
{
    for (const auto &[s, f] : m_formats)
        if (s == style)
            return f;
    QTextCharFormat f;
    f.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    f.setFontUnderline(style.underline);
    if (style.colour)
        f.setForeground(*style.colour);
    m_formats.emplace_back(style, f);
    return m_formats.back().second;
}

void TraceView::draw(int budgetMs)
{
    m_timer.stop();
    if (m_pending.empty())
        return;
    QElapsedTimer clock;
    clock.start();
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    c.beginEditBlock();
    int n = 0;
    while (!m_pending.empty()) {
        const Pending p = std::move(m_pending.front());
        m_pending.pop_front();
        const QString line = p.markup ? p.packet : traceLineMarkup(p.packet, p.label, p.dir);
        if (!m_empty)
            c.insertBlock();
        m_empty = false;
        const QList<StyledRun> runs = MarkupRenderer::render(line, m_style);
        for (const StyledRun &r : runs)
            c.insertText(r.text, formatFor(r.style));
        ++m_drawn;
        if (budgetMs >= 0 && (++n & 31) == 0 && clock.elapsed() >= budgetMs)
            break;
    }
    c.endEditBlock();
    // The caret goes to the end and the view follows it.
    setTextCursor(c);
    ensureCursorVisible();
    if (!m_pending.empty())
        m_timer.start(0);
}

} // namespace kesta
