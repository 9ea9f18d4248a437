#pragma once
// The devices behind the registered adapters, as the adapter records hold
// them: what each one is (type code, access-point mode) and where it stands
// in the site (adapter, hub, device behind a hub). Every device operation
// asks it first. No display texts and no selection here: the shell's device
// tree builds on it.

#include "comexchange.h"

#include <QObject>
#include <optional>
#include <vector>

namespace kesta {

// One adapter or device, in the order of the device trees.
struct DeviceNode
{
    enum class Kind { Converter, Hub, HubDevice, Device };
    Kind kind = Kind::Device;
    quint32 serial = 0; // the device's; for a hub its own
    quint16 type = 0;
    quint8 mode = 0;    // access-point mode
    quint8 pn = 0;      // first byte of the device's hub-table entry
    int parent = -1;    // index of the hub node for a device behind a hub
    bool modeAnswered = true; // false: the mode question got no answer (mode 0 for want of knowing)
    // A hub is an adapter only; everything else is a device operations can address.
    bool isDevice() const { return kind != Kind::Hub; }
};

// What the records know of one device.
struct DeviceInfo
{
    quint16 type = 0;
    quint8 mode = 0; // access-point mode
};

class DeviceRegistry : public QObject
{
    Q_OBJECT
public:
    explicit DeviceRegistry(ComExchange *exchange, QObject *parent = nullptr);

    // Adapters and devices in tree order: a hub, then the devices behind it;
    // a converter adapter; the device of any other adapter.
    std::vector<DeviceNode> nodes() const;
    static std::vector<DeviceNode> nodesOf(const TComConnectList &ports);

    // Type and access-point mode of a device (behind a hub or on its own
    // adapter); nullopt for an unknown serial or a hub's own.
    std::optional<DeviceInfo> find(quint32 serial) const;
    // True for a device or for an adapter itself (a hub included).
    bool reaches(quint32 serial) const;
    // True for a hub adapter's own serial: an adapter, not a device.
    bool isHub(quint32 serial) const;

    // A device switched between one and two access points: its record takes
    // the new mode. False when no record holds it.
    bool setDeviceMode(quint32 serial, quint8 mode);

signals:
    void deviceModeChanged(quint32 serial, quint8 mode);

private:
    ComExchange *m_ex;
};

} // namespace kesta
