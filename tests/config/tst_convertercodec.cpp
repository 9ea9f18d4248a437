// The converter record, the rules of its page (Wiegand bit window, formats,
// CRC check) and its keyboard fields, on plain data; and the record as the
// command-line tool checks and prints it.

#include "converterform.h"
#include "converterrecord.h"
#include "convertertext.h"

#include <QTest>

using namespace kesta;
using namespace kesta::converter;

namespace {

// Checks the converter record code against fixed hex records: parsing and printing the 33-byte
// record, mapping format codes to list positions, decoding a record into a page form and encoding
// it back behind "2221", the rules that keep shift, bit count and CRC bits inside the Wiegand
// length, the keyboard sequence fields, and the tool's validation and description. Most slots
// build a record with rec9 or take kDefault or kKeyboard, decode it into a fresh form through
// decoded, apply one change and compare the window string or the encoded text. kDefault is the hex
// of a default-constructed record, as recordText confirms. Slots share no state beyond these
// constants.
const QString kDefault = ConverterRecord::kDefaultHex;
// Sixteen hex digits are one 8-byte keyboard sequence; three of them follow the 18-digit head to
// make the 66 digits of a record.
const QString kZeros = QString(16, QLatin1Char('0'));
// Wiegand 26 with CRC, no shift, 24 bits, decimal 1+2, prefix LEFT SHIFT + K E Y :,
// separator "-", suffix Enter.
const QString kKeyboard = QStringLiteral("0101061A0100001803" "02000E081C330000" "00002D0000000000" "0000280000000000");

// The first nine bytes followed by three empty keyboard sequences.
QString rec9(const char *head)
{
    // Callers pass 18 hex digits for bytes 1 to 9; only then is the result 66 digits, and fromHex
    // rejects any other length.
    return QLatin1String(head) + kZeros + kZeros + kZeros;
}

// Starts from a fresh initial() form so nothing from an earlier page reaches the decode; Q_ASSERT
// stops only debug builds when fromHex rejects the text.
ConverterForm decoded(const QString &hex)
{
    const auto r = ConverterRecord::fromHex(hex);
    Q_ASSERT(r);
    ConverterForm f = initial();
    decode(f, *r);
    return f;
}

// Puts L, S, N and the current maxima of S and N in one string so a row can compare the whole bit
// window at once; the maxima move with L and the CRC bits.
QString window(const ConverterForm &f)
{
    return QStringLiteral("L%1 S%2 N%3 maxS%4 maxN%5")
        .arg(f.length.value)
        .arg(f.shift.value)
        .arg(f.bits.value)
        .arg(f.shift.max)
        .arg(f.bits.max);
}

} // namespace

// Qt Test runs each private slot as a test; a slot with a _data twin runs once per row the twin
// adds.
class TestConverterCodec : public QObject
{
    Q_OBJECT
private slots:
    void recordText();
    void formatTable();
    void decodeEncode_data();
    void decodeEncode();
    void decodingDoesNotDependOnThePreviousRecord();
    void enabling_data();
    void enabling();
    void bitWindow_data();
    void bitWindow();
    void keyboardFields_data();
    void keyboardFields();
    void validate_data();
    void validate();
    void describe();
};

void TestConverterCodec::recordText()
{
    // fromHex takes exactly 66 hex digits: 64 and 68 fail, as does a G in the first byte.
    QVERIFY(!ConverterRecord::fromHex(kDefault.left(64)));
    QVERIFY(!ConverterRecord::fromHex(kDefault + QStringLiteral("00")));
    QVERIFY(!ConverterRecord::fromHex(QStringLiteral("0G") + kDefault.mid(2)));
    const auto r = ConverterRecord::fromHex(kKeyboard);
    QVERIFY(r);
    // Bytes 3, 4, 8 and 9 of kKeyboard: 06, 1A = 26, 18 = 24 and 03.
    QCOMPARE(r->format, quint8(6));
    QCOMPARE(r->length, quint8(26));
    QCOMPARE(r->bits, quint8(24));
    QCOMPARE(r->output, quint8(3));
    QCOMPARE(r->prefix, QStringLiteral("02000E081C330000"));
    QCOMPARE(r->separator, QStringLiteral("00002D0000000000"));
    QCOMPARE(r->suffix, QStringLiteral("0000280000000000"));
    QCOMPARE(r->toHex(), kKeyboard);
    // A default-constructed record must equal the parsed kDefault field by field.
    QCOMPARE(ConverterRecord(), *ConverterRecord::fromHex(kDefault));
}

