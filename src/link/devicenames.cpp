#include "devicenames.h"

#include "hexcodec.h"

namespace kesta {

const dvsname *DeviceNames::find(quint32 serial) const
{
    for (const dvsname &n : m_table)
        if (n.sn == serial)
            return &n;
    return nullptr;
}

QString DeviceNames::nameFor(quint32 serial) const
{
    const dvsname *n = find(serial);
    return n ? n->name : QString();
}

QString DeviceNames::displayName(quint32 serial) const
{
    const QString n = nameFor(serial);
    return n.isEmpty() ? serialText(serial) : n;
}

QString DeviceNames::getdvsname(const QString &serialHex) const
{
    const dvsname *n = find(quint32(numberFromHex(serialHex) & 0xFFFFFFFF));
    return n ? n->name : serialHex;
}

} // namespace kesta
