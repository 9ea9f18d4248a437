#include "gridtable.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace kesta {

void setUpGridTable(QTableView *table, QAbstractItemView::SelectionBehavior selection)
{
    table->setSortingEnabled(false);
    table->setSelectionBehavior(selection);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
}

void widenColumnsToContents(QTableView *table, int skipColumn)
{
    QHeaderView *header = table->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
        if (c == skipColumn)
            continue;
        const int wanted = std::max(static_cast<QAbstractItemView *>(table)->sizeHintForColumn(c), header->sectionSizeHint(c));
        if (wanted > table->columnWidth(c))
            table->setColumnWidth(c, wanted);
    }
}

} // namespace kesta
