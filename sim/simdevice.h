#pragma once
// One simulated device: its identity, its stored configuration and modes, and
// the answers it gives to commands. The routing element and the framing are
// the adapter's business (SimAdapter); a device sees the command code, the
// sub-code and the tag list without the routing element.
//
// Result codes (tag 0x04) given by the simulator:
//   0 success, 1 unknown or unsupported command, 2 access point not available,
//   3 missing or malformed data element; any other value on demand (errcode).

#include "simkeystore.h"
#include "simpacket.h"
#include "simsite.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace kesta::sim {

enum class SimDeviceKind { Hub, Door, Radio, Converter };

class SimDevice
{
public:
    static constexpr int kDoorRecordSize = 22;
    static constexpr int kRadioRecordSize = 40;
    static constexpr int kConverterRecordSize = 33;

    enum Result : quint16 { Ok = 0, UnknownCommand = 1, NoAccessPoint = 2, BadData = 3 };

    explicit SimDevice(const SimDeviceSpec &spec);

    static QByteArray defaultRecord(SimDeviceKind kind);
    // Bytes of a record of this kind (0: a hub keeps none).
    static int recordSize(SimDeviceKind kind);
    static SimDeviceKind kindOf(quint16 type);

    quint32 serial() const { return m_spec.serial; }
    quint16 type() const { return m_spec.type; }
    SimDeviceKind kind() const { return m_kind; }
    quint8 pn() const { return m_spec.pn; }
    quint8 mode() const { return m_mode; }
    const SimDeviceSpec &spec() const { return m_spec; }

    // Tags of the information answer except the serial element:
    // 0x21 (only when the device has access-point modes), 0xFF, 0xFA (only
    // with a name), 0xFC.
    QByteArray infoTags() const;

    // The answer's tags for one command (after the routing element, when
    // there is one), or nullopt when the device stays silent.
    std::optional<QByteArray> handle(quint8 cmd, quint8 sub, const QList<SimTag> &tags);

    // Key commands (read, erase, write) of door and radio controllers;
    // nullopt for any other command or device.
    std::optional<SimKeyReply> handleKeys(quint8 cmd, const QList<SimTag> &tags);
    SimKeyStore &keys() { return m_keys; }
    // The key memories have the whole controller's limits (no access points).
    // One key memory for the whole controller unless it works with two access
    // points, each of which then has half of it.
    bool keysWholeController() const { return m_mode != 2; }
    // Key memories the controller has: two when it works with two access
    // points (door and radio controllers alike), else one.
    int keyMemories() const { return keysWholeController() ? 1 : 2; }

    // Fault injection.
    void setErrorCode(quint16 code) { m_errorCode = code; }
    quint16 errorCode() const { return m_errorCode; }
    void setMalformed(bool on) { m_malformed = on; }
    bool malformed() const { return m_malformed; }
    void setSilent(bool on) { m_silent = on; }
    bool silent() const { return m_silent; }

    // Direct state access for the control channel.
    QByteArray record(int ap) const;
    bool setRecord(int ap, const QByteArray &record);
    quint8 workingMode(int ap) const;
    bool setWorkingMode(int ap, quint8 mode);
    bool setMode(quint8 mode);

    // "device 0012AB34 type=260 mode=2 ..." for the control channel.
    QString describe() const;

private:
    static QByteArray result(quint16 code);
    // The access point a command names (1 without the element); nullopt when
    // the device has no such access point. Records and working modes know
    // access point 2 only on a door controller with two access points, key
    // memories on every controller with two.
    std::optional<int> accessPoint(const QList<SimTag> &tags, int accessPoints) const;
    std::optional<int> accessPoint(const QList<SimTag> &tags) const
    {
        return accessPoint(tags, m_kind == SimDeviceKind::Door && m_mode == 2 ? 2 : 1);
    }
    std::optional<QByteArray> handleDoor(quint8 cmd, const QList<SimTag> &tags);
    std::optional<QByteArray> handleRadio(quint8 cmd, const QList<SimTag> &tags);
    std::optional<QByteArray> handleConverter(quint8 cmd, const QList<SimTag> &tags);
    QByteArray readWorkingMode(int ap) const;
    QByteArray writeWorkingMode(int ap, const QList<SimTag> &tags);
    QByteArray recordAnswer(quint8 tag, const QByteArray &record) const;
    QByteArray storeRecord(quint8 tag, int size, int ap, const QList<SimTag> &tags);
    QByteArray storeRadioRecord(const QList<SimTag> &tags); // simradio.cpp

    SimDeviceSpec m_spec;
    SimDeviceKind m_kind;
    quint8 m_mode;
    std::array<QByteArray, 2> m_records;
    std::array<quint8, 2> m_workingModes;
    quint16 m_errorCode = 0;
    bool m_malformed = false;
    bool m_silent = false;
    SimKeyStore m_keys;
};

} // namespace kesta::sim
