#pragma once
// One registered adapter port and the devices reached through it: a hub and
// the devices of its table, or a direct adapter whose only device is its own.
// The adapter owns its port.

#include "device.h"

#include <QString>
#include <vector>

namespace kesta {

class LinkPort;

inline constexpr int kMaxHubDevices = 64;

class Adapter
{
public:
    enum class Kind { Hub, Direct };

    Adapter() = default;
    Adapter(const Adapter &) = delete;
    Adapter &operator=(const Adapter &) = delete;
    // Closes the port and deletes it once control is back in the event loop.
    ~Adapter();

    QString portName;           // system name of the port, e.g. /dev/ttyACM0
    quint32 serial = 0;         // the hub's serial, or the direct device's own
    QString firmware;           // as the adapter reports it; "" when unknown
    Kind kind = Kind::Direct;
    quint16 type = 0;           // type code of the adapter's own device
    quint8 mode = 0;            // access-point mode of the adapter's own device
    std::vector<Device> devices;
    bool tableStale = false;    // a hub's table must be read again
    LinkPort *port = nullptr;

    bool isHub() const { return kind == Kind::Hub; }
    const Device *device(quint32 deviceSerial) const;
    Device *device(quint32 deviceSerial);
    bool hasDevice(quint32 deviceSerial) const { return device(deviceSerial) != nullptr; }
    // True for a device of this adapter, or for a hub's own serial.
    bool reaches(quint32 anySerial) const { return (isHub() && anySerial == serial) || hasDevice(anySerial); }
};

} // namespace kesta
