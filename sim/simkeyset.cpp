/*
 * Keeps keys in a map from number to type with no capacity, so each number holds exactly one type
 * at a time.
 */
#include "simkeyset.h"

namespace kesta::sim {

bool SimKeySet::addKey(quint64 number, quint8 type)
{
    // Writing a stored number replaces its type, so adding never fails.
    m_keys[number] = type;
    return true;
}

bool SimKeySet::removeKey(quint64 number, std::optional<quint8> type)
{
    const auto it = m_keys.find(number);
    // With a type, a number stored under another type stays and is reported as not removed.
    if (it == m_keys.end() || (type && it->second != *type))
        return false;
    m_keys.erase(it);
    return true;
}

bool SimKeySet::containsKey(quint64 number, std::optional<quint8> type) const
{
    const auto it = m_keys.find(number);
    return it != m_keys.end() && (!type || it->second == *type);
}

} // namespace kesta::sim
