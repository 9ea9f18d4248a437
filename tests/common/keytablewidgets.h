/*
 * Each accessor looks its object up afresh under the root given at construction, through the
 * NamedChildren base of pagedriver.h, so nothing is cached. A name that is not found ends the test
 * program with qFatal, naming the type and the name, instead of handing back a null pointer.
 */
#pragma once
// The key table panel's widgets by their object names, for the tests and
// benchmarks that work the panel as the operator does.

#include "pagedriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace kesta::test {

// Only a pointer to the root is kept, so the panel must outlive this object.
class KeyTableWidgets : public NamedChildren
{
public:
    using NamedChildren::NamedChildren;

    QToolButton *loadFileButton() const { return get<QToolButton>("ToolButton5"); }
    QToolButton *saveFileButton() const { return get<QToolButton>("ToolButton6"); }
    QToolButton *clearButton() const { return get<QToolButton>("clearKeysButton"); }
    QComboBox *filterBox() const { return get<QComboBox>("ComboBox15"); }
    QLineEdit *searchEdit() const { return get<QLineEdit>("Edit5"); }
    QToolButton *findPrevButton() const { return get<QToolButton>("findPrevButton"); }
    QToolButton *findNextButton() const { return get<QToolButton>("findNextButton"); }
    // The lookup uses findChild, so it finds plain QObjects such as this timer as well as widgets.
    QTimer *searchTimer() const { return get<QTimer>("fastsearch2"); }
    QTableView *table() const { return get<QTableView>("AdvStringGrid1"); }
    // The menu must be a child of the panel to be found here, like every other accessor's object.
    QMenu *headerMenu() const { return get<QMenu>("headerMenu"); }
    QLabel *countLabel() const { return get<QLabel>("Label25"); }
    QLineEdit *numberEdit() const { return get<QLineEdit>("Edit3"); }
    QComboBox *typeBox() const { return get<QComboBox>("KeyTypes"); }
    QLineEdit *noteEdit() const { return get<QLineEdit>("Edit4"); }
    QPushButton *addButton() const { return get<QPushButton>("Button13"); }
    QPushButton *readButton() const { return get<QPushButton>("Button19"); }
    QPushButton *writeButton() const { return get<QPushButton>("Button20"); }
    QProgressBar *progressBar() const { return get<QProgressBar>("ProgressBar1"); }
};

} // namespace kesta::test
