/*
 * Draws a TraceLog's lines in a scroll area. addTrace appends a line to the log and arms a
 * single-shot timer, and applyBatch then resizes the scroll bars, jumps to the newest line and
 * repaints, so a burst of lines costs one update. The vertical scroll bar counts lines rather than
 * pixels, and paintEvent draws only the rows in sight, each as styled runs passed to drawRun.
 * drawRun uses glyph tables that updateFonts builds for printable ASCII in the plain and bold
 * fonts, and falls back to QPainter::drawText for any other text. The selection is held as two
 * line numbers in the log's numbering (anchor and cursor), set by the mouse and read by
 * selectedText and copy.
 */
#include "traceview.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace kesta {

namespace {
// Blank pixels before the text; updateScrollBars adds it twice to the scrollable width.
constexpr int kMargin = 4;

// Index into m_fonts and m_metrics, with bit 0 for bold and bit 1 for underline: bold and
// underlined gives 3, matching the order plain, bold, underlined, both.
int fontIndex(const TextStyle &s)
{
    return (s.bold ? 1 : 0) | (s.underline ? 2 : 0);
}
} // namespace

TraceView::TraceView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("traceView"));
    // A fixed-pitch font, so the widest line in characters times the width of '0' gives the widest
    // line in pixels.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // One vertical step is one line, because the bar's value is used as a line index.
    verticalScrollBar()->setSingleStep(1);
    updateFonts();
    m_timer.setSingleShot(true);
    // Single shot, so each batch arms the timer once; a running timer tells addTrace that an
    // update is already due.
    connect(&m_timer, &QTimer::timeout, this, &TraceView::applyBatch);
}

void TraceView::addTrace(const QString &packet, const QString &label, TraceDir dir)
{
    m_log.append(packet, label, dir);
    ++m_added;
    // While an update is pending, the new line just joins it.
    if (m_timer.isActive())
        return;
    // A line after a quiet spell shows at once; a stream of them is shown
    // in steps the eye can follow, which keeps the window responsive.
    const qint64 since = m_sinceUpdate.isValid() ? m_sinceUpdate.elapsed() : kMinUpdateMs;
    // The delay is kMinUpdateMs minus the time since the last update, kept within 10..50 ms. For
    // the first line ever, since counts as 50, giving 10 ms. If the last update was 20 ms ago the
    // delay is 30 ms; if it was 200 ms ago, -150 is raised to 10 ms.
    m_timer.start(int(std::clamp<qint64>(kMinUpdateMs - since, kBatchMs, kMinUpdateMs)));
}

void TraceView::flush()
{
    // With no timer running, every line has already been shown, so nothing happens.
    if (m_timer.isActive())
        applyBatch();
}

