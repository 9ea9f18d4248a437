#include "convertertext.h"

#include "converterform.h"
#include "converterrecord.h"
#include "hexcodec.h"
#include "keysequence.h"

#include <QStringBuilder>

namespace kesta {

namespace {

// "Байт N (\"label\")" for byte N of the record.
QString fieldName(int byte)
{
    static const QStringList labels = converteritems::labels();
    const QStringView label = QStringView(labels.at(byte - 1)).chopped(1); // without the colon
    return u"Байт " % QString::number(byte) % u" (\"" % label % u"\")";
}

QString outOfRange(int byte, int value, int lo, int hi, QStringView note = {})
{
    return fieldName(byte) % u": значение " % QString::number(value) % u" вне пределов от " % QString::number(lo)
        % u" до " % QString::number(hi) % note % u'.';
}

QString choiceText(const ChoiceState &c, const QStringList &items, int code)
{
    if (c.index >= 0 && c.index < items.size())
        return items.at(c.index);
    return QStringLiteral("нет выбора (значение %1)").arg(code);
}

} // namespace

std::optional<QString> validateConverterRecord(const QString &hex)
{
    using namespace converter;
    if (hex.size() != ConverterRecord::kHexChars)
        return QStringLiteral("Запись конвертера должна содержать 66 шестнадцатеричных цифр (33 байта), "
                              "а содержит %1 символов.")
            .arg(hex.size());
    for (qsizetype i = 0; i < hex.size(); ++i)
        if (hexdigit(hex.at(i)) < 0)
            return QStringLiteral("Запись конвертера содержит символ \"%1\" в позиции %2: это не "
                                  "шестнадцатеричная цифра.")
                .arg(hex.at(i))
                .arg(i + 1);
    const ConverterRecord r = ConverterRecord::numbersOf(hex);
    // A list field takes its item codes, and 0 for a list without a
    // selection, which the page writes as it is.
    const auto listOutOfRange = [](int byte, int value, int items) -> std::optional<QString> {
        if (value <= items)
            return std::nullopt;
        return outOfRange(byte, value, 1, items, u" (0 — без выбора)");
    };
    if (auto why = listOutOfRange(1, r.direction, 5))
        return why;
    if (auto why = listOutOfRange(2, r.sound, 2))
        return why;
    if (formatCodeOf(formatPositionOf(r.format)) != r.format)
        return fieldName(3) + QStringLiteral(": значение %1 не является кодом режима (допустимы 1, 2, 4, 5, 6).")
                                  .arg(r.format);
    if (r.length < kLengthMin || r.length > kLengthMax)
        return outOfRange(4, r.length, kLengthMin, kLengthMax);
    if (auto why = listOutOfRange(5, r.crc, 2))
        return why;
    if (r.byteOrder > 1)
        return outOfRange(6, r.byteOrder, 0, 1);
    // The window the page works with: formats without a length of their own
    // are 66 bits with the CRC check on; "без CRC" has it off.
    const int position = formatPositionOf(r.format);
    const int length = hasFixedLength(position) ? r.length : kLengthMax;
    const int c = position == kFormatFixedNoCrc ? 0 : (position == kFormatFixedCrc && r.crc != 1 ? 0 : kCrcBits);
    if (r.shift > length - c - 1)
        return outOfRange(7, r.shift, 0, length - c - 1);
    if (r.bits > length - c - r.shift)
        return outOfRange(8, r.bits, 0, length - c - r.shift, u" (0 — все оставшиеся биты)");
    if (auto why = listOutOfRange(9, r.output, 3))
        return why;
    return std::nullopt;
}

QString describeKeySequence(const QString &field)
{
    const KeySequence s = KeySequence::fromField(field);
    if (s.count() == 0)
        return s.shift() ? QStringLiteral("LEFT SHIFT") : QStringLiteral("пусто");
    QStringList names = s.names();
    for (QString &n : names)
        if (n.isEmpty())
            n = QStringLiteral("пробел");
    return (s.shift() ? QStringLiteral("LEFT SHIFT + ") : QString()) + names.join(QStringLiteral(", "));
}

QStringList describeConverterRecord(const QString &hex)
{
    const std::optional<ConverterRecord> r = ConverterRecord::fromHex(hex);
    if (!r)
        return {};
    // Decoding sets every field, whatever the page held before.
    ConverterForm f;
    converter::decode(f, *r);
    static const QStringList labels = converteritems::labels();
    static const QStringList directions = converteritems::directions();
    static const QStringList sounds = converteritems::soundModes();
    static const QStringList formats = converteritems::formats();
    static const QStringList crcModes = converteritems::crcModes();
    static const QStringList orders = converteritems::byteOrders();
    static const QStringList outputs = converteritems::outputFormats();
    const QString values[] = {
        choiceText(f.direction, directions, r->direction),
        choiceText(f.sound, sounds, r->sound),
        choiceText(f.format, formats, r->format),
        QString::number(f.length.value),
        choiceText(f.crc, crcModes, r->crc),
        f.byteOrder.index >= 0 ? orders.at(f.byteOrder.index)
                               : QStringLiteral("нет выбора (значение %1)").arg(r->byteOrder),
        QString::number(f.shift.value),
        QString::number(f.bits.value),
        choiceText(f.output, outputs, r->output),
        f.prefix % u" (" % describeKeySequence(f.prefix) % u')',
        f.separator % u" (" % describeKeySequence(f.separator) % u')',
        f.suffix % u" (" % describeKeySequence(f.suffix) % u')',
    };
    QStringList out;
    out.reserve(labels.size());
    for (int i = 0; i < labels.size(); ++i)
        out << labels.at(i) % u' ' % values[i];
    return out;
}

} // namespace kesta
