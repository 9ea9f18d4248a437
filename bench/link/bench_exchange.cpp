// Round trip of one command through the exchange against the simulator, and
// the same round trip over a bare pseudo-terminal echo without Qt, measured
// in the same run, one round of each in turn. Two more peers split the gap:
// the exchange against the bare echo (no simulator), and a plain Qt socket
// notifier against the bare echo (the wake-up cost of any event loop).
// Also the tag reader's throughput.

#include "hexcodec.h"
#include "linksession.h"
#include "simharness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include "seriallinkport.h"
#include <QSocketNotifier>
#include <QTimer>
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
    void addLine(const QString &, SysColor) override {}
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

// A bare pseudo-terminal pair with a blocking echo thread as the device: it
// answers a 5-byte request with a 14-byte answer, as the simulator does for a
// working-mode read. No Qt on either side.
class BarePty
{
public:
    BarePty()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(m_master);
        unlockpt(m_master);
        m_slave = open(ptsname(m_master), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(m_slave, &t);
        cfmakeraw(&t);
        tcsetattr(m_slave, TCSANOW, &t);
        m_echo = std::thread([this] {
            unsigned char buf[256];
            size_t have = 0;
            for (;;) {
                const ssize_t r = read(m_master, buf + have, sizeof buf - have);
                if (r <= 0 || m_stop)
                    break;
                have += size_t(r);
                if (have >= sizeof kRequest) {
                    have = 0;
                    if (write(m_master, kAnswer, sizeof kAnswer) < 0)
                        break;
                }
            }
        });
    }
    QString slaveName() const { return QString::fromLocal8Bit(ptsname(m_master)); }
    ~BarePty()
    {
        m_stop = true;
        const char wake = 0;
        if (write(m_slave, &wake, 1) < 0) { // ends the echo thread's read
        }
        m_echo.join();
        close(m_slave);
        close(m_master);
    }
    double roundTripUs()
    {
        unsigned char buf[256];
        const auto t0 = Clock::now();
        if (write(m_slave, kRequest, sizeof kRequest) < 0)
            return -1;
        size_t got = 0;
        while (got < sizeof kAnswer) {
            const ssize_t r = read(m_slave, buf + got, sizeof buf - got);
            if (r <= 0)
                return -1;
            got += size_t(r);
        }
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }

private:
    static constexpr unsigned char kRequest[] = {0x23, 0x05, 0x0E, 0x01, 0x24};
    static constexpr unsigned char kAnswer[] = {0x23, 0x0E, 0x0E, 0x01, 0xFD, 0x04, 0x00,
                                                0xC0, 0xFF, 0xEE, 0x07, 0x01, 0x01, 0x24};
    int m_master = -1;
    int m_slave = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_echo;
};

