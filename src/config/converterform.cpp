/*
 * Holds the converter page's state as plain data and keeps the Wiegand window S + N + c within L.
 * The set functions clamp a value into the field's limits and run that field's rule only when the
 * value changed. The shift and bits rules call each other through these setters, trimming one step
 * at a time, until the window fits. decode raises loading so no rule fires while a record is
 * poured in, then runs the format and length rules once. encode pads and uppercases the keyboard
 * fields in place before checking them, so the page must be shown again afterwards.
 */
#include "converterform.h"

#include "hexcodec.h"

#include <QCoreApplication>

#include <algorithm>

namespace kesta::converter {

namespace {

// Record value 1..count selects item value - 1, and anything else clears the selection: value 3 of
// 5 gives index 2, while value 0 or 6 gives -1.
void setChoice(ChoiceState &c, quint8 value, int count)
{
    c.index = (value >= 1 && value <= count) ? int(value) - 1 : -1;
}

// Inverse of setChoice: index 2 gives code 3, and no selection gives 0.
quint8 codeOf(const ChoiceState &c)
{
    return c.index >= 0 ? quint8(c.index + 1) : quint8(0);
}

// Clamps into the field's limits; true when the value changed.
bool assign(SpinState &s, int value)
{
    // std::clamp needs low <= high, so a maximum below the minimum is raised to it first.
    const int v = std::clamp(value, s.min, std::max(s.min, s.max));
    if (v == s.value)
        return false;
    s.value = v;
    return true;
}

// Bit window of the current length and CRC check: S <= L - c - 1, N <= L - c.
void updateMaxima(ConverterForm &f)
{
    // Example: L 66 with the check on (c 2) allows S up to 63 and N up to 64.
    const int c = crcAllowance(f);
    f.shift.max = f.length.value - c - 1;
    f.bits.max = f.length.value - c;
}

bool overflows(const ConverterForm &f)
{
    return f.bits.value + f.shift.value + crcAllowance(f) > f.length.value;
}

} // namespace

ConverterForm initial()
{
    ConverterForm f;
    decode(f, *ConverterRecord::fromHex(ConverterRecord::kDefaultHex));
    return f;
}

QString &sequenceText(ConverterForm &f, int tip)
{
    return tip == 1 ? f.prefix : tip == 2 ? f.separator : f.suffix;
}

const QString &sequenceText(const ConverterForm &f, int tip)
{
    return tip == 1 ? f.prefix : tip == 2 ? f.separator : f.suffix;
}

int crcAllowance(const ConverterForm &f)
{
    return f.crc.index == kCrcOn ? kCrcBits : 0;
}

void setLength(ConverterForm &f, int value)
{
    if (assign(f.length, value))
        applyLengthRule(f);
}

void setShift(ConverterForm &f, int value)
{
    if (assign(f.shift, value))
        applyShiftRule(f);
}

void setBits(ConverterForm &f, int value)
{
    if (assign(f.bits, value))
        applyBitsRule(f);
}

void applyLengthRule(ConverterForm &f)
{
    if (f.loading)
        return;
    updateMaxima(f);
    // Lowering N goes through setBits, so the bits rule may also trim S; any overflow that remains
    // is taken from S. Example: L 66 to 40, c 2, N 64, S 0 gives N max 38, N becomes 38, and 38 +
    // 0 + 2 = 40 fits.
    if (f.bits.value > f.bits.max)
        setBits(f, f.bits.max);
    if (overflows(f))
        setShift(f, f.length.value - crcAllowance(f) - f.bits.value);
}

void applyShiftRule(ConverterForm &f)
{
    // Trace: L 66, c 2, N 64, S 0 raised to 3 gives N 63, then the bits rule takes S to 2, then N
    // 62, and 62 + 2 + 2 = 66 fits. With N at 1, S is cut to L - c - N instead.
    if (f.loading || !overflows(f))
        return;
    // A shift that grows by several steps is paid for step by step, the two
    // rules calling each other until the window fits.
    if (f.bits.value >= 2)
        setBits(f, f.bits.value - 1);
    else
        setShift(f, f.length.value - crcAllowance(f) - f.bits.value);
}

void applyBitsRule(ConverterForm &f)
{
    // Mirror of the shift rule: S is lowered one step at a time, and with S already 0, N is cut to
    // L - c - S.
    if (f.loading || !overflows(f))
        return;
    if (f.shift.value >= 1)
        setShift(f, f.shift.value - 1);
    else
        setBits(f, f.length.value - crcAllowance(f) - f.shift.value);
}

void applyCrcRule(ConverterForm &f)
{
    if (!f.loading)
        applyLengthRule(f);
}

void applyFormatRule(ConverterForm &f)
{
    // No selection (-1) falls to the default branch, like the auto and keypad formats.
    switch (f.format.index) {
    case kFormatFixedNoCrc:
        f.length.enabled = true;
        f.crc.index = kCrcOff;
        f.crc.enabled = false;
        break;
    case kFormatFixedCrc:
        f.length.enabled = true;
        f.crc.enabled = true;
        return;
    default:
        f.length.enabled = false;
        // Formats without a fixed length use the full 66 bits, and the length field is locked.
        setLength(f, kLengthMax);
        applyLengthRule(f);
        f.crc.index = kCrcOn;
        f.crc.enabled = false;
        break;
    }
    // The CRC check was set here: bring the bit window up to date for it, as
    // the CRC rule does, so that S + N + c never exceeds L.
    applyCrcRule(f);
}

void decode(ConverterForm &f, const ConverterRecord &r)
{
    f.loading = true;
    setChoice(f.direction, r.direction, 5);
    setChoice(f.sound, r.sound, 2);
    f.format.index = formatPositionOf(r.format);
    // Only fixed-length formats take the record's length; the others get the maximum.
    setLength(f, hasFixedLength(f.format.index) ? r.length : kLengthMax);
    setChoice(f.crc, r.crc, 2);
    f.byteOrder.index = r.byteOrder <= 1 ? int(r.byteOrder) : -1;
    // S and N are clamped against this record's own window, not against the
    // limits the previous record left behind.
    updateMaxima(f);
    setShift(f, r.shift);
    // bits 0 means all that remain: with L 66, c 2 and S 0 that is 64.
    setBits(f, r.bits != 0 ? int(r.bits) : f.length.value - crcAllowance(f) - f.shift.value);
    setChoice(f.output, r.output, 3);
    f.prefix = r.prefix;
    f.separator = r.separator;
    f.suffix = r.suffix;
    f.loading = false;
    applyFormatRule(f);
    applyLengthRule(f);
}

ConverterRecord recordOf(const ConverterForm &f)
{
    ConverterRecord r;
    r.direction = codeOf(f.direction);
    r.sound = codeOf(f.sound);
    r.format = formatCodeOf(f.format.index);
    r.length = quint8(f.length.value);
    // Auto and keypad formats always write 2 in byte 5, whatever the CRC list shows.
    r.crc = hasFixedLength(f.format.index) || f.format.index < 0 ? codeOf(f.crc) : quint8(2);
    r.byteOrder = f.byteOrder.index >= 0 ? quint8(f.byteOrder.index) : quint8(0);
    r.shift = quint8(f.shift.value);
    r.bits = quint8(f.bits.value);
    r.output = codeOf(f.output);
    r.prefix = f.prefix;
    r.separator = f.separator;
    r.suffix = f.suffix;
    return r;
}

QString filledSequence(const QString &text)
{
    if (text.size() >= ConverterRecord::kSequenceHexChars)
        return text;
    // Example: "12AB" becomes "12AB000000000000"; longer texts come back untouched and are refused
    // later.
    return text + QString(ConverterRecord::kSequenceHexChars - text.size(), QLatin1Char('0'));
}

QString sequenceFieldName(int tip)
{
    switch (tip) {
    case 1: return QStringLiteral("Edit8");
    case 2: return QStringLiteral("edit9");
    case 3: return QStringLiteral("edit10");
    default: return {};
    }
}

std::optional<QString> sequenceRefusal(int tip, const QString &text)
{
    if (text.size() == ConverterRecord::kSequenceHexChars && isHexText(text))
        return std::nullopt;
    return QCoreApplication::translate("ConverterForm",
                                       "Поле \"%1\" должно содержать ровно 16 шестнадцатеричных цифр (0-9, A-F). "
                                       "Конфигурация не записана.")
        .arg(converteritems::sequenceTitle(tip));
}

EncodeResult encode(ConverterForm &f)
{
    for (int tip = 1; tip <= 3; ++tip) {
        QString &field = sequenceText(f, tip);
        field = filledSequence(field).toUpper();
    }
    // Fields are checked in order 1 to 3, after all three were filled; the first failure returns
    // with its control name.
    for (int tip = 1; tip <= 3; ++tip)
        if (std::optional<QString> why = sequenceRefusal(tip, sequenceText(f, tip)))
            return {std::nullopt, *why, sequenceFieldName(tip)};
    return {ConverterRecord::kElementHeader + recordOf(f).toHex(), {}, {}};
}

} // namespace kesta::converter
