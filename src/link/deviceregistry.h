#pragma once
// The device registry: turns the adapter records into the entries of the
// device trees, tracks the selected entry and answers the questions every
// device operation asks first (serial, type, access-point mode, names).
// No widgets here; the tree boxes bind to it.

#include "comexchange.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kesta {

class Discovery;

struct dvsname
{
    quint32 sn = 0;
    QString name;
};

struct DeviceEntry
{
    enum class Kind { Converter, Hub, HubDevice, Device };
    Kind kind = Kind::Device;
    QString text;
    QString icon;                 // "pr", "hub", "0", "0_", "1", "1_", "2", "2_"
    std::optional<quint32> data;  // the device's serial; none for a hub
    int parent = -1;              // index of the hub entry for devices behind a hub
    quint16 type = 0;
    quint8 mode = 0;
    bool selectable() const { return data.has_value(); }
};

class DeviceRegistry : public QObject
{
    Q_OBJECT
public:
    // Loads the name table (called at every rebuild).
    using NamesLoader = std::function<std::vector<dvsname>()>;
    // Asks the operator for the access point: 1, 2, or 0 when the chooser was closed.
    using ApChooser = std::function<int()>;

    DeviceRegistry(ComExchange *exchange, Discovery *discovery, QObject *parent = nullptr);

    void setNamesLoader(NamesLoader l) { m_loadNames = std::move(l); }
    void setApChooser(ApChooser c) { m_chooser = std::move(c); }

    void FillDeviceLists();

    const std::vector<DeviceEntry> &entries() const { return m_entries; }
    const std::vector<dvsname> &names() const { return m_names; }
    int count() const { return int(m_entries.size()); }
    int selectedIndex() const { return m_selected; }
    // Selects an entry (-1: nothing). Hub entries can't be selected.
    bool select(int index);
    const DeviceEntry *selectedEntry() const;
    std::optional<quint32> selectedSerial() const;

    quint16 getcurtype() const;
    quint8 getcurmode() const;
    QString getmode() const;
    QString getdvsname(const QString &serialHex) const;
    // A device switched between one and two access points: its record and
    // its tree entry take the new mode. False when no record holds it.
    bool setDeviceMode(quint32 serial, quint8 mode);
    QString nameFor(quint32 serial) const;

    // Entries in device-tree order, built from the records and a name table.
    static std::vector<DeviceEntry> buildEntries(const TComConnectList &ports, const std::vector<dvsname> &names);

signals:
    void rebuilt();
    void selectionChanged(int index);

private:
    struct TypeMode
    {
        quint16 type = 0;
        quint8 mode = 0;
    };
    // Type and mode of a device as its record holds them.
    std::optional<TypeMode> lookup(quint32 serial) const;

    ComExchange *m_ex;
    Discovery *m_disc;
    NamesLoader m_loadNames;
    ApChooser m_chooser;
    std::vector<dvsname> m_names;
    std::vector<DeviceEntry> m_entries;
    int m_selected = -1;
};

} // namespace kesta
