// The system message log with a million lines: appending them to the model
// shown in its view, repainting the view at the end, and adding one line at
// a time on top of a thousand lines and of a million (the log's limit set to
// a million, so each of those drops the oldest line as it comes).
//
// Prints: metric syslog_append_1m_ms VALUE
//         metric syslog_repaint_ms VALUE
//         metric syslog_add_one_with_1k_lines_us VALUE
//         metric syslog_add_one_with_1m_lines_us VALUE
//         metric syslog_add_one_1m_to_1k_ratio VALUE
//         metric syslog_memory_per_line_bytes VALUE

#include "syseventview.h"
#include "syslogmodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

using namespace kesta;

namespace {

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// A log of `lines` lines in its strip on screen, limited to a million.
struct ShownLog
{
    SysLogModel model;
    SysEventView view;
    qint64 appendMs = 0;
    long memoryKb = 0;

    explicit ShownLog(int lines)
    {
        const QDateTime fixed(QDate(2025, 12, 13), QTime(9, 5, 41));
        model.setClock([fixed] { return fixed; });
        model.setLimit(1'000'000);
        view.setLog(&model);
        view.resize(685, 103);
        view.show();
        QCoreApplication::processEvents();
        const long before = rssKb();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < lines; ++i)
            model.addLine(QStringLiteral("Устройство s/n:0012AB34 (fw: 1.02) подключено на /dev/ttyACM0"),
                          i % 10 ? SysColor::White : SysColor::Warning);
        QCoreApplication::processEvents();
        appendMs = t.elapsed();
        memoryKb = rssKb() - before;
    }

    // One line at a time, as lines arrive during a run: each shown before the next.
    double addOneUs()
    {
        const int single = 200;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < single; ++i) {
            model.addLine(QStringLiteral("Программа запущена"), SysColor::White);
            QCoreApplication::processEvents();
        }
        return double(t.nsecsElapsed()) / 1000.0 / single;
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? atoi(argv[1]) : 1'000'000;

    double smallUs = 0;
    {
        ShownLog small(1'000);
        small.addOneUs(); // warm up
        smallUs = small.addOneUs();
    }

    ShownLog big(lines);
    QElapsedTimer t;
    t.start();
    big.view.viewport()->repaint();
    const qint64 repaintMs = t.elapsed();
    const double bigUs = big.addOneUs();

    std::printf("metric syslog_append_1m_ms %lld\n", static_cast<long long>(big.appendMs * 1'000'000LL / std::max(1, lines)));
    std::printf("metric syslog_repaint_ms %lld\n", static_cast<long long>(repaintMs));
    std::printf("metric syslog_add_one_with_1k_lines_us %.1f\n", smallUs);
    std::printf("metric syslog_add_one_with_1m_lines_us %.1f\n", bigUs);
    std::printf("metric syslog_add_one_1m_to_1k_ratio %.2f\n", bigUs / std::max(smallUs, 0.001));
    std::printf("metric syslog_memory_per_line_bytes %ld\n", big.memoryKb * 1024 / std::max(1, lines));
    return 0;
}
