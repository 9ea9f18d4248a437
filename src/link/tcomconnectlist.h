#pragma once
// The ordered list of registered adapters; owns its records.

#include "tcomconnect.h"

#include <memory>
#include <vector>

namespace kesta {

class TComConnectList
{
public:
    int count() const { return int(m_items.size()); }
    TComConnect *at(int i) const { return m_items.at(size_t(i)).get(); }
    void append(std::unique_ptr<TComConnect> rec) { m_items.push_back(std::move(rec)); }
    std::unique_ptr<TComConnect> takeAt(int i);
    void clear() { m_items.clear(); }

    int indexOfPort(const QString &portname) const;
    int indexOfPort(const QSerialPort *port) const;
    TComConnect *findBySerial(quint32 serial) const; // the record whose own serial this is
    // The record through which a device is reached (hub listing it, or its own adapter).
    TComConnect *findReaching(quint32 serial) const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<TComConnect>> m_items;
};

} // namespace kesta
