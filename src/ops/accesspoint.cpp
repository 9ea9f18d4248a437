/*
 * Refuses an access-point choice that does not fit the device's configuration. Whole is refused on
 * a device working with two access points, and Second on one that does not. The message names the
 * controller by serialhex(serial).
 */
#include "accesspoint.h"

#include "hexcodec.h"
#include "protocol.h"

namespace kesta::ops {

bool hasTwoAccessPoints(const DeviceInfo &device)
{
    return proto::worksWithTwoAccessPoints(device.type, device.mode);
}

std::optional<OpError> checkAccessPoint(quint32 serial, const DeviceInfo &device, AccessPoint ap)
{
    const bool two = hasTwoAccessPoints(device);
    if (two && ap == AccessPoint::Whole)
        return OpError::refused(Refusal::AccessPointRequired,
                                QStringLiteral("Контроллер %1 работает в режиме двух точек доступа").arg(serialhex(serial)));
    if (!two && ap == AccessPoint::Second)
        return OpError::refused(
            Refusal::NoSecondAccessPoint,
            QStringLiteral("Контроллер %1 не работает в режиме двух точек доступа").arg(serialhex(serial)));
    // Any other combination of mode and choice passes.
    return std::nullopt;
}

} // namespace kesta::ops
