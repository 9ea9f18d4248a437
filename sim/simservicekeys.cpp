/*
 * Decodes the two service forms of a single-key write and the single-key erase, checks type and
 * number, and applies them to a SimKeyMemory, returning the result code SimKeyStore sends back. A
 * write chooses its list by type and width: type-1 8-byte keys go to cards, type 8 to radio fobs,
 * and everything else to system keys.
 */
#include "simservicekeys.h"

#include "simkeystore.h"

namespace kesta::sim {

using namespace packet;

namespace {
constexpr quint8 kTagType = 0x01;
constexpr quint8 kTagNumber = 0x02;
constexpr quint8 kTagTypeNumber = 0x06;
constexpr quint8 kTagCheckFirst = 0x09;
constexpr quint8 kTagAccessPoint = 0x20;

constexpr quint8 kCard = 1;
constexpr quint8 kRadioFob = 8;
constexpr quint8 kMaxType = 10;

// Little-endian number of 4 or 8 bytes.
quint64 readLe(const QByteArray &bytes)
{
    quint64 n = 0;
    for (int i = int(bytes.size()) - 1; i >= 0; --i)
        n = (n << 8) | quint8(bytes[i]);
    return n;
}
} // namespace

quint16 SimServiceKeys::write(const QList<SimTag> &tags, SimKeyMemory &mem, const SimKeyLimits &limits)
{
    quint8 type = 0;
    quint64 number = 0;
    bool radio = false;
    const auto typeNumber = find(tags, kTagTypeNumber);
    const auto typeAlone = find(tags, kTagType);
    const auto numberAlone = find(tags, kTagNumber);
    // The combined element wins when present; a 5-byte value carries a 4-byte number and marks the
    // key as radio.
    if (typeNumber) {
        if (typeNumber->size() != 9 && typeNumber->size() != 5)
            return SimKeyStore::kBadData;
        type = quint8(typeNumber->at(0));
        number = readLe(typeNumber->mid(1));
        radio = typeNumber->size() == 5;
    } else if (typeAlone || numberAlone) {
        if (!typeAlone || typeAlone->size() != 1 || !numberAlone || numberAlone->size() != 8)
            return SimKeyStore::kBadData;
        type = quint8(typeAlone->at(0));
        number = readLe(*numberAlone);
        // The separate form always carries 8 number bytes, so radio is decided by type: 8, 9 and
        // 10.
        radio = type >= kRadioFob;
    } else {
        // "0601" alone ends a bulk write.
        for (const SimTag &t : tags)
            if (t.tag != kTagAccessPoint)
                return SimKeyStore::kBadData;
        return 0;
    }
    // Type 0 or above 10 is bad data, as is a radio number needing more than 32 bits, e.g. type 9
    // with 0x100000000.
    if (type < kCard || type > kMaxType || (radio && number > 0xFFFFFFFFull))
        return SimKeyStore::kBadData;
    // The check runs only when the 09 element is exactly the byte 01, and it searches every list
    // whatever the type.
    if (const auto check = find(tags, kTagCheckFirst); check && *check == QByteArray(1, '\x01') && mem.contains(number))
        return kAlreadyStored;
    bool stored = false;
    // A type-1 key in the 4-byte form is not a card; it reaches addSystem as a radio system key.
    if (type == kCard && !radio)
        stored = mem.addOrdinary({number}, limits);
    else if (type == kRadioFob)
        stored = mem.addRadio({number}, limits);
    else
        stored = mem.addSystem(type, number, radio, limits);
    return stored ? 0 : SimKeyStore::kMemoryFull;
}

quint16 SimServiceKeys::erase(const QList<SimTag> &tags, SimKeyMemory &mem)
{
    const auto n = find(tags, kTagNumber);
    if (!n || n->size() != 8)
        return SimKeyStore::kBadData;
    std::optional<quint8> type;
    if (const auto t = find(tags, kTagType)) {
        if (t->size() != 1)
            return SimKeyStore::kBadData;
        type = quint8(t->at(0));
    }
    // Without a type element, the number is removed from whatever kind stores it.
    return mem.remove(readLe(*n), type) ? 0 : kNotStored;
}

} // namespace kesta::sim
