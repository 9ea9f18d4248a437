// kestacan-sim: a site of simulated USB–CAN adapters and devices on
// pseudo-terminals, driven by control lines on standard input.
// See sim/README.md.

#include "simadapter.h"
#include "simpacket.h"
#include "simrecorder.h"
#include "simsite.h"
#include "simulator.h"

#include "kestaversion.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <thread>
#include <unistd.h>

using namespace kesta::sim;

namespace {

// Self-pipe for shutdown signals. The handler writes to the write end, and a notifier on the read
// end quits the event loop from normal code instead of from inside the handler. Both ends are -1
// until pipe() succeeds in main.
int g_signalPipe[2] = {-1, -1};

// Does only one write of a single byte, a call allowed inside a signal handler. Its result is
// ignored because the handler has nowhere to report it.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// Adds the newline and flushes after every line, so a process reading standard output sees each
// "port" line, "ready" and each command's reply as soon as it is printed.
void printLine(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    fflush(stdout);
}

// Prints the optional error and then the usage text to standard error. It returns 2 so main can
// return it as the exit code; --help calls it with nullptr to print the usage alone.
int usage(const char *error)
{
    if (error)
        fprintf(stderr, "kestacan-sim: %s\n", error);
    fprintf(stderr,
            "usage: kestacan-sim SITEFILE | --demo [--event-interval MS] [--keep-running]\n"
            "  --demo             built-in demo site, events every 3000 ms\n"
            "  --event-interval   plausible events every MS milliseconds (0: none)\n"
            "  --keep-running     keep running when standard input ends\n"
            "  --version          print the version and exit\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString sitePath;
    bool demo = false, keepRunning = false;
    int interval = -1;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--demo") {
            demo = true;
        } else if (a == u"--keep-running") {
            keepRunning = true;
        } else if (a == u"--event-interval") {
            bool ok = false;
            // Takes the next argument as the value. A missing value leaves ok false, and so does a
            // non-number. "--event-interval 0" is accepted and means no plausible events, because
            // setEventInterval is only called for values above zero.
            interval = i + 1 < args.size() ? args[++i].toInt(&ok) : -1;
            if (!ok || interval < 0)
                return usage("--event-interval needs a number of milliseconds");
        } else if (a == u"--help" || a == u"-h") {
            return usage(nullptr);
        } else if (a == u"--version") {
            printf("kestacan-sim %s\n", kesta::kVersion);
            return 0;
        } else if (a.startsWith(u'-') || !sitePath.isEmpty()) {
            return usage(qPrintable(QStringLiteral("unexpected argument \"%1\"").arg(a)));
        } else {
            sitePath = a;
        }
    }
    // Exactly one of the two is required: both, or neither, leads to the usage text.
    if (demo == !sitePath.isEmpty())
        return usage("give either a site file or --demo");

    QString siteText;
    if (demo) {
        siteText = Simulator::demoSite();
        // The demo defaults to 3000 ms unless an interval was given. A site file with no interval
        // keeps -1, so it sends no events.
        if (interval < 0)
            interval = 3000;
    } else {
        QFile f(sitePath);
        if (!f.open(QIODevice::ReadOnly)) {
            fprintf(stderr, "kestacan-sim: cannot read %s: %s\n", qPrintable(sitePath),
                    qPrintable(f.errorString()));
            return 1;
        }
        siteText = QString::fromUtf8(f.readAll());
    }
    QString error;
    // The site text is parsed and loaded before any signal or stdin handling is set up. A failure
    // names the demo or the file path.
    const auto site = SimSite::parse(siteText, &error);
    if (!site) {
        fprintf(stderr, "kestacan-sim: %s: %s\n", demo ? "demo site" : qPrintable(sitePath), qPrintable(error));
        return 1;
    }

    SimRecorder recorder;
    Simulator sim(&recorder);
    if (!sim.load(*site, &error)) {
        fprintf(stderr, "kestacan-sim: %s\n", qPrintable(error));
        return 1;
    }

    // SIGTERM and SIGINT end the event loop; the ptys are closed on the way out.
    if (pipe(g_signalPipe) != 0) {
        perror("kestacan-sim: pipe");
        return 1;
    }
    QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &c, 1);
        QCoreApplication::quit();
    });
    // sa_flags stays zero, so a read interrupted by one of these signals can fail with EINTR; the
    // reader loop retries in that case.
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // With SIGPIPE ignored, writing to a closed pipe or pty returns an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    // Queued, so a command that asks to quit still returns and has its reply printed before the
    // loop ends.
    QObject::connect(&sim, &Simulator::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // Every adapter's serial and pty path are printed before "ready".
    for (const auto &a : sim.adapters())
        printLine(QStringLiteral("port %1 %2").arg(packet::serialText(a->serial()), a->portPath()));
    printLine(QStringLiteral("ready"));
    if (interval > 0)
        sim.setEventInterval(interval);

    // Control lines are read on a thread of their own and run on the main
    // thread, one at a time, in order.
    std::atomic<bool> stopping {false};
    // Polls with a 100 ms timeout so the thread sees stopping soon after exec returns, even when
    // no input arrives. This lets the join below finish.
    std::thread reader([&] {
        QByteArray buffer;
        char chunk[4096];
        for (;;) {
            pollfd p {STDIN_FILENO, POLLIN, 0};
            const int r = poll(&p, 1, 100);
            if (stopping)
                return;
            if (r <= 0)
                continue;
            const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            // End of input, or a read error, leaves the loop.
            if (n <= 0)
                break;
            buffer.append(chunk, int(n));
            int nl;
            // Runs each complete line. A partial line stays in the buffer until its newline
            // arrives.
            while ((nl = buffer.indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(buffer.left(nl)).trimmed();
                buffer.remove(0, nl + 1);
                if (line.isEmpty() || line.startsWith(u'#'))
                    continue;
                // Each line is captured by value and queued to the main thread with sim as
                // context. Posts from this one thread arrive in the order they were made, so
                // commands run one at a time and in order.
                QMetaObject::invokeMethod(&sim, [&sim, line] { printLine(sim.command(line)); },
                                          Qt::QueuedConnection);
            }
        }
        // A last line with no trailing newline still runs at end of input.
        const QString last = QString::fromUtf8(buffer).trimmed();
        if (!last.isEmpty() && !last.startsWith(u'#'))
            QMetaObject::invokeMethod(&sim, [&sim, last] { printLine(sim.command(last)); },
                                      Qt::QueuedConnection);
        // The quit is posted after the last command, so that command runs first.
        if (!keepRunning)
            QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });

    const int rc = app.exec();
    // Set after the loop ends. The reader notices it within one poll timeout, or has already left
    // the loop at end of input.
    stopping = true;
    reader.join();
    return rc;
}
