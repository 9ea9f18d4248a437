// Door records and configuration answers from a device: decoding and
// describing must never crash, and a decoded page must encode to a record
// that decodes to itself.

#include "configprotocol.h"
#include "doorform.h"
#include "doorrecord.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace kesta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const quint8 flags = data[0];
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const TagList answer = TagList::fromHex(text);

    for (quint16 type : {quint16(260), quint16(261), quint16(262)})
        (void)configproto::parseReadAnswer(answer, type);
    (void)configproto::parseResultAnswer(answer);
    (void)configproto::parseModeAnswer(answer);
    (void)parseTenths(text);

    const configproto::Outcome o = configproto::parseReadAnswer(answer, 260);
    const std::optional<DoorRecord> rec = DoorRecord::fromHex(o.ok() ? o.value : text);
    if (!rec)
        return 0;
    const int apMode = flags & 3;
    const bool twoAp = door::isTwoAp(apMode);
    DoorForm ap1 = door::initialAp1();
    DoorForm ap2 = door::initialAp2();
    const quint16 type = quint16(flags & 4 ? 263 : 260);
    door::selectPage(type, apMode, ap1, ap2);
    const bool second = (flags & 8) && twoAp;
    // Described as the command-line tool prints it: one line a field.
    if (door::describeDoorRecord(rec->toHex(), type, apMode, second).size() != DoorRecord::kBytes - 6)
        abort();
    DoorForm &f = second ? ap2 : ap1;
    auto decode = [&](const DoorRecord &r) {
        if (second)
            door::decodeAp2(f, r);
        else
            door::decodeAp1(f, r, twoAp);
    };
    decode(*rec);
    const EncodeResult first = second ? door::encodeAp2(f, twoAp) : door::encodeAp1(f, twoAp);
    if (!first.ok())
        return 0;
    if (first.text->size() != 4 + DoorRecord::kHexChars)
        abort();
    // What was written reads back as the same page.
    const std::optional<DoorRecord> again = DoorRecord::fromHex(first.text->mid(4));
    if (!again)
        abort();
    decode(*again);
    const EncodeResult twice = second ? door::encodeAp2(f, twoAp) : door::encodeAp1(f, twoAp);
    if (twice.text != first.text)
        abort();
    return 0;
}
