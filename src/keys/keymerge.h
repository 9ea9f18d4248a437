#pragma once
// What the key table holds after a controller's keys were read: the keys read
// (in the order they came), either alone (the table was emptied first) or
// merged with the table's rows.

#include "keyentry.h"

#include <QStringList>
#include <vector>

namespace kesta::keys {

enum class KeyReadMode {
    Clearing, // the table was emptied before the read
    Merging,  // the keys read join the table's rows
};

struct KeyMergeResult
{
    // False when nothing was read in the merging mode: the table stays as it
    // was (notes included) and `rows` is empty. Otherwise `rows` is the whole
    // new table, sorted by number.
    bool tableReplaced = true;
    std::vector<KeyEntry> rows;
    int read = 0;          // keys the controller sent
    // A key is a number within its family: cards and system keys (types
    // 1..7), or radio fobs (8..10). A card and a fob with one number are two.
    int duplicates = 0;         // neighbouring pairs of one key (merging mode)
    int typeConflicts = 0;      // of those, pairs of cards whose types differed
    int radioTypeConflicts = 0; // ... pairs of radio fobs whose types differed
    int added = 0;         // numbers that were not in the table before
    int unknownTypes = 0;  // keys read with a type code outside 1..10, kept as type 1

    // The log lines that report the read (white), for a device name and the
    // access point's suffix.
    QStringList logLines(const QString &deviceName, const QString &suffix) const;
};

// The controller's keys (crc = type code, id = number) with the table's rows.
// Sorting (by number, cards before fobs) is stable, the controller's keys
// first and then the table's rows in table order, so that of several equal
// keys the controller's first is the one kept; its type becomes the plain
// type of its family (1 "Обычный ключ", 8 "Радиобрелок") when the key after
// it in that order has another type. Notes are not kept.
KeyMergeResult mergeReadKeys(const TAkeyList &controller, const std::vector<KeyEntry> &table,
                             KeyReadMode mode);

} // namespace kesta::keys
