// Debug console benchmark.
//   console_render_lines_per_s  event trace lines taken by the view as fast as it goes,
//                               the view painted once per 100 lines
//   console_bytes_per_line      heap per line with the view full (20,000 lines)
//   console_lines_per_s         lines shown while the simulator streams 10,000
//                               events/s and a command goes out every 50 ms, both
//                               directions ticked
//   console_max_ui_stall_ms     longest gap between ticks of a 1 ms UI timer meanwhile

#include "appcontext.h"
#include "benchsupport.h"
#include "busyguard.h"
#include "debugconsole.h"
#include "scriptedprompt.h"
#include "traceview.h"

#include <QApplication>
#include <QEventLoop>
#include <QWindow>

using namespace kesta;
using namespace kesta::bench;

namespace {

// An event chunk as the receive path traces it.
QString eventChunk(int i)
{
    const QString payload = QStringLiteral("0001FD04") + serialText(0x0012AB00 + quint32(i % 8)) + QStringLiteral("05020201")
        + QStringLiteral("0204") + littleEndianText(quint64(i), 8) + QStringLiteral("FF020401");
    return frameFromPayload(payload);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // 1. Drawing alone, and the memory of a full view.
    {
        constexpr int kLines = 100000;
        QStringList chunks;
        for (int i = 0; i < 1024; ++i)
            chunks << eventChunk(i);
        malloc_trim(0);
        const size_t before = heapInUse();
        auto *view = new TraceView;
        view->resize(895, 264);
        view->show();
        while (!view->windowHandle() || !view->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        QElapsedTimer clock;
        clock.start();
        for (int done = 0; done < kLines; done += 100) {
            for (int i = 0; i < 100; ++i)
                view->addTrace(chunks[(done + i) % chunks.size()], QStringLiteral("EVENT"), TraceDir::Rx);
            view->flush();
            view->viewport()->repaint();
        }
        metric("console_render_lines_per_s", kLines / (double(clock.nsecsElapsed()) / 1e9));
        QCoreApplication::processEvents();
        malloc_trim(0);
        metric("console_bytes_per_line", double(heapInUse() - before) / view->lineCount());
        delete view;
    }

    // 2. The console on a streaming site.
    StreamSite site;
    if (!site.start())
        return 1;
    ComExchange &ex = site.session.exchange();
    ScriptedPrompt prompt;
    BusyState busy;
    AppContext ctx;
    ctx.log = &site.log;
    ctx.exchange = &ex;
    ctx.discovery = &site.session.discovery();
    ctx.registry = &site.session.registry();
    ctx.tree = &site.tree;
    ctx.prompt = &prompt;
    ctx.busy = &busy;
    DebugConsole console(ctx);
    console.show();
    QCoreApplication::processEvents();

    StallMeter stalls;
    int commands = 0;
    int answered = 0;
    QTimer sender;
    sender.setInterval(50);
    QObject::connect(&sender, &QTimer::timeout, [&] {
        if (ex.isBusy())
            return;
        ++commands;
        if (!ex.sendCommand(QStringLiteral("0E01"), 2000, 0x0012AB03).isEmpty())
            ++answered;
    });

    const int rate = 10000;
    const int seconds = 5;
    TraceView *const traceView = console.findChild<TraceView *>();
    const qint64 before = traceView->linesAdded();
    site.sim.command(QStringLiteral("stream 0012AB00 %1 0201").arg(rate));
    stalls.start();
    sender.start();
    QElapsedTimer run;
    run.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    sender.stop();
    stalls.stop();
    const double elapsed = run.nsecsElapsed() / 1e9;
    site.sim.command(QStringLiteral("stream 0012AB00 off"));
    traceView->flush();
    const qint64 shown = traceView->linesAdded() - before;
    std::printf("streamed for %.1f s: %lld lines shown, %d of %d commands answered, %d lines in the view\n", elapsed,
                static_cast<long long>(shown), answered, commands, traceView->lineCount());
    metric("console_lines_per_s", shown / elapsed);
    metric("console_max_ui_stall_ms", stalls.maxMs());
    return 0;
}
