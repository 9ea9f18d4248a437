/*
 * Converts door records between hex text and DoorRecord fields, and supplies the door page's
 * translated item lists and labels. fromHex accepts a full record, or one a byte shorter without
 * the fire group. Bytes 1 to 12 are read one each, the two times as little-endian four-byte
 * numbers at bytes 13 and 17, and the key size at byte 21. toHex always writes the full length.
 * Times are in tenths of a second, read by parseTenths and shown by formatTenths. The order of
 * each item list is the index order that the form code relies on.
 */
#include "doorrecord.h"

#include "hexcodec.h"

#include <QCoreApplication>

namespace kesta {

const QString DoorRecord::kDefaultHex = QStringLiteral("020103011A010301020301010A0000001E0000000200");

namespace {

quint8 byteAt(const QString &hex, int n) // n counts from 1
{
    // n is 1-based: byte 13 is read from characters 24 and 25.
    return quint8(numberFromHex(hex.mid(2 * (n - 1), 2)));
}

quint32 timeAt(const QString &hex, int first)
{
    // Eight characters are four bytes, reversed because the record stores them little-endian:
    // "0A000000" becomes "0000000A", which is 10 tenths (1.0 s).
    return quint32(numberFromHex(reverseHexBytes(hex.mid(2 * (first - 1), 8))) & 0xFFFFFFFF);
}

} // namespace

std::optional<DoorRecord> DoorRecord::fromHex(const QString &hex)
{
    // Both lengths are accepted; any other length, or a non-hex character, gives nullopt.
    if ((hex.size() != kHexChars && hex.size() != kHexChars - 2) || !isHexText(hex))
        return std::nullopt;
    DoorRecord r;
    r.lock = byteAt(hex, 1);
    r.sound = byteAt(hex, 2);
    r.extSound = byteAt(hex, 3);
    r.reader = byteAt(hex, 4);
    r.wiegandLen = byteAt(hex, 5);
    r.crc = byteAt(hex, 6);
    r.reed = byteAt(hex, 7);
    r.exitButton = byteAt(hex, 8);
    r.extLight = byteAt(hex, 9);
    r.fireInput = byteAt(hex, 10);
    r.autoAdd = byteAt(hex, 11);
    r.orientation = byteAt(hex, 12);
    r.pulse = timeAt(hex, 13);
    r.closeWait = timeAt(hex, 17);
    r.keySize = byteAt(hex, 21);
    // A short record leaves the fire group empty, which tells the decoders to keep the page's
    // value.
    if (hex.size() >= kHexChars)
        r.fireGroup = byteAt(hex, 22);
    else
        r.fireGroup.reset();
    return r;
}

QString DoorRecord::toHex() const
{
    QString s;
    s.reserve(kHexChars);
    // The byte order here must match fromHex: bytes 1 to 12 in sequence.
    for (quint8 b : {lock, sound, extSound, reader, wiegandLen, crc, reed, exitButton, extLight, fireInput, autoAdd,
                     orientation})
        s += byteText(b);
    s += littleEndianText(pulse, 8);
    s += littleEndianText(closeWait, 8);
    s += byteText(keySize);
    // A missing fire group is written as 0, so the output is always full length.
    s += byteText(fireGroup.value_or(0));
    return s;
}

std::optional<quint32> parseTenths(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A point is looked for first and a comma only when there is none, so either decimal separator
    // works.
    qsizetype sep = t.indexOf(QLatin1Char('.'));
    if (sep < 0)
        sep = t.indexOf(QLatin1Char(','));
    const QString whole = sep < 0 ? t : t.left(sep);
    const QString frac = sep < 0 ? QString() : t.mid(sep + 1);
    // A lone separator is refused; "5." and ".5" are accepted.
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : whole) {
        // QChar::isDigit is also true for digits of other scripts; the check against '9' keeps
        // only ASCII digits.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        value = value * 10 + quint64(c.unicode() - '0');
        // Overflow is checked after every digit, before the value can exceed 64 bits.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // All fraction digits must be digits, but only the first is kept, so "1,25" gives 12 tenths.
    // The fraction is truncated, not rounded.
    for (QChar c : frac)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    value = value * 10 + (frac.isEmpty() ? 0 : quint64(frac.at(0).unicode() - '0'));
    // The final ×10 can still overflow: "429496730" passes the loop but is refused here.
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return quint32(value);
}

QString formatTenths(quint32 tenths, QChar separator)
{
    // The tenths become whole seconds, the given separator and one decimal: 12 gives "1",
    // separator, "2".
    return QString::number(tenths / 10) + separator + QString::number(tenths % 10);
}

namespace dooritems {

QStringList lockTypes()
{
    // Position 2, "турникет", is kTurnstile in the form code.
    return {QCoreApplication::translate("DoorItems", "электромагнитный"),
            QCoreApplication::translate("DoorItems", "электромеханический"),
            QCoreApplication::translate("DoorItems", "турникет")};
}
QStringList soundModes()
{
    // Position 3, "без звука", is kNoSound; the first three items repeat as soundDetails.
    return {QCoreApplication::translate("DoorItems", "только проход"),
            QCoreApplication::translate("DoorItems", "только взлом"),
            QCoreApplication::translate("DoorItems", "все события"),
            QCoreApplication::translate("DoorItems", "без звука")};
}
QStringList readerModes()
{
    // Position 1 is the fixed-length reader that enables the Wiegand length and CRC fields.
    return {QCoreApplication::translate("DoorItems", "Wiegand авто"),
            QCoreApplication::translate("DoorItems", "Wiegand заданной длины"), QStringLiteral("Dallas"),
            QCoreApplication::translate("DoorItems", "Кодовая панель 4 бита"),
            QCoreApplication::translate("DoorItems", "Кодовая панель 8 бит")};
}
QStringList crcModes()
{
    return {QCoreApplication::translate("DoorItems", "включена"),
            QCoreApplication::translate("DoorItems", "отключена")};
}
QStringList contactModes()
{
    return {QCoreApplication::translate("DoorItems", "нормально-разомкнутый (NO)"),
            QCoreApplication::translate("DoorItems", "нормально-замкнутый (NC)"),
            QCoreApplication::translate("DoorItems", "не используется")};
}
QStringList lightModes()
{
    return {QCoreApplication::translate("DoorItems", "нормально-включенная"),
            QCoreApplication::translate("DoorItems", "нормально-отключенная "),
            QCoreApplication::translate("DoorItems", "не используется")};
}
QStringList autoAddModes()
{
    return {QCoreApplication::translate("DoorItems", "отключен"), QCoreApplication::translate("DoorItems", "включен")};
}
QStringList orientations()
{
    return {QCoreApplication::translate("DoorItems", "1 - вход / 2 - выход"),
            QCoreApplication::translate("DoorItems", "1 - выход / 2 - вход")};
}
QStringList keySizes()
{
    return {QCoreApplication::translate("DoorItems", "4 байта"), QCoreApplication::translate("DoorItems", "8 байт")};
}
QStringList undefinedOrientation() { return {QCoreApplication::translate("DoorItems", "не определена")}; }
QStringList indicationKinds()
{
    // Order matches kind.index: 0 sound, 1 light, 2 unused; the unused item is also shown as the
    // last-resort light text.
    return {QCoreApplication::translate("DoorItems", "звуковая"), QCoreApplication::translate("DoorItems", "световая"),
            QCoreApplication::translate("DoorItems", "не используется")};
}
QStringList soundDetails()
{
    return {QCoreApplication::translate("DoorItems", "только проход"),
            QCoreApplication::translate("DoorItems", "только взлом"),
            QCoreApplication::translate("DoorItems", "все события")};
}
QStringList lightDetails()
{
    return {QCoreApplication::translate("DoorItems", "нормально-включенная"),
            QCoreApplication::translate("DoorItems", "нормально-отключенная")};
}

} // namespace dooritems

namespace doorlabels {

QString sharedSound(const QString &outputs)
{
    // outputs is put into the label as given, for example "OUT3" or "OUT3/OUT4".
    return QCoreApplication::translate("DoorItems", "Индикация внешняя (%1):").arg(outputs);
}
QString sharedLight(const QString &outputs)
{
    return QCoreApplication::translate("DoorItems", "Режим внешней индикации (%1):").arg(outputs);
}

} // namespace doorlabels
} // namespace kesta
