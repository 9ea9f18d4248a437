// kestacan-cli events: one TAB-separated line per event, against the simulator.

#include "simharness.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using kesta::sim::SimHarness;

namespace {

// The simulated site has one hub with a device behind it and one adapter reached directly, each on
// its own port.
const char *kSite = R"(
hub 00A1B2C3 name=HUB fw=1.02
device 0012AB34 type=260 mode=2 pn=1
adapter 00C0FFEE type=257 mode=0 fw=2.00
)";

const quint32 kHub = 0x00A1B2C3;
const quint32 kDirect = 0x00C0FFEE;

// Every simulated port is passed as its own --port option.
QStringList portArgs(const SimHarness &sim)
{
    QStringList args;
    for (const QString &p : sim.ports())
        args << QStringLiteral("--port") << p;
    return args;
}

// Frames sent to the hub with "0D01" at characters 4 to 7 are counted as reads of its table.
int tableReads(const SimHarness &sim)
{
    int n = 0;
    for (const QString &frame : sim.received(kHub))
        if (frame.mid(4, 4) == QLatin1String("0D01"))
            ++n;
    return n;
}

// Drops the empty piece that follows the final newline, so no output at all gives an empty list.
QStringList outputLines(QProcess &p)
{
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestEventsCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void printsEventsAndStopsAfterCount();
    void printsInEnglish();
    void stopsAfterSeconds();
    void usageAndFailures_data();
    void usageAndFailures();

private:
    QString m_cli;
};

// Without the tool's path in KESTA_CLI, every test in the class is skipped.
void TestEventsCli::initTestCase()
{
    m_cli = qEnvironmentVariable("KESTA_CLI");
    if (m_cli.isEmpty())
        QSKIP("KESTA_CLI is not set");
}

void TestEventsCli::printsEventsAndStopsAfterCount()
{
    SimHarness sim(QString::fromLatin1(kSite));
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QProcess cli;
    // With --count 4 the tool must exit after the four events raised below. The device notice
    // between them is not counted.
    cli.start(m_cli, portArgs(sim) << QStringLiteral("events") << QStringLiteral("--count") << QStringLiteral("4"));
    QVERIFY(cli.waitForStarted());
    // Both ports are open once the adapters have been asked who they are,
    // and the hub's table has been read.
    QTRY_VERIFY_WITH_TIMEOUT(!sim.received(kDirect).isEmpty() && tableReads(sim) >= 1, 10000);

    // key=3039 is hex and must print as 12345, and ap=2 adds " ТД2" to the serial.
    QCOMPARE(sim.command(QStringLiteral("event 0012AB34 0201 key=3039 ap=2")), QStringLiteral("ok"));
    // A line is read while the tool is still running, which shows output is flushed per event
    // rather than at exit.
    QTRY_VERIFY_WITH_TIMEOUT(cli.canReadLine() || cli.waitForReadyRead(50), 5000); // flushed per line
    const QByteArray first = cli.readLine();
    QVERIFY2(first.endsWith("\tсч.1: доступ разрешен\t12345\n"), first.constData());
    // After chopping the newline, the line must split into exactly four TAB-separated fields.
    const QStringList f1 = QString::fromUtf8(first).chopped(1).split(QLatin1Char('\t'));
    QCOMPARE(f1.size(), 4);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(f1[0]).hasMatch(),
             qPrintable(f1[0]));
    QCOMPARE(f1[1], QStringLiteral("0012AB34 ТД2"));

    // A device added behind the hub: its notice makes the table be read
    // again, and is not printed.
    const int reads = tableReads(sim);
    QCOMPARE(sim.command(QStringLiteral("add 00A1B2C3 0012AB99 261")), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(tableReads(sim) > reads, 5000);
    QCOMPARE(sim.command(QStringLiteral("event 0012AB99 0700")), QStringLiteral("ok"));
    QCOMPARE(sim.command(QStringLiteral("event 0012AB34 0212")), QStringLiteral("ok"));
    QCOMPARE(sim.command(QStringLiteral("event 00C0FFEE 0500")), QStringLiteral("ok"));
    // The fourth event ends the run with exit code 0, and only the three remaining lines are left
    // to read.
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitCode(), 0);
    QStringList lines = outputLines(cli);
    QCOMPARE(lines.size(), 3);
    for (QString &l : lines)
        l = l.section(QLatin1Char('\t'), 1);
    lines.sort(); // the two adapters' ports are not ordered with each other
    QCOMPARE(lines, (QStringList{QStringLiteral("0012AB34\tTlimit2<=To<=Tlimit3 \t0"),
                                 QStringLiteral("0012AB99\tвъезд по пульту\t0"),
                                 QStringLiteral("00C0FFEE\tвход\t0")}));
}

