/*
 * Presents an EventStore as a flat, read-only four-column Qt table model. appendBatch adds many
 * rows inside one beginInsertRows/endInsertRows pair, and clear resets the model. The store keeps
 * texts as they were logged; data passes controller and event texts through shownController and
 * shownEventText, so the view shows them translated.
 */
#include "eventtablemodel.h"

#include "eventtext.h"

#include <limits>

namespace kesta {

int EventTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The store counts rows in qsizetype; the view sees at most INT_MAX of them.
    return int(std::min<qsizetype>(m_store.size(), std::numeric_limits<int>::max()));
}

int EventTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EventTableModel::data(const QModelIndex &index, int role) const
{
    // Rows past the store's end, including any beyond the int range, yield an empty QVariant.
    if (!index.isValid() || index.row() >= m_store.size())
        return {};
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColTime: return m_store.timeText(index.row());
        case ColController: return shownController(m_store.controllerText(index.row()));
        case ColText: return shownEventText(m_store.eventText(index.row()));
        case ColKey: return m_store.keyText(index.row());
        default: return {};
        }
    }
    // Only the key column is right-aligned, so numbers of different lengths line up.
    if (role == Qt::TextAlignmentRole && index.column() == ColKey)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers are left to the base class, which numbers the rows.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        switch (section) {
        case ColTime: return tr("Дата");
        case ColController: return tr("Контроллер");
        case ColText: return tr("Событие");
        case ColKey: return tr("Ключ");
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole && section == ColKey)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags EventTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void EventTableModel::appendBatch(const std::vector<DecodedEvent> &events)
{
    if (events.empty())
        return;
    const int first = rowCount();
    // Events past INT_MAX rows are not stored, and once the table is full a batch appends nothing
    // and emits no insert.
    const qsizetype room = std::numeric_limits<int>::max() - qsizetype(first);
    const qsizetype n = std::min<qsizetype>(qsizetype(events.size()), room);
    if (n <= 0)
        return;
    beginInsertRows({}, first, int(first + n - 1));
    for (qsizetype i = 0; i < n; ++i)
        m_store.append(events[std::size_t(i)]);
    endInsertRows();
}

void EventTableModel::clear()
{
    // An empty store is not reset, so the view does not get a needless reset.
    if (m_store.isEmpty())
        return;
    beginResetModel();
    m_store.clear();
    endResetModel();
}

} // namespace kesta
