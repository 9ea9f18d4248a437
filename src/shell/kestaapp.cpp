#include "kestaapp.h"

#include "waitdialog.h"
#include "connectiondialog.h"
#include "debugconsole.h"
#include "configpage.h"
#include "workingmodedialog.h"
#include "accesspointdialog.h"
#include "sequenceeditordialog.h"
#include "ioassignmentdialog.h"
#include "wheelguard.h"

#include <QApplication>

namespace kesta {

KestaApp::KestaApp(MainWindow::Options options)
{
    WheelGuard::install(qApp);
    m_main = std::make_unique<MainWindow>(std::move(options));
    QWidget *main = m_main.get();
    // The wait dialog is a window of its own: it must stay enabled while the
    // main window is disabled.
    m_wait = std::make_unique<WaitDialog>();
    m_connection = std::make_unique<ConnectionDialog>(main);
    m_console = std::make_unique<DebugConsole>(m_main->context(), main);
    m_workingMode = std::make_unique<WorkingModeDialog>(main);
    m_accessPoint = std::make_unique<AccessPointDialog>(main);
    m_sequenceEditor = std::make_unique<SequenceEditorDialog>(main);
    m_ioAssignment = std::make_unique<IoAssignmentDialog>(main);
    m_ioAssignment->setPrompt(m_main->context().prompt);
    m_main->setDialogs(m_wait.get(), m_connection.get(), m_console.get(), m_accessPoint.get());
    m_main->configPage->setModeDialog(m_workingMode.get());
    m_console->setAp2Chosen([page = m_main->configPage] { return page->ap2Chosen(); });
    // The converter page's "✎" buttons open the keyboard sequence editor.
    m_main->configPage->setSequenceEditor(m_sequenceEditor.get());
}

KestaApp::~KestaApp()
{
    // Children of the main window: delete them before it would.
    m_ioAssignment.reset();
    m_sequenceEditor.reset();
    m_accessPoint.reset();
    m_main->configPage->setModeDialog(nullptr);
    m_workingMode.reset();
    m_console.reset();
    m_connection.reset();
    m_wait.reset();
    m_main.reset();
}

} // namespace kesta
