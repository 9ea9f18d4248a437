#pragma once
// One device on the site as discovery found it: a door controller, radio
// controller or converter, behind a hub or on its own adapter.

#include <QtGlobal>
#include <optional>

namespace kesta {

struct Device
{
    quint32 serial = 0;
    quint16 type = 0;
    // Access-point mode as the device reports it (0, 1 or 2).
    quint8 accessPointMode = 0;
    // False when the device was asked for its mode and did not answer: the
    // mode is then 0 for want of knowing.
    bool modeAnswered = true;
    // Working mode, once an operation has read or written it.
    std::optional<quint8> workingMode;
    // First byte of the device's entry in its hub's table (0 on a direct adapter).
    quint8 hubTableByte = 0;
    // Serial of the adapter the device is reached through.
    quint32 adapterSerial = 0;

    bool operator==(const Device &) const = default;
};

} // namespace kesta
