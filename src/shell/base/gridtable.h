#pragma once
// The look and behaviour every table of the program shares: read-only, one
// selection at a time, no wrapping, fixed row height from the font and no
// row numbers. Each table sets its own columns and header behaviour after.

#include <QAbstractItemView>

class QTableView;

namespace kesta {

void setUpGridTable(QTableView *table, QAbstractItemView::SelectionBehavior selection);

} // namespace kesta
