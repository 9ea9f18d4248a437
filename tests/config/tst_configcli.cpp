// kestacan-cli config, mode, ap and signal against the kestacan-sim process.

#include "configsite.h"
#include "simprocess.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace kesta::test;

namespace {

// The site text for the simulator; SimProcess::start writes it to a temporary file and passes that
// file's name as the simulator's only argument.
const char *kSite = kConfigSite;
// Held as a QString so it can be joined to QStringList arguments; readWrite and recordLimits write
// it back afterwards so the door controllers stay in their standard state for later test
// functions.
const QString kDefault = QString::fromLatin1(kDoorDefault);
// A second door record of 44 hex digits (22 bytes, the length the CLI demands for type 263, as the
// "door, 21 bytes" row shows). It differs from kDefault, so reading it back proves that the write
// took effect.
const QString kOther = QStringLiteral("010303032802020203010202" "17000000" "70170000" "0107");
// The radio controller's standard settings, and a radio-relay record.
const QString kRadioDefault =
    QStringLiteral("03011A010A0000000A000000C80000000A0000000A000000010102FFFFFFFF818284850102040801");
// 80 hex digits, i.e. 40 bytes; radioRecords cuts it to 78 and 79 digits to probe the shorter
// accepted length and the odd length between them.
const QString kRadioRelay =
    QStringLiteral("01011A01" "0A000000" "14000000" "1E000000" "28000000" "0A000000" "01" "0102FFFFFFFF" "81828485"
                   "15000008" "02");
// The converter's standard settings, and Wiegand 26 with CRC, decimal 1+2,
// prefix LEFT SHIFT + K E Y :, separator "-", suffix Enter.
const QString kConverterDefault = QStringLiteral("010101420100004001000000000000000000000000000000000000000000000000");
// 66 hex digits, the 33 bytes the CLI requires for type 262: nine bytes of settings, then three
// groups of eight bytes, the first of which the show test reads as the prefix.
const QString kKeyboard =
    QStringLiteral("0101061A0100001803" "02000E081C330000" "00002D0000000000" "0000280000000000");
// The first nine bytes of a converter record with empty keyboard sequences.
QString converter9(const char *head)
{
    // The head is 18 hex digits (9 bytes) and the 48 zeros add 24 more, giving 66 digits, the
    // converter's full length. For example, converter9("060101420100004001") differs from the
    // first nine bytes of kConverterDefault only in byte 1.
    return QLatin1String(head) + QString(48, QLatin1Char('0'));
}

} // namespace

// Qt runs the slots below in declaration order against the one simulator started in initTestCase.
// Device state set by one function (modes, access-point counts, records, faults) is still there
// for the next, so several functions restore what they change before they return.
class TestConfigCli : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before every other slot; if it fails, none of the tests run.
    void initTestCase();
    // Each *_data slot builds the rows that QFETCH reads in the slot of the same name, which runs
    // once per row.
    void readWrite_data();
    void readWrite();
    void radioRecords_data();
    void radioRecords();
    void converterRecords_data();
    void converterRecords();
    void recordLimits_data();
    void recordLimits();
    void show_data();
    void show();
    void showInEnglish_data();
    void showInEnglish();
    void failures_data();
    void failures();
    void usage_data();
    void usage();
    // workingMode, accessPoints and signal take no rows and run in this order after the
    // table-driven tests.
    void workingMode();
    void accessPoints();
    void signal();

private:
    // Runs the CLI with the simulator's ports prepended; returns exit code, stdout and stderr.
    RunResult cli(const QStringList &args);
    // The record the simulator holds for a device (access point 1).
    QString stored(const QString &serial);
    // True when an adapter received a configuration write since the last "clear".
    bool writeReceived(const QString &adapter);
    // Kept for the whole run; its destructor sends "quit" and kills the simulator if it does not
    // exit within two seconds.
    SimProcess m_sim;
    // Path of the CLI under test, taken from KESTA_CLI.
    QString m_cli;
};

void TestConfigCli::initTestCase()
{
    // The CLI path comes from the environment, just as SimProcess takes the simulator's path from
    // KESTA_SIM.
    m_cli = qEnvironmentVariable("KESTA_CLI");
    QVERIFY(!m_cli.isEmpty());
    // start() succeeds only once the simulator prints "ready"; the "port" lines before that fill
    // the port list that cli() passes on.
    QVERIFY(m_sim.start(QString::fromLatin1(kSite)));
}

RunResult TestConfigCli::cli(const QStringList &args)
{
    // Each port goes in as its own "--port PATH" pair, in the order the simulator announced them,
    // so the CLI sees every adapter of the site.
    QStringList a;
    for (const QString &p : m_sim.ports())
        a << QStringLiteral("--port") << p;
    // Uses run()'s defaults: a 30 s timeout and the system environment. A timeout yields code -1
    // and empty output, which then fails the caller's comparisons.
    return run(m_cli, a + args);
}

QString TestConfigCli::stored(const QString &serial)
{
    // "state SERIAL" answers with data lines before "ok"; only the first one is searched.
    QStringList data;
    m_sim.command(QStringLiteral("state ") + serial, &data);
    // Finds the hex that follows " record1=" (upper-case digits only) in that line.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral(" record1=([0-9A-F]*)")).match(data.value(0));
    // An empty string when there is no data line or no record1 field, so a comparison against a
    // real record then fails.
    return m.captured(1);
}

