#pragma once
// Acts on a modal dialog once it is on screen (inside the exec() of the code
// under test), e.g. to click its buttons.

#include <QTimer>
#include <QWidget>
#include <functional>

namespace kesta::test {

inline void whenShown(QWidget *dialog, std::function<void()> act)
{
    auto *t = new QTimer(dialog);
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, dialog, [t, dialog, act] {
        if (!dialog->isVisible())
            return;
        t->stop();
        t->deleteLater();
        act();
    });
    t->start();
}

} // namespace kesta::test
