// The radio receiver / barrier controller record, its page rules and its
// description, on plain data.

#include "radioform.h"
#include "radiorecord.h"
#include "hexcodec.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <limits>

using namespace kesta;

using Edit = std::function<void(RadioSettings &)>;
// Tests the radio receiver and barrier controller record in both directions, plus the page state
// built on it. radio::settingsFromRecord reads an 80-hex-digit record into RadioSettings.
// config_guid_to_hex4 writes settings back as an element made of "23", the byte length in two hex
// digits, and the record, or returns a refusal message when lines or outputs conflict. RadioForm
// pairs the settings with page flags that the rule functions set; decode fills a form and runs the
// rules, and encode writes it. Rows describe cases as Edit functions applied to the decoded
// default settings.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(RadioSettings)

namespace {

// The default record; its decoded settings are spelled out in expectedDefaults.
const QString kDefault = radio::kDefaultRecord;
// Five four-byte times in tenths of a second, least significant byte first: 10, 10, 200, 10 and
// 10, that is 1.0, 1.0, 20.0, 1.0 and 1.0 s.
const QString kTimes = QStringLiteral("0A0000000A000000C80000000A0000000A000000");

// Asserts that the record decodes, so use it only for records the test knows to be valid.
RadioSettings decoded(const QString &hex)
{
    const std::optional<RadioSettings> s = radio::settingsFromRecord(hex);
    Q_ASSERT(s);
    return *s;
}

RadioSettings defaults() { return decoded(kDefault); }

// A record with some bytes replaced (n counts from 0).
QString withBytes(QString hex, std::initializer_list<std::pair<int, const char *>> bytes)
{
    // Each pair replaces as many hex digits as its value has, starting at digit 2n. For example,
    // {1, "022802"} overwrites bytes 1 to 3, and the record length never changes.
    for (const auto &[n, v] : bytes)
        hex.replace(2 * n, int(qstrlen(v)), QLatin1String(v));
    return hex;
}

// The settings after decoding the default record, panel by panel.
RadioSettings expectedDefaults()
{
    RadioSettings s;
    s.format = int(RadioFormat::Barrier);
    const double times[] = {1.0, 1.0, 20.0, 1.0};
    for (int i = 0; i < 4; ++i) {
        s.relay[size_t(i)].time = times[i];
        s.relay[size_t(i)].mode = 0;
        s.relay[size_t(i)].fobButtons = {};
        s.relay[size_t(i)].fobButtons[size_t(i)] = true;
    }
    s.autoEnrol = false;
    s.wiegandType = 0;
    s.wiegandLen = 26;
    s.wiegandCrc = 0;
    s.buttonCode = 0;
    s.loop1Line = 1; // Sens 1
    s.loop2Line = 2; // Sens 2
    // Both barrier panels read the same shared bytes, so they start alike.
    for (RadioSettings::Barrier *b : {&s.barrier, &s.lightsBarrier}) {
        b->openPulse = 1.0;
        b->closePulse = 1.0;
        b->passWait = 20.0;
        b->guardInterval = 1.0;
        b->closeWait = 1.0;
        b->photocellLine = 0;
        b->mode = 0;
        b->openOutput = 0; // Реле1
        b->closeOutput = 1; // Реле2
        b->fobButtons = {true, false, false, false};
    }
    s.lightsBarrier.loop1Line = 1;
    s.lightsBarrier.loop2Line = 2;
    s.lightsBarrier.light1 = 7; // Реле 3
    s.lightsBarrier.light2 = 8; // Реле 4
    RadioSettings::Gate &g = s.gate;
    g.openPulse = 1.0;
    g.closePulse = 1.0;
    g.passWait = 20.0;
    g.guardInterval = 1.0;
    g.closeWait = 1.0;
    // The sluice's line lists have no unused entry, so both photocells and loops 1 and 3 land on
    // Sens 1. The refusal rows show that this default is refused when encoded as a sluice.
    g.photocellLine = {0, 0};        // both "Sens 1"
    g.loopLine = {0, 1, 0};     // "Sens 1", "Sens 2", "Sens 1"
    g.mode = {0, 0};
    g.openOutput = {0, 0};
    g.closeOutput = {1, 0};           // barrier 1 "Реле1" / "Реле2", barrier 2 "Реле1" / "Реле1"
    g.light1 = 7;
    g.light2 = 8;
    g.fobButtons = {true, false, false, false};
    return s;
}

// Prefixes the record with "23" and its length in bytes as two upper-case hex digits; an 80-digit
// record gives "2328".
QString element(const QString &record)
{
    return QStringLiteral("23") + QStringLiteral("%1").arg(record.size() / 2, 2, 16, QLatin1Char('0')).toUpper()
        + record;
}

} // namespace

class TestRadioCodec : public QObject
{
    Q_OBJECT
private slots:
    void decodeDefault();
    void decode_data();
    void decode();
    void decodeRefusesBadText_data();
    void decodeRefusesBadText();
    void encode_data();
    void encode();
    void refusals_data();
    void refusals();
    void refusalsNameTheFirstLine();
    void tenths_data();
    void tenths();
    void roundTripOfEachFormat_data();
    void roundTripOfEachFormat();
    void initialPage();
    void formatRule_data();
    void formatRule();
    void fieldRules();
    void readerLoopRule();
    void sluiceModeRule();
    void refreshAfterDecode();
    void describe_data();
    void describe();
};

// Compares the fields most likely to go wrong one at a time for readable failures, then the whole
// structure.
void TestRadioCodec::decodeDefault()
{
    const RadioSettings s = defaults();
    const RadioSettings e = expectedDefaults();
    QCOMPARE(s.format, e.format);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(s.relay[size_t(i)].time, e.relay[size_t(i)].time);
        QCOMPARE(s.relay[size_t(i)].fobButtons, e.relay[size_t(i)].fobButtons);
    }
    QCOMPARE(s.loop1Line, e.loop1Line);
    QCOMPARE(s.barrier.closeOutput, e.barrier.closeOutput);
    QCOMPARE(s.lightsBarrier.light1, e.lightsBarrier.light1);
    QCOMPARE(s.gate.loopLine, e.gate.loopLine);
    QCOMPARE(s.gate.closeOutput, e.gate.closeOutput);
    QVERIFY(s == e); // every other field as well
}

