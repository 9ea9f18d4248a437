#pragma once
// The converter page (TabSheet8): the controls of the 33-byte converter
// record, bound to a ConverterForm whose rules live in converterform.h. The
// page owns its handlers: decoding a record into it, encoding it for a
// write, the format, CRC and bit-window rules, the standard settings link and
// the keyboard sequence editor of its three keyboard fields.

#include "appcontext.h"
#include "configpage.h"
#include "converterform.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace kesta {

class SequenceEditorDialog;

class ConverterPageView : public QWidget
{
    Q_OBJECT
public:
    // Typing into the keyboard fields follows the settings ([main]
    // editprefixenable); the prompt shows a refused write.
    explicit ConverterPageView(const AppContext &ctx, QWidget *parent = nullptr);

    // The editor the "✎" buttons open; without one each opens its own.
    void setSequenceEditor(SequenceEditorDialog *dlg);
    // Whether the keyboard fields take typed hex digits.
    void setTypingAllowed(bool allowed);
    bool typingAllowed() const { return m_typing; }

    const ConverterForm &form() const { return m_form; }

    // A record (66 hex digits) into the page; anything else leaves it unchanged.
    void decodeRecord(const QString &record);
    // "2221" + the record, or nullopt after the refusal was shown.
    std::optional<QString> encodeRecord();
    // Handlers of the operator's changes.
    void showDefaults();           // Label71 "Показать стандартные настройки"
    void onFormatChanged();        // ComboBox26
    void onCrcChanged();           // ComboBox27
    void onLengthChanged(int value); // AdvSpinEdit2
    void onShiftChanged(int value);  // AdvSpinEdit3
    void onBitsChanged(int value);   // AdvSpinEdit4
    // The "✎" buttons: the keyboard sequence editor for the field of tip
    // 1 (Edit8, prefix), 2 (edit9, separator) or 3 (edit10, suffix).
    void editSequence(int tip);
    // The controls show the form.
    void repaintAll();

    QComboBox *ComboBox24, *ComboBox25, *ComboBox26, *ComboBox27, *ComboBox28, *ComboBox29;
    QSpinBox *AdvSpinEdit2, *AdvSpinEdit3, *AdvSpinEdit4;
    QLineEdit *Edit8, *edit9, *edit10;
    QToolButton *Edit8Btn, *edit9Btn, *edit10Btn;
    QLabel *Label71; // "Показать стандартные настройки"

private:
    QComboBox *combo(const char *name, const QStringList &items);
    QSpinBox *spin(const char *name, void (ConverterPageView::*handler)(int));
    QWidget *sequenceField(int tip, const char *name, QLineEdit **edit, QToolButton **button);
    void collect();
    QLineEdit *sequenceEdit(int tip) const;

    const AppContext &m_ctx;
    ConverterForm m_form;
    QPointer<SequenceEditorDialog> m_editor;
    bool m_typing = false;
    bool m_updating = false;
};

// The converter's record codec for the configuration page: decode fills the
// page; encode gives the element or shows the refusal.
ConfigPage::RecordCodec converterCodec(ConverterPageView &view);

} // namespace kesta
