#pragma once
// The program's windows, created in their fixed order (main window, wait
// dialog, connection settings, debug console, working-mode chooser,
// access-point chooser, keyboard editor, input/output dialog) and kept until
// the end.

#include "mainwindow.h"

#include <memory>

class QDialog;

namespace kesta {

class WaitDialog;
class ConnectionDialog;
class TForm4;
class WorkingModeDialog;
class AccessPointDialog;
class TForm7;
class TForm8;

class KestaApp
{
public:
    explicit KestaApp(MainWindow::Options options = {});
    ~KestaApp();

    MainWindow *mainWindow() const { return m_main.get(); }
    WaitDialog *waitDialog() const { return m_wait.get(); }
    ConnectionDialog *connectionDialog() const { return m_connection.get(); }
    TForm4 *Form4() const { return m_form4.get(); }
    WorkingModeDialog *workingModeDialog() const { return m_workingMode.get(); }
    AccessPointDialog *accessPointDialog() const { return m_accessPoint.get(); }
    TForm7 *Form7() const { return m_form7.get(); }
    TForm8 *Form8() const { return m_form8.get(); }

private:
    // Dialogs are parented to the main window, so they go first.
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<WaitDialog> m_wait;
    std::unique_ptr<ConnectionDialog> m_connection;
    std::unique_ptr<TForm4> m_form4;
    std::unique_ptr<WorkingModeDialog> m_workingMode;
    std::unique_ptr<AccessPointDialog> m_accessPoint;
    std::unique_ptr<TForm7> m_form7;
    std::unique_ptr<TForm8> m_form8;
};

} // namespace kesta
