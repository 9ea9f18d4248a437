/*
 * A QAbstractItemView that places rows by arithmetic instead of layout: the vertical scroll bar
 * counts rows, so its value is the top row and a row's y is (row - top) × kLineHeight.
 * SysEventDelegate paints each row and reports its width through lineShown, which grows m_widest
 * and with it the horizontal range and row width. Model inserts, removals and lineAdded all go
 * through refreshSoon, which folds them into one queued update.
 */
#include "syseventview.h"

#include "syslogmodel.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace kesta {

namespace {

// Paints rows for SysEventView and feeds each drawn width back to it; the view pointer is also its
// QObject parent.
class SysEventDelegate : public QStyledItemDelegate
{
public:
    explicit SysEventDelegate(SysEventView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // SysEventDrawItem: background in the line's colour, black text at the
        // top left; selected lines look exactly like the others.
        p->save();
        const QVariant bg = index.data(Qt::BackgroundRole);
        p->fillRect(option.rect, bg.isValid() ? bg.value<QColor>() : QColor(Qt::white));
        p->setPen(Qt::black);
        p->setFont(option.font);
        const QRect r = option.rect.adjusted(2, 0, 0, 0);
        const QString text = index.data(Qt::DisplayRole).toString();
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        p->restore();
        // Lines are measured as they are shown: the widest so far sets how
        // far the log scrolls sideways, so no line is cut off for good.
        m_view->lineShown(option.fontMetrics.horizontalAdvance(text) + kMargin);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        // Rows report at least the widest width seen, so all rows become equally wide once a long
        // line has been drawn.
        return {qMax(option.fontMetrics.horizontalAdvance(text) + kMargin, m_view->widestLine()),
                SysEventView::kLineHeight};
    }

private:
    static constexpr int kMargin = 6;
    SysEventView *m_view;
};

} // namespace

SysEventView::SysEventView(QWidget *parent)
    : QAbstractItemView(parent)
{
    setObjectName(QStringLiteral("SysEvent"));
    setItemDelegate(new SysEventDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Dragging near the edge does not scroll the strip.
    setAutoScroll(false);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
}

int SysEventView::rows() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int SysEventView::topRow() const
{
    // The vertical scroll bar counts rows, not pixels (see updateGeometries), so its value is the
    // index of the top row.
    return verticalScrollBar()->value();
}

int SysEventView::visibleRows() const
{
    // Whole lines only, at least 1; a 100 px viewport gives 7.
    return std::max(1, viewport()->height() / kLineHeight);
}

void SysEventView::lineShown(int width)
{
    if (width <= m_widest)
        return;
    m_widest = width;
    // The horizontal range is needed only once the widest line is wider than the viewport; below
    // that it stays at 0.
    if (m_widest > viewport()->width())
        updateGeometries();
}

void SysEventView::updateGeometries()
{
    QScrollBar *v = verticalScrollBar();
    // With 50 rows and 7 visible the range is 0..43, so the last page shows rows 43 to 49.
    v->setRange(0, std::max(0, rows() - visibleRows()));
    v->setSingleStep(1);
    v->setPageStep(visibleRows());
    QScrollBar *h = horizontalScrollBar();
    h->setRange(0, std::max(0, m_widest - viewport()->width()));
    h->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 4));
    h->setPageStep(viewport()->width());
    QAbstractItemView::updateGeometries();
}

void SysEventView::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}

void SysEventView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    // No scroll here; the lineAdded connection made in setLog asks for the scroll to the newest
    // line.
    refreshSoon(false);
}

void SysEventView::refreshSoon(bool toNewest)
{
    // A scroll request survives the coalescing: if any call since the last refresh asked for it,
    // the refresh scrolls once.
    m_scrollPending = m_scrollPending || toNewest;
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // Runs once control is back in the event loop; the flag is cleared first, so a call made
    // during the refresh queues another.
    QMetaObject::invokeMethod(this, [this] {
        m_refreshPending = false;
        updateGeometries();
        // std::exchange reads the pending scroll and clears it in one step.
        if (std::exchange(m_scrollPending, false))
            scrollToBottom();
        viewport()->update();
    }, Qt::QueuedConnection);
}

