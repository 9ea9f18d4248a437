#include "sitesnapshot.h"

#include "hexcodec.h"
#include "protocol.h"

namespace kesta::ops {

const SiteRecord *SiteDeviceEntry::record(AccessPoint ap) const
{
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

const SiteDeviceEntry *SiteSnapshot::device(quint32 serial) const
{
    for (const SiteDeviceEntry &d : devices)
        if (d.serial == serial)
            return &d;
    return nullptr;
}

QList<AccessPoint> recordAccessPoints(quint16 type, int apMode)
{
    if (proto::worksWithTwoAccessPoints(type, apMode))
        return {AccessPoint::First, AccessPoint::Second};
    return {AccessPoint::Whole};
}

QList<AccessPoint> workingModeAccessPoints(quint16 type, int apMode)
{
    if (type == proto::type::Converter)
        return {};
    return recordAccessPoints(type, apMode);
}

QList<AccessPoint> keyMemories(quint16 type, int apMode)
{
    if (type == proto::type::Converter)
        return {};
    if (proto::reportsTwoAccessPoints(apMode))
        return {AccessPoint::First, AccessPoint::Second};
    return {AccessPoint::Whole};
}

QString keyFileName(quint32 serial, AccessPoint ap)
{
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
    if (key == QLatin1String("whole"))
        return AccessPoint::Whole;
    if (key == QLatin1String("1"))
        return AccessPoint::First;
    if (key == QLatin1String("2"))
        return AccessPoint::Second;
    return std::nullopt;
}

} // namespace kesta::ops
