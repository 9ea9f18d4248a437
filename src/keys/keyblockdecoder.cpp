#include "keyblockdecoder.h"

#include "hexcodec.h"

namespace kesta::keys {

namespace {

constexpr quint8 kOrdinaryType = 1;
constexpr quint8 kRadioType = 8;

// The content's bytes, read in place; only the leading run of whole hex
// pairs counts, so that stray text can't be taken for numbers.
class HexBytes
{
public:
    explicit HexBytes(QStringView hex) : m_hex(hex)
    {
        qsizetype n = 0;
        while (2 * n + 1 < hex.size() && hexdigit(hex[2 * n]) >= 0 && hexdigit(hex[2 * n + 1]) >= 0)
            ++n;
        m_size = n;
    }
    qsizetype size() const { return m_size; }
    quint8 at(qsizetype i) const
    {
        return quint8(hexdigit(m_hex[2 * i]) << 4 | hexdigit(m_hex[2 * i + 1]));
    }
    // Unsigned number of `bytes` bytes from `pos`, least significant first.
    quint64 number(qsizetype pos, int bytes) const
    {
        quint64 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | at(pos + i);
        return v;
    }

private:
    QStringView m_hex;
    qsizetype m_size = 0;
};

int numbers(const HexBytes &b, int width, quint8 type, TAkeyList &keys)
{
    if (b.size() < 2)
        return 0;
    // The length byte counts the numbers' bytes; a block cut short yields
    // only the numbers that are there.
    const qsizetype avail = std::min<qsizetype>(b.at(1), b.size() - 2);
    const int count = int(avail / width);
    for (int i = 0; i < count; ++i)
        keys.push_back(Akey{type, b.number(2 + qsizetype(i) * width, width)});
    return count;
}

int typedRecords(const HexBytes &b, TAkeyList &keys)
{
    if (b.size() < 2)
        return 0;
    const int width = (b.at(1) & 0x0F) == 5 ? 4 : 8;
    const int recordSize = 3 + width;
    const int count = int(b.size() / recordSize);
    for (int i = 0; i < count; ++i) {
        const qsizetype at = qsizetype(i) * recordSize;
        keys.push_back(Akey{b.at(at + 2), b.number(at + 3, width)});
    }
    return count;
}

int kindOf(QStringView content)
{
    return content.size() > 1 ? hexdigit(content[1]) : -1;
}

} // namespace

bool isKeyBlock(QStringView content)
{
    const int kind = kindOf(content);
    return kind == 0x6 || kind == 0x8 || kind == 0xD;
}

int decodeKeyBlock(QStringView content, TAkeyList &keys)
{
    const int kind = kindOf(content);
    if (kind != 0x6 && kind != 0x8 && kind != 0xD)
        return 0;
    const HexBytes b(content);
    switch (kind) {
    case 0x8: return numbers(b, 8, kOrdinaryType, keys);
    case 0xD: return numbers(b, 4, kRadioType, keys);
    default: return typedRecords(b, keys);
    }
}

} // namespace kesta::keys