// Each row patches the default record and states which settings change. Format byte 00 or 06 means
// no format, and other codes map to format index code minus 1. Wiegand type and CRC codes map to
// list index code minus 1, with unknown codes giving -1. A length past 66 is held at 66. The
// shared Wiegand bytes fill the reader and all three barrier panels.
void TestRadioCodec::decode_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<Edit>("expect"); // changes against the decoded default record

    QTest::newRow("format 00: none") << withBytes(kDefault, {{0, "00"}}) << Edit([](RadioSettings &s) { s.format = -1; });
    QTest::newRow("format 06: none") << withBytes(kDefault, {{0, "06"}}) << Edit([](RadioSettings &s) { s.format = -1; });
    QTest::newRow("radio relay") << withBytes(kDefault, {{0, "01"}}) << Edit([](RadioSettings &s) { s.format = 0; });
    QTest::newRow("sluice") << withBytes(kDefault, {{0, "05"}}) << Edit([](RadioSettings &s) { s.format = 4; });
    QTest::newRow("Wiegand fixed, 40, CRC off, button code 8 bit at the end")
        << withBytes(kDefault, {{1, "022802"}, {24, "05"}}) << Edit([](RadioSettings &s) {
               s.wiegandType = s.barrier.wiegand = s.lightsBarrier.wiegand = s.gate.wiegand = 1;
               s.wiegandLen = s.barrier.wiegandLen = s.lightsBarrier.wiegandLen = s.gate.wiegandLen = 40;
               s.wiegandCrc = s.barrier.wiegandCrc = s.lightsBarrier.wiegandCrc = s.gate.wiegandCrc = 1;
               s.buttonCode = 4;
           });
    QTest::newRow("codes outside the lists, length outside 26-66")
        << withBytes(kDefault, {{1, "03FF00"}, {24, "06"}}) << Edit([](RadioSettings &s) {
               s.wiegandType = s.barrier.wiegand = s.lightsBarrier.wiegand = s.gate.wiegand = -1;
               s.wiegandLen = s.barrier.wiegandLen = s.lightsBarrier.wiegandLen = s.gate.wiegandLen = 66;
               s.wiegandCrc = s.barrier.wiegandCrc = s.lightsBarrier.wiegandCrc = s.gate.wiegandCrc = -1;
               s.buttonCode = -1;
           });
    // Times are tenths, least significant byte first. 17000000 is 23 (2.3 s), 70170000 is 6000
    // (600 s), and 15FF0000 is 65301, held at 600 s. Byte 39 set to 02 turns fob enrolment on.
    QTest::newRow("times 2.3, 0.1, 600, 6530.1 s (held at 600), enrolment on")
        << withBytes(kDefault, {{4, "17000000010000007017000015FF0000"}, {39, "02"}}) << Edit([](RadioSettings &s) {
               const double t[] = {2.3, 0.1, 600.0, 600.0};
               for (int i = 0; i < 4; ++i)
                   s.relay[size_t(i)].time = t[i];
               for (RadioSettings::Barrier *b : {&s.barrier, &s.lightsBarrier}) {
                   b->openPulse = 2.3;
                   b->closePulse = 0.1;
                   b->passWait = 600.0;
                   b->guardInterval = 600.0;
               }
               s.gate.openPulse = 2.3;
               s.gate.closePulse = 0.1;
               s.gate.passWait = 600.0;
               s.gate.guardInterval = 600.0;
               s.autoEnrol = true;
           });
    // In each relay's control byte, the low four bits are fob buttons and 0x10 is trigger mode. So
    // 15 means trigger mode with buttons 1 and 3, and 00 clears relay 2's buttons. Relay 1's
    // buttons also feed every barrier panel.
    QTest::newRow("control bytes 15 and 00: trigger with buttons 1 and 3, pulse without buttons")
        << withBytes(kDefault, {{35, "1500"}}) << Edit([](RadioSettings &s) {
               s.relay[0].mode = 1;
               s.relay[0].fobButtons = {true, false, true, false};
               s.relay[1].fobButtons = {};
               s.barrier.fobButtons = s.lightsBarrier.fobButtons = s.gate.fobButtons = {true, false, true, false};
           });
    // Loop 1 on Sens 2 and on I/O 3: the reader takes the later line, the
    // barrier with lights and the sluice the earlier one.
    QTest::newRow("loop 1 on two lines") << withBytes(kDefault, {{25, "FF01FFFF01FF"}}) << Edit([](RadioSettings &s) {
        s.loop1Line = 5;
        s.loop1Contact = 0;
        s.loop2Line = 0;
        s.lightsBarrier.loop1Line = 2;
        s.lightsBarrier.loop1Contact = 0;
        s.lightsBarrier.loop2Line = 0;
        s.gate.loopLine = {1, 0, 0};
    });
    QTest::newRow("photocell and sensors: first line wins")
        << withBytes(kDefault, {{25, "0102242505FF"}}) << Edit([](RadioSettings &s) {
               s.barrier.photocellLine = s.lightsBarrier.photocellLine = 3; // I/O 1
               s.barrier.photocellContact = s.lightsBarrier.photocellContact = 1;
               s.gate.photocellLine = {2, 3};
               s.gate.photocellContact = {1, 1};
           });
    QTest::newRow("lights: the last line wins")
        << withBytes(kDefault, {{25, "01028485FFFF81828485"}}) << Edit([](RadioSettings &s) {
               // Light codes 84 and 85 appear first on I/O 1 and I/O 2 and again on relays 3 and
               // 4; the relays come later, so the lights stay on 7 and 8.
               s.lightsBarrier.light1 = s.gate.light1 = 7;
               s.lightsBarrier.light2 = s.gate.light2 = 8;
           });
    QTest::newRow("level mode, lights on I/O lines")
        << withBytes(kDefault, {{27, "8485"}, {31, "FF838888"}}) << Edit([](RadioSettings &s) {
               // The lights move to I/O 1 and I/O 2, which are 1 and 2 in the light lists, where
               // relays 3 and 4 are 7 and 8. The output bytes put both barrier panels and both
               // sluice barriers in level mode.
               s.barrier.mode = s.lightsBarrier.mode = 1;
               s.barrier.openOutput = s.lightsBarrier.openOutput = 1;
               s.barrier.closeOutput = s.lightsBarrier.closeOutput = 0;
               s.lightsBarrier.light1 = s.gate.light1 = 1;
               s.lightsBarrier.light2 = s.gate.light2 = 2;
               s.gate.mode = {1, 1};
               s.gate.openOutput = {1, 3};
               s.gate.closeOutput = {0, 0};
           });
    QTest::newRow("sluice barrier 2 pulse: 86/87") << withBytes(kDefault, {{31, "86878182"}}) << Edit([](RadioSettings &s) {
        // Codes 86 and 87 on relays 1 and 2 are the sluice's barrier-2 outputs in pulse mode. The
        // single-barrier panels then take relays 3 and 4 from 81 and 82, and every light is
        // cleared.
        s.barrier.openOutput = s.lightsBarrier.openOutput = 2;
        s.barrier.closeOutput = s.lightsBarrier.closeOutput = 3;
        s.lightsBarrier.light1 = s.lightsBarrier.light2 = s.gate.light1 = s.gate.light2 = 0;
        s.gate.openOutput = {2, 0};
        s.gate.closeOutput = {3, 1};
    });
}