bool TestConfigCli::writeReceived(const QString &adapter)
{
    // Collects the hex frames the simulator logged for that adapter; callers send "clear" first so
    // that only frames from this test's CLI run count.
    QStringList frames;
    m_sim.command(QStringLiteral("received ") + adapter, &frames);
    // 23, length, then the payload: command 02, sub-code 01.
    return std::any_of(frames.cbegin(), frames.cend(),
                       [](const QString &f) { return f.mid(4, 4) == QLatin1String("0201"); });
}

void TestConfigCli::readWrite_data()
{
    // Serial of the controller to address.
    QTest::addColumn<QString>("serial");
    // Extra --ap arguments; empty for a device with a single access point.
    QTest::addColumn<QStringList>("ap");
    // One two-point controller, checked through each of its access points, so each point keeps its
    // own record.
    QTest::newRow("two points, ap 1") << "0012AB34" << QStringList{"--ap", "1"};
    QTest::newRow("two points, ap 2") << "0012AB34" << QStringList{"--ap", "2"};
    // A single-point controller needs no --ap (the usage test shows that --ap 2 is refused for
    // it).
    QTest::newRow("one point") << "0012AB35" << QStringList{};
    // The adapter's own serial, addressed like any other device.
    QTest::newRow("own adapter") << "00C0FFEE" << QStringList{};
}

void TestConfigCli::readWrite()
{
    QFETCH(QString, serial);
    QFETCH(QStringList, ap);
    // Written in lower case on purpose: the read below expects upper case, so the CLI must accept
    // either and print upper case.
    RunResult r = cli(QStringList{"config", "write", serial, kOther.toLower()} + ap);
    // stderr is checked before the exit code, so that a failure shows the CLI's message first.
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    r = cli(QStringList{"config", "read", serial} + ap);
    QCOMPARE(r.code, 0);
    // The output is exactly the record plus one newline, with nothing else on stdout.
    QCOMPARE(r.out, kOther + QLatin1Char('\n'));
    // Restores the standard record so that later tests find the door controllers as the site text
    // set them up.
    r = cli(QStringList{"config", "write", serial, kDefault} + ap);
    QCOMPARE(r.code, 0);
}

void TestConfigCli::radioRecords_data()
{
    // The record given to "config write".
    QTest::addColumn<QString>("record");
    // Expected exit code: 0 written, 2 refused for its length or its digits.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("held"); // what the controller holds afterwards
    // A record is written as given: the page's rules judge its settings,
    // which a raw record does not carry.
    QTest::newRow("80 characters") << kRadioRelay << 0 << kRadioRelay;
    // Lower case is accepted; the controller then holds it in upper case, as the "held" column
    // shows.
    QTest::newRow("lower case") << kRadioRelay.toLower() << 0 << kRadioRelay;
    // 39 bytes, as the page writes them with no format chosen: the last byte
    // (automatic enrolment) stays as it was.
    QTest::newRow("78 characters") << kRadioRelay.left(78) << 0 << kRadioRelay.left(78) + kRadioDefault.right(2);
    // An odd number of digits is not whole bytes: refused with code 2, and the record set
    // beforehand stays.
    QTest::newRow("79 characters") << kRadioRelay.left(79) << 2 << kRadioDefault;
    QTest::newRow("82 characters") << kRadioRelay + QStringLiteral("00") << 2 << kRadioDefault;
    // 66 digits is a converter's length, not a radio controller's; it is refused just like any
    // other wrong length.
    QTest::newRow("the converter's length") << kConverterDefault << 2 << kRadioDefault;
    // 80 digits in all, so only the "G" is at fault.
    QTest::newRow("not hex") << kRadioRelay.left(78) + QStringLiteral("0G") << 2 << kRadioDefault;
}

void TestConfigCli::radioRecords()
{
    QFETCH(QString, record);
    QFETCH(int, code);
    QFETCH(QString, held);
    // Each row starts from the standard radio record, so "held" for refused rows can always be
    // kRadioDefault.
    QCOMPARE(m_sim.command(QStringLiteral("set 0012AB36 record=") + kRadioDefault), QStringLiteral("ok"));
    // Empties the simulator's log of received frames so that writeReceived sees only this row's
    // write.
    m_sim.command(QStringLiteral("clear"));
    const RunResult r = cli({"config", "write", "0012AB36", record});
    QCOMPARE(r.code, code);
    // stderr is empty exactly when the write succeeded; a refusal always explains itself.
    QCOMPARE(r.err.isEmpty(), code == 0);
    QCOMPARE(stored(QStringLiteral("0012AB36")), held);
    // The radio controller's writes are checked on adapter 00A1B2C3's log; a refused record must
    // not produce a write frame there.
    QCOMPARE(writeReceived(QStringLiteral("00A1B2C3")), code == 0);
    // Only for accepted records: reading back through the CLI must give what the simulator holds,
    // including the kept last byte in the 78-digit case.
    if (code == 0)
        QCOMPARE(cli({"config", "read", "0012AB36"}).out.trimmed(), held);
}

