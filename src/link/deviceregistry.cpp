/*
 * Owns the adapters found on the site, each with the devices it reaches, and tells listeners of
 * changes through signals. Lookups scan the adapters in the order they were added, so the first
 * match wins. Changes are made in place on the stored Adapter and Device objects, and signals are
 * emitted only after the registry already shows the new state. nodes flattens everything into a
 * list in which hub devices point at their hub by index.
 */
#include "deviceregistry.h"

#include "protocol.h"

#include <algorithm>

namespace kesta {

DeviceRegistry::DeviceRegistry(QObject *parent)
    : QObject(parent)
{
}

DeviceRegistry::~DeviceRegistry() = default;

Adapter *DeviceRegistry::adapter(quint32 serial) const
{
    for (const auto &a : m_adapters)
        if (a->serial == serial)
            return a.get();
    return nullptr;
}

Adapter *DeviceRegistry::adapterOnPort(const QString &portName) const
{
    for (const auto &a : m_adapters)
        if (a->portName == portName)
            return a.get();
    return nullptr;
}

Adapter *DeviceRegistry::adapterOnPort(const LinkPort *port) const
{
    for (const auto &a : m_adapters)
        if (a->port == port)
            return a.get();
    return nullptr;
}

Adapter *DeviceRegistry::adapterReaching(quint32 serial) const
{
    for (const auto &a : m_adapters)
        if (a->reaches(serial))
            return a.get();
    return nullptr;
}

void DeviceRegistry::addAdapter(std::unique_ptr<Adapter> adapter)
{
    const quint32 serial = adapter->serial;
    // Serials are gathered before the move, after which adapter is empty.
    std::vector<quint32> devices;
    for (const Device &d : adapter->devices)
        devices.push_back(d.serial);
    m_adapters.push_back(std::move(adapter));
    // Emitted after the push, so a listener that queries the registry finds the adapter and its
    // devices.
    emit adapterAdded(serial);
    for (quint32 d : devices)
        emit deviceAdded(d);
}

std::unique_ptr<Adapter> DeviceRegistry::takeAdapter(int index)
{
    // index must be a valid position; it is not checked.
    auto it = m_adapters.begin() + index;
    std::unique_ptr<Adapter> adapter = std::move(*it);
    // The adapter is removed before the signals, so listeners no longer find it; ownership passes
    // to the caller.
    m_adapters.erase(it);
    for (const Device &d : adapter->devices)
        emit deviceRemoved(d.serial);
    emit adapterRemoved(adapter->serial, adapter->portName);
    return adapter;
}

bool DeviceRegistry::setDeviceTable(quint32 hubSerial, std::vector<Device> devices)
{
    Adapter *hub = adapter(hubSerial);
    if (!hub || !hub->isHub())
        return false;
    std::vector<Device> old = std::move(hub->devices);
    hub->devices = std::move(devices);
    std::vector<quint32> added, changed;
    // Devices are matched by serial and compared whole. Example: old {A, B}, new {B with another
    // mode, C} gives removed A, added C, changed B, emitted in that order.
    for (const Device &d : hub->devices) {
        const auto before = std::find_if(old.begin(), old.end(), [&](const Device &o) { return o.serial == d.serial; });
        if (before == old.end())
            added.push_back(d.serial);
        else if (!(*before == d))
            changed.push_back(d.serial);
    }
    std::vector<quint32> removed;
    for (const Device &o : old)
        if (!hub->hasDevice(o.serial))
            removed.push_back(o.serial);
    for (quint32 s : removed)
        emit deviceRemoved(s);
    for (quint32 s : added)
        emit deviceAdded(s);
    for (quint32 s : changed)
        emit deviceChanged(s);
    return true;
}

void DeviceRegistry::setTableStale(quint32 hubSerial, bool stale)
{
    // Every adapter with that serial is marked, whether it is a hub or not.
    for (const auto &a : m_adapters)
        if (a->serial == hubSerial)
            a->tableStale = stale;
}

void DeviceRegistry::setModeAnswer(quint32 deviceSerial, quint8 mode, bool answered)
{
    Device *d = findDevice(deviceSerial);
    // Nothing is emitted when the mode and the answered flag are already as given.
    if (!d || (d->accessPointMode == mode && d->modeAnswered == answered))
        return;
    d->accessPointMode = mode;
    d->modeAnswered = answered;
    emit deviceChanged(deviceSerial);
}

std::vector<DeviceNode> DeviceRegistry::nodes() const
{
    std::vector<DeviceNode> out;
    for (const auto &a : m_adapters) {
        // A converter that is not a hub becomes a single node, and its devices are not listed.
        if (a->type == proto::type::Converter && !a->isHub()) {
            out.push_back({DeviceNode::Kind::Converter, a->serial, a->type, a->mode, 0, -1});
            continue;
        }
        int parent = -1;
        if (a->isHub()) {
            out.push_back({DeviceNode::Kind::Hub, a->serial, quint16(proto::type::Hub), 0, 0, -1});
            // This is the index of the hub's node; each of its devices' nodes stores it as parent.
            parent = int(out.size()) - 1;
        }
        for (const Device &d : a->devices) {
            // Hub devices keep their own type and mode and point at the hub's node; devices on a
            // direct adapter take the adapter's type and mode.
            if (a->isHub())
                out.push_back({DeviceNode::Kind::HubDevice, d.serial, d.type, d.accessPointMode, d.hubTableByte,
                               parent, d.modeAnswered});
            else
                out.push_back({DeviceNode::Kind::Device, d.serial, a->type, a->mode, 0, -1});
        }
    }
    return out;
}

Device *DeviceRegistry::findDevice(quint32 serial) const
{
    // A const method hands out a writable Device, because the adapters are held through pointers.
    for (const auto &a : m_adapters)
        if (Device *d = a->device(serial))
            return d;
    return nullptr;
}

std::optional<Device> DeviceRegistry::device(quint32 serial) const
{
    if (const Device *d = findDevice(serial))
        return *d;
    return std::nullopt;
}

std::optional<DeviceInfo> DeviceRegistry::find(quint32 serial) const
{
    for (const auto &a : m_adapters) {
        // Hubs are searched by device serial; a direct adapter matches only on its own serial and
        // answers with its own type and mode.
        if (a->isHub()) {
            if (const Device *d = a->device(serial))
                return DeviceInfo{d->type, d->accessPointMode};
        } else if (a->serial == serial) {
            return DeviceInfo{a->type, a->mode};
        }
    }
    return std::nullopt;
}

bool DeviceRegistry::reaches(quint32 serial) const
{
    return adapter(serial) || adapterReaching(serial);
}

bool DeviceRegistry::isHub(quint32 serial) const
{
    const Adapter *a = adapter(serial);
    return a && a->isHub();
}

bool DeviceRegistry::setDeviceMode(quint32 serial, quint8 mode)
{
    Device *d = findDevice(serial);
    if (!d)
        return false;
    // For a direct adapter the adapter's mode, which nodes and find report, is updated too.
    d->accessPointMode = mode;
    // A direct adapter's own device is the adapter's.
    if (Adapter *a = adapter(serial); a && !a->isHub())
        a->mode = mode;
    emit deviceChanged(serial);
    emit deviceModeChanged(serial, mode);
    return true;
}

bool DeviceRegistry::setWorkingMode(quint32 serial, quint8 mode)
{
    Device *d = findDevice(serial);
    if (!d)
        return false;
    // An unset working mode differs from every value, so the first write always emits.
    if (d->workingMode != mode) {
        d->workingMode = mode;
        emit deviceChanged(serial);
    }
    return true;
}

} // namespace kesta
