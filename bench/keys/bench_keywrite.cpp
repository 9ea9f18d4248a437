// A full key-memory write against the simulator answering at once: 15,624
// ordinary keys spread over all 16 CRC groups (every place and the whole
// overflow) plus 100 system keys, planned and written as the app does it.
// Measured in the same run, rounds of each in turn:
//   - single batch exchanges with the same simulator (their p50);
//   - planning alone, then the same plan's commands sent straight through
//     the exchange, one after the other (the line's own time, with its tail
//     of slow round trips);
//   - the write itself, through the key operations the page and the CLI
//     call: device checks, planning, the transfer, progress and log lines.
// A 1 ms timer on the event loop measures the longest stall while a further
// write runs.

#include "hexcodec.h"
#include "keycrc.h"
#include "keyoperations.h"
#include "keywriteplan.h"
#include "protocol.h"
#include "simlink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace kesta;
using namespace kesta::keys;
using Clock = std::chrono::steady_clock;

namespace {

constexpr quint32 kSerial = 0x00C0FFEE;

struct NullLog : SysLogSink
{
    void addLine(const QString &, SysColor) override {}
};

void metric(const char *name, double value)
{
    std::printf("metric %s %.3f\n", name, value);
    std::fflush(stdout);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// 15,624 cards: 977 in eight groups and 976 in the other eight, which takes
// every group's 868 places and all 1736 overflow places; then 100 system keys.
std::vector<KeyEntry> fullTable()
{
    std::array<int, 16> quota{};
    for (int g = 0; g < 16; ++g)
        quota[size_t(g)] = g < 8 ? 977 : 976;
    std::vector<KeyEntry> rows;
    rows.reserve(15724);
    for (quint64 n = 100000; rows.size() < 15624; ++n) {
        int &left = quota[keyCrcGroup(n * 7919, 8)];
        if (left > 0) {
            --left;
            rows.push_back({n * 7919, 1, {}});
        }
    }
    for (int i = 0; i < 100; ++i)
        rows.push_back({quint64(5000000 + i), quint8(2 + i % 6), {}});
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int singlesPerRound = 1000;

    // The link as the app sets it up, on the simulator's one adapter.
    test::SimLink link(QStringLiteral("adapter 00C0FFEE type=257 mode=0 fw=1.00\n"));
    if (!link.start() || link.registered != 1) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(link.sim.errorString()));
        return 1;
    }
    ComExchange &ex = link.ex;
    NullLog log;
    ops::KeyOperations keyOps(&ex, &link.devices, &log);
    int position = 0;
    QObject::connect(&keyOps, &ops::KeyOperations::progress, [&](int pos, int) { position = pos; });
    const std::vector<KeyEntry> table = fullTable();

    // A batch of six cards of one group: what most of the write sends.
    const KeyWritePlan probe = planKeyWrite(std::vector<KeyEntry>(table.begin(), table.begin() + 200),
                                            proto::type::Controller, AccessPoint::Whole, {});
    const QString batch = probe.commands.at(1).text;
    const QString erase = QString(proto::cmd::EraseKeys);

    std::vector<double> singleUs, writeMs, replayMs, planMs;
    double maxStallMs = 0;
    int commands = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < singlesPerRound; ++i) {
            if (i % 100 == 0 && ex.sendCommand(erase, 5000, kSerial).isEmpty())
                return std::fprintf(stderr, "no answer to the erase\n"), 1;
            const auto t0 = Clock::now();
            const QString a = ex.sendCommand(batch, 2000, kSerial).toHex();
            if (tagValueText(proto::tag::Result, a, false) != QLatin1String("0000"))
                return std::fprintf(stderr, "batch refused: %s\n", qPrintable(a)), 1;
            singleUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }

        {
            const auto p0 = Clock::now();
            const KeyWritePlan plan = planKeyWrite(table, proto::type::Controller, AccessPoint::Whole, {});
            planMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - p0).count());
            const auto r0 = Clock::now();
            for (const KeyCommand &c : plan.commands)
                if (ex.sendCommand(c.text, c.timeoutMs, kSerial).isEmpty())
                    return std::fprintf(stderr, "no answer to %s\n", qPrintable(c.text)), 1;
            replayMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - r0).count());
        }

        // The write as the app runs it, timed; then once more with the 1 ms
        // probe timer that finds the longest stall (its own wake-ups would
        // be charged to the write's time otherwise).
        for (const bool probe : {false, true}) {
            QElapsedTimer sinceTick;
            double stall = 0;
            QTimer tick;
            tick.setTimerType(Qt::PreciseTimer);
            QObject::connect(&tick, &QTimer::timeout, [&] {
                stall = std::max(stall, double(sinceTick.nsecsElapsed()) / 1e6);
                sinceTick.restart();
            });
            if (probe)
                tick.start(1);
            sinceTick.start();
            const auto t0 = Clock::now();
            const auto w = keyOps.write(kSerial, AccessPoint::Whole, table, QStringLiteral("Контроллер"));
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            stall = std::max(stall, double(sinceTick.nsecsElapsed()) / 1e6);
            tick.stop();
            if (!w.ok() || !w->complete() || w->written != 15724 || position != 15724) {
                std::fprintf(stderr, "write failed: %s (%d keys)\n",
                             qPrintable(w.ok() ? QString() : ops::errorText(w.error())), w.ok() ? w->written : 0);
                return 1;
            }
            commands = w->commandsSent;
            if (probe)
                maxStallMs = std::max(maxStallMs, stall);
            else
                writeMs.push_back(ms);
        }
    }
    std::sort(singleUs.begin(), singleUs.end());
    const double p50Us = singleUs[singleUs.size() / 2];
    const double writeMedianMs = median(writeMs);
    metric("key_write_exchanges", commands);
    metric("key_write_ms", writeMedianMs);
    metric("key_batch_exchange_p50_us", p50Us);
    metric("key_raw_replay_ms", median(replayMs));
    metric("key_plan_ms", median(planMs));
    metric("key_write_vs_exchange_p50", writeMedianMs * 1000.0 / (commands * p50Us));
    // What the write adds to the line's own time: planning, progress, log lines.
    metric("key_write_vs_raw_replay", writeMedianMs / median(replayMs));
    metric("key_write_max_ui_stall_ms", maxStallMs);
    return 0;
}