void TestConverterCodec::formatTable()
{
    // Index is the format code, value the list position: codes 1, 6, 2, 4, 5 sit at positions 0 to
    // 4, and the unused codes 0, 3 and 7 fall back to position 0, the auto entry.
    const int positions[] = {0, 0, 2, 0, 3, 4, 1, 0};
    for (int code = 0; code < 8; ++code)
        QCOMPARE(formatPositionOf(quint8(code)), positions[code]);
    // A code beyond the table, such as FF, also lands on position 0.
    QCOMPARE(formatPositionOf(0xFF), 0);
    const quint8 codes[] = {1, 6, 2, 4, 5};
    for (int pos = 0; pos < 5; ++pos)
        QCOMPARE(formatCodeOf(pos), codes[pos]);
    // A position outside the list gives code 0.
    QCOMPARE(formatCodeOf(-1), quint8(0));
}

void TestConverterCodec::decodeEncode_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("written"); // the first nine bytes written back
    QTest::addColumn<QString>("window");

    // kDefault decodes as auto and writes byte 5 as 02; L 66 with N 64 leaves two bits for the
    // CRC.
    QTest::newRow("default: byte 5 becomes 02") << kDefault << "010101420200004001"
                                                << "L66 S0 N64 maxS63 maxN64";
    QTest::newRow("keyboard output") << kKeyboard << "0101061A0100001803" << "L26 S0 N24 maxS23 maxN24";
    // Byte 3 decides the format; formats without a length of their own are 66 bits.
    QTest::newRow("auto ignores byte 4") << rec9("0101011A0100004001") << "010101420200004001"
                                         << "L66 S0 N64 maxS63 maxN64";
    QTest::newRow("unknown format code is auto") << rec9("0101031A0100004001") << "010101420200004001"
                                                 << "L66 S0 N64 maxS63 maxN64";
    // Keypad formats 4 and 5 also write L as 42 = 66 while byte 8 keeps 0A = 10.
    QTest::newRow("keypad 4 bits") << rec9("0102041A0200000A02") << "010204420200000A02"
                                   << "L66 S0 N10 maxS63 maxN64";
    QTest::newRow("keypad 8 bits") << rec9("0102051A0200000A02") << "010205420200000A02"
                                   << "L66 S0 N10 maxS63 maxN64";
    // Format 06 keeps byte 5 = 02 as written; S 4 + N 1E = 30 + 2 CRC bits = 36 fits L 2A = 42.
    QTest::newRow("fixed with CRC, check off") << rec9("0201062A0201041E01") << "0201062A0201041E01"
                                               << "L42 S4 N30 maxS41 maxN42";
    // Format 02 has no CRC, so byte 5 = 01 is written back as 02.
    QTest::newRow("fixed without CRC forces the check off") << rec9("0301022A0101041E01")
                                                            << "0301022A0201041E01" << "L42 S4 N30 maxS41 maxN42";
    // Byte 8 = 0: all bits that remain after the shift.
    QTest::newRow("N 0, start-up case") << rec9("0101061A0100000001") << "0101061A0100001801"
                                        << "L26 S0 N24 maxS23 maxN24";
    // L 26, two CRC bits, S 4: N = 26 - 2 - 4 = 20, written 14.
    QTest::newRow("N 0 after a shift") << rec9("0101061A0100040001") << "0101061A0100041401"
                                       << "L26 S4 N20 maxS23 maxN24";
    // Format 02 holds back no CRC bits: N = 30 - 0 - 2 = 28, written 1C.
    QTest::newRow("N 0 without CRC") << rec9("0101021E0200020001") << "0101021E0200021C01"
                                     << "L30 S2 N28 maxS29 maxN30";
    // The blank in the head is removed by decodeEncode before parsing; in auto, N 0 is written as
    // 40 = 64 rather than kept at 0.
    QTest::newRow("N 0 in auto as written") << rec9("0101014202000000 01") << "010101420200004001"
                                            << "L66 S0 N64 maxS63 maxN64";
    // Values outside a field's limits are clamped.
    QTest::newRow("L below 24") << rec9("010106140100001601") << "010106180100001601" << "L24 S0 N22 maxS21 maxN22";
    QTest::newRow("L above 66") << rec9("010106FF0100004001") << "010106420100004001" << "L66 S0 N64 maxS63 maxN64";
    // FF is cut to maxS 23 = 17; N 1 fits since 23 + 1 + 2 = 26.
    QTest::newRow("S above its maximum") << rec9("0101061A0100FF0101") << "0101061A0100170101"
                                         << "L26 S23 N1 maxS23 maxN24";
    QTest::newRow("N above its maximum") << rec9("0101061A010000FF01") << "0101061A0100001801"
                                         << "L26 S0 N24 maxS23 maxN24";
    // S 16 + N 16 + 2 = 34 exceeds 26, so S drops to 26 - 2 - 16 = 8 while N stays.
    QTest::newRow("window too wide: S gives way") << rec9("0101061A0100101001") << "0101061A0100081001"
                                                  << "L26 S8 N16 maxS23 maxN24";
    // A code outside a list leaves it without selection, written as 00.
    QTest::newRow("lists without selection") << rec9("0703061A0305001804") << "0000061A0000001800"
                                             << "L26 S0 N24 maxS25 maxN26";
    // Zero codes already mean no selection and come back unchanged.
    QTest::newRow("zero codes") << rec9("0000061A0000001800") << "0000061A0000001800" << "L26 S0 N24 maxS25 maxN26";
}

