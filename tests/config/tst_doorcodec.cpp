// The door record, its page rules and the answers of the configuration
// commands, on plain data.

#include "configprotocol.h"
#include "doorform.h"
#include "doorrecord.h"
#include "protocol.h"

#include <QTest>

using namespace kesta;

namespace {

// Reference 22-byte door record as 44 hex characters, the value most rows start from and change
// with withBytes. The test in recordText shows that its bytes 13–16 (0A000000) decode to a pulse
// of 10 tenths and bytes 17–20 (1E000000) to a close wait of 30 tenths, so four-byte times are
// little-endian.
const QString kDefault = QStringLiteral("020103011A010301020301010A0000001E0000000200");

// Builds a DoorRecord from text the caller knows to be well formed. The returned record is then
// passed to the decode and fillIndication calls under test.
DoorRecord rec(const QString &hex)
{
    const auto r = DoorRecord::fromHex(hex);
    // Checks that the test data itself parses before it is dereferenced.
    Q_ASSERT(r);
    return *r;
}

// A record with some bytes replaced (n counts from 1).
QString withBytes(QString hex, std::initializer_list<std::pair<int, const char *>> bytes)
{
    // Byte n sits at character 2*(n-1): for example {3, "04"} overwrites characters 4–5. Replacing
    // two characters with two keeps the length at 44.
    for (const auto &[n, v] : bytes)
        hex.replace(2 * (n - 1), 2, QLatin1String(v));
    return hex;
}

} // namespace

// Qt Test fixture for the door-record codec, the form rules that drive the configuration page, and
// the command and answer codecs. Each slot named X_data supplies the table of rows that slot X
// reads with QFETCH.
class TestDoorCodec : public QObject
{
    Q_OBJECT
private slots:
    void recordText_data();
    void recordText();
    void tenths_data();
    void tenths();
    void roundTrip_data();
    void roundTrip();
    void sharedOutputEncoding_data();
    void sharedOutputEncoding();
    void turnstileInTwoApMode();
    void clampingAndUnknownCodes();
    void readerModeRule_data();
    void readerModeRule();
    void indicationPresentation_data();
    void indicationPresentation();
    void lockChangeResetsIndication();
    void pageSelection_data();
    void pageSelection();
    void pageSelectionKeepsRecordFields();
    void describe_data();
    void describe();
    void resultCodes_data();
    void resultCodes();
    void readAnswers_data();
    void readAnswers();
    void modeAnswers_data();
    void modeAnswers();
    void commands();
    void elementRecords_data();
    void elementRecords();
};

// Rows check which text lengths and characters DoorRecord::fromHex accepts. A 42-character record
// is still valid; it only lacks the final fire-group byte.
void TestDoorCodec::recordText_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("hasGroup");
    QTest::newRow("default") << kDefault << true << true;
    QTest::newRow("lower case") << kDefault.toLower() << true << true;
    // 42 characters is 21 whole bytes, with no fire group.
    QTest::newRow("42 characters, no group") << kDefault.left(42) << true << false;
    // 43 characters is an odd count. 46 characters is one byte too many. Both are refused.
    QTest::newRow("43 characters") << kDefault.left(43) << false << false;
    QTest::newRow("46 characters") << kDefault + QStringLiteral("00") << false << false;
    // "1G" in byte 5 keeps the length at 44 but is not hex.
    QTest::newRow("not hex") << withBytes(kDefault, {{5, "1G"}}) << false << false;
    QTest::newRow("empty") << QString() << false << false;
}

// For each accepted row, the decoded times and the hex written back are the same. The lower-case
// input comes back upper case.
void TestDoorCodec::recordText()
{
    QFETCH(QString, hex);
    QFETCH(bool, valid);
    QFETCH(bool, hasGroup);
    const auto r = DoorRecord::fromHex(hex);
    QCOMPARE(r.has_value(), valid);
    if (!r)
        return;
    // Only the full 44-character form carries a fire group.
    QCOMPARE(r->fireGroup.has_value(), hasGroup);
    QCOMPARE(r->pulse, 10u);
    QCOMPARE(r->closeWait, 30u);
    // Even the 42-character row compares equal to kDefault here. A record with no fire group
    // therefore writes that last byte as 00, the same as kDefault's own last byte.
    QCOMPARE(r->toHex(), kDefault);
}

// Rows for parseTenths, which reads seconds typed by the operator into whole tenths. The bytes
// column is the four-byte little-endian field that encodeAp1 writes. For example, 23 tenths is
// 0x17, written as 17000000, and 6000 is 0x1770, written as 70170000.
void TestDoorCodec::tenths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tenths"); // -1: refused
    QTest::addColumn<QString>("bytes");
    QTest::newRow("2.3") << "2.3" << 23 << "17000000";
    QTest::newRow("2,3 (Russian separator)") << "2,3" << 23 << "17000000";
    QTest::newRow("600.0") << "600.0" << 6000 << "70170000";
    QTest::newRow("600") << "600" << 6000 << "70170000";
    QTest::newRow("1.0") << "1.0" << 10 << "0A000000";
    QTest::newRow("0.1") << "0.1" << 1 << "01000000";
    QTest::newRow(".5") << ".5" << 5 << "05000000";
    // A second decimal digit is dropped, not rounded, so 2.39 gives 23.
    QTest::newRow("second decimal truncated") << "2.39" << 23 << "17000000";
    QTest::newRow("blanks") << " 4.5 " << 45 << "2D000000";
    // Negatives, letters, exponents, empty text and a lone separator are all refused. These rows
    // have no bytes to check.
    QTest::newRow("negative") << "-1" << -1 << "";
    QTest::newRow("letters") << "2.x" << -1 << "";
    QTest::newRow("exponent") << "2e1" << -1 << "";
    QTest::newRow("empty") << "" << -1 << "";
    QTest::newRow("separator only") << "." << -1 << "";
}

