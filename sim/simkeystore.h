#pragma once
// The key commands of a simulated door or radio controller: a key memory per
// access point, the commands that erase, write and read it, and the faults a
// test can ask for (sim/README.md, "Key memory").
//
//   0701 [200102]                      erase
//   0601 [200102] 06 09 T n(8)         one system key      (06 05 T n(4): system radio fob)
//   0B01 [200102] 08 L n(8)…           a batch of cards    (0D L n(4)…: radio fobs)
//   0B01 [200102]                      closes the batches of a group
//   05 01 01 01 FE [200102]            read: key blocks, then the final answer 04 02 00 00
//   0C01 [200102] 02 08 n(8) [01 01 T]  erase one key
//
// "0601" also takes the service forms (type and number as two elements, the
// check before writing 090101): SimServiceKeys.
//
// A batch holds keys of one CRC group only and at most 56 bytes of numbers:
// 7 cards or 14 radio fobs. The application sends at most 6 cards (5 with the
// access-point element) or 13 radio fobs (12 with it); the engineers' service
// tool sends 7 cards.

#include "simkeymemory.h"
#include "simpacket.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace kesta::sim {

struct SimKeyReply
{
    QList<QByteArray> answers; // tag lists in order; none: the device stays silent
    int gapMs = 0;             // pause before each answer after the first
    bool unplug = false;       // the adapter goes away instead of answering
};

class SimKeyStore
{
public:
    enum class Kind { Read, Erase, Single, Batch, Close, EraseOne };

    // Result codes of the key commands besides those of every command.
    static constexpr quint16 kBadData = 3;
    static constexpr quint16 kBatchRefused = 4; // mixed CRC groups, too many or no keys
    static constexpr quint16 kMemoryFull = 5;

    static constexpr int kBatchBytes = 56;

    static bool isKeyCommand(quint8 cmd);

    // One key command for memory `ap` (1 or 2). `wholeController`: the device
    // works without access points, and its one memory has the whole
    // controller's limits.
    SimKeyReply handle(quint8 cmd, const QList<SimTag> &tags, int ap, bool wholeController);

    SimKeyMemory &memory(int ap) { return m_memories[ap == 2 ? 1 : 0]; }
    const SimKeyMemory &memory(int ap) const { return m_memories[ap == 2 ? 1 : 0]; }

    // Faults, as the words after "keyfault SERIAL" (see sim/README.md).
    bool setFault(const QStringList &words, QString *error);
    QString faultText() const;

private:
    enum class FaultType { Error, Silence, Unplug };
    struct Fault
    {
        FaultType type = FaultType::Error;
        Kind kind = Kind::Batch;
        int nth = 1;
        int seen = 0;
        quint16 code = 0;
    };

    static std::optional<Kind> kindOf(quint8 cmd, const QList<SimTag> &tags);
    quint16 write(Kind kind, const QList<SimTag> &tags, SimKeyMemory &mem, const SimKeyLimits &limits);
    static quint16 batch(const QByteArray &numbers, bool radio, SimKeyMemory &mem,
                         const SimKeyLimits &limits);

    std::array<SimKeyMemory, 2> m_memories;
    std::vector<Fault> m_faults;
    int m_cutRead = -1; // blocks a read sends before it falls silent; -1: all
    int m_gapMs = 0;
};

} // namespace kesta::sim
