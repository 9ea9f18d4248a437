/*
 * Converts the converter record between its 66-digit HexText and fields: nine one-byte numbers as
 * two digits each (characters 0-17), then prefix, separator and suffix at 18, 34 and 50, sixteen
 * digits each. fromHex checks length and digits before any byte is read, while toHex writes the
 * numbers in uppercase and appends the sequences as held. Also maps reader-format codes to list
 * positions and back, and supplies item lists in the order the choice codes assume.
 */
#include "converterrecord.h"

#include "hexcodec.h"

#include <QCoreApplication>

namespace kesta {

namespace {

quint8 byteOf(QStringView hex, int n) // n counts from 1
{
    // Byte n sits at characters 2(n - 1) and 2n - 1, so n 4 reads characters 6 and 7, high digit
    // first.
    return quint8(hexdigit(hex.at(2 * (n - 1))) * 16 + hexdigit(hex.at(2 * n - 1)));
}

} // namespace

ConverterRecord ConverterRecord::numbersOf(QStringView hex)
{
    // No checks here: callers must pass at least 18 hex digits, as fromHex ensures.
    ConverterRecord r;
    r.direction = byteOf(hex, 1);
    r.sound = byteOf(hex, 2);
    r.format = byteOf(hex, 3);
    r.length = byteOf(hex, 4);
    r.crc = byteOf(hex, 5);
    r.byteOrder = byteOf(hex, 6);
    r.shift = byteOf(hex, 7);
    r.bits = byteOf(hex, 8);
    r.output = byteOf(hex, 9);
    return r;
}

std::optional<ConverterRecord> ConverterRecord::fromHex(const QString &hex)
{
    if (hex.size() != kHexChars || !isHexText(hex))
        return std::nullopt;
    ConverterRecord r = numbersOf(hex);
    // 18 + 16 = 34 and 34 + 16 = 50; the suffix ends at 66, the checked size.
    r.prefix = hex.mid(18, kSequenceHexChars);
    r.separator = hex.mid(34, kSequenceHexChars);
    r.suffix = hex.mid(50, kSequenceHexChars);
    return r;
}

QString ConverterRecord::toHex() const
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString s;
    s.reserve(kHexChars);
    // The 18 number characters are written in place through data() after resize; the reserve also
    // covers the appended sequences.
    s.resize(18);
    QChar *d = s.data();
    // Each byte becomes two digits, high nibble first: length 66 is 0x42, written "42".
    for (quint8 b : {direction, sound, format, length, crc, byteOrder, shift, bits, output}) {
        *d++ = QLatin1Char(kDigits[b >> 4]);
        *d++ = QLatin1Char(kDigits[b & 15]);
    }
    // Sequences are appended unchecked, so the result has 66 characters only when each holds 16.
    s += prefix;
    s += separator;
    s += suffix;
    return s;
}

namespace converter {

int formatPositionOf(quint8 code)
{
    switch (code) {
    case 2: return kFormatFixedNoCrc;
    case 4: return kFormatKeypad4;
    case 5: return kFormatKeypad8;
    case 6: return kFormatFixedCrc;
    // Unknown codes, 1 among them, map to the auto format, so a code such as 3 is written back as
    // 1.
    default: return kFormatAuto;
    }
}

quint8 formatCodeOf(int position)
{
    switch (position) {
    case kFormatAuto: return 1;
    case kFormatFixedCrc: return 6;
    case kFormatFixedNoCrc: return 2;
    case kFormatKeypad4: return 4;
    case kFormatKeypad8: return 5;
    // Positions outside the table, including -1 for no selection, give 0.
    default: return 0;
    }
}

} // namespace converter

namespace converteritems {

QStringList directions()
{
    // Position + 1 is the record code; the two plain direction names are not translated.
    return {QCoreApplication::translate("ConverterItems", "Wiegand+Dallas → Клавиатура"),
            QStringLiteral("Wiegand → Dallas"), QStringLiteral("Dallas → Wiegand"),
            QCoreApplication::translate("ConverterItems", "Wiegand → Dallas+Клавиатура"),
            QCoreApplication::translate("ConverterItems", "Dallas → Wiegand+Клавиатура")};
}
QStringList soundModes()
{
    return {QCoreApplication::translate("ConverterItems", "включена"),
            QCoreApplication::translate("ConverterItems", "отключена")};
}
QStringList formats()
{
    // Order matches FormatPosition, which becomes byte 3 through formatCodeOf rather than position
    // + 1.
    return {QCoreApplication::translate("ConverterItems", "Wiegand авто"),
            QCoreApplication::translate("ConverterItems", "Wiegand заданной длины с CRC"),
            QCoreApplication::translate("ConverterItems", "Wiegand заданной длины без CRC"),
            QCoreApplication::translate("ConverterItems", "Кодовая панель 4 бита"),
            QCoreApplication::translate("ConverterItems", "Кодовая панель 8 бит")};
}
QStringList crcModes()
{
    // Position 0 is on and 1 off, matching kCrcOn and kCrcOff.
    return {QCoreApplication::translate("ConverterItems", "включена"),
            QCoreApplication::translate("ConverterItems", "отключена")};
}
QStringList byteOrders()
{
    return {QCoreApplication::translate("ConverterItems", "прямой"),
            QCoreApplication::translate("ConverterItems", "обратный")};
}
QStringList outputFormats()
{
    return {QCoreApplication::translate("ConverterItems", "Десятичный (dec)"),
            QCoreApplication::translate("ConverterItems", "Шестнадцатеричный (hex)"),
            QCoreApplication::translate("ConverterItems", "Десятичный 1+2")};
}
QStringList labels()
{
    // Twelve labels; the page takes index 8 + tip for the keyboard fields.
    return {QCoreApplication::translate("ConverterItems", "Направление преобразования:"),
            QCoreApplication::translate("ConverterItems", "Звуковая индикация встроенная:"),
            QCoreApplication::translate("ConverterItems", "Режим считывателя:"),
            QCoreApplication::translate("ConverterItems", "Полная длина Wiegand:"),
            QCoreApplication::translate("ConverterItems", "Проверка Wiegand CRC:"),
            QCoreApplication::translate("ConverterItems", "Порядок байт:"),
            QCoreApplication::translate("ConverterItems", "Кол-во бит для сдвига вправо:"),
            QCoreApplication::translate("ConverterItems", "Кол-во значащих бит после сдвига:"),
            QCoreApplication::translate("ConverterItems", "Формат вывода на клавиатуру:"),
            QCoreApplication::translate("ConverterItems", "Префикс:"),
            QCoreApplication::translate("ConverterItems", "Разделитель для формата 1+2:"),
            QCoreApplication::translate("ConverterItems", "Суффикс:")};
}
QString sequenceTitle(int tip)
{
    switch (tip) {
    case 1:
        return QCoreApplication::translate("ConverterItems", "Префикс");
    case 2:
        return QCoreApplication::translate("ConverterItems", "Разделитель для формата 1+2");
    case 3:
        return QCoreApplication::translate("ConverterItems", "Суффикс");
    // Any other tip gives an empty title.
    default: return {};
    }
}

} // namespace converteritems
} // namespace kesta
