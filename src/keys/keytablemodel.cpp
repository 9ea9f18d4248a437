/*
 * Shows the rows of a KeyStore to Qt views; when the filter is not All, m_visible lists the shown
 * key rows in ascending order, and keyRow/modelRow translate between the two numberings. Adding,
 * changing and removing a key update the store, tell the view with insert, remove, change or reset
 * notifications, then placeSorted moves the row to its sorted place and edited() marks the source
 * changed. Whole replacements reset the model, then emit contentsReplaced and countsChanged. find
 * walks the number, type and note cells in model-row order, matching each against a pattern.
 */
#include "keytablemodel.h"

#include "visibletext.h"

#include <algorithm>

namespace kesta::keys {

namespace {

// Any column other than type or note maps to Number; callers pass only sortable columns or
// m_sortColumn, which is set only to a sortable column or -1.
KeyStore::SortKey sortKeyOf(int column)
{
    switch (column) {
    case KeyTableModel::ColType: return KeyStore::SortKey::Type;
    case KeyTableModel::ColNote: return KeyStore::SortKey::Note;
    default: return KeyStore::SortKey::Number;
    }
}

bool sortable(int column)
{
    return column == KeyTableModel::ColNumber || column == KeyTableModel::ColType || column == KeyTableModel::ColNote;
}

} // namespace

int KeyTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // While filtering, the model has only the shown rows, one per entry of m_visible.
    return int(filtering() ? qsizetype(m_visible.size()) : m_store.size());
}

int KeyTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

qsizetype KeyTableModel::keyRow(int modelRow) const
{
    return filtering() ? qsizetype(m_visible[std::size_t(modelRow)]) : modelRow;
}

int KeyTableModel::modelRow(qsizetype keyRow) const
{
    // A key row outside the store maps to no model row.
    if (keyRow < 0 || keyRow >= m_store.size())
        return -1;
    if (!filtering())
        return int(keyRow);
    // The binary search needs m_visible ascending: rebuildVisible writes indexes in increasing
    // order, and addKey appends the new, largest index.
    const auto it = std::lower_bound(m_visible.begin(), m_visible.end(), quint32(keyRow));
    return (it != m_visible.end() && *it == quint32(keyRow)) ? int(it - m_visible.begin()) : -1;
}

QString KeyTableModel::headerText(int column)
{
    switch (column) {
    case ColNumber: return tr("Номер ключа");
    case ColType: return tr("Тип ключа");
    case ColNote: return tr("Примечание");
    default: return {};
    }
}

QVariant KeyTableModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes past the current row count, such as ones a view still holds after rows were
    // removed.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const qsizetype k = keyRow(index.row());
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (col) {
        case ColNumber: return visibleText(m_store.numberText(k));
        case ColType: return keyTypeTitle(m_store.type(k));
        case ColNote: return visibleText(m_store.note(k));
        case ColTypeCode: return QString::number(m_store.type(k));
        default: return {};
        }
    case Qt::CheckStateRole:
        if (col == ColMark)
            return m_store.checked(k) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (col == ColChange)
            return m_changeIcon;
        if (col == ColDelete)
            return m_deleteIcon;
        return {};
    case Qt::ToolTipRole:
        if (col == ColChange)
            return tr("Изменить ключ");
        if (col == ColDelete)
            return tr("Удалить ключ");
        // A note cut by its column shows whole as the tooltip.
        if (col == ColNote && !m_store.note(k).isEmpty())
            return visibleText(m_store.note(k));
        return {};
    case Qt::TextAlignmentRole:
        if (col == ColNumber || col == ColType || col == ColNote)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

bool KeyTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != ColMark || role != Qt::CheckStateRole || index.row() >= rowCount())
        return false;
    // The mark lives in the store row, so it follows the key through sorting and filter changes;
    // edited() is not called, so marking leaves the source unchanged.
    m_store.setChecked(keyRow(index.row()), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant KeyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headerText(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && sortable(section))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags KeyTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ColMark)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void KeyTableModel::setActionIcons(const QVariant &change, const QVariant &remove)
{
    m_changeIcon = change;
    m_deleteIcon = remove;
    // ColChange and ColDelete are adjacent columns, so one rectangle from the first row to the
    // last covers both icon columns.
    if (rowCount() > 0)
        emit dataChanged(index(0, ColChange), index(rowCount() - 1, ColDelete), {Qt::DecorationRole});
}

