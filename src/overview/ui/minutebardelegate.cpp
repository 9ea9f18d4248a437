/*
 * Paints the overview table's cells. initStyleOption greys the palette of every row whose GoneRole
 * is true, and paint reuses that palette both for ordinary cells, through the base class, and for
 * the per-minute column. That column is drawn as a normal item background followed by one bar per
 * minute, each scaled to the busiest minute. sizeHint sets the bar column's width to two pixels
 * per minute.
 */
#include "minutebardelegate.h"

#include "siteoverviewmodel.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

namespace kesta {

void MinuteBarDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Both Text and HighlightedText are greyed, so a gone row stays grey while selected; paint
    // then draws its bars in that grey too.
    if (index.data(SiteOverviewModel::GoneRole).toBool()) {
        const QColor grey = option->palette.color(QPalette::Disabled, QPalette::Text);
        option->palette.setColor(QPalette::Text, grey);
        option->palette.setColor(QPalette::HighlightedText, grey);
    }
}

void MinuteBarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != SiteOverviewModel::ColPerMinute) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell's background and selection as any cell's, then the bars.
    QStyleOptionViewItem opt = option;
    // Without this call opt would lack the greyed palette and the cell's own state, and the
    // background would not match the other cells.
    initStyleOption(&opt, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QList<int> counts = index.data(SiteOverviewModel::PerMinuteRole).value<QList<int>>();
    if (counts.isEmpty())
        return;
    // Bars scale to the busiest minute: with a peak of 8, a minute of 2 events gets a quarter of
    // the area's height. An all-zero hour leaves only the background.
    const int peak = *std::max_element(counts.begin(), counts.end());
    if (peak <= 0)
        return;
    const QRectF area = QRectF(option.rect).adjusted(2, 2, -2, -2);
    // The cell is inset by 2 pixels on each side. With 60 counts in a 120-pixel area, step is 2,
    // and each bar is 1.5 wide with a 0.5 gap.
    const qreal step = area.width() / counts.size();
    const bool gone = index.data(SiteOverviewModel::GoneRole).toBool();
    // Bar colour is the highlighted text colour on a selected row, disabled text for a gone row,
    // and the palette's Link colour otherwise.
    const QColor colour = (option.state & QStyle::State_Selected)
                              ? opt.palette.color(QPalette::HighlightedText)
                              : (gone ? opt.palette.color(QPalette::Disabled, QPalette::Text)
                                      : opt.palette.color(QPalette::Link));
    // save and restore keep the antialiasing change from reaching the cells painted after this
    // one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < counts.size(); ++i) {
        if (counts[i] <= 0)
            continue;
        // At least one pixel high: a minute with events is never invisible.
        const qreal h = std::max<qreal>(1.0, area.height() * counts[i] / peak);
        painter->fillRect(QRectF(area.left() + i * step, area.bottom() - h, std::max<qreal>(1.0, step - 0.5), h),
                          colour);
    }
    painter->restore();
}

QSize MinuteBarDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    if (index.column() == SiteOverviewModel::ColPerMinute)
        s.setWidth(2 * ActivityCounter::kMinutes + 4);
    return s;
}

} // namespace kesta