void TestConfigCli::converterRecords_data()
{
    // Each record is 66 hex digits unless the row tests length or digits.
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("code");
    // The expected first line of stderr; empty for accepted rows.
    QTest::addColumn<QString>("err");
    QTest::newRow("keyboard output") << kKeyboard << 0 << "";
    QTest::newRow("lower case") << kKeyboard.toLower() << 0 << "";
    // 00 is what the page writes for a list without a selection.
    QTest::newRow("lists without a selection") << converter9("000001420000004000") << 0 << "";
    // A zero bit count after the shift is accepted: the message for byte 8 below lists 0 as "all
    // remaining bits".
    QTest::newRow("all remaining bits (N 0)") << converter9("0101061A0100040001") << 0 << "";
    // Range faults exit with 1 and name the byte, its label, the value and the allowed range.
    QTest::newRow("direction 6") << converter9("060101420100004001") << 1
                                 << "Байт 1 (\"Направление преобразования\"): значение 6 вне пределов от 1 до 5 (0 — "
                                    "без выбора).";
    // Byte 3 is checked against a set of codes rather than a range, so 3 is refused although it
    // lies between 2 and 4.
    QTest::newRow("format 3") << converter9("010103420100004001") << 1
                              << "Байт 3 (\"Режим считывателя\"): значение 3 не является кодом режима (допустимы 1, 2, "
                                 "4, 5, 6).";
    // Byte 4 is 0x43 = 67, one above the upper limit of 66 named in the message.
    QTest::newRow("length 67") << converter9("010106430100004001") << 1
                               << "Байт 4 (\"Полная длина Wiegand\"): значение 67 вне пределов от 24 до 66.";
    // 0x18 = 24 in byte 7, one past the shift limit of 23.
    QTest::newRow("shift beyond the window") << converter9("0101061A0100180001") << 1
                                             << "Байт 7 (\"Кол-во бит для сдвига вправо\"): значение 24 вне пределов "
                                                "от 0 до 23.";
    // Byte 8 holds 0x17 = 23, one past its limit of 22.
    QTest::newRow("bits beyond the window") << converter9("0101061A0100021701") << 1
                                            << "Байт 8 (\"Кол-во значащих бит после сдвига\"): значение 23 вне "
                                               "пределов от 0 до 22 (0 — все оставшиеся биты).";
    // Length faults exit with 2, and the message gives the byte and digit counts found against
    // those required.
    QTest::newRow("64 characters") << kKeyboard.left(64) << 2
                                   << "Неверная длина записи для устройства типа 262: байт в записи: 32 "
                                      "(шестнадцатеричных цифр: 64), нужно: 33 (шестнадцатеричных цифр: 66)";
    // 66 digits, so the length is right and only the digit is wrong; the position counts from 1,
    // so "X" is at 66.
    QTest::newRow("not hex") << kKeyboard.left(64) + QStringLiteral("0X") << 2
                             << "Запись содержит символ \"X\" в позиции 66: это не шестнадцатеричная цифра";
}

void TestConfigCli::converterRecords()
{
    QFETCH(QString, record);
    QFETCH(int, code);
    QFETCH(QString, err);
    // The converter is reset to its standard record before each row, so a refused write must leave
    // exactly kConverterDefault.
    QCOMPARE(m_sim.command(QStringLiteral("set 00C0FFE1 record=") + kConverterDefault), QStringLiteral("ok"));
    m_sim.command(QStringLiteral("clear"));
    const RunResult r = cli({"config", "write", "00C0FFE1", record});
    QCOMPARE(r.code, code);
    // Only the first line is compared; any lines after it are not checked.
    QCOMPARE(r.err.section(u'\n', 0, 0), err);
    // A refused record is never sent.
    QCOMPARE(writeReceived(QStringLiteral("00C0FFE1")), code == 0);
    // An accepted record is held in upper case even when it was written in lower case.
    QCOMPARE(stored(QStringLiteral("00C0FFE1")), code == 0 ? record.toUpper() : kConverterDefault);
}

