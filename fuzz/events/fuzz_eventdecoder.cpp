// The event decoder over arbitrary tag lists: raw bytes as HexText (the form
// the receive path hands over) and arbitrary text. Checks that the one-pass
// field reader agrees with the tag reader and that every row is well formed.

#include "eventcsv.h"
#include "eventdecoder.h"
#include "eventstore.h"
#include "hexcodec.h"

#include <QDateTime>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kesta;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

// An event frame carries at most 252 bytes of tag list: a longer input
// tells nothing new and only slows the run down.
constexpr size_t kMaxInput = 2 * 252 + 1;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > kMaxInput)
        return 0;
    const QByteArray rest = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const TagList list = (data[0] & 1) ? TagList::fromHex(QString::fromLatin1(rest)) : TagList(rest);
    const QString tags = list.toHex();

    // The one-pass field reader agrees with the tag reader; the first byte
    // picks the field to compare, so one walk of the tag reader per input
    // checks each of the five over the run.
    const EventDecoder::Fields f = EventDecoder::readFields(list);
    switch ((data[0] >> 1) % 5) {
    case 0: check(hexFromBytes(f.code) == tagValueText(0x05, tags, false)); break;
    case 1: check(hexFromBytes(f.key) == tagValueText(0x02, tags, false)); break;
    case 2: check(hexFromBytes(f.serial) == tagValueText(0xFD, tags, false)); break;
    case 3: check(hexFromBytes(f.point) == tagValueText(0x20, tags, false)); break;
    default: check(hexFromBytes(f.type) == tagValueText(0xFF, tags, false)); break;
    }

    static const QDateTime at(QDate(2026, 12, 14), QTime(5, 6, 7));
    static const EventDecoder dec([](const QString &sn) { return sn; });
    const DecodedEvent ev = dec.decode(list, at);
    check(!ev.text.isEmpty());
    check(ev.controller.startsWith(hexFromBytes(f.serial)));
    check(EventDecoder::timeText(ev.stamp) == QLatin1String("2026.12.14 05:06:07"));

    // One store for the whole run: a fresh one would allocate its first
    // chunk of rows for every input.
    static EventStore store;
    store.clear();
    store.append(ev);
    const QString line = store.line(0, QLatin1Char(';'));
    check(line.size() == 19 + 3 + ev.controller.size() + ev.text.size() + QString::number(ev.key).size());
    check(EventCsv::toCp1251(line).size() <= line.size());
    return 0;
}
