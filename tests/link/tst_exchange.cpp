// The command exchange and discovery end to end, against the simulator over
// real pseudo-terminals.

#include "hexcodec.h"
#include "simlink.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace kesta;
using kesta::sim::SimHarness;

namespace {

const quint32 kHub = 0x00A1B2C3;
const quint32 kDoor2 = 0x0012AB34; // 260, two access points
const quint32 kDoor1 = 0x0012AB35; // 263, one access point
const quint32 kRadio = 0x0012AB36; // 261
const quint32 kDirect = 0x00C0FFEE; // 257 on its own adapter
const quint32 kEmptyHub = 0x00B0B0B0;

const char *kSite = R"(
hub 00A1B2C3 name=HUB fw=1.02
device 0012AB34 type=260 mode=2 pn=1
device 0012AB35 type=263 mode=1 pn=2
device 0012AB36 type=261 mode=0 pn=1
adapter 00C0FFEE type=257 mode=0 fw=2.00
hub 00B0B0B0 fw=1.00
)";

using Link = test::SimLink;

QString frameOf(const QString &payload) { return frameFromPayload(payload); }

// Writes raw bytes from the simulated adapter after `ms`, while the caller waits.
void injectLater(SimHarness &sim, quint32 adapter, const QString &hex, int ms)
{
    QTimer::singleShot(ms, [&sim, adapter, hex] {
        sim.command(QStringLiteral("garbage %1 %2").arg(serialText(adapter), hex));
    });
}

} // namespace

class TestExchange : public QObject
{
    Q_OBJECT
private slots:
    void discoveryOfSite();
    void routing_data();
    void routing();
    void directAnswerNeedsOwnSerial();
    void otherDeviceAnswerDropped();
    void accumulating_data();
    void accumulating();
    void splitFrameReceivedWhole();
    void garbageIgnored();
    void unplugDuringWait();
    void unknownDeviceSendsNothing();
    void deviceTableNotice();
    void refreshDeferredWhileWaiting();
    void eventsReachTheHook();
    void cutFrame_data();
    void cutFrame();
    void portsPassedOverAreLoggedOnce();
    void rawCommandGetsEveryAnswer();
};

void TestExchange::discoveryOfSite()
{
    Link l(QString::fromLatin1(kSite));
    QVERIFY2(l.start(), qPrintable(l.sim.errorString()));
    QCOMPARE(l.devices.adapterCount(), 3);

    const Adapter *hub = l.devices.adapter(kHub);
    QVERIFY(hub);
    QVERIFY(hub->isHub());
    QCOMPARE(int(hub->devices.size()), 3);
    QVERIFY(!hub->tableStale);
    QCOMPARE(hub->devices[0].serial, kDoor2);
    QCOMPARE(hub->devices[0].type, quint16(260));
    QCOMPARE(hub->devices[0].accessPointMode, quint8(2)); // asked for its mode
    QCOMPARE(hub->devices[1].accessPointMode, quint8(1));
    QCOMPARE(hub->devices[2].accessPointMode, quint8(0)); // 261 is not asked
    QCOMPARE(hub->devices[1].hubTableByte, quint8(2));

    const QString hubPort = l.sim.portOf(kHub);
    QVERIFY(l.log.contains(QStringLiteral("Устройство s/n:00A1B2C3 (fw: 1.02 - HUB) подключено на ") + hubPort));
    QVERIFY(l.log.contains(QStringLiteral("Устройство s/n:00C0FFEE (fw: 2.00) подключено на ")
                           + l.sim.portOf(kDirect)));

    // Tree order: hub, its devices, the direct adapter's device, the empty hub.
    const auto &e = l.reg.entries();
    QCOMPARE(int(e.size()), 6);
    QCOMPARE(e[0].text, QString("RAV2IDI_00A1B2C3"));
    QVERIFY(!e[0].selectable());
    QCOMPARE(e[1].icon, QString("2_")); // first table byte 1, two access points
    QCOMPARE(e[2].icon, QString("1_"));
    QCOMPARE(e[3].icon, QString("2"));
    QCOMPARE(e[1].parent, 0);
    QCOMPARE(e[4].text, QString("00C0FFEE"));
    QCOMPARE(e[4].icon, QString("0"));
    QCOMPARE(e[5].text, QString("RAV2IDI_00B0B0B0"));
    QCOMPARE(l.reg.selectedSerial(), std::optional<quint32>(kDoor2)); // first device wins

    // Already registered ports are not probed again.
    l.sim.clearReceived();
    l.disc.probePorts(l.sim.ports());
    QVERIFY(l.sim.received(kHub).isEmpty());
}

