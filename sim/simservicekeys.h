#pragma once
// The device's side of the service key commands against its key memory:
//   0601 + 0101 type + 0208 number [+ 090101]   one key, type and number apart
//   0601 + 0609 type number        [+ 090101]   one key, type and number together
//                                               (0605 with a 4-byte number)
//   0601 alone                                  end of a bulk write
//   0C01 + 0208 number [+ 0101 type]            erase one key (any type without 0101)
// With 090101 a number that is stored already is refused (result 4). Erasing
// a number that is not stored (with that type) answers result 5; a memory
// without room for a key answers result 6.

#include "simkeystore.h"
#include "simpacket.h"

#include <QByteArray>
#include <optional>

namespace kesta::sim {

class SimServiceKeys
{
public:
    enum Result : quint16 { Ok = 0, BadData = 3, AlreadyStored = 4, NotStored = 5, MemoryFull = 6 };

    // The answer's tags, or nullopt when the command is not one of these.
    static std::optional<QByteArray> handle(quint8 cmd, const QList<SimTag> &tags, SimKeyStore &store);

private:
    static QByteArray write(const QList<SimTag> &tags, SimKeyStore &store);
    static QByteArray erase(const QList<SimTag> &tags, SimKeyStore &store);
};

} // namespace kesta::sim
