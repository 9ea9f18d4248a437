/*
 * Simulates one device's side of the protocol. The constructor sets up two record slots, two
 * working-mode slots and, for door and radio controllers, the key memories from the spec. handle()
 * dispatches a command by kind to handleDoor, handleRadio or handleConverter, while handleKeys()
 * takes the key commands of door and radio controllers. Answers are built as tag elements, with
 * result() for status codes. The fault flags (silent, malformed, errcode) are checked inside each
 * path before the normal answer, and the control-channel setters change the same state the
 * commands read.
 */
#include "simdevice.h"

#include <QStringEncoder>

namespace kesta::sim {

using namespace packet;

namespace {
constexpr quint8 kTagRecordDoor = 0x03;
constexpr quint8 kTagResult = 0x04;
constexpr quint8 kTagWorkingMode = 0x07;
constexpr quint8 kTagAccessPoint = 0x20;
constexpr quint8 kTagApMode = 0x21;
constexpr quint8 kTagRecordConverter = 0x22;
constexpr quint8 kTagRecordRadio = 0x23;
constexpr quint8 kTagObject = 0x25;
constexpr quint8 kTagName = 0xFA;
constexpr quint8 kTagFirmware = 0xFC;
constexpr quint8 kTagType = 0xFF;

constexpr quint8 kCmdRead = 0x01;
constexpr quint8 kCmdWrite = 0x02;
constexpr quint8 kCmdSetWorkingMode = 0x0A;
constexpr quint8 kCmdGetWorkingMode = 0x0E;
constexpr quint8 kCmdApCount = 0x0F;
constexpr quint8 kCmdSignal = 0xFE;
} // namespace

SimDevice::SimDevice(const SimDeviceSpec &spec)
    : m_spec(spec), m_kind(kindOf(spec.type)), m_mode(spec.mode)
{
    // Both slots start from the kind's default record. A spec record replaces them only when its
    // size matches the kind exactly; otherwise the default stays and no error is given. A hub's
    // size is 0, so a non-empty record never matches it.
    m_records = {defaultRecord(m_kind), defaultRecord(m_kind)};
    if (!spec.record.isEmpty() && spec.record.size() == recordSize(m_kind))
        m_records = {spec.record, spec.record};
    m_workingModes = {spec.wmode, spec.wmode};
    // A radio controller always carries an object element in its read answer, so a spec without
    // one gets a fixed two-byte default.
    if (m_kind == SimDeviceKind::Radio && m_spec.object.isEmpty())
        m_spec.object = QByteArray::fromHex("0001");
    if (m_kind == SimDeviceKind::Door || m_kind == SimDeviceKind::Radio) {
        // Each key memory gets spec.keys keys, seeded by the serial shifted left eight bits with
        // the access point in the low byte: serial 0x12AB34 at access point 2 gives 0x12AB3402. In
        // mode 2 there are two memories with access-point limits, otherwise one with the whole
        // controller's limits.
        const SimKeyLimits limits = keysWholeController() ? SimKeyLimits::wholeController()
                                                          : SimKeyLimits::accessPoint();
        for (int ap = 1; ap <= keyMemories(); ++ap)
            m_keys.memory(ap).fill(spec.keys, quint64(spec.serial) << 8 | quint64(ap),
                                   m_kind == SimDeviceKind::Radio, limits);
        QString why;
        // Several key faults are separated by semicolons, and each is split into words. A fault
        // that fails to parse is dropped, and its reason is discarded.
        for (const QString &fault : spec.keyFault.split(u';', Qt::SkipEmptyParts))
            m_keys.setFault(SimSite::words(fault), &why);
    }
}

std::optional<SimKeyReply> SimDevice::handleKeys(quint8 cmd, const QList<SimTag> &tags)
{
    // Returning nullopt leaves every command except the key commands of door and radio controllers
    // to handle().
    if ((m_kind != SimDeviceKind::Door && m_kind != SimDeviceKind::Radio) || !SimKeyStore::isKeyCommand(cmd))
        return std::nullopt;
    // A silent device still claims the key command but returns a default reply instead of nullopt.
    if (m_silent)
        return SimKeyReply{};
    // The access point is checked against the number of key memories. So a radio controller in
    // mode 2 accepts access point 2 here, although its record commands do not.
    const auto ap = accessPoint(tags, keyMemories());
    if (!ap)
        return SimKeyReply{{result(NoAccessPoint)}, 0, false};
    return m_keys.handle(cmd, tags, *ap, keysWholeController());
}

SimDeviceKind SimDevice::kindOf(quint16 type)
{
    switch (type) {
    case 259: return SimDeviceKind::Hub;
    case 261: return SimDeviceKind::Radio;
    case 262: return SimDeviceKind::Converter;
    default: return SimDeviceKind::Door; // 257, 260, 263 and anything unknown
    }
}

QByteArray SimDevice::defaultRecord(SimDeviceKind kind)
{
    switch (kind) {
    case SimDeviceKind::Door:
        return QByteArray::fromHex("020103011A010301020301010A0000001E0000000200");
    case SimDeviceKind::Radio:
        return QByteArray::fromHex(
            "03011A010A0000000A000000C80000000A0000000A000000010102FFFFFFFF818284850102040801");
    case SimDeviceKind::Converter:
        return QByteArray::fromHex("010101420100004001000000000000000000000000000000000000000000000000");
    case SimDeviceKind::Hub:
        break;
    }
    return {};
}

int SimDevice::recordSize(SimDeviceKind kind)
{
    switch (kind) {
    case SimDeviceKind::Door: return kDoorRecordSize;
    case SimDeviceKind::Radio: return kRadioRecordSize;
    case SimDeviceKind::Converter: return kConverterRecordSize;
    case SimDeviceKind::Hub: break;
    }
    return 0;
}

QByteArray SimDevice::infoTags() const
{
    QByteArray out;
    // The access-point mode element goes first and only for a device with modes (1 or 2).
    if (m_mode > 0)
        out += element(kTagApMode, QByteArray(1, char(m_mode)));
    out += element(kTagType, le16(m_spec.type));
    if (!m_spec.name.isEmpty()) {
        // The name is encoded as windows-1251 when that codec is available, else as Latin-1. It is
        // then cut or padded with zero bytes to exactly 16 bytes, counting bytes, not characters.
        QStringEncoder enc("windows-1251");
        QByteArray name = enc.isValid() ? QByteArray(enc.encode(m_spec.name)) : m_spec.name.toLatin1();
        name = name.left(16);
        name.append(QByteArray(16 - name.size(), '\0'));
        out += element(kTagName, name);
    }
    // Firmware text always takes exactly four bytes: "1.2" becomes "1.2 " and "1.2.3" becomes
    // "1.2.".
    QByteArray fw = m_spec.fw.toLatin1().left(4);
    fw.append(QByteArray(4 - fw.size(), ' '));
    out += element(kTagFirmware, fw);
    return out;
}

QByteArray SimDevice::result(quint16 code)
{
    return element(kTagResult, le16(code));
}

std::optional<int> SimDevice::accessPoint(const QList<SimTag> &tags, int accessPoints) const
{
    // Without an access-point element the command addresses access point 1. An element that is not
    // one byte, or any value but 1 or 2, gives nullopt. Value 2 passes only when accessPoints is
    // 2.
    const auto ap = find(tags, kTagAccessPoint);
    if (!ap)
        return 1;
    if (ap->size() != 1)
        return std::nullopt;
    const int n = quint8(ap->at(0));
    if (n == 1)
        return 1;
    if (n == 2 && accessPoints == 2)
        return 2;
    return std::nullopt;
}

std::optional<QByteArray> SimDevice::handle(quint8 cmd, quint8 sub, const QList<SimTag> &tags)
{
    Q_UNUSED(sub);
    // A silent device gives no answer at all, not even a result code.
    if (m_silent)
        return std::nullopt;
    // errcode covers the signal too, so that its failure can be seen.
    if (cmd == kCmdSignal && m_errorCode != 0)
        return result(m_errorCode);
    // Other commands see the error code only in the write, set-working-mode and access-point-count
    // paths; reads answer normally.
    switch (m_kind) {
    case SimDeviceKind::Hub:
        // A hub answers only the signal; no kind uses the sub-code.
        if (cmd == kCmdSignal)
            return result(Ok);
        return result(UnknownCommand);
    case SimDeviceKind::Door:
        return handleDoor(cmd, tags);
    case SimDeviceKind::Radio:
        return handleRadio(cmd, tags);
    case SimDeviceKind::Converter:
        return handleConverter(cmd, tags);
    }
    return std::nullopt;
}

// For example, a 22-byte door record goes out as 21 bytes under the same tag.
QByteArray SimDevice::recordAnswer(quint8 tag, const QByteArray &record) const
{
    // A malformed answer carries a record one byte short.
    return element(tag, m_malformed ? record.left(record.size() - 1) : record);
}

// The order of checks matters. A malformed device answers with no tags, an error code comes next,
// and only then is the record checked. The slot is written only when the tag holds exactly `size`
// bytes.
QByteArray SimDevice::storeRecord(quint8 tag, int size, int ap, const QList<SimTag> &tags)
{
    if (m_malformed)
        return {};
    if (m_errorCode != 0)
        return result(m_errorCode);
    const auto rec = find(tags, tag);
    if (!rec || rec->size() != size)
        return result(BadData);
    m_records[ap - 1] = *rec;
    return result(Ok);
}

// A working mode is read whatever the error code; only the malformed fault suppresses it.
QByteArray SimDevice::readWorkingMode(int ap) const
{
    if (m_malformed)
        return {};
    return element(kTagWorkingMode, QByteArray(1, char(m_workingModes[ap - 1])));
}

QByteArray SimDevice::writeWorkingMode(int ap, const QList<SimTag> &tags)
{
    if (m_malformed)
        return {};
    if (m_errorCode != 0)
        return result(m_errorCode);
    const auto wm = find(tags, kTagWorkingMode);
    // Only modes 1 to 3 are accepted. A missing, longer or out-of-range element gives BadData and
    // leaves the slot unchanged.
    if (!wm || wm->size() != 1 || quint8(wm->at(0)) < 1 || quint8(wm->at(0)) > 3)
        return result(BadData);
    m_workingModes[ap - 1] = quint8(wm->at(0));
    return result(Ok);
}

std::optional<QByteArray> SimDevice::handleDoor(quint8 cmd, const QList<SimTag> &tags)
{
    // The signal is answered before the access-point element is parsed, so a bad element never
    // affects it.
    if (cmd == kCmdSignal)
        return result(Ok);
    const auto ap = accessPoint(tags);
    switch (cmd) {
    case kCmdRead:
        if (!ap)
            return result(NoAccessPoint);
        return recordAnswer(kTagRecordDoor, m_records[*ap - 1]);
    case kCmdWrite:
        if (!ap)
            return result(NoAccessPoint);
        return storeRecord(kTagRecordDoor, kDoorRecordSize, *ap, tags);
    case kCmdGetWorkingMode:
        if (!ap)
            return result(NoAccessPoint);
        return readWorkingMode(*ap);
    case kCmdSetWorkingMode:
        if (!ap)
            return result(NoAccessPoint);
        return writeWorkingMode(*ap, tags);
    // Switches the device between one and two access points from tag 0x21, and a device created
    // with mode 0 refuses it. The new mode changes how many access points records, working modes
    // and key memories accept, but the key memories themselves are left as they are.
    case kCmdApCount: {
        if (m_malformed)
            return QByteArray();
        if (m_errorCode != 0)
            return result(m_errorCode);
        if (m_mode == 0)
            return result(UnknownCommand);
        const auto n = find(tags, kTagApMode);
        if (!n || n->size() != 1 || (n->at(0) != 1 && n->at(0) != 2))
            return result(BadData);
        m_mode = quint8(n->at(0));
        return result(Ok);
    }
    default:
        return result(UnknownCommand);
    }
}

std::optional<QByteArray> SimDevice::handleRadio(quint8 cmd, const QList<SimTag> &tags)
{
    if (cmd == kCmdSignal)
        return result(Ok);
    // Records and working modes of a radio controller know only access point 1, so slot 0 and
    // working mode 1 are always used.
    const auto ap = accessPoint(tags);
    switch (cmd) {
    case kCmdRead: {
        if (!ap)
            return result(NoAccessPoint);
        // With the malformed fault the record is one byte short, but the object element still
        // follows it.
        QByteArray out = recordAnswer(kTagRecordRadio, m_records[0]);
        if (!m_spec.object.isEmpty())
            out += element(kTagObject, m_spec.object);
        return out;
    }
    case kCmdWrite:
        if (!ap)
            return result(NoAccessPoint);
        return storeRadioRecord(tags);
    case kCmdGetWorkingMode:
        if (!ap)
            return result(NoAccessPoint);
        return readWorkingMode(1);
    case kCmdSetWorkingMode:
        if (!ap)
            return result(NoAccessPoint);
        return writeWorkingMode(1, tags);
    default:
        return result(UnknownCommand);
    }
}

std::optional<QByteArray> SimDevice::handleConverter(quint8 cmd, const QList<SimTag> &tags)
{
    if (cmd == kCmdSignal)
        return result(Ok);
    const auto ap = accessPoint(tags);
    switch (cmd) {
    case kCmdRead:
        if (!ap)
            return result(NoAccessPoint);
        return recordAnswer(kTagRecordConverter, m_records[0]);
    case kCmdWrite:
        if (!ap)
            return result(NoAccessPoint);
        return storeRecord(kTagRecordConverter, kConverterRecordSize, 1, tags);
    default:
        return result(UnknownCommand);
    }
}

QByteArray SimDevice::record(int ap) const
{
    // Both slots exist for every kind, so slot 2 of a non-door device returns the copy made in the
    // constructor.
    if (ap < 1 || ap > 2)
        return {};
    return m_records[ap - 1];
}

bool SimDevice::setRecord(int ap, const QByteArray &record)
{
    // A hub gets size -1, which no record matches, so setRecord always fails for a hub. Access
    // point 2 is allowed only on a door controller, whatever its mode.
    const int size = m_kind == SimDeviceKind::Door    ? kDoorRecordSize
                     : m_kind == SimDeviceKind::Radio ? kRadioRecordSize
                     : m_kind == SimDeviceKind::Converter ? kConverterRecordSize
                                                          : -1;
    if (record.size() != size || ap < 1 || ap > (m_kind == SimDeviceKind::Door ? 2 : 1))
        return false;
    m_records[ap - 1] = record;
    return true;
}

quint8 SimDevice::workingMode(int ap) const
{
    return (ap == 1 || ap == 2) ? m_workingModes[ap - 1] : 0;
}

bool SimDevice::setWorkingMode(int ap, quint8 mode)
{
    // Either slot is accepted on any kind, unlike setRecord.
    if (ap < 1 || ap > 2 || mode < 1 || mode > 3)
        return false;
    m_workingModes[ap - 1] = mode;
    return true;
}

bool SimDevice::setMode(quint8 mode)
{
    // 0 means no access-point modes, and 1 or 2 select one or two access points. Records and key
    // memories are untouched.
    if (mode > 2)
        return false;
    m_mode = mode;
    return true;
}

QString SimDevice::describe() const
{
    return QStringLiteral("%1 type=%2 mode=%3 pn=%4")
        .arg(serialText(m_spec.serial))
        .arg(m_spec.type)
        .arg(m_mode)
        .arg(m_spec.pn);
}

} // namespace kesta::sim
