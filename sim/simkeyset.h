#pragma once
// A key memory without limits: numbers and their type codes.

#include "simkeystore.h"

#include <map>

namespace kesta::sim {

class SimKeySet : public SimKeyStore
{
public:
    bool addKey(quint64 number, quint8 type) override;
    bool removeKey(quint64 number, std::optional<quint8> type) override;
    bool containsKey(quint64 number, std::optional<quint8> type = std::nullopt) const override;
    int keyCount() const override { return int(m_keys.size()); }
    void clear() { m_keys.clear(); }
    const std::map<quint64, quint8> &keys() const { return m_keys; }

private:
    std::map<quint64, quint8> m_keys;
};

} // namespace kesta::sim
