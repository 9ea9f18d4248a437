// The demo site: the simulator as a child process, its ports scanned by the
// application; the program's --help and start-up with --demo.

#include "demosite.h"
#include "shellfixture.h"

#include <QProcess>

using namespace kesta;
using namespace kesta::test;

class TestDemo : public QObject
{
    Q_OBJECT

private slots:
    void portLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("port");
        // portOfLine takes the path from a line of the form port, serial, path, ignoring trailing
        // blanks and a newline; any other line gives no value, compared here as an empty string.
        QTest::newRow("port") << "port 00A1B2C3 /dev/pts/7" << "/dev/pts/7";
        QTest::newRow("trailing blanks") << "port 00A1B2C3 /dev/pts/7 \n" << "/dev/pts/7";
        QTest::newRow("ready") << "ready" << "";
        QTest::newRow("missing path") << "port 00A1B2C3" << "";
        QTest::newRow("other") << "listening on /dev/pts/7 now" << "";
    }
    void portLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, port);
        QCOMPARE(DemoSite::portOfLine(line).value_or(QString()), port);
    }

    void demoSiteInTheWindow()
    {
        // KESTA_SIM must point to the simulator executable, otherwise the test fails at once.
        const QString simPath = QString::fromLocal8Bit(qgetenv("KESTA_SIM"));
        QVERIFY2(QFileInfo(simPath).isExecutable(), "KESTA_SIM");
        DemoSite site;
        QVERIFY2(site.start(simPath, {QStringLiteral("--demo")}), qPrintable(site.errorString()));
        // The demo site must report at least two ports, each of them an existing file.
        QVERIFY(site.ports().size() >= 2);
        for (const QString &p : site.ports())
            QVERIFY2(QFileInfo::exists(p), qPrintable(p));

        Shell s(site.ports());
        s.w()->discovery().scan();
        // Every port must become an adapter and the tree must reach at least six entries before
        // the icons are checked.
        QTRY_COMPARE(s.w()->devices().adapterCount(), site.ports().size());
        QTRY_VERIFY(s.w()->deviceTree().count() >= 6);
        // A hub, the converter adapter, and a device selected.
        bool hub = false, converter = false;
        for (const DeviceEntry &e : s.w()->deviceTree().entries()) {
            hub |= e.icon == QLatin1String("hub");
            converter |= e.icon == QLatin1String("pr");
        }
        QVERIFY(hub && converter);
        QVERIFY(s.w()->deviceTree().selectedSerial().has_value());
        // The application is destroyed while the simulator is still running, and only then is the
        // child stopped.
        s.app.reset();

        site.stop();
        DemoSite bad;
        // A path that does not exist must fail to start and leave an error text.
        QVERIFY(!bad.start(QStringLiteral("/nonexistent/kestacan-sim"), {}, 2000));
        QVERIFY(!bad.errorString().isEmpty());
    }

    void programHelp()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // KESTACAN_HOME is set to a fixed path so the help text can be checked for it.
        env.insert(QStringLiteral("KESTACAN_HOME"), QStringLiteral("/tmp/kestacan-help-test"));
        p.setProcessEnvironment(env);
        // KESTA_APP is a macro that names the application's executable.
        p.start(QStringLiteral(KESTA_APP), {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY(out.contains(QStringLiteral("--demo")));
        QVERIFY(out.contains(QStringLiteral("--port NAME")));
        QVERIFY(out.contains(QStringLiteral("dvsnames.db")));
        QVERIFY(out.contains(QStringLiteral("eight double-clicks")));
        QVERIFY(out.contains(QStringLiteral("--service")));
        QVERIFY(out.contains(QStringLiteral("/tmp/kestacan-help-test")));
    }

    // kestacan --demo finds the simulator, shows the window and stops the child on exit.
    void programDemo()
    {
        QTemporaryDir home;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KESTACAN_HOME"), home.path());
        // offscreen lets the window be shown without a display; with --exit-when-shown the program
        // prints a line starting with "shown " and exits on its own.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KESTA_APP),
                {QStringLiteral("--demo"), QStringLiteral("--service"), QStringLiteral("--exit-when-shown")});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).startsWith(QStringLiteral("shown ")));

        QProcess bad;
        bad.setProcessEnvironment(env);
        bad.start(QStringLiteral(KESTA_APP), {QStringLiteral("--bogus")});
        QVERIFY(bad.waitForFinished(10000));
        // An unknown option ends the program with exit code 2.
        QCOMPARE(bad.exitCode(), 2);
    }
};

QTEST_MAIN(TestDemo)
#include "tst_demo.moc"
