#pragma once
// The look and behaviour every table of the program shares: read-only, one
// selection at a time, no wrapping, fixed row height from the font and no
// row numbers. Each table sets its own columns and header behaviour after.

#include <QAbstractItemView>

class QTableView;

namespace kesta {

void setUpGridTable(QTableView *table, QAbstractItemView::SelectionBehavior selection);
// Widens every column but skipColumn to its content (the rows on screen and
// the header); only ever wider, so a column the operator widened keeps its width.
void widenColumnsToContents(QTableView *table, int skipColumn = -1);
// Keeps the columns across the table's whole width: as the table grows
// (a maximised window) or shrinks again, each column takes a share of the
// change in proportion to its width; narrower again, the columns give back
// only what they were given, never what the operator widened them by.
void spreadColumnsOverWidth(QTableView *table);

} // namespace kesta
