/*
 * Keeps the flat list of tree entries built from the registry's device nodes and the operator's
 * name table, together with the index of the selected entry. Discovery's devicesChanged runs
 * rebuild, which reloads the names, reads stale hub tables, rebuilds the entries and tries to keep
 * the same device selected, while the registry's mode changes only patch entries in place. The
 * selected* accessors go from the selected index to its serial and then to the registry's current
 * record, so they give zero or nullopt when nothing is selected or the registry no longer knows
 * the device.
 */
#include "devicetreemodel.h"

#include "devicetexts.h"
#include "discovery.h"
#include "hexcodec.h"
#include "protocol.h"
#include "visibletext.h"

namespace kesta {

DeviceTreeModel::DeviceTreeModel(DeviceRegistry *devices, Discovery *discovery, QObject *parent)
    : QObject(parent)
    , m_devices(devices)
    , m_disc(discovery)
{
    connect(m_devices, &DeviceRegistry::deviceModeChanged, this, &DeviceTreeModel::onDeviceModeChanged);
    if (m_disc) {
        connect(m_disc, &Discovery::devicesChanged, this, &DeviceTreeModel::rebuild);
        // The count is taken when the adapter is reported, so this fires only when exactly one
        // entry exists then; with a second adapter or a hub with devices, nothing is sent.
        connect(m_disc, &Discovery::adapterRegistered, this, [this] {
            if (count() == 1)
                emit singleEntryConnected();
        });
        connect(m_disc, &Discovery::adapterRemoved, this, [this] {
            if (count() == 0)
                emit treeEmptied();
        });
    }
}

// Entries follow the order of nodes, and each node's parent index is copied unchanged, so it must
// point into this same sequence; hubs get no data and are therefore never selectable.
std::vector<DeviceEntry> DeviceTreeModel::buildEntries(const std::vector<DeviceNode> &nodes, const DeviceNames &names)
{
    std::vector<DeviceEntry> out;
    out.reserve(nodes.size());
    for (const DeviceNode &n : nodes) {
        DeviceEntry e;
        e.kind = n.kind;
        e.serial = n.serial;
        e.parent = n.parent;
        e.type = n.type;
        e.mode = n.mode;
        switch (n.kind) {
        case DeviceNode::Kind::Converter:
            e.text = QStringLiteral("DIRUvIdoruvivo_") + serialText(n.serial);
            e.icon = QStringLiteral("pr");
            e.data = n.serial;
            break;
        case DeviceNode::Kind::Hub:
            e.text = QStringLiteral("RAV2IDI_") + serialText(n.serial);
            e.icon = QStringLiteral("hub");
            break;
        case DeviceNode::Kind::HubDevice:
            e.text = visibleText(names.displayName(n.serial));
            // The hub's table value pn picks the icon: 1 gives "2", anything else "1"; a nonzero
            // mode adds '_', e.g. pn 1 with mode 3 gives "2_".
            e.icon = n.pn == 1 ? QStringLiteral("2") : QStringLiteral("1");
            if (n.mode != 0)
                e.icon += QLatin1Char('_');
            e.data = n.serial;
            break;
        case DeviceNode::Kind::Device:
            e.text = visibleText(names.displayName(n.serial));
            e.icon = n.mode != 0 ? QStringLiteral("0_") : QStringLiteral("0");
            e.data = n.serial;
            break;
        }
        out.push_back(std::move(e));
    }
    return out;
}

void DeviceTreeModel::rebuild()
{
    // The names are reloaded at every rebuild; without a loader the table is empty and entries
    // show what displayName gives for an unnamed serial.
    m_names = DeviceNames(m_loadNames ? m_loadNames() : std::vector<DeviceName>{});
    // Read before the entries are cleared, because selectedSerial looks the serial up in
    // m_entries.
    const std::optional<quint32> remembered = selectedSerial();

    m_entries.clear();
    m_selected = -1;
    // Hubs whose table is stale are read first.
    if (m_disc)
        m_disc->readStaleTables();
    m_entries = buildEntries(m_devices->nodes(), m_names);

    int chosen = -1;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const DeviceEntry &e = m_entries[size_t(i)];
        if (!e.selectable())
            continue;
        // With nothing remembered, the first selectable entry wins; otherwise only the entry
        // carrying the same serial.
        if (!remembered || *e.data == *remembered) {
            chosen = i;
            break;
        }
    }
    // When the remembered device is gone the selection falls to index 0; with nothing remembered
    // and no selectable entry it stays -1.
    if (chosen >= 0)
        m_selected = chosen;
    else if (remembered && !m_entries.empty())
        m_selected = 0;
    emit rebuilt();
    emit selectionChanged(m_selected);
    // E.g. serial 0x1234 was selected and its adapter went: the selection falls to entry 0, and
    // this reports 0x1234 together with entry 0's serial, or nullopt.
    if (const std::optional<quint32> now = selectedSerial(); remembered && now != remembered)
        emit selectionMovedByItself(*remembered, now);
}

