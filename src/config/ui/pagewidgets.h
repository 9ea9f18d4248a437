#pragma once
// Building blocks the configuration pages share: their choice lists, link
// labels and labelled cells, and showing a ChoiceState in a list.

#include "doorform.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QWidget;

namespace kesta::pagewidgets {

// The widest a configuration page grows: in a maximised window its fields
// stay this wide together, at the left, instead of spreading over the screen.
inline constexpr int kReadableWidth = 960;

// A choice list with these items that takes the width its cell gives it.
QComboBox *choiceBox(QWidget *parent, const QString &objectName, const QStringList &items);
// A label that shows its text as a link.
QLabel *link(const QString &objectName, const QString &text, QWidget *parent);
// The link "Показать стандартные настройки" of a page.
QLabel *defaultsLink(const QString &objectName, QWidget *parent);
// The text the working-mode buttons of the pages start with.
QString modeButtonText();
// The label above the control (and an extra widget right of it); the label
// has room for two lines, so that long labels wrap instead of being cut.
QWidget *labelledCell(QWidget *parent, const QString &label, QWidget *control, QLabel **labelOut = nullptr,
                      QWidget *extra = nullptr);
// Selection, enabling and visibility of a list (nothing for a null list).
void showChoice(QComboBox *c, const ChoiceState &s);

} // namespace kesta::pagewidgets
