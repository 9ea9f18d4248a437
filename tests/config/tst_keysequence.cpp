// Keyboard sequences of the converter: field text <-> Shift and key codes,
// the six-key limit, the names of the keys and the on-screen keyboard layout.

#include "keysequence.h"

#include <QSet>
#include <QTest>

using namespace kesta;

// Tests KeySequence, a keyboard sequence stored as a 16-hex-digit field. Byte 0 is a modifier,
// where 02 means Shift. Byte 1 is ignored and written back as 00. Bytes 2 to 7 hold up to six key
// codes. Parsing, editing and writing back all go through one KeySequence value, so the rows check
// the whole round trip. The key-name function serves both the sequence and the on-screen layout,
// whose captions must equal it.
class TestKeySequence : public QObject
{
    Q_OBJECT
private slots:
    void fromField_data();
    void fromField();
    void composing();
    void shiftRenamesWithoutChangingCodes();
    void keyTyping_data();
    void keyTyping();
    void names_data();
    void names();
    void keyboardLayout();
};

// Zero key bytes are dropped and the rest packed to the front when written back, so
// 0000040004000000 becomes 0000040400000000. A modifier other than 02 opens as unshifted and is
// written as 00. An unknown code is named 0x plus its two digits as stored. A field that is not
// exactly 16 hex digits gives an empty sequence, written back as sixteen zeros.
void TestKeySequence::fromField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("applied"); // toField() without changes

    QTest::newRow("Shift with A B C") << "0200040506000000" << true << QStringList{"A", "B", "C"} << "0200040506000000";
    QTest::newRow("zero pairs are dropped") << "0000040004000000" << false << QStringList{"a", "a"}
                                            << "0000040400000000";
    QTest::newRow("code without a key") << "0000310000000000" << false << QStringList{"0x31"} << "0000310000000000";
    QTest::newRow("code as stored") << "00003a0000000000" << false << QStringList{"0x3a"} << "00003a0000000000";
    QTest::newRow("other modifier opens unshifted") << "0100040000000000" << false << QStringList{"a"}
                                                    << "0000040000000000";
    QTest::newRow("reserved byte ignored") << "02FF1E0000000000" << true << QStringList{"!"} << "02001E0000000000";
    QTest::newRow("six keys") << "00001E1F20212223" << false << QStringList{"1", "2", "3", "4", "5", "6"}
                              << "00001E1F20212223";
    // Space is named by an empty string and Enter by ↵; both still count as keys although one
    // caption is blank.
    QTest::newRow("space and Enter") << "00002C2800000000" << false << QStringList{"", "↵"} << "00002C2800000000";
    QTest::newRow("empty field") << "" << false << QStringList{} << "0000000000000000";
    QTest::newRow("two digits") << "02" << false << QStringList{} << "0000000000000000";
    QTest::newRow("17 digits") << "02000400000000000" << false << QStringList{} << "0000000000000000";
    QTest::newRow("not hex") << "0200zz0000000000" << false << QStringList{} << "0000000000000000";
}

void TestKeySequence::fromField()
{
    QFETCH(QString, field);
    QFETCH(bool, shift);
    QFETCH(QStringList, names);
    QFETCH(QString, applied);
    const KeySequence s = KeySequence::fromField(field);
    QCOMPARE(s.shift(), shift);
    QCOMPARE(s.names(), names);
    QCOMPARE(s.count(), names.size());
    QCOMPARE(s.toField(), applied);
}

// Six keys fill the sequence, and a seventh add returns false without changing it. codes() holds
// only the key bytes, without the modifier and reserved bytes. removeLast drops the latest code
// and returns false once the sequence is empty.
void TestKeySequence::composing()
{
    KeySequence s;
    for (quint8 code : {4, 5, 6, 7, 8, 9})
        QVERIFY(s.add(code));
    QVERIFY(s.full());
    QVERIFY(!s.add(10)); // a seventh key is ignored
    QCOMPARE(s.codes(), QStringLiteral("040506070809"));
    QCOMPARE(s.toField(), QStringLiteral("0000040506070809"));
    s.clear();
    QCOMPARE(s.count(), 0);
    QVERIFY(s.add(0x28));
    QVERIFY(s.add(0x04));
    QVERIFY(s.removeLast());
    QCOMPARE(s.toField(), QStringLiteral("0000280000000000"));
    QVERIFY(s.removeLast());
    QVERIFY(!s.removeLast());
    QCOMPARE(s.count(), 0);
}

// keyTyping ignores Shift: A and a both give 4, and ! and 1 both give 30. Anything other than a
// single character with a named key gives no code: a blank, the Enter caption, a Cyrillic letter,
// two characters or nothing.
void TestKeySequence::keyTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("code"); // -1: no key
    QTest::newRow("a") << "a" << 4;
    QTest::newRow("A, with Shift") << "A" << 4;
    QTest::newRow("z") << "z" << 29;
    QTest::newRow("1") << "1" << 30;
    QTest::newRow("!") << "!" << 30;
    QTest::newRow(")") << ")" << 39;
    QTest::newRow(":") << ":" << 51;
    QTest::newRow("quote") << "\"" << 52;
    QTest::newRow("_") << "_" << 45;
    QTest::newRow("blank") << " " << -1;
    QTest::newRow("Enter's caption") << "↵" << -1;
    QTest::newRow("Cyrillic") << "ж" << -1;
    QTest::newRow("two characters") << "ab" << -1;
    QTest::newRow("nothing") << "" << -1;
}

