#pragma once
// The events table as a Qt model: four read-only columns over an EventStore.
// Rows are appended in batches, one model update per batch, so a busy bus
// does not cost one view update per event.

#include "eventstore.h"

#include <QAbstractTableModel>
#include <vector>

namespace kesta {

class EventTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColTime = 0, ColController = 1, ColText = 2, ColKey = 3, ColumnCount = 4 };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Appends the events as rows at the bottom, in one update.
    void appendBatch(const std::vector<DecodedEvent> &events);
    void clear();

    const EventStore &store() const { return m_store; }

private:
    EventStore m_store;
};

} // namespace kesta
