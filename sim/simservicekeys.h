#pragma once
// The service key commands of a door or radio controller's key memory, as
// SimKeyStore hands them over (result codes in tag 0x04):
//   0601 + 0101 type + 0208 number [+ 090101]   one key, type and number apart
//   0601 + 0609 type number        [+ 090101]   one key, type and number together
//                                               (0605 with a 4-byte number)
//   0601 alone                                  end of a bulk write
//   0C01 + 0208 number [+ 0101 type]            erase one key (any type without 0101)
// Type 1 is a card, 8 a radio fob, the others system keys (9 and 10, and any
// type in a 0605 element, system radio fobs). With 090101 a number that is
// stored already is refused; erasing a number that is not stored (with that
// type) is refused too.

#include "simkeymemory.h"
#include "simpacket.h"

namespace kesta::sim {

class SimServiceKeys
{
public:
    static constexpr quint16 kAlreadyStored = 6;
    static constexpr quint16 kNotStored = 8;

    // "0601": stores one key, or ends a bulk write.
    static quint16 write(const QList<SimTag> &tags, SimKeyMemory &mem, const SimKeyLimits &limits);
    // "0C01": erases one key.
    static quint16 erase(const QList<SimTag> &tags, SimKeyMemory &mem);
};

} // namespace kesta::sim