bool DeviceTreeModel::select(int index)
{
    // -1 clears the selection; choosing the index already selected returns true without a signal.
    if (index < -1 || index >= count())
        return false;
    if (index >= 0 && !m_entries[size_t(index)].selectable())
        return false;
    if (index == m_selected)
        return true;
    m_selected = index;
    emit selectionChanged(m_selected);
    return true;
}

const DeviceEntry *DeviceTreeModel::selectedEntry() const
{
    if (m_selected < 0 || m_selected >= count())
        return nullptr;
    return &m_entries[size_t(m_selected)];
}

std::optional<quint32> DeviceTreeModel::selectedSerial() const
{
    const DeviceEntry *e = selectedEntry();
    if (!e)
        return std::nullopt;
    return e->data;
}

std::optional<DeviceInfo> DeviceTreeModel::selectedInfo() const
{
    const std::optional<quint32> sn = selectedSerial();
    // Looked up in the registry on every call, so the type and mode are the current ones, not
    // those copied into the entry.
    return sn ? m_devices->find(*sn) : std::nullopt;
}

quint16 DeviceTreeModel::selectedType() const
{
    const std::optional<DeviceInfo> d = selectedInfo();
    return d ? d->type : 0;
}

quint8 DeviceTreeModel::selectedMode() const
{
    const std::optional<DeviceInfo> d = selectedInfo();
    return d ? d->mode : 0;
}

QString DeviceTreeModel::toolTip(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const DeviceEntry &e = m_entries[size_t(index)];
    // Finds the adapter's port by a linear search of the registry's adapters; empty when no
    // adapter has that serial.
    const auto portOf = [this](quint32 adapterSerial) {
        for (int i = 0; i < m_devices->adapterCount(); ++i)
            if (m_devices->adapterAt(i).serial == adapterSerial)
                return m_devices->adapterAt(i).portName;
        return QString();
    };
    QStringList lines;
    if (e.kind == DeviceEntry::Kind::Hub) {
        lines << tr("Концентратор %1").arg(serialText(e.serial));
        int behind = 0;
        for (const DeviceEntry &d : m_entries)
            behind += d.parent == index ? 1 : 0;
        lines << tr("Устройств за ним: %1").arg(behind);
        lines << tr("Порт: %1").arg(portOf(e.serial));
        return lines.join(QLatin1Char('\n'));
    }
    const QString name = m_names.nameFor(e.serial);
    if (!name.isEmpty())
        lines << tr("Имя: %1").arg(visibleText(name));
    lines << tr("Серийный номер: %1").arg(serialText(e.serial));
    const std::optional<Device> device = m_devices->device(e.serial);
    lines << tr("Тип: %1").arg(deviceTypeText(e.type));
    if (device && proto::reportsAccessPointMode(device->type))
        lines << tr("Точки доступа: %1").arg(accessPointsText(device->accessPointMode, device->modeAnswered));
    if (device && device->workingMode)
        lines << tr("Режим работы: %1").arg(workingModeText(device->workingMode));
    if (e.kind == DeviceEntry::Kind::HubDevice) {
        // The hub's table byte picks the icon "1" or "2": the CAN line it is on.
        lines << tr("Линия CAN концентратора: %1").arg(e.icon.startsWith(QLatin1Char('2')) ? 2 : 1);
        if (e.parent >= 0)
            lines << tr("Концентратор: %1, порт %2")
                         .arg(serialText(m_entries[size_t(e.parent)].serial), portOf(m_entries[size_t(e.parent)].serial));
    } else {
        // The device's adapter port; when the registry has no record of the device, the entry's
        // own serial is used in its place.
        lines << tr("Порт: %1").arg(portOf(device ? device->adapterSerial : e.serial));
    }
    return lines.join(QLatin1Char('\n'));
}

void DeviceTreeModel::onDeviceModeChanged(quint32 serial, quint8 mode)
{
    for (DeviceEntry &e : m_entries) {
        // Entries without data (hubs) and converters are skipped, so "pr" and "hub" never gain
        // '_'; no signal is sent, so views pick up the new icon when they next read the entries.
        if (e.data && *e.data == serial && e.kind != DeviceEntry::Kind::Converter) {
            e.mode = mode;
            const bool variant = e.icon.endsWith(QLatin1Char('_'));
            if (mode != 0 && !variant)
                e.icon += QLatin1Char('_');
            else if (mode == 0 && variant)
                e.icon.chop(1);
        }
    }
}

} // namespace kesta
