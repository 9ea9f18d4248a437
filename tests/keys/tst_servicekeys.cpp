// The service key tools without their page: the generator, the line checks,
// the sort, every command form, the batches by CRC group, the success rule,
// and the bulk write against a scripted device and against the simulator.

#include "hexcodec.h"
#include "keycrc.h"
#include "recordinglog.h"
#include "servicebatcher.h"
#include "servicebulkwrite.h"
#include "servicecommands.h"
#include "servicekeylist.h"
#include "simlink.h"

#include <QtTest>

using namespace kesta;
using namespace kesta::keys;

namespace {

// Renders n as 16 hex digits, least significant byte first. For 0x0102030405060708 this gives
// "0807060504030201", the `num` used in the command table.
QString le8(quint64 n)
{
    return littleEndianText(n, 16);
}

// The first `count` numbers from 1 up whose CRC group is `group`.
std::vector<quint64> numbersOfGroup(quint8 group, int count)
{
    // Counts up from 1 and keeps each number whose 8-byte CRC group matches. It stops once `count`
    // numbers are found, so a count of 0 returns an empty list without testing any number.
    std::vector<quint64> out;
    for (quint64 n = 1; int(out.size()) < count; ++n)
        if (keyCrcGroup(n, 8) == group)
            out.push_back(n);
    return out;
}

// Builds keys the way the code under test is expected to build them, each number with its 8-byte
// CRC group, so whole lists can be compared with one QCOMPARE.
std::vector<ServiceKey> keysOf(const std::vector<quint64> &numbers)
{
    std::vector<ServiceKey> out;
    for (quint64 n : numbers)
        out.push_back({n, keyCrcGroup(n, 8)});
    return out;
}

// Decimal text lines, the form in which keys reach the page's list and the bulk write.
QStringList linesOf(const std::vector<quint64> &numbers)
{
    QStringList out;
    for (quint64 n : numbers)
        out << QString::number(n);
    return out;
}

} // namespace

