// Frames and tag lists as bytes over arbitrary input: a frame that is read
// goes back to the same bytes, and the byte reader finds exactly what the
// HexText tag reader finds in the same list.

#include "frame.h"
#include "hexcodec.h"
#include "taglist.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const quint8 tag = data[0];
    const QByteArray raw(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    if (const std::optional<kesta::Frame> f = kesta::Frame::fromWire(raw); f && f->toWire() != raw)
        __builtin_trap();

    const kesta::TagList tags(raw);
    const QString text = kesta::hexFromBytes(raw);
    if (kesta::TagList::fromHex(text) != tags || tags.toHex() != text)
        __builtin_trap();
    const QList<QByteArray> values = tags.values(tag);
    const QStringList expected = kesta::tagValueTexts(tag, text, false);
    if (values.size() != expected.size())
        __builtin_trap();
    for (qsizetype i = 0; i < values.size(); ++i)
        if (kesta::hexFromBytes(values[i]) != expected[i])
            __builtin_trap();
    if (tags.value(tag) != values.value(0) || tags.contains(tag) != !values.isEmpty())
        __builtin_trap();
    if (tags.result().has_value() != (tags.value(0x04).size() == 2))
        __builtin_trap();
    if (tags.u32be(tag).has_value() != (values.value(0).size() == 4))
        __builtin_trap();
    return 0;
}
