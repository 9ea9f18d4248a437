// Overview benchmark: a hub with 64 door controllers streams 10,000 events/s
// in all four kinds for 10 s into the events page, once without and once
// with the overview page open beside it (both on screen).
//   events_per_s_without_overview  events the events page showed per second, overview closed
//   events_per_s                   the same with the overview open
//   events_per_s_ratio             the second over the first
//   max_ui_stall_ms_without_overview, overview_max_ui_stall_ms
//                                  longest gap between ticks of a 1 ms UI timer in each run
//   p99_ui_gap_ms_without_overview, overview_p99_ui_gap_ms
//                                  the 99th percentile of those gaps (a busy machine
//                                  shows in the longest gap, our own work in both)
//   cpu_s_without_overview, overview_cpu_s
//                                  processor time the program used in each run
//   overview_full_paint_ms         drawing the whole page (table and chart, an hour of
//                                  counts) once (median of 10)
//   overview_minute_rollover_ms    the costliest refresh: a minute has passed, every bar of
//                                  the chart moves and the time axis is labelled anew, then
//                                  the page is drawn (longest of 5)

#include "appcontext.h"
#include "appsettings.h"
#include "benchsupport.h"
#include "eventspage.h"
#include "eventtablemodel.h"
#include "overviewpage.h"
#include "siteoverviewmodel.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

using namespace kesta;
using namespace kesta::bench;

namespace {

constexpr int kDevices = 64;
constexpr int kRate = 10000;
constexpr int kSeconds = 10;
constexpr quint32 kFirst = 0x0012AB00;

QString siteText()
{
    QString site = QStringLiteral("hub 00A1B2C3 name=HUB fw=1.02\n");
    for (int i = 0; i < kDevices; ++i)
        site += QStringLiteral("device %1 type=260 mode=1 pn=1\n").arg(serialText(kFirst + quint32(i)));
    return site;
}

struct Run
{
    double eventsPerSecond = 0;
    double maxStallMs = 0;
    double p99GapMs = 0;
    double cpuSeconds = 0;
};

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Streams kRate events/s spread over the devices, passages, refusals, alarms
// and other events in turn, for kSeconds; counts what the events page shows.
Run stream(sim::SimHarness &sim, EventsPage &events)
{
    const char *codes[] = {"0201", "0101", "0200", "0B01"};
    events.model()->clear();
    wait(300);
    const int base = events.model()->rowCount();
    StallMeter stalls;
    const double cpuBefore = cpuSeconds();
    stalls.start();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kDevices; ++i) {
        const int rate = kRate / kDevices + (i < kRate % kDevices ? 1 : 0);
        sim.command(QStringLiteral("stream %1 %2 %3").arg(serialText(kFirst + quint32(i))).arg(rate).arg(QLatin1String(codes[i % 4])));
    }
    wait(kSeconds * 1000);
    for (int i = 0; i < kDevices; ++i)
        sim.command(QStringLiteral("stream %1 off").arg(serialText(kFirst + quint32(i))));
    const double elapsed = clock.nsecsElapsed() / 1e9;
    stalls.stop();
    // What was on the line when the streams stopped still arrives.
    wait(300);
    Run r;
    r.eventsPerSecond = (events.model()->rowCount() - base) / elapsed;
    r.maxStallMs = stalls.maxMs();
    r.p99GapMs = stalls.percentileMs(0.99);
    r.cpuSeconds = cpuSeconds() - cpuBefore;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    sim::SimHarness sim(siteText());
    if (!sim.start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    NullLog log;
    LinkSession session(&log, QStringList());
    session.givenPorts()->setPorts(sim.ports());
    DeviceTreeModel tree(&session.registry(), &session.discovery());
    if (session.connectAdapters() != 1 || session.registry().adapterAt(0).devices.size() != size_t(kDevices)) {
        std::fprintf(stderr, "the simulated hub and its %d devices did not answer\n", kDevices);
        return 1;
    }
    QTemporaryDir dir;
    AppSettings settings(dir.path());
    AppContext ctx;
    ctx.log = &log;
    ctx.exchange = &session.exchange();
    ctx.discovery = &session.discovery();
    ctx.registry = &session.registry();
    ctx.tree = &tree;
    ctx.settings = &settings;

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *events = new EventsPage(ctx, &window);
    layout->addWidget(events);
    // The events page keeps its size in both runs: the overview adds its own below.
    window.resize(1200, 600);
    window.show();
    QCoreApplication::processEvents();

    const Run without = stream(sim, *events);
    std::printf("without the overview: %.0f events/s shown, longest UI stall %.1f ms\n", without.eventsPerSecond,
                without.maxStallMs);

    auto *overview = new OverviewPage(ctx, &window);
    layout->addWidget(overview);
    window.resize(1200, 1200);
    QCoreApplication::processEvents();
    const Run with = stream(sim, *events);
    std::printf("with the overview:    %.0f events/s shown, longest UI stall %.1f ms; %d devices listed, %d events in the last hour\n",
                with.eventsPerSecond, with.maxStallMs, overview->model()->rowCount(),
                overview->model()->siteActivity().lastHour(overview->model()->now()));

    std::vector<double> paints;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer t;
        t.start();
        overview->grab();
        paints.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(paints.begin(), paints.end());
    double rollover = 0;
    qint64 clock = QDateTime::currentMSecsSinceEpoch();
    overview->model()->setClock([&clock] { return clock; });
    for (int i = 0; i < 5; ++i) {
        clock += 60000;
        QElapsedTimer t;
        t.start();
        overview->model()->refresh();
        overview->showSite();
        overview->repaint();
        rollover = std::max(rollover, t.nsecsElapsed() / 1e6);
    }

    metric("events_per_s_without_overview", without.eventsPerSecond);
    metric("events_per_s", with.eventsPerSecond);
    metric("events_per_s_ratio", with.eventsPerSecond / without.eventsPerSecond, 3);
    metric("max_ui_stall_ms_without_overview", without.maxStallMs);
    metric("overview_max_ui_stall_ms", with.maxStallMs);
    metric("p99_ui_gap_ms_without_overview", without.p99GapMs, 2);
    metric("overview_p99_ui_gap_ms", with.p99GapMs, 2);
    metric("cpu_s_without_overview", without.cpuSeconds, 2);
    metric("overview_cpu_s", with.cpuSeconds, 2);
    metric("overview_full_paint_ms", paints[paints.size() / 2], 2);
    metric("overview_minute_rollover_ms", rollover, 2);
    return 0;
}