// Parses each text, writes the result into both time fields of a fresh access-point-1 form, and
// checks the encoded bytes. It then checks that formatTenths output parses back to the same value.
void TestDoorCodec::tenths()
{
    QFETCH(QString, text);
    QFETCH(int, tenths);
    QFETCH(QString, bytes);
    const auto t = parseTenths(text);
    // A refused parse is marked by -1 in the table.
    QCOMPARE(t.has_value(), tenths >= 0);
    if (!t)
        return;
    QCOMPARE(int(*t), tenths);
    // The page encodes what the operator typed: pulse and close wait.
    DoorForm f = door::initialAp1();
    f.pulse.value = int(*t);
    f.closeWait.value = int(*t);
    const EncodeResult e = door::encodeAp1(f, false);
    QVERIFY(e.ok());
    // The encoded text starts with the 4-character element header. Byte 13 starts at character 24
    // of the record, so the pulse is at 4+24 and the close wait, at byte 17, is at 4+32.
    QCOMPARE(e.text->mid(4 + 24, 8), bytes);
    QCOMPARE(e.text->mid(4 + 32, 8), bytes);
    QCOMPARE(parseTenths(formatTenths(*t)), t);
}

// Rows decode a record into a form and encode it again. The written column is the expected record
// after the page rules have run. The apMode column selects the page mode and the access-point mode
// passed on to decode and encode.
void TestDoorCodec::roundTrip_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("apMode");
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("written");
    QTest::newRow("default, mode 0") << kDefault << 0 << false << kDefault;
    QTest::newRow("default, mode 1") << kDefault << 1 << false << kDefault;
    // Every field differs from kDefault here, so a field the decoder drops would show up as a
    // changed byte.
    const QString custom = QStringLiteral("010204023002010201010202" "44010000A00F00000107");
    QTest::newRow("all fields other than default") << custom << 0 << false << custom;
    // "не используется" in the shared-output presentation: 04 / 03.
    const QString unused = withBytes(kDefault, {{3, "04"}, {9, "03"}});
    // Bytes 3 = 04 and 9 = 03 are the "not used" pair of the shared-output presentation. They must
    // come back unchanged for both access points.
    QTest::newRow("not used, two points, ap 1") << unused << 2 << false << unused;
    QTest::newRow("not used, two points, ap 2") << unused << 2 << true << unused;
    const QString light = withBytes(kDefault, {{3, "04"}, {9, "02"}});
    QTest::newRow("light, two points, ap 2") << light << 2 << true << light;
    // Access point 2 has no fire input of its own: byte 10 is written as 03.
    const QString sound = withBytes(kDefault, {{9, "03"}});
    // Access point 2 reads a record whose byte 10 is 01 but writes 03 there, so its expected
    // output is the sound record, not the input.
    QTest::newRow("ap 2 byte 10") << withBytes(sound, {{10, "01"}}) << 2 << true << sound;
}

// Page selection runs before the decode, as it would on the page, so the decode and encode see the
// access-point-mode form state.
void TestDoorCodec::roundTrip()
{
    QFETCH(QString, record);
    QFETCH(int, apMode);
    QFETCH(bool, second);
    QFETCH(QString, written);
    DoorForm ap1 = door::initialAp1();
    DoorForm ap2 = door::initialAp2();
    door::selectPage(260, apMode, ap1, ap2);
    // Page selection puts the built-in sound to "без звука" (disabled) in
    // the access-point modes; a read keeps that value.
    const QString expected = apMode > 0 ? withBytes(written, {{2, "04"}}) : written;
    if (second) {
        door::decodeAp2(ap2, rec(record));
        QCOMPARE(door::encodeAp2(ap2, apMode > 1).text, QStringLiteral("0316") + expected);
    } else {
        QVERIFY(door::decodeAp1(ap1, rec(record), apMode > 1).isEmpty());
        QCOMPARE(door::encodeAp1(ap1, apMode > 1).text, QStringLiteral("0316") + expected);
    }
}