// Builds the expected settings from the row's edit, checks a few fields separately for readable
// failures, then checks all of them. A lower-case copy of the record must decode the same way.
void TestRadioCodec::decode()
{
    QFETCH(QString, record);
    QFETCH(Edit, expect);
    RadioSettings e = expectedDefaults();
    expect(e);
    const std::optional<RadioSettings> s = radio::settingsFromRecord(record);
    QVERIFY(s);
    QCOMPARE(s->format, e.format);
    QCOMPARE(s->loop1Line, e.loop1Line);
    QCOMPARE(s->lightsBarrier.loop1Line, e.lightsBarrier.loop1Line);
    QCOMPARE(s->gate.loopLine, e.gate.loopLine);
    QCOMPARE(s->lightsBarrier.light1, e.lightsBarrier.light1);
    QVERIFY(*s == e);
    // Lower case reads the same.
    QVERIFY(*radio::settingsFromRecord(record.toLower()) == e);
}

// Only exactly 80 hex digits are accepted; 78 or 82 digits, a non-hex digit, and the empty string
// are refused.
void TestRadioCodec::decodeRefusesBadText_data()
{
    QTest::addColumn<QString>("record");
    QTest::newRow("78 characters") << kDefault.left(78);
    QTest::newRow("82 characters") << kDefault + QStringLiteral("00");
    QTest::newRow("not hex") << withBytes(kDefault, {{10, "G0"}});
    QTest::newRow("empty") << QString();
}

void TestRadioCodec::decodeRefusesBadText()
{
    QFETCH(QString, record);
    QVERIFY(!radio::settingsFromRecord(record));
    // A refused decode must leave the form as it was, which the format set beforehand shows.
    RadioForm f = radio::initialForm();
    f.s.format = 0;
    QVERIFY(!radio::decode(f, record));
    QCOMPARE(f.s.format, 0);
}

