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
#include <array>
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
    void showDefaults();             // "Показать стандартные настройки"
    void onFormatChanged();          // reader format
    void onCrcChanged();             // CRC check
    void onLengthChanged(int value); // L, the code length
    void onShiftChanged(int value);  // S, the bits skipped
    void onBitsChanged(int value);   // N, the bits sent
    // The "✎" buttons: the keyboard sequence editor for the field of tip
    // 1 (prefix), 2 (separator) or 3 (suffix).
    void editSequence(int tip);
    // The controls show the form.
    void repaintAll();

private:
    QComboBox *combo(const char *name, const QStringList &items);
    QSpinBox *spin(const char *name, void (ConverterPageView::*handler)(int));
    QWidget *sequenceField(int tip, const char *name, QLineEdit **edit, QToolButton **button);
    void collect();
    QLineEdit *sequenceEdit(int tip) const;
    // Beside each keyboard field: its keys by name, as the sequence editor names them.
    void showKeyNames();

    const AppContext &m_ctx;
    ConverterForm m_form;
    QPointer<SequenceEditorDialog> m_editor;
    bool m_typing = false;
    bool m_updating = false;
    QComboBox *m_directionBox, *m_soundBox, *m_formatBox, *m_crcBox, *m_byteOrderBox, *m_outputBox;
    QSpinBox *m_lengthSpin, *m_shiftSpin, *m_bitsSpin;
    QLineEdit *m_prefixEdit, *m_separatorEdit, *m_suffixEdit;
    QToolButton *m_prefixButton, *m_separatorButton, *m_suffixButton;
    std::array<QLabel *, 3> m_keyNames{};
    QLabel *m_defaultsLink; // "Показать стандартные настройки"
};

// The converter's record codec for the configuration page: decode fills the
// page; encode gives the element or shows the refusal.
ConfigPage::RecordCodec converterCodec(ConverterPageView &view);

} // namespace kesta
