/*
 * Handles the key commands of a simulated controller. handle classifies the command and lets a
 * queued test fault take over; otherwise it answers a read with blocks or performs the write on
 * the memory of the given access point, under whole-controller or access-point limits. Faults are
 * armed from text words by setFault, counted per command kind in m_faults, and listed by
 * faultText; cutread and gap shape read answers only. Batch writes are decoded and checked here,
 * while single writes and single erases go to SimServiceKeys.
 */
#include "simkeystore.h"

#include "simservicekeys.h"

namespace kesta::sim {

using namespace packet;

namespace {

constexpr quint8 kCmdReadKeys = 0x05;
constexpr quint8 kCmdWriteSingle = 0x06;
constexpr quint8 kCmdErase = 0x07;
constexpr quint8 kCmdBatch = 0x0B;
constexpr quint8 kCmdEraseOne = 0x0C;
constexpr quint8 kTagResult = 0x04;
constexpr quint8 kTagTyped = 0x06;
constexpr quint8 kTagCards = 0x08;
constexpr quint8 kTagRadio = 0x0D;
constexpr quint8 kTagAccessPoint = 0x20;

QByteArray result(quint16 code)
{
    return element(kTagResult, le16(code));
}

// Little-endian: the byte at from+width-1 is shifted in first, so 02 01 00 00 reads as 0x0102; the
// caller must ensure from+width bytes exist.
quint64 readLe(const QByteArray &b, int from, int width)
{
    quint64 v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | quint8(b[from + i]);
    return v;
}

const char *kindName(SimKeyStore::Kind k)
{
    switch (k) {
    case SimKeyStore::Kind::Read: return "read";
    case SimKeyStore::Kind::Erase: return "erase";
    case SimKeyStore::Kind::Single: return "single";
    case SimKeyStore::Kind::Batch: return "batch";
    case SimKeyStore::Kind::Close: return "close";
    case SimKeyStore::Kind::EraseOne: return "eraseone";
    }
    return "?";
}

// Accepts exactly the lower-case names kindName produces.
std::optional<SimKeyStore::Kind> kindFromName(const QString &w)
{
    for (auto k : {SimKeyStore::Kind::Read, SimKeyStore::Kind::Erase, SimKeyStore::Kind::Single,
                   SimKeyStore::Kind::Batch, SimKeyStore::Kind::Close, SimKeyStore::Kind::EraseOne})
        if (w == QLatin1String(kindName(k)))
            return k;
    return std::nullopt;
}

// Base 10 only; anything that is not a plain number, or is above max, gives nullopt.
std::optional<uint> count(const QString &w, uint max)
{
    bool ok = false;
    const uint v = w.toUInt(&ok, 10);
    if (!ok || v > max)
        return std::nullopt;
    return v;
}

} // namespace

bool SimKeyStore::isKeyCommand(quint8 cmd)
{
    return cmd == kCmdReadKeys || cmd == kCmdWriteSingle || cmd == kCmdErase || cmd == kCmdBatch
        || cmd == kCmdEraseOne;
}

std::optional<SimKeyStore::Kind> SimKeyStore::kindOf(quint8 cmd, const QList<SimTag> &tags)
{
    switch (cmd) {
    case kCmdReadKeys: return Kind::Read;
    case kCmdErase: return Kind::Erase;
    case kCmdWriteSingle: return Kind::Single;
    case kCmdEraseOne: return Kind::EraseOne;
    case kCmdBatch:
        // 0B01 with a cards or radio element is a batch; without either it closes the group.
        return find(tags, kTagCards) || find(tags, kTagRadio) ? Kind::Batch : Kind::Close;
    default: return std::nullopt;
    }
}

SimKeyReply SimKeyStore::handle(quint8 cmd, const QList<SimTag> &tags, int ap, bool wholeController)
{
    SimKeyReply reply;
    const auto kind = kindOf(cmd, tags);
    if (!kind)
        return reply;

    // The first fault whose turn has come decides; each fires once.
    std::optional<Fault> fired;
    // Each fault of this kind advances its count even when an earlier one fires: two faults armed
    // for the 2nd batch both reach their turn on it, the first fires and both are removed.
    for (auto it = m_faults.begin(); it != m_faults.end();) {
        if (it->kind == *kind && ++it->seen == it->nth) {
            if (!fired)
                fired = *it;
            it = m_faults.erase(it);
        } else {
            ++it;
        }
    }
    if (fired && fired->type == FaultType::Unplug) {
        reply.unplug = true;
        return reply;
    }
    // Silence returns no answers and leaves the memory unchanged.
    if (fired && fired->type == FaultType::Silence)
        return reply;

    SimKeyMemory &mem = memory(ap);
    if (*kind == Kind::Read) {
        QList<QByteArray> blocks = mem.readBlocks();
        // A cut of 0 sends no block and no final answer; a cut at or past the number of blocks
        // counts as no cut.
        const bool cut = m_cutRead >= 0 && m_cutRead < blocks.size();
        if (cut)
            blocks = blocks.mid(0, m_cutRead);
        reply.answers = blocks;
        if (!cut)
            reply.answers << result(fired ? fired->code : 0);
        reply.gapMs = m_gapMs;
        return reply;
    }
    if (fired) { // an error result; nothing changes
        reply.answers << result(fired->code);
        return reply;
    }
    // Limits are chosen per call from the flag, so the same memory can be checked against either
    // set.
    const SimKeyLimits limits = wholeController ? SimKeyLimits::wholeController() : SimKeyLimits::accessPoint();
    reply.answers << result(write(*kind, tags, mem, limits));
    return reply;
}

quint16 SimKeyStore::write(Kind kind, const QList<SimTag> &tags, SimKeyMemory &mem, const SimKeyLimits &limits)
{
    switch (kind) {
    case Kind::Erase:
        mem.erase();
        return 0;
    case Kind::Close:
        return 0;
    case Kind::Single:
        return SimServiceKeys::write(tags, mem, limits);
    case Kind::EraseOne:
        return SimServiceKeys::erase(tags, mem);
    case Kind::Batch: {
        if (const auto cards = find(tags, kTagCards))
            return batch(*cards, false, mem, limits);
        // kindOf gives Batch only when one of the two elements is present, so without cards the
        // radio element exists.
        return batch(*find(tags, kTagRadio), true, mem, limits);
    }
    // Reads are answered in handle and do not reach here; they fall through to kBadData.
    case Kind::Read:
        break;
    }
    return kBadData;
}

quint16 SimKeyStore::batch(const QByteArray &numbers, bool radio, SimKeyMemory &mem,
                           const SimKeyLimits &limits)
{
    const int width = radio ? 4 : 8;
    // 57 bytes of cards is not a whole number of 8-byte keys and is bad data; 64 bytes is 8 cards,
    // more than the 7 that fit in kBatchBytes, and is refused.
    if (numbers.size() % width != 0)
        return kBadData;
    const int n = int(numbers.size() / width);
    const int most = kBatchBytes / width;
    if (n == 0 || n > most)
        return kBatchRefused;
    QList<quint64> keys;
    keys.reserve(n);
    for (int i = 0; i < n; ++i)
        keys << readLe(numbers, i * width, width);
    // The group is computed over the key's own width: 4 bytes for fobs and 8 for cards.
    const quint8 group = SimKeyMemory::crcGroup(keys[0], width);
    for (quint64 k : keys)
        if (SimKeyMemory::crcGroup(k, width) != group)
            return kBatchRefused;
    // All or nothing: when the memory lacks room, none of the batch is stored.
    const bool stored = radio ? mem.addRadio(keys, limits) : mem.addOrdinary(keys, limits);
    return stored ? 0 : kMemoryFull;
}

bool SimKeyStore::setFault(const QStringList &w, QString *error)
{
    const QString usage = QStringLiteral(
        "usage: keyfault SERIAL error KIND N [CODE] | silence KIND N | unplug KIND N | cutread BLOCKS | "
        "gap MS | off (KIND: read, erase, single, batch, close, eraseone)");
    if (w.isEmpty()) {
        *error = usage;
        return false;
    }
    // off drops every fault and resets cutread and gap to their idle values.
    if (w[0] == u"off" && w.size() == 1) {
        m_faults.clear();
        m_cutRead = -1;
        m_gapMs = 0;
        return true;
    }
    if ((w[0] == u"cutread" || w[0] == u"gap") && w.size() == 2) {
        // gap is capped at 600000 ms and cutread at 1000000 blocks; a cutread of 0 is accepted.
        const auto n = count(w[1], w[0] == u"gap" ? 600000 : 1000000);
        if (!n) {
            *error = QStringLiteral("bad number \"%1\"").arg(w[1]);
            return false;
        }
        (w[0] == u"gap" ? m_gapMs : m_cutRead) = int(*n);
        return true;
    }
    Fault f;
    if (w[0] == u"error" && (w.size() == 3 || w.size() == 4))
        f.type = FaultType::Error;
    else if (w[0] == u"silence" && w.size() == 3)
        f.type = FaultType::Silence;
    else if (w[0] == u"unplug" && w.size() == 3)
        f.type = FaultType::Unplug;
    else {
        *error = usage;
        return false;
    }
    const auto kind = kindFromName(w[1]);
    const auto nth = count(w[2], 10000000);
    // Without a CODE an error fault answers with result 7; an nth or code of 0 is rejected.
    const auto code = w.size() == 4 ? count(w[3], 0xFFFF) : std::optional<uint>(7);
    if (!kind || !nth || *nth == 0 || !code || *code == 0) {
        *error = usage;
        return false;
    }
    f.kind = *kind;
    f.nth = int(*nth);
    f.code = quint16(*code);
    m_faults.push_back(f);
    return true;
}

QString SimKeyStore::faultText() const
{
    QStringList parts;
    for (const Fault &f : m_faults) {
        const char *type = f.type == FaultType::Error ? "error" : f.type == FaultType::Silence ? "silence" : "unplug";
        // The number shown is nth minus seen, the matching commands still to come before the fault
        // fires, e.g. error:batch:2:7.
        QString s = QStringLiteral("%1:%2:%3").arg(QLatin1String(type), QLatin1String(kindName(f.kind))).arg(f.nth - f.seen);
        if (f.type == FaultType::Error)
            s += QStringLiteral(":%1").arg(f.code);
        parts << s;
    }
    if (m_cutRead >= 0)
        parts << QStringLiteral("cutread:%1").arg(m_cutRead);
    if (m_gapMs > 0)
        parts << QStringLiteral("gap:%1").arg(m_gapMs);
    // Prints none when no fault, cut or gap is set.
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(u',');
}

} // namespace kesta::sim
