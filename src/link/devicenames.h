#pragma once
// The operator's names for devices (the table of dvsnames.db) and the
// lookups on it.

#include <QString>
#include <vector>

namespace kesta {

struct dvsname
{
    quint32 sn = 0;
    QString name;
};

class DeviceNames
{
public:
    DeviceNames() = default;
    explicit DeviceNames(std::vector<dvsname> table)
        : m_table(std::move(table))
    {
    }

    const std::vector<dvsname> &table() const { return m_table; }

    // The name of the first entry for this serial, "" when there is none.
    QString nameFor(quint32 serial) const;
    // What a device is shown as: its name, or its serial as eight hex digits.
    QString displayName(quint32 serial) const;
    // getdvsname: the name for a serial given as HexText, or the text itself.
    QString getdvsname(const QString &serialHex) const;

private:
    const dvsname *find(quint32 serial) const;

    std::vector<dvsname> m_table;
};

} // namespace kesta
