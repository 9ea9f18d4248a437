#pragma once
// The operator's names for devices (the table of dvsnames.db) and the
// lookups on it.

#include <QString>
#include <vector>

namespace kesta {

struct DeviceName
{
    quint32 sn = 0;
    QString name;
};

class DeviceNames
{
public:
    DeviceNames() = default;
    explicit DeviceNames(std::vector<DeviceName> table)
        : m_table(std::move(table))
    {
    }

    const std::vector<DeviceName> &table() const { return m_table; }

    // The name of the first entry for this serial, "" when there is none.
    QString nameFor(quint32 serial) const;
    // What a device is shown as: its name, or its serial as eight hex digits.
    QString displayName(quint32 serial) const;
    // The name for a serial given as HexText, or the text itself.
    QString nameOrSerialText(const QString &serialHex) const;

private:
    const DeviceName *find(quint32 serial) const;

    std::vector<DeviceName> m_table;
};

} // namespace kesta