void KeyTableModel::rebuildVisible()
{
    if (!filtering()) {
        m_visible.clear(); // the room stays for the next filter
        return;
    }
    // filterShows is asked once for each of the 256 possible type codes, not once for each row.
    bool shows[256];
    for (int t = 0; t < 256; ++t)
        shows[t] = filterShows(m_filter, quint8(t));
    // Every index is written, and the write position moves on only for rows
    // shown: no branch on the row's type.
    m_visible.resize(std::size_t(m_store.size()) + 1);
    quint32 *out = m_visible.data();
    for (qsizetype i = 0; i < m_store.size(); ++i) {
        *out = quint32(i);
        // The bool adds 0 or 1; for example, rows of types card, fob, card with a filter for cards
        // write 0 and advance, write 1 without advancing, then overwrite that slot with 2 and
        // advance, leaving [0, 2] after the resize.
        out += shows[m_store.type(i)];
    }
    m_visible.resize(std::size_t(out - m_visible.data()));
}

void KeyTableModel::setFilter(KeyFilter filter)
{
    // The same filter again costs no model reset.
    if (filter == m_filter)
        return;
    beginResetModel();
    m_filter = filter;
    rebuildVisible();
    endResetModel();
    emit countsChanged();
}

void KeyTableModel::sort(int column, Qt::SortOrder order)
{
    if (!sortable(column))
        return;
    beginResetModel();
    // Sorting changes the store index of each row, so the visible list is rebuilt under the same
    // reset.
    m_store.sort(sortKeyOf(column), order == Qt::DescendingOrder);
    rebuildVisible();
    endResetModel();
    m_sortColumn = column;
    m_sortOrder = order;
    emit sortChanged(m_sortColumn, m_sortOrder);
}

void KeyTableModel::forgetSort()
{
    // Already unsorted: no sortChanged signal.
    if (m_sortColumn < 0)
        return;
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    emit sortChanged(m_sortColumn, m_sortOrder);
}

void KeyTableModel::replaced()
{
    emit contentsReplaced();
    emit countsChanged();
}

void KeyTableModel::clear()
{
    beginResetModel();
    m_store.clear();
    // Swapping with an empty vector frees the room that rebuildVisible's clear() keeps.
    std::vector<quint32>().swap(m_visible);
    rebuildVisible();
    endResetModel();
    setSource({});
    replaced();
}

void KeyTableModel::setRows(const std::vector<KeyEntry> &entries, const KeyTableSource &source)
{
    beginResetModel();
    m_store.assign(entries);
    rebuildVisible();
    endResetModel();
    setSource(source);
    replaced();
}

void KeyTableModel::setSortedByNumber(KeyStore &&rows, const KeyTableSource &source)
{
    beginResetModel();
    // The rows must already be in ascending number order: the sort state is set to that without
    // checking, and placeSorted's binary search depends on it.
    m_store = std::move(rows);
    rebuildVisible();
    endResetModel();
    m_sortColumn = ColNumber;
    m_sortOrder = Qt::AscendingOrder;
    emit sortChanged(m_sortColumn, m_sortOrder);
    setSource(source);
    replaced();
}

void KeyTableModel::setSource(const KeyTableSource &source)
{
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
}

void KeyTableModel::edited()
{
    if (m_source.changed())
        return;
    m_source.markChanged();
    emit sourceChanged();
}

qsizetype KeyTableModel::placeSorted(qsizetype k)
{
    // An unsorted table leaves the row where it was put.
    if (!isSorted())
        return k;
    const qsizetype at = m_store.sortedPlace(k, sortKeyOf(m_sortColumn), m_sortOrder == Qt::DescendingOrder);
    if (at == k)
        return k;
    // Under a filter, moving a key row shifts the store index of every row between k and at, so
    // the visible list is rebuilt under a reset.
    if (filtering()) {
        beginResetModel();
        m_store.moveRow(k, at);
        rebuildVisible();
        endResetModel();
    } else {
        // Qt's destination is the row before which the moved row goes, counted before the move;
        // moving row 2 to index 5 passes 6.
        beginMoveRows({}, int(k), int(k), {}, int(at > k ? at + 1 : at));
        m_store.moveRow(k, at);
        endMoveRows();
    }
    return at;
}

qsizetype KeyTableModel::addKey(quint64 number, quint8 type, const QString &note)
{
    // The index the new row gets, since it is appended at the end.
    qsizetype k = m_store.size();
    if (filtering()) {
        m_store.append(number, type, note);
        // A key the filter hides is still stored, but the view sees no new row.
        if (filterShows(m_filter, type)) {
            const int r = int(m_visible.size());
            beginInsertRows({}, r, r);
            m_visible.push_back(quint32(k));
            endInsertRows();
        }
    } else {
        beginInsertRows({}, int(k), int(k));
        m_store.append(number, type, note);
        endInsertRows();
    }
    k = placeSorted(k);
    edited();
    emit countsChanged();
    return k;
}