// Rows give lock index, mode, indication kind and detail index, and the bytes 3 and 9 that must
// result. Lock index 2 is the turnstile, and the detail is set on the list that matches the kind.
void TestDoorCodec::sharedOutputEncoding_data()
{
    QTest::addColumn<int>("lock");
    QTest::addColumn<int>("apMode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("detail");
    QTest::addColumn<QString>("byte3");
    QTest::addColumn<QString>("byte9");
    QTest::newRow("turnstile, light, normally on") << 2 << 0 << 1 << 0 << "04" << "01";
    QTest::newRow("turnstile, sound, break-in only") << 2 << 1 << 0 << 1 << "02" << "03";
    // A detail of -1 leaves a list with no selection. The not-used kind still yields the fixed
    // 04/03 pair.
    QTest::newRow("two points, not used") << 1 << 2 << 2 << -1 << "04" << "03";
    QTest::newRow("two points, light, normally off") << 0 << 2 << 1 << 1 << "04" << "02";
    QTest::newRow("two points, sound without detail") << 1 << 2 << 0 << -1 << "00" << "03";
}

// Builds the form through the same rule calls the page makes: page selection, lock rule, kind
// rule, then the detail choice.
void TestDoorCodec::sharedOutputEncoding()
{
    QFETCH(int, lock);
    QFETCH(int, apMode);
    QFETCH(int, kind);
    QFETCH(int, detail);
    QFETCH(QString, byte3);
    QFETCH(QString, byte9);
    DoorForm f = door::initialAp1();
    DoorForm f2 = door::initialAp2();
    door::selectPage(260, apMode, f, f2);
    f.lock.index = lock;
    // applyLockRule returns a message only on refusal. None of these rows uses the turnstile in
    // two-access-point mode, so each must return nothing.
    QVERIFY(!door::applyLockRule(f, apMode > 1));
    QVERIFY(f.kind.visible);
    f.kind.index = kind;
    door::applyIndicationKindRule(f);
    (kind == 0 ? f.soundDetail : f.lightDetail).index = detail;
    const EncodeResult e = door::encodeAp1(f, apMode > 1);
    QVERIFY(e.ok());
    // Byte 3 is at character 4+4 of the element text and byte 9 at 4+16.
    QCOMPARE(e.text->mid(4 + 4, 2), byte3);
    QCOMPARE(e.text->mid(4 + 16, 2), byte9);
}

// In two-access-point mode the turnstile is refused in three places: when chosen on the form, when
// decoded from a record, and when written. In each case the lock returns to electromechanical, or
// nothing is sent.
void TestDoorCodec::turnstileInTwoApMode()
{
    DoorForm ap1 = door::initialAp1();
    DoorForm ap2 = door::initialAp2();
    door::selectPage(260, 2, ap1, ap2);

    // Chosen by the operator: refused and turned back.
    ap1.lock.index = door::kTurnstile;
    // Both access-point forms follow the same rule. The refusal text is the on-change message.
    QCOMPARE(door::applyLockRule(ap1, true), door::turnstileRefusedOnChange());
    QCOMPARE(ap1.lock.index, door::kElectromechanical);
    ap2.lock.index = door::kTurnstile;
    QCOMPARE(door::applyLockRule(ap2, true), door::turnstileRefusedOnChange());
    QCOMPARE(ap2.lock.index, door::kElectromechanical);

    // Decoded from a record: the same.
    const QStringList msgs = door::decodeAp1(ap1, rec(withBytes(kDefault, {{1, "03"}})), true);
    QCOMPARE(msgs, QStringList{door::turnstileRefusedOnChange()});
    QCOMPARE(ap1.lock.index, door::kElectromechanical);

    // Written: refused, nothing to send.
    ap1.lock.index = door::kTurnstile;
    // Writing is refused with a separate message. The failed result carries a refusal instead of
    // text.
    EncodeResult e = door::encodeAp1(ap1, true);
    QVERIFY(!e.ok());
    QCOMPARE(e.refusal, door::turnstileRefusedOnWrite());
    ap2.lock.index = door::kTurnstile;
    QVERIFY(!door::encodeAp2(ap2, true).ok());

    // Outside two-access-point mode the turnstile is fine.
    QVERIFY(door::encodeAp1(ap1, false).ok());
}

// Out-of-range bytes must not fail the decode. List codes outside a list leave no selection (-1).
// Numbers are clamped to their limits, and the encoder writes the clamped values.
void TestDoorCodec::clampingAndUnknownCodes()
{
    DoorForm f = door::initialAp1();
    // Lock 00, sound 09, reader 07, Wiegand 10 bits, pulse FFFFFFFF, wait 6001, key size 05.
    const QString odd = QStringLiteral("000903070A0103010203010AFFFFFFFF71170000050A");
    QVERIFY(door::decodeAp1(f, rec(odd), false).isEmpty());
    // Lock code 00 would be index -1 under the code-minus-one mapping, which is outside the list.
    QCOMPARE(f.lock.index, -1);
    QCOMPARE(f.sound.index, -1);
    QCOMPARE(f.reader.index, -1);
    // A length of 0x0A lies below the minimum. The expected encoding below writes the minimum as
    // 1A.
    QCOMPARE(f.wiegandLen.value, kWiegandMin);
    QCOMPARE(f.pulse.value, kTenthsMax);
    QCOMPARE(f.closeWait.value, kTenthsMax);
    QCOMPARE(f.keySize.index, -1);
    // The fire-group byte 0A is taken as the number 10, with no clamping here.
    QCOMPARE(f.fireGroup.value, 10);
    // In the expected text the list bytes with no selection (1, 2, 4, 12 and 21) are 00. Both
    // times are written as 70170000, which is 6000 tenths, and bytes 3 and 6 to 11 pass through
    // unchanged.
    const EncodeResult e = door::encodeAp1(f, false);
    QVERIFY(e.ok());
    // Lists without a selection give 00; the clamped numbers are what is sent.
    QCOMPARE(*e.text, QStringLiteral("0316") + QStringLiteral("000003001A0103010203010070170000701700" "00000A"));

    // A length byte of FF clamps to the maximum, the other end of the Wiegand range.
    DoorForm g = door::initialAp1();
    door::decodeAp1(g, rec(withBytes(kDefault, {{5, "FF"}})), false);
    QCOMPARE(g.wiegandLen.value, kWiegandMax);

    // A 42-character record leaves the fire group as it was.
    g.fireGroup.value = 77;
    // Decoding a record that lacks the fire-group byte must not reset a value already on the form.
    door::decodeAp1(g, rec(kDefault.left(42)), false);
    QCOMPARE(g.fireGroup.value, 77);
}

// Rows give the reader index and whether the Wiegand length and CRC fields should then be enabled.
// Only index 1, fixed length, enables them.
void TestDoorCodec::readerModeRule_data()
{
    QTest::addColumn<int>("reader");
    QTest::addColumn<bool>("enabled");
    // Index 0 is Wiegand auto.
    QTest::newRow("Wiegand auto") << 0 << false;
    QTest::newRow("Wiegand fixed length") << 1 << true;
    QTest::newRow("Dallas") << 2 << false;
    QTest::newRow("keypad 8 bit") << 4 << false;
}

// Starts from a record whose reader byte is 02, which is index 1, so both dependent fields begin
// enabled. It then switches the reader and runs the rule for each access point.
void TestDoorCodec::readerModeRule()
{
    QFETCH(int, reader);
    QFETCH(bool, enabled);
    // Bytes 5 = 22 and 6 = 02 are distinctive values for the length and CRC, so the test can see
    // that they survive being disabled.
    const QString r = withBytes(kDefault, {{4, "02"}, {5, "22"}, {6, "02"}});
    for (bool second : {false, true}) {
        DoorForm f = second ? door::initialAp2() : door::initialAp1();
        second ? door::decodeAp2(f, rec(r)) : door::decodeAp1(f, rec(r), false);
        QVERIFY(f.wiegandLen.enabled && f.crc.enabled);
        f.reader.index = reader;
        door::applyReaderRule(f);
        QCOMPARE(f.wiegandLen.enabled, enabled);
        QCOMPARE(f.crc.enabled, enabled);
        // The values stay in the record.
        const EncodeResult e = second ? door::encodeAp2(f, true) : door::encodeAp1(f, false);
        // Bytes 5–6 sit at character 4+8. Disabling a field greys it out on the page but does not
        // clear what gets written.
        QCOMPARE(e.text->mid(4 + 8, 4), QStringLiteral("2202"));
    }
}

// Rows feed fillIndication a lock, a mode and a record, and give the labels and which lists it
// should show.
void TestDoorCodec::indicationPresentation_data()
{
    QTest::addColumn<int>("lock");
    QTest::addColumn<int>("apMode");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("label3");
    QTest::addColumn<QString>("label9");
    // With -1, bytes 3 and 9 keep their own sound and light lists. Otherwise one kind list (sound,
    // light or not used) replaces them, with a matching detail list.
    QTest::addColumn<int>("kind");       // -1: separate lists
    QTest::addColumn<bool>("soundDetailEnabled");
    QTest::newRow("separate") << 1 << 1 << kDefault << "Звуковая индикация внешняя:"
                              << "Световая индикация внешняя:" << -1 << true;
    QTest::newRow("turnstile, sound") << 2 << 0 << kDefault << "Индикация внешняя (OUT3/OUT4):"
                                      << "Режим внешней индикации (OUT3/OUT4):" << 0 << false;
    QTest::newRow("turnstile, light") << 2 << 0 << withBytes(kDefault, {{3, "04"}, {9, "01"}})
                                      << "Индикация внешняя (OUT3/OUT4):"
                                      << "Режим внешней индикации (OUT3/OUT4):" << 1 << true;
    QTest::newRow("two points, sound") << 0 << 2 << kDefault << "Индикация внешняя (OUT3):"
                                       << "Режим внешней индикации (OUT3):" << 0 << true;
    QTest::newRow("two points, not used") << 0 << 2 << withBytes(kDefault, {{3, "04"}, {9, "03"}})
                                          << "Индикация внешняя (OUT3):" << "Режим внешней индикации (OUT3):" << 2
                                          << true;
}

// The labels name the shared output: OUT3/OUT4 for the turnstile, OUT3 for access point 1 in
// two-point mode. Visibility follows from the kind that fillIndication derives.
void TestDoorCodec::indicationPresentation()
{
    QFETCH(int, lock);
    QFETCH(int, apMode);
    QFETCH(QString, record);
    QFETCH(QString, label3);
    QFETCH(QString, label9);
    QFETCH(int, kind);
    QFETCH(bool, soundDetailEnabled);
    DoorForm f = door::initialAp1();
    f.lock.index = lock;
    // The last argument is true only when the mode is above 1.
    door::fillIndication(f, rec(record), apMode > 1);
    QCOMPARE(f.extSoundLabel, label3);
    QCOMPARE(f.extLightLabel, label9);
    QCOMPARE(f.extSound.visible, kind < 0);
    QCOMPARE(f.extLight.visible, kind < 0);
    QCOMPARE(f.kind.visible, kind >= 0);
    if (kind >= 0)
        QCOMPARE(f.kind.index, kind);
    QCOMPARE(f.soundDetail.visible, kind == 0);
    QCOMPARE(f.lightDetail.visible, kind == 1);
    QCOMPARE(f.unusedDetail.visible, kind == 2);
    QCOMPARE(f.soundDetail.enabled, soundDetailEnabled);

    // The kind rule shows the detail list of the chosen kind only and keeps choices.
    if (kind >= 0) {
        // Switching the kind hides the other detail lists but keeps each list's stored index. A
        // later switch back therefore restores the operator's choice.
        f.lightDetail.index = 0;
        f.kind.index = 1;
        door::applyIndicationKindRule(f);
        QVERIFY(f.lightDetail.visible && !f.soundDetail.visible && !f.unusedDetail.visible);
        QCOMPARE(f.lightDetail.index, 0);
        f.kind.index = 2;
        door::applyIndicationKindRule(f);
        QVERIFY(f.unusedDetail.visible && !f.lightDetail.visible);
    }
}

// Changing the lock on a form resets the external indication to that lock's defaults, whatever the
// decoded record held.
void TestDoorCodec::lockChangeResetsIndication()
{
    DoorForm f = door::initialAp1();
    // Byte 3 = 02 decodes to external-sound index 1, again the code minus one.
    door::decodeAp1(f, rec(withBytes(kDefault, {{3, "02"}, {9, "01"}})), false);
    QCOMPARE(f.extSound.index, 1);
    // Going back to lock index 0 sets sound index 2 and light index 1.
    f.lock.index = 0;
    door::applyLockRule(f, false);
    QCOMPARE(f.extSound.index, 2);  // "все события"
    QCOMPARE(f.extLight.index, 1);  // "нормально-отключенная "
    // The turnstile switches to the combined kind list, starting at sound with detail index 2.
    f.lock.index = door::kTurnstile;
    door::applyLockRule(f, false);
    QVERIFY(f.kind.visible && !f.extSound.visible);
    QCOMPARE(f.kind.index, 0);
    QCOMPARE(f.soundDetail.index, 2);
}

// Rows for selectPage: device type and mode in, then the page index, whether the access-point
// selector shows and its button is enabled, and the form state that results.
void TestDoorCodec::pageSelection_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("apMode");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("selector");
    QTest::addColumn<bool>("apButton");
    // Both forms start with sound index 1, so -2 means selectPage left it there. The mode-1 and
    // mode-2 rows for types 260 and 263 all give index 3, but only type 263 keeps the list
    // enabled.
    QTest::addColumn<int>("sound");       // -2: unchanged
    QTest::addColumn<bool>("soundEnabled");
    QTest::addColumn<bool>("shared");
    QTest::newRow("converter") << 262 << 0 << 2 << false << false << -2 << true << false;
    QTest::newRow("converter reporting two points") << 262 << 2 << 2 << false << false << -2 << true << false;
    QTest::newRow("radio") << 261 << 0 << 3 << false << false << -2 << true << false;
    QTest::newRow("257, mode 0") << 257 << 0 << 0 << false << false << -2 << true << false;
    QTest::newRow("260, mode 1") << 260 << 1 << 0 << false << true << 3 << false << false;
    QTest::newRow("263, mode 1") << 263 << 1 << 0 << false << true << 3 << true << false;
    QTest::newRow("260, mode 2") << 260 << 2 << 0 << true << true << 3 << false << true;
    QTest::newRow("263, mode 2") << 263 << 2 << 0 << true << true << 3 << true << true;
    // Any mode above 2 is treated as the two-access-point mode.
    QTest::newRow("260, mode 5 counts as two") << 260 << 5 << 0 << true << true << 3 << false << true;
}

