// The packet codec: tag reader, frames and the small conversions.

#include "hexcodec.h"

#include <QTest>

using namespace kesta;

// Checks the codec's conversions on fixed inputs; nothing here opens a port or needs an event
// loop.
class TestHexCodec : public QObject
{
    Q_OBJECT
private slots:
    void tagValue_data();
    void tagValue();
    void tagArray();
    void frameFromPayload_data();
    void frameFromPayload();
    void numberFromHex_data();
    void numberFromHex();
    void reverseHexBytes_data();
    void reverseHexBytes();
    void cp1251TextFromHex_data();
    void cp1251TextFromHex();
    void bytesRoundTrip();
};

void TestHexCodec::tagValue_data()
{
    QTest::addColumn<QString>("packet");
    QTest::addColumn<bool>("withHeader");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("expected");

    // Two elements back to back: tag FD, length 04, value 12345678, then tag 03, length 01, value
    // 00; the two literals join into one string.
    const QString list = QStringLiteral("FD041234567803010" "0");
    QTest::newRow("routing element") << list << false << 0xFD << "12345678";
    QTest::newRow("one-byte value") << list << false << 0x03 << "00";
    QTest::newRow("absent tag") << list << false << 0x04 << "";
    // Leading 00 bytes are passed over before a tag is read, so tag 05 with length 02 yields 0113.
    QTest::newRow("filler bytes skipped") << "000005020113" << false << 0x05 << "0113";
    // Tag 03 claims four bytes but only AABB follows, so no value is returned rather than a short
    // one.
    QTest::newRow("value cut by end") << "0304AABB" << false << 0x03 << "";
    // With the header flag the first four bytes are skipped: start byte 23, length 08 and the
    // two-byte command FF01, which row header only shows is never read as an element.
    QTest::newRow("header skipped") << "2308FF0121010124" << true << 0x21 << "01";
    QTest::newRow("end byte not an element") << "2308FF0121010124" << true << 0x24 << "";
    QTest::newRow("lowercase folded") << "fd04abcdef01" << false << 0xFD << "ABCDEF01";
    QTest::newRow("first of several") << "0301AA0301BB" << false << 0x03 << "AA";
    // A zero length byte is skipped: the next byte is taken as the length.
    QTest::newRow("zero length skipped") << "03000102" << false << 0x03 << "02";
    QTest::newRow("empty packet") << "" << false << 0x03 << "";
    QTest::newRow("header only") << "2305FF01" << true << 0xFF << "";
}

void TestHexCodec::tagValue()
{
    QFETCH(QString, packet);
    QFETCH(bool, withHeader);
    QFETCH(int, tag);
    QFETCH(QString, expected);
    QCOMPARE(tagValueText(quint8(tag), packet, withHeader), expected);
}

void TestHexCodec::tagArray()
{
    // Three 0C elements with 05, FD and a 00 filler byte between them; all three come back in
    // order.
    const QString list = QStringLiteral("0C0301020305010A0C03040506FD0411223344000C03070809");
    QCOMPARE(tagValueTexts(0x0C, list, false), (QStringList{"010203", "040506", "070809"}));
    QVERIFY(tagValueTexts(0x0D, list, false).isEmpty());
    QCOMPARE(tagValueTexts(0x05, list, false), QStringList{"0A"});
}

void TestHexCodec::frameFromPayload_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("frame");
    QTest::newRow("info request") << "FF01" << "2305FF0124";
    // The length byte counts the whole frame: 8 payload bytes plus start, length and end byte give
    // 0B, as FF01 gives 05 and an empty payload 03.
    QTest::newRow("routed table read") << "0D01FD0412345678" << "230B0D01FD041234567824";
    QTest::newRow("empty") << "" << "230324";
}

void TestHexCodec::frameFromPayload()
{
    QFETCH(QString, payload);
    QFETCH(QString, frame);
    QCOMPARE(kesta::frameFromPayload(payload), frame);
}

void TestHexCodec::numberFromHex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    // Read big-endian: 0x0113 is 275.
    QTest::newRow("0113") << "0113" << qint64(275);
    QTest::newRow("lowercase") << "ff" << qint64(255);
    QTest::newRow("empty") << "" << qint64(0);
    // A non-hex digit gives -1, and sixteen F also comes out as -1 in a signed 64-bit value.
    QTest::newRow("non-hex digit") << "G" << qint64(-1);
    QTest::newRow("sixteen F") << "FFFFFFFFFFFFFFFF" << qint64(-1);
    // Only the first sixteen digits are read: 1234567890123456 is kept and 7890 ignored.
    QTest::newRow("twenty digits use sixteen") << "12345678901234567890" << qint64(0x1234567890123456);
    QTest::newRow("serial") << "0012AB34" << qint64(0x0012AB34);
}

void TestHexCodec::numberFromHex()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(kesta::numberFromHex(text), value);
}

void TestHexCodec::reverseHexBytes_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("two bytes") << "0501" << "0105";
    // Odd-length text is taken as if a 0 led it: 0123 reversed by bytes is 2301.
    QTest::newRow("odd length") << "123" << "2301";
    QTest::newRow("four bytes") << "12345678" << "78563412";
    QTest::newRow("empty") << "" << "";
}

void TestHexCodec::reverseHexBytes()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(kesta::reverseHexBytes(in), out);
}

void TestHexCodec::cp1251TextFromHex_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("text");
    QTest::newRow("padded name") << "48554200000000000000000000000000" << "HUB";
    QTest::newRow("cyrillic") << "C4E2E5F0FC" << QStringLiteral("Дверь");
    // A lone last hex digit is dropped here, unlike reverseHexBytes, which pads odd input.
    QTest::newRow("odd trailing character") << "4142F" << "AB";
    // Trailing zero bytes are stripped, as in padded name, but a zero between characters stays in
    // the text.
    QTest::newRow("inner zero kept") << "41004200" << QString("A") + QChar(0) + "B";
}

void TestHexCodec::cp1251TextFromHex()
{
    QFETCH(QString, hex);
    QFETCH(QString, text);
    QCOMPARE(kesta::cp1251TextFromHex(hex), text);
}

void TestHexCodec::bytesRoundTrip()
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // Every byte value from 0 to 255 must survive hex and back.
    QCOMPARE(bytesFromHex(hexFromBytes(all)), all);
    // serialText pads to eight hex digits; littleEndianText takes a width in hex digits, so 275 =
    // 0x0113 in four digits is 13 01, and 23 = 0x17 in eight is 17 00 00 00.
    QCOMPARE(serialText(0x12AB34), QString("0012AB34"));
    QCOMPARE(littleEndianText(275, 4), QString("1301"));
    QCOMPARE(littleEndianText(23, 8), QString("17000000"));
}

QTEST_APPLESS_MAIN(TestHexCodec)
#include "tst_hexcodec.moc"
