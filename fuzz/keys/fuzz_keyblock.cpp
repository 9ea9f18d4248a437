// The key-block decoder over arbitrary answers: bytes as HexText (the form
// the exchange hands over), checked against a plain reading of the bytes, and
// arbitrary text, which must not be read past or taken for more keys than it
// can hold.

#include "hexcodec.h"
#include "keyblockdecoder.h"
#include "taglist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kesta;
using namespace kesta::keys;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

quint64 le(const uint8_t *p, int n)
{
    quint64 v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// The blocks as the controller builds them, read straight from the bytes.
void reference(const uint8_t *b, size_t n, TAkeyList &out)
{
    if (n < 2)
        return;
    const int kind = b[0] & 0x0F;
    if (kind == 0x8 || kind == 0xD) {
        const int width = kind == 0x8 ? 8 : 4;
        const size_t avail = std::min<size_t>(b[1], n - 2);
        for (size_t i = 0; i + width <= avail; i += size_t(width))
            out.push_back({quint8(kind == 0x8 ? 1 : 8), le(b + 2 + i, width)});
    } else if (kind == 0x6) {
        const int width = (b[1] & 0x0F) == 5 ? 4 : 8;
        for (size_t at = 0; at + size_t(3 + width) <= n; at += size_t(3 + width))
            out.push_back({b[at + 2], le(b + at + 3, width)});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static TAkeyList keys;
    static TAkeyList expected;
    keys.assign(1, Akey{3, 42}); // keys are appended after what is there
    expected.clear();

    const uint8_t *body = data + 1;
    const size_t n = size - 1;
    if (data[0] & 1) {
        const QString text = QString::fromLatin1(reinterpret_cast<const char *>(body), qsizetype(n));
        const QByteArray bytes = TagList::fromHex(text).bytes();
        const int got = decodeKeyBlock(bytes, keys);
        check(got >= 0 && size_t(got) == keys.size() - 1);
        check(size_t(got) <= size_t(text.size()) / 8); // a key needs 4 bytes of hex at least
        check(keys.front() == (Akey{3, 42}));
        if (got > 0)
            check(isKeyBlock(bytes));
        return 0;
    }
    const QString hex = hexFromBytes(QByteArray::fromRawData(reinterpret_cast<const char *>(body), qsizetype(n)));
    const QByteArray bytes = TagList::fromHex(data[0] & 2 ? hex.toLower() : hex).bytes();
    const int got = decodeKeyBlock(bytes, keys);
    reference(body, n, expected);
    check(size_t(got) == expected.size());
    check(std::equal(expected.begin(), expected.end(), keys.begin() + 1));
    check(isKeyBlock(bytes) == (n >= 1 && ((body[0] & 0x0F) == 0x6 || (body[0] & 0x0F) == 0x8 || (body[0] & 0x0F) == 0xD)));
    return 0;
}
