#include "syslogmodel.h"

#include <QColor>

namespace kesta {

SysLogModel::SysLogModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

QString SysLogModel::formatStamp(const QDateTime &when)
{
    const QString date = when.date().toString(QStringLiteral("dd.MM.yyyy"));
    if (when.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + when.time().toString(QStringLiteral("H:mm:ss"));
}

QColor SysLogModel::toColor(SysColor colour)
{
    return QColor::fromRgb(QRgb(quint32(colour)));
}

void SysLogModel::addLine(const QString &text, SysColor colour)
{
    const int row = int(m_lines.size());
    beginInsertRows(QModelIndex(), row, row);
    m_lines.push_back({QLatin1Char('[') + formatStamp(m_clock()) + QStringLiteral("] ") + text, colour});
    endInsertRows();
    emit lineAdded(row);
}

int SysLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant SysLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Line &l = m_lines[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return l.text;
    case Qt::BackgroundRole:
        return toColor(l.colour);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return {};
    }
}

QString SysLogModel::lineText(int row) const
{
    return row >= 0 && row < rowCount() ? m_lines[size_t(row)].text : QString();
}

SysColor SysLogModel::lineColour(int row) const
{
    return row >= 0 && row < rowCount() ? m_lines[size_t(row)].colour : SysColor::White;
}

} // namespace kesta
