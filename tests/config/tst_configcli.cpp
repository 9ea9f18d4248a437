// kestacan-cli config, mode, ap and signal against the kestacan-sim process.

#include "simprocess.h"

#include <QTest>

using namespace kesta::test;

namespace {

const char *kSite = R"(
hub 00A1B2C3 name=HUB fw=1.02
device 0012AB34 type=260 mode=2 pn=1
device 0012AB35 type=263 mode=1 pn=2
device 0012AB36 type=261 mode=0 pn=1
adapter 00C0FFEE type=257 mode=0 fw=2.00
adapter 00C0FFE1 type=262 mode=0 fw=2.00
)";

const QString kDefault = QStringLiteral("020103011A010301020301010A0000001E0000000200");
const QString kOther = QStringLiteral("010303032802020203010202" "17000000" "70170000" "0107");

} // namespace

class TestConfigCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readWrite_data();
    void readWrite();
    void otherRecords();
    void failures_data();
    void failures();
    void usage_data();
    void usage();
    void workingMode();
    void accessPoints();
    void signal();

private:
    RunResult cli(const QStringList &args);
    SimProcess m_sim;
    QString m_cli;
};

void TestConfigCli::initTestCase()
{
    m_cli = qEnvironmentVariable("KESTA_CLI");
    QVERIFY(!m_cli.isEmpty());
    QVERIFY(m_sim.start(QString::fromLatin1(kSite)));
}

RunResult TestConfigCli::cli(const QStringList &args)
{
    QStringList a;
    for (const QString &p : m_sim.ports())
        a << QStringLiteral("--port") << p;
    return run(m_cli, a + args);
}

void TestConfigCli::readWrite_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QStringList>("ap");
    QTest::newRow("two points, ap 1") << "0012AB34" << QStringList{"--ap", "1"};
    QTest::newRow("two points, ap 2") << "0012AB34" << QStringList{"--ap", "2"};
    QTest::newRow("one point") << "0012AB35" << QStringList{};
    QTest::newRow("own adapter") << "00C0FFEE" << QStringList{};
}

void TestConfigCli::readWrite()
{
    QFETCH(QString, serial);
    QFETCH(QStringList, ap);
    RunResult r = cli(QStringList{"config", "write", serial, kOther.toLower()} + ap);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    r = cli(QStringList{"config", "read", serial} + ap);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, kOther + QLatin1Char('\n'));
    r = cli(QStringList{"config", "write", serial, kDefault} + ap);
    QCOMPARE(r.code, 0);
}

void TestConfigCli::otherRecords()
{
    // Converter and radio records pass through untouched.
    RunResult r = cli({"config", "read", "00C0FFE1"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.trimmed().size(), 66);
    const QString conv = r.out.trimmed();
    QCOMPARE(cli({"config", "write", "00C0FFE1", conv}).code, 0);
    r = cli({"config", "read", "0012AB36"});
    QCOMPARE(r.code, 0);
    const QString radio = r.out.trimmed();
    QCOMPARE(radio.size(), 80);
    QCOMPARE(cli({"config", "write", "0012AB36", radio}).code, 0);
    QCOMPARE(cli({"config", "read", "0012AB36"}).out.trimmed(), radio);
    // A record of another type's length is refused before anything is sent.
    r = cli({"config", "write", "0012AB36", conv});
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.contains(QStringLiteral("80")));
}

void TestConfigCli::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("err");
    const QStringList write{"config", "write", "0012AB35", kDefault};
    const QStringList read{"config", "read", "0012AB35"};
    QTest::newRow("result 1") << "errcode 0012AB35 1" << write << 1 << "Ошибка №1";
    QTest::newRow("result 256") << "errcode 0012AB35 256" << write << 1 << "Ошибка №256";
    QTest::newRow("mode set, result 7") << "errcode 0012AB35 7" << QStringList{"mode", "set", "0012AB35", "2"} << 1
                                        << "Ошибка №7";
    QTest::newRow("wrong length") << "malformed 0012AB35 on" << read << 1 << "Некорректный ответ";
    QTest::newRow("no result code") << "malformed 0012AB35 on" << write << 1 << "Некорректный ответ";
    QTest::newRow("no answer") << "silence 0012AB35 on" << read << 3 << "Команда не выполнена";
    QTest::newRow("turnstile in two-point mode") << ""
                                                 << QStringList{"config", "write", "0012AB34", "03" + kDefault.mid(2),
                                                                "--ap", "1"}
                                                 << 1 << "Нельзя выбирать данный тип замка при работе в режиме двух точек доступа";
}

