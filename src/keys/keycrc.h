#pragma once
// CRC group of a key number and the order in which keys are sent to a
// controller's key memory.

#include <QtEndian>
#include <QtGlobal>

namespace kesta::keys {

// CRC-4/G-704 (reflected, initial 0, no final XOR) over the number's `bytes`
// least significant bytes, least significant byte first: 8 bytes for card
// types, 4 for radio types. Any other size gives 0. Result 0..15.
quint8 keyCrcGroup(quint64 number, int bytes);

// Key of the order in which keys are written: by CRC group, then by the
// number's bytes as they are sent (least significant first), compared as
// unsigned bytes. Compare two keys' values with <.
inline quint64 keyWireOrder(quint64 number)
{
    return qbswap(number);
}

inline bool keyWriteOrderLess(quint8 crcA, quint64 numberA, quint8 crcB, quint64 numberB)
{
    if (crcA != crcB)
        return crcA < crcB;
    return keyWireOrder(numberA) < keyWireOrder(numberB);
}

} // namespace kesta::keys
