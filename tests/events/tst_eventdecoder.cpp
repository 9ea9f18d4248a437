// Decoding one event frame's tag list into the four texts of a row.

#include "eventdecoder.h"
#include "hexcodec.h"

#include <QRandomGenerator>
#include <QTest>

using namespace kesta;

namespace {

// Names as the device registry gives them: the serial text when unnamed.
QString names(const QString &serialHex)
{
    // Only serial 0012AB34 has a name. Every other serial comes back as its hex text, which is
    // what the rows for 00C0FFEE expect in the controller column.
    if (serialHex == QLatin1String("0012AB34"))
        return QStringLiteral("Проходная");
    return serialHex;
}

} // namespace

class TestEventDecoder : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void fieldsMatchTagReader();
    void time_data();
    void time();
};

void TestEventDecoder::decode_data()
{
    QTest::addColumn<QString>("tags");
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");

    // A tag list is a run of tag, length, value elements. Here tag FD with length 4 carries serial
    // 0012AB34, which becomes "Проходная". The key value 39300000 is read low byte first: 0x3039 =
    // 12345.
    QTest::newRow("reader 1 access, named, key 12345")
        << "FD040012AB3405020201020439300000FF020401" << "Проходная" << "сч.1: доступ разрешен" << "12345";
    // An access point of 2 appends " ТД2" to the controller name, while the next row shows that
    // point 1 appends nothing.
    QTest::newRow("access point 2 appends ТД2")
        << "FD040012AB3405020201200102" << "Проходная ТД2" << "сч.1: доступ разрешен" << "0";
    QTest::newRow("access point 1 appends nothing")
        << "FD040012AB3405020201200101" << "Проходная" << "сч.1: доступ разрешен" << "0";
    QTest::newRow("unnamed device shown by serial")
        << "FD0400C0FFEE05020500" << "00C0FFEE" << "вход" << "0";
    // This key is read low byte first: AABBCCDD00000000 gives 0xDDCCBBAA = 3721182122.
    QTest::newRow("type 261 speaks of vehicles")
        << "FD0400C0FFEE050209020208AABBCCDD00000000FF020501" << "00C0FFEE" << "сч.2: въезд" << "3721182122";
    QTest::newRow("type 261 remote entry")
        << "FD0400C0FFEEFF020501050207000200" << "00C0FFEE" << "въезд по пульту" << "0";
    QTest::newRow("other type: door words") << "FF02060105020700" << "" << "вход по пульту" << "0";
    // The list holds a serial but no code element, so the text falls back to the unknown-event
    // wording and the key shows as 0.
    QTest::newRow("no code, no key") << "FD040012AB34" << "Проходная" << "неизвестное событие" << "0";
    QTest::newRow("empty tag list") << "" << "" << "неизвестное событие" << "0";
    // Eight FF bytes must print as 18446744073709551615 (2^64 - 1), so the key is read and shown
    // as unsigned 64-bit.
    QTest::newRow("largest key, unsigned")
        << "05021300-0208FFFFFFFFFFFFFFFF" << "" << "принят брелок – кнопки: 1, 2" << "18446744073709551615";
    QTest::newRow("filler bytes and lower case")
        << "0000fd040012ab340502021202023930" << "Проходная" << "Tlimit2<=To<=Tlimit3 " << "12345";
    // The list holds two code elements, and only the first one decides the text. The trailing
    // one-byte key FF shows as 255.
    QTest::newRow("first element of a tag counts")
        << "05020300050202010201FF" << "" << "пожарная тревога" << "255";
    // The key element claims 8 bytes but only 2 follow, so it is ignored and the key stays 0 while
    // the code still decodes.
    QTest::newRow("element cut off by the end")
        << "050201000208AABB" << "" << "нажата кнопка" << "0";
    QTest::newRow("garbage text") << "ZZ XX !!" << "" << "неизвестное событие" << "0";
}