void TestKeySequence::keyTyping()
{
    QFETCH(QString, typed);
    QFETCH(int, code);
    const std::optional<quint8> key = KeySequence::keyTyping(typed);
    QCOMPARE(key ? int(*key) : -1, code);
}

// setShift changes only the names and the modifier byte (00 or 02); the key codes 1E and 1F stay
// as they are.
void TestKeySequence::shiftRenamesWithoutChangingCodes()
{
    KeySequence s;
    s.add(30);
    s.add(31);
    QCOMPARE(s.names(), (QStringList{"1", "2"}));
    s.setShift(true);
    QCOMPARE(s.names(), (QStringList{"!", "@"}));
    QCOMPARE(s.toField(), QStringLiteral("02001E1F00000000"));
    s.setShift(false);
    QCOMPARE(s.toField(), QStringLiteral("00001E1F00000000"));
}

// Letters, digits and punctuation get separate plain and Shift captions, and the special keys keep
// one caption either way. Codes without a name, including 0, show as 0x followed by two upper-case
// hex digits.
void TestKeySequence::names_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("shifted");
    const struct
    {
        int code;
        const char *plain;
        const char *shifted;
    } rows[] = {{4, "a", "A"},     {16, "m", "M"},     {17, "n", "N"},   {29, "z", "Z"},       {30, "1", "!"},
                {31, "2", "@"},    {32, "3", "#"},     {33, "4", "$"},   {34, "5", "%"},       {35, "6", "^"},
                {36, "7", "&"},    {37, "8", "*"},     {38, "9", "("},   {39, "0", ")"},       {40, "↵", "↵"},
                {41, "Esc", "Esc"}, {42, "←", "←"},    {43, "Tab", "Tab"}, {44, "", ""},       {45, "-", "_"},
                {46, "=", "+"},    {47, "[", "{"},     {48, "]", "}"},   {51, ";", ":"},       {52, "'", "\""},
                {54, ",", "<"},    {55, ".", ">"},     {56, "/", "?"},   {74, "Home", "Home"}, {77, "End", "End"},
                {0, "0x00", "0x00"}, {3, "0x03", "0x03"}, {49, "0x31", "0x31"}, {53, "0x35", "0x35"},
                {0xE1, "0xE1", "0xE1"}};
    for (const auto &r : rows)
        QTest::addRow("%d", r.code) << r.code << QString::fromUtf8(r.plain) << QString::fromUtf8(r.shifted);
}

void TestKeySequence::names()
{
    QFETCH(int, code);
    QFETCH(QString, plain);
    QFETCH(QString, shifted);
    QCOMPARE(KeySequence::keyName(quint8(code), false), plain);
    QCOMPARE(KeySequence::keyName(quint8(code), true), shifted);
}

// The layout has 52 keys with distinct codes, each caption equal to keyName. The keys tile the
// grid exactly: no cell is shared, and the number of filled cells equals columns times rows, so no
// cell is left empty.
void TestKeySequence::keyboardLayout()
{
    const QList<KeyCap> &keys = KeySequence::keyboard();
    QCOMPARE(keys.size(), 52);
    QSet<int> codes;
    QSet<int> cells;
    for (const KeyCap &k : keys) {
        QVERIFY2(!codes.contains(k.code), qPrintable(QString::number(k.code)));
        codes.insert(k.code);
        // Captions are the key names; each key fills its own cells of the grid.
        QCOMPARE(k.plain, KeySequence::keyName(k.code, false));
        QCOMPARE(k.shifted, KeySequence::keyName(k.code, true));
        for (int c = k.column; c < k.column + k.span; ++c) {
            QVERIFY(c < KeySequence::kKeyboardColumns && k.row < KeySequence::kKeyboardRows);
            // A cell is keyed as row*100+column, which stays unique while the grid has fewer than
            // 100 columns.
            QVERIFY(!cells.contains(k.row * 100 + c));
            cells.insert(k.row * 100 + c);
        }
    }
    QCOMPARE(cells.size(), KeySequence::kKeyboardColumns * KeySequence::kKeyboardRows);
    // Row 1 begins Esc, 1, 2 ...; the space bar is eleven keys wide.
    QCOMPARE(keys.first().code, quint8(41));
    QCOMPARE(keys.at(1).code, quint8(30));
    const auto space = std::find_if(keys.begin(), keys.end(), [](const KeyCap &k) { return k.code == 44; });
    QCOMPARE(space->span, 11);
    QCOMPARE(space->row, 4);
}

QTEST_GUILESS_MAIN(TestKeySequence)
#include "tst_keysequence.moc"
