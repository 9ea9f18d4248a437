#pragma once
// Spin boxes and choice lists take the mouse wheel only while they have the
// focus (a click or Tab gives it, the wheel does not); over one without the
// focus the wheel scrolls the page around it. Scrolling a page never changes
// a setting on the way.
//
//   WheelGuard::install(qApp); // once, before the first window is made

#include <QObject>

class QCoreApplication;

namespace kesta {

class WheelGuard : public QObject
{
    Q_OBJECT
public:
    explicit WheelGuard(QObject *parent = nullptr);

    // One guard for every widget of the application, those made later too.
    static void install(QCoreApplication *app);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kesta
