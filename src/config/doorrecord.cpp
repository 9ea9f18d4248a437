#include "doorrecord.h"

#include "hexcodec.h"

namespace kesta {

const QString DoorRecord::kDefaultHex = QStringLiteral("020103011A010301020301010A0000001E0000000200");

namespace {

quint8 byteAt(const QString &hex, int n) // n counts from 1
{
    return quint8(numberFromHex(hex.mid(2 * (n - 1), 2)));
}

quint32 timeAt(const QString &hex, int first)
{
    return quint32(numberFromHex(reverseHexBytes(hex.mid(2 * (first - 1), 8))) & 0xFFFFFFFF);
}

} // namespace

std::optional<DoorRecord> DoorRecord::fromHex(const QString &hex)
{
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
    for (quint8 b : {lock, sound, extSound, reader, wiegandLen, crc, reed, exitButton, extLight, fireInput, autoAdd,
                     orientation})
        s += byteText(b);
    s += littleEndianText(pulse, 8);
    s += littleEndianText(closeWait, 8);
    s += byteText(keySize);
    s += byteText(fireGroup.value_or(0));
    return s;
}

std::optional<quint32> parseTenths(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype sep = t.indexOf(QLatin1Char('.'));
    if (sep < 0)
        sep = t.indexOf(QLatin1Char(','));
    const QString whole = sep < 0 ? t : t.left(sep);
    const QString frac = sep < 0 ? QString() : t.mid(sep + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : whole) {
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        value = value * 10 + quint64(c.unicode() - '0');
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    for (QChar c : frac)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    value = value * 10 + (frac.isEmpty() ? 0 : quint64(frac.at(0).unicode() - '0'));
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return quint32(value);
}

QString formatTenths(quint32 tenths, QChar separator)
{
    return QString::number(tenths / 10) + separator + QString::number(tenths % 10);
}

namespace dooritems {

QStringList lockTypes()
{
    return {QStringLiteral("электромагнитный"), QStringLiteral("электромеханический"), QStringLiteral("турникет")};
}
QStringList soundModes()
{
    return {QStringLiteral("только проход"), QStringLiteral("только взлом"), QStringLiteral("все события"),
            QStringLiteral("без звука")};
}
QStringList readerModes()
{
    return {QStringLiteral("Wiegand авто"), QStringLiteral("Wiegand заданной длины"), QStringLiteral("Dallas"),
            QStringLiteral("Кодовая панель 4 бита"), QStringLiteral("Кодовая панель 8 бит")};
}
QStringList crcModes()
{
    return {QStringLiteral("включена"), QStringLiteral("отключена")};
}
QStringList contactModes()
{
    return {QStringLiteral("нормально-разомкнутый (NO)"), QStringLiteral("нормально-замкнутый (NC)"),
            QStringLiteral("не используется")};
}
QStringList lightModes()
{
    return {QStringLiteral("нормально-включенная"), QStringLiteral("нормально-отключенная "),
            QStringLiteral("не используется")};
}
QStringList autoAddModes()
{
    return {QStringLiteral("отключен"), QStringLiteral("включен")};
}
QStringList orientations()
{
    return {QStringLiteral("1 - вход / 2 - выход"), QStringLiteral("1 - выход / 2 - вход")};
}
QStringList keySizes()
{
    return {QStringLiteral("4 байта"), QStringLiteral("8 байт")};
}
QStringList undefinedOrientation()
{
    return {QStringLiteral("не определена")};
}
QStringList indicationKinds()
{
    return {QStringLiteral("звуковая"), QStringLiteral("световая"), QStringLiteral("не используется")};
}
QStringList soundDetails()
{
    return {QStringLiteral("только проход"), QStringLiteral("только взлом"), QStringLiteral("все события")};
}
QStringList lightDetails()
{
    return {QStringLiteral("нормально-включенная"), QStringLiteral("нормально-отключенная")};
}

} // namespace dooritems

namespace doorlabels {

QString sharedSound(const QString &outputs)
{
    return QStringLiteral("Индикация внешняя (%1):").arg(outputs);
}
QString sharedLight(const QString &outputs)
{
    return QStringLiteral("Режим внешней индикации (%1):").arg(outputs);
}

} // namespace doorlabels
} // namespace kesta
