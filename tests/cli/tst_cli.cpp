// kestacan-cli as a whole program against kestacan-sim.

#include "simprocess.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kesta::test;

namespace {

const char *kSite = R"(
hub 00A1B2C3 name=HUB fw=1.02
device 0012AB34 type=260 mode=2 pn=1
device 0012AB35 type=263 mode=1 pn=2
adapter 00C0FFEE type=262 mode=0 fw=2.00
)";

} // namespace

class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void scanListsDevicesInTreeOrder();
    void raw_data();
    void raw();
    void rawWithoutAnswer();
    void usageErrors_data();
    void usageErrors();
    void namesRoundTrip();
    void nameRefused();

private:
    QStringList common() const;
    SimProcess m_sim;
    QTemporaryDir m_dir;
    QString m_cli;
};

void TestCli::initTestCase()
{
    m_cli = QString::fromLocal8Bit(qgetenv("KESTA_CLI"));
    QVERIFY(!m_cli.isEmpty());
    QVERIFY(m_sim.start(kSite));
    QVERIFY(m_dir.isValid());
}

QStringList TestCli::common() const
{
    QStringList a;
    for (const QString &p : m_sim.ports())
        a << "--port" << p;
    a << "--names" << m_dir.filePath("dvsnames.db");
    return a;
}

void TestCli::scanListsDevicesInTreeOrder()
{
    const RunResult r = run(m_cli, common() << "scan");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QString("0012AB34\t260\t2\t0012AB34\n"
                            "0012AB35\t263\t1\t0012AB35\n"
                            "00C0FFEE\t262\t0\t00C0FFEE\n"));
}

void TestCli::raw_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::newRow("device behind the hub") << QStringList{"raw", "0012AB35", "0e01"} << 0 << "FD040012AB35070101\n";
    QTest::newRow("the hub itself") << QStringList{"raw", "00A1B2C3", "0D01"} << 0 << "";
    QTest::newRow("unknown device") << QStringList{"raw", "01020304", "0101"} << 3 << "";
}

void TestCli::raw()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    const RunResult r = run(m_cli, common() << args);
    QCOMPARE(r.code, code);
    if (!out.isEmpty())
        QCOMPARE(r.out, out);
    if (code == 3)
        QVERIFY(r.err.contains("01020304"));
}

void TestCli::rawWithoutAnswer()
{
    QCOMPARE(m_sim.command("silence 0012AB34 on"), QString("ok"));
    const RunResult r = run(m_cli, common() << "--timeout" << "200" << "raw" << "0012AB34" << "0E01");
    QCOMPARE(m_sim.command("silence 0012AB34 off"), QString("ok"));
    QCOMPARE(r.code, 3);
    QCOMPARE(r.err.trimmed(), QString("Команда не выполнена"));
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"frobnicate"};
    QTest::newRow("odd hex") << QStringList{"raw", "0012AB34", "010"};
    QTest::newRow("not hex") << QStringList{"raw", "0012AB34", "01ZZ"};
    QTest::newRow("bad serial") << QStringList{"raw", "12345678A", "0101"};
    QTest::newRow("missing value") << QStringList{"--timeout"};
    QTest::newRow("bad timeout") << QStringList{"--timeout", "soon", "scan"};
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    const RunResult r = run(m_cli, QStringList{"--port", "/nonexistent"} << args);
    QCOMPARE(r.code, 2);
    QVERIFY(!r.err.isEmpty());
}

void TestCli::namesRoundTrip()
{
    QCOMPARE(run(m_cli, common() << "names" << "set" << "0012AB35" << QStringLiteral("Дверь склада")).code, 0);
    QCOMPARE(run(m_cli, common() << "names" << "set" << "00C0FFEE" << "Reader").code, 0);
    QCOMPARE(run(m_cli, common() << "names" << "set" << "0012AB35" << QStringLiteral("Склад")).code, 0);
    const RunResult list = run(m_cli, common() << "names" << "list");
    QCOMPARE(list.code, 0);
    QCOMPARE(list.out, QStringLiteral("0012AB35\tСклад\n00C0FFEE\tReader\n")); // replaced in place
    const RunResult scan = run(m_cli, common() << "scan");
    QVERIFY(scan.out.contains(QStringLiteral("0012AB35\t263\t1\tСклад\n")));
}

void TestCli::nameRefused()
{
    const QString tooLong(43, QLatin1Char('a'));
    const RunResult r = run(m_cli, common() << "names" << "set" << "0012AB34" << tooLong);
    QCOMPARE(r.code, 1);
    QVERIFY(!r.err.isEmpty());
    QVERIFY(!run(m_cli, common() << "names" << "list").out.contains("0012AB34"));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