void TestEventDecoder::decode()
{
    QFETCH(QString, tags);
    QFETCH(QString, controller);
    QFETCH(QString, text);
    QFETCH(QString, key);
    // Rows may split a long hex list with dashes for readability, as the "largest key" row does;
    // they are dropped here before parsing.
    tags.remove(QLatin1Char('-'));
    const EventDecoder dec(names);
    const QDateTime at(QDate(2026, 3, 5), QTime(7, 8, 9));
    const DecodedEvent ev = dec.decode(TagList::fromHex(tags), at);
    QCOMPARE(ev.controller, controller);
    QCOMPARE(ev.text, text);
    QCOMPARE(EventDecoder::keyText(ev.key), key);
    QCOMPARE(EventDecoder::timeText(ev.stamp), QStringLiteral("2026.03.05 07:08:09"));
}

// The one-pass reader must give exactly what the tag reader gives, tag by
// tag, for any list (fillers, zero lengths, cut-off elements).
void TestEventDecoder::fieldsMatchTagReader()
{
    // A fixed seed makes any failing round reproducible.
    QRandomGenerator rng(20261214);
    // These are the five tags readFields returns, plus 0x00, 0x01 and 0x03 to mix in values that
    // are not among them.
    const quint8 interesting[] = {0x00, 0x02, 0x05, 0x20, 0xFD, 0xFF, 0x01, 0x03};
    for (int round = 0; round < 20000; ++round) {
        QByteArray list;
        // Odd rounds build well-formed elements with random lengths from 0 to 4. Even rounds are
        // up to 19 loose bytes, each drawn half the time from the set above.
        if (round % 2) {
            // Structured: elements with the tags decoding reads, and noise.
            const int elements = rng.bounded(6);
            for (int e = 0; e < elements; ++e) {
                const int len = rng.bounded(5);
                list += char(interesting[rng.bounded(8)]);
                list += char(len);
                for (int i = 0; i < len; ++i)
                    list += char(rng.bounded(256));
            }
            // Chopping up to 2 bytes can cut the last element short, so both readers must agree on
            // truncated data.
            list.chop(rng.bounded(3));
        } else {
            const int n = rng.bounded(20);
            for (int i = 0; i < n; ++i)
                list += char(rng.bounded(2) ? interesting[rng.bounded(8)] : rng.bounded(256));
        }
        // Each of the five fields is compared as hex against what tagValueText returns for the
        // same tag on the same list.
        const EventDecoder::Fields f = EventDecoder::readFields(TagList(list));
        const QString tags = hexFromBytes(list);
        QCOMPARE(hexFromBytes(f.code), tagValueText(0x05, tags, false));
        QCOMPARE(hexFromBytes(f.key), tagValueText(0x02, tags, false));
        QCOMPARE(hexFromBytes(f.serial), tagValueText(0xFD, tags, false));
        QCOMPARE(hexFromBytes(f.point), tagValueText(0x20, tags, false));
        QCOMPARE(hexFromBytes(f.type), tagValueText(0xFF, tags, false));
    }
}

void TestEventDecoder::time_data()
{
    QTest::addColumn<QDateTime>("at");
    QTest::newRow("midnight") << QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0));
    QTest::newRow("last second of a year") << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
    // The milliseconds do not appear, because the format stops at seconds.
    QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(12, 34, 56, 999));
    QTest::newRow("2000") << QDateTime(QDate(2000, 3, 1), QTime(9, 5, 7));
    QTest::newRow("utc input shown in local time") << QDateTime(QDate(2026, 7, 1), QTime(10, 0, 0), Qt::UTC);
}

void TestEventDecoder::time()
{
    QFETCH(QDateTime, at);
    // The expected text is built from toLocalTime(), so the UTC row passes in any time zone.
    QCOMPARE(EventDecoder::timeText(EventDecoder::stampOf(at)), at.toLocalTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")));
}

QTEST_APPLESS_MAIN(TestEventDecoder)
#include "tst_eventdecoder.moc"