void TestConverterCodec::decodeEncode()
{
    QFETCH(QString, record);
    QFETCH(QString, written);
    QFETCH(QString, window);
    // Rows may carry blanks for readability; they are dropped before parsing.
    record.remove(QLatin1Char(' '));
    ConverterForm f = decoded(record);
    QCOMPARE(::window(f), window);
    // decode must leave the form out of its loading state.
    QVERIFY(!f.loading);
    const EncodeResult res = encode(f);
    QVERIFY(res.ok());
    // Encoded text is 2221, then the nine rewritten head bytes, then the three keyboard sequences
    // unchanged from the record.
    QCOMPARE(*res.text, QStringLiteral("2221") + written + record.mid(18));
    // What was written reads back as the same page.
    ConverterForm again = decoded(res.text->mid(4));
    // The second encode must match the first, so decoding and encoding settle after one pass.
    QCOMPARE(encode(again).text, res.text);
}

void TestConverterCodec::decodingDoesNotDependOnThePreviousRecord()
{
    ConverterForm f = decoded(rec9("010106180100001601")); // L 24: S <= 21, N <= 22
    QCOMPARE(window(f), QStringLiteral("L24 S0 N22 maxS21 maxN22"));
    decode(f, *ConverterRecord::fromHex(rec9("0101061A0100001801")));
    QCOMPARE(window(f), QStringLiteral("L26 S0 N24 maxS23 maxN24"));
    decode(f, *ConverterRecord::fromHex(rec9("010106180100001601")));
    // The earlier L 24 page had maxS 21; S 17 = 23 must still be taken because this record's L 26
    // sets the limits, and N 0 then fills 26 - 2 - 23 = 1.
    decode(f, *ConverterRecord::fromHex(rec9("0101061A0100170001")));
    QCOMPARE(window(f), QStringLiteral("L26 S23 N1 maxS23 maxN24"));
}

