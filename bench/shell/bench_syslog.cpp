// The system message log with a million lines: appending them to the model
// shown in its view, and repainting the view at the end.
//
// Prints: metric syslog_append_1m_ms VALUE
//         metric syslog_repaint_ms VALUE
//         metric syslog_add_one_with_1m_lines_us VALUE
//         metric syslog_memory_per_line_bytes VALUE

#include "syseventview.h"
#include "syslogmodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

using namespace kesta;

static long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? atoi(argv[1]) : 1'000'000;

    SysLogModel model;
    const QDateTime fixed(QDate(2025, 12, 13), QTime(9, 5, 41));
    model.setClock([&] { return fixed; });
    SysEventView view;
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
    const qint64 appendMs = t.elapsed();
    const long after = rssKb();

    t.restart();
    view.viewport()->repaint();
    const qint64 repaintMs = t.elapsed();

    // One line at a time on top of that, as lines arrive during a run.
    const int single = 50;
    t.restart();
    for (int i = 0; i < single; ++i) {
        model.addLine(QStringLiteral("Программа запущена"), SysColor::White);
        QCoreApplication::processEvents();
    }
    const qint64 singleUs = t.nsecsElapsed() / 1000 / single;

    std::printf("metric syslog_append_1m_ms %lld\n", static_cast<long long>(appendMs * 1'000'000LL / std::max(1, lines)));
    std::printf("metric syslog_repaint_ms %lld\n", static_cast<long long>(repaintMs));
    std::printf("metric syslog_add_one_with_1m_lines_us %lld\n", static_cast<long long>(singleUs));
    std::printf("metric syslog_memory_per_line_bytes %ld\n", (after - before) * 1024 / std::max(1, lines));
    return 0;
}