void TestExchange::routing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<quint32>("target");
    QTest::addColumn<quint32>("adapter");
    QTest::addColumn<QString>("written");

    QTest::newRow("4-character command through a hub")
        << "0E01" << kDoor1 << kHub << "230B0E01FD040012AB3524";
    QTest::newRow("routing element before the tags")
        << "0101200102" << kDoor2 << kHub << "230E0101FD040012AB3420010224";
    QTest::newRow("hub itself, no routing element") << "0D01" << kHub << kHub << "23050D0124";
    QTest::newRow("direct adapter, no routing element") << "0101" << kDirect << kDirect << "2305010124";
}

void TestExchange::routing()
{
    QFETCH(QString, command);
    QFETCH(quint32, target);
    QFETCH(quint32, adapter);
    QFETCH(QString, written);

    Link l(QString::fromLatin1(kSite));
    QVERIFY(l.start());
    l.sim.clearReceived();
    const QString answer = l.ex.sendCommand(command, 2000, target).toHex();
    QVERIFY2(!answer.isEmpty(), "no answer");
    QCOMPARE(l.sim.received(adapter), QStringList{written});
    if (target != kHub) // answers of devices carry their serial
        QCOMPARE(tagValueText(0xFD, answer, false), serialText(target));
}

void TestExchange::directAnswerNeedsOwnSerial()
{
    Link l(QString::fromLatin1(kSite));
    QVERIFY(l.start());
    QVERIFY(l.sim.command(QStringLiteral("silence 00C0FFEE on")).startsWith("ok"));
    // Without routing element, and with another serial: both dropped.
    injectLater(l.sim, kDirect, frameOf("0E01070101"), 20);
    injectLater(l.sim, kDirect, frameOf("0E01FD0400000001070101"), 30);
    QCOMPARE(l.ex.sendCommand("0E01", 300, kDirect).toHex(), QString());
    injectLater(l.sim, kDirect, frameOf("0E01FD0400C0FFEE070102"), 20);
    QCOMPARE(l.ex.sendCommand("0E01", 2000, kDirect).toHex(), QString("FD0400C0FFEE070102"));
}

void TestExchange::otherDeviceAnswerDropped()
{
    Link l(QString::fromLatin1(kSite));
    QVERIFY(l.start());
    QVERIFY(l.sim.command(QStringLiteral("delay 00A1B2C3 150")).startsWith("ok"));
    // Right command byte, wrong device; then a wrong command byte from the right one.
    injectLater(l.sim, kHub, frameOf("0E01FD040012AB35070103"), 20);
    injectLater(l.sim, kHub, frameOf("0101FD040012AB34070103"), 40);
    QElapsedTimer t;
    t.start();
    const QString answer = l.ex.sendCommand("0E01", 2000, kDoor2).toHex();
    QCOMPARE(tagValueText(0xFD, answer, false), serialText(kDoor2));
    QVERIFY(!tagValueText(0x07, answer, false).isEmpty());
    QVERIFY(t.elapsed() >= 140);
}

void TestExchange::accumulating_data()
{
    QTest::addColumn<quint32>("hub");
    QTest::addColumn<int>("entries");
    QTest::newRow("pieces joined") << kHub << 3;
    QTest::newRow("only the closing answer") << kEmptyHub << 0;
}

void TestExchange::accumulating()
{
    QFETCH(quint32, hub);
    QFETCH(int, entries);
    Link l(QString::fromLatin1(kSite));
    QVERIFY(l.start());
    const QString answer = l.ex.sendCommand("0D01", 2000, hub).toHex();
    if (entries == 0) {
        QCOMPARE(answer, QString("00"));
    } else {
        const QStringList e = tagValueTexts(0x0C, answer, false);
        QCOMPARE(int(e.size()), entries);
        QCOMPARE(e.at(0).mid(10, 8), serialText(kDoor2));
        QCOMPARE(e.at(2).mid(10, 8), serialText(kRadio));
    }
}

void TestExchange::splitFrameReceivedWhole()
{
    Link l(QString::fromLatin1(kSite));
    QVERIFY(l.start());
    QVERIFY(l.sim.command(QStringLiteral("split 00A1B2C3 on")).startsWith("ok"));
    const QString answer = l.ex.sendCommand("0101", 2000, kDoor1).toHex();
    QCOMPARE(tagValueText(0x03, answer, false).size(), 44);
    // The device table comes in pieces, each split in two: still whole.
    const QStringList e = tagValueTexts(0x0C, l.ex.sendCommand("0D01", 2000, kHub).toHex(), false);
    QCOMPARE(e.size(), 3);
}

void TestExchange::garbageIgnored()
{
    Link l(QString::fromLatin1(kSite));
    QVERIFY(l.start());
    QVERIFY(l.sim.command(QStringLiteral("silence 00A1B2C3 on")).startsWith("ok"));
    // A chunk that does not start a frame is dropped whole, even if a frame follows in it.
    injectLater(l.sim, kHub, "AA55" + frameOf("0E01FD040012AB34070101"), 20);
    QCOMPARE(l.ex.sendCommand("0E01", 300, kDoor2).toHex(), QString());
    QVERIFY(l.sim.command(QStringLiteral("silence 00A1B2C3 off")).startsWith("ok"));
    QVERIFY(!l.ex.sendCommand("0E01", 2000, kDoor2).isEmpty());
}

