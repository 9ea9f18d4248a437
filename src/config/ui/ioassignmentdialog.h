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

    // Openers for the edit buttons of the sensor (Sens), I/O line and relay
    // fields.
    void editSensor(QLineEdit *field);
    void editIoLine(QLineEdit *field);
    void editRelay(QLineEdit *field);

    // The kind of the line last edited, and its code: the field's text when
    // the dialog opened, the edited code after "Изменить".
    IoLineKind kind() const { return m_kind; }
    const QString &code() const { return m_code; }

    // Operator handlers.
    void applyIoDirectionRule(); // I/O line "Вход" / "Выход": places or actions
    void onUsedToggled();        // "используется"
    void confirm();              // "Изменить"

protected:
    void showEvent(QShowEvent *e) override;

private:
    int openFor(QLineEdit *field, const QString &caption, IoLineKind kind);
    QGroupBox *shownGroup() const;
    void setFieldsEnabled(bool on);
    // Puts the code into the shown group; false for a code with the wrong number of parts.
    bool load();
    IoAssignment shown() const;

    Prompt *m_prompt = nullptr;
    IoLineKind m_kind = IoLineKind::Sensor;
    QString m_code;
    QGroupBox *m_sensorGroup, *m_ioLineGroup, *m_relayGroup;
    QComboBox *m_sensorPlace, *m_sensorPassage, *m_sensorContact;               // sensor
    QComboBox *m_ioDirection, *m_ioPlace, *m_ioAction, *m_ioPassage, *m_ioContact; // I/O line
    QComboBox *m_relayAction, *m_relayPassage, *m_relayContact;              // relay
    QLabel *m_ioPlaceLabel;
    QCheckBox *m_usedCheck;
    QPushButton *m_changeButton, *m_cancelButton;
    QLabel *m_sketch; // the sketch of a passage
};

} // namespace kesta
