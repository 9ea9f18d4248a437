#include "gridtable.h"

#include <QHeaderView>
#include <QTableView>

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

} // namespace kesta
