/*
 * Applies the same two refusals through checkAgainst to two questions. One is whether the device
 * works with two access points, decided from its type and mode. The other is whether its key
 * memory is kept per access point, decided from its mode alone. Messages are translated in the
 * "AccessPointRules" context.
 */
#include "accesspointrules.h"

#include "hexcodec.h"
#include "protocol.h"
#include <QCoreApplication>

namespace kesta::ops {

namespace {

std::optional<OpError> checkAgainst(quint32 serial, bool two, AccessPoint ap)
{
    if (two && ap == AccessPoint::Whole)
        return OpError::refused(Refusal::AccessPointRequired,
                                QCoreApplication::translate("AccessPointRules", "Контроллер %1 работает в режиме двух точек доступа").arg(serialText(serial)));
    if (!two && ap == AccessPoint::Second)
        return OpError::refused(
            Refusal::NoSecondAccessPoint,
            QCoreApplication::translate("AccessPointRules", "Контроллер %1 не работает в режиме двух точек доступа").arg(serialText(serial)));
    return std::nullopt;
}

} // namespace

bool hasTwoAccessPoints(const DeviceInfo &device)
{
    return proto::worksWithTwoAccessPoints(device.type, device.mode);
}

bool hasKeyMemoryPerAccessPoint(const DeviceInfo &device)
{
    return proto::reportsTwoAccessPoints(device.mode);
}

std::optional<OpError> checkAccessPoint(quint32 serial, const DeviceInfo &device, AccessPoint ap)
{
    return checkAgainst(serial, hasTwoAccessPoints(device), ap);
}

std::optional<OpError> checkKeyAccessPoint(quint32 serial, const DeviceInfo &device, AccessPoint ap)
{
    // Key operations are checked against the per-access-point key memory test rather than the
    // working mode.
    return checkAgainst(serial, hasKeyMemoryPerAccessPoint(device), ap);
}

} // namespace kesta::ops
