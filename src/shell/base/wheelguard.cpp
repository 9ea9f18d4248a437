#include "wheelguard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace kesta {

namespace {

// The fields whose value the wheel changes.
QWidget *guarded(QObject *o)
{
    if (qobject_cast<QAbstractSpinBox *>(o) || qobject_cast<QComboBox *>(o))
        return static_cast<QWidget *>(o);
    return nullptr;
}

} // namespace

WheelGuard::WheelGuard(QObject *parent)
    : QObject(parent)
{
}

void WheelGuard::install(QCoreApplication *app)
{
    if (app && !app->findChild<WheelGuard *>(QString(), Qt::FindDirectChildrenOnly))
        app->installEventFilter(new WheelGuard(app));
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *field = nullptr;
    switch (event->type()) {
    case QEvent::Polish:
        // The wheel would give such a field the focus before it turns it.
        if ((field = guarded(watched)) && field->focusPolicy() == Qt::WheelFocus)
            field->setFocusPolicy(Qt::StrongFocus);
        break;
    case QEvent::Wheel:
        // Unhandled, the wheel goes on to the field's parents: the scroll area.
        if ((field = guarded(watched)) && !field->hasFocus()) {
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kesta
