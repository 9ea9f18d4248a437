#include "kestaapp.h"

#include "waitdialog.h"
#include "connectiondialog.h"
#include "tform4.h"
#include "configpage.h"
#include "workingmodedialog.h"
#include "accesspointdialog.h"
#include "tform7.h"
#include "tform8.h"

namespace kesta {

KestaApp::KestaApp(MainWindow::Options options)
{
    m_main = std::make_unique<MainWindow>(std::move(options));
    QWidget *main = m_main.get();
    // The wait dialog is a window of its own: it must stay enabled while the
    // main window is disabled.
    m_wait = std::make_unique<WaitDialog>();
    m_connection = std::make_unique<ConnectionDialog>(main);
    m_form4 = std::make_unique<TForm4>(main);
    m_workingMode = std::make_unique<WorkingModeDialog>(main);
    m_accessPoint = std::make_unique<AccessPointDialog>(main);
    m_form7 = std::make_unique<TForm7>(main);
    m_form8 = std::make_unique<TForm8>(main);
    m_main->setDialogs(m_wait.get(), m_connection.get(), m_form4.get(), m_accessPoint.get());
    m_main->configPage->setModeDialog(m_workingMode.get());
}

KestaApp::~KestaApp()
{
    // Children of the main window: delete them before it would.
    m_form8.reset();
    m_form7.reset();
    m_accessPoint.reset();
    m_main->configPage->setModeDialog(nullptr);
    m_workingMode.reset();
    m_form4.reset();
    m_connection.reset();
    m_wait.reset();
    m_main.reset();
}

} // namespace kesta
