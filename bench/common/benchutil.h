#pragma once
// What the benchmarks share: a log that drops its lines, the heap in use,
// the resident set and its peak, and the "metric NAME VALUE" line.

#include "syslog.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <numeric>
#include <random>
#include <vector>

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

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when missing.
inline qint64 statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Gives the heap's free memory back and resets the high-water mark of the
// resident set (through /proc/self/clear_refs), for a peak measured from
// now: VmHWM later less what this returns, the resident set now in kB. -1
// (and why on stderr) when the mark could not be reset.
inline qint64 resetPeakKb()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) {
        std::fprintf(stderr, "cannot reset the peak through /proc/self/clear_refs\n");
        return -1;
    }
    clear.close();
    const qint64 before = statusKb("VmRSS");
    // Reading the status file takes a little memory itself.
    if (before < 0 || statusKb("VmHWM") > before + 256) {
        std::fprintf(stderr, "VmHWM was not reset (VmRSS %lld kB, VmHWM %lld kB)\n", qlonglong(before),
                     qlonglong(statusKb("VmHWM")));
        return -1;
    }
    return before;
}

// A key file of `count` distinct 7-digit numbers in random order, one a
// line (9 bytes a line): the largest a key file may be, in the loader's
// worst order.
inline QByteArray distinctKeyNumbers(int count)
{
    std::vector<quint32> numbers(static_cast<size_t>(count));
    std::iota(numbers.begin(), numbers.end(), 0u);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
    QByteArray bytes;
    bytes.reserve(qsizetype(count) * 9);
    for (quint32 n : numbers)
        bytes += QByteArray::number(1000000 + n * 8) + "\r\n";
    return bytes;
}

// What a child of this program run with "--peak PATH" printed: the growth
// of its resident set in bytes and the rows it loaded. Growth -1 (and the
// child's error on stderr) when it failed.
struct PeakChild
{
    double growth = -1;
    QByteArray rows;
};

inline PeakChild runPeakChild(const QString &path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), path});
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        std::fprintf(stderr, "peak child failed: %s\n", child.readAllStandardError().constData());
        return {};
    }
    const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
    return {out.value(0).toDouble(), out.value(1)};
}

inline void metric(const char *name, double value, int decimals = 1)
{
    std::printf("metric %s %.*f\n", name, decimals, value);
    std::fflush(stdout);
}

} // namespace kesta::bench