// Each row edits the default settings and gives the whole element written. Which settings reach
// the record depends on the format. The barrier leaves its loop and light bytes at FF. The radio
// relay writes fixed Wiegand and line bytes. The reader writes fixed times. Level mode ignores the
// close output.
void TestRadioCodec::encode_data()
{
    QTest::addColumn<Edit>("edit"); // changes against the decoded default record
    QTest::addColumn<QString>("element");

    QTest::newRow("barrier: loops and lights are not part of it")
        << Edit([](RadioSettings &) {})
        << element(QStringLiteral("03011A01") + kTimes + QStringLiteral("01FFFFFFFFFFFF8182FFFF0100000001"));
    QTest::newRow("barrier with lights: the default record, bytes 36-38 zero")
        << Edit([](RadioSettings &s) { s.format = 3; })
        << element(QStringLiteral("04011A01") + kTimes + QStringLiteral("010102FFFFFFFF818284850100000001"));
    QTest::newRow("radio relay") << Edit([](RadioSettings &s) { s.format = 0; })
                                 << element(QStringLiteral("01011A01") + kTimes + QStringLiteral("010102FFFFFFFF818284850102040801"));
    // Relay 4's 2.25 s is truncated to 22 tenths, written 16000000. Relay 2, in trigger mode with
    // buttons 1 and 3, writes 15. Relay 3 without buttons writes 00. Enrolment sets the last byte
    // to 02.
    QTest::newRow("radio relay: control bytes 15 and 00, enrolment on, times")
        << Edit([](RadioSettings &s) {
               s.format = 0;
               s.relay[0].time = 2.3;
               s.relay[1].time = 0.1;
               s.relay[1].mode = 1;
               s.relay[1].fobButtons = {true, false, true, false};
               s.relay[2].time = 600;
               s.relay[2].fobButtons = {};
               s.relay[3].time = 2.25;
               s.autoEnrol = true;
           })
        << element(QStringLiteral("01011A01" "17000000" "01000000" "70170000" "16000000" "0A000000"
                                  "010102FFFFFFFF81828485011500" "0802"));
    QTest::newRow("radio relay: Wiegand and the line bytes are fixed")
        << Edit([](RadioSettings &s) {
               s.format = 0;
               s.wiegandType = 1;
               s.wiegandLen = 40;
               s.loop1Line = 6;
           })
        << element(QStringLiteral("01011A01") + kTimes + QStringLiteral("010102FFFFFFFF818284850102040801"));
    // Button code 2 writes 03 in byte 24. Loop 2 on I/O 1 writes 02 in byte 27, and loop 1 on I/O
    // 4 with NC writes 21 in byte 30. The relay time edit is not written, since the reader keeps
    // fixed times.
    QTest::newRow("radio reader: fixed times, loops NC, button code")
        << Edit([](RadioSettings &s) {
               s.format = 1;
               s.wiegandType = 1;
               s.wiegandLen = 34;
               s.wiegandCrc = 1;
               s.buttonCode = 2;
               s.loop1Line = 6;
               s.loop1Contact = 1;
               s.loop2Line = 3;
               s.relay[0].time = 5;
           })
        << element(QStringLiteral("02022202") + kTimes + QStringLiteral("03FFFF02FFFF21818284850000000001"));
    // With loop 2 on loop 1's line, loop 1 keeps Sens 2 and loop 2 is not written at all.
    QTest::newRow("radio reader: both loops on one line, loop 1 gets it")
        << Edit([](RadioSettings &s) {
               s.format = 1;
               s.loop1Line = 2;
               s.loop2Line = 2;
               s.loop2Contact = 1;
           })
        << element(QStringLiteral("02011A01") + kTimes + QStringLiteral("01FF01FFFFFFFF818284850000000001"));
    // Length 66 writes 42. Level mode writes only the open output, 83 on relay 3, and leaves
    // relays 1 and 2 at FF. Fob buttons 2 and 4 give 0A in the control byte.
    QTest::newRow("barrier: photocell NC on I/O 4, level mode, close output ignored")
        << Edit([](RadioSettings &s) {
               s.barrier.photocellLine = 6;
               s.barrier.photocellContact = 1;
               s.barrier.mode = 1;
               s.barrier.openOutput = 2;
               s.barrier.closeOutput = 2;
               s.barrier.fobButtons = {false, true, false, true};
               s.barrier.wiegand = 1;
               s.barrier.wiegandLen = 66;
           })
        << element(QStringLiteral("03024201") + kTimes + QStringLiteral("01" "FFFFFFFFFF24" "FFFF83FF" "0A000000" "01"));
    QTest::newRow("barrier with lights: level mode, close output on the open relay is no conflict")
        << Edit([](RadioSettings &s) {
               s.format = 3;
               s.lightsBarrier.mode = 1;
               s.lightsBarrier.openOutput = 1;
               s.lightsBarrier.closeOutput = 1;
               s.lightsBarrier.light1 = 1;  // I/O 1
               s.lightsBarrier.light2 = 0;
               s.lightsBarrier.photocellLine = 6;
           })
        << element(QStringLiteral("04011A01") + kTimes + QStringLiteral("01010284FFFF04FF83FFFF0100000001"));
    // Each of the six lines and four relays is used once, so the sluice encodes; closeWait 3.5 s
    // appears as 23000000 in the fifth time word.
    QTest::newRow("sluice: every line once")
        << Edit([](RadioSettings &s) {
               s.format = 4;
               RadioSettings::Gate &g = s.gate;
               g.photocellLine = {0, 1};
               g.photocellContact = {0, 1};
               g.loopLine = {2, 3, 4};
               g.loopContact = {1, 0, 1};
               g.light1 = 4; // I/O 4
               g.light2 = 7; // Реле 3
               g.mode = {0, 1};
               g.openOutput = {0, 3};
               g.closeOutput = {1, 3}; // ignored in level mode
               g.closeWait = 3.5;
           })
        << element(QStringLiteral("05011A01" "0A0000000A000000C80000000A000000" "23000000"
                                  "010425210223848182858801000000" "01"));
    QTest::newRow("sluice: barrier 2 in pulse mode")
        << Edit([](RadioSettings &s) {
               s.format = 4;
               RadioSettings::Gate &g = s.gate;
               g.photocellLine = {0, 1};
               g.loopLine = {2, 3, 4};
               g.light1 = g.light2 = 0;
               g.openOutput = {0, 2};
               g.closeOutput = {1, 3};
           })
        << element(QStringLiteral("05011A01") + kTimes + QStringLiteral("01" "0405010203FF" "81828687" "01000000" "01"));
    // A format of -1 writes a 39-byte record, so the element starts 2327; Wiegand length 30 shows
    // as 1E.
    QTest::newRow("no format: the 39-byte record")
        << Edit([](RadioSettings &s) {
               s.format = -1;
               s.wiegandType = 1;
               s.wiegandLen = 30;
               s.buttonCode = 1;
           })
        << QStringLiteral("2327" "01021E01") + kTimes + QStringLiteral("02" "0203" "FFFFFFFFFFFFFFFF" "01010101");
    // A list with no selection (-1) writes 00 in its byte, as in 03001A00.
    QTest::newRow("lists without selection write 00")
        << Edit([](RadioSettings &s) {
               s.barrier.wiegand = -1;
               s.barrier.wiegandCrc = -1;
           })
        << element(QStringLiteral("03001A00") + kTimes + QStringLiteral("01FFFFFFFFFFFF8182FFFF0100000001"));
}

// Encoding must not change its input, which the comparison with the copy taken before shows.
void TestRadioCodec::encode()
{
    QFETCH(Edit, edit);
    QFETCH(QString, element);
    RadioSettings s = defaults();
    edit(s);
    const RadioSettings before = s;
    const EncodeResult r = radio::config_guid_to_hex4(s);
    QVERIFY2(r.ok(), qPrintable(r.refusal));
    QCOMPARE(*r.text, element);
    QVERIFY(s == before);
}

