#pragma once
// What a site backup holds: per device its identity (serial, type, firmware,
// access-point mode, name), its configuration records and working modes per
// access point and the key files of its key memories; per hub its port and
// the serials behind it. A plain value: SiteFile reads and writes it as
// site.json, the site operations make and use it.

#include "accesspoint.h"
#include "adapter.h"
#include "sitefailure.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>
#include <functional>
#include <optional>

namespace kesta::ops {

// One configuration record of a device: the whole device's, or an access point's.
struct SiteRecord
{
    AccessPoint ap = AccessPoint::Whole;
    QString hex; // the record as the device sent it, upper-case HexText
    bool operator==(const SiteRecord &) const = default;
};

// One working mode (1 "Контроль", 2 "Открыто", 3 "Закрыто").
struct SiteWorkingMode
{
    AccessPoint ap = AccessPoint::Whole;
    int mode = 0;
    bool operator==(const SiteWorkingMode &) const = default;
};

// One key memory, kept as an ordinary key file of the folder.
struct SiteKeyFile
{
    AccessPoint ap = AccessPoint::Whole;
    QString file; // relative to the folder: "keys/SERIAL.csv", "keys/SERIAL-ap1.csv", "keys/SERIAL-ap2.csv"
    int keys = 0; // keys the file held when it was written
    // SHA-256 of the file's bytes, 64 lower-case hex digits; "" in a backup
    // of format 1, which kept the count alone.
    QString sha256;
    bool operator==(const SiteKeyFile &) const = default;
};

struct SiteDeviceEntry
{
    quint32 serial = 0;
    quint16 type = 0;
    QString firmware;         // "" when the site does not know it (a device behind a hub)
    quint8 accessPointMode = 0;
    quint32 adapter = 0;      // the hub it is behind, or its own adapter's serial
    QString port;             // a device on its own adapter: that adapter's port
    QString name;             // from the names file ("" when it has none)
    QList<SiteRecord> records;
    QList<SiteWorkingMode> workingModes;
    QList<SiteKeyFile> keyFiles;
    // Why the device could not be read; none when it was. A device that
    // could not be read holds what was read before the failure, and is not
    // restored.
    std::optional<SiteFailure> failure;

    bool read() const { return !failure; }
    const SiteRecord *record(AccessPoint ap) const;
    const SiteKeyFile *keyFile(AccessPoint ap) const;
    std::optional<int> workingMode(AccessPoint ap) const;
    bool operator==(const SiteDeviceEntry &) const = default;
};

struct SiteHubEntry
{
    quint32 serial = 0;
    QString port;
    QString firmware;
    QList<quint32> devices; // serials in the hub's table order
    // Why its devices are not known (none when its table was read): the
    // backup is then incomplete.
    std::optional<SiteFailure> failure;
    bool operator==(const SiteHubEntry &) const = default;
};

class SiteSnapshot
{
public:
    // 2: key files with their SHA-256, failures as facts, namesRead.
    static constexpr int kFormatVersion = 2;
    // What the adapters of a site can report: a hub up to kMaxHubDevices
    // devices, an adapter that is a device itself just that one, and no
    // more adapters than the system has ports for them (the USB modem
    // driver numbers them /dev/ttyACM0 … /dev/ttyACM255).
    static constexpr int kMaxAdapters = 256;
    static constexpr int kMaxDevices = kMaxAdapters * kMaxHubDevices;

    int formatVersion = kFormatVersion;
    QDateTime created;   // UTC
    QString program;     // the program and its version that made it
    bool keysIncluded = true; // false: made with --no-keys, no key files
    QList<SiteHubEntry> hubs;
    // Adapter ports on which no adapter answered: whatever is behind them
    // is not in the backup (it is then incomplete).
    QStringList silentPorts;
    // False when the names file could not be read while the backup was
    // made: the devices' names are not known (and are not restored).
    bool namesRead = true;

    // True when a device or a hub's table could not be read, the names file
    // could not (or the backup was stopped early).
    bool incomplete = false;

    // The devices in the order they were read.
    const QList<SiteDeviceEntry> &devices() const { return m_devices; }
    // Adds a device; false (nothing added) when one with its serial is there.
    bool addDevice(SiteDeviceEntry device);
    // The device of that serial, or nullptr.
    const SiteDeviceEntry *device(quint32 serial) const;
    // Changes the device of that serial in place (its serial stays).
    void updateDevice(quint32 serial, const std::function<void(SiteDeviceEntry &)> &change);
    bool operator==(const SiteSnapshot &other) const;

private:
    QList<SiteDeviceEntry> m_devices;
    QHash<quint32, qsizetype> m_index; // serial -> position in m_devices
};

// The access points a device of this type and access-point mode keeps a
// configuration record and a working mode for: both of a door controller
// working with two, else the whole device; a converter has no working mode.
QList<AccessPoint> recordAccessPoints(quint16 type, int apMode);
QList<AccessPoint> workingModeAccessPoints(quint16 type, int apMode);
// Its key memories: none for a converter, one per access point for a
// controller that reports two, else the whole controller's.
QList<AccessPoint> keyMemories(quint16 type, int apMode);
// The key file of a key memory, relative to the folder.
QString keyFileName(quint32 serial, AccessPoint ap);
// How site.json names an access point: "1", "2" or "whole".
QString accessPointKey(AccessPoint ap);
std::optional<AccessPoint> accessPointOfKey(const QString &key);

} // namespace kesta::ops