void TraceView::applyBatch()
{
    // Stops the timer when flush calls in early, so the same batch is not applied a second time.
    m_timer.stop();
    // Starts the interval that the next addTrace measures against kMinUpdateMs.
    m_sinceUpdate.start();
    ++m_updates;
    updateScrollBars();
    // The newest line comes into sight.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void TraceView::clearTrace()
{
    // Dropping a pending batch keeps it from scrolling and repainting after the clear; m_added
    // keeps counting across clears.
    m_timer.stop();
    m_log.clear();
    // -1 in m_anchor means there is no selection (see hasSelection).
    m_anchor = m_cursor = -1;
    updateScrollBars();
    viewport()->update();
}

void TraceView::updateFonts()
{
    for (int i = 0; i < 4; ++i) {
        QFont f = font();
        f.setBold(i & 1);
        f.setUnderline(i & 2);
        m_fonts[size_t(i)] = f;
        m_metrics[size_t(i)] = QFontMetrics(f, viewport());
    }
    // Glyph tables exist only for plain and bold; underline comes from QGlyphRun::setUnderline in
    // drawRun.
    for (int b = 0; b < 2; ++b) {
        AsciiGlyphs &g = m_glyphs[size_t(b)];
        g.raw = QRawFont::fromFont(m_fonts[size_t(b)]);
        // Index 0 marks a character with no usable glyph, which sends drawRun down the drawText
        // path; an invalid raw font leaves every entry at 0.
        g.index.fill(0);
        if (!g.raw.isValid())
            continue;
        for (char16_t c = 32; c < 127; ++c) {
            const QList<quint32> idx = g.raw.glyphIndexesForString(QString(QChar(c)));
            // A character that maps to more or fewer than one glyph, or to glyph 0, stays out of
            // the table.
            if (idx.size() != 1 || idx[0] == 0)
                continue;
            g.index[c] = idx[0];
            g.advance[c] = g.raw.advancesForGlyphIndexes(idx).value(0).x();
        }
    }
    // Bold may be taller or wider than plain, so the larger of the two sizes every row; both
    // values are at least 1 because visibleLines and lineNumberAt divide by the line height.
    m_lineHeight = std::max(1, std::max(m_metrics[0].lineSpacing(), m_metrics[1].lineSpacing()));
    m_charWidth = std::max(1, std::max(m_metrics[0].horizontalAdvance(QLatin1Char('0')),
                                       m_metrics[1].horizontalAdvance(QLatin1Char('0'))));
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(m_charWidth * 4);
    updateScrollBars();
}

int TraceView::visibleLines() const
{
    // Counts whole lines only: a height of 100 with 16-pixel lines gives 6, and a viewport shorter
    // than one line still counts as 1.
    return std::max(1, viewport()->height() / m_lineHeight);
}

int TraceView::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

void TraceView::updateScrollBars()
{
    const int rows = visibleLines();
    QScrollBar *v = verticalScrollBar();
    v->setPageStep(rows);
    // The maximum leaves the last page full: 100 lines with 6 in sight gives 0..94, and fewer
    // lines than rows gives 0..0.
    v->setRange(0, std::max(0, m_log.count() - rows));
    QScrollBar *h = horizontalScrollBar();
    // The horizontal bar works in pixels: the widest line in characters times the character width,
    // plus both margins.
    const int width = m_log.widestLine() * m_charWidth + 2 * kMargin;
    h->setPageStep(viewport()->width());
    h->setRange(0, std::max(0, width - viewport()->width()));
}

void TraceView::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    // Read before the range changes, so a view that was following the newest line keeps following
    // it after the resize.
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    updateScrollBars();
    if (atEnd)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TraceView::changeEvent(QEvent *e)
{
    QAbstractScrollArea::changeEvent(e);
    // A new font changes the line height and the glyphs, so the tables and the scroll ranges are
    // rebuilt.
    if (e->type() == QEvent::FontChange)
        updateFonts();
}

void TraceView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const QPalette &pal = palette();
    const int first = firstVisibleLine();
    // Draws one line more than fits, so a partly visible bottom line is painted too, but never
    // past the end of the log.
    const int last = std::min(m_log.count(), first + visibleLines() + 1);
    const int x0 = kMargin - horizontalScrollBar()->value();
    // Taking min and max makes the selection independent of drag direction; lines are matched by
    // log number, not by row.
    const qint64 selFrom = std::min(m_anchor, m_cursor);
    const qint64 selTo = std::max(m_anchor, m_cursor);
    for (int i = first; i < last; ++i) {
        const int top = (i - first) * m_lineHeight;
        // The log number of row i, in the same numbering as m_anchor and m_cursor.
        const qint64 number = m_log.firstNumber() + i;
        const bool selected = hasSelection() && number >= selFrom && number <= selTo;
        if (selected)
            p.fillRect(0, top, viewport()->width(), m_lineHeight, pal.brush(QPalette::Highlight));
        const QColor plain = pal.color(selected ? QPalette::HighlightedText : QPalette::Text);
        qreal x = x0;
        const int baseline = top + m_metrics[0].ascent();
        for (const StyledRun &r : m_log.runs(i)) {
            // A run's own colour is dropped on selected lines so the text stays readable on the
            // highlight.
            p.setPen(r.style.colour && !selected ? *r.style.colour : plain);
            x = drawRun(p, x, baseline, r);
        }
    }
}