// Each row breaks a rule and names the message expected. Where several rules break, the order of
// the checks decides which message wins: here the no-loop check runs before the output conflict.
void TestRadioCodec::refusals_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("message");

    QTest::newRow("barrier: same output") << Edit([](RadioSettings &s) { s.barrier.closeOutput = 0; })
                                          << QStringLiteral("Нельзя выбирать одинаковый выход на открытие и закрытие");
    QTest::newRow("barrier with lights: no loop, tested first") << Edit([](RadioSettings &s) {
        s.format = 3;
        s.lightsBarrier.loop1Line = s.lightsBarrier.loop2Line = 0;
        s.lightsBarrier.closeOutput = 0; // also a conflict on relay 1
    }) << QStringLiteral("Для данного режима работы необходимо задействовать хотя бы одну петлю");
    QTest::newRow("sluice default: boom sensors and loop 1 on Sens 1")
        << Edit([](RadioSettings &s) { s.format = 4; }) << QStringLiteral("Вход \"Sens 1\" можно использовать только один раз");
    QTest::newRow("lights: loop 1 and light 2 on I/O 2") << Edit([](RadioSettings &s) {
        s.format = 3;
        s.lightsBarrier.loop1Line = 4;
        s.lightsBarrier.light2 = 2;
    }) << QStringLiteral("Вход-выход \"I/O 2\" можно использовать только один раз");
    QTest::newRow("lights: light 1 on the open relay") << Edit([](RadioSettings &s) {
        s.format = 3;
        s.lightsBarrier.light1 = 5;
    }) << QStringLiteral("Выход \"Реле1\" можно использовать только один раз");
    QTest::newRow("lights: pulse mode, close and light 2 on relay 2") << Edit([](RadioSettings &s) {
        s.format = 3;
        s.lightsBarrier.light2 = 6;
    }) << QStringLiteral("Выход \"Реле2\" можно использовать только один раз");
    QTest::newRow("lights: photocell and loop 2 on Sens 2") << Edit([](RadioSettings &s) {
        s.format = 3;
        s.lightsBarrier.photocellLine = 2;
    }) << QStringLiteral("Вход \"Sens 2\" можно использовать только один раз");
    // Each line of the sluice: two settings on it.
    const char *const lines[] = {"Вход \"Sens 1\"", "Вход \"Sens 2\"", "Вход-выход \"I/O 1\"", "Вход-выход \"I/O 2\"",
                                 "Вход-выход \"I/O 3\"", "Вход-выход \"I/O 4\""};
    // For line g, both boom sensors sit on g and the three loops take the next free lines,
    // skipping g; for example, g = 2 gives loops 0, 1 and 3.
    for (int g = 0; g < 6; ++g) {
        QTest::addRow("sluice: line %d", g) << Edit([g](RadioSettings &s) {
            s.format = 4;
            // Every other input on its own line: the boom sensors share line g.
            s.gate.photocellLine = {g, g};
            int free = 0;
            for (int &l : s.gate.loopLine) {
                while (free == g)
                    ++free;
                l = free++;
            }
            s.gate.light1 = s.gate.light2 = 0;
        }) << QString::fromUtf8(lines[g]) + QStringLiteral(" можно использовать только один раз");
    }
    // Both barriers open on relay r and close on the next two relays, so only relay r is shared;
    // for example, r = 3 closes on relays 0 and 1 and is refused naming Реле4.
    for (int r = 0; r < 4; ++r) {
        QTest::addRow("sluice: relay %d", r + 1) << Edit([r](RadioSettings &s) {
            s.format = 4;
            s.gate.photocellLine = {0, 1};
            s.gate.loopLine = {2, 3, 4};
            s.gate.light1 = s.gate.light2 = 0;
            s.gate.openOutput = {r, r};
            s.gate.closeOutput = {(r + 1) % 4, (r + 2) % 4};
        }) << QStringLiteral("Выход \"Реле%1\" можно использовать только один раз").arg(r + 1);
    }
}

// Each refusal message must appear in radio::refusals(), and a refused encode leaves the settings
// untouched.
void TestRadioCodec::refusals()
{
    QFETCH(Edit, edit);
    QFETCH(QString, message);
    RadioSettings s = defaults();
    edit(s);
    const RadioSettings before = s;
    const EncodeResult r = radio::config_guid_to_hex4(s);
    QVERIFY(!r.ok());
    QCOMPARE(r.refusal, message);
    QVERIFY(radio::refusals().contains(message));
    QVERIFY(s == before);
}

void TestRadioCodec::refusalsNameTheFirstLine()
{
    RadioSettings s = defaults();
    s.format = 4;
    s.gate.photocellLine = {0, 4};   // I/O 3 claimed twice (with loop 3)
    s.gate.loopLine = {1, 1, 4}; // Sens 2 claimed twice
    s.gate.light1 = s.gate.light2 = 0;
    QCOMPARE(radio::config_guid_to_hex4(s).refusal, QStringLiteral("Вход \"Sens 2\" можно использовать только один раз"));
    QCOMPARE(radio::refusals().size(), 12);
}

// Seconds to tenths truncate and clamp to 0..6000: 2.25 gives 22, 601 and infinity give 6000, and
// negatives and NaN give 0.
void TestRadioCodec::tenths_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<quint32>("tenths");
    QTest::newRow("2.3") << 2.3 << 23u;
    QTest::newRow("0.1") << 0.1 << 1u;
    QTest::newRow("600") << 600.0 << 6000u;
    QTest::newRow("2.25 truncated") << 2.25 << 22u;
    QTest::newRow("0.29") << 0.29 << 2u;
    QTest::newRow("599.99") << 599.99 << 5999u;
    QTest::newRow("above 600") << 601.0 << 6000u;
    QTest::newRow("huge") << 1e30 << 6000u;
    QTest::newRow("negative") << -0.5 << 0u;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0u;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 6000u;
}

void TestRadioCodec::tenths()
{
    QFETCH(double, seconds);
    QFETCH(quint32, tenths);
    QCOMPARE(radio::secondsToTenths(seconds), tenths);
    // As written into the record, least significant byte first.
    RadioSettings s = defaults();
    s.barrier.passWait = seconds;
    const QString text = *radio::config_guid_to_hex4(s).text;
    // Skips the four digits of "23" and the length, then reads byte 12, the third time word, which
    // holds passWait in the barrier format.
    QCOMPARE(text.mid(4 + 2 * 12, 8), littleEndianText(tenths, 8));
}