void TestConfigCli::recordLimits_data()
{
    // One shape for every record type: the record, the exit code and the
    // whole of stderr. Nothing is sent unless the code is 0.
    QTest::addColumn<QString>("serial");
    // The record handed to "config write".
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("code");
    // The whole of stderr, trailing newline included; empty when the write is accepted.
    QTest::addColumn<QString>("err");
    const QString door = QStringLiteral("0012AB35");
    const QString radio = QStringLiteral("0012AB36");
    // The standard record with the bytes from `byte` on replaced by hex.
    const auto with = [](const QString &record, int byte, const char *hex) {
        const QString h = QLatin1String(hex);
        // Bytes count from 1, two hex digits each. For byte 13 and "FFFFFFFF" this keeps the first
        // 24 digits, inserts the 8 given, and resumes at digit 32, so the length stays the same.
        return record.left(2 * (byte - 1)) + h + record.mid(2 * (byte - 1) + h.size());
    };
    // Variants of the standard door record.
    const auto doorWith = [&](int byte, const char *hex) { return with(kDefault, byte, hex); };
    // Variants of the standard radio record.
    const auto radioWith = [&](int byte, const char *hex) { return with(kRadioDefault, byte, hex); };
    // The values just below and above the lock-type range of 1 to 3.
    QTest::newRow("door, lock type 00") << door << doorWith(1, "00") << 1
                                        << "Байт 1 (\"Тип замка\"): значение 0 вне пределов от 1 до 3.\n";
    QTest::newRow("door, lock type 09") << door << doorWith(1, "09") << 1
                                        << "Байт 1 (\"Тип замка\"): значение 9 вне пределов от 1 до 3.\n";
    QTest::newRow("door, Wiegand length 5") << door << doorWith(5, "05") << 1
                                            << "Байт 5 (\"Длина Wiegand с учетом CRC\"): значение 5 вне пределов от "
                                               "26 до 66.\n";
    // 0x7F is printed in decimal (127) for a range byte.
    QTest::newRow("door, reader mode 7F") << door << doorWith(4, "7F") << 1
                                          << "Байт 4 (\"Режим считывателя\"): значение 127 вне пределов от 1 до 5.\n";
    // A four-byte time is shown both raw and in seconds: tenths of a second, so 6000 is 600,0 s.
    QTest::newRow("door, pulse FFFFFFFF") << door << doorWith(13, "FFFFFFFF") << 1
                                          << "Байты 13-16 (\"Длина управляющего импульса\"): значение 4294967295 "
                                             "(429496729,5 с) вне пределов от 0 (0,0 с) до 6000 (600,0 с).\n";
    QTest::newRow("door, close wait 600.1 s") << door << doorWith(17, "71170000") << 1
                                              << "Байты 17-20 (\"Время ожидание закрытия\"): значение 6001 "
                                                 "(600,1 с) вне пределов от 0 (0,0 с) до 6000 (600,0 с).\n";
    // Byte 5 set to 0x42 = 66, the top of the 26-66 range, is still accepted.
    QTest::newRow("door, at the limits") << door << doorWith(5, "42") << 0 << "";
    QTest::newRow("radio, format 00") << radio << radioWith(1, "00") << 1
                                      << "Байт 1 (\"Формат работы\"): значение 0 вне пределов от 1 до 5.\n";
    QTest::newRow("radio, format 09") << radio << radioWith(1, "09") << 1
                                      << "Байт 1 (\"Формат работы\"): значение 9 вне пределов от 1 до 5.\n";
    QTest::newRow("radio, time FFFFFFFF") << radio << radioWith(9, "FFFFFFFF") << 1
                                          << "Байты 9-12 (\"Импульс закрытия (сек.)\"): значение 4294967295 "
                                             "(429496729,5 с) вне пределов от 0 (0,0 с) до 6000 (600,0 с).\n";
    // The relay layout puts its first time at bytes 5-8, so digits 8-15 are replaced; the message
    // labels it for relay 1.
    QTest::newRow("radio relay, time FFFFFFFF") << radio << kRadioRelay.left(8) + "FFFFFFFF" + kRadioRelay.mid(16)
                                                << 1
                                                << "Байты 5-8 (\"Реле 1: Длительность импульса (сек.)\"): значение "
                                                   "4294967295 (429496729,5 с) вне пределов от 0 (0,0 с) до 6000 "
                                                   "(600,0 с).\n";
    // Line-code bytes are printed in hex, unlike range bytes, and are checked against a list of
    // codes.
    QTest::newRow("radio, line code 7F") << radio << radioWith(28, "7F") << 1
                                         << "Байт 28 (\"I/O 1\"): значение 7F не является кодом линии (допустимы "
                                            "01-05, 21-25, 81-88, FF).\n";
    // 78 digits, i.e. 39 bytes, is accepted for the radio controller, as in radioRecords.
    QTest::newRow("radio, no format (78)") << radio << kRadioDefault.left(78) << 0 << "";
    // Length and digits: the reason alone (no usage text), exit code 2.
    QTest::newRow("door, 21 bytes") << door << kDefault.left(42) << 2
                                    << "Неверная длина записи для устройства типа 263: байт в записи: 21 "
                                       "(шестнадцатеричных цифр: 42), нужно: 22 (шестнадцатеричных цифр: 44)\n";
    // 79 digits is 39,5 bytes; the message lists both accepted lengths, 40 or 39.
    QTest::newRow("radio, 79 digits") << radio << kRadioDefault.left(79) << 2
                                      << "Неверная длина записи для устройства типа 261: байт в записи: 39,5 "
                                         "(шестнадцатеричных цифр: 79), нужно: 40 или 39 (шестнадцатеричных цифр: 80 "
                                         "или 78)\n";
    // The bad character is the second one, so position 2.
    QTest::newRow("door, not hex") << door << "0G" + kDefault.mid(2) << 2
                                   << "Запись содержит символ \"G\" в позиции 2: это не шестнадцатеричная цифра\n";
}

void TestConfigCli::recordLimits()
{
    QFETCH(QString, serial);
    QFETCH(QString, record);
    QFETCH(int, code);
    QFETCH(QString, err);
    // Only the radio serial holds kRadioDefault; both door rows use kDefault.
    const QString held = serial == QLatin1String("0012AB36") ? kRadioDefault : kDefault;
    // Resets the device before the row, so a refusal can be checked against a known record.
    QCOMPARE(m_sim.command(QStringLiteral("set %1 record=%2").arg(serial, held)), QStringLiteral("ok"));
    m_sim.command(QStringLiteral("clear"));
    const RunResult r = cli({"config", "write", serial, record});
    QCOMPARE(r.err, err);
    QCOMPARE(r.code, code);
    // A refused record never reaches the device.
    QCOMPARE(writeReceived(QStringLiteral("00A1B2C3")), code == 0);
    // Accepted records are not read back here; the row's value is simply overwritten just below.
    if (code != 0)
        QCOMPARE(stored(serial), held);
    // Puts the standard record back even after an accepted write, so the next row and later tests
    // start from it.
    QCOMPARE(m_sim.command(QStringLiteral("set %1 record=%2").arg(serial, held)), QStringLiteral("ok"));
}

