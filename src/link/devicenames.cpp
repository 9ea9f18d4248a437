/*
 * Lookups scan the table in order, so when serials repeat the first entry wins.
 */
#include "devicenames.h"

#include "hexcodec.h"

namespace kesta {

const DeviceName *DeviceNames::find(quint32 serial) const
{
    for (const DeviceName &n : m_table)
        if (n.sn == serial)
            return &n;
    return nullptr;
}

QString DeviceNames::nameFor(quint32 serial) const
{
    const DeviceName *n = find(serial);
    return n ? n->name : QString();
}

QString DeviceNames::displayName(quint32 serial) const
{
    const QString n = nameFor(serial);
    return n.isEmpty() ? serialText(serial) : n;
}

QString DeviceNames::nameOrSerialText(const QString &serialHex) const
{
    // The parsed number is cut to 32 bits; with no match, the given text comes back unchanged
    // rather than reformatted.
    const DeviceName *n = find(quint32(numberFromHex(serialHex) & 0xFFFFFFFF));
    return n ? n->name : serialHex;
}

} // namespace kesta