// The checks after the page test apply only to pages 0 and 1, because the forms belong only to
// those pages. Types 262 and 261 lead to pages 2 and 3 and return early.
void TestDoorCodec::pageSelection()
{
    QFETCH(int, type);
    QFETCH(int, apMode);
    QFETCH(int, page);
    QFETCH(bool, selector);
    QFETCH(bool, apButton);
    QFETCH(int, sound);
    QFETCH(bool, soundEnabled);
    QFETCH(bool, shared);
    DoorForm ap1 = door::initialAp1();
    DoorForm ap2 = door::initialAp2();
    // The non-default starting index lets the test tell "set to 3" from "left unchanged".
    ap1.sound.index = 1;
    ap2.sound.index = 1;
    const PageChoice pc = door::selectPage(quint16(type), apMode, ap1, ap2);
    QCOMPARE(int(pc.page), page);
    QCOMPARE(pc.selectorVisible, selector);
    QCOMPARE(pc.apButtonEnabled, apButton);
    if (page >= 2)
        return;
    QCOMPARE(*pc.modeButtonText, shared ? QStringLiteral("Изменить режим работы точки доступа")
                                        : QStringLiteral("Изменить режим работы контроллера"));
    // Both access-point forms get the same list visibility and defaults. In the shared layout
    // orientation is shown as a disabled "undefined" entry.
    for (const DoorForm *f : {&ap1, &ap2}) {
        QCOMPARE(f->sound.index, sound == -2 ? 1 : sound);
        QCOMPARE(f->sound.enabled, soundEnabled);
        QCOMPARE(f->orientation.visible, !shared);
        QCOMPARE(f->undefinedOrientation.visible, shared);
        QVERIFY(!f->undefinedOrientation.enabled);
        QCOMPARE(f->kind.visible, shared);
        QCOMPARE(f->soundDetail.visible, shared);
        QCOMPARE(f->extSound.visible, !shared);
        QCOMPARE(f->extLight.visible, !shared);
        QVERIFY(!f->lightDetail.visible && !f->unusedDetail.visible);
        if (shared) {
            QCOMPARE(f->kind.index, 0);
            QCOMPARE(f->soundDetail.index, 0);
        } else {
            QCOMPARE(f->extSound.index, 0);
            QCOMPARE(f->extLight.index, 1);
        }
    }
    // In the shared layout each access point names its own output (OUT3 for the first, OUT4 for
    // the second). Otherwise the second form uses the separate sound and light labels.
    if (shared) {
        QCOMPARE(ap1.extSoundLabel, QStringLiteral("Индикация внешняя (OUT3):"));
        QCOMPARE(ap1.extLightLabel, QStringLiteral("Режим внешней индикации (OUT3):"));
        QCOMPARE(ap2.extSoundLabel, QStringLiteral("Индикация внешняя (OUT4):"));
        QCOMPARE(ap2.extLightLabel, QStringLiteral("Режим внешней индикации (OUT4):"));
    } else {
        QCOMPARE(ap2.extSoundLabel, QStringLiteral("Звуковая индикация внешняя:"));
        QCOMPARE(ap2.extLightLabel, QStringLiteral("Световая индикация внешняя:"));
    }
}

