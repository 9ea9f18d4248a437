#include "configprotocol.h"

#include "hexcodec.h"
#include "logcategories.h"
#include "protocol.h"
#include "recordformat.h"

namespace kesta::configproto {

namespace {

// A one-byte element: tag, length 1, value.
QString byteElement(quint8 tag, int value)
{
    return bytehex(tag) + QStringLiteral("01") + bytehex(quint8(value & 0xFF));
}

} // namespace

QString writeHeaderFor(quint16 type, int recordHexChars)
{
    return bytehex(recordFormat(type).tag) + bytehex(quint8(recordHexChars / 2));
}

std::optional<QString> recordOfElement(const QString &element)
{
    constexpr int kHeaderChars = 4; // tag and length byte
    if (element.size() < kHeaderChars || !ishextext(element))
        return std::nullopt;
    const qint64 bytes = hextoint(element.mid(2, 2));
    if (element.size() != kHeaderChars + 2 * bytes)
        return std::nullopt;
    return element.mid(kHeaderChars);
}

QString prefixFor(bool ap2)
{
    return ap2 ? QString(proto::Ap2Prefix) : QString();
}

QString readCommand(bool ap2)
{
    return proto::cmd::ReadConfig + prefixFor(ap2);
}

QString writeCommand(bool ap2, const QString &element)
{
    return proto::cmd::WriteConfig + prefixFor(ap2) + element;
}

QString modeReadCommand(bool ap2)
{
    return proto::cmd::ReadMode + prefixFor(ap2);
}

QString modeSetCommand(bool ap2, int mode)
{
    return proto::cmd::SetMode + prefixFor(ap2) + byteElement(proto::tag::WorkMode, mode);
}

QString apSwitchCommand(int points)
{
    return proto::cmd::SetAccessPoints
        + byteElement(proto::tag::ApMode, points == 2 ? proto::apmode::Two : proto::apmode::One);
}

QString signalCommand()
{
    return proto::cmd::Signal;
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
        return kDeviceErrorText + QString::number(code);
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
    const RecordFormat &f = recordFormat(type);
    const QString rec = gettagvalue(f.tag, answer, false);
    if (rec.size() != f.hexChars() || !ishextext(rec)) {
        qCDebug(logConfig).noquote() << "read answer without a record of" << f.hexChars() / 2 << "bytes:" << answer;
        o.status = Outcome::Status::BadAnswer;
        return o;
    }
    o.value = rec.toUpper();
    qCDebug(logConfig).noquote() << "record of type" << type << "read:" << o.value;
    return o;
}

Outcome parseResultAnswer(const QString &answer)
{
    Outcome o;
    if (answer.isEmpty()) {
        o.status = Outcome::Status::NoAnswer;
        return o;
    }
    const std::optional<int> code = answerResult(answer);
    if (!code) {
        qCDebug(logConfig).noquote() << "write answer without a result code:" << answer;
        o.status = Outcome::Status::BadAnswer;
        return o;
    }
    o.code = *code;
    qCDebug(logConfig).noquote() << "result code" << o.code;
    if (o.code != 0)
        o.status = Outcome::Status::DeviceError;
    return o;
}

int parseModeAnswer(const QString &answer)
{
    if (answer.isEmpty())
        return 0;
    const QString v = gettagvalue(proto::tag::WorkMode, answer, false);
    if (v.isEmpty() || !ishextext(v))
        return 0;
    const qint64 m = hextoint(v);
    return (m >= proto::workmode::Control && m <= proto::workmode::Closed) ? int(m) : 0;
}

QString modeName(int mode)
{
    switch (mode) {
    case proto::workmode::Control:
        return QStringLiteral("Контроль");
    case proto::workmode::Open:
        return QStringLiteral("Открыто");
    case proto::workmode::Closed:
        return QStringLiteral("Закрыто");
    }
    return {};
}

} // namespace kesta::configproto
