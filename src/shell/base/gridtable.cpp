/*
 * Holds the shared table setup and the column spreading. spreadColumnsOverWidth installs a
 * ColumnSpreader, owned by the table, as an event filter on the viewport. Each viewport resize
 * then makes it share the change in width among the columns. m_added records what the spreader
 * gave each column, so shrinking takes back only that amount, and any resize not made by the
 * spreader sets that column's share to zero.
 */
#include "gridtable.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace kesta {

namespace {

class ColumnSpreader : public QObject
{
public:
    explicit ColumnSpreader(QTableView *table)
        : QObject(table)
        , m_table(table)
    {
        // A width set by the operator (or the page) is theirs to keep.
        connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c) {
            // m_spreading tells the spreader's own resizes apart from the operator's; c may lie
            // past m_added before the first spread.
            if (!m_spreading && size_t(c) < m_added.size())
                m_added[size_t(c)] = 0;
        });
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            spread();
        return false;
    }

private:
    void spread()
    {
        QHeaderView *header = m_table->horizontalHeader();
        const int count = header->count();
        if (count == 0)
            return;
        // Follows the header's column count; new columns start with nothing added.
        m_added.resize(size_t(count), 0);
        int total = 0;
        int added = 0;
        for (int c = 0; c < count; ++c) {
            total += header->sectionSize(c);
            added += m_added[size_t(c)];
        }
        const int room = m_table->viewport()->width();
        // Nothing to do when the columns have no width or already fill the viewport exactly.
        if (total <= 0 || room == total)
            return;
        if (room > total) {
            // Wider: every column takes its share of the room left.
            share(room - total, total, [header](int c) { return header->sectionSize(c); }, +1);
        } else if (added > 0) {
            // Narrower: give back what was added, never what the operator set.
            share(std::min(total - room, added), added, [this](int c) { return m_added[size_t(c)]; }, -1);
        }
    }

    // Spreads amount over the columns by weight(c) / weights; sign: grow or shrink.
    template<typename Weight>
    void share(int amount, int weights, Weight weight, int sign)
    {
        QHeaderView *header = m_table->horizontalHeader();
        const int count = header->count();
        int given = 0;
        m_spreading = true;
        for (int c = 0; c < count; ++c) {
            // Every column but the last gets its rounded-down share; the last takes the remainder,
            // so the parts add up to amount exactly. The 64-bit product keeps weight times amount
            // from overflowing int.
            const int part = c + 1 < count ? int(qint64(weight(c)) * amount / weights) : amount - given;
            given += part;
            m_added[size_t(c)] += sign * part;
            header->resizeSection(c, header->sectionSize(c) + sign * part);
        }
        m_spreading = false;
    }

    QTableView *m_table;
    std::vector<int> m_added; // width each column was given to fill the table
    bool m_spreading = false;
};

} // namespace

void spreadColumnsOverWidth(QTableView *table)
{
    // The filter object is parented to the table, so it is deleted along with the table.
    table->viewport()->installEventFilter(new ColumnSpreader(table));
}

void setUpGridTable(QTableView *table, QAbstractItemView::SelectionBehavior selection)
{
    table->setSortingEnabled(false);
    table->setSelectionBehavior(selection);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the font height plus 6, so every row is the same height whatever its
    // content.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
}

void widenColumnsToContents(QTableView *table, int skipColumn)
{
    QHeaderView *header = table->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
        if (c == skipColumn)
            continue;
        // Takes the larger of the cells' hint and the header's hint, so neither the data nor the
        // column title is cut.
        const int wanted = std::max(static_cast<QAbstractItemView *>(table)->sizeHintForColumn(c), header->sectionSizeHint(c));
        if (wanted > table->columnWidth(c))
            table->setColumnWidth(c, wanted);
    }
}

} // namespace kesta
