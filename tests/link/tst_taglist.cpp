// Frames and tag lists as bytes: reading damaged lists the way the protocol
// reads them (the same values as the HexText tag reader), typed values,
// building requests, and frames to and from the wire.

#include "frame.h"
#include "hexcodec.h"
#include "taglist.h"

#include <QTest>

using namespace kesta;

namespace {

// Turns a hex literal into raw bytes, so each list below reads as tag, length, value: "0301AA" is
// tag 0x03, length 1, value AA.
QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Renders each value as uppercase hex, so a list of byte values compares with a QStringList column
// and a failed comparison prints readable text; no values give an empty list.
QStringList hexOf(const QList<QByteArray> &values)
{
    QStringList out;
    for (const QByteArray &v : values)
        out.append(QString::fromLatin1(v.toHex().toUpper()));
    return out;
}

} // namespace

class TestTagList : public QObject
{
    Q_OBJECT
private slots:
    void elements_data();
    void elements();
    void numbers_data();
    void numbers();
    void result_data();
    void result();
    void fromHex_data();
    void fromHex();
    void building();
    void frames_data();
    void frames();
    void frameOnTheWire();
};

// Each row names a tag and lists every value it has, in list order. Reading takes a tag byte, a
// length byte, then that many value bytes. Zero bytes where a tag would start are skipped as
// filler, and an element that does not fit in what is left ends the reading.
void TestTagList::elements_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QStringList>("values"); // all of them, in list order

    // Two elements: FD with the four bytes 12345678, then 03 with the one byte 00.
    const QByteArray routed = bytes("FD041234567803010" "0");
    QTest::newRow("well-formed, routing element") << routed << 0xFD << QStringList{"12345678"};
    QTest::newRow("well-formed, one-byte value") << routed << 0x03 << QStringList{"00"};
    QTest::newRow("well-formed, absent tag") << routed << 0x04 << QStringList{};
    // The two leading zero bytes are filler, so 05 is read as a tag with length 2 and value 0113.
    QTest::newRow("filler bytes") << bytes("000005020113") << 0x05 << QStringList{"0113"};
    // The second 03 claims four bytes but only AABB follow, so just the first AA is found.
    QTest::newRow("truncated element") << bytes("0301AA0304AABB") << 0x03 << QStringList{"AA"};
    // A last tag with no length byte adds nothing.
    QTest::newRow("tag byte alone at the end") << bytes("0301AA03") << 0x03 << QStringList{"AA"};
    // A zero length byte is skipped: the next byte is taken as the length.
    QTest::newRow("zero length") << bytes("03000102") << 0x03 << QStringList{"02"};
    QTest::newRow("zero length at the end") << bytes("0300") << 0x03 << QStringList{};
    // The zero byte between the FD element and the last 0C element is filler, so all three 0C
    // values are found around the other tags.
    QTest::newRow("duplicate tags") << bytes("0C0301020305010A0C03040506FD0411223344000C03070809") << 0x0C
                                    << QStringList{"010203", "040506", "070809"};
    QTest::newRow("duplicate tags, other tag") << bytes("0C0301020305010A0C03040506") << 0x05
                                               << QStringList{"0A"};
    // Length 0xFF asks for 255 bytes where two remain, so no value is found.
    QTest::newRow("element running past the end") << bytes("05FF0102") << 0x05 << QStringList{};
    // Tag 02 claims 0x10 bytes, more than remain, so reading stops there and the 03 element after
    // it is never reached.
    QTest::newRow("running past the end hides what follows") << bytes("0210AABB0301CC") << 0x03
                                                             << QStringList{};
    QTest::newRow("empty list") << QByteArray() << 0x03 << QStringList{};
}

// Each way of asking is checked: every value, whether the tag is present, and the first value. For
// an absent tag the first value must be empty, because values.value(0) is then an empty string.
void TestTagList::elements()
{
    QFETCH(QByteArray, list);
    QFETCH(int, tag);
    QFETCH(QStringList, values);
    const TagList tags(list);
    QCOMPARE(hexOf(tags.values(quint8(tag))), values);
    QCOMPARE(tags.contains(quint8(tag)), !values.isEmpty());
    QCOMPARE(QString::fromLatin1(tags.value(quint8(tag)).toHex().toUpper()), values.value(0));
    // The HexText tag reader agrees on every row.
    const QString text = QString::fromLatin1(list.toHex());
    // The text reader gets the lowercase hex that QByteArray::toHex gives and must return the same
    // values as the byte reader.
    QCOMPARE(tagValueTexts(quint8(tag), text, false), values);
    QCOMPARE(tagValueText(quint8(tag), text, false), values.value(0));
}