qsizetype KeyTableModel::changeKey(qsizetype k, quint64 number, quint8 type, const QString &note)
{
    // Taken before set(), which may change the type and so whether the filter shows the key.
    const bool wasShown = modelRow(k) >= 0;
    m_store.set(k, number, type, note);
    // A key that enters or leaves the filtered view changes the visible list, so the model is
    // reset; otherwise only that row's cells are reported changed.
    if (filtering() && wasShown != filterShows(m_filter, type)) {
        beginResetModel();
        rebuildVisible();
        endResetModel();
        emit countsChanged();
    } else if (const int r = modelRow(k); r >= 0) {
        emit dataChanged(index(r, 0), index(r, ColumnCount - 1));
    }
    edited();
    return placeSorted(k);
}

void KeyTableModel::removeKey(qsizetype k)
{
    // Taken before removal; without a filter it equals k.
    const int r = modelRow(k);
    if (!filtering()) {
        beginRemoveRows({}, r, r);
        m_store.remove(k);
        endRemoveRows();
    } else {
        // A hidden key is removed without a view notification, but the indexes above it still
        // shift.
        if (r >= 0)
            beginRemoveRows({}, r, r);
        m_store.remove(k);
        if (r >= 0)
            m_visible.erase(m_visible.begin() + r);
        // Entries before r are below k because m_visible is ascending, so the scan starts at r;
        // each key row after k moves down by one.
        for (std::size_t i = r >= 0 ? std::size_t(r) : 0; i < m_visible.size(); ++i)
            if (m_visible[i] > quint32(k))
                --m_visible[i];
        if (r >= 0)
            endRemoveRows();
    }
    edited();
    emit countsChanged();
}

void KeyTableModel::setAllChecked(bool on)
{
    m_store.setAllChecked(on);
    if (rowCount() > 0)
        emit dataChanged(index(0, ColMark), index(rowCount() - 1, ColMark), {Qt::CheckStateRole});
}

std::optional<KeyTableModel::Cell> KeyTableModel::find(const KeyPattern &pattern, Cell from, bool forward,
                                                       bool inclusive) const
{
    const int rows = rowCount();
    if (rows == 0)
        return std::nullopt;
    // What does not depend on the row is decided once: the ten type names,
    // an empty note, and whether a number (digits only) can fit at all.
    bool typeFits[256];
    for (int t = 0; t < 256; ++t)
        typeFits[t] = pattern.matches(keyTypeTitle(t));
    const bool emptyFits = pattern.matches(QStringView());
    const bool numbers = pattern.digitsCanFit();
    auto fits = [&](qsizetype k, int column) {
        switch (column) {
        case ColNumber: {
            if (!numbers)
                return false;
            // A kept spelling is matched in place of the decimal form, as column 1 shows it.
            if (const QString *s = m_store.spelling(k))
                return pattern.matches(*s);
            // Twenty characters hold any quint64 in decimal, whose largest value has 20 digits.
            char16_t buf[20];
            char16_t *end = buf + 20;
            return pattern.matches(QStringView(decimalDigits(m_store.number(k), end), end));
        }
        case ColType:
            return typeFits[m_store.type(k)];
        // Only columns 1..3 reach fits, so default is the note column.
        default: {
            const QStringView note = m_store.noteView(k);
            // An empty note uses the answer worked out once in emptyFits.
            return note.isEmpty() ? emptyFits : pattern.matches(note);
        }
        }
    };

    // Columns 1..3, row by row.
    int row, col;
    if (from.row < 0) {
        row = forward ? 0 : rows - 1;
        col = forward ? ColNumber : ColNote;
    } else {
        // A start row past the end is pulled back to the last row, and the column is held within
        // 1..3.
        row = std::min(from.row, rows - 1);
        col = std::clamp(from.column, int(ColNumber), int(ColNote));
        // Stepping past the first or last cell of the table leaves row at rows or -1, so the loops
        // do not run and nothing is found; the search does not wrap around. For example, forward
        // from the note cell of the last row finds nothing.
        if (!inclusive) {
            col += forward ? 1 : -1;
            if (col > ColNote) {
                col = ColNumber;
                ++row;
            } else if (col < ColNumber) {
                col = ColNote;
                --row;
            }
        }
    }
    if (forward) {
        // Only the start row begins mid-row; each later row starts from its number cell.
        for (; row < rows; ++row, col = ColNumber) {
            const qsizetype k = keyRow(row);
            for (; col <= ColNote; ++col)
                if (fits(k, col))
                    return Cell{row, col};
        }
    } else {
        for (; row >= 0; --row, col = ColNote) {
            const qsizetype k = keyRow(row);
            for (; col >= ColNumber; --col)
                if (fits(k, col))
                    return Cell{row, col};
        }
    }
    return std::nullopt;
}

} // namespace kesta::keys
