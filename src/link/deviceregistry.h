#pragma once
// The site: the registered adapters and the devices behind them, what each
// one is (type code, access-point mode) and where it stands (adapter, hub,
// device behind a hub). Discovery fills it, the exchange routes by it, and
// every device operation asks it first. No display texts and no selection
// here: the shell's device tree builds on it.

#include "adapter.h"

#include <QObject>
#include <memory>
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

// What the site knows of one device.
struct DeviceInfo
{
    quint16 type = 0;
    quint8 mode = 0; // access-point mode
};

class DeviceRegistry : public QObject
{
    Q_OBJECT
public:
    explicit DeviceRegistry(QObject *parent = nullptr);
    ~DeviceRegistry() override;

    // The adapters in the order they registered.
    int adapterCount() const { return int(m_adapters.size()); }
    Adapter &adapterAt(int index) const { return *m_adapters.at(size_t(index)); }
    // The adapter whose own serial this is (a hub's, or a direct device's).
    Adapter *adapter(quint32 serial) const;
    Adapter *adapterOnPort(const QString &portName) const;
    Adapter *adapterOnPort(const LinkPort *port) const;
    // The adapter through which a device is reached (the hub listing it, or
    // its own adapter), or the hub itself for a hub's serial.
    Adapter *adapterReaching(quint32 serial) const;

    // Takes a newly registered adapter and its devices.
    void addAdapter(std::unique_ptr<Adapter> adapter);
    // Gives up the adapter at index, with its devices.
    std::unique_ptr<Adapter> takeAdapter(int index);
    // A hub's table as just read: devices gone, new and changed are reported.
    // False when no hub has this serial.
    bool setDeviceTable(quint32 hubSerial, std::vector<Device> devices);
    // Whether the hub's table must be read again (it reported a change, or
    // its read failed).
    void setTableStale(quint32 hubSerial, bool stale);
    // The answer (or silence) to the access-point mode question of a device behind a hub.
    void setModeAnswer(quint32 deviceSerial, quint8 mode, bool answered);

    // Adapters and devices in tree order: a hub, then the devices behind it;
    // a converter adapter; the device of any other adapter.
    std::vector<DeviceNode> nodes() const;

    // Type and access-point mode of a device (behind a hub or on its own
    // adapter); nullopt for an unknown serial or a hub's own.
    std::optional<DeviceInfo> find(quint32 serial) const;
    // True for a device or for an adapter itself (a hub included).
    bool reaches(quint32 serial) const;
    // True for a hub adapter's own serial: an adapter, not a device.
    bool isHub(quint32 serial) const;

    // A device switched between one and two access points: it takes the new
    // mode. False when the site has no such device.
    bool setDeviceMode(quint32 serial, quint8 mode);
    // The working mode an operation has read or written. False when the site
    // has no such device.
    bool setWorkingMode(quint32 serial, quint8 mode);
    // The device as the site knows it; nullopt for an unknown serial or a hub's own.
    std::optional<Device> device(quint32 serial) const;

signals:
    void adapterAdded(quint32 serial);
    void adapterRemoved(quint32 serial, const QString &portName);
    void deviceAdded(quint32 serial);
    void deviceRemoved(quint32 serial);
    void deviceChanged(quint32 serial);
    void deviceModeChanged(quint32 serial, quint8 mode);

private:
    Device *findDevice(quint32 serial) const;

    std::vector<std::unique_ptr<Adapter>> m_adapters;
};

} // namespace kesta