// A round trip through two-access-point mode and back must only reset the indication fields.
void TestDoorCodec::pageSelectionKeepsRecordFields()
{
    DoorForm ap1 = door::initialAp1();
    DoorForm ap2 = door::initialAp2();
    const QString r = QStringLiteral("010204023002010201010202" "44010000A00F00000107");
    door::decodeAp1(ap1, rec(r), false);
    door::selectPage(260, 2, ap1, ap2);
    // The orientation list is hidden in mode 2 but keeps byte 12 = 02. In the expected text byte 2
    // becomes 04, the disabled sound left by mode 2. Bytes 3 and 9 become 01 and 02, the mode-0
    // defaults of index 0 and 1.
    door::selectPage(260, 0, ap1, ap2);
    // Only built-in/external indication changed; the hidden orientation list kept its choice.
    QCOMPARE(*door::encodeAp1(ap1, false).text, QStringLiteral("0316") + withBytes(r, {{2, "04"}, {3, "01"}, {9, "02"}}));
}

// Rows give a record, device type, mode and access point, plus lines that describeDoorRecord must
// produce. A row lists either every line or only the ones it is about.
void TestDoorCodec::describe_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("apMode");
    QTest::addColumn<bool>("second");
    QTest::addColumn<QStringList>("lines"); // lines the description holds: all, or some

    QTest::newRow("default, no access points")
        << kDefault << int(proto::type::Controller) << 0 << false
        << QStringList{QStringLiteral("Тип замка: электромеханический"),
                       QStringLiteral("Звуковая индикация встроенная: только проход"),
                       QStringLiteral("Звуковая индикация внешняя: все события"),
                       QStringLiteral("Режим считывателя: Wiegand авто"),
                       QStringLiteral("Длина Wiegand с учетом CRC: 26"),
                       QStringLiteral("Проверка Wiegand CRC: включена"),
                       QStringLiteral("Режим работы геркона: не используется"),
                       QStringLiteral("Режим работы внешней кнопки: нормально-разомкнутый (NO)"),
                       QStringLiteral("Световая индикация внешняя: нормально-отключенная"),
                       QStringLiteral("Режим работы пожарного входа: не используется"),
                       QStringLiteral("Режим автодобавления ключей: отключен"),
                       QStringLiteral("Ориентация считывателей: 1 - вход / 2 - выход"),
                       QStringLiteral("Длина управляющего импульса: 1.0 секунды"),
                       QStringLiteral("Время ожидание закрытия: 3.0 секунды"),
                       QStringLiteral("Размер ключа: 8 байт"),
                       QStringLiteral("Номер группы пожарной тревоги: 0")};
    // Byte 1 = 03 with bytes 3 = 04 and 9 = 01 shows the single turnstile output as light,
    // normally on.
    QTest::newRow("turnstile: one output for sound or light")
        << withBytes(kDefault, {{1, "03"}, {3, "04"}, {9, "01"}}) << int(proto::type::DoorAp) << 1 << false
        << QStringList{QStringLiteral("Тип замка: турникет"), QStringLiteral("Звуковая индикация встроенная: без звука"),
                       QStringLiteral("Индикация внешняя (OUT3/OUT4): световая"),
                       QStringLiteral("Режим внешней индикации (OUT3/OUT4): нормально-включенная")};
    QTest::newRow("two access points, access point 1")
        << withBytes(kDefault, {{3, "04"}, {9, "03"}, {12, "02"}}) << int(proto::type::DoorAp) << 2 << false
        << QStringList{QStringLiteral("Звуковая индикация встроенная: без звука"),
                       QStringLiteral("Индикация внешняя (OUT3): не используется"),
                       QStringLiteral("Режим внешней индикации (OUT3): не используется"),
                       QStringLiteral("Режим работы пожарного входа: не используется"),
                       QStringLiteral("Ориентация считывателей: не определена")};
    // Type DoorApSound reads byte 2 (02) as "break-in only" even in mode 2. The default bytes 3
    // and 9 show as sound, all events.
    QTest::newRow("two access points, type 263 reads its built-in sound")
        << withBytes(kDefault, {{2, "02"}}) << int(proto::type::DoorApSound) << 2 << false
        << QStringList{QStringLiteral("Звуковая индикация встроенная: только взлом"),
                       QStringLiteral("Индикация внешняя (OUT3): звуковая"),
                       QStringLiteral("Режим внешней индикации (OUT3): все события")};
    // For access point 2 the fire input is described as following access point 1, whatever byte 10
    // holds.
    QTest::newRow("access point 2")
        << withBytes(kDefault, {{3, "02"}, {10, "01"}}) << int(proto::type::DoorAp) << 2 << true
        << QStringList{QStringLiteral("Индикация внешняя (OUT4): звуковая"),
                       QStringLiteral("Режим внешней индикации (OUT4): только взлом"),
                       QStringLiteral("Режим работы пожарного входа: см. настройки точки доступа №1"),
                       QStringLiteral("Ориентация считывателей: не определена")};
    QTest::newRow("turnstile turned back in two-access-point mode")
        << withBytes(kDefault, {{1, "03"}}) << int(proto::type::DoorAp) << 2 << false
        << QStringList{QStringLiteral("Тип замка: электромеханический"), QStringLiteral("Индикация внешняя (OUT3): звуковая")};
    // A Wiegand byte of 10 is shown clamped to 26. Time bytes FFFFFFFF show as 600.0 seconds, and
    // the group byte FF shows as 255 unclamped.
    QTest::newRow("codes outside the lists, numbers clamped")
        << withBytes(kDefault, {{4, "09"}, {5, "10"}, {13, "FF"}, {14, "FF"}, {15, "FF"}, {16, "FF"}, {22, "FF"}})
        << int(proto::type::Controller) << 0 << false
        << QStringList{QStringLiteral("Режим считывателя: не выбрано"), QStringLiteral("Длина Wiegand с учетом CRC: 26"),
                       QStringLiteral("Длина управляющего импульса: 600.0 секунды"),
                       QStringLiteral("Номер группы пожарной тревоги: 255")};
    // 40 characters is not an accepted length, so there is no description.
    QTest::newRow("not a record") << kDefault.left(40) << int(proto::type::Controller) << 0 << false << QStringList{};
}

