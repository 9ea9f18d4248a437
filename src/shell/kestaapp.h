#pragma once
// The program's windows, created in their fixed order (TForm1 … TForm8; TForm7
// is the SequenceEditorDialog) and kept until the end.

#include "tform1.h"

#include <memory>

class QDialog;

namespace kesta {

class TForm2;
class TForm3;
class DebugConsole;
class TForm5;
class TForm6;
class SequenceEditorDialog;
class IoAssignmentDialog;

class KestaApp
{
public:
    explicit KestaApp(TForm1::Options options = {});
    ~KestaApp();

    TForm1 *Form1() const { return m_form1.get(); }
    TForm2 *Form2() const { return m_form2.get(); }
    TForm3 *Form3() const { return m_form3.get(); }
    DebugConsole *Form4() const { return m_form4.get(); }
    TForm5 *Form5() const { return m_form5.get(); }
    TForm6 *Form6() const { return m_form6.get(); }
    SequenceEditorDialog *Form7() const { return m_form7.get(); }
    IoAssignmentDialog *Form8() const { return m_form8.get(); }

private:
    // Dialogs are parented to the main window, so they go first.
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm3> m_form3;
    std::unique_ptr<DebugConsole> m_form4;
    std::unique_ptr<TForm5> m_form5;
    std::unique_ptr<TForm6> m_form6;
    std::unique_ptr<SequenceEditorDialog> m_form7;
    std::unique_ptr<IoAssignmentDialog> m_form8;
};

} // namespace kesta
