// The command exchange on an in-memory port, where the wire is not the
// point: which answer a command takes, a frame cut in two, a port that fails
// or never delivers. The wire itself is tested through the simulator.

#include "comexchange.h"
#include "hexcodec.h"
#include "memorylinkport.h"
#include "recordinglog.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace kesta;

namespace {

// Serial of the one direct adapter, and the target serial of every request meant to be sent.
const quint32 kDirect = 0x00C0FFEE;

// Wraps a payload in start, length and end bytes, giving the bytes a device would put on the wire.
QByteArray frameOf(const QString &payload)
{
    return bytesFromHex(frameFromPayload(payload));
}

// One direct adapter on a memory port, registered as discovery would.
struct MemorySite
{
    // Attaches the port to the exchange under the adapter's serial and registers an adapter whose
    // single device is the adapter itself, so requests to kDirect find this port.
    MemorySite()
    {
        port = new MemoryLinkPort(QStringLiteral("mem0"));
        ex.attachPort(port, kDirect);
        auto a = std::make_unique<Adapter>();
        a->portName = port->name();
        a->serial = kDirect;
        a->type = 257;
        a->devices.push_back({kDirect, 257, 0, true, std::nullopt, 0, kDirect});
        a->port = port;
        site.addAdapter(std::move(a));
    }
    // Each delivered frame is answered with these frames, fed as one read.
    void answerWith(const QByteArray &bytes)
    {
        // The port is the connection's context, so it is dropped with the port; each delivered
        // write gets the same bytes back as one read.
        QObject::connect(port, &MemoryLinkPort::delivered, port, [this, bytes] { port->feed(bytes); });
    }

    test::RecordingLog log;
    DeviceRegistry site;
    // Declared after log and site because it is built from their addresses and members are
    // constructed in declaration order.
    ComExchange ex{&site, &log};
    MemoryLinkPort *port = nullptr;
};

} // namespace

class TestMemoryPort : public QObject
{
    Q_OBJECT
private slots:
    void answerMatched();
    void splitFrameCompleted();
    void errorEndsTheWaitAtOnce();
    void stalledWriteTimesOut();
    void closeEndsTheWaitAtOnce();
    void noAdapterSendsNothing();
};

void TestMemoryPort::answerMatched()
{
    MemorySite s;
    // Another command's answer and the same command from another device
    // come first: neither is the answer.
    s.answerWith(frameOf(QStringLiteral("0101FD0400C0FFEE040000")) + frameOf(QStringLiteral("0E01FD0401020304070102"))
                 + frameOf(QStringLiteral("0E01FD0400C0FFEE070102")));
    // A match needs both command 0E01 and the FD element with this adapter's serial; the text
    // returned is the payload without its command.
    QCOMPARE(s.ex.sendCommand(QStringLiteral("0E01"), 2000, kDirect).toHex(), QStringLiteral("FD0400C0FFEE070102"));
    QCOMPARE(s.port->written(), QByteArrayList{frameOf(QStringLiteral("0E01"))});
}

void TestMemoryPort::splitFrameCompleted()
{
    MemorySite s;
    const QByteArray answer = frameOf(QStringLiteral("0E01FD0400C0FFEE070102"));
    QObject::connect(s.port, &MemoryLinkPort::delivered, s.port, [&] {
        // The first six bytes hold only start, length, command and FD tag; the rest arrives 20 ms
        // later as a second read the exchange must join to the first.
        s.port->feed(answer.left(6));
        QTimer::singleShot(20, s.port, [&] { s.port->feed(answer.mid(6)); });
    });
    QCOMPARE(s.ex.sendCommand(QStringLiteral("0E01"), 2000, kDirect).toHex(), QStringLiteral("FD0400C0FFEE070102"));
}

void TestMemoryPort::errorEndsTheWaitAtOnce()
{
    MemorySite s;
    QObject::connect(s.port, &MemoryLinkPort::delivered, s.port,
                     [&] { QTimer::singleShot(20, s.port, [&] { s.port->injectError(); }); });
    QElapsedTimer t;
    t.start();
    // The time-out is 10 s, yet the injected error must end the wait within 5 s as PortLost,
    // leaving the port closed.
    const RequestResult r = s.ex.send(Request::forCommand(QStringLiteral("0E01"), 10000, kDirect));
    QCOMPARE(r.failure(), std::optional(RequestFailure::PortLost));
    QVERIFY(t.elapsed() < 5000);
    QVERIFY(!s.port->isOpen());
}

void TestMemoryPort::stalledWriteTimesOut()
{
    MemorySite s;
    s.answerWith(frameOf(QStringLiteral("0E01FD0400C0FFEE070102")));
    // With writes held back nothing is delivered, so no answer is fed: the wait ends at its 200 ms
    // time-out as TimedOut, the port still open; 150 allows timer slack.
    s.port->setWritesStalled(true);
    QElapsedTimer t;
    t.start();
    const RequestResult r = s.ex.send(Request::forCommand(QStringLiteral("0E01"), 200, kDirect));
    QCOMPARE(r.failure(), std::optional(RequestFailure::TimedOut));
    QVERIFY(t.elapsed() >= 150);
    QVERIFY(s.port->written().isEmpty());
    QVERIFY(s.port->isOpen());
}

void TestMemoryPort::closeEndsTheWaitAtOnce()
{
    MemorySite s;
    QObject::connect(s.port, &MemoryLinkPort::delivered, s.port,
                     [&] { QTimer::singleShot(20, s.port, [&] { s.port->close(); }); });
    QElapsedTimer t;
    t.start();
    // Closing the port 20 ms after delivery ends the wait as PortLost, not at the 10 s time-out.
    const RequestResult r = s.ex.send(Request::forCommand(QStringLiteral("0E01"), 10000, kDirect));
    QCOMPARE(r.failure(), std::optional(RequestFailure::PortLost));
    QVERIFY(t.elapsed() < 5000);
}

void TestMemoryPort::noAdapterSendsNothing()
{
    MemorySite s;
    // A serial with no adapter and serial 0 both fail as NotSent before anything is written.
    QCOMPARE(s.ex.send(Request::forCommand(QStringLiteral("0E01"), 200, 0x01020304)).failure(),
             std::optional(RequestFailure::NotSent));
    QCOMPARE(s.ex.send(Request::forCommand(QStringLiteral("0E01"), 200, 0)).failure(),
             std::optional(RequestFailure::NotSent));
    QVERIFY(s.port->written().isEmpty());
}

// Needs a core application because the timers and the delivered signal run on its event loop.
QTEST_GUILESS_MAIN(TestMemoryPort)
#include "tst_memoryport.moc"