void TestConfigCli::show_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QStringList>("ap");
    // Put into the simulator with "set" before "config show" runs.
    QTest::addColumn<QString>("record"); // set in the simulator first
    // When the CLI prints exactly this many lines, the order is checked too; otherwise each line
    // must only appear somewhere.
    QTest::addColumn<QStringList>("lines"); // every line, or some of them

    QTest::newRow("door, one access point")
        << "0012AB35" << QStringList{} << kOther
        << QStringList{QStringLiteral("Тип замка: электромагнитный"),
                       // A controller of type 263 keeps its built-in sound in access-point modes.
                       QStringLiteral("Звуковая индикация встроенная: все события"),
                       QStringLiteral("Звуковая индикация внешняя: все события"),
                       QStringLiteral("Режим считывателя: Dallas"),
                       QStringLiteral("Длина Wiegand с учетом CRC: 40"),
                       QStringLiteral("Проверка Wiegand CRC: отключена"),
                       QStringLiteral("Режим работы геркона: нормально-замкнутый (NC)"),
                       QStringLiteral("Режим работы внешней кнопки: нормально-замкнутый (NC)"),
                       QStringLiteral("Световая индикация внешняя: не используется"),
                       QStringLiteral("Режим работы пожарного входа: нормально-разомкнутый (NO)"),
                       QStringLiteral("Режим автодобавления ключей: включен"),
                       QStringLiteral("Ориентация считывателей: 1 - выход / 2 - вход"),
                       QStringLiteral("Длина управляющего импульса: 2.3 секунды"),
                       QStringLiteral("Время ожидание закрытия: 600.0 секунды"),
                       QStringLiteral("Размер ключа: 4 байта"),
                       QStringLiteral("Номер группы пожарной тревоги: 7")};
    // With --ap 2 the simulator stores the record at access point 2; the expected lines differ
    // from access point 1, e.g. an OUT4 indication and a fire input that refers to point 1.
    QTest::newRow("door, access point 2")
        << "0012AB34" << QStringList{"--ap", "2"} << QStringLiteral("020103041A01030102010101" "0A000000" "1E000000" "0205")
        << QStringList{QStringLiteral("Тип замка: электромеханический"),
                       QStringLiteral("Звуковая индикация встроенная: без звука"),
                       QStringLiteral("Индикация внешняя (OUT4): звуковая"),
                       QStringLiteral("Режим считывателя: Кодовая панель 4 бита"),
                       QStringLiteral("Длина Wiegand с учетом CRC: 26"),
                       QStringLiteral("Проверка Wiegand CRC: включена"),
                       QStringLiteral("Режим работы геркона: не используется"),
                       QStringLiteral("Режим работы внешней кнопки: нормально-разомкнутый (NO)"),
                       QStringLiteral("Режим внешней индикации (OUT4): все события"),
                       QStringLiteral("Режим работы пожарного входа: см. настройки точки доступа №1"),
                       QStringLiteral("Режим автодобавления ключей: отключен"),
                       QStringLiteral("Ориентация считывателей: не определена"),
                       QStringLiteral("Длина управляющего импульса: 1.0 секунды"),
                       QStringLiteral("Время ожидание закрытия: 3.0 секунды"),
                       QStringLiteral("Размер ключа: 8 байт"),
                       QStringLiteral("Номер группы пожарной тревоги: 5")};
    // Only three lines are listed, so they are checked for presence, not order.
    QTest::newRow("converter")
        << "00C0FFE1" << QStringList{} << kKeyboard
        << QStringList{QStringLiteral("Режим считывателя: Wiegand заданной длины с CRC"),
                       QStringLiteral("Кол-во значащих бит после сдвига: 24"),
                       QStringLiteral("Префикс: 02000E081C330000 (LEFT SHIFT + K, E, Y, :)")};
    // All 26 lines of the relay layout: the format and auto-enrolment, then mode, time and four
    // buttons for each of the four relays.
    QTest::newRow("radio relay")
        << "0012AB36" << QStringList{} << kRadioRelay
        << QStringList{QStringLiteral("Формат работы: Радиореле"),
                       QStringLiteral("Автозапись брелоков: да"),
                       QStringLiteral("Реле 1 / Режим: триггера"),
                       QStringLiteral("Реле 1 / Длительность импульса (сек.): 1.0"),
                       QStringLiteral("Реле 1 / кнопка 1: да"),
                       QStringLiteral("Реле 1 / кнопка 2: нет"),
                       QStringLiteral("Реле 1 / кнопка 3: да"),
                       QStringLiteral("Реле 1 / кнопка 4: нет"),
                       QStringLiteral("Реле 2 / Режим: импульсный"),
                       QStringLiteral("Реле 2 / Длительность импульса (сек.): 2.0"),
                       QStringLiteral("Реле 2 / кнопка 1: нет"),
                       QStringLiteral("Реле 2 / кнопка 2: нет"),
                       QStringLiteral("Реле 2 / кнопка 3: нет"),
                       QStringLiteral("Реле 2 / кнопка 4: нет"),
                       QStringLiteral("Реле 3 / Режим: импульсный"),
                       QStringLiteral("Реле 3 / Длительность импульса (сек.): 3.0"),
                       QStringLiteral("Реле 3 / кнопка 1: нет"),
                       QStringLiteral("Реле 3 / кнопка 2: нет"),
                       QStringLiteral("Реле 3 / кнопка 3: нет"),
                       QStringLiteral("Реле 3 / кнопка 4: нет"),
                       QStringLiteral("Реле 4 / Режим: импульсный"),
                       QStringLiteral("Реле 4 / Длительность импульса (сек.): 4.0"),
                       QStringLiteral("Реле 4 / кнопка 1: нет"),
                       QStringLiteral("Реле 4 / кнопка 2: нет"),
                       QStringLiteral("Реле 4 / кнопка 3: нет"),
                       QStringLiteral("Реле 4 / кнопка 4: да")};
    // The standard radio record shown in the barrier layout, a different set of lines from the
    // relay layout for the same device type.
    QTest::newRow("radio, barrier")
        << "0012AB36" << QStringList{} << kRadioDefault
        << QStringList{QStringLiteral("Формат работы: Шлагбаум"),
                       QStringLiteral("Фотоэлемент безопасного закрытия / Вход: не используется"),
                       QStringLiteral("Фотоэлемент безопасного закрытия / Защитный интервал (сек.): 1.0"),
                       QStringLiteral("Шлагбаум / Режим: импульсный"),
                       QStringLiteral("Шлагбаум / Импульс открытия (сек.): 1.0"),
                       QStringLiteral("Шлагбаум / Выход открытия: Реле1"),
                       QStringLiteral("Шлагбаум / Выход закрытия: Реле2"),
                       QStringLiteral("Шлагбаум / Импульс закрытия (сек.): 1.0"),
                       QStringLiteral("Шлагбаум / Ожидание проезда (сек.): 20.0"),
                       QStringLiteral("Шлагбаум / Ожидание закрытия (сек.): 1.0"),
                       QStringLiteral("Вход Wiegand / Тип: Wiegand авто"),
                       QStringLiteral("Вход Wiegand / Длина Wiegand с учетом CRC: 26"),
                       QStringLiteral("Вход Wiegand / Проверка Wiegand CRC: включена"),
                       QStringLiteral("Кнопки на брелоке / 1: да"),
                       QStringLiteral("Кнопки на брелоке / 2: нет"),
                       QStringLiteral("Кнопки на брелоке / 3: нет"),
                       QStringLiteral("Кнопки на брелоке / 4: нет")};
}