// Records as the app writes them, one per format; decoding then encoding each must reproduce it
// exactly.
void TestRadioCodec::roundTripOfEachFormat_data()
{
    QTest::addColumn<QString>("record");
    QTest::newRow("relay") << QStringLiteral("01011A01") + QStringLiteral("170000000100000070170000160000000A000000")
                                  + QStringLiteral("010102FFFFFFFF818284851F00030C02");
    QTest::newRow("reader") << QStringLiteral("02023002") + kTimes + QStringLiteral("05" "FFFF22FFFF01" "81828485" "00000000" "01");
    QTest::newRow("barrier") << QStringLiteral("03023002") + kTimes + QStringLiteral("01FFFF24FFFFFFFF83FFFF0F00000001");
    QTest::newRow("barrier with lights")
        << QStringLiteral("04011A01") + kTimes + QStringLiteral("01" "01222484FFFF" "8281FF85" "06000000" "01");
    QTest::newRow("sluice") << QStringLiteral("05011A01") + kTimes + QStringLiteral("01" "040521222384" "81828687" "09000000" "01");
}

void TestRadioCodec::roundTripOfEachFormat()
{
    // A record of each format, as the app writes it, reads back into the same page.
    QFETCH(QString, record);
    const RadioSettings s = decoded(record);
    const EncodeResult r = radio::config_guid_to_hex4(s);
    QVERIFY2(r.ok(), qPrintable(r.refusal));
    QCOMPARE(*r.text, element(record));
}

void TestRadioCodec::initialPage()
{
    // The initial form is not the default record. Times start at zero, the panel is the barrier,
    // and every field is enabled except the Wiegand detail fields.
    const RadioForm f = radio::initialForm();
    QCOMPARE(f.s.format, int(RadioFormat::Barrier));
    QCOMPARE(f.panel, std::optional<RadioFormat>(RadioFormat::Barrier));
    QVERIFY(f.modeEnabled);
    QCOMPARE(f.s.relay[0].time, 0.0);
    QCOMPARE(f.s.gate.wiegandLen, 26);
    QCOMPARE(f.s.barrier.photocellLine, 0);
    QVERIFY(!f.s.autoEnrol);
    // The Wiegand length and CRC fields start disabled, everything else enabled.
    QVERIFY(!f.readerWiegandDetail && !f.barrier.wiegandDetail && !f.lightsBarrier.wiegandDetail
            && !f.gate.wiegandDetail);
    QVERIFY(f.barrier.safeEnabled && f.barrier.pulseEnabled && f.barrier.closeOutputVisible);
    QVERIFY(f.readerLoopModeEnabled[0] && f.readerLoopModeEnabled[1]);
    QCOMPARE(f.barrier.openOutputLabel, QStringLiteral("Выход открытия:"));
    QCOMPARE(f.gate.openOutputLabel[1], QStringLiteral("Выход открытия шлагбаума 2:"));
}

// Format index n shows panel n, and only the three barrier formats enable the mode button.
void TestRadioCodec::formatRule_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("panel"); // -1: none
    QTest::addColumn<bool>("modeButton");
    QTest::newRow("Радиореле") << 0 << 0 << false;
    QTest::newRow("Радиосчитыватель") << 1 << 1 << false;
    QTest::newRow("Шлагбаум") << 2 << 2 << true;
    QTest::newRow("Шлагбаум с индикацией") << 3 << 3 << true;
    QTest::newRow("Шлюз из шлагбаумов") << 4 << 4 << true;
}

void TestRadioCodec::formatRule()
{
    QFETCH(int, format);
    QFETCH(int, panel);
    QFETCH(bool, modeButton);
    // Runs from both previous states to show that formatRule sets modeEnabled for a real format
    // and leaves it unchanged when there is no format.
    for (bool before : {false, true}) {
        RadioForm f = radio::initialForm();
        f.modeEnabled = before;
        f.s.format = format;
        radio::formatRule(f);
        QCOMPARE(int(*f.panel), panel);
        QCOMPARE(f.modeEnabled, modeButton);
        // No format: no panel, the mode button as it was.
        f.s.format = -1;
        radio::formatRule(f);
        QVERIFY(!f.panel);
        QCOMPARE(f.modeEnabled, modeButton);
    }
}

void TestRadioCodec::fieldRules()
{
    RadioForm f = radio::initialForm();
    // Standard settings while the radio relay is shown switch to the barrier.
    f.s.format = 0;
    radio::formatRule(f);
    // showStandardSettings switches the shown panel to the barrier and enables the mode button.
    radio::showStandardSettings(f);
    QCOMPARE(f.panel, std::optional<RadioFormat>(RadioFormat::Barrier));
    QVERIFY(f.modeEnabled);

    // Relay 3 in trigger mode: its pulse length greyed, still written as time 3.
    f.s.format = 0;
    f.s.relay[2].mode = 1;
    f.s.relay[2].time = 4.5;
    radio::relayModeRule(f, 2);
    QVERIFY(!f.relayTimeEnabled[2]);
    QVERIFY(f.relayTimeEnabled[1]);
    // Relay 3's 4.5 s is still written in byte 12 as 45 tenths (2D000000), although trigger mode
    // greys the field.
    QCOMPARE(radio::encode(f).text->mid(4 + 2 * 12, 8), QStringLiteral("2D000000"));
    f.s.relay[2].mode = 0;
    radio::relayModeRule(f, 2);
    QVERIFY(f.relayTimeEnabled[2]);

    // Wiegand: fixed length enables length and CRC, automatic disables them, keeping the values.
    f.s.lightsBarrier.wiegand = 1;
    f.s.lightsBarrier.wiegandLen = 44;
    // Each rule call touches only the panel it is given, so the barrier's detail flag stays off.
    radio::wiegandRule(f, RadioFormat::BarrierLights);
    QVERIFY(f.lightsBarrier.wiegandDetail);
    QVERIFY(!f.barrier.wiegandDetail);
    f.s.lightsBarrier.wiegand = 0;
    radio::wiegandRule(f, RadioFormat::BarrierLights);
    QVERIFY(!f.lightsBarrier.wiegandDetail);
    QCOMPARE(f.s.lightsBarrier.wiegandLen, 44);
    f.s.wiegandType = 1;
    radio::wiegandRule(f, RadioFormat::Reader);
    QVERIFY(f.readerWiegandDetail);

    // Photocell not used: guard interval and contact greyed.
    f.s.barrier.photocellLine = 0;
    radio::photocellRule(f, RadioFormat::Barrier);
    QVERIFY(!f.barrier.safeEnabled);
    f.s.barrier.photocellLine = 3;
    radio::photocellRule(f, RadioFormat::Barrier);
    QVERIFY(f.barrier.safeEnabled);

    // Loops of the barrier with lights.
    f.s.lightsBarrier.loop1Line = 0;
    f.s.lightsBarrier.loop2Line = 4;
    radio::loopRule(f);
    QCOMPARE(f.lightsBarrier.loopModeEnabled, (std::array<bool, 2>{false, true}));

    // Barrier mode: level hides the close output, relabels the open output and greys both pulses.
    f.s.lightsBarrier.mode = 1;
    // Level mode changes only the panel passed, so the plain barrier panel keeps its close output.
    radio::barrierModeRule(f, RadioFormat::BarrierLights);
    QVERIFY(!f.lightsBarrier.closeOutputVisible && !f.lightsBarrier.pulseEnabled);
    QCOMPARE(f.lightsBarrier.openOutputLabel, QStringLiteral("Выход"));
    QVERIFY(f.barrier.closeOutputVisible);
    f.s.lightsBarrier.mode = 0;
    radio::barrierModeRule(f, RadioFormat::BarrierLights);
    QVERIFY(f.lightsBarrier.closeOutputVisible && f.lightsBarrier.pulseEnabled);
    QCOMPARE(f.lightsBarrier.openOutputLabel, QStringLiteral("Выход открытия"));
}