// The number readers take the tag's first element and need its length to match exactly: one byte
// for u8, two for u16le, four for the 32-bit readers. Any other length gives nullopt, written here
// as -1.
void TestTagList::numbers_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("tag");
    QTest::addColumn<qint64>("u8");    // -1: nullopt
    QTest::addColumn<qint64>("u16le");
    QTest::addColumn<qint64>("u32le");
    QTest::addColumn<qint64>("u32be");
    QTest::newRow("one byte") << bytes("070103") << 0x07 << qint64(3) << qint64(-1) << qint64(-1) << qint64(-1);
    QTest::newRow("two bytes") << bytes("04020100") << 0x04 << qint64(-1) << qint64(1) << qint64(-1) << qint64(-1);
    // 00 12 AB 34 read little-endian is 0x34AB1200 and big-endian 0x0012AB34.
    QTest::newRow("four bytes") << bytes("FD040012AB34") << 0xFD << qint64(-1) << qint64(-1) << qint64(0x34AB1200)
                                << qint64(0x0012AB34);
    // Values above 0x7FFFFFFF must come through unsigned; the qint64 column keeps them positive.
    QTest::newRow("high bits") << bytes("FD04FFFFFFFE") << 0xFD << qint64(-1) << qint64(-1) << qint64(0xFEFFFFFF)
                               << qint64(0xFFFFFFFE);
    QTest::newRow("three bytes") << bytes("FF03010203") << 0xFF << qint64(-1) << qint64(-1) << qint64(-1)
                                 << qint64(-1);
    QTest::newRow("missing") << bytes("070103") << 0x08 << qint64(-1) << qint64(-1) << qint64(-1) << qint64(-1);
    // The first 07 has the two bytes 0100, so u16le gives 1; the later one-byte 07 is not used, so
    // u8 stays empty.
    QTest::newRow("first element decides") << bytes("0702010007010300") << 0x07 << qint64(-1) << qint64(1)
                                           << qint64(-1) << qint64(-1);
}

void TestTagList::numbers()
{
    QFETCH(QByteArray, list);
    QFETCH(int, tag);
    QFETCH(qint64, u8);
    QFETCH(qint64, u16le);
    QFETCH(qint64, u32le);
    QFETCH(qint64, u32be);
    const TagList tags(list);
    // Maps each optional to its value or to -1; the generic parameter lets one lambda serve all
    // four optional types.
    const auto got = [](auto v) { return v ? qint64(*v) : qint64(-1); };
    QCOMPARE(got(tags.u8(quint8(tag))), u8);
    QCOMPARE(got(tags.u16le(quint8(tag))), u16le);
    QCOMPARE(got(tags.u32le(quint8(tag))), u32le);
    QCOMPARE(got(tags.u32be(quint8(tag))), u32be);
}

// The result code is tag 04 read as a two-byte little-endian number, wherever the element sits:
// 0100 gives 1 and 0001 gives 256. A 04 of any other length, or no 04 at all, gives no result.
void TestTagList::result_data()
{
    QTest::addColumn<QString>("tags");
    QTest::addColumn<int>("code"); // -1: none
    QTest::newRow("success") << "04020000" << 0;
    QTest::newRow("low byte first") << "04020100" << 1;
    QTest::newRow("high byte") << "04020001" << 256;
    // The FD routing element comes first and is passed over; 04 02 0700 then gives 7.
    QTest::newRow("behind the routing element") << "FD040012AB3404020700" << 7;
    QTest::newRow("one byte") << "040100" << -1;
    QTest::newRow("three bytes") << "0403000000" << -1;
    // The two literals join to 070101, a single 07 element with no 04.
    QTest::newRow("no result element") << "0701" "01" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestTagList::result()
{
    QFETCH(QString, tags);
    QFETCH(int, code);
    // A code of -1 stands for nullopt, so both sides are std::optional<int>.
    QCOMPARE(TagList::fromHex(tags).result(), code < 0 ? std::nullopt : std::optional<int>(code));
}

// fromHex reads whole byte pairs from the start, in either case, and stops at the first pair that
// is incomplete or not hex, keeping the bytes before it.
void TestTagList::fromHex_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QByteArray>("list");
    QTest::newRow("uppercase") << "FD0412345678" << bytes("FD0412345678");
    QTest::newRow("lowercase") << "fd04abcdef01" << bytes("FD04ABCDEF01");
    QTest::newRow("empty") << "" << QByteArray();
    // "04020" ends in a lone digit, so only 04 and 02 are kept.
    QTest::newRow("odd length") << "04020" << bytes("0402");
    QTest::newRow("not hex") << "0402ZZ00" << bytes("0402");
    // The blank breaks the pair " 0", so reading stops after 0402.
    QTest::newRow("blank inside") << "0402 000" << bytes("0402");
    QTest::newRow("not hex at once") << "Z40200" << QByteArray();
}

void TestTagList::fromHex()
{
    QFETCH(QString, hex);
    QFETCH(QByteArray, list);
    const TagList tags = TagList::fromHex(hex);
    QCOMPARE(tags.bytes(), list);
    // toHex is uppercase and equals the part of the input that was read: for "fd04abcdef01", six
    // bytes, that is the first twelve characters uppercased.
    QCOMPARE(tags.toHex(), hex.left(2 * list.size()).toUpper());
}

