// The simulator's radio receiver / barrier controller: the 40-byte record,
// writes of 40 and 39 bytes, the site file's record key and the demo site.

#include "comexchange.h"
#include "hexcodec.h"
#include "simlink.h"

#include <QTest>

using namespace kesta;

namespace {

// A hub with one type 261 receiver and no record key, so the receiver starts with the default
// record.
const QString kSite = QStringLiteral("hub 00A1B2C3\n"
                                     "device 0012AB38 type=261\n");
// The default 40-byte record in uppercase hex, as the simulator's state line shows it.
const QString kDefault =
    QStringLiteral("03011A010A0000000A000000C80000000A0000000A000000010102FFFFFFFF818284850102040801");

// Asks for the device's state line and cuts out the hex after record1= up to the next space;
// returns empty when the state has no record1=.
QString recordOf(sim::SimHarness &sim, const QString &serial)
{
    const QString s = sim.command(QStringLiteral("state ") + serial);
    const qsizetype at = s.indexOf(QStringLiteral("record1="));
    return at < 0 ? QString() : s.mid(at + 8, s.indexOf(QLatin1Char(' '), at) - at - 8);
}

} // namespace

class TestSimRadio : public QObject
{
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
    void siteRecord_data();
    void siteRecord();
    void demoSite();
};

// Each row sends one record element and gives the result bytes and the record stored afterwards;
// 2328 is tag 23 with length 0x28 = 40.
void TestSimRadio::writes_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("stored");
    const QString relay = QStringLiteral("01011A01170000000A000000C80000000A0000000A000000010102FFFFFFFF818284850115040002");
    QTest::newRow("40 bytes") << QStringLiteral("2328") + relay << "0000" << relay;
    // The record of a write without a format: bytes 0-38, the last byte stays.
    const QString shortRecord = QStringLiteral("01011A010A0000000A000000C80000000A0000000A000000010203FFFFFFFFFFFFFFFF01010101");
    // A 39-byte write keeps the old 40th byte, which is 01 in the default.
    QTest::newRow("39 bytes") << QStringLiteral("2327") + shortRecord << "0000" << shortRecord + QStringLiteral("01");
    // 38 bytes, 41 bytes or no record element are all answered 03 00 and leave the default in
    // place.
    QTest::newRow("38 bytes") << QStringLiteral("2326") + shortRecord.left(76) << "0300" << kDefault;
    QTest::newRow("41 bytes") << QStringLiteral("2329") + relay + QStringLiteral("00") << "0300" << kDefault;
    QTest::newRow("no record") << QString() << "0300" << kDefault;
}

// Starts a link to the site, writes with command 0201 to 0012AB38, then reads the record back;
// each exchange waits up to 2000 ms.
void TestSimRadio::writes()
{
    QFETCH(QString, element);
    QFETCH(QString, result);
    QFETCH(QString, stored);
    test::SimLink l(kSite);
    QVERIFY(l.start());
    const QString answer = l.ex.sendCommand(QStringLiteral("0201") + element, 2000, 0x0012AB38).toHex();
    QCOMPARE(tagValueText(0x04, answer, false), result);
    QCOMPARE(recordOf(l.sim, QStringLiteral("0012AB38")), stored);
    // A read gives the 40 bytes back with the object code.
    const QString read = l.ex.sendCommand(QStringLiteral("0101"), 2000, 0x0012AB38).toHex();
    QCOMPARE(tagValueText(0x23, read, false), stored);
    QCOMPARE(tagValueText(0x25, read, false), QStringLiteral("0001"));
}

void TestSimRadio::siteRecord_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("record"); // empty: the site is refused
    // The default record with its first byte set to 04 instead of 03.
    const QString lights = QString(kDefault).replace(0, 2, QStringLiteral("04"));
    QTest::newRow("radio record") << QStringLiteral("device 0012AB38 type=261 record=") + lights << lights;
    // A type 260 device takes a record of another length, 22 bytes.
    QTest::newRow("door record") << QStringLiteral("device 0012AB38 type=260 record=010303032802020203010202170000007017000001FF")
                                 << QStringLiteral("010303032802020203010202170000007017000001FF");
    QTest::newRow("record of the wrong length") << QStringLiteral("device 0012AB38 type=261 record=0301") << QString();
    QTest::newRow("not hex") << QStringLiteral("device 0012AB38 type=261 record=XY") << QString();
}

void TestSimRadio::siteRecord()
{
    QFETCH(QString, line);
    QFETCH(QString, record);
    sim::SimHarness sim(QStringLiteral("hub 00A1B2C3\n") + line + QLatin1Char('\n'));
    if (record.isEmpty()) {
        QVERIFY(!sim.start());
        QVERIFY(sim.errorString().contains(QStringLiteral("line 2")));
        return;
    }
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QCOMPARE(recordOf(sim, QStringLiteral("0012AB38")), record);
}

void TestSimRadio::demoSite()
{
    sim::SimHarness sim(sim::SimHarness::demoSite());
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QCOMPARE(recordOf(sim, QStringLiteral("0012AB38")), kDefault);
    // The barrier controller with traffic lights.
    const QString state = sim.command(QStringLiteral("state 0012AB39"));
    QVERIFY2(state.contains(QStringLiteral("type=261")), qPrintable(state));
    QVERIFY(state.contains(QStringLiteral("object=0102")));
    // The barrier controller's record begins with 04, like the lights record in siteRecord.
    QCOMPARE(recordOf(sim, QStringLiteral("0012AB39")).left(2), QStringLiteral("04"));
}

QTEST_MAIN(TestSimRadio)
#include "tst_simradio.moc"