void TestConfigCli::failures()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, err);
    if (!fault.isEmpty())
        QVERIFY(m_sim.command(fault).startsWith(QLatin1String("ok")));
    const RunResult r = cli(args);
    m_sim.command(QStringLiteral("errcode 0012AB35 0"));
    m_sim.command(QStringLiteral("malformed 0012AB35 off"));
    m_sim.command(QStringLiteral("silence 0012AB35 off"));
    QCOMPARE(r.code, code);
    QCOMPARE(r.err.trimmed(), err);
    QCOMPARE(r.out, QString());
}

void TestConfigCli::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::newRow("two points without --ap") << QStringList{"config", "read", "0012AB34"} << 2;
    QTest::newRow("mode without --ap") << QStringList{"mode", "get", "0012AB34"} << 2;
    QTest::newRow("--ap 2 on one point") << QStringList{"config", "read", "0012AB35", "--ap", "2"} << 2;
    QTest::newRow("--ap 3") << QStringList{"config", "read", "0012AB34", "--ap", "3"} << 2;
    QTest::newRow("short record") << QStringList{"config", "write", "0012AB35", kDefault.left(42)} << 2;
    QTest::newRow("not hex") << QStringList{"config", "write", "0012AB35", "XY" + kDefault.mid(2)} << 2;
    QTest::newRow("mode 4") << QStringList{"mode", "set", "0012AB35", "4"} << 2;
    QTest::newRow("ap 3") << QStringList{"ap", "set", "0012AB35", "3"} << 2;
    QTest::newRow("unknown sub-command") << QStringList{"config", "dump", "0012AB35"} << 2;
    QTest::newRow("unknown device") << QStringList{"config", "read", "01020304"} << 3;
    QTest::newRow("ap on a device without modes") << QStringList{"ap", "set", "00C0FFEE", "2"} << 1;
}

void TestConfigCli::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    const RunResult r = cli(args);
    QCOMPARE(r.code, code);
    QVERIFY(!r.err.isEmpty());
}

void TestConfigCli::workingMode()
{
    QCOMPARE(cli({"mode", "set", "0012AB34", "2", "--ap", "2"}).code, 0);
    QCOMPARE(cli({"mode", "set", "0012AB34", "3", "--ap", "1"}).code, 0);
    QCOMPARE(cli({"mode", "get", "0012AB34", "--ap", "2"}).out, QStringLiteral("2\n"));
    QCOMPARE(cli({"mode", "get", "0012AB34", "--ap", "1"}).out, QStringLiteral("3\n"));
    QCOMPARE(cli({"mode", "set", "0012AB35", "1"}).code, 0);
    QCOMPARE(cli({"mode", "get", "0012AB35"}).out, QStringLiteral("1\n"));
}

void TestConfigCli::accessPoints()
{
    RunResult r = cli({"ap", "set", "0012AB35", "2"});
    QCOMPARE(r.code, 0);
    QVERIFY(cli({"scan"}).out.contains(QStringLiteral("0012AB35\t263\t2\t")));
    // Now a two-point controller: --ap is required and access point 2 answers.
    QCOMPARE(cli({"config", "read", "0012AB35"}).code, 2);
    QCOMPARE(cli({"config", "read", "0012AB35", "--ap", "2"}).code, 0);
    QCOMPARE(cli({"ap", "set", "0012AB35", "1"}).code, 0);
    QCOMPARE(cli({"config", "read", "0012AB35"}).code, 0);
}

void TestConfigCli::signal()
{
    for (const char *sn : {"0012AB34", "00C0FFEE", "00A1B2C3"}) {
        const RunResult r = cli({"signal", sn});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
    }
    QCOMPARE(cli({"signal", "01020304"}).code, 3);
    // A silent device: the signal was not given.
    m_sim.command(QStringLiteral("silence 0012AB35 on"));
    const RunResult silent = cli({"signal", "0012AB35"});
    m_sim.command(QStringLiteral("silence 0012AB35 off"));
    QCOMPARE(silent.code, 3);
    QCOMPARE(silent.err, QStringLiteral("Команда не выполнена\n"));
}

QTEST_GUILESS_MAIN(TestConfigCli)
#include "tst_configcli.moc"
