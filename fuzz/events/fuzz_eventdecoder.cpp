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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString tags = (data[0] & 1) ? QString::fromLatin1(rest) : bytestohex(rest);

    const EventDecoder::Fields f = EventDecoder::readFields(tags);
    check(f.code == gettagvalue(0x05, tags, false));
    check(f.key == gettagvalue(0x02, tags, false));
    check(f.serial == gettagvalue(0xFD, tags, false));
    check(f.point == gettagvalue(0x20, tags, false));
    check(f.type == gettagvalue(0xFF, tags, false));

    static const QDateTime at(QDate(2026, 12, 14), QTime(5, 6, 7));
    const EventDecoder dec([](const QString &sn) { return sn; });
    const DecodedEvent ev = dec.decode(tags, at);
    check(!ev.text.isEmpty());
    check(ev.controller.startsWith(f.serial));
    check(EventDecoder::timeText(ev.stamp) == QLatin1String("2026.12.14 05:06:07"));

    EventStore store;
    store.append(ev);
    const QString line = store.line(0, QLatin1Char(';'));
    check(line.size() == 19 + 3 + ev.controller.size() + ev.text.size() + QString::number(ev.key).size());
    check(EventCsv::toCp1251(line).size() <= line.size());
    return 0;
}
