#pragma once
// The key table as a Qt model: the rows of a KeyStore in seven columns
// (mark, number, type name, note, change, delete, type code), seen through
// the type filter as a list of row indexes. With the filter on "все ключи"
// the model's rows are the store's rows and the list is not kept.
//
// Operations name rows by their index in the store ("key rows"); the view's
// rows are model rows, mapped with keyRow()/modelRow().

#include "keypattern.h"
#include "keystore.h"
#include "keytablesource.h"
#include "keytypes.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

namespace kesta::keys {

class KeyTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColMark, ColNumber, ColType, ColNote, ColChange, ColDelete, ColTypeCode, ColumnCount };

    struct Cell
    {
        int row = -1; // model row
        int column = -1;
        bool operator==(const Cell &) const = default;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Columns 1..3; any other column leaves the table as it is. Remembers
    // the column and order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Images of the change and delete columns (QIcon in a QVariant).
    void setActionIcons(const QVariant &change, const QVariant &remove);

    const KeyStore &store() const { return m_store; }
    // Every key in the table, shown or not.
    qsizetype total() const { return m_store.size(); }
    // Keys the filter shows.
    int shown() const { return rowCount(); }

    KeyFilter filter() const { return m_filter; }
    void setFilter(KeyFilter filter);
    qsizetype keyRow(int modelRow) const;
    // -1 when the filter hides the key row.
    int modelRow(qsizetype keyRow) const;

    // Sort state: column -1 when unsorted.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void forgetSort();
    bool isSorted() const { return m_sortColumn >= 0; }

    // Table services: empty the table (it has no source then); replace the
    // rows (in list order, not sorted) with keys from `source`; take rows
    // that are sorted by number already (a loaded file); every key as
    // KeyEntry, in table order.
    void clear();
    void setRows(const std::vector<KeyEntry> &entries, const KeyTableSource &source = {});
    void setSortedByNumber(KeyStore &&rows, const KeyTableSource &source = {});
    std::vector<KeyEntry> entries() const { return m_store.entries(); }

    // Where the keys came from. Adding, changing and removing a key mark it
    // changed; the marks, the filter and sorting do not.
    const KeyTableSource &source() const { return m_source; }
    void setSource(const KeyTableSource &source);

    // A new key at the bottom, or at its place when the table is sorted.
    // Returns its key row.
    qsizetype addKey(quint64 number, quint8 type, const QString &note);
    // New number, type and note for a key; it moves to its place when the
    // table is sorted. Returns its key row.
    qsizetype changeKey(qsizetype keyRow, quint64 number, quint8 type, const QString &note);
    void removeKey(qsizetype keyRow);
    void setAllChecked(bool on);

    // The next cell of columns 1..3 whose text fits the pattern, row by row
    // and left to right (backward: the reverse), starting after `from` (or at
    // it when inclusive). A row of -1 starts at the first (forward) or last
    // (backward) cell.
    std::optional<Cell> find(const KeyPattern &pattern, Cell from, bool forward, bool inclusive = false) const;

    static QString headerText(int column);

signals:
    // The rows were replaced as a whole (cleared, set, loaded).
    void contentsReplaced();
    // The remembered sort column changed (-1: unsorted).
    void sortChanged(int column, Qt::SortOrder order);
    // Shown or total count may have changed.
    void countsChanged();
    // The source, or its mark "changed", is another now.
    void sourceChanged();

private:
    bool filtering() const { return m_filter != KeyFilter::All; }
    void rebuildVisible();
    void replaced();
    qsizetype placeSorted(qsizetype keyRow);
    void edited();

    KeyStore m_store;
    KeyTableSource m_source;
    KeyFilter m_filter = KeyFilter::All;
    std::vector<quint32> m_visible; // key rows shown, when filtering
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QVariant m_changeIcon;
    QVariant m_deleteIcon;
};

} // namespace kesta::keys