void TestConverterCodec::enabling_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("lengthEnabled");
    QTest::addColumn<bool>("crcEnabled");
    QTest::addColumn<int>("crc");
    // Only the fixed formats enable the length and only fixed with CRC enables the check; auto and
    // keypad rows read byte 5 = 02 yet hold kCrcOn.
    QTest::newRow("auto") << rec9("010101420200004001") << false << false << kCrcOn;
    // Format 06 with byte 5 = 02 decodes to kCrcOff, with the check left selectable.
    QTest::newRow("fixed with CRC") << rec9("0101061A0200001801") << true << true << kCrcOff;
    QTest::newRow("fixed without CRC") << rec9("0101021A0100001801") << true << false << kCrcOff;
    QTest::newRow("keypad 4") << rec9("010104420200004001") << false << false << kCrcOn;
    QTest::newRow("keypad 8") << rec9("010105420200004001") << false << false << kCrcOn;
}

void TestConverterCodec::enabling()
{
    QFETCH(QString, record);
    QFETCH(bool, lengthEnabled);
    QFETCH(bool, crcEnabled);
    QFETCH(int, crc);
    const ConverterForm f = decoded(record);
    QCOMPARE(f.length.enabled, lengthEnabled);
    QCOMPARE(f.crc.enabled, crcEnabled);
    QCOMPARE(f.crc.index, crc);
}

void TestConverterCodec::bitWindow_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("op"); // L, S, N: set the field; crc, format: operator's choice
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("window");

    const QString l26 = rec9("0101061A0100001801");  // with CRC, L 26, S 0, N 24
    QTest::newRow("L 26 CRC on: maxima") << l26 << "" << 0 << "L26 S0 N24 maxS23 maxN24";
    QTest::newRow("raising S lowers N") << l26 << "S" << 1 << "L26 S1 N23 maxS23 maxN24";
    // Each step of S costs a step of N and gives one back, until the window fits.
    QTest::newRow("S raised by 5") << l26 << "S" << 5 << "L26 S3 N21 maxS23 maxN24";
    // 40 is first cut to maxS 23, an overflow of 23; N gives 12 and S 11, meeting at 12 and 12.
    QTest::newRow("S beyond its maximum") << l26 << "S" << 40 << "L26 S12 N12 maxS23 maxN24";
    QTest::newRow("N beyond L-c is refused by its limit") << l26 << "N" << 26 << "L26 S0 N24 maxS23 maxN24";
    // S 2, N 16 = 22 set to N 23: 2 + 23 + 2 = 27, so S drops to 1.
    QTest::newRow("raising N lowers S") << rec9("0101061A0100021601") << "N" << 23 << "L26 S1 N23 maxS23 maxN24";
    QTest::newRow("N with S 1 at the edge") << rec9("0101061A0100011701") << "N" << 24 << "L26 S0 N24 maxS23 maxN24";
    QTest::newRow("lower S keeps N") << rec9("0101061A0100170101") << "S" << 22 << "L26 S22 N1 maxS23 maxN24";
    // Freeing the CRC bits raises maxS and maxN by two and leaves S and N as they were.
    QTest::newRow("CRC off raises the maxima only") << l26 << "crc" << kCrcOff << "L26 S0 N24 maxS25 maxN26";
    // N 1A = 26 with the check off must shrink to 24 once two bits are held back.
    QTest::newRow("CRC on lowers a full N") << rec9("0101061A0200001A01") << "crc" << kCrcOn
                                            << "L26 S0 N24 maxS23 maxN24";
    QTest::newRow("shorter L clamps N") << rec9("0101061E0100001C01") << "L" << 26 << "L26 S0 N24 maxS23 maxN24";
    // From L 30, S 6, N 20 to L 26: 6 + 20 + 2 = 28, so S moves down to 4 and N keeps 20.
    QTest::newRow("shorter L moves S") << rec9("0101061E0100061401") << "L" << 26 << "L26 S4 N20 maxS23 maxN24";
    QTest::newRow("longer L keeps S and N") << l26 << "L" << 40 << "L40 S0 N24 maxS37 maxN38";
    // 10 is raised to the minimum 24, and N 24 then drops to 22.
    QTest::newRow("L below 24") << l26 << "L" << 10 << "L24 S0 N22 maxS21 maxN22";
    // Auto forces L to 66 and leaves N 24 as it was.
    QTest::newRow("format auto sets L 66") << l26 << "format" << int(kFormatAuto) << "L66 S0 N24 maxS63 maxN64";
    // The CRC check the format switches on counts at once: S + N + c stays within L.
    QTest::newRow("auto after a full window without CRC") << rec9("0101024202000042 01") << "format" << int(kFormatAuto)
                                                          << "L66 S0 N64 maxS63 maxN64";
    QTest::newRow("without CRC frees two bits") << l26 << "format" << int(kFormatFixedNoCrc)
                                                << "L26 S0 N24 maxS25 maxN26";
    // Format 02 with byte 5 = 02 switched to fixed with CRC keeps the check off, so N 26 stays.
    QTest::newRow("with CRC keeps the window") << rec9("0101021A0200001A01") << "format" << int(kFormatFixedCrc)
                                               << "L26 S0 N26 maxS25 maxN26";
}