void TestConfigCli::show()
{
    QFETCH(QString, serial);
    QFETCH(QStringList, ap);
    QFETCH(QString, record);
    QFETCH(QStringList, lines);
    // The value after --ap becomes the simulator's "ap=N" so that the record lands on the access
    // point the CLI will read.
    const QString apArg = ap.isEmpty() ? QString() : QStringLiteral(" ap=") + ap.last();
    QCOMPARE(m_sim.command(QStringLiteral("set ") + serial + apArg + QStringLiteral(" record=") + record),
             QStringLiteral("ok"));
    const RunResult r = cli(QStringList{"config", "show", serial} + ap);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.code, 0);
    const QStringList out = r.out.split(u'\n', Qt::SkipEmptyParts);
    // Equal counts mean the row lists every line, so the order must match too.
    if (out.size() == lines.size())
        QCOMPARE(out, lines);
    for (const QString &l : lines)
        QVERIFY2(out.contains(l), qPrintable(l + QStringLiteral(" not in:\n") + r.out));
}

// `--lang en config show`: the labels and values of every kind of page in
// English, line for line as the Russian output.
void TestConfigCli::showInEnglish_data()
{
    // The same serials as in show_data.
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QStringList>("ap");
    QTest::addColumn<QString>("record");
    // Only some lines; the full count is compared with the Russian output instead.
    QTest::addColumn<QStringList>("lines"); // some of the lines
    QTest::newRow("door, one access point")
        << "0012AB35" << QStringList{} << kOther
        << QStringList{QStringLiteral("Lock type: electromagnetic"), QStringLiteral("Reader mode: Dallas"),
                       QStringLiteral("Lock release time: 2.3 seconds"), QStringLiteral("Key size: 4 bytes")};
    // Checks the lines that only a second access point prints.
    QTest::newRow("door, access point 2")
        << "0012AB34" << QStringList{"--ap", "2"} << QStringLiteral("020103041A01030102010101" "0A000000" "1E000000" "0205")
        << QStringList{QStringLiteral("External indication (OUT4): sound"),
                       QStringLiteral("Fire input mode: see access point 1 settings"),
                       QStringLiteral("Reader orientation: not defined")};
    QTest::newRow("converter") << "00C0FFE1" << QStringList{} << kKeyboard
                               << QStringList{QStringLiteral("Reader mode: Wiegand fixed length, CRC"),
                                              QStringLiteral("Prefix: 02000E081C330000 (LEFT SHIFT + K, E, Y, :)")};
    QTest::newRow("radio relay") << "0012AB36" << QStringList{} << kRadioRelay
                                 << QStringList{QStringLiteral("Operating format: Radio relay"),
                                                QStringLiteral("Relay 1 / Mode: toggle"),
                                                QStringLiteral("Relay 1 / button 1: yes")};
    // The other formats on the barrier's times and lines.
    const char *formats[] = {"02", "03", "04", "05"};
    // Names of formats 02-05, in the same order as the codes above.
    const char *names[] = {"Radio reader", "Barrier", "Barrier with lights", "Double-barrier interlock"};
    // Each row keeps kRadioDefault and changes only its first byte to the format code, so one
    // record is shown in each of the other layouts.
    for (int i = 0; i < 4; ++i)
        QTest::addRow("radio, %s", names[i])
            << "0012AB36" << QStringList{} << QLatin1String(formats[i]) + kRadioDefault.mid(2)
            << QStringList{QStringLiteral("Operating format: ") + QLatin1String(names[i])};
}

