// kestacan-cli overview: listens for the given time, then prints the site's
// table TAB-separated, against the simulator.

#include "overviewsite.h"
#include "simharness.h"

#include <QProcess>
#include <QTest>

using kesta::sim::SimHarness;
using namespace kesta::test;

namespace {

const QString kHeader = QStringLiteral("Серийный номер\tИмя\tТип\tПорт\tТД\tРежим работы\tПрошивка\tВремя события\t"
                                       "Последнее событие\tЗа минуту\tЗа час\tПо минутам за час\tСвязь");

} // namespace

class TestOverviewCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listensThenPrintsTheTable();
    void yearLongListeningEndsOnSignal();
    void usage_data();
    void usage();

private:
    // kestacan-cli overview --seconds on the simulated site.
    void startOn(const SimHarness &sim, QProcess &cli, const QString &seconds);

    QString m_cli;
};

void TestOverviewCli::initTestCase()
{
    m_cli = qEnvironmentVariable("KESTA_CLI");
    if (m_cli.isEmpty())
        QSKIP("KESTA_CLI is not set");
}

void TestOverviewCli::startOn(const SimHarness &sim, QProcess &cli, const QString &seconds)
{
    QStringList args;
    for (const QString &p : sim.ports())
        args << QStringLiteral("--port") << p;
    cli.start(m_cli, args << QStringLiteral("overview") << QStringLiteral("--seconds") << seconds);
    QVERIFY(cli.waitForStarted());
}

void TestOverviewCli::listensThenPrintsTheTable()
{
    SimHarness sim(QString::fromLatin1(kOverviewSite));
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QProcess cli;
    startOn(sim, cli, QStringLiteral("5"));
    // Listening once both adapters were asked who they are and the hub's table was read.
    QTRY_VERIFY_WITH_TIMEOUT(!sim.received(kDirect).isEmpty()
                                 && sim.received(kHub).filter(QStringLiteral("0D01")).size() >= 1,
                             10000);
    // Discovery has asked all it asks once nothing more comes for a while.
    const auto frames = [&sim] { return sim.received(kHub).size() + sim.received(kDirect).size(); };
    qsizetype asked = -1;
    for (int i = 0; i < 20 && asked != frames(); ++i) {
        asked = frames();
        QTest::qWait(300);
    }
    QCOMPARE(sim.command(QStringLiteral("event 0012AB34 0101")), QStringLiteral("ok"));
    QCOMPARE(sim.command(QStringLiteral("event 0012AB34 0201 ap=2")), QStringLiteral("ok"));
    QCOMPARE(sim.command(QStringLiteral("event 00C0FFEE 0200")), QStringLiteral("ok"));
    QVERIFY(cli.waitForFinished(15000));
    QCOMPARE(cli.exitCode(), 0);
    // Listening asked the devices nothing.
    QCOMPARE(frames(), asked);

    QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.takeFirst(), kHeader);
    QMap<QString, QStringList> rows;
    for (const QString &line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 13);
        rows.insert(cells.first(), cells);
    }
    const QStringList door = rows.value(QStringLiteral("0012AB34"));
    QCOMPARE(door.mid(2, 1), QStringList{QStringLiteral("контроллер ТД (260)")});
    QCOMPARE(door.at(3), sim.portOf(kHub));
    QCOMPARE(door.at(4), QStringLiteral("2 ТД"));
    QCOMPARE(door.at(8), QStringLiteral("сч.1: доступ разрешен"));
    QCOMPARE(door.mid(9, 2), (QStringList{QStringLiteral("2"), QStringLiteral("2")}));
    const QStringList perMinute = door.at(11).split(QLatin1Char(' '));
    QCOMPARE(perMinute.size(), 60);
    // In the last minute's bar, or split with the one before when the minute
    // turned while the program listened.
    QCOMPARE(perMinute.at(58).toInt() + perMinute.at(59).toInt(), 2);
    QCOMPARE(door.at(12), QStringLiteral("на связи"));
    const QStringList direct = rows.value(QStringLiteral("00C0FFEE"));
    QCOMPARE(direct.at(6), QStringLiteral("2.00"));
    QCOMPARE(direct.at(8), QStringLiteral("взлом"));
    QCOMPARE(direct.at(9), QStringLiteral("1"));
    // A device that sent nothing is listed all the same.
    const QStringList radio = rows.value(QStringLiteral("0012AB36"));
    QCOMPARE(radio.mid(7, 4), (QStringList{QString(), QString(), QStringLiteral("0"), QStringLiteral("0")}));
}

// A year is a wait longer than one timer of the event loop can take: it is
// accepted, and the listening goes on until the operator ends it.
void TestOverviewCli::yearLongListeningEndsOnSignal()
{
    SimHarness sim(QString::fromLatin1(kOverviewSite));
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QProcess cli;
    startOn(sim, cli, QStringLiteral("31536000"));
    QTRY_VERIFY_WITH_TIMEOUT(sim.received(kHub).filter(QStringLiteral("0D01")).size() >= 1, 10000);
    QVERIFY(!cli.waitForFinished(1000));
    cli.terminate();
    QVERIFY(cli.waitForFinished(15000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 0);
    QVERIFY(QString::fromUtf8(cli.readAllStandardOutput()).startsWith(kHeader + QLatin1Char('\n')));
}

void TestOverviewCli::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // in stderr ("": not checked)
    QTest::newRow("zero seconds") << QStringList{QStringLiteral("--seconds"), QStringLiteral("0")} << 2 << "";
    QTest::newRow("more than a year") << QStringList{QStringLiteral("--seconds"), QStringLiteral("31536000.5")} << 2
                                      << "Некорректное время: 31536000.5 (секунд больше 0 и не больше 31536000)";
    QTest::newRow("no value") << QStringList{QStringLiteral("--seconds")} << 2 << "";
    QTest::newRow("twice") << QStringList{QStringLiteral("--seconds"), QStringLiteral("1"), QStringLiteral("--seconds"),
                                          QStringLiteral("2")}
                           << 2 << "";
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--count"), QStringLiteral("1")} << 2 << "";
    QTest::newRow("no adapter") << QStringList{QStringLiteral("--seconds"), QStringLiteral("1")} << 3 << "";
}

void TestOverviewCli::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QProcess cli;
    // A port that does not exist: no adapter is found.
    cli.start(m_cli, QStringList{QStringLiteral("--port"), QStringLiteral("/nonexistent/ttyACM9"), QStringLiteral("overview")} + args);
    QVERIFY(cli.waitForFinished(15000));
    QCOMPARE(cli.exitCode(), exitCode);
    QVERIFY(cli.readAllStandardOutput().isEmpty());
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestOverviewCli)
#include "tst_overviewcli.moc"
