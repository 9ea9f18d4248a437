/*
 * Builds the configuration protocol's command strings and parses the device answers for the
 * configuration page. Commands are a command string, then the access-point prefix, then optional
 * elements of tag, length byte and value in hex text. The parsers turn a TagList answer into an
 * Outcome whose status maps to the message shown to the operator.
 */
#include "configprotocol.h"

#include "hexcodec.h"
#include "logcategories.h"
#include "protocol.h"
#include "recordformat.h"

#include <algorithm>

namespace kesta::configproto {

namespace {

// A one-byte element: tag, length 1, value.
QString byteElement(quint8 tag, int value)
{
    // The value is masked to its low byte, so mode 2 becomes the tag, then "01", then the text of
    // byte 2.
    return byteText(tag) + QStringLiteral("01") + byteText(quint8(value & 0xFF));
}

} // namespace

QString writeHeaderFor(quint16 type, int recordHexChars)
{
    // The length byte counts bytes, so a record of 20 hex characters gives length 10.
    return byteText(recordFormat(type).tag) + byteText(quint8(recordHexChars / 2));
}

std::optional<QString> recordOfElement(const QString &element)
{
    constexpr int kHeaderBytes = 2; // tag and length byte
    const QByteArray bytes = TagList::fromHex(element).bytes();
    // Accepted only when the whole text parsed as hex, has at least the header, and the length
    // byte matches the rest; for example "1203AABBCC" is 5 bytes with length 3, so "AABBCC" is
    // returned.
    if (element.size() != 2 * bytes.size() || bytes.size() < kHeaderBytes
        || bytes.size() != kHeaderBytes + quint8(bytes[1]))
        return std::nullopt;
    return element.mid(2 * kHeaderBytes);
}

QString readCommand(AccessPoint ap)
{
    return proto::cmd::ReadConfig + accessPointPrefix(ap);
}

QString writeCommand(AccessPoint ap, const QString &element)
{
    return proto::cmd::WriteConfig + accessPointPrefix(ap) + element;
}

QString modeReadCommand(AccessPoint ap)
{
    return proto::cmd::ReadMode + accessPointPrefix(ap);
}

QString modeSetCommand(AccessPoint ap, int mode)
{
    return proto::cmd::SetMode + accessPointPrefix(ap) + byteElement(proto::tag::WorkMode, mode);
}

QString apSwitchCommand(int points)
{
    // A points value of 2 selects the two-point mode; any other value selects one.
    return proto::cmd::SetAccessPoints
        + byteElement(proto::tag::ApMode, points == 2 ? proto::apmode::Two : proto::apmode::One);
}

QString signalCommand()
{
    return proto::cmd::Signal;
}

QString shownText(const QString &text) { return QCoreApplication::translate(kTextContext, text.toUtf8().constData()); }

QString deviceErrorText(int code) { return shownText(kDeviceErrorText) + QString::number(code); }

QString Outcome::message() const
{
    switch (status) {
    case Status::Ok:
        return {};
    case Status::NoAnswer:
        return shownText(kNoAnswerText);
    case Status::BadAnswer:
        return shownText(kBadAnswerText);
    case Status::DeviceError:
        return deviceErrorText(code);
    }
    return {};
}

Outcome parseReadAnswer(const TagList &answer, quint16 type)
{
    Outcome o;
    if (answer.isEmpty()) {
        o.status = Outcome::Status::NoAnswer;
        return o;
    }
    const RecordFormat &f = recordFormat(type);
    const QByteArray rec = answer.value(f.tag);
    // The record under the type's tag must have exactly the format's byte count, and a missing tag
    // fails the same way.
    if (rec.size() != f.bytes) {
        qCDebug(logConfig).noquote() << "read answer without a record of" << f.bytes << "bytes:" << answer.toHex();
        o.status = Outcome::Status::BadAnswer;
        return o;
    }
    o.value = hexFromBytes(rec);
    qCDebug(logConfig).noquote() << "record of type" << type << "read:" << o.value;
    return o;
}

Outcome parseResultAnswer(const TagList &answer)
{
    Outcome o;
    if (answer.isEmpty()) {
        o.status = Outcome::Status::NoAnswer;
        return o;
    }
    // An empty answer gives NoAnswer, a missing result code gives BadAnswer, and a nonzero code
    // gives DeviceError with that code kept for the message; a zero code leaves the default
    // status.
    const std::optional<int> code = answer.result();
    if (!code) {
        qCDebug(logConfig).noquote() << "write answer without a result code:" << answer.toHex();
        o.status = Outcome::Status::BadAnswer;
        return o;
    }
    o.code = *code;
    qCDebug(logConfig).noquote() << "result code" << o.code;
    if (o.code != 0)
        o.status = Outcome::Status::DeviceError;
    return o;
}

int parseModeAnswer(const TagList &answer)
{
    // The value read most significant byte first, as far as 64 bits reach.
    const QByteArray v = answer.value(proto::tag::WorkMode);
    quint64 m = 0;
    // Bytes are read most significant first, at most 8; bytes 00 02 give 2.
    for (qsizetype i = 0; i < std::min<qsizetype>(v.size(), 8); ++i)
        m = m << 8 | quint8(v[i]);
    const qint64 mode = qint64(m);
    // Values outside Control..Closed, including an empty tag and 8-byte values that turn negative
    // as qint64, give 0.
    return (mode >= proto::workmode::Control && mode <= proto::workmode::Closed) ? int(mode) : 0;
}

QString modeName(int mode)
{
    switch (mode) {
    case proto::workmode::Control:
        return QCoreApplication::translate("ConfigProtocol", "Контроль");
    case proto::workmode::Open:
        return QCoreApplication::translate("ConfigProtocol", "Открыто");
    case proto::workmode::Closed:
        return QCoreApplication::translate("ConfigProtocol", "Закрыто");
    }
    return {};
}

} // namespace kesta::configproto
