// The tag reader over arbitrary text, with and without frame header: one
// walk over the input for all of its values, then the conversions on each.

#include "hexcodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const quint8 tag = data[0];
    const quint8 flags = data[1];
    // The bytes as HexText (the usual form) or as raw text (any characters).
    const QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const QString packet = (flags & 1) ? kesta::hexFromBytes(raw) : QString::fromLatin1(raw);
    const bool withHeader = flags & 2;
    const QStringList all = kesta::tagValueTexts(tag, packet, withHeader);
    // The single value is the first of them (its walk stops there).
    if (!all.isEmpty() && kesta::tagValueText(tag, packet, withHeader) != all.first())
        __builtin_trap();
    // The conversions on the first few values: more of them find nothing new.
    for (const QString &v : all.mid(0, 4)) {
        (void)kesta::numberFromHex(v);
        (void)kesta::reverseHexBytes(v);
        (void)kesta::cp1251TextFromHex(v);
        if (kesta::bytesFromHex(v).size() != v.size() / 2)
            __builtin_trap();
    }
    return 0;
}
