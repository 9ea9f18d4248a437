#pragma once
// The configuration family of device operations: read and write a device's
// configuration record, read and set its working mode, switch it between one
// and two access points, and make it give its light and sound signal. Each
// call names the device by its serial number and returns a result value;
// nothing here asks the operator or writes to the log.

#include "accesspointrules.h"
#include "opresult.h"
#include "taglist.h"

#include <QString>
#include <optional>

namespace kesta {

class ComExchange;
struct RecordFormat;
class DeviceRegistry;

namespace ops {

class ConfigOperations
{
public:
    // A configuration record read from a device.
    struct Record
    {
        quint16 type = 0;     // the device type it was read for
        QString value;        // the record, upper-case HexText of the type's length
        QString objectCode;   // tag 0x25 of the answer ("" when the device sent none)
    };

    // exchange may be null: every exchange then fails as unanswered.
    ConfigOperations(ComExchange *exchange, DeviceRegistry *devices);

    // Time-out of one exchange (the signal has its own).
    void setTimeout(int ms) { m_timeout = ms; }
    int timeout() const { return m_timeout; }

    // What the registry knows of a device (type and mode 0 when it knows nothing).
    DeviceInfo device(quint32 serial) const;

    OpResult<Record> read(quint32 serial, AccessPoint ap) const;
    // record: the record without its element header; its length and its
    // rules are checked against the device's type before anything is sent.
    OpStatus write(quint32 serial, AccessPoint ap, const QString &record) const;
    // The working mode 1-3, or 0 when the answer names none; an answer with
    // an error result instead is that error.
    OpResult<int> readMode(quint32 serial, AccessPoint ap) const;
    // mode: 1 "Контроль", 2 "Открыто", 3 "Закрыто".
    OpStatus setMode(quint32 serial, AccessPoint ap, int mode) const;
    // The refusal of an access-point switch for a device that has no
    // access-point modes; nullopt when it can switch.
    std::optional<OpError> checkAccessPointSwitch(quint32 serial) const;
    // points: 1 or 2. On success the registry keeps the device's new mode.
    OpStatus setAccessPoints(quint32 serial, int points) const;
    // Light and sound signal of a device or an adapter. The page does not
    // examine the answer; the command-line tool reports it.
    OpStatus signal(quint32 serial) const;

    // The refusal of a record text that is empty or not HexText (naming the
    // first character that is not a hex digit).
    static std::optional<OpError> checkRecordText(const QString &record);
    // The refusal of a record that a device of this type in this
    // access-point mode would not be sent: its text, its length, its rules
    // (the checks of write, before anything is sent). nullopt when it fits.
    static std::optional<OpError> checkRecord(quint16 deviceType, int apMode, const QString &record);
    // Why a record of this many hex digits can't be written to a device of
    // this type: the bytes found and the bytes its format takes.
    static QString lengthRefusalText(qsizetype chars, quint16 deviceType, const RecordFormat &format);
    // The log line of a switch that the device accepted.
    static QString accessPointsSwitchedText(quint32 serial, int points);

private:
    // The answer's tag list; empty when none came.
    TagList send(const QString &payload, quint32 serial, int timeout) const;
    // The refusal of a hub's own serial (an adapter, no device with a record
    // or a mode) or of an access point the device does not have.
    std::optional<OpError> checkTarget(quint32 serial, const DeviceInfo &device, AccessPoint ap) const;

    ComExchange *m_ex;
    DeviceRegistry *m_devices;
    int m_timeout;
};

} // namespace ops
} // namespace kesta
