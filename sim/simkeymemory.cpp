/*
 * Keeps the four key lists of one memory and enforces the capacity rules a SimKeyLimits gives.
 * Those rules cover counts of system keys, system radio keys and radio fobs, and for ordinary
 * cards a total plus a per-CRC-group count whose excess must fit a shared overflow area. The add
 * methods store a whole request or nothing. m_perGroup is the running per-group count of
 * m_ordinary: addOrdinary and remove keep it in step, and erase resets it. readBlocks turns the
 * stored lists into the answer blocks of a key read, and fill seeds a memory from a deterministic
 * generator.
 */
#include "simkeymemory.h"

#include "simpacket.h"

#include <algorithm>

namespace kesta::sim {

using namespace packet;

// Bytes are processed least significant first with right shifts, so after the last shift step the
// value is at most 0x0F and can index m_perGroup directly.
quint8 SimKeyMemory::crcGroup(quint64 number, int bytes)
{
    // Bit by bit on purpose: the application uses a table.
    unsigned c = 0;
    for (int i = 0; i < bytes; ++i) {
        c ^= unsigned(number >> (8 * i)) & 0xFF;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0x0C : c >> 1;
    }
    return quint8(c);
}

void SimKeyMemory::erase()
{
    m_ordinary.clear();
    m_radio.clear();
    m_system.clear();
    m_systemRadio.clear();
    // The group counts describe m_ordinary only, so they must be zeroed together with it or later
    // overflow checks would count keys that are gone.
    m_perGroup.fill(0);
}

int SimKeyMemory::total() const
{
    return int(m_ordinary.size() + m_radio.size() + m_system.size() + m_systemRadio.size());
}

bool SimKeyMemory::addSystem(quint8 type, quint64 number, bool radio, const SimKeyLimits &limits)
{
    std::vector<Key> &to = radio ? m_systemRadio : m_system;
    // The limit depends on which list was chosen; at the limit the key is refused and nothing
    // changes.
    if (int(to.size()) >= (radio ? limits.systemRadio : limits.system))
        return false;
    // A radio system key keeps only the low 32 bits of its number, matching the 4-byte form
    // readBlocks sends for it.
    to.push_back({radio ? quint64(quint32(number)) : number, type});
    return true;
}

bool SimKeyMemory::addOrdinary(const QList<quint64> &numbers, const SimKeyLimits &limits)
{
    // The whole batch is refused when it would pass the total, e.g. 15620 stored plus 5 new
    // against 15624.
    if (int(m_ordinary.size() + size_t(numbers.size())) > limits.ordinary)
        return false;
    // Counting happens on a copy, so a batch refused by the overflow check leaves m_perGroup
    // untouched.
    std::array<int, 16> perGroup = m_perGroup;
    for (quint64 n : numbers)
        ++perGroup[crcGroup(n, 8)];
    int overflow = 0;
    // Overflow is the sum of each group's excess over perGroup; with perGroup 868, groups at 870
    // and 869 need 3 overflow places, and the batch fails only when that sum passes
    // limits.overflow.
    for (int g : perGroup)
        overflow += std::max(0, g - limits.perGroup);
    if (overflow > limits.overflow)
        return false;
    m_perGroup = perGroup;
    m_ordinary.insert(m_ordinary.end(), numbers.begin(), numbers.end());
    return true;
}

bool SimKeyMemory::addRadio(const QList<quint64> &numbers, const SimKeyLimits &limits)
{
    if (int(m_radio.size() + size_t(numbers.size())) > limits.radio)
        return false;
    // Fobs are stored as their low 32 bits.
    for (quint64 n : numbers)
        m_radio.push_back(quint32(n));
    return true;
}

bool SimKeyMemory::contains(quint64 number) const
{
    const auto keyIs = [number](const Key &k) { return k.number == number; };
    // Ordinary and radio lists compare the stored number directly; system lists compare
    // Key::number whatever its type.
    return std::find(m_ordinary.begin(), m_ordinary.end(), number) != m_ordinary.end()
        || std::find(m_radio.begin(), m_radio.end(), number) != m_radio.end()
        || std::any_of(m_system.begin(), m_system.end(), keyIs)
        || std::any_of(m_systemRadio.begin(), m_systemRadio.end(), keyIs);
}

bool SimKeyMemory::remove(quint64 number, std::optional<quint8> type)
{
    const auto before = total();
    // Without a type every list is searched; type 1 reaches cards, type 8 radio fobs, and system
    // keys match only when stored with the given type.
    if (!type || *type == 1) {
        const auto from = std::remove(m_ordinary.begin(), m_ordinary.end(), number);
        // Only addOrdinary fills m_ordinary, and it counted each copy in this same group, so the
        // number of elements moved past `from` is subtracted before they are erased.
        m_perGroup[crcGroup(number, 8)] -= int(m_ordinary.end() - from);
        m_ordinary.erase(from, m_ordinary.end());
    }
    if (!type || *type == 8)
        m_radio.erase(std::remove(m_radio.begin(), m_radio.end(), number), m_radio.end());
    const auto keyIs = [&](const Key &k) { return k.number == number && (!type || k.type == *type); };
    m_system.erase(std::remove_if(m_system.begin(), m_system.end(), keyIs), m_system.end());
    m_systemRadio.erase(std::remove_if(m_systemRadio.begin(), m_systemRadio.end(), keyIs), m_systemRadio.end());
    // Success is judged by the total shrinking, so one call may remove the number from several
    // lists at once.
    return total() < before;
}

void SimKeyMemory::fill(int count, quint64 seed, bool radioController, const SimKeyLimits &limits)
{
    // The state depends only on the seed; next() advances it by a fixed step and mixes the result.
    quint64 state = seed ^ 0x9E3779B97F4A7C15ull;
    auto next = [&state] { // splitmix64
        quint64 z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    // Add results are not checked, so keys that do not fit are dropped and total() can end below
    // count.
    for (int i = 0; i < count; ++i) {
        const quint64 r = next();
        // r >> 24 leaves 40 bits and r >> 40 leaves 24; adding 1 keeps both numbers above zero.
        const quint64 card = 1 + (r >> 24);            // up to 40 bits, as card readers give
        const quint64 fob = 1 + (r >> 40);             // up to 24 bits
        if (radioController) {
            // In radio mode i = 7, 32, 57… give system radio fobs whose type alternates per run of
            // 25 (i = 7 gives 9, i = 32 gives 10); i % 4 == 1 gives cards; the rest are fobs.
            if (i % 25 == 7)
                addSystem(quint8(9 + (i / 25) % 2), fob, true, limits);
            else if (i % 4 == 1)
                addOrdinary({card}, limits);
            else
                addRadio({fob}, limits);
        } else if (i % 40 == 3) {
            // Every 40th key from i = 3 is a system card, its type cycling through 2..7 (i = 3
            // gives 2, i = 43 gives 3).
            addSystem(quint8(2 + (i / 40) % 6), card, false, limits);
        } else {
            addOrdinary({card}, limits);
        }
    }
}

QList<QByteArray> SimKeyMemory::readBlocks() const
{
    QList<QByteArray> blocks;
    // Each key becomes its own element: 06, length width+1, type, number; 21 system keys take
    // 21×11 = 231 bytes and 34 system radio fobs 34×7 = 238.
    auto typed = [&](const std::vector<Key> &keys, int width, int perBlock) {
        for (size_t from = 0; from < keys.size(); from += size_t(perBlock)) {
            QByteArray b;
            for (size_t i = from; i < std::min(keys.size(), from + size_t(perBlock)); ++i) {
                b.append(char(0x06));
                b.append(char(width + 1));
                b.append(char(keys[i].type));
                b.append(width == 8 ? le64(keys[i].number) : le32(quint32(keys[i].number)));
            }
            blocks << b;
        }
    };
    // One element per block: kind, byte length, then numbers back to back; 30 cards or 60 fobs
    // both give 2+240 bytes, so the length fits in one byte.
    auto plain = [&](const std::vector<quint64> &keys, quint8 kind, int width, int perBlock) {
        for (size_t from = 0; from < keys.size(); from += size_t(perBlock)) {
            const size_t to = std::min(keys.size(), from + size_t(perBlock));
            QByteArray b;
            b.append(char(kind));
            b.append(char((to - from) * size_t(width)));
            for (size_t i = from; i < to; ++i)
                b.append(width == 8 ? le64(keys[i]) : le32(quint32(keys[i])));
            blocks << b;
        }
    };
    // Empty lists add no blocks, so an empty memory yields an empty list.
    typed(m_system, 8, kSystemPerBlock);
    typed(m_systemRadio, 4, kSystemRadioPerBlock);
    plain(m_ordinary, 0x08, 8, kCardsPerBlock);
    plain(m_radio, 0x0D, 4, kRadioPerBlock);
    return blocks;
}

} // namespace kesta::sim