void TestConfigCli::showInEnglish()
{
    QFETCH(QString, serial);
    QFETCH(QStringList, ap);
    QFETCH(QString, record);
    QFETCH(QStringList, lines);
    const QString apArg = ap.isEmpty() ? QString() : QStringLiteral(" ap=") + ap.last();
    QCOMPARE(m_sim.command(QStringLiteral("set ") + serial + apArg + QStringLiteral(" record=") + record),
             QStringLiteral("ok"));
    // The Russian run is used only for its line count.
    const RunResult ru = cli(QStringList{"config", "show", serial} + ap);
    const RunResult en = cli(QStringList{"--lang", "en", "config", "show", serial} + ap);
    QCOMPARE(en.err, QString());
    QCOMPARE(en.code, 0);
    const QStringList out = en.out.split(u'\n', Qt::SkipEmptyParts);
    // English and Russian must print the same number of lines, so a translation can neither drop
    // nor add a line.
    QCOMPARE(out.size(), ru.out.split(u'\n', Qt::SkipEmptyParts).size());
    // The Cyrillic Unicode block; no English line may hold a character from it.
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    for (const QString &l : out)
        QVERIFY2(!l.contains(cyrillic), qPrintable(l));
    for (const QString &l : lines)
        QVERIFY2(out.contains(l), qPrintable(l + QStringLiteral(" not in:\n") + en.out));
}

void TestConfigCli::failures_data()
{
    // A simulator command that injects a fault before the CLI runs; empty means none.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("args");
    // 1 for an error from the device or a refused combination, 3 when the device does not answer.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("err");
    const QStringList write{"config", "write", "0012AB35", kDefault};
    const QStringList read{"config", "read", "0012AB35"};
    // The device's result code appears in the message; 256 shows that it is not cut to one byte.
    QTest::newRow("result 1") << "errcode 0012AB35 1" << write << 1 << "Ошибка №1";
    QTest::newRow("result 256") << "errcode 0012AB35 256" << write << 1 << "Ошибка №256";
    // Faults apply to "mode set" as they do to config writes.
    QTest::newRow("mode set, result 7") << "errcode 0012AB35 7" << QStringList{"mode", "set", "0012AB35", "2"} << 1
                                        << "Ошибка №7";
    QTest::newRow("wrong length") << "malformed 0012AB35 on" << read << 1 << "Некорректный ответ";
    QTest::newRow("no result code") << "malformed 0012AB35 on" << write << 1 << "Некорректный ответ";
    QTest::newRow("no answer") << "silence 0012AB35 on" << read << 3 << "Команда не выполнена";
    // config show fails as config read does.
    QTest::newRow("show, wrong length") << "malformed 0012AB35 on" << QStringList{"config", "show", "0012AB35"} << 1
                                        << "Некорректный ответ";
    QTest::newRow("show, no answer") << "silence 0012AB35 on" << QStringList{"config", "show", "0012AB35"} << 3
                                     << "Команда не выполнена";
    // No fault is set: the CLI itself refuses this lock type on a controller that works as two
    // access points, and exits with 1.
    QTest::newRow("turnstile in two-point mode") << ""
                                                 << QStringList{"config", "write", "0012AB34", "03" + kDefault.mid(2),
                                                                "--ap", "1"}
                                                 << 1 << "Нельзя выбирать данный тип замка при работе в режиме двух точек доступа";
}

void TestConfigCli::failures()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, err);
    // The simulator must confirm the fault with "ok" before the CLI runs.
    if (!fault.isEmpty())
        QVERIFY(m_sim.command(fault).startsWith(QLatin1String("ok")));
    const RunResult r = cli(args);
    // All three faults are turned off before any comparison, because a failing QCOMPARE returns at
    // once and would otherwise leave the fault on for later rows and tests.
    m_sim.command(QStringLiteral("errcode 0012AB35 0"));
    m_sim.command(QStringLiteral("malformed 0012AB35 off"));
    m_sim.command(QStringLiteral("silence 0012AB35 off"));
    QCOMPARE(r.code, code);
    // Compared after trimming, so the trailing newline is not part of the expected text.
    QCOMPARE(r.err.trimmed(), err);
    // A failed command prints nothing to stdout.
    QCOMPARE(r.out, QString());
}

