// The site overview over arbitrary event tag lists (raw bytes, or the bytes
// as HexText as the receive path hands them over): every event counts once
// for the site and, when it names a sender, once for that sender's row, in
// the kind its code gives; the table stays within its bounds and every cell
// can be shown.

#include "eventdecoder.h"
#include "fuzzapp.h"
#include "siteoverviewmodel.h"

#include <QCoreApplication>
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

struct State
{
    State()
    {
        app = fuzz::application();
        model = new SiteOverviewModel(nullptr);
        // A fixed clock: counts never age during the run.
        model->setClock([] { return qint64(1800000000000); });
    }
    QCoreApplication *app;
    SiteOverviewModel *model;
    int events = 0;
};

// An event frame carries at most 252 bytes of tag list.
constexpr size_t kMaxInput = 2 * 252 + 1;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > kMaxInput)
        return 0;
    static State s;
    SiteOverviewModel &m = *s.model;
    const QByteArray rest = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const TagList list = (data[0] & 1) ? TagList::fromHex(QString::fromLatin1(rest)) : TagList(rest);

    // What the event names, as the decoder reads it.
    const EventDecoder::Fields f = EventDecoder::readFields(list);
    std::optional<quint32> serial;
    if (f.serial.size() == 4)
        serial = quint32(quint8(f.serial[0])) << 24 | quint32(quint8(f.serial[1])) << 16
                 | quint32(quint8(f.serial[2])) << 8 | quint32(quint8(f.serial[3]));
    const int number = f.code.size() > 0 ? quint8(f.code[0]) : 0;
    const int cls = f.code.size() > 1 ? quint8(f.code[1]) : 0;
    const size_t kind = size_t(eventKind(number, cls));

    const qint64 now = m.now();
    const int rowBefore = serial ? m.rowOf(*serial) : -1;
    const ActivityCounter::KindCounts before =
        rowBefore >= 0 ? m.activityAt(rowBefore).perMinute(now).back() : ActivityCounter::KindCounts{};
    const int rowsBefore = m.rowCount();

    m.onEvent(list, QDateTime::fromMSecsSinceEpoch(now));
    ++s.events;

    check(m.siteActivity().lastMinute(now) == s.events);
    check(m.rowCount() <= SiteOverviewModel::kMaxUnlistedRows);
    const int row = serial ? m.rowOf(*serial) : -1;
    if (row >= 0) {
        check(m.serialAt(row) == *serial);
        ActivityCounter::KindCounts want = before;
        ++want[kind];
        check(m.activityAt(row).perMinute(now).back() == want);
        for (int c = 0; c < SiteOverviewModel::ColumnCount; ++c)
            (void)m.index(row, c).data();
        check(!m.index(row, SiteOverviewModel::ColLastEvent).data().toString().isEmpty());
    } else {
        // No sender, or the table is full of senders nobody listed.
        check(!serial || rowsBefore == SiteOverviewModel::kMaxUnlistedRows);
        check(m.rowCount() == rowsBefore);
    }
    return 0;
}
