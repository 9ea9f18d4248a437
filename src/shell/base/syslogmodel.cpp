/*
 * Holds the lines in a deque behind an optional note row, so a view's row is the deque index plus
 * noteRows(). addLine trims through dropTo before each insert; the first trim turns the oldest
 * line's row into the note, and later trims remove rows from 1 on.
 */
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
    // The enumerator's value is read as an RGB value; QColor::fromRgb ignores its alpha, so the
    // colour is opaque.
    return QColor::fromRgb(QRgb(quint32(colour)));
}

void SysLogModel::setLimit(int lines)
{
    // Zero or negative limits become 1.
    m_limit = std::max(1, lines);
    dropTo(size_t(m_limit));
    // The note names the limit.
    if (m_dropped > 0)
        emit dataChanged(index(0), index(0));
}

void SysLogModel::dropTo(size_t count)
{
    if (m_lines.size() <= count)
        return;
    qint64 excess = qint64(m_lines.size() - count);
    // No rows are removed the first time: the oldest row stays and shows the note, so only
    // dataChanged tells views. With limit 3 and 3 lines, adding one drops the first line and
    // m_dropped becomes 1.
    if (m_dropped == 0) {
        // The oldest line's row becomes the note; the rest of the excess goes.
        m_lines.pop_front();
        m_dropped = 1;
        --excess;
    }
    if (excess > 0) {
        // Row 0 is the note, so the removed rows start at 1: an excess of 2 removes rows 1 and 2.
        beginRemoveRows(QModelIndex(), 1, int(excess));
        m_lines.erase(m_lines.begin(), m_lines.begin() + excess);
        endRemoveRows();
        m_dropped += excess;
    }
    emit dataChanged(index(0), index(0));
}

void SysLogModel::addLine(const QString &text, SysColor colour)
{
    // Room first, so the log never holds more than its limit.
    dropTo(size_t(m_limit) - 1);
    const int row = noteRows() + int(m_lines.size());
    beginInsertRows(QModelIndex(), row, row);
    m_lines.push_back({m_clock(), text, colour});
    endInsertRows();
    // Emitted after endInsertRows, so a view scrolling on it already sees the new row.
    emit lineAdded(row);
}

QString SysLogModel::noteText() const
{
    return tr("Старые сообщения удалены: %1 (журнал хранит последние %2)").arg(m_dropped).arg(m_limit);
}

int SysLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : noteRows() + int(m_lines.size());
}

QVariant SysLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return lineText(index.row());
    case Qt::BackgroundRole:
        return toColor(lineColour(index.row()));
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return {};
    }
}

QString SysLogModel::lineText(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    if (row < noteRows())
        return noteText();
    const Line &l = m_lines[size_t(row - noteRows())];
    return QLatin1Char('[') + formatStamp(l.when) + QStringLiteral("] ") + l.text;
}

SysColor SysLogModel::lineColour(int row) const
{
    if (row < noteRows() || row >= rowCount())
        return SysColor::White;
    return m_lines[size_t(row - noteRows())].colour;
}

} // namespace kesta