void TestRadioCodec::readerLoopRule()
{
    RadioForm f = radio::initialForm();
    f.s.loop1Line = 1;
    f.s.loop2Line = 4;
    f.s.loop2Contact = 1;
    radio::refresh(f);
    QVERIFY(f.readerLoopModeEnabled[0] && f.readerLoopModeEnabled[1]);
    // Loop 1 takes loop 2's line: loop 2 is released and greyed.
    f.s.loop1Line = 4;
    radio::readerLoopRule(f, 0);
    QCOMPARE(f.s.loop2Line, 0);
    QVERIFY(f.readerLoopModeEnabled[0]);
    QVERIFY(!f.readerLoopModeEnabled[1]);
    // And back the other way round.
    f.s.loop2Line = 4;
    radio::readerLoopRule(f, 1);
    QCOMPARE(f.s.loop1Line, 0);
    QVERIFY(!f.readerLoopModeEnabled[0]);
    QVERIFY(f.readerLoopModeEnabled[1]);
    // "не используется" greys the loop's contact.
    f.s.loop2Line = 0;
    radio::readerLoopRule(f, 1);
    QVERIFY(!f.readerLoopModeEnabled[1]);
}

// Each barrier's mode sets its own label and close output; the shared pulse fields grey only when
// both barriers are in level mode.
void TestRadioCodec::sluiceModeRule()
{
    RadioForm f = radio::initialForm();
    f.s.gate.mode = {1, 0};
    radio::sluiceModeRule(f, 0);
    QCOMPARE(f.gate.openOutputLabel[0], QStringLiteral("Выход"));
    QCOMPARE(f.gate.openOutputLabel[1], QStringLiteral("Выход открытия шлагбаума 2:"));
    QCOMPARE(f.gate.closeOutputVisible, (std::array<bool, 2>{false, true}));
    QVERIFY(f.gate.pulseEnabled); // barrier 2 still pulses
    f.s.gate.mode = {1, 1};
    radio::sluiceModeRule(f, 1);
    QVERIFY(!f.gate.pulseEnabled);
    QCOMPARE(f.gate.openOutputLabel[1], QStringLiteral("Выход"));
    f.s.gate.mode = {0, 1};
    radio::sluiceModeRule(f, 0);
    QVERIFY(f.gate.pulseEnabled);
    QCOMPARE(f.gate.openOutputLabel[0], QStringLiteral("Выход открытия"));
    QCOMPARE(f.gate.closeOutputVisible, (std::array<bool, 2>{true, false}));
}

void TestRadioCodec::refreshAfterDecode()
{
    // Decoding runs every rule once, so the page matches the values read.
    RadioForm f = radio::initialForm();
    // The patched bytes set the radio relay format, a fixed Wiegand type, loop 2 alone on Sens 2,
    // level-mode output 83, and trigger mode for relay 2. Each flag checked below must follow from
    // those values after a single decode.
    const QString record = withBytes(kDefault, {{0, "01"}, {1, "02"}, {25, "FF02FFFFFFFF"}, {31, "FF83FFFF"}, {36, "10"}});
    QVERIFY(radio::decode(f, record));
    QCOMPARE(f.panel, std::optional<RadioFormat>(RadioFormat::Relay));
    QVERIFY(!f.modeEnabled);
    QVERIFY(f.readerWiegandDetail && f.barrier.wiegandDetail && f.gate.wiegandDetail);
    QCOMPARE(f.readerLoopModeEnabled, (std::array<bool, 2>{false, true}));
    QCOMPARE(f.relayTimeEnabled, (std::array<bool, 4>{true, false, true, true}));
    QVERIFY(!f.barrier.safeEnabled);
    QVERIFY(!f.barrier.closeOutputVisible && !f.lightsBarrier.pulseEnabled);
    QCOMPARE(f.lightsBarrier.loopModeEnabled, (std::array<bool, 2>{false, true}));
    QVERIFY(f.gate.pulseEnabled); // barrier 2 of the sluice has no output: pulse
    QCOMPARE(f.gate.openOutputLabel[0], QStringLiteral("Выход"));

    // A record without a format keeps the mode button and shows no panel.
    QVERIFY(radio::decode(f, withBytes(kDefault, {{0, "00"}})));
    // The no-format record leaves modeEnabled as the previous decode set it, and it encodes as a
    // 39-byte record.
    QVERIFY(!f.panel);
    QVERIFY(!f.modeEnabled);
    QCOMPARE(*radio::encode(f).text, QStringLiteral("2327" "01011A01") + kTimes + QStringLiteral("01" "0203" "FFFFFFFFFFFFFFFF" "01010101"));
}