void TestConverterCodec::bitWindow()
{
    QFETCH(QString, record);
    QFETCH(QString, op);
    QFETCH(int, value);
    QFETCH(QString, window);
    record.remove(QLatin1Char(' '));
    ConverterForm f = decoded(record);
    if (op == QLatin1String("L")) {
        setLength(f, value);
    } else if (op == QLatin1String("S")) {
        setShift(f, value);
    } else if (op == QLatin1String("N")) {
        setBits(f, value);
    } else if (op == QLatin1String("crc")) {
        // The crc and format ops set the list index directly and then call the matching rule,
        // which applies the change to the window.
        f.crc.index = value;
        applyCrcRule(f);
    } else if (op == QLatin1String("format")) {
        f.format.index = value;
        applyFormatRule(f);
    }
    QCOMPARE(::window(f), window);
    // Every row must end inside the invariant S + N + crcAllowance <= L.
    QVERIFY(f.bits.value + f.shift.value + crcAllowance(f) <= f.length.value);
}

void TestConverterCodec::keyboardFields_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the field after the write; empty when refused
    QTest::addColumn<QString>("refusal");

    // Tip 1, 2 and 3 select prefix, separator and suffix; shorter hex is padded with zeros on the
    // right to 16 digits.
    QTest::newRow("prefix 02 is filled up") << 1 << "02" << "0200000000000000" << "";
    QTest::newRow("empty separator") << 2 << "" << kZeros << "";
    // Lower case is stored upper case, in the form field itself as well as in the text.
    QTest::newRow("lower case suffix") << 3 << "00002a" << "00002A0000000000" << "";
    QTest::newRow("16 digits as they are") << 1 << "0200040506000000" << "0200040506000000" << "";
    // Anything but hex that fits 16 digits is refused with a message naming the field, and no text
    // is produced.
    QTest::newRow("not hex") << 1 << "0Z" << ""
                             << "Поле \"Префикс\" должно содержать ровно 16 шестнадцатеричных цифр (0-9, A-F). "
                                "Конфигурация не записана.";
    QTest::newRow("too long") << 3 << "00000000000000000" << ""
                              << "Поле \"Суффикс\" должно содержать ровно 16 шестнадцатеричных цифр (0-9, A-F). "
                                 "Конфигурация не записана.";
    QTest::newRow("blank inside") << 2 << "00 0" << ""
                                  << "Поле \"Разделитель для формата 1+2\" должно содержать ровно 16 "
                                     "шестнадцатеричных цифр (0-9, A-F). Конфигурация не записана.";
}

