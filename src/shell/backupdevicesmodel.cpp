/*
 * Table model of a backup's devices: a checkbox in the Device column, plus a column for what a
 * compare found. setBackup resets the rows to all ticked with no result. setCompared stores each
 * device's outcome and sets m_compared, which checkDiffering requires. Tick changes from the view
 * (setData) or from code (setChecked, checkAll, checkDiffering) go through checkedChanged, which
 * signals only the Device column's CheckStateRole.
 */
#include "backupdevicesmodel.h"

#include "devicetexts.h"
#include "hexcodec.h"
#include "visibletext.h"

#include <QBrush>
#include <QColor>

namespace kesta {

BackupDevicesModel::BackupDevicesModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void BackupDevicesModel::setBackup(const ops::SiteSnapshot &backup)
{
    beginResetModel();
    m_rows.clear();
    m_compared = false;
    for (const ops::SiteDeviceEntry &d : backup.devices())
        m_rows.append({d.serial, d.type, d.name, true, std::nullopt});
    endResetModel();
}

void BackupDevicesModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_compared = false;
    endResetModel();
}

QList<quint32> BackupDevicesModel::checkedSerials() const
{
    QList<quint32> out;
    for (const Row &r : m_rows)
        if (r.checked)
            out << r.serial;
    return out;
}

bool BackupDevicesModel::allChecked() const
{
    return std::all_of(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.checked; });
}

void BackupDevicesModel::checkedChanged(int first, int last)
{
    // Guards the empty table: checkAll on zero rows passes (0, -1) and emits nothing.
    if (first <= last)
        emit dataChanged(index(first, Device), index(last, Device), {Qt::CheckStateRole});
}

void BackupDevicesModel::setChecked(quint32 serial, bool checked)
{
    // Every row with the serial is updated, so duplicate serials change together; a row already in
    // the wanted state emits nothing.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].serial == serial && m_rows[i].checked != checked) {
            m_rows[i].checked = checked;
            checkedChanged(i, i);
        }
    }
}

void BackupDevicesModel::checkAll()
{
    for (Row &r : m_rows)
        r.checked = true;
    checkedChanged(0, int(m_rows.size()) - 1);
}

bool BackupDevicesModel::checkDiffering()
{
    if (!m_compared)
        return false;
    for (Row &r : m_rows)
        r.checked = r.compared == ops::SiteOutcome::Differs || r.compared == ops::SiteOutcome::Missing;
    checkedChanged(0, int(m_rows.size()) - 1);
    return true;
}

void BackupDevicesModel::setCompared(const QList<ops::SiteDeviceResult> &results)
{
    QHash<quint32, ops::SiteOutcome> found;
    for (const ops::SiteDeviceResult &r : results)
        found.insert(r.serial, r.outcome);
    for (Row &r : m_rows) {
        // A device the compare did not reach (not ticked, or stopped) keeps no word.
        const auto it = found.constFind(r.serial);
        // Stopped counts as not reached, so the row shows no result. If results hold one serial
        // twice, QHash::insert keeps the last outcome.
        r.compared = it == found.constEnd() || *it == ops::SiteOutcome::Stopped ? std::nullopt
                                                                                 : std::optional(*it);
    }
    m_compared = true;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
}

int BackupDevicesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BackupDevicesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BackupDevicesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Device:
            // For example, the serial text followed by the visible name in «», or the serial alone
            // when the name is empty.
            return r.name.isEmpty() ? serialText(r.serial)
                                    : serialText(r.serial) + QStringLiteral(" «") + visibleText(r.name) + QStringLiteral("»");
        case Type:
            return deviceTypeText(r.type);
        case Compared:
            return r.compared ? ops::outcomeText(*r.compared) : QString();
        default:
            return {};
        }
    case Qt::CheckStateRole:
        return index.column() == Device ? QVariant(r.checked ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::ForegroundRole:
        // Any outcome other than Same is drawn in dark red; rows without a result keep the default
        // colour.
        if (index.column() == Compared && r.compared && *r.compared != ops::SiteOutcome::Same)
            return QBrush(QColor(Qt::darkRed));
        return {};
    default:
        return {};
    }
}

bool BackupDevicesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() != Device || role != Qt::CheckStateRole)
        return false;
    // Only Qt::Checked ticks the row; PartiallyChecked or any other value unticks it.
    const bool checked = value.toInt() == Qt::Checked;
    Row &r = m_rows[index.row()];
    if (r.checked != checked) {
        r.checked = checked;
        checkedChanged(index.row(), index.row());
    }
    // Returns true even when the state did not change, since the edit itself was valid.
    return true;
}

Qt::ItemFlags BackupDevicesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the Device column gets a checkbox; the other columns stay read-only.
    if (index.isValid() && index.column() == Device)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant BackupDevicesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Device: return tr("Устройство");
    case Type: return tr("Тип");
    case Compared: return tr("Сравнение");
    default: return {};
    }
}

} // namespace kesta
