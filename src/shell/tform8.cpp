/*
 * Sets the object name and drops the context help button.
 */
#include "tform8.h"

namespace kesta {

TForm8::TForm8(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

} // namespace kesta
