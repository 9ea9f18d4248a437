/*
 * Builds a QLabel showing the escaped text as a link to "#", reachable by mouse and keyboard.
 */
#include "linklabel.h"

#include <QLabel>

namespace kesta {

QLabel *makeLinkLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    l->setObjectName(objectName);
    l->setTextFormat(Qt::RichText);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return l;
}

} // namespace kesta
