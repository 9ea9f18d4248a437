/*
 * A non-modal debug window that emits closed each time it is hidden, whether by closing or
 * otherwise.
 */
#include "tform4.h"

namespace kesta {

TForm4::TForm4(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Debug"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);
    resize(600, 400);
}

void TForm4::hideEvent(QHideEvent *e)
{
    // The base class handles the hide first, then listeners are told.
    QDialog::hideEvent(e);
    emit closed();
}

} // namespace kesta
