// The link session end to end, against the simulator over real
// pseudo-terminals: it registers the adapters on the ports it is given, and
// close() closes every port (and so its lock file) at once, also while an
// operation waits on one.

#include "hexcodec.h"
#include "portlockfile.h"
#include "simlink.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace kesta;

namespace {

const quint32 kDoor = 0x0012AB34;
const quint32 kDirect = 0x00C0FFEE;

const char *kSite = R"(
hub 00A1B2C3 name=HUB fw=1.02
device 0012AB34 type=260 mode=2 pn=1
adapter 00C0FFEE type=257 mode=0 fw=2.00
)";

} // namespace

class TestLinkSession : public QObject
{
    Q_OBJECT
private slots:
    void portsComeFromTheGivenListOrTheSystem();
    void scanRegistersAndStops();
    void closeLetsGoOfEveryPort_data();
    void closeLetsGoOfEveryPort();
    void shutDownKeepsRecordsAWaitUses();
    void closeEndsAWaitAtOnce();
};

void TestLinkSession::portsComeFromTheGivenListOrTheSystem()
{
    test::RecordingLog log;
    LinkSession given(&log, QStringList{QStringLiteral("/dev/ttyX1")});
    QVERIFY(given.givenPorts());
    QCOMPARE(given.ports().adapterPorts(), QStringList{QStringLiteral("/dev/ttyX1")});
    QCOMPARE(given.discovery().enumerator(), &given.ports());
    LinkSession system(&log);
    QVERIFY(!system.givenPorts());
    QCOMPARE(system.discovery().enumerator(), &system.ports());
}

void TestLinkSession::scanRegistersAndStops()
{
    test::SimLink l(QString::fromLatin1(kSite));
    QVERIFY2(l.sim.start(), qPrintable(l.sim.errorString()));
    l.ports.setPorts(l.sim.ports());
    QSignalSpy count(&l.disc, &Discovery::adapterCountChanged);
    l.session.startScanning();
    QVERIFY(l.disc.scanning());
    QTRY_COMPARE_WITH_TIMEOUT(l.devices.adapterCount(), 2, 10000);
    QVERIFY(l.devices.adapterReaching(kDoor));
    QVERIFY(!count.isEmpty());
    l.session.stopScanning();
    QVERIFY(!l.disc.scanning());
    QVERIFY(!l.disc.closing());
}

void TestLinkSession::closeLetsGoOfEveryPort_data()
{
    // Whether close() comes while an operation waits for an answer.
    QTest::addColumn<bool>("waiting");
    QTest::newRow("idle") << false;
    QTest::newRow("during a wait") << true;
}

void TestLinkSession::closeLetsGoOfEveryPort()
{
    QFETCH(bool, waiting);
    test::SimLink l(QString::fromLatin1(kSite));
    QVERIFY2(l.start(), qPrintable(l.sim.errorString()));
    QCOMPARE(l.registered, 2);
    QStringList locked;
    for (const QString &port : l.sim.ports())
        if (!portLockFile(port).isEmpty())
            locked << port;
    QSignalSpy closed(&l.session, &LinkSession::closed);
    l.session.startScanning();

    QList<LinkPort *> open;
    if (waiting) {
        // The hub keeps quiet: the wait is still under way when close() comes.
        QVERIFY(l.sim.command(QStringLiteral("silence 00A1B2C3 on")).startsWith("ok"));
        QTimer::singleShot(50, &l.session, [&] {
            for (int i = 0; i < l.devices.adapterCount(); ++i)
                open << l.devices.adapterAt(i).port;
            l.session.close();
            QVERIFY(l.ex.isBusy());
            // The records stay while the wait uses them, their ports closed.
            QCOMPARE(l.devices.adapterCount(), 2);
            for (LinkPort *port : std::as_const(open))
                QVERIFY(!port->isOpen());
        });
        QCOMPARE(l.ex.sendCommand("0101", 500, kDoor).toHex(), QString());
        QCOMPARE(open.size(), 2);
    } else {
        l.session.close();
        QCOMPARE(l.devices.adapterCount(), 0);
    }
    QCOMPARE(closed.count(), 1);
    QVERIFY(l.session.isClosed());
    QVERIFY(l.disc.closing());
    QVERIFY(!l.disc.scanning());
    for (const QString &port : std::as_const(locked))
        QCOMPARE(portLockFile(port), QString());

    // Once closed, nothing reaches a device and close() says so only once.
    QCOMPARE(l.ex.sendCommand("0101", 500, kDirect).toHex(), QString());
    l.session.close();
    QCOMPARE(closed.count(), 1);
}

void TestLinkSession::shutDownKeepsRecordsAWaitUses()
{
    test::SimLink l(QString::fromLatin1(kSite));
    QVERIFY2(l.start(), qPrintable(l.sim.errorString()));
    QVERIFY(l.sim.command(QStringLiteral("silence 00A1B2C3 on")).startsWith("ok"));
    QSignalSpy closed(&l.session, &LinkSession::closed);
    QTimer::singleShot(50, &l.session, [&] { l.session.shutDown(); });
    // shutDown() closes no port under a wait: the wait runs to its time-out.
    QElapsedTimer t;
    t.start();
    QCOMPARE(l.ex.sendCommand("0101", 300, kDoor).toHex(), QString());
    QVERIFY(t.elapsed() >= 250);
    QCOMPARE(l.devices.adapterCount(), 2);
    QVERIFY(l.disc.closing());
    QVERIFY(closed.isEmpty());
    QVERIFY(!l.session.isClosed());
    // The records go with close(), which closes their ports.
    l.session.close();
    for (int i = 0; i < l.devices.adapterCount(); ++i)
        QVERIFY(!l.devices.adapterAt(i).port || !l.devices.adapterAt(i).port->isOpen());
    QCOMPARE(closed.count(), 1);
}

void TestLinkSession::closeEndsAWaitAtOnce()
{
    test::SimLink l(QString::fromLatin1(kSite));
    QVERIFY2(l.start(), qPrintable(l.sim.errorString()));
    QVERIFY(l.sim.command(QStringLiteral("silence 00A1B2C3 on")).startsWith("ok"));
    QTimer::singleShot(50, &l.session, [&] { l.session.close(); });
    // The port the wait uses is closed: the wait ends then, not at its time-out.
    QElapsedTimer t;
    t.start();
    const RequestResult r = l.ex.send(Request::forCommand(QStringLiteral("0101"), 10000, kDoor));
    QCOMPARE(r.failure(), std::optional(RequestFailure::PortLost));
    QVERIFY(t.elapsed() < 5000);
}

QTEST_MAIN(TestLinkSession)
#include "tst_linksession.moc"
