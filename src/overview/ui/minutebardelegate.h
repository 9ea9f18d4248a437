#pragma once
// Draws the overview table: the rows of devices that left the site in grey,
// and the per-minute column as a small bar chart of the last hour.

#include <QStyledItemDelegate>

namespace kesta {

class MinuteBarDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace kesta
