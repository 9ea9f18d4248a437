/*
 * Sets the keyboard window's object name and title, with no context help button.
 */
#include "tform7.h"

namespace kesta {

TForm7::TForm7(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Клавиатура"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

} // namespace kesta
