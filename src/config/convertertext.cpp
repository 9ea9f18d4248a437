/*
 * Checks a converter record given as hex text and turns it into labelled text for use outside the
 * converter page. validateConverterRecord stops at the first problem, taken in byte order, and
 * builds each range message from the field label that converterLayout gives for that byte.
 * describeConverterFields decodes the record into a ConverterForm the way the page would, then
 * pairs each page label with the item text or number the page would show. converterLayout gives
 * nine one-byte fields followed by three eight-byte keyboard sequences, which describeKeySequence
 * renders as key names.
 */
#include "convertertext.h"

#include "converterform.h"
#include "converterrecord.h"
#include "hexcodec.h"
#include "keysequence.h"

#include <QCoreApplication>
#include <QStringBuilder>

namespace kesta {

namespace {

// "Байт N (\"label\")" for byte N (1-9) of the record.
QString byteName(int byte)
{
    // The byte is 1-based, so byte 1 is layout entry 0; only bytes 1 to 9 name a single-byte
    // field.
    return fieldName(converterLayout().at(byte - 1));
}

// What a 0 in the field means, told after the limits.
enum class ZeroNote { None, NoSelection, AllBits };

// One of three translated texts is chosen by the note, then filled in with the label, the value
// and the two limits; for example outOfRange(6, 2, 0, 1) reads "<label of byte 6>: значение 2 вне
// пределов от 0 до 1."
QString outOfRange(int byte, int value, int lo, int hi, ZeroNote note = ZeroNote::None)
{
    const char *text = note == ZeroNote::NoSelection
        ? QT_TRANSLATE_NOOP("ConverterText", "%1: значение %2 вне пределов от %3 до %4 (0 — без выбора).")
        : note == ZeroNote::AllBits
        ? QT_TRANSLATE_NOOP("ConverterText", "%1: значение %2 вне пределов от %3 до %4 (0 — все оставшиеся биты).")
        : QT_TRANSLATE_NOOP("ConverterText", "%1: значение %2 вне пределов от %3 до %4.");
    return QCoreApplication::translate("ConverterText", text).arg(byteName(byte)).arg(value).arg(lo).arg(hi);
}

// An index outside the item list falls back to the raw code from the record, so a code the page
// cannot select is still shown.
QString choiceText(const ChoiceState &c, const QStringList &items, int code)
{
    if (c.index >= 0 && c.index < items.size())
        return items.at(c.index);
    return QCoreApplication::translate("ConverterText", "нет выбора (значение %1)").arg(code);
}

} // namespace

std::optional<QString> validateConverterRecord(const QString &hex)
{
    using namespace converter;
    // The length is checked first, so every later step sees exactly kHexChars characters.
    if (hex.size() != ConverterRecord::kHexChars)
        return QCoreApplication::translate("ConverterText",
                                           "Запись конвертера должна содержать 66 шестнадцатеричных цифр (33 "
                                           "байта), а содержит %1 символов.")
            .arg(hex.size());
    // The reported position is 1-based, so a bad first character is reported at position 1.
    for (qsizetype i = 0; i < hex.size(); ++i)
        if (hexdigit(hex.at(i)) < 0)
            return QCoreApplication::translate("ConverterText",
                                               "Запись конвертера содержит символ \"%1\" в позиции %2: это не "
                                               "шестнадцатеричная цифра.")
                .arg(hex.at(i))
                .arg(i + 1);
    const ConverterRecord r = ConverterRecord::numbersOf(hex);
    // A list field takes its item codes, and 0 for a list without a
    // selection, which the page writes as it is.
    const auto listOutOfRange = [](int byte, int value, int items) -> std::optional<QString> {
        // Only the upper bound is checked, so 0 passes as "no selection": a five-item list accepts
        // 0 to 5, and 6 is reported with the limits 1 to 5.
        if (value <= items)
            return std::nullopt;
        return outOfRange(byte, value, 1, items, ZeroNote::NoSelection);
    };
    if (auto why = listOutOfRange(1, r.direction, 5))
        return why;
    if (auto why = listOutOfRange(2, r.sound, 2))
        return why;
    // A code is a valid format only if it survives the trip to a list position and back; any other
    // code maps to a position whose code differs.
    if (formatCodeOf(formatPositionOf(r.format)) != r.format)
        return QCoreApplication::translate("ConverterText",
                                           "%1: значение %2 не является кодом режима (допустимы 1, 2, 4, 5, 6).")
            .arg(byteName(3))
            .arg(r.format);
    if (r.length < kLengthMin || r.length > kLengthMax)
        return outOfRange(4, r.length, kLengthMin, kLengthMax);
    if (auto why = listOutOfRange(5, r.crc, 2))
        return why;
    // Byte order has only the codes 0 and 1; 0 is a real value here, not "no selection".
    if (r.byteOrder > 1)
        return outOfRange(6, r.byteOrder, 0, 1);
    // The window the page works with: formats without a length of their own
    // are 66 bits with the CRC check on; "без CRC" has it off.
    const int position = formatPositionOf(r.format);
    // Formats without a length of their own use the full kLengthMax window, whatever byte 4 holds.
    const int length = hasFixedLength(position) ? r.length : kLengthMax;
    // The CRC bits are excluded for the fixed format without CRC, and for the fixed CRC format
    // unless its CRC byte is 1. Every other format keeps kCrcBits reserved.
    const int c = position == kFormatFixedNoCrc ? 0 : (position == kFormatFixedCrc && r.crc != 1 ? 0 : kCrcBits);
    // The shift must leave at least one data bit below the CRC. For example, with window length L
    // and CRC width c, the largest shift is L - c - 1.
    if (r.shift > length - c - 1)
        return outOfRange(7, r.shift, 0, length - c - 1);
    // The significant bits must fit in what remains after the shift. 0 is allowed and means all
    // remaining bits.
    if (r.bits > length - c - r.shift)
        return outOfRange(8, r.bits, 0, length - c - r.shift, ZeroNote::AllBits);
    if (auto why = listOutOfRange(9, r.output, 3))
        return why;
    return std::nullopt;
}

QString describeKeySequence(const QString &field)
{
    const KeySequence s = KeySequence::fromField(field);
    // With no keys, a set shift flag alone is still reported, rather than "пусто".
    if (s.count() == 0)
        return s.shift() ? QStringLiteral("LEFT SHIFT") : QCoreApplication::translate("ConverterText", "пусто");
    QStringList names = s.names();
    // A key with an empty name is taken to be the space bar and shown as "пробел".
    for (QString &n : names)
        if (n.isEmpty())
            n = QCoreApplication::translate("ConverterText", "пробел");
    return (s.shift() ? QStringLiteral("LEFT SHIFT + ") : QString()) + names.join(QStringLiteral(", "));
}

RecordFields describeConverterFields(const QString &hex)
{
    const std::optional<ConverterRecord> r = ConverterRecord::fromHex(hex);
    // Text that is not a record gives an empty list, not an error message.
    if (!r)
        return {};
    // Decoding sets every field, whatever the page held before.
    ConverterForm f;
    converter::decode(f, *r);
    const QStringList labels = converteritems::labels();
    const QStringList directions = converteritems::directions();
    const QStringList sounds = converteritems::soundModes();
    const QStringList formats = converteritems::formats();
    const QStringList crcModes = converteritems::crcModes();
    const QStringList orders = converteritems::byteOrders();
    const QStringList outputs = converteritems::outputFormats();
    // The twelve values are in label order, and the loop below reads values[i] for each label, so
    // this array and the labels list have to stay in step.
    const QString values[] = {
        choiceText(f.direction, directions, r->direction),
        choiceText(f.sound, sounds, r->sound),
        choiceText(f.format, formats, r->format),
        QString::number(f.length.value),
        choiceText(f.crc, crcModes, r->crc),
        f.byteOrder.index >= 0
            ? orders.at(f.byteOrder.index)
            : QCoreApplication::translate("ConverterText", "нет выбора (значение %1)").arg(r->byteOrder),
        QString::number(f.shift.value),
        QString::number(f.bits.value),
        choiceText(f.output, outputs, r->output),
        f.prefix % u" (" % describeKeySequence(f.prefix) % u')',
        f.separator % u" (" % describeKeySequence(f.separator) % u')',
        f.suffix % u" (" % describeKeySequence(f.suffix) % u')',
    };
    RecordFields out;
    out.reserve(labels.size());
    for (int i = 0; i < labels.size(); ++i)
        out.append({labels.at(i), values[i]});
    return out;
}

QList<FieldLimit> converterLayout()
{
    const QStringList labels = converteritems::labels();
    QList<FieldLimit> out;
    for (int i = 0; i < labels.size(); ++i) {
        const int sequence = i - 9; // the three keyboard sequences come last
        // Entries 0 to 8 are bytes 1 to 9. Entry 9 + k starts at byte 10 + 8k, so the last
        // sequence takes bytes 26 to 33, the end of the 33-byte record.
        const int first = sequence < 0 ? i + 1 : 10 + 8 * sequence;
        // chopped(1) drops the last character of the page label. Every byte of every field is
        // given the limits 0 to 0xFF as a plain number.
        out.append({first, sequence < 0 ? 1 : 8, labels.at(i).chopped(1), 0, 0xFF, FieldLimit::Kind::Number});
    }
    return out;
}

} // namespace kesta
