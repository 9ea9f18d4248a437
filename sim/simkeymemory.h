#pragma once
// One key memory of a simulated controller (the whole controller's, or one
// access point's): ordinary keys kept in 16 CRC groups with a shared overflow
// area, radio fobs, system keys and system radio fobs, and the blocks in
// which a key-memory read sends them back.

#include <QByteArray>
#include <QList>

#include <array>
#include <optional>
#include <vector>

namespace kesta::sim {

struct SimKeyLimits
{
    int ordinary = 15624;  // ordinary keys in all
    int perGroup = 868;    // places per CRC group
    int overflow = 1736;   // shared overflow places
    int system = 100;
    int systemRadio = 100;
    int radio = 65535;     // the program sets no limit; the simulator keeps one

    static SimKeyLimits wholeController() { return {}; }
    static SimKeyLimits accessPoint() { return {7812, 434, 868, 100, 100, 65535}; }
};

class SimKeyMemory
{
public:
    struct Key
    {
        quint64 number = 0;
        quint8 type = 1;
    };

    // Keys per read block: the largest that fit into one answer frame
    // behind a hub (payload at most 252 bytes).
    static constexpr int kCardsPerBlock = 30;
    static constexpr int kRadioPerBlock = 60;
    static constexpr int kSystemPerBlock = 21;
    static constexpr int kSystemRadioPerBlock = 34;

    // CRC-4/G-704 over the number's `bytes` least significant bytes.
    static quint8 crcGroup(quint64 number, int bytes);

    void erase();
    // False (nothing stored) when the memory has no room for them.
    bool addSystem(quint8 type, quint64 number, bool radio, const SimKeyLimits &limits);
    bool addOrdinary(const QList<quint64> &numbers, const SimKeyLimits &limits);
    bool addRadio(const QList<quint64> &numbers, const SimKeyLimits &limits);

    // Is the number stored (as a key of any kind)?
    bool contains(quint64 number) const;
    // Removes the number; with a type only where it is stored with that type
    // (cards are type 1, radio fobs type 8). False when nothing was removed.
    bool remove(quint64 number, std::optional<quint8> type);

    const std::vector<quint64> &ordinary() const { return m_ordinary; }
    const std::vector<quint64> &radio() const { return m_radio; }
    const std::vector<Key> &system() const { return m_system; }
    const std::vector<Key> &systemRadio() const { return m_systemRadio; }
    int total() const;

    // A plausible memory of `count` keys, the same for the same seed: mostly
    // cards with a few system keys, or for a radio controller mostly radio
    // fobs with some cards and system radio fobs.
    void fill(int count, quint64 seed, bool radioController, const SimKeyLimits &limits);

    // Key blocks in the order they are sent: system keys (06 09 …), system
    // radio fobs (06 05 …), cards (08 L …), radio fobs (0D L …).
    QList<QByteArray> readBlocks() const;

private:
    std::vector<quint64> m_ordinary;
    std::vector<quint64> m_radio;
    std::vector<Key> m_system;
    std::vector<Key> m_systemRadio;
    std::array<int, 16> m_perGroup{};
};

} // namespace kesta::sim
