/*
 * Builds the on-screen keyboard once as a static list, plus a 256-entry index from key code to
 * list position, and uses both to name keys and to find the key that types a character.
 * KeySequence keeps the Shift flag and the composed codes as hex text, two digits per key.
 * fromField reads a 16-digit field into that form, add and removeLast edit it, and toField pads it
 * back to 16 digits. keyIndex builds itself from keyboard(), so the first lookup creates both
 * tables.
 */
#include "keysequence.h"

#include "hexcodec.h"

#include <array>

namespace kesta {

namespace {

QList<KeyCap> buildKeyboard()
{
    QList<KeyCap> keys;
    // Each key takes a code, two captions and a cell on the 13-by-5 grid; span says how many
    // columns it covers.
    auto add = [&keys](quint8 code, const QString &plain, const QString &shifted, int row, int column,
                       int span = 1) { keys.append({code, plain, shifted, row, column, span}); };
    // Row 1: Esc, the digits, Backspace.
    add(41, QStringLiteral("Esc"), QStringLiteral("Esc"), 0, 0);
    const QString shiftedDigits = QStringLiteral("!@#$%^&*()");
    for (int i = 0; i < 10; ++i)
        add(quint8(30 + i), QString(QLatin1Char(char('0' + (i + 1) % 10))), QString(shiftedDigits.at(i)), 0, 1 + i);
    // Backspace spans columns 11-12, which completes the 13 columns of the row.
    add(42, QStringLiteral("←"), QStringLiteral("←"), 0, 11, 2);
    // Row 2: Tab, punctuation, Enter.
    add(43, QStringLiteral("Tab"), QStringLiteral("Tab"), 1, 0, 2);
    const struct
    {
        quint8 code;
        char plain;
        char shifted;
    } punct[] = {{47, '[', '{'}, {48, ']', '}'}, {51, ';', ':'}, {52, '\'', '"'}, {54, ',', '<'},
                 {55, '.', '>'}, {56, '/', '?'}, {45, '-', '_'}, {46, '=', '+'}};
    // The nine punctuation keys fill columns 2-10 after Tab's two columns, leaving 11-12 for
    // Enter.
    int column = 2;
    for (const auto &p : punct)
        add(p.code, QString(QLatin1Char(p.plain)), QString(QLatin1Char(p.shifted)), 1, column++);
    add(40, QStringLiteral("↵"), QStringLiteral("↵"), 1, 11, 2);
    // Rows 3 and 4: the letters.
    for (int i = 0; i < 26; ++i)
        add(quint8(4 + i), QString(QLatin1Char(char('a' + i))), QString(QLatin1Char(char('A' + i))), 2 + i / 13,
            i % 13);
    // Row 5: Home, the space bar (no caption), End.
    add(74, QStringLiteral("Home"), QStringLiteral("Home"), 4, 0);
    // The space bar spans columns 1-11, which leaves column 12 for End. In total the keyboard has
    // 1+10+1+1+9+1+26+3 = 52 keys.
    add(44, QString(), QString(), 4, 1, 11);
    add(77, QStringLiteral("End"), QStringLiteral("End"), 4, 12);
    return keys;
}

// Index into the keyboard by code, -1 for codes it does not have.
const std::array<int, 256> &keyIndex()
{
    // The static local is built once, on the first call.
    static const std::array<int, 256> index = [] {
        std::array<int, 256> a;
        // -1 marks codes that no key has.
        a.fill(-1);
        const QList<KeyCap> &keys = KeySequence::keyboard();
        for (int i = 0; i < keys.size(); ++i)
            a[keys[i].code] = i;
        return a;
    }();
    return index;
}

} // namespace

const QList<KeyCap> &KeySequence::keyboard()
{
    static const QList<KeyCap> keys = buildKeyboard();
    return keys;
}

QString KeySequence::keyName(quint8 code, bool shift)
{
    const int i = keyIndex()[code];
    // An unknown code is shown as "0x" followed by byteText's two digits.
    if (i < 0)
        return QStringLiteral("0x") + byteText(code);
    const KeyCap &k = keyboard()[i];
    return shift ? k.shifted : k.plain;
}

QString KeySequence::keyName(QStringView pair, bool shift)
{
    const int hi = pair.size() == 2 ? hexdigit(pair.at(0)) : -1;
    const int lo = pair.size() == 2 ? hexdigit(pair.at(1)) : -1;
    // A pair that is not two hex digits, or that names no key, is returned as stored after "0x".
    if (hi < 0 || lo < 0 || keyIndex()[hi * 16 + lo] < 0)
        return QStringLiteral("0x") + pair.toString();
    return keyName(quint8(hi * 16 + lo), shift);
}

std::optional<quint8> KeySequence::keyTyping(QStringView character)
{
    if (character.size() != 1)
        return std::nullopt;
    for (const KeyCap &k : keyboard())
        if (k.plain.size() == 1 && k.plain.at(0).unicode() < 0x80 && (k.plain == character || k.shifted == character))
            return k.code;
    return std::nullopt;
}

KeySequence KeySequence::fromField(const QString &text)
{
    KeySequence s;
    if (text.size() != kHexChars || !isHexText(text))
        return s;
    const QStringView t(text);
    // Only exactly "02" in the modifier byte turns Shift on. The reserved byte at digits 2-3 is
    // skipped.
    s.m_shift = t.first(2) == u"02";
    for (int pos = 4; pos < kHexChars; pos += 2) {
        const QStringView pair = t.sliced(pos, 2);
        // "00" pairs are dropped wherever they occur, so "0000040005000000" yields the codes
        // "0405".
        if (pair != u"00")
            s.m_codes += pair;
    }
    return s;
}

bool KeySequence::add(quint8 code)
{
    if (full())
        return false;
    // count() relies on each key taking exactly two characters here.
    m_codes += byteText(code);
    return true;
}

bool KeySequence::removeLast()
{
    if (m_codes.isEmpty())
        return false;
    m_codes.chop(2);
    return true;
}

QString KeySequence::toField() const
{
    QString out;
    out.reserve(kHexChars);
    // The reserved byte is always written as 00.
    out += m_shift ? QStringView(u"0200") : QStringView(u"0000");
    out += m_codes;
    // add stops at six keys and fromField reads at most six, so padding always ends at exactly 16
    // digits.
    while (out.size() < kHexChars)
        out += QStringView(u"00");
    return out;
}

QStringList KeySequence::names() const
{
    QStringList out;
    out.reserve(count());
    // The pos + 1 bound stops at a pair rather than reading a lone trailing character.
    for (int pos = 0; pos + 1 < m_codes.size(); pos += 2)
        out << keyName(QStringView(m_codes).sliced(pos, 2), m_shift);
    return out;
}

} // namespace kesta