void TestExchange::unplugDuringWait()
{
    Link l(QString::fromLatin1(kSite));
    QVERIFY(l.start());
    const QString port = l.sim.portOf(kHub);
    QVERIFY(l.sim.command(QStringLiteral("silence 00A1B2C3 on")).startsWith("ok"));
    QTimer::singleShot(50, [&] { l.sim.command(QStringLiteral("unplug 00A1B2C3")); });
    QElapsedTimer t;
    t.start();
    QCOMPARE(l.ex.sendCommand("0101", 5000, kDoor2).toHex(), QString());
    QVERIFY2(t.elapsed() < 2000, "the wait did not end with the port");
    QTRY_VERIFY(l.log.contains(QStringLiteral("Устройство s/n:00A1B2C3 отключено от ") + port));
    QCOMPARE(l.devices.adapterCount(), 2);
    QCOMPARE(l.reg.entries().front().text, QString("00C0FFEE"));
    QCOMPARE(l.reg.selectedSerial(), std::optional<quint32>(kDirect)); // selection moved to the first entry
    // The others still answer.
    QVERIFY(!l.ex.sendCommand("0101", 2000, kDirect).isEmpty());
}

void TestExchange::unknownDeviceSendsNothing()
{
    Link l(QString::fromLatin1(kSite));
    QVERIFY(l.start());
    l.sim.clearReceived();
    QElapsedTimer t;
    t.start();
    QCOMPARE(l.ex.sendCommand("0101", 2000, 0x01020304).toHex(), QString());
    QVERIFY(t.elapsed() < 500);
    QVERIFY(l.sim.received(kHub).isEmpty());
    // Serial 0 with nothing selected: nothing is sent either.
    l.reg.select(-1);
    QCOMPARE(l.ex.sendCommand("0101", 2000, 0).toHex(), QString());
    QVERIFY(l.sim.received(kHub).isEmpty());
    // Nor with a device selected: the exchange goes only where its caller says.
    QVERIFY(l.reg.select(1));
    QCOMPARE(l.ex.sendCommand("0101", 2000, 0).toHex(), QString());
    QVERIFY(l.sim.received(kHub).isEmpty());
}

void TestExchange::deviceTableNotice()
{
    Link l(QString::fromLatin1(kSite));
    QVERIFY(l.start());
    QVERIFY(l.sim.command(QStringLiteral("add 00A1B2C3 0012AB40 263 2")).startsWith("ok"));
    QVERIFY(l.sim.command(QStringLiteral("notice 00A1B2C3")).startsWith("ok"));
    QTRY_VERIFY(l.log.contains(QStringLiteral("Обновлён список устройств RAV2IDI_00A1B2C3")));
    QTRY_COMPARE(int(l.devices.adapter(kHub)->devices.size()), 4);
    const Adapter *hub = l.devices.adapter(kHub);
    QCOMPARE(hub->devices[3].serial, quint32(0x0012AB40));
    QCOMPARE(hub->devices[3].accessPointMode, quint8(2));
    QCOMPARE(int(l.reg.entries().size()), 7);
}

void TestExchange::refreshDeferredWhileWaiting()
{
    Link l(QString::fromLatin1(kSite));
    QVERIFY(l.start());
    QVERIFY(l.sim.command(QStringLiteral("delay 00A1B2C3 500")).startsWith("ok"));
    // The notice's refresh timer fires while the exchange waits; it must not
    // run its own exchange (which would clear the queue) until this one ends.
    QTimer::singleShot(20, [&] { l.sim.command(QStringLiteral("notice 00A1B2C3")); });
    const QString answer = l.ex.sendCommand("0E01", 2000, kDoor2).toHex();
    QCOMPARE(tagValueText(0xFD, answer, false), serialText(kDoor2));
    QVERIFY(l.sim.command(QStringLiteral("delay 00A1B2C3 0")).startsWith("ok"));
    QTRY_VERIFY(!l.devices.adapter(kHub)->tableStale);
}

void TestExchange::eventsReachTheHook()
{
    Link l(QString::fromLatin1(kSite));
    QVERIFY(l.start());
    QStringList events;
    QObject::connect(&l.ex, &ComExchange::eventReceived, [&](const TagList &tags, const QDateTime &arrival) {
        QVERIFY(arrival.isValid());
        events << tags.toHex();
    });
    QVERIFY(l.sim.command(QStringLiteral("event 0012AB34 0003 key=0000000000ABCDEF ap=2")).startsWith("ok"));
    QTRY_COMPARE(events.size(), 1);
    QCOMPARE(tagValueText(0xFD, events.at(0), false), serialText(kDoor2));
    QCOMPARE(tagValueText(0x05, events.at(0), false), QString("0003"));
}

