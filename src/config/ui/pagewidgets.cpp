/*
 * Small factories the configuration pages share: each creates a widget under the given parent,
 * names it, sets its sizing and returns it. showChoice() applies a ChoiceState to an existing
 * list.
 */
#include "pagewidgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kesta::pagewidgets {

QComboBox *choiceBox(QWidget *parent, const QString &objectName, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(objectName);
    c->addItems(items);
    // The width hint comes from room for 8 characters rather than the longest item, and the
    // Expanding policy lets the cell widen the list.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return c;
}

QLabel *link(const QString &objectName, const QString &text, QWidget *parent)
{
    // The link target is just "#"; pages act on linkActivated instead of following it.
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    l->setObjectName(objectName);
    l->setTextFormat(Qt::RichText);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return l;
}

QString modeButtonText()
{
    return QCoreApplication::translate("PageWidgets", "Получить и изменить режим работы контроллера");
}

QLabel *defaultsLink(const QString &objectName, QWidget *parent)
{
    return link(objectName, QCoreApplication::translate("PageWidgets", "Показать стандартные настройки"), parent);
}

QWidget *labelledCell(QWidget *parent, const QString &label, QWidget *control, QLabel **labelOut, QWidget *extra)
{
    auto *w = new QWidget(parent);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto *l = new QLabel(label, w);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Reserving two lines, with the text at the bottom, keeps the controls in a row aligned
    // whether or not a label wraps.
    l->setMinimumHeight(2 * l->fontMetrics().lineSpacing());
    v->addWidget(l);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    if (control) {
        control->setParent(w);
        row->addWidget(control, 1);
    }
    if (extra) {
        extra->setParent(w);
        row->addWidget(extra);
    }
    v->addLayout(row);
    if (labelOut)
        *labelOut = l;
    return w;
}

void showChoice(QComboBox *c, const ChoiceState &s)
{
    if (!c)
        return;
    // An index past the end clears the selection: index 5 in a 3-item list shows nothing.
    c->setCurrentIndex(s.index < c->count() ? s.index : -1);
    c->setEnabled(s.enabled);
    c->setVisible(s.visible);
}

} // namespace kesta::pagewidgets
