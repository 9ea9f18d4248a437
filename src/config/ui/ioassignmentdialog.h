#pragma once
// The input/output assignment dialog (TForm8): edits one assignment code of
// a controller line in a site with two passages. The openers take the edit
// field whose button was clicked: its "Tag" property is the line's number,
// its text the code; the field gets the edited code back when the operator
// confirms with "Изменить".

#include "ioassignment.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class Prompt;

class IoAssignmentDialog : public QDialog
{
    Q_OBJECT
public:
    explicit IoAssignmentDialog(QWidget *parent = nullptr);

    // Where "Ошибка конфигурации" is shown.
    void setPrompt(Prompt *prompt) { m_prompt = prompt; }

    // Openers (the buttons of AdvEditBtn1, AdvEditBtn3 and AdvEditBtn7):
    // sensor (Sens), I/O line and relay fields.
    void editSensor(QLineEdit *field);
    void editIoLine(QLineEdit *field);
    void editRelay(QLineEdit *field);

    // The line's kind and its code, in and out.
    IoLineKind tip = IoLineKind::Sensor;
    QString config;

    // Operator handlers.
    void applyIoDirectionRule(); // ComboBox4, I/O line "Вход" / "Выход": places or actions
    void onUsedToggled();        // CheckBox1 "используется"
    void confirm();              // Button1 "Изменить"

    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3;               // sensor
    QComboBox *ComboBox4, *ComboBox5, *ComboBox5_2, *ComboBox6, *ComboBox7; // I/O line
    QComboBox *ComboBox8, *ComboBox9, *ComboBox10;              // relay
    QLabel *Label5;
    QCheckBox *CheckBox1;
    QPushButton *Button1, *Button2;
    QLabel *Image1; // the sketch of a passage

protected:
    void showEvent(QShowEvent *e) override;

private:
    int openFor(QLineEdit *field, const QString &caption, IoLineKind kind);
    QGroupBox *shownGroup() const;
    void setFieldsEnabled(bool on);
    // Puts `config` into the shown group; false for a code with the wrong number of parts.
    bool load();
    IoAssignment shown() const;

    Prompt *m_prompt = nullptr;
};

} // namespace kesta