QRect SysEventView::visualRect(const QModelIndex &index) const
{
    // Only direct children of the root in the view's own model have a place.
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return {};
    // A line runs across the whole strip, or as far as the widest line.
    const int width = std::max(viewport()->width() + horizontalOffset(), m_widest);
    // y is relative to the viewport: row 10 with top row 7 lies at 39; x moves left with the
    // horizontal offset.
    return {-horizontalOffset(), (index.row() - topRow()) * kLineHeight, width, kLineHeight};
}

QModelIndex SysEventView::indexAt(const QPoint &point) const
{
    // Negative y is rejected because integer division would round it toward zero and land on the
    // top row.
    if (!model() || point.y() < 0)
        return {};
    const int row = topRow() + point.y() / kLineHeight;
    return row < rows() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

void SysEventView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    const int shown = visibleRows();
    QScrollBar *v = verticalScrollBar();
    switch (hint) {
    case PositionAtTop:
        // QScrollBar clamps the value to its range, so PositionAtBottom for row 3 with 7 lines
        // shown gives -3 and ends at 0.
        v->setValue(row);
        break;
    case PositionAtBottom:
        v->setValue(row - shown + 1);
        break;
    case PositionAtCenter:
        v->setValue(row - shown / 2);
        break;
    case EnsureVisible:
        if (row < topRow())
            v->setValue(row);
        else if (row >= topRow() + shown)
            v->setValue(row - shown + 1);
        break;
    }
}

QModelIndex SysEventView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int count = rows();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : topRow();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= visibleRows();
        break;
    case MovePageDown:
        row += visibleRows();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    default:
        break;
    }
    return model()->index(std::clamp(row, 0, count - 1), 0, rootIndex());
}

int SysEventView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int SysEventView::verticalOffset() const
{
    return topRow() * kLineHeight;
}

bool SysEventView::isIndexHidden(const QModelIndex &) const
{
    return false;
}

void SysEventView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel() || !model())
        return;
    const QRect r = rect.normalized();
    const int first = topRow() + std::max(0, r.top()) / kLineHeight;
    const int last = std::min(rows() - 1, topRow() + std::max(0, r.bottom()) / kLineHeight);
    if (first > last) {
        // A rectangle wholly below the last row still applies command with an empty selection, so
        // a Clear flag still takes effect.
        selectionModel()->select(QItemSelection(), command);
        return;
    }
    selectionModel()->select(QItemSelection(model()->index(first, 0, rootIndex()), model()->index(last, 0, rootIndex())),
                             command);
}

QRegion SysEventView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        const int top = std::max(range.top(), topRow());
        const int bottom = std::min(range.bottom(), topRow() + visibleRows());
        for (int row = top; row <= bottom; ++row)
            region += visualRect(model()->index(row, 0, rootIndex()));
    }
    return region;
}

void SysEventView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    if (!model())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // One row past the whole lines is drawn for the partly shown bottom line: top row 7 with 7
    // visible draws rows 7 to 14.
    const int last = std::min(rows() - 1, topRow() + visibleRows());
    for (int row = topRow(); row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = visualRect(index);
        itemDelegateForIndex(index)->paint(&p, option, index);
    }
}

void SysEventView::setLog(SysLogModel *model)
{
    // Connections to the previous log are cut so its signals no longer refresh this view.
    if (m_log)
        disconnect(m_log, nullptr, this, nullptr);
    m_log = model;
    setModel(model);
    if (!model)
        return;
    // Lines dropped from the top: the ranges shrink, nothing is laid out.
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { refreshSoon(false); });
    // Scroll to the newest line.
    connect(model, &SysLogModel::lineAdded, this, [this] { refreshSoon(true); });
    updateGeometries();
}

bool SysEventView::copySelected()
{
    const QModelIndexList sel = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (sel.isEmpty() || !model())
        return false;
    // Single selection, so the first selected row is the selected line; its display text is what
    // goes to the clipboard.
    QApplication::clipboard()->setText(sel.first().data(Qt::DisplayRole).toString());
    return true;
}

void SysEventView::SysEventDblClick()
{
    copySelected();
}

void SysEventView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelected();
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void SysEventView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handling runs first; the copy then takes whatever is selected after it.
    QAbstractItemView::mouseDoubleClickEvent(event);
    SysEventDblClick();
}

} // namespace kesta
