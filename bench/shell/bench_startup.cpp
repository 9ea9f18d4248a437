// Start-up time of the application: from starting the process to the main
// window shown (offscreen platform), median of several runs.
//
// Prints: metric startup_to_window_ms VALUE

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first argument sets how many runs to make, at least 1; "0" or a non-number gives 1, and
    // the default is 7.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Every run gets the same new empty directory as KESTACAN_HOME; it is removed when home goes
    // out of scope.
    env.insert(QStringLiteral("KESTACAN_HOME"), home.path());

    std::vector<qint64> times;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(KESTA_APP), {QStringLiteral("--port"), home.filePath(QStringLiteral("no-port")),
                                            QStringLiteral("--exit-when-shown")});
        qint64 shown = -1;
        // Each wait allows up to 10 s for more output; the loop ends once "shown" is seen, or when
        // no output comes in time.
        while (shown < 0 && p.waitForReadyRead(10000)) {
            while (p.canReadLine()) {
                if (p.readLine().startsWith("shown")) {
                    // The time is taken when the line is read, so it includes process start-up and
                    // the pipe.
                    shown = t.elapsed();
                    break;
                }
            }
        }
        // Waiting for the exit keeps the next run from overlapping this one.
        p.waitForFinished(10000);
        if (shown < 0) {
            std::fprintf(stderr, "run %d: the window was not shown: %s\n", i, p.readAllStandardError().constData());
            return 1;
        }
        times.push_back(shown);
    }
    std::sort(times.begin(), times.end());
    // The median is element size/2 of the sorted times: with 7 runs that is index 3, and with an
    // even count it is the upper of the two middle values.
    std::printf("metric startup_to_window_ms %lld\n", static_cast<long long>(times[times.size() / 2]));
    return 0;
}