void TestExchange::cutFrame_data()
{
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<int>("events");
    // The rest comes while this thread is busy: it waits in the port and completes the frame.
    QTest::newRow("busy thread keeps it") << false << 2;
    // The port stays quiet while we could read: the cut frame is dropped, and
    // the rest, not starting a frame, with it.
    QTest::newRow("quiet port drops it") << true << 1;
}

void TestExchange::cutFrame()
{
    QFETCH(bool, quiet);
    QFETCH(int, events);
    Link l(QString::fromLatin1(kSite));
    QVERIFY(l.start());
    int count = 0;
    QObject::connect(&l.ex, &ComExchange::eventReceived, [&](const TagList &, const QDateTime &) { ++count; });
    const QString event = frameOf("000105020200FD040012AB34");
    l.sim.command(QStringLiteral("garbage 00A1B2C3 ") + event.left(10));
    if (quiet)
        QTest::qWait(150);
    else
        QThread::msleep(150);
    l.sim.command(QStringLiteral("garbage 00A1B2C3 ") + event.mid(10));
    QTest::qWait(30); // a read of its own: a chunk that does not start a frame goes whole
    l.sim.command(QStringLiteral("garbage 00A1B2C3 ") + event);
    QTRY_COMPARE(count, events);
    QTest::qWait(100);
    QCOMPARE(count, events);
}

void TestExchange::portsPassedOverAreLoggedOnce()
{
    Link l(QString::fromLatin1(kSite));
    QVERIFY(l.sim.start());
    QVERIFY(l.sim.command(QStringLiteral("silence 00C0FFEE on")).startsWith("ok"));
    const QString direct = l.sim.portOf(kDirect);
    const QStringList ports{QStringLiteral("/dev/null"), direct, l.sim.portOf(kHub)};
    QCOMPARE(l.disc.probePorts(ports), 1);
    QCOMPARE(l.disc.probePorts(ports), 0); // every scan tries them again
    QStringList warnings;
    for (int i = 0; i < l.log.lines.size(); ++i)
        if (l.log.colours.at(i) == SysColor::Warning)
            warnings << l.log.lines.at(i);
    QCOMPARE(warnings, QStringList({QStringLiteral("Порт /dev/null пропущен: не является последовательным портом"),
                                    QStringLiteral("Порт %1 пропущен: нет ответа").arg(direct)}));
    // Once it answers, it is registered like any other.
    QVERIFY(l.sim.command(QStringLiteral("silence 00C0FFEE off")).startsWith("ok"));
    QCOMPARE(l.disc.probePorts(ports), 1);
}

void TestExchange::rawCommandGetsEveryAnswer()
{
    Link l(QString::fromLatin1(kSite));
    QVERIFY(l.start());
    QStringList got;
    const ComExchange::AnswerSink collect = [&got](const TagList &tags) { got << tags.toHex(); };
    // The information answer, which the receive path otherwise keeps for discovery.
    QVERIFY(l.ex.sendEachAnswer(QStringLiteral("FF01"), 2000, kDoor2, collect));
    QCOMPARE(got, QStringList{QStringLiteral("FD040012AB34210102FF020401FC04312E3030")});
    // The device table: its pieces and the closing answer, as they come.
    got.clear();
    QVERIFY(l.ex.sendEachAnswer(QStringLiteral("0D01"), 2000, kHub, collect));
    QCOMPARE(got.size(), 3);
    QCOMPARE(got.last(), QString());
    QCOMPARE(got.first() + got.at(1), l.ex.sendCommand(QStringLiteral("0D01"), 2000, kHub).toHex());
    // Nothing answers: false.
    QVERIFY(l.sim.command(QStringLiteral("silence 0012AB34 on")).startsWith("ok"));
    QVERIFY(!l.ex.sendEachAnswer(QStringLiteral("FF01"), 200, kDoor2, collect));
    QVERIFY(l.sim.command(QStringLiteral("silence 0012AB34 off")).startsWith("ok"));
    // Afterwards information answers are discovery's again: a new adapter registers.
    QVERIFY(l.sim.command(QStringLiteral("unplug 00C0FFEE")).startsWith("ok"));
    QTRY_COMPARE(l.devices.adapterCount(), 2);
    const QString replugged = l.sim.command(QStringLiteral("replug 00C0FFEE"));
    const QString port = replugged.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(' '), 2, 2);
    QVERIFY2(port.startsWith(QLatin1String("/dev/")), qPrintable(replugged));
    QCOMPARE(l.disc.probePorts({port}), 1);
}

QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