void tagReaderThroughput()
{
    // A hub's device table with 64 entries, the largest answer the link reads.
    QString table;
    for (int i = 0; i < 64; ++i)
        table += QStringLiteral("0C09010004010000") + serialText(quint32(0x12AB00 + i));
    const int rounds = 20000;
    QElapsedTimer t;
    t.start();
    qsizetype found = 0;
    for (int i = 0; i < rounds; ++i)
        found += tagValueTexts(0x0C, table, false).size() + tagValueText(0xFD, table, false).size();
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
    const int n = argc > 1 ? std::atoi(argv[1]) : 4000;

    sim::SimHarness sim(QStringLiteral("adapter 00C0FFEE type=257 mode=0 fw=1.00\n"));
    if (!sim.start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    NullLog log;
    LinkSession session(&log, sim.ports());
    session.connectAdapters();
    ComExchange &ex = session.exchange();
    BarePty bare;

    // The same exchange against the bare echo as its peer: the app's own
    // share of the round trip, without the simulator's.
    BarePty echoPeer;
    DeviceRegistry echoSite;
    ComExchange exEcho(&echoSite, &log);
    auto *echoPort = new SerialLinkPort(echoPeer.slaveName());
    exEcho.attachPort(echoPort, 0x00C0FFEE);
    if (!echoPort->open()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(echoPeer.slaveName()));
        return 1;
    }
    auto echoAdapter = std::make_unique<Adapter>();
    echoAdapter->port = echoPort;
    echoAdapter->serial = 0x00C0FFEE;
    echoAdapter->devices.push_back({0x00C0FFEE, 0, 0, true, std::nullopt, 0, 0x00C0FFEE});
    echoAdapter->portName = echoPeer.slaveName();
    echoSite.addAdapter(std::move(echoAdapter));

    // The floor of any Qt program: a plain socket notifier and an event loop
    // against the same bare echo, with none of the exchange's work.
    BarePty qtPeer;
    const int qtFd = open(qtPeer.slaveName().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QSocketNotifier qtNotifier(qtFd, QSocketNotifier::Read);
    size_t qtGot = 0;
    QEventLoop *qtLoop = nullptr;
    QObject::connect(&qtNotifier, &QSocketNotifier::activated, [&] {
        unsigned char buf[256];
        const ssize_t r = read(qtFd, buf, sizeof buf);
        if (r > 0)
            qtGot += size_t(r);
        if (qtGot >= 14 && qtLoop)
            qtLoop->quit();
    });
    auto qtRoundTrip = [&] {
        static const unsigned char request[] = {0x23, 0x05, 0x0E, 0x01, 0x24};
        const auto t0 = Clock::now();
        qtGot = 0;
        if (write(qtFd, request, sizeof request) < 0)
            return -1.0;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(2000);
        qtLoop = &loop;
        if (qtGot < 14)
            loop.exec();
        qtLoop = nullptr;
        return qtGot >= 14 ? std::chrono::duration<double, std::micro>(Clock::now() - t0).count() : -1.0;
    };

    auto timed = [](ComExchange &e) {
        const auto t0 = Clock::now();
        const QString a = e.sendCommand(QStringLiteral("0E01"), 2000, 0x00C0FFEE).toHex();
        return a.isEmpty() ? -1.0 : std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    };

    // One round trip of each in turn, so that machine noise hits all alike.
    std::vector<double> bareUs, exUs, echoUs, qtUs;
    for (int i = 0; i < n; ++i) {
        bareUs.push_back(bare.roundTripUs());
        exUs.push_back(timed(ex));
        echoUs.push_back(timed(exEcho));
        qtUs.push_back(qtRoundTrip());
        if (bareUs.back() < 0 || exUs.back() < 0 || echoUs.back() < 0 || qtUs.back() < 0) {
            std::fprintf(stderr, "no answer at round %d\n", i);
            return 1;
        }
    }
    const double bareP50 = percentile(bareUs, 0.5);
    const double exP50 = percentile(exUs, 0.5);
    metric("bare_pty_roundtrip_p50_us", bareP50);
    metric("bare_pty_roundtrip_p99_us", percentile(bareUs, 0.99));
    metric("exchange_roundtrip_p50_us", exP50);
    metric("exchange_roundtrip_p99_us", percentile(exUs, 0.99));
    metric("exchange_vs_bare_pty_p50", exP50 / bareP50);
    metric("exchange_echo_peer_roundtrip_p50_us", percentile(echoUs, 0.5));
    metric("exchange_echo_peer_vs_bare_pty_p50", percentile(echoUs, 0.5) / bareP50);
    metric("qt_notifier_echo_peer_roundtrip_p50_us", percentile(qtUs, 0.5));
    metric("qt_notifier_echo_peer_vs_bare_pty_p50", percentile(qtUs, 0.5) / bareP50);
    // The exchange's own cost over the least any event-loop program pays.
    metric("exchange_echo_peer_vs_qt_notifier_p50", percentile(echoUs, 0.5) / percentile(qtUs, 0.5));
    tagReaderThroughput();
    return 0;
}
