#pragma once
// A label that reads like a link ("Показать стандартные настройки", "что
// это?"): its linkActivated signal is the click.

#include <QString>

class QLabel;
class QWidget;

namespace kesta {

QLabel *makeLinkLabel(const QString &objectName, const QString &text, QWidget *parent);

} // namespace kesta