// Checks each description line by line. A failing contains check prints the whole output so the
// missing line can be found.
void TestDoorCodec::describe()
{
    QFETCH(QString, hex);
    QFETCH(int, type);
    QFETCH(int, apMode);
    QFETCH(bool, second);
    QFETCH(QStringList, lines);
    const QStringList out = door::describeDoorRecord(hex, quint16(type), apMode, second);
    if (lines.isEmpty()) {
        QVERIFY(out.isEmpty());
        return;
    }
    // One line a field, in record order.
    QCOMPARE(out.size(), DoorRecord::kBytes - 6); // the times take four bytes each
    // kBytes - 6 is 16 lines for 22 bytes: each four-byte time counts as one line, which removes
    // three bytes twice.
    if (lines.size() == out.size())
        QCOMPARE(out, lines);
    for (const QString &l : lines)
        QVERIFY2(out.contains(l), qPrintable(l + QStringLiteral("\n  not in:\n") + out.join(u'\n')));
}

// Rows are tag-length-value answers holding result tag 04. Its two-byte value is the code,
// little-endian: 0100 is 1 and 0001 is 256.
void TestDoorCodec::resultCodes_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message"); // empty: success
    QTest::newRow("success") << "04020000" << "";
    QTest::newRow("code 1") << "04020100" << "Ошибка №1";
    QTest::newRow("code 256") << "04020001" << "Ошибка №256";
    QTest::newRow("code 65535") << "0402FFFF" << "Ошибка №65535";
    // The FD tag has length 04 and four value bytes, so the parser walks past it to the 04 tag.
    QTest::newRow("among other tags") << "FD040012AB3404020000" << "";
    // Only a two-byte value for tag 04 is accepted. Lengths 1 and 3 give the malformed-answer
    // message.
    QTest::newRow("one byte") << "040100" << "Некорректный ответ";
    QTest::newRow("three bytes") << "0403000000" << "Некорректный ответ";
    QTest::newRow("tag missing") << "0701FF" << "Некорректный ответ";
    // An empty answer has its own message, separate from a malformed one.
    QTest::newRow("no answer") << "" << "Команда не выполнена";
}

