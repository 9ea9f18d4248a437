/*
 * Builds a byte table at compile time by reflected bitwise shifting; keyCrcGroup folds the
 * number's bytes through it, least significant first, starting from 0.
 */
#include "keycrc.h"

#include <array>

namespace kesta::keys {

namespace {

constexpr std::array<quint8, 256> makeTable()
{
    std::array<quint8, 256> t{};
    for (int i = 0; i < 256; ++i) {
        unsigned c = unsigned(i);
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ 0x0C : c >> 1;
        t[size_t(i)] = quint8(c);
    }
    return t;
}

constexpr std::array<quint8, 256> kTable = makeTable();

} // namespace

quint8 keyCrcGroup(quint64 number, int bytes)
{
    // Any size other than 8 or 4 returns 0, which is also a valid group.
    if (bytes != 8 && bytes != 4)
        return 0;
    quint8 c = 0;
    for (int i = 0; i < bytes; ++i)
        c = kTable[quint8(c ^ quint8(number >> (8 * i)))];
    return c;
}

} // namespace kesta::keys
