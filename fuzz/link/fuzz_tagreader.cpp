// The tag reader over arbitrary text, with and without frame header.

#include "hexcodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const quint8 tag = data[0];
    // Either the bytes as HexText (the usual form) or as raw text (any characters).
    const QByteArray raw(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString hex = kesta::bytestohex(raw);
    const QString text = QString::fromLatin1(raw);
    for (const QString &packet : {hex, text}) {
        const QString v = kesta::gettagvalue(tag, packet, false);
        const QStringList all = kesta::gettagvaluearray(tag, packet, true);
        (void)kesta::hextoint(v);
        (void)kesta::reversehex(v);
        (void)kesta::hextoansi(v);
        for (const QString &s : all)
            (void)kesta::hextobytes(s);
    }
    return 0;
}