void TestDoorCodec::resultCodes()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);
    const configproto::Outcome o = configproto::parseResultAnswer(TagList::fromHex(answer));
    QCOMPARE(o.ok(), message.isEmpty());
    QCOMPARE(o.message(), message);
}

// Rows for parseReadAnswer: the expected record text is taken from the element that matches the
// device type. The extra 250107 after the radio element is ignored.
void TestDoorCodec::readAnswers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("record"); // empty: failure
    QTest::addColumn<QString>("message");
    QTest::newRow("door") << 260 << QStringLiteral("0316") + kDefault.toLower() << kDefault << "";
    // Header 0315 declares 21 bytes, 42 characters. The read answer refuses this even though
    // DoorRecord::fromHex accepts a 42-character record.
    QTest::newRow("door, 42 characters") << 260 << QStringLiteral("0315") + kDefault.left(42) << ""
                                         << "Некорректный ответ";
    // For type 260 an element with tag 22 is not accepted as the door record.
    QTest::newRow("door, converter tag") << 260 << QStringLiteral("2221") + QString(66, QLatin1Char('0')) << ""
                                         << "Некорректный ответ";
    QTest::newRow("converter") << 262 << QStringLiteral("2221") + QString(66, QLatin1Char('1'))
                               << QString(66, QLatin1Char('1')) << "";
    QTest::newRow("radio") << 261 << QStringLiteral("2328") + QString(80, QLatin1Char('A')) + QStringLiteral("250107")
                           << QString(80, QLatin1Char('A')) << "";
    QTest::newRow("nothing") << 257 << "" << "" << "Команда не выполнена";
}

