#include "configprotocol.h"

#include "hexcodec.h"

namespace kesta::configproto {

RecordTag recordTagFor(quint16 type)
{
    if (type == 262)
        return {0x22, 66};
    if (type == 261)
        return {0x23, 80};
    return {0x03, 44};
}

QString writeHeaderFor(quint16 type, int recordHexChars)
{
    const RecordTag t = recordTagFor(type);
    return bytehex(t.tag) + bytehex(quint8(recordHexChars / 2));
}

QString prefixFor(bool ap2)
{
    return ap2 ? kAp2Prefix : QString();
}

QString readCommand(bool ap2)
{
    return QStringLiteral("0101") + prefixFor(ap2);
}

QString writeCommand(bool ap2, const QString &element)
{
    return QStringLiteral("0201") + prefixFor(ap2) + element;
}

QString modeReadCommand(bool ap2)
{
    return QStringLiteral("0E01") + prefixFor(ap2);
}

QString modeSetCommand(bool ap2, int mode)
{
    return QStringLiteral("0A01") + prefixFor(ap2) + QStringLiteral("0701")
        + bytehex(quint8(mode & 0xFF));
}

QString apSwitchCommand(int points)
{
    return points == 2 ? QStringLiteral("0F01210102") : QStringLiteral("0F01210101");
}

QString Outcome::message() const
{
    switch (status) {
    case Status::Ok:
        return {};
    case Status::NoAnswer:
        return kNoAnswerText;
    case Status::BadAnswer:
        return kBadAnswerText;
    case Status::DeviceError:
        return QStringLiteral("Ошибка №") + QString::number(code);
    }
    return {};
}

Outcome parseReadAnswer(const QString &answer, quint16 type)
{
    Outcome o;
    if (answer.isEmpty()) {
        o.status = Outcome::Status::NoAnswer;
        return o;
    }
    const RecordTag t = recordTagFor(type);
    const QString rec = gettagvalue(t.tag, answer, false);
    if (rec.size() != t.hexChars || !ishextext(rec)) {
        o.status = Outcome::Status::BadAnswer;
        return o;
    }
    o.value = rec.toUpper();
    return o;
}

Outcome parseResultAnswer(const QString &answer)
{
    Outcome o;
    if (answer.isEmpty()) {
        o.status = Outcome::Status::NoAnswer;
        return o;
    }
    const QString v = gettagvalue(0x04, answer, false);
    if (v.size() != 4 || !ishextext(v)) {
        o.status = Outcome::Status::BadAnswer;
        return o;
    }
    o.code = int(hextoint(reversehex(v)));
    if (o.code != 0)
        o.status = Outcome::Status::DeviceError;
    return o;
}

int parseModeAnswer(const QString &answer)
{
    if (answer.isEmpty())
        return 0;
    const QString v = gettagvalue(0x07, answer, false);
    if (v.isEmpty() || !ishextext(v))
        return 0;
    const qint64 m = hextoint(v);
    return (m >= 1 && m <= 3) ? int(m) : 0;
}

QString modeName(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("Контроль");
    case 2:
        return QStringLiteral("Открыто");
    case 3:
        return QStringLiteral("Закрыто");
    }
    return {};
}

} // namespace kesta::configproto