// --lang en: the texts in English (the event log would still have them in
// Russian; the terminal is no log), the access point 2 suffix too.
void TestEventsCli::printsInEnglish()
{
    SimHarness sim(QString::fromLatin1(kSite));
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QProcess cli;
    // --lang comes before the port options and the command.
    cli.start(m_cli, QStringList{QStringLiteral("--lang"), QStringLiteral("en")} << portArgs(sim)
                         << QStringLiteral("events") << QStringLiteral("--count") << QStringLiteral("3"));
    QVERIFY(cli.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!sim.received(kDirect).isEmpty() && tableReads(sim) >= 1, 10000);
    QCOMPARE(sim.command(QStringLiteral("event 0012AB34 0201 key=3039 ap=2")), QStringLiteral("ok"));
    QCOMPARE(sim.command(QStringLiteral("event 0012AB34 0312")), QStringLiteral("ok"));
    QCOMPARE(sim.command(QStringLiteral("event 00C0FFEE 0B01")), QStringLiteral("ok"));
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitCode(), 0);
    // Nothing may be written to standard error in a successful run.
    QCOMPARE(QString::fromUtf8(cli.readAllStandardError()), QString());
    QStringList lines = outputLines(cli);
    for (QString &l : lines)
        l = l.section(QLatin1Char('\t'), 1);
    lines.sort();
    // In English the access-point suffix is " AP2" instead of " ТД2".
    QCOMPARE(lines, (QStringList{QStringLiteral("0012AB34\tTo<Tlimit1 or To>Tlimit3\t0"),
                                 QStringLiteral("0012AB34 AP2\treader 1: access granted\t12345"),
                                 QStringLiteral("00C0FFEE\treader 1: card presented\t0")}));
}

void TestEventsCli::stopsAfterSeconds()
{
    SimHarness sim(QString::fromLatin1(kSite));
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QProcess cli;
    QElapsedTimer clock;
    clock.start();
    cli.start(m_cli, portArgs(sim) << QStringLiteral("events") << QStringLiteral("--seconds") << QStringLiteral("1"));
    QVERIFY(cli.waitForFinished(15000));
    QCOMPARE(cli.exitCode(), 0);
    // The run must last at least one second, and with no events raised it prints nothing.
    QVERIFY(clock.elapsed() >= 1000);
    QVERIFY(outputLines(cli).isEmpty());
}

void TestEventsCli::usageAndFailures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // Bad arguments exit with 2, and an adapter port that cannot be opened exits with 3.
    QTest::newRow("zero count") << QStringList{"events", "--count", "0"} << 2;
    QTest::newRow("count not a number") << QStringList{"events", "--count", "many"} << 2;
    QTest::newRow("negative seconds") << QStringList{"events", "--seconds", "-1"} << 2;
    QTest::newRow("missing value") << QStringList{"events", "--count"} << 2;
    QTest::newRow("unknown option") << QStringList{"events", "--follow", "1"} << 2;
    QTest::newRow("stray word") << QStringList{"events", "now"} << 2;
    QTest::newRow("no adapter") << QStringList{"--port", "/nonexistent/tty", "events", "--count", "1"} << 3;
}

void TestEventsCli::usageAndFailures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QProcess cli;
    // The comma expression prepends the path and then "--port", giving "--port /nonexistent/tty"
    // first. That way only the bad arguments decide the exit code of the usage rows.
    if (!args.contains(QStringLiteral("--port")))
        args.prepend(QStringLiteral("/nonexistent/tty")), args.prepend(QStringLiteral("--port"));
    cli.start(m_cli, args);
    QVERIFY(cli.waitForFinished(15000));
    QCOMPARE(cli.exitCode(), exitCode);
    // No failure case prints anything on standard output.
    QVERIFY(outputLines(cli).isEmpty());
}

QTEST_GUILESS_MAIN(TestEventsCli)
#include "tst_eventscli.moc"