// Each append writes the tag, a one-byte length and the value in the stated byte order:
// appendU16le(0x04, 0x0102) gives 04 02 02 01, and appendU32le(0x0D, 0x11223344) gives 0D 04 44 33
// 22 11.
void TestTagList::building()
{
    TagList request;
    request.appendU32be(0xFD, 0x0012AB34);
    request.appendU8(0x20, 2);
    request.appendU16le(0x04, 0x0102);
    request.appendU32le(0x0D, 0x11223344);
    // append takes raw bytes and returns whether the element was added.
    QVERIFY(request.append(0x03, QByteArrayView("\x01\x02\x03", 3)));
    QCOMPARE(request.toHex(), QStringLiteral("FD040012AB34" "200102" "04020201" "0D0444332211" "0303010203"));
    // What is built reads back.
    QCOMPARE(request.u32be(0xFD), 0x0012AB34u);
    QCOMPARE(request.u8(0x20), quint8(2));
    QCOMPARE(request.u16le(0x04), quint16(0x0102));
    QCOMPARE(request.u32le(0x0D), 0x11223344u);
    QCOMPARE(request.value(0x03), bytes("010203"));
    // The largest value fits; one byte more is refused and changes nothing.
    TagList big;
    // 255 is the largest length one byte can hold.
    QVERIFY(big.append(0x08, QByteArray(255, '\x01')));
    QCOMPARE(big.value(0x08).size(), 255);
    QVERIFY(!big.append(0x08, QByteArray(256, '\x01')));
    // 257 bytes are the 255-byte value plus its tag and length bytes, so the refused append left
    // nothing behind.
    QCOMPARE(big.bytes().size(), 257);
    // Lists join element by element.
    TagList joined = TagList(bytes("070101"));
    // Appending another TagList puts its bytes after the existing elements.
    joined.append(TagList(bytes("04020000")));
    QCOMPARE(joined.toHex(), QStringLiteral("07010104020000"));
}

// A frame on the wire is 0x23, a length byte counting the whole frame, the command, the sub-code,
// the tag list, and 0x24. For example, "2305FF0124" is five bytes with length 05, command FF,
// sub-code 01 and no tags.
void TestTagList::frames_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<bool>("valid");
    QTest::newRow("info request") << bytes("2305FF0124") << true;
    QTest::newRow("routed answer") << bytes("230E0E01FD0400C0FFEE07010124") << true;
    QTest::newRow("no start byte") << bytes("2405FF0124") << false;
    QTest::newRow("no end byte") << bytes("2305FF0123") << false;
    // Lengths 04 and 06 do not match the five bytes present, so both frames are refused.
    QTest::newRow("length too short") << bytes("2304FF0124") << false;
    QTest::newRow("length too long") << bytes("2306FF0124") << false;
    QTest::newRow("truncated") << bytes("230E0E01FD0400C0") << false;
    // Length and both end bytes are right, but one byte between them cannot hold both command and
    // sub-code.
    QTest::newRow("no sub-code") << bytes("2304FF24") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestTagList::frames()
{
    QFETCH(QByteArray, wire);
    QFETCH(bool, valid);
    const std::optional<Frame> f = Frame::fromWire(wire);
    QCOMPARE(f.has_value(), valid);
    if (!valid)
        return;
    // A valid frame must rebuild the exact bytes it was read from.
    QCOMPARE(f->toWire(), wire);
    // The payload is everything between the length byte and the end byte: command, sub-code and
    // tags.
    QCOMPARE(f->payload(), wire.mid(2, wire.size() - 3));
    // Both sides are std::optional<Frame>, so this also checks that fromPayload accepts the
    // payload.
    QVERIFY(Frame::fromPayload(f->payload()) == f);
    // The frame is the one the HexText codec makes of the same payload.
    QCOMPARE(QString::fromLatin1(wire.toHex().toUpper()), frameFromPayload(hexFromBytes(f->payload())));
}

// A frame built from command 0x0E, sub-code 0x01 and one FD element gets the start byte, the
// length 0x0B for all eleven bytes, and the end byte.
void TestTagList::frameOnTheWire()
{
    TagList tags;
    tags.appendU32be(0xFD, 0x00C0FFEE);
    const Frame request(0x0E, 0x01, tags);
    QCOMPARE(request.toWire(), bytes("230B0E01FD0400C0FFEE24"));
    // The answer carries the same FD element plus 07 with the one byte 01.
    const std::optional<Frame> answer = Frame::fromWire(bytes("230E0E01FD0400C0FFEE07010124"));
    QVERIFY(answer);
    QCOMPARE(answer->command(), quint8(0x0E));
    QCOMPARE(answer->subCode(), quint8(0x01));
    QCOMPARE(answer->tags().u32be(0xFD), 0x00C0FFEEu);
    QCOMPARE(answer->tags().u8(0x07), quint8(1));
    // An answer that carries no tag list (the end of a stream).
    const std::optional<Frame> end = Frame::fromPayload(bytes("0D01"));
    // A payload of only command 0D and sub-code 01 is a frame with an empty tag list.
    QVERIFY(end && end->tags().isEmpty());
    // One byte cannot hold command and sub-code, so no frame is made.
    QVERIFY(!Frame::fromPayload(bytes("0D")));
}

QTEST_GUILESS_MAIN(TestTagList)
#include "tst_taglist.moc"