void TestConverterCodec::keyboardFields()
{
    QFETCH(int, tip);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    ConverterForm f = initial();
    // Binds to the form member so the check below sees what encode wrote back into it.
    QString &field = tip == 1 ? f.prefix : tip == 2 ? f.separator : f.suffix;
    field = typed;
    const EncodeResult res = encode(f);
    if (!refusal.isEmpty()) {
        QVERIFY(!res.ok());
        QCOMPARE(res.refusal, refusal);
        return;
    }
    QVERIFY(res.ok());
    QCOMPARE(field, shown);
    // 4 skips 2221 and 18 skips the head; each sequence is 16 digits, so the suffix starts at 54.
    QCOMPARE(res.text->mid(4 + 18 + 16 * (tip - 1), 16), shown);
}

void TestConverterCodec::validate_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("refusal"); // empty: can be written

    QTest::newRow("default") << kDefault << "";
    QTest::newRow("keyboard output") << kKeyboard << "";
    QTest::newRow("lower case") << kKeyboard.toLower() << "";
    QTest::newRow("N 0") << rec9("0101061A0100040001") << "";
    QTest::newRow("full window without CRC") << rec9("0101021A0100001A01") << "";
    // Length errors count characters: 64 given against 66 wanted.
    QTest::newRow("short") << kDefault.left(64)
                           << "Запись конвертера должна содержать 66 шестнадцатеричных цифр (33 байта), а содержит "
                              "64 символов.";
    // X is the 18th character; positions in the message count from 1.
    QTest::newRow("not hex") << QStringLiteral("01010142010000400X") + kZeros + kZeros + kZeros
                             << "Запись конвертера содержит символ \"X\" в позиции 18: это не шестнадцатеричная цифра.";
    QTest::newRow("direction 6") << rec9("060101420100004001")
                                 << "Байт 1 (\"Направление преобразования\"): значение 6 вне пределов от 1 до 5 (0 — без "
                                    "выбора).";
    // The page writes 00 for a list without a selection, and so may a record.
    QTest::newRow("lists without a selection") << rec9("000001420000004000") << "";
    QTest::newRow("sound 3") << rec9("010301420100004001")
                             << "Байт 2 (\"Звуковая индикация встроенная\"): значение 3 вне пределов от 1 до 2 (0 — "
                                "без выбора).";
    // Format codes are checked against the set 1, 2, 4, 5, 6 rather than a range.
    QTest::newRow("format 3") << rec9("010103420100004001")
                              << "Байт 3 (\"Режим считывателя\"): значение 3 не является кодом режима (допустимы 1, "
                                 "2, 4, 5, 6).";
    QTest::newRow("L 23") << rec9("010106170100001501")
                          << "Байт 4 (\"Полная длина Wiegand\"): значение 23 вне пределов от 24 до 66.";
    QTest::newRow("CRC 3") << rec9("010101420300004001")
                           << "Байт 5 (\"Проверка Wiegand CRC\"): значение 3 вне пределов от 1 до 2 (0 — без выбора).";
    QTest::newRow("byte order 2") << rec9("010101420102004001")
                                  << "Байт 6 (\"Порядок байт\"): значение 2 вне пределов от 0 до 1.";
    // With the CRC counted, L 26 allows S up to 26 - 2 - 1 = 23; 18 = 24 exceeds it.
    QTest::newRow("S beyond L-c-1") << rec9("0101061A0100180001")
                                    << "Байт 7 (\"Кол-во бит для сдвига вправо\"): значение 24 вне пределов от 0 до 23.";
    // S 2 leaves N at most 26 - 2 - 2 = 22; 17 = 23 is one too many.
    QTest::newRow("N beyond the window") << rec9("0101061A0100021701")
                                         << "Байт 8 (\"Кол-во значащих бит после сдвига\"): значение 23 вне пределов "
                                            "от 0 до 22 (0 — все оставшиеся биты).";
    // Auto holds back two CRC bits even with byte 5 = 02, so 41 = 65 exceeds 66 - 2.
    QTest::newRow("auto counts the CRC") << rec9("010101420200004101")
                                         << "Байт 8 (\"Кол-во значащих бит после сдвига\"): значение 65 вне пределов "
                                            "от 0 до 64 (0 — все оставшиеся биты).";
    QTest::newRow("output 4") << rec9("010101420100004004")
                              << "Байт 9 (\"Формат вывода на клавиатуру\"): значение 4 вне пределов от 1 до 3 (0 — без "
                                 "выбора).";
}

