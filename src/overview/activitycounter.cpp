/*
 * Counts events in two fixed rings indexed by time modulo the ring size. One ring has a slot per
 * second for the last minute, the other a slot per minute, holding per-kind counts, for the last
 * hour. Each slot remembers which second or minute it holds. A slot holding an older time is reset
 * when it is reused, and it is skipped when the counts are read.
 */
#include "activitycounter.h"

#include <numeric>

namespace kesta {

namespace {

// Slot of a second or minute number in a ring of n (numbers before the epoch too).
int slotOf(qint64 number, int n)
{
    // The C++ remainder keeps the dividend's sign, so -1 % 60 is -1; adding n shifts it to slot
    // 59.
    const qint64 s = number % n;
    return int(s < 0 ? s + n : s);
}

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    // Division truncates toward zero, so a negative inexact quotient comes out one too high: -1500
    // / 1000 gives -1, which is corrected to -2.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

qint64 ActivityCounter::secondOf(qint64 msecs)
{
    return floorDiv(msecs, 1000);
}

qint64 ActivityCounter::minuteOf(qint64 msecs)
{
    return floorDiv(msecs, 60000);
}

void ActivityCounter::add(EventKind kind, qint64 msecs)
{
    const qint64 second = secondOf(msecs);
    SecondSlot &s = m_seconds[size_t(slotOf(second, kSeconds))];
    // The slot still holds a second from at least 60 seconds earlier, so it is restarted rather
    // than added to.
    if (s.second != second) {
        s.second = second;
        s.count = 0;
    }
    ++s.count;

    const qint64 minute = minuteOf(msecs);
    MinuteSlot &m = m_minutes[size_t(slotOf(minute, kMinutes))];
    if (m.minute != minute) {
        m.minute = minute;
        m.counts = {};
    }
    ++m.counts[size_t(kind)];
}

int ActivityCounter::lastMinute(qint64 nowMsecs) const
{
    const qint64 now = secondOf(nowMsecs);
    int sum = 0;
    for (const SecondSlot &s : m_seconds)
        if (s.second > now - kSeconds && s.second <= now)
            sum += s.count;
    return sum;
}

int ActivityCounter::lastHour(qint64 nowMsecs) const
{
    const std::array<int, kMinutes> totals = totalsPerMinute(nowMsecs);
    return std::accumulate(totals.begin(), totals.end(), 0);
}

ActivityCounter::Hour ActivityCounter::perMinute(qint64 nowMsecs) const
{
    const qint64 now = minuteOf(nowMsecs);
    Hour out{};
    for (int i = 0; i < kMinutes; ++i) {
        // At i = 0 this is the minute 59 before now; at i = 59 it is the current minute.
        const qint64 minute = now - (kMinutes - 1) + i;
        const MinuteSlot &m = m_minutes[size_t(slotOf(minute, kMinutes))];
        if (m.minute == minute)
            out[size_t(i)] = m.counts;
    }
    return out;
}

std::array<int, ActivityCounter::kMinutes> ActivityCounter::totalsPerMinute(qint64 nowMsecs) const
{
    const Hour hour = perMinute(nowMsecs);
    std::array<int, kMinutes> out{};
    for (int i = 0; i < kMinutes; ++i)
        out[size_t(i)] = std::accumulate(hour[size_t(i)].begin(), hour[size_t(i)].end(), 0);
    return out;
}

} // namespace kesta
