/*
 * Each configuration operation looks the device up in the registry and refuses a hub or an access
 * point that does not fit before sending anything. It then sends one command through the exchange
 * and turns the parsed answer into an OpResult or OpStatus. A write first runs the same static
 * record checks that callers can run on their own: text, length and the type's rules. Accepted
 * mode and access-point changes are copied into the registry, so later checks see the device's new
 * state. A null exchange or registry does not stop a call: sends come back empty and lookups give
 * a default DeviceInfo.
 */
#include "configoperations.h"

#include "answeroutcome.h"
#include "comexchange.h"
#include "deviceregistry.h"
#include "configprotocol.h"
#include "hexcodec.h"
#include "logcategories.h"
#include "protocol.h"
#include "recordformat.h"

#include <QCoreApplication>

namespace kesta::ops {

using namespace configproto;

ConfigOperations::ConfigOperations(ComExchange *exchange, DeviceRegistry *devices)
    : m_ex(exchange)
    , m_devices(devices)
    , m_timeout(kTimeoutMs)
{
}

DeviceInfo ConfigOperations::device(quint32 serial) const
{
    // An unknown serial or a null registry yields a default DeviceInfo, so later checks and
    // parsers see its default type and mode.
    const std::optional<DeviceInfo> d = m_devices ? m_devices->find(serial) : std::nullopt;
    return d.value_or(DeviceInfo{});
}

TagList ConfigOperations::send(const QString &payload, quint32 serial, int timeout) const
{
    qCDebug(logOps).noquote() << "config command" << payload << "to" << serialText(serial);
    // With no exchange the answer is an empty TagList, the same as from a device that did not
    // answer.
    const TagList answer = m_ex ? m_ex->sendCommand(payload, timeout, serial) : TagList();
    qCDebug(logOps).noquote() << "config answer from" << serialText(serial)
                              << (answer.isEmpty() ? QStringLiteral("(none)") : answer.toHex());
    return answer;
}

std::optional<OpError> ConfigOperations::checkTarget(quint32 serial, const DeviceInfo &device, AccessPoint ap) const
{
    // A hub's own serial is refused before the access-point check, because it has no record or
    // mode of its own.
    if (m_devices && m_devices->isHub(serial))
        return OpError::refused(Refusal::NotApplicable, notApplicableText());
    return checkAccessPoint(serial, device, ap);
}

OpResult<ConfigOperations::Record> ConfigOperations::read(quint32 serial, AccessPoint ap) const
{
    const DeviceInfo d = device(serial);
    if (std::optional<OpError> refusal = checkTarget(serial, d, ap))
        return *refusal;
    const TagList answer = send(readCommand(ap), serial, m_timeout);
    // The answer is judged against the registry's type for the device, so an unregistered device
    // is parsed with the default type.
    const Outcome o = parseReadAnswer(answer, d.type);
    if (!o.ok())
        return failureOf(o);
    // The object code comes from the same answer as the record and is hex-encoded.
    return Record{d.type, o.value, hexFromBytes(answer.value(proto::tag::ObjectCode))};
}

OpStatus ConfigOperations::write(quint32 serial, AccessPoint ap, const QString &record) const
{
    const DeviceInfo d = device(serial);
    if (std::optional<OpError> refusal = checkTarget(serial, d, ap))
        return *refusal;
    // Record checks run only after the target check, so a hub or a wrong access point is refused
    // before the record text is looked at.
    if (std::optional<OpError> refusal = checkRecord(d.type, d.mode, record))
        return *refusal;
    const RecordFormat &format = recordFormat(d.type);
    // Trimmed and upper-cased exactly as checkRecord measured it, so the header is built for the
    // digit count that was checked.
    const QString value = record.trimmed().toUpper();
    // The type's element header is put in front of the record here; callers pass the record
    // without it.
    const TagList answer = send(writeCommand(ap, format.header(value.size()) + value), serial, m_timeout);
    return statusOf(parseResultAnswer(answer));
}

OpResult<int> ConfigOperations::readMode(quint32 serial, AccessPoint ap) const
{
    if (std::optional<OpError> refusal = checkTarget(serial, device(serial), ap))
        return *refusal;
    const TagList answer = send(modeReadCommand(ap), serial, m_timeout);
    if (answer.isEmpty())
        return OpError::noAnswer();
    const int mode = parseModeAnswer(answer);
    // A device that can't tell its mode answers with a result code instead.
    if (mode == 0)
        if (const Outcome o = parseResultAnswer(answer); o.status == Outcome::Status::DeviceError)
            return failureOf(o);
    // Only a mode read for the whole controller is stored in the registry; an access point's mode
    // and a mode of 0 (none named) leave the registry as it was.
    if (mode != 0 && ap == AccessPoint::Whole && m_devices)
        m_devices->setWorkingMode(serial, quint8(mode));
    return mode;
}

OpStatus ConfigOperations::setMode(quint32 serial, AccessPoint ap, int mode) const
{
    if (std::optional<OpError> refusal = checkTarget(serial, device(serial), ap))
        return *refusal;
    const OpStatus s = statusOf(parseResultAnswer(send(modeSetCommand(ap, mode), serial, m_timeout)));
    // As in readMode, the registry learns the mode only when the device accepted it for the whole
    // controller.
    if (s.ok() && ap == AccessPoint::Whole && m_devices)
        m_devices->setWorkingMode(serial, quint8(mode));
    return s;
}

std::optional<OpError> ConfigOperations::checkAccessPointSwitch(quint32 serial) const
{
    const DeviceInfo d = device(serial);
    // Devices that are not door controllers, and door controllers whose mode is None, are refused
    // before anything is sent.
    if (d.mode == proto::apmode::None || !proto::isDoorController(d.type))
        return OpError::refused(Refusal::NotApplicable, notApplicableText());
    return std::nullopt;
}

OpStatus ConfigOperations::setAccessPoints(quint32 serial, int points) const
{
    if (std::optional<OpError> refusal = checkAccessPointSwitch(serial))
        return *refusal;
    const OpStatus s = statusOf(parseResultAnswer(send(apSwitchCommand(points), serial, m_timeout)));
    // Any points value other than 2 is recorded as one access point.
    if (s.ok() && m_devices)
        m_devices->setDeviceMode(serial, quint8(points == 2 ? proto::apmode::Two : proto::apmode::One));
    return s;
}

OpStatus ConfigOperations::signal(quint32 serial) const
{
    // The signal uses its own time-out instead of m_timeout and skips the registry and
    // access-point checks, so an adapter can be signalled as well.
    return statusOf(parseResultAnswer(send(signalCommand(), serial, kSignalTimeoutMs)));
}

std::optional<OpError> ConfigOperations::checkRecordText(const QString &record)
{
    // Positions are counted in the trimmed text and reported from 1: in "  A1G" the G is reported
    // at position 3.
    const QString text = record.trimmed();
    if (text.isEmpty())
        return OpError::refused(Refusal::BadRecord, QCoreApplication::translate("ConfigOperations", "Пустая запись"));
    for (qsizetype i = 0; i < text.size(); ++i)
        if (hexdigit(text.at(i)) < 0)
            return OpError::refused(Refusal::BadRecord,
                                    QCoreApplication::translate("ConfigOperations",
                                                                "Запись содержит символ \"%1\" в позиции %2: это не "
                                                                "шестнадцатеричная цифра")
                                        .arg(text.at(i))
                                        .arg(i + 1));
    return std::nullopt;
}

std::optional<OpError> ConfigOperations::checkRecord(quint16 deviceType, int apMode, const QString &record)
{
    if (std::optional<OpError> refusal = checkRecordText(record))
        return refusal;
    // The length is judged on the trimmed, upper-cased text, and the type's own rule runs last,
    // only on a record whose length can already be written.
    const RecordFormat &format = recordFormat(deviceType);
    const QString value = record.trimmed().toUpper();
    if (!format.writable(value.size()))
        return OpError::refused(Refusal::BadRecord, lengthRefusalText(value.size(), deviceType, format));
    // A format without a rule function accepts any record of a writable length.
    if (format.refusal)
        if (std::optional<QString> why = format.refusal(value, apMode))
            return OpError::refused(Refusal::RecordRule, *why);
    return std::nullopt;
}

QString ConfigOperations::lengthRefusalText(qsizetype chars, quint16 deviceType, const RecordFormat &format)
{
    // Bytes found (a half byte for an odd digit count) and bytes expected.
    const QString found = chars % 2 ? QCoreApplication::translate("ConfigOperations", "%1,5").arg(chars / 2)
                                    : QString::number(chars / 2);
    // A format with a short form lists both byte counts, the full one first.
    const QString expected = format.shortBytes
        ? QCoreApplication::translate("ConfigOperations", "%1 или %2").arg(format.bytes).arg(format.shortBytes)
        : QString::number(format.bytes);
    // The two-string arg fills %4 and %5 in one call, with the expected bytes and the format's own
    // writable digit counts.
    return QCoreApplication::translate("ConfigOperations",
                                       "Неверная длина записи для устройства типа %1: байт в записи: %2 (шестнадцатеричных "
                                       "цифр: %3), нужно: %4 (шестнадцатеричных цифр: %5)")
        .arg(deviceType)
        .arg(found)
        .arg(chars)
        .arg(expected, format.writableChars());
}

QString ConfigOperations::accessPointsSwitchedText(quint32 serial, int points)
{
    // Any points value other than 2 gets the one-access-point text.
    return (points == 2 ? QCoreApplication::translate("ConfigOperations", "Контроллер %1 переведён в режим двух точек доступа")
                        : QCoreApplication::translate("ConfigOperations", "Контроллер %1 переведён в режим одной точки доступа"))
        .arg(serialText(serial));
}

} // namespace kesta::ops
