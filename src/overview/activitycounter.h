#pragma once
// Events counted over time for one device or the whole site: per second over
// the last minute, per minute and kind over the last hour. Fixed rings, no
// allocation per event; times are milliseconds since the epoch, so a clock
// that is given can roll the rings over without anyone waiting.

#include "eventkind.h"

#include <QtGlobal>
#include <array>

namespace kesta {

class ActivityCounter
{
public:
    static constexpr int kMinutes = 60;
    static constexpr int kSeconds = 60;

    // Events per kind in one minute.
    using KindCounts = std::array<int, kEventKinds>;
    // Oldest minute first, the current (still running) minute last.
    using Hour = std::array<KindCounts, kMinutes>;

    void add(EventKind kind, qint64 msecs);

    // Events in the 60 seconds up to now (the current second included).
    int lastMinute(qint64 nowMsecs) const;
    // Events in the current minute and the 59 before it.
    int lastHour(qint64 nowMsecs) const;
    // Per minute and kind: the current minute and the 59 before it.
    Hour perMinute(qint64 nowMsecs) const;
    // Per minute, all kinds together, in the same order.
    std::array<int, kMinutes> totalsPerMinute(qint64 nowMsecs) const;

    static qint64 secondOf(qint64 msecs);
    static qint64 minuteOf(qint64 msecs);

private:
    struct SecondSlot
    {
        qint64 second = -1;
        int count = 0;
    };
    struct MinuteSlot
    {
        qint64 minute = -1;
        KindCounts counts{};
    };

    std::array<SecondSlot, kSeconds> m_seconds{};
    std::array<MinuteSlot, kMinutes> m_minutes{};
};

} // namespace kesta