// Lines listed must appear in that order, and absent ones must not appear at all. In level mode
// the single output is labelled Выход and no close-output line appears for that barrier.
void TestRadioCodec::describe_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("lines"); // lines that must be there, in this order
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("barrier (default)")
        << kDefault
        << QStringList{QStringLiteral("Формат работы: Шлагбаум"),
                       QStringLiteral("Фотоэлемент безопасного закрытия / Вход: не используется"),
                       QStringLiteral("Фотоэлемент безопасного закрытия / Защитный интервал (сек.): 1.0"),
                       QStringLiteral("Шлагбаум / Режим: импульсный"),
                       QStringLiteral("Шлагбаум / Выход открытия: Реле1"),
                       QStringLiteral("Шлагбаум / Выход закрытия: Реле2"),
                       QStringLiteral("Шлагбаум / Ожидание проезда (сек.): 20.0"),
                       QStringLiteral("Вход Wiegand / Тип: Wiegand авто"),
                       QStringLiteral("Вход Wiegand / Длина Wiegand с учетом CRC: 26"),
                       QStringLiteral("Вход Wiegand / Проверка Wiegand CRC: включена"),
                       QStringLiteral("Кнопки на брелоке / 1: да"), QStringLiteral("Кнопки на брелоке / 2: нет")}
        << QStringList{QStringLiteral("Индукционные петли / Вход петли 1: Sens 1, норм-разомкнутый (NO)")};
    QTest::newRow("barrier with lights, level mode")
        << withBytes(kDefault, {{0, "04"}, {25, "2102"}, {31, "83FF8485"}})
        << QStringList{QStringLiteral("Формат работы: Шлагбаум с индикацией"),
                       QStringLiteral("Шлагбаум / Режим: потенциальный"), QStringLiteral("Шлагбаум / Выход: Реле1"),
                       QStringLiteral("Индукционные петли / Вход петли 1: Sens 1, норм-замкнутый (NC)"),
                       QStringLiteral("Индукционные петли / Вход петли 2: Sens 2, норм-разомкнутый (NO)"),
                       QStringLiteral("Светофоры / Выход светофора 1: Реле 3"),
                       QStringLiteral("Светофоры / Выход светофора 2: Реле 4")}
        << QStringList{QStringLiteral("Шлагбаум / Выход закрытия: Реле1")};
    QTest::newRow("radio relay")
        << withBytes(kDefault, {{0, "01"}, {35, "15"}, {39, "02"}})
        << QStringList{QStringLiteral("Формат работы: Радиореле"), QStringLiteral("Автозапись брелоков: да"),
                       QStringLiteral("Реле 1 / Режим: триггера"),
                       QStringLiteral("Реле 1 / Длительность импульса (сек.): 1.0"),
                       QStringLiteral("Реле 1 / кнопка 1: да"), QStringLiteral("Реле 1 / кнопка 2: нет"),
                       QStringLiteral("Реле 1 / кнопка 3: да"), QStringLiteral("Реле 3 / Длительность импульса (сек.): 20.0")}
        << QStringList{QStringLiteral("Вход Wiegand / Тип: Wiegand авто")};
    QTest::newRow("radio reader")
        << withBytes(kDefault, {{0, "02"}, {24, "03"}})
        << QStringList{QStringLiteral("Формат работы: Радиосчитыватель"), QStringLiteral("Выход Wiegand / Тип: Wiegand авто"),
                       QStringLiteral("Выход Wiegand / Добавлять код кнопки в посылку Wiegand: 8 бит в начале"),
                       QStringLiteral("Индукционные петли / Вход петли 1: Sens 1, норм-разомкнутый (NO)")}
        << QStringList{};
    QTest::newRow("sluice")
        << withBytes(kDefault, {{0, "05"}})
        << QStringList{QStringLiteral("Формат работы: Шлюз из шлагбаумов"),
                       QStringLiteral("Датчики положения стрелы / Стрела 1 опущена полностью: Sens 1, норм-разомкнутый (NO)"),
                       QStringLiteral("Шлагбаумы / Режим шлагбаума 1: импульсный"),
                       QStringLiteral("Шлагбаумы / Выход закрытия шлагбаума 1: Реле2"),
                       QStringLiteral("Шлагбаумы / Ожидание закрытия (сек.): 1.0"),
                       QStringLiteral("Индукционные петли / Вход петли 3: Sens 1, норм-разомкнутый (NO)")}
        << QStringList{};
    QTest::newRow("sluice, barrier 1 in level mode")
        << withBytes(kDefault, {{0, "05"}, {31, "83FF8485"}})
        << QStringList{QStringLiteral("Шлагбаумы / Режим шлагбаума 1: потенциальный"),
                       QStringLiteral("Шлагбаумы / Выход открытия шлагбаума 1: Реле1"),
                       QStringLiteral("Шлагбаумы / Выход закрытия шлагбаума 2: Реле1")}
        << QStringList{QStringLiteral("Шлагбаумы / Выход закрытия шлагбаума 1: Реле1")};
    QTest::newRow("no format") << withBytes(kDefault, {{0, "07"}})
                               << QStringList{QStringLiteral("Формат работы: не выбран (код 07)")} << QStringList{};
    QTest::newRow("not a record") << kDefault.left(78) << QStringList{} << QStringList{};
}

void TestRadioCodec::describe()
{
    QFETCH(QString, record);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, absent);
    const QStringList out = radio::describeRadioRecord(record);
    // Starts at -1, so each expected line must be found after the previous one; a missing line
    // gives index -1 and fails.
    qsizetype at = -1;
    for (const QString &l : lines) {
        const qsizetype i = out.indexOf(l);
        QVERIFY2(i > at, qPrintable(l + QStringLiteral("\n--\n") + out.join(QLatin1Char('\n'))));
        at = i;
    }
    for (const QString &l : absent)
        QVERIFY2(!out.contains(l), qPrintable(l));
    // For text that is not a valid record, at most one line may be produced.
    if (lines.isEmpty())
        QVERIFY(out.size() <= 1);
}

QTEST_GUILESS_MAIN(TestRadioCodec)
#include "tst_radiocodec.moc"
