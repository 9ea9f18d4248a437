#include "syseventview.h"

#include "syslogmodel.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace kesta {

namespace {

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
        return {qMax(option.fontMetrics.horizontalAdvance(text) + kMargin, m_view->widestLine()),
                SysEventView::kLineHeight};
    }

private:
    static constexpr int kMargin = 6;
    SysEventView *m_view;
};

} // namespace

SysEventView::SysEventView(QWidget *parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("SysEvent"));
    setItemDelegate(new SysEventDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
}

void SysEventView::lineShown(int width)
{
    m_widest = qMax(m_widest, width);
    relayoutForWidest();
}

void SysEventView::relayoutForWidest()
{
    // The width of every line (they share one size) is taken again, which
    // walks all lines: only when a line is wider than the strip and than
    // the lines were laid out for.
    if (m_widest <= m_laidOutWidth || m_widest <= viewport()->width())
        return;
    m_laidOutWidth = m_widest;
    scheduleDelayedItemsLayout();
}

void SysEventView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    relayoutForWidest();
}

void SysEventView::setLog(SysLogModel *model)
{
    m_log = model;
    setModel(model);
    if (!model)
        return;
    // Scroll to the newest line; lines added in one go are laid out and
    // scrolled to once, not once per line.
    connect(model, &SysLogModel::lineAdded, this, [this] {
        if (m_scrollPending)
            return;
        m_scrollPending = true;
        QMetaObject::invokeMethod(this, [this] {
            m_scrollPending = false;
            scrollToBottom();
        }, Qt::QueuedConnection);
    });
}

bool SysEventView::copySelected()
{
    const QModelIndexList sel = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (sel.isEmpty() || !model())
        return false;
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
    QListView::keyPressEvent(event);
}

void SysEventView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListView::mouseDoubleClickEvent(event);
    SysEventDblClick();
}

} // namespace kesta
