#pragma once
// The keyboard sequence editor (TForm7): composes a converter's prefix,
// separator or suffix on an on-screen keyboard instead of typing hex digits,
// and shows the composed keys by their names. The sequence itself is a
// KeySequence; this dialog only binds it to its controls.

#include "keysequence.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class OnScreenKeyboard;

class SequenceEditorDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 540;
    static constexpr int kClientHeight = 440;
    static constexpr int kDisplayKeys = KeySequence::kMaxKeys;

    explicit SequenceEditorDialog(QWidget *parent = nullptr);

    // Opens the dialog modally for a field: its title ("Префикс", ...), the
    // field (tip: 1 prefix, 2 separator, 3 suffix) and its text. Returns the
    // new 16-digit text on "Применить", nullopt otherwise.
    std::optional<QString> edit(const QString &title, int tip, const QString &code);

    // The target field (tip) and its text, for the next showing.
    void setField(int tip, const QString &text)
    {
        m_tip = tip;
        m_fieldText = text;
    }

    // Handlers.
    void loadSequence();            // on showing: the keys of the field's text
    void onKeyClicked(quint8 code); // a key of either keyboard
    void showComposedKeys();        // the display row
    void onShiftToggled();          // "LEFT SHIFT"
    void clearKeys();               // "Очистить"
    void cancel();                  // "Отмена"
    void apply();                   // "Применить"

    const KeySequence &sequence() const { return m_seq; }
    // The text "Применить" gave last, until the dialog opens again.
    const std::optional<QString> &result() const { return m_result; }

signals:
    // "Применить": the target field receives this text.
    void applied(int tip, const QString &text);

protected:
    void showEvent(QShowEvent *e) override;
    // The computer's keyboard types keys too: a character adds the key that
    // types it, Backspace drops the last key, Home, End and the space bar
    // add theirs; Enter applies and Escape cancels, as in every dialog.
    void keyPressEvent(QKeyEvent *e) override;

private:
    void showKeyboard();

    int m_tip = 0;
    QString m_fieldText;
    QLineEdit *m_codesEdit;            // the composed codes (hidden)
    QCheckBox *m_shiftCheck;           // "LEFT SHIFT"
    OnScreenKeyboard *m_plainKeyboard; // without Shift
    OnScreenKeyboard *m_shiftKeyboard; // with Shift
    QFrame *m_keysRow;                 // the display row; takes the typed keys
    QPushButton *m_cancelButton, *m_applyButton, *m_clearButton;
    KeySequence m_seq;
    std::optional<QString> m_result;
};

} // namespace kesta
