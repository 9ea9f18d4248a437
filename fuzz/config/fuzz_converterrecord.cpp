// Converter records from a device or an operator: checking, describing and
// decoding must never crash; a decoded page always keeps its Wiegand window
// (S + N + c <= L within the fields' limits), whatever the operator does next;
// what the page writes reads back as the same record and is never refused by
// the write rule of converter records.
//
// Input: a flag byte, then either the record as text (flag bit 0 clear) or
// 33 raw bytes taken as the record (bit 0 set); with bit 1 set the record is
// also described as the command-line tool prints it; with bit 2 set its
// first 16 characters are read as a keyboard sequence; then operator actions,
// two bytes each (at most 16, so that every input stays quick). The page's
// state carries over from one input to the next, as it does between reads.

#include "converterform.h"
#include "converterrecord.h"
#include "convertertext.h"
#include "hexcodec.h"
#include "keysequence.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace kesta;

namespace {

void check(bool ok)
{
    if (!ok)
        abort();
}

void checkWindow(const ConverterForm &f)
{
    const int c = converter::crcAllowance(f);
    check(f.length.value >= converter::kLengthMin && f.length.value <= converter::kLengthMax);
    check(f.shift.value >= 0 && f.shift.value <= f.shift.max);
    check(f.bits.value >= 1 && f.bits.value <= f.bits.max);
    check(f.bits.value + f.shift.value + c <= f.length.value);
}

// One operator action on the page.
void act(ConverterForm &f, quint8 op, quint8 value)
{
    switch (op % 6) {
    case 0:
        if (f.length.enabled)
            converter::setLength(f, value);
        break;
    case 1:
        converter::setShift(f, value);
        break;
    case 2:
        converter::setBits(f, value);
        break;
    case 3:
        if (f.crc.enabled) {
            f.crc.index = value % 2;
            converter::applyCrcRule(f);
        }
        break;
    case 4:
        f.format.index = value % 5;
        converter::applyFormatRule(f);
        break;
    default: {
        KeySequence s = KeySequence::fromField(f.prefix);
        s.setShift(value & 1);
        s.add(value);
        f.prefix = s.toField();
        check(f.prefix.size() == KeySequence::kHexChars);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ConverterForm form = converter::initial();
    if (size < 1)
        return 0;
    const quint8 flags = data[0];
    QString text;
    size_t used = 1;
    if (flags & 1) {
        const size_t n = std::min<size_t>(size - 1, ConverterRecord::kBytes);
        QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(n));
        bytes.append(QByteArray(ConverterRecord::kBytes - qsizetype(n), '\0'));
        text = hexFromBytes(bytes);
        used += n;
    } else {
        // A little more than a record is enough to reach every length check.
        const size_t n = std::min<size_t>(size - 1, ConverterRecord::kHexChars + 8);
        text = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(n));
        used = size;
    }

    const std::optional<QString> refusal = validateConverterRecord(text);
    if (flags & 2) {
        const QStringList lines = describeConverterRecord(text);
        check(lines.isEmpty() == !ConverterRecord::fromHex(text).has_value());
    }
    if (flags & 4) {
        const KeySequence seq = KeySequence::fromField(text.left(KeySequence::kHexChars));
        check(seq.count() <= KeySequence::kMaxKeys && seq.names().size() == seq.count());
        check(seq.toField().size() == KeySequence::kHexChars);
    }

    const std::optional<ConverterRecord> rec = ConverterRecord::fromHex(text);
    check(refusal || rec); // a record that can be written is a record
    if (!rec)
        return 0;
    converter::decode(form, *rec);
    checkWindow(form);
    const EncodeResult first = converter::encode(form);
    check(first.ok() && first.text->size() == 4 + ConverterRecord::kHexChars);
    // What was written reads back as the same page, and whatever the page
    // writes passes the rule that every write of a converter record passes.
    converter::decode(form, *ConverterRecord::fromHex(first.text->mid(4)));
    check(converter::encode(form).text == first.text);
    check(!validateConverterRecord(first.text->mid(4)));

    constexpr size_t kMaxActions = 16;
    for (size_t i = used; i + 1 < size && i < used + 2 * kMaxActions; i += 2) {
        act(form, data[i], data[i + 1]);
        checkWindow(form);
    }
    const EncodeResult after = converter::encode(form);
    check(after.ok() && !validateConverterRecord(after.text->mid(4)));
    return 0;
}
