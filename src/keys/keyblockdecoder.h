#pragma once
// Key blocks of a controller's answer to the key-memory read: the content of
// one answer after its command bytes and routing element, as bytes.
//
//   08 L n1 n2 …            card numbers, 8 bytes each   -> type 1
//   0D L n1 n2 …            radio numbers, 4 bytes each  -> type 8
//   06 09 T n(8) 06 09 …    typed records, 11 bytes each -> type T
//   06 05 T n(4) 06 05 …    typed records, 7 bytes each  -> type T
//
// Numbers travel least significant byte first. The kind is told by the low
// four bits of the first byte; the record size of a typed block by the low four
// bits of its first record's length byte (5: 7-byte records, else 11). A
// remainder too short for a whole number or record is dropped.

#include "keyentry.h"

#include <QByteArrayView>

namespace kesta::keys {

// True when the content is a key block (kind 6, 8 or D), as the exchange tells
// key blocks from the final answer.
bool isKeyBlock(QByteArrayView content);

// Appends the block's keys to `keys` as Akey{crc = type code, id = number};
// returns how many were appended (0 for anything that is not a key block).
int decodeKeyBlock(QByteArrayView content, TAkeyList &keys);

} // namespace kesta::keys
