#pragma once
// The device an operator's command goes to: the one selected in the device
// trees. When there is none, or the entry is an adapter that can't take the
// command, the operator is told so ("Устройство не выбрано", "Операция не
// применима к выбранному устройству") and nothing is returned. A controller
// that reports two access points asks which one.

#include "accesspoint.h"
#include "appcontext.h"

#include <QtGlobal>
#include <optional>

namespace kesta {

struct DeviceEntry;

// The selected entry of the device trees; an adapter entry (no device of its
// own) passes only when adapterAllowed.
const DeviceEntry *selectedEntryOrTell(const AppContext &ctx, bool adapterAllowed);
// The serial of the selected device.
std::optional<quint32> selectedDeviceOrTell(const AppContext &ctx);
// The access point a key-memory operation on the device `serial` goes to:
// the whole device when it reports one access point or none; otherwise the
// one the operator chooses, nullopt when the chooser was closed.
std::optional<AccessPoint> keyAccessPointOrAsk(const AppContext &ctx, quint32 serial);

} // namespace kesta
