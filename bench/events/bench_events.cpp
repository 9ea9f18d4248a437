// Events benchmark.
//   events_per_s         decode and append one million events through the model
//   bytes_per_event_row  heap per row with one million rows in the table
//   max_ui_stall_ms      longest gap between ticks of a 1 ms UI timer while the
//                        simulator streams 10,000 events/s into the running page
//                        (which already holds the million rows)

#include "appcontext.h"
#include "appsettings.h"
#include "benchsupport.h"
#include "comexchange.h"
#include "deviceregistry.h"
#include "devicetreemodel.h"
#include "discovery.h"
#include "eventfeed.h"
#include "eventspage.h"
#include "eventtablemodel.h"
#include "hexcodec.h"
#include "portenumerator.h"
#include "simharness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <malloc.h>

using namespace kesta;
using namespace kesta::bench;

namespace {

constexpr int kEvents = 1000000;
constexpr int kBurst = 1000;

using bench::heapInUse;
using bench::metric;
using bench::NullLog;

// A site's worth of tag lists: 64 devices, both families, assorted codes, keys, access points.
QStringList sampleTagLists()
{
    const quint16 codes[] = {0x0201, 0x0101, 0x0202, 0x0B01, 0x0901, 0x0A02, 0x0200, 0x0500, 0x0600,
                             0x0210, 0x1300, 0x0F03, 0x0212, 0x0114, 0x0700, 0x0311};
    QStringList out;
    for (int i = 0; i < 1024; ++i) {
        const quint32 serial = 0x0012AB00 + quint32(i % 64);
        QString t = QStringLiteral("FD04") + serialText(serial);
        t += QStringLiteral("0502") + QStringLiteral("%1").arg(codes[i % 16], 4, 16, QLatin1Char('0')).toUpper();
        if (i % 3)
            t += QStringLiteral("0204") + littleEndianText(quint64(0x00A10000 + i * 7919), 8);
        if (i % 5 == 0)
            t += QStringLiteral("200102");
        t += QStringLiteral("FF02") + littleEndianText(i % 4 == 0 ? 261 : 260, 4);
        out << t;
    }
    return out;
}

std::vector<DeviceName> sampleNames()
{
    std::vector<DeviceName> names;
    for (int i = 0; i < 64; i += 2)
        names.push_back({0x0012AB00 + quint32(i), QStringLiteral("Дверь №%1").arg(i)});
    return names;
}

// Fills the feed with kEvents events in bursts; returns events per second.
double fill(EventFeed &feed, const QStringList &tagLists)
{
    QElapsedTimer clock;
    clock.start();
    for (int done = 0; done < kEvents; done += kBurst) {
        const QDateTime arrival = QDateTime::currentDateTime();
        for (int i = 0; i < kBurst; ++i)
            feed.onEvent(TagList::fromHex(tagLists[(done + i) % tagLists.size()]), arrival);
        feed.flush();
    }
    return kEvents / (double(clock.nsecsElapsed()) / 1e9);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList tagLists = sampleTagLists();
    const std::vector<DeviceName> names = sampleNames();
    const auto lookup = [&names](const QString &serialHex) {
        const auto sn = quint32(numberFromHex(serialHex));
        for (const DeviceName &n : names)
            if (n.sn == sn)
                return n.name;
        return serialHex;
    };

    // 1. Decode and append through the model.
    {
        NullLog log;
        auto *model = new EventTableModel;
        auto *feed = new EventFeed(model, &log, QString());
        feed->setNameLookup(lookup);
        malloc_trim(0);
        const size_t before = heapInUse();
        const double rate = fill(*feed, tagLists);
        const size_t after = heapInUse();
        metric("events_per_s", rate);
        metric("bytes_per_event_row", double(after - before) / model->rowCount());
        delete feed;
        delete model;
    }

    // 2. The running page, a million rows in it, while the simulator streams.
    StreamSite site;
    site.tree.setNamesLoader([&names] { return names; });
    if (!site.start())
        return 1;
    QTemporaryDir dir;
    AppSettings settings(dir.path());
    AppContext ctx;
    ctx.log = &site.log;
    ctx.exchange = &site.session.exchange();
    ctx.discovery = &site.session.discovery();
    ctx.registry = &site.session.registry();
    ctx.tree = &site.tree;
    ctx.settings = &settings;
    EventsPage page(ctx);
    page.resize(1000, 600);
    page.show();
    fill(*page.feed(), tagLists);
    page.feed()->setLogging(true); // the log file is written all along, too
    QCoreApplication::processEvents();

    const int baseRows = page.model()->rowCount();
    StallMeter stalls;
    const int rate = 10000;
    const int seconds = 5;
    site.sim.command(QStringLiteral("stream 0012AB00 %1 0201").arg(rate));
    stalls.start();
    QElapsedTimer run;
    run.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    stalls.stop();
    site.sim.command(QStringLiteral("stream 0012AB00 off"));
    const double elapsed = run.nsecsElapsed() / 1e9;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    const int received = page.model()->rowCount() - baseRows;
    std::printf("streamed for %.1f s: %d events shown (%.0f/s)\n", elapsed, received, received / elapsed);
    metric("max_ui_stall_ms", stalls.maxMs());
    return 0;
}
