#pragma once
// The devices of the backup open in the site backup dialog, each with a
// check box: a restore or a compare takes the ticked ones. All are ticked
// when a backup is opened; after a compare each row shows what it found, and
// "only the differing" ticks the devices it found different or missing.

#include "siteoperation.h"
#include "sitesnapshot.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

namespace kesta {

class BackupDevicesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Device, Type, Compared, ColumnCount };

    explicit BackupDevicesModel(QObject *parent = nullptr);

    // The backup's devices, all ticked, nothing compared yet.
    void setBackup(const ops::SiteSnapshot &backup);
    void clear();

    // The ticked devices' serials, in the backup's order.
    QList<quint32> checkedSerials() const;
    bool allChecked() const;
    void setChecked(quint32 serial, bool checked);
    void checkAll();
    // Ticks exactly the devices the last compare found different or missing;
    // false (nothing changes) when no compare has run on this backup.
    bool checkDiffering();
    // What a compare found for each device of the backup.
    void setCompared(const QList<ops::SiteDeviceResult> &results);
    // True once a compare has run on this backup.
    bool compared() const { return m_compared; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        quint32 serial = 0;
        quint16 type = 0;
        QString name;
        bool checked = true;
        std::optional<ops::SiteOutcome> compared;
    };
    void checkedChanged(int first, int last);

    QList<Row> m_rows;
    bool m_compared = false;
};

} // namespace kesta