void TestConfigCli::usage_data()
{
    // Arguments that the CLI should refuse before or after asking the device.
    QTest::addColumn<QStringList>("args");
    // 2 for wrong usage, 3 for an unknown device, 1 when the device cannot do what is asked.
    QTest::addColumn<int>("code");
    QTest::newRow("two points without --ap") << QStringList{"config", "read", "0012AB34"} << 2;
    QTest::newRow("mode without --ap") << QStringList{"mode", "get", "0012AB34"} << 2;
    QTest::newRow("--ap 2 on one point") << QStringList{"config", "read", "0012AB35", "--ap", "2"} << 2;
    // A controller has at most two access points, so 3 is refused.
    QTest::newRow("--ap 3") << QStringList{"config", "read", "0012AB34", "--ap", "3"} << 2;
    QTest::newRow("short record") << QStringList{"config", "write", "0012AB35", kDefault.left(42)} << 2;
    QTest::newRow("not hex") << QStringList{"config", "write", "0012AB35", "XY" + kDefault.mid(2)} << 2;
    QTest::newRow("mode 4") << QStringList{"mode", "set", "0012AB35", "4"} << 2;
    QTest::newRow("ap 3") << QStringList{"ap", "set", "0012AB35", "3"} << 2;
    QTest::newRow("unknown sub-command") << QStringList{"config", "dump", "0012AB35"} << 2;
    // A serial the site text does not contain exits with 3, not 2.
    QTest::newRow("unknown device") << QStringList{"config", "read", "01020304"} << 3;
    QTest::newRow("show: two points without --ap") << QStringList{"config", "show", "0012AB34"} << 2;
    QTest::newRow("show: --ap 2 on one point") << QStringList{"config", "show", "0012AB35", "--ap", "2"} << 2;
    // "config show" takes no record argument.
    QTest::newRow("show: a record given") << QStringList{"config", "show", "0012AB35", kDefault} << 2;
    QTest::newRow("show: unknown device") << QStringList{"config", "show", "01020304"} << 3;
    // The adapter answers config commands but has no access-point setting, which gives 1 rather
    // than 2.
    QTest::newRow("ap on a device without modes") << QStringList{"ap", "set", "00C0FFEE", "2"} << 1;
}

void TestConfigCli::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    // Only the exit code and a non-empty stderr are checked; the message text is not compared.
    const RunResult r = cli(args);
    QCOMPARE(r.code, code);
    QVERIFY(!r.err.isEmpty());
}

void TestConfigCli::workingMode()
{
    // Each access point keeps its own mode: point 2 gets 2 and point 1 gets 3, and each is read
    // back to check that neither overwrote the other.
    QCOMPARE(cli({"mode", "set", "0012AB34", "2", "--ap", "2"}).code, 0);
    QCOMPARE(cli({"mode", "set", "0012AB34", "3", "--ap", "1"}).code, 0);
    QCOMPARE(cli({"mode", "get", "0012AB34", "--ap", "2"}).out, QStringLiteral("2\n"));
    QCOMPARE(cli({"mode", "get", "0012AB34", "--ap", "1"}).out, QStringLiteral("3\n"));
    // The single-point controller needs no --ap for modes. The modes set here are not restored.
    QCOMPARE(cli({"mode", "set", "0012AB35", "1"}).code, 0);
    QCOMPARE(cli({"mode", "get", "0012AB35"}).out, QStringLiteral("1\n"));
}

void TestConfigCli::accessPoints()
{
    RunResult r = cli({"ap", "set", "0012AB35", "2"});
    QCOMPARE(r.code, 0);
    // Scan prints tab-separated fields; after the change the controller is listed with a count of
    // 2.
    QVERIFY(cli({"scan"}).out.contains(QStringLiteral("0012AB35\t263\t2\t")));
    // Now a two-point controller: --ap is required and access point 2 answers.
    QCOMPARE(cli({"config", "read", "0012AB35"}).code, 2);
    QCOMPARE(cli({"config", "read", "0012AB35", "--ap", "2"}).code, 0);
    // Switches back to one access point, which later tests (signal's silent device, and reruns of
    // the rows above) expect.
    QCOMPARE(cli({"ap", "set", "0012AB35", "1"}).code, 0);
    // With one point again, no --ap is needed.
    QCOMPARE(cli({"config", "read", "0012AB35"}).code, 0);
}

void TestConfigCli::signal()
{
    // A controller, the adapter itself and the adapter that carries the radio writes must all
    // accept "signal".
    for (const char *sn : {"0012AB34", "00C0FFEE", "00A1B2C3"}) {
        const RunResult r = cli({"signal", sn});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
    }
    // An unknown serial exits with 3, as in the usage rows.
    QCOMPARE(cli({"signal", "01020304"}).code, 3);
    // A silent device: the signal was not given.
    m_sim.command(QStringLiteral("silence 0012AB35 on"));
    const RunResult silent = cli({"signal", "0012AB35"});
    // Silence is turned off before the checks, so a failure cannot leave the device mute.
    m_sim.command(QStringLiteral("silence 0012AB35 off"));
    QCOMPARE(silent.code, 3);
    // The whole of stderr: the message and its newline.
    QCOMPARE(silent.err, QStringLiteral("Команда не выполнена\n"));
}

// A test main with no GUI; the .moc include below is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestConfigCli)
#include "tst_configcli.moc"
