/*
 * Owns the adapter records in order through unique_ptr. Lookups are linear and return the first
 * match, or -1 or nullptr when nothing matches. takeAt hands a record's ownership to the caller
 * and moves every later index down by one.
 */
#include "tcomconnectlist.h"

namespace kesta {

std::unique_ptr<TComConnect> TComConnectList::takeAt(int i)
{
    // i must be a valid index; it is not checked here.
    auto it = m_items.begin() + i;
    auto rec = std::move(*it);
    m_items.erase(it);
    return rec;
}

int TComConnectList::indexOfPort(const QString &portname) const
{
    for (int i = 0; i < count(); ++i)
        if (m_items[size_t(i)]->portname == portname)
            return i;
    return -1;
}

int TComConnectList::indexOfPort(const QSerialPort *port) const
{
    for (int i = 0; i < count(); ++i)
        if (m_items[size_t(i)]->com == port)
            return i;
    return -1;
}

TComConnect *TComConnectList::findBySerial(quint32 serial) const
{
    for (const auto &r : m_items)
        if (r->serial == serial)
            return r.get();
    return nullptr;
}

TComConnect *TComConnectList::findReaching(quint32 serial) const
{
    for (const auto &r : m_items) {
        // A hub matches by its own serial, and any record matches if it lists the serial among its
        // devices. The first record in list order wins.
        if (r->hubmode == 1 && r->serial == serial)
            return r.get();
        if (r->hasDevice(serial))
            return r.get();
    }
    return nullptr;
}

} // namespace kesta
