#pragma once
// Plain key records that travel between the key table, key files, the
// command-line tool and a controller's key memory.

#include <QString>
#include <QtGlobal>
#include <vector>

namespace kesta::keys {

// One key as the table holds it: number, type code 1..10, note.
struct KeyEntry
{
    quint64 number = 0;
    quint8 type = 1;
    QString note;
    bool operator==(const KeyEntry &) const = default;
};

// A key on its way to or from a controller: `crc` is the key's CRC group when
// it is prepared for writing, and its type code when it was read from a
// controller.
struct Akey
{
    quint8 crc = 0;
    quint64 id = 0;
    bool operator==(const Akey &) const = default;
};

// The shared list of keys collected from a controller.
using TAkeyList = std::vector<Akey>;

} // namespace kesta::keys
