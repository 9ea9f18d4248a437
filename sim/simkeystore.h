#pragma once
// What the device's command handlers need of its key memory: numbers with
// their type codes. The key memory proper (limits, CRC groups, the read
// stream) implements this for the devices; SimKeySet is the plain form.

#include <QtGlobal>
#include <optional>

namespace kesta::sim {

class SimKeyStore
{
public:
    virtual ~SimKeyStore() = default;
    // Stores the number with this type (a stored number takes the new type).
    // False when the memory has no room for it.
    virtual bool addKey(quint64 number, quint8 type) = 0;
    // Removes the number; with a type, only when it is stored with that type.
    // False when there was nothing to remove.
    virtual bool removeKey(quint64 number, std::optional<quint8> type) = 0;
    virtual bool containsKey(quint64 number, std::optional<quint8> type = std::nullopt) const = 0;
    virtual int keyCount() const = 0;
};

} // namespace kesta::sim
