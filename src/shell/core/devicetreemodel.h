#pragma once
// The device trees as the operator sees them (dvstree1, dvstree2): one entry
// per adapter and device with its text and icon name, the selected entry,
// the operator's names, and what every operation on "the selected device"
// asks first (its type, its access-point mode).
// No widgets: the tree boxes bind to it. It follows discovery: each change of
// the adapters rebuilds it, and it tells the pages when the site comes down
// to a single entry after a connect or to none after a removal.

#include "deviceregistry.h"
#include "devicenames.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kesta {

class Discovery;

struct DeviceEntry
{
    using Kind = DeviceNode::Kind;
    Kind kind = Kind::Device;
    QString text;                 // as shown: the name's control characters made visible
    QString icon;                 // "pr", "hub", "0", "0_", "1", "1_", "2", "2_"
    std::optional<quint32> data;  // the device's serial; none for a hub
    quint32 serial = 0;           // the device's, or the hub's own
    int parent = -1;              // index of the hub entry for devices behind a hub
    quint16 type = 0;
    quint8 mode = 0;
    bool selectable() const { return data.has_value(); }
};

class DeviceTreeModel : public QObject
{
    Q_OBJECT
public:
    // Loads the name table (called at every rebuild).
    using NamesLoader = std::function<std::vector<DeviceName>()>;

    // discovery may be null (no stale hub tables are read then).
    DeviceTreeModel(DeviceRegistry *devices, Discovery *discovery, QObject *parent = nullptr);

    void setNamesLoader(NamesLoader l) { m_loadNames = std::move(l); }

    DeviceRegistry *devices() const { return m_devices; }

    // Rebuilds the name table and the entries; keeps the selection where possible.
    void rebuild();

    const std::vector<DeviceEntry> &entries() const { return m_entries; }
    const DeviceNames &names() const { return m_names; }
    int count() const { return int(m_entries.size()); }
    int selectedIndex() const { return m_selected; }
    // Selects an entry (-1: nothing). Hub entries can't be selected.
    bool select(int index);
    const DeviceEntry *selectedEntry() const;
    std::optional<quint32> selectedSerial() const;

    quint16 selectedType() const;
    quint8 selectedMode() const;
    // What an entry is, one fact a line: name, serial, type in words, access
    // points, working mode once known, the CAN line of its hub, the adapter's
    // port. Made when asked, so it says what the site knows now.
    QString toolTip(int index) const;

    QString nameOrSerialText(const QString &serialHex) const { return m_names.nameOrSerialText(serialHex); }
    QString nameFor(quint32 serial) const { return m_names.nameFor(serial); }

    // Entries in tree order, built from the device nodes and a name table.
    static std::vector<DeviceEntry> buildEntries(const std::vector<DeviceNode> &nodes, const DeviceNames &names);

signals:
    void rebuilt();
    void selectionChanged(int index);
    // A rebuild moved the selection by itself: the device `before` left the
    // trees (its adapter went, its hub's table no longer lists it), and
    // `after` is selected now (nullopt: no device). Sent after
    // selectionChanged. An operator's choice never sends it.
    void selectionMovedByItself(quint32 before, std::optional<quint32> after);
    // An adapter has just been connected and the tree holds exactly one entry.
    void singleEntryConnected();
    // An adapter has gone and the tree is empty.
    void treeEmptied();

private:
    void onDeviceModeChanged(quint32 serial, quint8 mode);
    std::optional<DeviceInfo> selectedInfo() const;

    DeviceRegistry *m_devices;
    Discovery *m_disc;
    NamesLoader m_loadNames;
    DeviceNames m_names;
    std::vector<DeviceEntry> m_entries;
    int m_selected = -1;
};

} // namespace kesta
