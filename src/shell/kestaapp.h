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
class DebugConsole;
class WorkingModeDialog;
class AccessPointDialog;
class SequenceEditorDialog;
class IoAssignmentDialog;

class KestaApp
{
public:
    explicit KestaApp(MainWindow::Options options = {});
    ~KestaApp();

    MainWindow *mainWindow() const { return m_main.get(); }
    WaitDialog *waitDialog() const { return m_wait.get(); }
    ConnectionDialog *connectionDialog() const { return m_connection.get(); }
    DebugConsole *debugConsole() const { return m_console.get(); }
    WorkingModeDialog *workingModeDialog() const { return m_workingMode.get(); }
    AccessPointDialog *accessPointDialog() const { return m_accessPoint.get(); }
    SequenceEditorDialog *sequenceEditor() const { return m_sequenceEditor.get(); }
    IoAssignmentDialog *ioAssignmentDialog() const { return m_ioAssignment.get(); }

private:
    // Dialogs are parented to the main window, so they go first.
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<WaitDialog> m_wait;
    std::unique_ptr<ConnectionDialog> m_connection;
    std::unique_ptr<DebugConsole> m_console;
    std::unique_ptr<WorkingModeDialog> m_workingMode;
    std::unique_ptr<AccessPointDialog> m_accessPoint;
    std::unique_ptr<SequenceEditorDialog> m_sequenceEditor;
    std::unique_ptr<IoAssignmentDialog> m_ioAssignment;
};

} // namespace kesta
