// Cutting received bytes into frames.

#include "frameassembler.h"
#include "hexcodec.h"

#include <QTest>

using namespace kesta;

class TestFrameAssembler : public QObject
{
    Q_OBJECT
private slots:
    void chunks_data();
    void chunks();
    void splitFrameCompleted();
    void staleSplitDropped();
    void readThreshold();
};

// Frames found in one chunk: payloads as HexText joined with "|".
static QString payloads(const std::vector<RxFrame> &frames)
{
    QStringList out;
    for (const RxFrame &f : frames)
        out << hexFromBytes(f.payload);
    return out.join('|');
}

void TestFrameAssembler::chunks_data()
{
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one frame") << "2308010103010024" << "0101030100";
    QTest::newRow("end byte not checked") << "23050101FF2305FF0124" << "0101|FF01";
    QTest::newRow("start bytes inside payload") << "2308232424242324" << "2324242423";
    QTest::newRow("garbage chunk") << "AA2305FF0124" << "";
    QTest::newRow("length 0 ends the chunk") << "23000101" << "";
    QTest::newRow("length 2 after a frame") << "2305010124230201" << "0101";
    QTest::newRow("empty frame skipped") << "2303242305FF0124" << "FF01";
}

void TestFrameAssembler::chunks()
{
    QFETCH(QString, chunk);
    QFETCH(QString, expected);
    FrameAssembler a;
    QCOMPARE(payloads(a.feed(bytesFromHex(chunk))), expected);
}

void TestFrameAssembler::splitFrameCompleted()
{
    FrameAssembler a;
    QVERIFY(a.feed(bytesFromHex("230B0D01FD04")).empty());
    QVERIFY(a.hasPending());
    const auto frames = a.feed(bytesFromHex("1234567824230501"));
    QCOMPARE(payloads(frames), QString("0D01FD0412345678"));
    QCOMPARE(hexFromBytes(frames.front().chunk), QString("230B0D01FD041234567824230501"));
    // The cut second frame is kept for the next read.
    QCOMPARE(payloads(a.feed(bytesFromHex("0124"))), QString("0101"));
}

void TestFrameAssembler::staleSplitDropped()
{
    FrameAssembler a;
    a.feed(bytesFromHex("230B0D01FD04"));
    a.expirePending();
    // The rest arrives too late: it does not start a frame and is dropped.
    QVERIFY(a.feed(bytesFromHex("1234567824")).empty());
    QVERIFY(!a.hasPending());
    QCOMPARE(payloads(a.feed(bytesFromHex("2305FF0124"))), QString("FF01"));
}

void TestFrameAssembler::readThreshold()
{
    FrameAssembler a;
    QVERIFY(!a.wantsRead(4));
    QVERIFY(a.wantsRead(9));
    a.feed(bytesFromHex("230B0D01FD04"));
    QVERIFY(a.wantsRead(1)); // the rest of a cut frame may be short
}

QTEST_APPLESS_MAIN(TestFrameAssembler)
#include "tst_frameassembler.moc"
