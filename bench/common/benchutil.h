#pragma once
// What the benchmarks share: a log that drops its lines, the heap in use,
// and the "metric NAME VALUE" line.

#include "syslog.h"

#include <cstdio>
#include <malloc.h>

namespace kesta::bench {

class NullLog : public SysLogSink
{
public:
    void addLine(const QString &, SysColor) override {}
};

// Heap in use, mmapped blocks (large chunks) included.
inline size_t heapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

inline void metric(const char *name, double value, int decimals = 1)
{
    std::printf("metric %s %.*f\n", name, decimals, value);
    std::fflush(stdout);
}

} // namespace kesta::bench
