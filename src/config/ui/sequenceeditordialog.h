#pragma once
// The keyboard sequence editor (TForm7): composes a converter's prefix,
// separator or suffix on an on-screen keyboard instead of typing hex digits,
// and shows the composed keys by their names. The sequence itself is a
// KeySequence; this dialog only binds it to its controls.

#include "keysequence.h"

#include <QDialog>
#include <optional>

class QCheckBox;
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

    int tip = 0;     // the target field
    QString code;    // the field's text when the dialog opens

    // Handlers.
    void loadSequence();            // on showing: the keys of `code`
    void onKeyClicked(quint8 code); // a key of AdvKeyBoard1 or AdvKeyBoard2
    void showComposedKeys();        // the display row KeyBoard3
    void onShiftToggled();          // CheckBox1 "LEFT SHIFT"
    void clearKeys();               // Button3 "Очистить"
    void cancel();                  // Button1 "Отмена"
    void apply();                   // Button2 "Применить"

    const KeySequence &sequence() const { return m_seq; }
    // The text "Применить" gave last, until the dialog opens again.
    const std::optional<QString> &result() const { return m_result; }

    QLineEdit *Edit1;          // the composed codes (hidden)
    QCheckBox *CheckBox1;      // "LEFT SHIFT"
    OnScreenKeyboard *AdvKeyBoard1; // without Shift
    OnScreenKeyboard *AdvKeyBoard2; // with Shift
    QWidget *KeyBoard3;        // the display row
    QPushButton *Button1, *Button2, *Button3;

signals:
    // "Применить": the target field receives this text.
    void applied(int tip, const QString &text);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void showKeyboard();

    KeySequence m_seq;
    std::optional<QString> m_result;
};

} // namespace kesta
