#pragma once
// The per-device results of a site backup, restore or compare as a table:
// serial (with the replacement it went to), type, name, records, keys, the
// result, and the details (what was sent, or how the device differs).

#include "siteoperation.h"

#include <QAbstractTableModel>
#include <QList>

namespace kesta {

class SiteResultsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Serial, Type, Name, Records, Keys, Result, Details, ColumnCount };

    explicit SiteResultsModel(QObject *parent = nullptr);

    void clear();
    void append(const ops::SiteDeviceResult &result);
    const QList<ops::SiteDeviceResult> &results() const { return m_results; }

    // The header and every row (or only the rows given), one line each, cells
    // separated by tabs, as spreadsheets paste it.
    QString tabSeparatedText(const QList<int> &rows = {}) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString cellText(const ops::SiteDeviceResult &r, int column) const;

    QList<ops::SiteDeviceResult> m_results;
};

} // namespace kesta
