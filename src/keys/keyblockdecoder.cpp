/*
 * Decodes the key blocks of a key-memory answer into Akey records. kindOf picks the layout from
 * the low four bits of the first byte: plain number lists go through numbers with a fixed width
 * and type, typed records through typedRecords. Both read numbers with numberAt, append to the
 * caller's list and return how many they added.
 */
#include "keyblockdecoder.h"

#include <algorithm>

namespace kesta::keys {

namespace {

constexpr quint8 kOrdinaryType = 1;
constexpr quint8 kRadioType = 8;

// Unsigned number of `bytes` bytes from `pos`, least significant first.
quint64 numberAt(QByteArrayView b, qsizetype pos, int bytes)
{
    quint64 v = 0;
    // The last byte is shifted in first and ends up most significant: bytes 34 12 with a width of
    // 2 give 0x1234.
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | quint8(b[pos + i]);
    return v;
}

int numbers(QByteArrayView b, int width, quint8 type, TAkeyList &keys)
{
    if (b.size() < 2)
        return 0;
    // The length byte counts the numbers' bytes; a block cut short yields
    // only the numbers that are there.
    const qsizetype avail = std::min<qsizetype>(quint8(b[1]), b.size() - 2);
    const int count = int(avail / width);
    for (int i = 0; i < count; ++i)
        keys.push_back(Akey{type, numberAt(b, 2 + qsizetype(i) * width, width)});
    return count;
}

int typedRecords(QByteArrayView b, TAkeyList &keys)
{
    if (b.size() < 2)
        return 0;
    // Only the first record's length byte sets the width; the count comes from the whole content
    // size, so a trailing partial record is dropped and later length bytes are not read.
    const int width = (quint8(b[1]) & 0x0F) == 5 ? 4 : 8;
    const int recordSize = 3 + width;
    const int count = int(b.size() / recordSize);
    for (int i = 0; i < count; ++i) {
        const qsizetype at = qsizetype(i) * recordSize;
        keys.push_back(Akey{quint8(b[at + 2]), numberAt(b, at + 3, width)});
    }
    return count;
}

int kindOf(QByteArrayView content)
{
    // Empty content gives -1, which matches no kind.
    return content.isEmpty() ? -1 : quint8(content[0]) & 0x0F;
}

} // namespace

bool isKeyBlock(QByteArrayView content)
{
    const int kind = kindOf(content);
    return kind == 0x6 || kind == 0x8 || kind == 0xD;
}

int decodeKeyBlock(QByteArrayView content, TAkeyList &keys)
{
    switch (kindOf(content)) {
    case 0x8: return numbers(content, 8, kOrdinaryType, keys);
    case 0xD: return numbers(content, 4, kRadioType, keys);
    case 0x6: return typedRecords(content, keys);
    default: return 0;
    }
}

} // namespace kesta::keys
