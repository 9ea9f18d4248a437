// Round trip of one command through the exchange against the simulator, and
// the same round trip over a bare pseudo-terminal echo without Qt, measured
// in the same run; and the tag reader's throughput.

#include "comexchange.h"
#include "deviceregistry.h"
#include "discovery.h"
#include "hexcodec.h"
#include "portenumerator.h"
#include "simharness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kesta;
using Clock = std::chrono::steady_clock;

namespace {

struct NullLog : SysLogSink
{
    void AddSysEvent(const QString &, SysColor) override {}
};

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

void metric(const char *name, double value)
{
    std::printf("metric %s %.3f\n", name, value);
    std::fflush(stdout);
}

// The device side answers a 5-byte request with a 14-byte answer, as the
// simulator does for a working-mode read.
std::vector<double> barePtyRoundTrips(int n)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);

    const unsigned char request[] = {0x23, 0x05, 0x0E, 0x01, 0x24};
    const unsigned char answer[] = {0x23, 0x0E, 0x0E, 0x01, 0xFD, 0x04, 0x00, 0xC0, 0xFF, 0xEE, 0x07, 0x01, 0x01, 0x24};
    std::atomic<bool> stop{false};
    std::thread echo([&] {
        unsigned char buf[256];
        size_t have = 0;
        while (!stop) {
            const ssize_t r = read(master, buf + have, sizeof buf - have);
            if (r <= 0)
                break;
            have += size_t(r);
            if (have >= sizeof request) {
                have = 0;
                if (write(master, answer, sizeof answer) < 0)
                    break;
            }
        }
    });

    std::vector<double> us;
    unsigned char buf[256];
    for (int i = 0; i < n; ++i) {
        const auto t0 = Clock::now();
        if (write(slave, request, sizeof request) < 0)
            break;
        size_t got = 0;
        while (got < sizeof answer) {
            const ssize_t r = read(slave, buf + got, sizeof buf - got);
            if (r <= 0)
                break;
            got += size_t(r);
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    stop = true;
    close(slave); // ends the echo thread's read
    echo.join();
    close(master);
    return us;
}

std::vector<double> exchangeRoundTrips(int n)
{
    sim::SimHarness sim(QStringLiteral("adapter 00C0FFEE type=257 mode=0 fw=1.00\n"));
    if (!sim.start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.errorString()));
        return {};
    }
    NullLog log;
    FixedPortEnumerator ports(sim.ports());
    ComExchange ex(&log);
    Discovery disc(&ex, &ports, &log);
    DeviceRegistry reg(&ex, &disc);
    disc.probePorts(sim.ports());
    std::vector<double> us;
    for (int i = 0; i < n; ++i) {
        const auto t0 = Clock::now();
        const QString a = ex.SendToComPort(QStringLiteral("0E01"), 2000, 0x00C0FFEE);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (a.isEmpty()) {
            std::fprintf(stderr, "no answer at round %d\n", i);
            break;
        }
    }
    return us;
}

void tagReaderThroughput()
{
    // A hub's device table with 64 entries, the largest answer the link reads.
    QString table;
    for (int i = 0; i < 64; ++i)
        table += QStringLiteral("0C09010004010000") + serialhex(quint32(0x12AB00 + i));
    const int rounds = 20000;
    QElapsedTimer t;
    t.start();
    qsizetype found = 0;
    for (int i = 0; i < rounds; ++i)
        found += gettagvaluearray(0x0C, table, false).size() + gettagvalue(0xFD, table, false).size();
    const double secs = double(t.nsecsElapsed()) / 1e9;
    const double mb = double(table.size()) / 2 * 2 * rounds / 1e6; // two passes per round
    metric("tagreader_mb_per_s", mb / secs);
    metric("tagreader_tables_per_s", rounds / secs);
    if (found == 0)
        std::fprintf(stderr, "tag reader found nothing\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 2000;

    // Interleave the two measurements so machine noise hits both alike.
    std::vector<double> bare, exch;
    for (int round = 0; round < 4; ++round) {
        auto b = barePtyRoundTrips(n / 4);
        auto e = exchangeRoundTrips(n / 4);
        if (e.empty())
            return 1;
        bare.insert(bare.end(), b.begin(), b.end());
        exch.insert(exch.end(), e.begin(), e.end());
    }
    const double bareP50 = percentile(bare, 0.5);
    const double exP50 = percentile(exch, 0.5);
    metric("bare_pty_roundtrip_p50_us", bareP50);
    metric("bare_pty_roundtrip_p99_us", percentile(bare, 0.99));
    metric("exchange_roundtrip_p50_us", exP50);
    metric("exchange_roundtrip_p99_us", percentile(exch, 0.99));
    metric("exchange_vs_bare_pty_p50", exP50 / bareP50);
    tagReaderThroughput();
    return 0;
}