void TestConverterCodec::validate()
{
    QFETCH(QString, record);
    QFETCH(QString, refusal);
    // An empty optional means the record can be written; otherwise it holds the refusal text.
    const std::optional<QString> why = validateConverterRecord(record);
    QCOMPARE(why.value_or(QString()), refusal);
    if (why)
        return;
    // What the page writes from a record that can be written can be written too.
    ConverterForm f = decoded(record.toUpper());
    QCOMPARE(validateConverterRecord(encode(f).text->mid(4)), std::nullopt);
}

void TestConverterCodec::describe()
{
    // kKeyboard prints twelve lines: the nine head bytes, then the three sequences with their keys
    // in brackets.
    QCOMPARE(describeConverterRecord(kKeyboard),
             (QStringList{
                 QStringLiteral("Направление преобразования: Wiegand+Dallas → Клавиатура"),
                 QStringLiteral("Звуковая индикация встроенная: включена"),
                 QStringLiteral("Режим считывателя: Wiegand заданной длины с CRC"),
                 QStringLiteral("Полная длина Wiegand: 26"),
                 QStringLiteral("Проверка Wiegand CRC: включена"),
                 QStringLiteral("Порядок байт: прямой"),
                 QStringLiteral("Кол-во бит для сдвига вправо: 0"),
                 QStringLiteral("Кол-во значащих бит после сдвига: 24"),
                 QStringLiteral("Формат вывода на клавиатуру: Десятичный 1+2"),
                 QStringLiteral("Префикс: 02000E081C330000 (LEFT SHIFT + K, E, Y, :)"),
                 QStringLiteral("Разделитель для формата 1+2: 00002D0000000000 (-)"),
                 QStringLiteral("Суффикс: 0000280000000000 (↵)"),
             }));
    // Direction 07, sound 03 and byte order 05 fall outside their lists; format 02 has no CRC
    // while byte 5 = 01 still names the check.
    const QStringList odd = describeConverterRecord(
        QStringLiteral("0703021A0105000002") + QStringLiteral("0000312C00000000") + QStringLiteral("0200000000000000") + kZeros);
    QCOMPARE(odd.at(0), QStringLiteral("Направление преобразования: нет выбора (значение 7)"));
    QCOMPARE(odd.at(1), QStringLiteral("Звуковая индикация встроенная: нет выбора (значение 3)"));
    // The format without CRC prints the check as off although byte 5 asks for it.
    QCOMPARE(odd.at(4), QStringLiteral("Проверка Wiegand CRC: отключена"));
    QCOMPARE(odd.at(5), QStringLiteral("Порядок байт: нет выбора (значение 5)"));
    // N 0 counts the CRC check the record names, before the format turns it off.
    QCOMPARE(odd.at(7), QStringLiteral("Кол-во значащих бит после сдвига: 24"));
    QCOMPARE(odd.at(9), QStringLiteral("Префикс: 0000312C00000000 (0x31, пробел)"));
    QCOMPARE(odd.at(10), QStringLiteral("Разделитель для формата 1+2: 0200000000000000 (LEFT SHIFT)"));
    // An all-zero sequence prints as empty.
    QCOMPARE(odd.at(11), QStringLiteral("Суффикс: 0000000000000000 (пусто)"));
    // Text too short to parse gives no lines at all rather than part of them.
    QVERIFY(describeConverterRecord(kDefault.left(10)).isEmpty());
}

// Builds main around a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestConverterCodec)
#include "tst_convertercodec.moc"
