#pragma once
// Which access point of a controller an operation is for, and the rule that
// goes with it: a controller in two-access-point mode must be told the
// access point; access point 2 exists only on such a controller. Records and
// working modes have access points on door controllers only; key memories on
// every controller that reports two access points (a radio controller too).

#include "accesspoint.h"
#include "deviceregistry.h"
#include "opresult.h"

#include <QString>
#include <optional>

namespace kesta::ops {

// True for a door controller in two-access-point mode.
bool hasTwoAccessPoints(const DeviceInfo &device);
// True for any controller that reports two access points: one key memory each.
bool hasKeyMemoryPerAccessPoint(const DeviceInfo &device);

// The refusal of an access point the device does not have, or of none for a
// controller that has two; nullopt when the access point fits. For records
// and working modes (door controllers) ...
std::optional<OpError> checkAccessPoint(quint32 serial, const DeviceInfo &device, AccessPoint ap);
// ... and for key memories (the reported access-point mode alone decides).
std::optional<OpError> checkKeyAccessPoint(quint32 serial, const DeviceInfo &device, AccessPoint ap);

} // namespace kesta::ops
