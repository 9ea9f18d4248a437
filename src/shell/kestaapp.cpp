#include "kestaapp.h"

#include "tform2.h"
#include "tform3.h"
#include "debugconsole.h"
#include "configpage.h"
#include "converterpageview.h"
#include "sequenceeditordialog.h"
#include "tform5.h"
#include "tform6.h"
#include "ioassignmentdialog.h"

namespace kesta {

KestaApp::KestaApp(TForm1::Options options)
{
    m_form1 = std::make_unique<TForm1>(std::move(options));
    QWidget *main = m_form1.get();
    // The wait dialog is a window of its own: it must stay enabled while the
    // main window is disabled.
    m_form2 = std::make_unique<TForm2>();
    m_form3 = std::make_unique<TForm3>(main);
    m_form4 = std::make_unique<DebugConsole>(m_form1->context(), main);
    m_form5 = std::make_unique<TForm5>(main);
    m_form6 = std::make_unique<TForm6>(main);
    m_form7 = std::make_unique<SequenceEditorDialog>(main);
    m_form8 = std::make_unique<IoAssignmentDialog>(main);
    m_form8->setPrompt(m_form1->context().prompt);
    m_form1->setDialogs(m_form2.get(), m_form3.get(), m_form4.get(), m_form6.get());
    m_form1->configPage->setModeDialog(m_form5.get());
    m_form4->setAp2Chosen([page = m_form1->configPage] { return page->ap2Chosen(); });
    // The converter page's "✎" buttons open TForm7.
    if (auto *converter = qobject_cast<ConverterPageView *>(m_form1->configPage->converterPage()))
        converter->setSequenceEditor(m_form7.get());
}

KestaApp::~KestaApp()
{
    // Children of the main window: delete them before it would.
    m_form8.reset();
    m_form7.reset();
    m_form6.reset();
    m_form1->configPage->setModeDialog(nullptr);
    m_form5.reset();
    m_form4.reset();
    m_form3.reset();
    m_form2.reset();
    m_form1.reset();
}

} // namespace kesta