// o.value holds the record text on success and is empty on failure.
void TestDoorCodec::readAnswers()
{
    QFETCH(int, type);
    QFETCH(QString, answer);
    QFETCH(QString, record);
    QFETCH(QString, message);
    const configproto::Outcome o = configproto::parseReadAnswer(TagList::fromHex(answer), quint16(type));
    QCOMPARE(o.value, record);
    QCOMPARE(o.message(), message);
}

// Rows for parseModeAnswer, which takes the one-byte value of tag 07.
void TestDoorCodec::modeAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("mode");
    QTest::newRow("control") << "070101" << 1;
    QTest::newRow("closed") << "FD0400000001070103" << 3;
    // Values 1 and 3 come back as they are. 4, 0, a missing tag and an empty answer all give 0.
    QTest::newRow("code 4") << "070104" << 0;
    QTest::newRow("code 0") << "070100" << 0;
    QTest::newRow("tag missing") << "04020000" << 0;
    QTest::newRow("no answer") << "" << 0;
}

// Runs each mode answer through TagList::fromHex and parseModeAnswer.
void TestDoorCodec::modeAnswers()
{
    QFETCH(QString, answer);
    QFETCH(int, mode);
    QCOMPARE(configproto::parseModeAnswer(TagList::fromHex(answer)), mode);
}

// Fixed command texts built by configproto.
void TestDoorCodec::commands()
{
    using namespace configproto;
    // The Second-point commands add the element 200102, tag 20 with one byte 02. Whole adds
    // nothing.
    QCOMPARE(readCommand(AccessPoint::Second), QStringLiteral("0101200102"));
    QCOMPARE(readCommand(AccessPoint::Whole), QStringLiteral("0101"));
    QCOMPARE(writeCommand(AccessPoint::Second, QStringLiteral("0316") + kDefault), QStringLiteral("0201200102" "0316") + kDefault);
    QCOMPARE(modeReadCommand(AccessPoint::Second), QStringLiteral("0E01200102"));
    QCOMPARE(modeSetCommand(AccessPoint::Second, 2), QStringLiteral("0A01" "200102" "0701" "02"));
    // Naming access point 1 leaves out the 20 element entirely, so only the 07 mode element
    // follows 0A01.
    QCOMPARE(modeSetCommand(AccessPoint::First, 3), QStringLiteral("0A01070103"));
    // The switch command carries the point number in a tag 21 element.
    QCOMPARE(apSwitchCommand(2), QStringLiteral("0F01210102"));
    QCOMPARE(apSwitchCommand(1), QStringLiteral("0F01210101"));
    // The header is the type's element tag plus the byte count: 44 characters is 22 bytes, 0x16;
    // 66 is 33, 0x21; 80 is 40, 0x28.
    QCOMPARE(writeHeaderFor(260, 44), QStringLiteral("0316"));
    QCOMPARE(writeHeaderFor(262, 66), QStringLiteral("2221"));
    QCOMPARE(writeHeaderFor(261, 80), QStringLiteral("2328"));
}

// Rows for recordOfElement, which strips the tag and length from one element and returns its
// value. The length byte must match the text exactly.
void TestDoorCodec::elementRecords_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("record"); // "-": refused
    QTest::newRow("door record") << QStringLiteral("0316") + kDefault << kDefault;
    // A one-byte element with another tag is accepted and its value returned.
    QTest::newRow("one byte") << "230105" << "05";
    QTest::newRow("one byte short") << QStringLiteral("0316") + kDefault.left(42) << "-";
    QTest::newRow("one byte over") << QStringLiteral("0316") + kDefault + "00" << "-";
    // A zero length gives an empty record, not a refusal.
    QTest::newRow("header only") << "0300" << "";
    QTest::newRow("no length") << "03" << "-";
    // Non-hex value characters are refused even when the count matches.
    QTest::newRow("not hex") << "0302ZZ00" << "-";
}

// "-" in the table stands for a refused element, compared through value_or.
void TestDoorCodec::elementRecords()
{
    QFETCH(QString, element);
    QFETCH(QString, record);
    const std::optional<QString> r = configproto::recordOfElement(element);
    QCOMPARE(r.value_or(QStringLiteral("-")), record);
}

// Runs the fixture without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(TestDoorCodec)
#include "tst_doorcodec.moc"
