// Radio / barrier records from a device: any 40 bytes decode without a
// crash; the page's settings encode to a record or refuse with one of the
// known messages; a record as written reads back into settings that write
// the same record again. The bytes after the record choose another format
// and a few edits, as an operator would after a read.

#include "radioform.h"
#include "radiorecord.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace kesta;

namespace {

QString hexOf(const uint8_t *data, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    QString s(qsizetype(2 * n), Qt::Uninitialized);
    for (size_t i = 0; i < n; ++i) {
        s[qsizetype(2 * i)] = QLatin1Char(digits[data[i] >> 4]);
        s[qsizetype(2 * i + 1)] = QLatin1Char(digits[data[i] & 15]);
    }
    return s;
}

// The edits an operator can make: a list index within its list.
void edit(RadioSettings &s, uint8_t what, uint8_t value)
{
    const int v = value;
    switch (what % 16) {
    case 0: s.barrier.closeOutput = v % 4; break;
    case 1: s.barrier.mode = v % 2; break;
    case 2: s.lightsBarrier.loop1Line = v % 7; break;
    case 3: s.lightsBarrier.light1 = v % 9; break;
    case 4: s.lightsBarrier.light2 = v % 9; break;
    case 5: s.lightsBarrier.photocellLine = v % 7; break;
    case 6: s.gate.photocellLine[v & 1] = (v >> 1) % 6; break;
    case 7: s.gate.loopLine[v % 3] = (v / 3) % 6; break;
    case 8: s.gate.mode[v & 1] = (v >> 1) & 1; break;
    case 9: s.gate.openOutput[v & 1] = (v >> 1) % 4; break;
    case 10: s.gate.closeOutput[v & 1] = (v >> 1) % 4; break;
    case 11: s.loop1Line = v % 7; break;
    case 12: s.loop2Line = v % 7; break;
    case 13: s.relay[v % 4].time = double(v) * 2.37 - 10.0; break;
    case 14: s.lightsBarrier.loop2Line = v % 7; break;
    case 15: s.gate.light2 = v % 9; break;
    }
}

void checkRefusal(const QString &refusal)
{
    static const QStringList known = radio::refusals();
    if (!known.contains(refusal))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The raw input as a record text: anything that is not 80 hex digits is refused.
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    if (radio::settingsFromRecord(text))
        (void)radio::describeRadioRecord(text);

    if (size < size_t(radio::kRecordBytes))
        return 0;
    const QString record = hexOf(data, radio::kRecordBytes);
    RadioForm f = radio::initialForm();
    if (!radio::decode(f, record))
        abort();

    // Another format and some edits from the bytes after the record.
    const uint8_t *extra = data + radio::kRecordBytes;
    const size_t extraSize = size - radio::kRecordBytes;
    // The description costs more than the rest together: for some records only.
    if (extraSize == 0 || (extra[0] & 0x80))
        (void)radio::describeRadioRecord(record);
    if (extraSize > 0) {
        f.s.format = int(extra[0] % 6) - 1;
        radio::refresh(f);
    }
    for (size_t i = 1; i + 1 < extraSize && i < 33; i += 2)
        edit(f.s, extra[i], extra[i + 1]);

    const EncodeResult first = radio::encode(f);
    if (!first.ok()) {
        checkRefusal(first.refusal);
        return 0;
    }
    const QString &element = *first.text;
    if (f.s.format < 0) {
        if (element.size() != 4 + 78 || !element.startsWith(QLatin1String("2327")))
            abort();
        return 0;
    }
    if (element.size() != 4 + radio::kRecordHexChars || !element.startsWith(QLatin1String("2328")))
        abort();
    // What was written reads back as settings that write the same record.
    RadioForm again = radio::initialForm();
    if (!radio::decode(again, element.mid(4)) || again.s.format != f.s.format)
        abort();
    const EncodeResult twice = radio::encode(again);
    if (twice.text != first.text)
        abort();
    return 0;
}
