// The service key operations: the result rule (tag 0x04 alone), and each
// operation going to the device the caller names, through the simulator.

#include "hexcodec.h"
#include "operations.h"
#include "recordinglog.h"
#include "simlink.h"

#include <QTest>

using namespace kesta;
using namespace kesta::ops;
using namespace kesta::keys;

namespace {

const quint32 kHub = 0x00A1B2C3;
const quint32 kDoor = 0x0012AB34;   // behind the hub
const quint32 kRadio = 0x00C0FFEE;  // on its own adapter

const char *kSite = "hub 00A1B2C3\n"
                    "device 0012AB34 type=260 mode=1\n"
                    "adapter 00C0FFEE type=261 mode=0\n";

// Asks the simulator for a device's stored keys and returns the number after "total=" in the
// reply; mid(6) skips those six characters, and -1 comes back when no whitespace-separated field
// carries the total, so a missing device never reads as zero keys.
int storedKeys(test::SimLink &s, quint32 serial)
{
    const QString reply = s.sim.command(QStringLiteral("keys ") + serialText(serial));
    for (const QString &field : reply.split(QRegularExpression(QStringLiteral("\\s"))))
        if (field.startsWith(QLatin1String("total=")))
            return field.mid(6).toInt();
    return -1;
}

} // namespace

class TestServiceOperations : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives an answer as hex, the expected Failure as an int (or -1 for success) and the
    // device code; "04020001" expecting 256 shows the two result bytes read low byte first, and
    // "040100" with a single byte is a bad answer.
    void result_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("failure"); // -1: success
        QTest::addColumn<int>("code");
        QTest::newRow("result 0") << "04020000" << -1 << 0;
        // An answer relayed through the hub carries the door's serial in front, yet it still
        // succeeds because only the 0x04 tag decides the result.
        QTest::newRow("behind a hub") << "FD040012AB3404020000" << -1 << 0;
        QTest::newRow("result 6") << "FD040012AB3404020600" << int(Failure::DeviceError) << 6;
        QTest::newRow("result 256") << "04020001" << int(Failure::DeviceError) << 256;
        QTest::newRow("one byte") << "040100" << int(Failure::BadAnswer) << 0;
        QTest::newRow("no result") << "FD040012AB34" << int(Failure::BadAnswer) << 0;
        // An empty string gives an empty tag list, which counts as no answer rather than a bad
        // one.
        QTest::newRow("nothing") << "" << int(Failure::NoAnswer) << 0;
    }
    void result()
    {
        QFETCH(QString, answer);
        QFETCH(int, failure);
        QFETCH(int, code);
        const OpStatus s = ServiceKeyOperations::resultOf(TagList::fromHex(answer));
        QCOMPARE(s.ok(), failure < 0);
        // The bulk write judges its answers by the same rule.
        QCOMPARE(servicecmd::writeSucceeded(TagList::fromHex(answer)), s.ok());
        // The failure kind and code are only checked on failing rows; on success rows the code
        // column is ignored.
        if (failure >= 0) {
            QCOMPARE(int(s.error().failure), failure);
            QCOMPARE(s.error().code, code);
        }
    }

    void operationsGoWhereTheyAreTold()
    {
        // The simulated site must start and register two before any operation runs; otherwise the
        // routing checks below would mean nothing.
        test::SimLink s(QString::fromLatin1(kSite));
        QVERIFY2(s.start(), qPrintable(s.sim.errorString()));
        QCOMPARE(s.registered, 2);
        const ServiceKeyOperations ops(&s.ex);
        // Received traffic is cleared so that payloads() and received() below hold only what these
        // operations send.
        s.sim.clearReceived();

        // The write to the radio must come back wrapped with the radio's serial, reach the radio
        // alone (the hub receives nothing) and add a key only to the radio's store.
        ServiceKeyOperations::Reply r = ops.writeKey(kRadio, SingleForm::TypeNumber, 2, 77, true);
        QVERIFY(r.ok());
        QCOMPARE(r.answer.toHex(), QStringLiteral("FD0400C0FFEE04020000"));
        QCOMPARE(s.payloads(kRadio), QStringList{"0601060902" + littleEndianText(77, 16) + "090101"});
        QVERIFY(s.sim.received(kHub).isEmpty());
        QCOMPARE(storedKeys(s, kRadio), 1);
        QCOMPARE(storedKeys(s, kDoor), 0);

        // The simulator answers these two requests with device codes 6 and 8, and the codes must
        // arrive unchanged in error().code; leaving the third argument out lets the same erase
        // succeed.
        r = ops.writeKey(kRadio, SingleForm::TypeAndNumber, 2, 77, true);
        QCOMPARE(r.status.error().code, 6);
        r = ops.eraseKey(kRadio, 77, 3);
        QCOMPARE(r.status.error().code, 8);
        QVERIFY(ops.eraseKey(kRadio, 77, std::nullopt).ok());

        // Of the three lines, "x" is not written, so the outcome counts 2 written out of 3 lines
        // and the door stores 2 keys; the door's traffic goes through the hub, so the hub's last
        // payload is the erase-all.
        const BulkWriteOutcome o = ops.writeList(kDoor, {"5", "6", "x"}, BulkForm::Batch, nullptr);
        QCOMPARE(o.written, 2);
        QCOMPARE(o.lines, 3);
        QCOMPARE(storedKeys(s, kDoor), 2);
        QVERIFY(ops.eraseAll(kDoor).ok());
        QCOMPARE(storedKeys(s, kDoor), 0);
        QCOMPARE(s.payloads(kHub).last(), QStringLiteral("0701"));

        // Serial 0 names no device: nothing is sent.
        s.sim.clearReceived();
        // A serial of 0 and an operations object with no exchange both give NoAnswer without
        // sending anything to either adapter.
        QCOMPARE(ops.eraseAll(0).status.error().failure, Failure::NoAnswer);
        QCOMPARE(ServiceKeyOperations(nullptr).eraseAll(kDoor).status.error().failure, Failure::NoAnswer);
        QVERIFY(s.sim.received(kHub).isEmpty() && s.sim.received(kRadio).isEmpty());
    }
};

QTEST_MAIN(TestServiceOperations)
#include "tst_serviceoperations.moc"
