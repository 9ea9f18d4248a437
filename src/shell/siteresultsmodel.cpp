/*
 * Keeps the per-device results in a list that only grows by append or is wiped by clear, each
 * change wrapped in the model's notifications so attached views follow it. cellText is the one
 * place that turns a result into column text; both the display role and tabSeparatedText go
 * through it, so the table and the copied text agree, while tooltips and colours are added only
 * for display.
 */
#include "siteresultsmodel.h"

#include "hexcodec.h"

#include <QBrush>
#include <QColor>

namespace kesta {

SiteResultsModel::SiteResultsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void SiteResultsModel::clear()
{
    beginResetModel();
    m_results.clear();
    endResetModel();
}

void SiteResultsModel::append(const ops::SiteDeviceResult &result)
{
    // The new row's number is the current size, so the one inserted row lands at the end: with 3
    // results held, it becomes row 3.
    const int row = int(m_results.size());
    beginInsertRows({}, row, row);
    m_results.append(result);
    endInsertRows();
}

int SiteResultsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no child rows.
    return parent.isValid() ? 0 : int(m_results.size());
}

int SiteResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString SiteResultsModel::cellText(const ops::SiteDeviceResult &r, int column) const
{
    switch (column) {
    case Serial:
        // The arrow shows only when the result went to another device: serial 5 with target 9
        // gives "5 → 9", while a target of 0 or equal to the serial gives the serial alone.
        return r.target != r.serial && r.target != 0 ? serialText(r.serial) + QStringLiteral(" → ") + serialText(r.target)
                                                     : serialText(r.serial);
    case Type:
        // A type of 0 shows a dash rather than "0".
        return r.type ? QString::number(r.type) : QStringLiteral("—");
    case Name:
        return r.name;
    case Records:
        return QString::number(r.records);
    case Keys:
        // A negative key count shows a dash instead of a number.
        return r.keys < 0 ? QStringLiteral("—") : QString::number(r.keys);
    case Result:
        return ops::resultText(r);
    case Details:
        return r.lines.join(QStringLiteral("; "));
    default:
        return {};
    }
}

QVariant SiteResultsModel::data(const QModelIndex &index, int role) const
{
    // Guards against an index past the list, which at() would not tolerate.
    if (!index.isValid() || index.row() >= m_results.size())
        return {};
    const ops::SiteDeviceResult &r = m_results.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(r, index.column());
    case Qt::ToolTipRole:
        // The details one step a line; a long result in full.
        if (index.column() == Details && !r.lines.isEmpty())
            return r.lines.join(QLatin1Char('\n'));
        if (index.column() == Result)
            return cellText(r, Result);
        return {};
    case Qt::ForegroundRole:
        // Only results that are not ok are coloured: a stopped one dark gray, every other failure
        // dark red.
        if (index.column() == Result && !r.ok())
            return QBrush(r.outcome == ops::SiteOutcome::Stopped ? QColor(Qt::darkGray) : QColor(Qt::darkRed));
        return {};
    default:
        return {};
    }
}

QVariant SiteResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles keep the base class's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Serial:
        return tr("Серийный номер");
    case Type:
        return tr("Тип");
    case Name:
        return tr("Имя");
    case Records:
        return tr("Записей");
    case Keys:
        return tr("Ключей");
    case Result:
        return tr("Результат");
    case Details:
        return tr("Подробности");
    default:
        return {};
    }
}

QString SiteResultsModel::tabSeparatedText(const QList<int> &rows) const
{
    QStringList lines;
    QStringList header;
    for (int c = 0; c < ColumnCount; ++c)
        header << headerData(c, Qt::Horizontal).toString();
    lines << header.join(QLatin1Char('\t'));
    const auto addRow = [&](int row) {
        QStringList cells;
        for (int c = 0; c < ColumnCount; ++c) {
            // A cell of its own: tabs and line breaks inside would split it.
            QString text = cellText(m_results.at(row), c);
            text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            cells << text;
        }
        lines << cells.join(QLatin1Char('\t'));
    };
    // An empty list means every row; given row numbers outside the list are skipped silently.
    if (rows.isEmpty()) {
        for (int r = 0; r < m_results.size(); ++r)
            addRow(r);
    } else {
        for (int r : rows)
            if (r >= 0 && r < m_results.size())
                addRow(r);
    }
    // The trailing line break ends the last row as well.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace kesta