class TestServiceKeys : public QObject
{
    Q_OBJECT

private slots:
    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        // One number whose eight bytes all differ, so any byte-order mistake in a command changes
        // the expected text.
        const quint64 n = 0x0102030405060708ull;
        const QString num = QStringLiteral("0807060504030201");
        QTest::newRow("bulk [0x06]+0x01+0x02") << servicecmd::bulkKeyCommand(BulkForm::TypeAndNumber, n)
                                               << "06010101010208" + num;
        QTest::newRow("bulk [0x06]+0x06") << servicecmd::bulkKeyCommand(BulkForm::TypeNumber, n) << "0601060901" + num;
        // A batch of two keys carries the length byte 8 × 2 = 16 = 0x10, then each key as 16
        // little-endian hex digits.
        QTest::newRow("batch of two") << servicecmd::batchCommand({1, n}) << "0B010810" + le8(1) + num;
        QTest::newRow("end of forms 1 and 2") << servicecmd::bulkCloseCommand(BulkForm::TypeNumber) << "0601";
        QTest::newRow("end of form 3") << servicecmd::bulkCloseCommand(BulkForm::Batch) << "0B01";
        QTest::newRow("single 0x01+0x02, type 3")
            << servicecmd::singleWriteCommand(SingleForm::TypeAndNumber, 3, n, false) << "06010101030208" + num;
        QTest::newRow("single 0x06, type 7, Tag 09")
            << servicecmd::singleWriteCommand(SingleForm::TypeNumber, 7, n, true) << "0601060907" + num + "090101";
        QTest::newRow("single 0x01+0x02 with Tag 09")
            << servicecmd::singleWriteCommand(SingleForm::TypeAndNumber, 1, 1, true)
            << "06010101010208" + le8(1) + "090101";
        QTest::newRow("erase with type") << servicecmd::singleEraseCommand(n, 2) << "0C010208" + num + "010102";
        // With no type given, the erase command ends right after the number, with no type element.
        QTest::newRow("erase 0xFF sends no type") << servicecmd::singleEraseCommand(1, std::nullopt)
                                                  << "0C010208" + le8(1);
        QTest::newRow("erase all") << servicecmd::eraseAllCommand() << "0701";
    }
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        QCOMPARE(command, expected);
    }

    void lists()
    {
        QCOMPARE(servicecmd::bulkFormNames(),
                 (QStringList{"[0x06]+0x01+0x02", "[0x06]+0x06", "[0x0B]+0x08"}));
        QCOMPARE(servicecmd::singleFormNames(), (QStringList{"0x01+0x02", "0x06"}));
        QCOMPARE(servicecmd::typeNames(false), (QStringList{"0x01", "0x02", "0x03", "0x04", "0x05", "0x06", "0x07"}));
        // Only the erase list takes the extra last entry, giving 8 type names instead of 7.
        QCOMPARE(servicecmd::typeNames(true).last(), QStringLiteral("0xFF"));
    }

    void batches_data()
    {
        QTest::addColumn<QList<quint64>>("numbers"); // in write order
        QTest::addColumn<QList<int>>("batchSizes");
        // Fifteen numbers of one group are enough for two full batches and a remainder. Groups 3
        // and 5 show that a new group starts a new batch.
        const std::vector<quint64> g13 = numbersOfGroup(13, 15);
        const std::vector<quint64> g3 = numbersOfGroup(3, 2);
        const std::vector<quint64> g5 = numbersOfGroup(5, 1);
        QTest::newRow("8 of one group: 7 and 1") << QList<quint64>(g13.begin(), g13.begin() + 8) << QList<int>{7, 1};
        QTest::newRow("7 of one group: one batch") << QList<quint64>(g13.begin(), g13.begin() + 7) << QList<int>{7};
        QTest::newRow("15 of one group: 7, 7 and 1") << QList<quint64>(g13.begin(), g13.end()) << QList<int>{7, 7, 1};
        QTest::newRow("groups 3, 3 and 5") << QList<quint64>{g3[0], g3[1], g5[0]} << QList<int>{2, 1};
        QTest::newRow("nothing") << QList<quint64>{} << QList<int>{};
    }
    void batches()
    {
        QFETCH(QList<quint64>, numbers);
        QFETCH(QList<int>, batchSizes);
        // Each case expects every batch, then the closing "0B01", so there is one more command
        // than there are batches.
        const QStringList cmds = ServiceBatcher::commandsFor(keysOf({numbers.begin(), numbers.end()}), BulkForm::Batch);
        QCOMPARE(cmds.size(), batchSizes.size() + 1);
        QCOMPARE(cmds.last(), QStringLiteral("0B01"));
        int at = 0;
        for (int i = 0; i < batchSizes.size(); ++i) {
            const int n = batchSizes[i];
            // The length byte is 8 bytes per key. For n = 1 it is 08, for n = 7 it is 56 = 0x38.
            QString expected = QStringLiteral("0B0108") + byteText(quint8(8 * n));
            for (int k = 0; k < n; ++k)
                expected += le8(numbers[at++]);
            QCOMPARE(cmds[i], expected);
        }
        // The length of a full batch is 38 hex.
        if (!batchSizes.isEmpty() && batchSizes[0] == 7)
            QVERIFY(cmds[0].startsWith(QStringLiteral("0B010838")));
    }

    void oneCommandPerKeyInTheOtherForms()
    {
        // Numbers 5 and 6 are used in the other two forms to show that they send one command per
        // key, whatever the CRC group, plus the closing "0601".
        const std::vector<ServiceKey> keys = keysOf({5, 6});
        QCOMPARE(ServiceBatcher::commandsFor(keys, BulkForm::TypeAndNumber),
                 (QStringList{"06010101010208" + le8(5), "06010101010208" + le8(6), "0601"}));
        QCOMPARE(ServiceBatcher::commandsFor(keys, BulkForm::TypeNumber),
                 (QStringList{"0601060901" + le8(5), "0601060901" + le8(6), "0601"}));
    }

    void lineChecks_data()
    {
        QTest::addColumn<QString>("line");
        // -2 stands for the quint64 maximum, which a qint64 column cannot hold.
        QTest::addColumn<qint64>("number"); // -1: skipped
        QTest::newRow("plain") << "12345" << qint64(12345);
        QTest::newRow("blanks around") << "  77 \t" << qint64(77);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("only blanks") << "   " << qint64(-1);
        QTest::newRow("letter") << "12a4" << qint64(-1);
        QTest::newRow("sign") << "+12" << qint64(-1);
        QTest::newRow("zero") << "0" << qint64(-1);
        QTest::newRow("zeros") << "0000" << qint64(-1);
        // Leading zeros count toward the 20-character limit but not toward the value: twenty
        // characters are accepted, while twenty-one characters holding the value 1 are refused.
        QTest::newRow("20 digits with leading zeros") << "00000000000000000009" << qint64(9);
        QTest::newRow("largest number") << "18446744073709551615" << qint64(-2);
        // One past 2^64 − 1 overflows and the line is skipped, not wrapped.
        QTest::newRow("one more than the largest") << "18446744073709551616" << qint64(-1);
        QTest::newRow("21 characters") << "000000000000000000001" << qint64(-1);
    }
    void lineChecks()
    {
        QFETCH(QString, line);
        QFETCH(qint64, number);
        const std::optional<quint64> got = parseKeyLine(line);
        // Skipped lines give an empty optional. Zero is skipped like text is.
        if (number == -1)
            QVERIFY(!got);
        else if (number == -2)
            QCOMPARE(got, std::optional<quint64>(std::numeric_limits<quint64>::max()));
        else
            QCOMPARE(got, std::optional<quint64>(quint64(number)));
    }

    void prepareSkipsAndSorts()
    {
        const std::vector<quint64> g3 = numbersOfGroup(3, 2);
        const std::vector<quint64> g5 = numbersOfGroup(5, 1);
        // Five lines: blanks are trimmed from the skipped entry (" x1 " is reported as "x1"), and
        // the empty line is skipped too.
        const PreparedKeys p = prepareBulkKeys(
            {QString::number(g5[0]), " x1 ", QString::number(g3[1]), "", QString::number(g3[0])});
        // `lines` counts every input line, skipped ones included.
        QCOMPARE(p.lines, 5);
        QCOMPARE(p.skipped, (QStringList{"x1", ""}));
        // Kept keys come out sorted by CRC group and then by number, whatever the input order.
        QCOMPARE(p.keys, keysOf({g3[0], g3[1], g5[0]}));
    }

    void generator()
    {
        // A fixed seed makes the random draw, and so the length checks, the same on every run.
        QRandomGenerator rng(20240611);
        // In random mode the start text is not read, so even a non-number passes.
        const std::optional<QStringList> random = generateKeyLines(true, QStringLiteral("ignored"), 3000, rng);
        QVERIFY(random);
        QCOMPARE(random->size(), 3000);
        QSet<int> lengths;
        int withOne = 0;
        for (const QString &l : *random) {
            QVERIFY2(parseKeyLine(l), qPrintable(l));
            QVERIFY2(l.size() >= 13 && l.size() <= 20, qPrintable(l));
            QVERIFY2(l[0] != u'0', qPrintable(l));
            // Twenty digits only through the "1" put in front of a drawn 0.
            if (l.size() == 20) {
                QVERIFY2(l.startsWith(QStringLiteral("10")), qPrintable(l));
                ++withOne;
            }
            lengths.insert(int(l.size()));
        }
        // Eight distinct lengths from 3000 draws: 13 to 19 digits drawn, and 20 only with a
        // leading "1" placed before a drawn 0.
        QCOMPARE(lengths.size(), 8); // 13 … 19 drawn, 20 with the "1"
        QVERIFY(withOne > 0);

        QCOMPARE(generateKeyLines(false, QStringLiteral("5"), 3, rng), std::optional<QStringList>({"5", "6", "7"}));
        // The count crosses 2^63 − 1 into 9223372036854775808, so the sequence uses unsigned
        // 64-bit values and does not stop at the signed maximum.
        QCOMPARE(generateKeyLines(false, QStringLiteral("9223372036854775806"), 3, rng),
                 std::optional<QStringList>({"9223372036854775806", "9223372036854775807", "9223372036854775808"}));
        // A count of zero is a valid empty result. A start of 0 or an empty start gives no result
        // at all.
        QCOMPARE(generateKeyLines(false, QStringLiteral("5"), 0, rng), std::optional<QStringList>(QStringList{}));
        QVERIFY(!generateKeyLines(false, QStringLiteral("0"), 3, rng));
        QVERIFY(!generateKeyLines(false, QString(), 3, rng));
    }

    void sort()
    {
        // Non-numbers and empty lines become "0". The rest are ordered by value, not as text, so
        // "100" comes after "30".
        QCOMPARE(sortKeyLines({"30", "abc", "18446744073709551615", "2", "", "100"}),
                 (QStringList{"0", "0", "2", "30", "100", "18446744073709551615"}));
        // Twenty nines exceed 2^64 − 1 and read as 0, while surrounding blanks are ignored.
        QCOMPARE(readKeyNumber(QStringLiteral("99999999999999999999")), 0u);
        QCOMPARE(readKeyNumber(QStringLiteral(" 42 ")), 42u);
    }

    void success_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("ok");
        QTest::newRow("result 0") << "04020000" << true;
        // A leading routing element (FD04 and the serial 0012AB34) is passed over when looking for
        // tag 0x04.
        QTest::newRow("behind a hub") << "FD040012AB3404020000" << true;
        QTest::newRow("result 1") << "04020100" << false;
        // The two-byte result is little-endian: bytes 00 01 give 256, which is not success.
        QTest::newRow("result 256") << "04020001" << false;
        QTest::newRow("one byte") << "040100" << false;
        // An answer without tag 0x04, or an empty answer, is never counted as success.
        QTest::newRow("no result") << "FD040012AB34" << false;
        QTest::newRow("no answer") << "" << false;
    }
    void success()
    {
        QFETCH(QString, answer);
        QFETCH(bool, ok);
        QCOMPARE(servicecmd::writeSucceeded(TagList::fromHex(answer)), ok);
    }

    void bulkWriteCountsAndLogs()
    {
        test::RecordingLog log;
        QStringList sent;
        const std::vector<quint64> g13 = numbersOfGroup(13, 8);
        QStringList lines = linesOf(g13);
        // Inserting a non-number at index 2 and an empty line at index 5 gives 10 lines with 8
        // keys, all in group 13.
        lines.insert(2, QStringLiteral("12b"));
        lines.insert(5, QString());
        // The second batch is refused.
        const auto send = [&](const QString &cmd, int timeout) {
            // Commands sent with any timeout other than 2000 get an empty answer. Of the rest,
            // only the second command sent is answered with result 05.
            sent << cmd;
            if (timeout != 2000)
                return TagList();
            return TagList::fromHex(sent.size() == 2 ? u"FD040012AB3404020500" : u"FD040012AB3404020000");
        };
        // The 8 keys of group 13 form batches of 7 and 1, followed by "0B01", so 3 commands are
        // sent. The refused second batch holds one key.
        const BulkWriteOutcome o = ServiceBulkWrite::run(lines, BulkForm::Batch, send, &log);
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.last(), QStringLiteral("0B01"));
        QCOMPARE(o.lines, 10);
        // Seven written out of 10 lines: the refused key and both skipped lines are missing.
        QCOMPARE(o.written, 7);
        // The per-group count includes the refused key, so it counts keys sent, not keys stored.
        QCOMPARE(o.perGroup[13], 8);
        QVERIFY(!o.broken);
        // Each skipped line is logged as CONTINUE with its raw text, and each refused answer is
        // logged as ERROR with its hex.
        QCOMPARE(log.lines, (QStringList{"CONTINUE 12b", "CONTINUE ", "ERROR: FD040012AB3404020500"}));
        QString expected = QStringLiteral("Операция успешно завершена.\r\nЗаписано ключей 7 из 10 за время %1 мс\r\n").arg(o.elapsedMs);
        // The message lists all 16 groups, from 00 to 0F, zeros included, each on its own CRLF
        // line.
        for (int g = 0; g < 16; ++g)
            expected += byteText(quint8(g)) + QLatin1Char('=') + (g == 13 ? QStringLiteral("8") : QStringLiteral("0")) + QStringLiteral("\r\n");
        QCOMPARE(o.message(), expected);
    }

    void bulkWriteStopsOnBreak()
    {
        QStringList sent;
        int asked = 0;
        ServiceBulkWrite::Hooks hooks;
        // The stop hook returns true from its fourth call onward. Three writes and then a break
        // fit one check before each key.
        hooks.stopRequested = [&] { return ++asked > 3; };
        const auto send = [&](const QString &cmd, int) {
            sent << cmd;
            return TagList::fromHex(u"04020000");
        };
        const BulkWriteOutcome o = ServiceBulkWrite::run(linesOf({1, 2, 3, 4, 5, 6}), BulkForm::TypeNumber, send,
                                                         nullptr, hooks);
        QVERIFY(o.broken);
        QCOMPARE(o.written, 3);
        // The closing command is still sent after a break.
        QCOMPARE(sent.size(), 4); // three keys and the closing command
        QCOMPARE(sent.last(), QStringLiteral("0601"));
        // The interrupted message has no elapsed time and no per-group lines.
        QCOMPARE(o.message(), QStringLiteral("Операция прервана!\r\nЗаписано ключей 3 из 6"));
    }

    // Through the exchange to a controller behind a hub: every answer carries
    // the routing element, and the writes still count.
    void bulkWriteThroughTheSimulator_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("[0x06]+0x01+0x02") << int(BulkForm::TypeAndNumber);
        QTest::newRow("[0x06]+0x06") << int(BulkForm::TypeNumber);
    }
    void bulkWriteThroughTheSimulator()
    {
        QFETCH(int, form);
        // The site script puts one controller behind a hub, so every answer carries the routing
        // element.
        test::SimLink link(QStringLiteral("hub 00A1B2C3\ndevice 0012AB34 type=260 mode=1\n"));
        QVERIFY2(link.start(), qPrintable(link.sim.errorString()));
        QCOMPARE(link.registered, 1);
        QStringList lines;
        // A thousand numbers 7919 apart, starting at 10^12, all distinct and 13 digits long.
        for (int i = 0; i < 1000; ++i)
            lines << QString::number(quint64(1000000000000ull) + quint64(i) * 7919);
        // Discovery has already written to the log, and only the write's entries must be checked.
        link.log.lines.clear(); // discovery's lines
        const auto send = [&](const QString &cmd, int timeout) { return link.ex.sendCommand(cmd, timeout, 0x0012AB34); };
        const BulkWriteOutcome o = ServiceBulkWrite::run(lines, BulkForm(form), send, &link.log);
        QCOMPARE(o.written, 1000);
        QCOMPARE(o.lines, 1000);
        QVERIFY(o.message().startsWith(QStringLiteral("Операция успешно завершена.\r\nЗаписано ключей 1000 из 1000 за время ")));
        // An empty log means no skipped lines and no refused answers during the write.
        QVERIFY(link.log.lines.isEmpty());
        // Every key was stored: writing one again with the check is refused.
        const QString again = servicecmd::singleWriteCommand(SingleForm::TypeAndNumber, 1, 1000000000000ull, true);
        // Writing the first key again, with the check flag set, returns result 0600, the same
        // result seen for a key already stored in singleWriteAndErase.
        QCOMPARE(tagValueText(0x04, link.ex.sendCommand(again, 2000, 0x0012AB34).toHex(), false), QStringLiteral("0600"));
    }

    // The simulator's key memory through single writes and erases.
    void singleWriteAndErase()
    {
        test::SimLink link(QStringLiteral("hub 00A1B2C3\ndevice 0012AB34 type=260 mode=1\n"
                                          "adapter 00C0FFEE type=261\n"));
        QVERIFY2(link.start(), qPrintable(link.sim.errorString()));
        // Both the hub's controller and the adapter's controller must be registered before their
        // memories are compared.
        QCOMPARE(link.registered, 2);
        struct Step
        {
            quint32 serial;
            QString command;
            QString result; // tag 0x04
        };
        const quint64 n = 4242424242ull;
        // The steps depend on one another through the stored key. For example, the erase with type
        // 4 returns 0800 while the key is stored with type 3, and the later erase without a type
        // returns 0800 because the key has already been erased.
        const QList<Step> steps{
            {0x0012AB34, servicecmd::singleWriteCommand(SingleForm::TypeAndNumber, 3, n, true), "0000"},
            // Checked first: stored already.
            {0x0012AB34, servicecmd::singleWriteCommand(SingleForm::TypeNumber, 3, n, true), "0600"},
            {0x0012AB34, servicecmd::singleEraseCommand(n, 4), "0800"},
            {0x0012AB34, servicecmd::singleEraseCommand(n, 3), "0000"},
            {0x0012AB34, servicecmd::singleEraseCommand(n, std::nullopt), "0800"},
            {0x0012AB34, servicecmd::singleWriteCommand(SingleForm::TypeNumber, 1, n, true), "0000"},
            {0x0012AB34, servicecmd::singleEraseCommand(n, std::nullopt), "0000"},
            {0x0012AB34, servicecmd::singleWriteCommand(SingleForm::TypeNumber, 0, n, false), "0300"},
            {0x0012AB34, QStringLiteral("0601"), "0000"},
            // A controller on its own adapter keeps its own memory.
            {0x00C0FFEE, servicecmd::singleWriteCommand(SingleForm::TypeAndNumber, 2, n, true), "0000"},
            {0x00C0FFEE, servicecmd::singleWriteCommand(SingleForm::TypeAndNumber, 2, n, true), "0600"},
            {0x0012AB34, servicecmd::singleWriteCommand(SingleForm::TypeAndNumber, 2, n, true), "0000"},
        };
        for (const Step &s : steps) {
            const QString answer = link.ex.sendCommand(s.command, 2000, s.serial).toHex();
            // Every answer, for either device, must start with FD04 and the serial it was sent to.
            QVERIFY2(answer.startsWith(QStringLiteral("FD04") + serialText(s.serial)), qPrintable(s.command + " -> " + answer));
            QCOMPARE(tagValueText(0x04, answer, false), s.result);
        }
    }
};

QTEST_MAIN(TestServiceKeys)
#include "tst_servicekeys.moc"