qreal TraceView::drawRun(QPainter &p, qreal x, int baseline, const StyledRun &run) const
{
    // Bold runs use the bold table; underlined runs share the table of their weight.
    const AsciiGlyphs &g = m_glyphs[run.style.bold ? 1 : 0];
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(run.text.size());
    positions.reserve(run.text.size());
    qreal at = 0;
    // Collects glyph indexes and x offsets relative to x; a single character outside the table
    // abandons the whole run.
    for (QChar c : run.text) {
        const char16_t u = c.unicode();
        // u >= 128 is tested first so the 128-entry tables are never read out of range; control
        // characters have index 0 and fall back as well.
        if (u >= 128 || g.index[u] == 0) {
            indexes.clear();
            break;
        }
        indexes.append(g.index[u]);
        positions.append(QPointF(at, 0));
        at += g.advance[u];
    }
    // An empty run also arrives here with no indexes, but it skips this branch and is drawn as an
    // empty glyph run that adds no width.
    if (indexes.isEmpty() && !run.text.isEmpty()) {
        // Anything beyond plain ASCII goes the long way.
        const int f = fontIndex(run.style);
        p.setFont(m_fonts[size_t(f)]);
        p.drawText(QPointF(x, baseline), run.text);
        // The next run starts where this font's metrics say the text ended.
        return x + m_metrics[size_t(f)].horizontalAdvance(run.text);
    }
    QGlyphRun glyphs;
    glyphs.setRawFont(g.raw);
    glyphs.setGlyphIndexes(indexes);
    glyphs.setPositions(positions);
    glyphs.setUnderline(run.style.underline);
    p.drawGlyphRun(QPointF(x, baseline), glyphs);
    return x + at;
}

qint64 TraceView::lineNumberAt(int y) const
{
    const int i = std::clamp(firstVisibleLine() + std::max(0, y) / m_lineHeight, 0, std::max(0, m_log.count() - 1));
    return m_log.firstNumber() + i;
}

void TraceView::mousePressEvent(QMouseEvent *e)
{
    // Other buttons, and any click on an empty log, go to the base class and leave the selection
    // as it is.
    if (e->button() != Qt::LeftButton || m_log.isEmpty()) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    const qint64 n = lineNumberAt(int(e->position().y()));
    // Shift extends an existing selection from its anchor; without Shift, or with no selection
    // yet, the click starts a new selection on this line.
    if (!(e->modifiers() & Qt::ShiftModifier) || !hasSelection())
        m_anchor = n;
    m_cursor = n;
    viewport()->update();
}

void TraceView::mouseMoveEvent(QMouseEvent *e)
{
    // Dragging moves the cursor only while the left button is held after a press has set an
    // anchor.
    if (!(e->buttons() & Qt::LeftButton) || !hasSelection() || m_log.isEmpty())
        return;
    m_cursor = lineNumberAt(int(e->position().y()));
    viewport()->update();
}

void TraceView::keyPressEvent(QKeyEvent *e)
{
    // Copy and select-all follow the platform's shortcuts; other keys reach the scroll area, which
    // scrolls the view.
    if (e->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void TraceView::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu menu(this);
    QAction *copyAction = menu.addAction(tr("Copy"), this, &TraceView::copy);
    copyAction->setEnabled(hasSelection() && !m_log.isEmpty());
    menu.addAction(tr("Select all"), this, &TraceView::selectAll);
    menu.exec(e->globalPos());
}

void TraceView::selectAll()
{
    if (m_log.isEmpty())
        return;
    m_anchor = m_log.firstNumber();
    // appended() - 1 is taken as the newest line's number, the same upper bound that selectedText
    // uses.
    m_cursor = m_log.appended() - 1;
    viewport()->update();
}

QString TraceView::selectedText() const
{
    if (!hasSelection() || m_log.isEmpty())
        return {};
    // Both ends are clamped to firstNumber() .. appended() - 1, so a selection reaching beyond
    // those numbers copies only the lines the log can still return.
    const qint64 from = std::max(std::min(m_anchor, m_cursor), m_log.firstNumber());
    const qint64 to = std::min(std::max(m_anchor, m_cursor), m_log.appended() - 1);
    QString out;
    for (qint64 n = from; n <= to; ++n) {
        out += m_log.plainText(int(n - m_log.firstNumber()));
        out += QLatin1Char('\n');
    }
    return out;
}

void TraceView::copy() const
{
    const QString text = selectedText();
    // An empty selection leaves the clipboard unchanged.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

} // namespace kesta
