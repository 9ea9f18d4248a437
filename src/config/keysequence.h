#pragma once
// A converter's keyboard sequence (prefix, separator or suffix): eight bytes
// laid out like a USB HID boot keyboard report — modifier (02: left Shift
// held for the whole sequence), a reserved byte, up to six key codes of the
// Keyboard/Keypad usage page — and the on-screen keyboard that composes it.
// Plain data only: no widgets.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kesta {

// One key of the on-screen keyboard: its usage code, its captions without
// and with Shift, and its place on a grid of 13 columns by 5 rows.
struct KeyCap
{
    quint8 code = 0;
    QString plain;
    QString shifted;
    int row = 0;
    int column = 0;
    int span = 1;
};

class KeySequence
{
public:
    static constexpr int kMaxKeys = 6;
    static constexpr int kHexChars = 16;
    static constexpr int kKeyboardColumns = 13;
    static constexpr int kKeyboardRows = 5;

    // The 52 keys of the on-screen keyboard, row by row.
    static const QList<KeyCap> &keyboard();
    // Name of a key code (two hex digits as stored) with Shift off or on;
    // "0x" and the digits for a code the keyboard does not have.
    static QString keyName(QStringView pair, bool shift);
    static QString keyName(quint8 code, bool shift);
    // The key that types this character on an English layout, with Shift or
    // without ("a" and "A" are both key 4, "!" is key 30); nullopt for a
    // character no key of the keyboard types, and for the keys that name an
    // action (Esc, Tab, Enter, Backspace, Home, End) or type a blank.
    static std::optional<quint8> keyTyping(QStringView character);

    KeySequence() = default;
    // From a field's text: 16 hex digits give the Shift state (modifier 02)
    // and the key codes that are not 00, in order; anything else gives an
    // empty sequence without Shift.
    static KeySequence fromField(const QString &text);

    bool shift() const { return m_shift; }
    void setShift(bool on) { m_shift = on; }
    // The composed key codes as hex text, two digits a key (at most 12).
    const QString &codes() const { return m_codes; }
    int count() const { return int(m_codes.size() / 2); }
    bool full() const { return count() >= kMaxKeys; }
    // Appends a key; false (and nothing changes) when six keys are held.
    bool add(quint8 code);
    void clear() { m_codes.clear(); }
    // Drops the last key; false when there is none.
    bool removeLast();

    // The 16-digit field text: "0200" with Shift, else "0000", the codes,
    // then "00" up to 16 digits.
    QString toField() const;
    // The names of the composed keys under the current Shift state.
    QStringList names() const;

    bool operator==(const KeySequence &) const = default;

private:
    bool m_shift = false;
    QString m_codes;
};

} // namespace kesta
