/*
 * Lookups and helpers over a site backup. A device entry finds its record, key file or working
 * mode for an access point by a linear search of its lists. The snapshot keeps its devices in a
 * list, with a hash from serial to list position beside it, so a lookup by serial needs no search.
 * The free functions decide, from a device's type and access-point mode, which access points get
 * records, working modes and key memories, and how key files and site.json name them.
 */
#include "sitesnapshot.h"

#include "hexcodec.h"
#include "protocol.h"

namespace kesta::ops {

const SiteRecord *SiteDeviceEntry::record(AccessPoint ap) const
{
    // The first match wins: if a list held two entries for one access point, the earlier one is
    // returned.
    for (const SiteRecord &r : records)
        if (r.ap == ap)
            return &r;
    return nullptr;
}

const SiteKeyFile *SiteDeviceEntry::keyFile(AccessPoint ap) const
{
    for (const SiteKeyFile &k : keyFiles)
        if (k.ap == ap)
            return &k;
    return nullptr;
}

std::optional<int> SiteDeviceEntry::workingMode(AccessPoint ap) const
{
    for (const SiteWorkingMode &m : workingModes)
        if (m.ap == ap)
            return m.mode;
    return std::nullopt;
}

bool SiteSnapshot::addDevice(SiteDeviceEntry device)
{
    // A duplicate serial is refused, so the hash keeps exactly one position per serial.
    if (m_index.contains(device.serial))
        return false;
    // The position is taken before the append, so it is the index the new device lands on. Nothing
    // in the class removes devices, so stored positions stay valid.
    m_index.insert(device.serial, m_devices.size());
    m_devices.append(std::move(device));
    return true;
}

const SiteDeviceEntry *SiteSnapshot::device(quint32 serial) const
{
    const auto it = m_index.constFind(serial);
    return it == m_index.cend() ? nullptr : &m_devices.at(*it);
}

void SiteSnapshot::updateDevice(quint32 serial, const std::function<void(SiteDeviceEntry &)> &change)
{
    const auto it = m_index.constFind(serial);
    if (it == m_index.cend())
        return;
    SiteDeviceEntry &d = m_devices[*it];
    change(d);
    // The serial is put back after the callback, so a change that touched it cannot separate the
    // entry from its hash key.
    d.serial = serial;
}

bool SiteSnapshot::operator==(const SiteSnapshot &o) const
{
    // The index follows the devices.
    return formatVersion == o.formatVersion && created == o.created && program == o.program
        && keysIncluded == o.keysIncluded && hubs == o.hubs && silentPorts == o.silentPorts
        && namesRead == o.namesRead && incomplete == o.incomplete && m_devices == o.m_devices;
}

QList<AccessPoint> recordAccessPoints(quint16 type, int apMode)
{
    if (proto::worksWithTwoAccessPoints(type, apMode))
        return {AccessPoint::First, AccessPoint::Second};
    return {AccessPoint::Whole};
}

QList<AccessPoint> workingModeAccessPoints(quint16 type, int apMode)
{
    // A converter keeps records for its access points but has no working mode, so it gets an empty
    // list here while recordAccessPoints still gives it its points.
    if (type == proto::type::Converter)
        return {};
    return recordAccessPoints(type, apMode);
}

QList<AccessPoint> keyMemories(quint16 type, int apMode)
{
    if (type == proto::type::Converter)
        return {};
    // Key memories follow only what the mode reports, not worksWithTwoAccessPoints, so they need
    // not match the record access points.
    if (proto::reportsTwoAccessPoints(apMode))
        return {AccessPoint::First, AccessPoint::Second};
    return {AccessPoint::Whole};
}

QString keyFileName(quint32 serial, AccessPoint ap)
{
    // Whole gives "keys/" + serial text + ".csv"; the second access point adds "-ap2" before
    // ".csv".
    QString name = QStringLiteral("keys/") + serialText(serial);
    if (ap != AccessPoint::Whole)
        name += QStringLiteral("-ap") + QString::number(accessPointNumber(ap));
    return name + QStringLiteral(".csv");
}

QString accessPointKey(AccessPoint ap)
{
    return ap == AccessPoint::Whole ? QStringLiteral("whole") : QString::number(accessPointNumber(ap));
}

std::optional<AccessPoint> accessPointOfKey(const QString &key)
{
    // The inverse of accessPointKey; any other text, such as "0" or "Whole", gives nullopt.
    if (key == QLatin1String("whole"))
        return AccessPoint::Whole;
    if (key == QLatin1String("1"))
        return AccessPoint::First;
    if (key == QLatin1String("2"))
        return AccessPoint::Second;
    return std::nullopt;
}

} // namespace kesta::ops
