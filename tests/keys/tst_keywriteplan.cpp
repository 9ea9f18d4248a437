// The plan of a key-memory write: groups, drops, limits, sorting, batches and
// the commands as they are sent; and the time a running write has left.

#include "hexcodec.h"
#include "keycrc.h"
#include "keyrows.h"
#include "keywriteplan.h"
#include "keywriteprogress.h"
#include "protocol.h"

#include <QtTest>
#include <algorithm>

using namespace kesta;
using namespace kesta::keys;

namespace {

// Device types passed to planKeyWrite. The door device keeps cards and system keys. The radio
// device also keeps fobs and system radio fobs, as the expected shapes below show.
constexpr int kDoor = proto::type::DoorAp;
constexpr int kRadio = proto::type::Radio;

// Builds a key table from the compact row descriptions that test::keyRows parses, so each case can
// state its table in one short string.
std::vector<KeyEntry> rows(const QString &description) { return test::keyRows(description); }

// The commands in short: E erase, S system key, s system radio fob,
// B<n>g<group> a batch of cards, C its closing command, R<n>g<group> a batch
// of radio fobs, c its closing command.
QString shape(const KeyWritePlan &plan)
{
    // Commands are joined with single spaces in plan order. An empty table therefore gives just
    // "E".
    QStringList out;
    for (const KeyCommand &c : plan.commands) {
        switch (c.kind) {
        case KeyCommandKind::Erase: out << "E"; break;
        case KeyCommandKind::SystemKey: out << "S"; break;
        case KeyCommandKind::SystemRadioFob: out << "s"; break;
        case KeyCommandKind::KeyBatch: out << QStringLiteral("B%1g%2").arg(c.keyCount).arg(c.crcGroup); break;
        case KeyCommandKind::KeyBatchClose: out << "C"; break;
        case KeyCommandKind::RadioBatch: out << QStringLiteral("R%1g%2").arg(c.keyCount).arg(c.crcGroup); break;
        case KeyCommandKind::RadioBatchClose: out << "c"; break;
        }
    }
    return out.join(u' ');
}

// The numbers a batch command carries, in order.
std::vector<quint64> batchNumbers(const KeyCommand &c, const QString &prefix)
{
    // Cards carry 8-byte numbers and radio fobs carry 4-byte numbers. Each number takes width * 2
    // hex characters.
    const int width = c.kind == KeyCommandKind::RadioBatch ? 4 : 8;
    // Skips the 4-character command head, then the prefix, then the 4-character kind-and-length
    // field. For "0B0108080100000000000000", the body is "0100000000000000".
    const QString body = c.text.mid(4 + prefix.size() + 4);
    std::vector<quint64> out;
    for (qsizetype at = 0; at < body.size(); at += width * 2)
        out.push_back(quint64(numberFromHex(reverseHexBytes(body.mid(at, width * 2)))));
    return out;
}

} // namespace

// Registers AccessPoint so it can be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(kesta::AccessPoint)

class TestKeyWritePlan : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a table, a device and an access point, then the expected command shape and
    // the count of dropped keys.
    void batches_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("device");
        QTest::addColumn<AccessPoint>("ap");
        QTest::addColumn<QString>("commands");
        QTest::addColumn<int>("dropped");
        const auto none = AccessPoint::Whole, ap1 = AccessPoint::First, ap2 = AccessPoint::Second;
        // With the whole device, a batch holds at most 6 cards, so 7 keys become 6 + 1.
        QTest::newRow("7 keys of one group") << "1@0*7" << kDoor << none << "E B6g0 B1g0 C" << 0;
        // The access-point prefix leaves room for only 5 cards per batch, so 7 keys split as 5 +
        // 2.
        QTest::newRow("7 keys, access point 2") << "1@0*7" << kDoor << ap2 << "E B5g0 B2g0 C" << 0;
        QTest::newRow("7 keys, access point 1 has no prefix") << "1@0*7" << kDoor << ap1 << "E B6g0 B1g0 C" << 0;
        // Batches go in ascending group order. Group 3 comes first even though it follows group 5
        // in the table.
        QTest::newRow("groups 3, 3 and 5") << "1@5*1 1@3*2" << kDoor << none << "E B2g3 B1g5 C" << 0;
        // A group never shares a batch. Twelve keys of group 9 fill two batches of 6, after the
        // single batch for group 2.
        QTest::newRow("full batches then a new group") << "1@9*12 1@2*6" << kDoor << none << "E B6g2 B6g9 B6g9 C" << 0;
        // Radio batches hold at most 13 fobs, or 12 with the prefix in the next row. So 14 becomes
        // 13 + 1, and 13 with the prefix becomes 12 + 1.
        QTest::newRow("radio fobs") << "8@2*14" << kRadio << none << "E R13g2 R1g2 c" << 0;
        QTest::newRow("radio fobs with the prefix") << "8@2*13" << kRadio << ap2 << "E R12g2 R1g2 c" << 0;
        // The radio device drops code 2 (one key) and keeps codes 9 and 10 as three system radio
        // fobs. Cards come before fobs, each with its own closing command.
        QTest::newRow("radio controller, all groups")
            << "2*1 9*2 1@1*1 10*1 8@4*1" << kRadio << none << "E s s s B1g1 C R1g4 c" << 1;
        // The door drops the three code-8 fobs and the one code-10 fob, 4 in all. It keeps code 3
        // as system keys.
        QTest::newRow("door drops radio types")
            << "3*2 8@1*3 1@7*1 10*1" << kDoor << none << "E S S B1g7 C" << 4;
        QTest::newRow("other codes are ordinary keys") << "0@4*1 11@4*1" << kDoor << none << "E B2g4 C" << 0;
        QTest::newRow("empty table: erase only") << "" << kDoor << none << "E" << 0;
    }
    void batches()
    {
        QFETCH(QString, table);
        QFETCH(int, device);
        QFETCH(AccessPoint, ap);
        QFETCH(QString, commands);
        QFETCH(int, dropped);
        // The name given here is only used in log lines, which another test checks.
        const KeyWritePlan plan = planKeyWrite(rows(table), device, ap, QStringLiteral("Д"));
        QVERIFY(!plan.refused());
        QCOMPARE(shape(plan), commands);
        QCOMPARE(plan.dropped, dropped);
        // A drop notice appears exactly when something was dropped. Its text carries the count.
        QCOMPARE(plan.dropNotice.has_value(), dropped > 0);
        if (dropped > 0)
            QCOMPARE(*plan.dropNotice,
                     QStringLiteral("Обнаружены непподерживые данным устройство типы ключей.\r\nДанный ключи, в "
                                    "количестве %1, не будут загружены в устройство")
                         .arg(dropped));
        int keys = 0;
        // Access point 1 and the whole device send no prefix. For them the startsWith check below
        // is always true.
        const QString prefix = ap == AccessPoint::Second ? QStringLiteral("200102") : QString();
        for (const KeyCommand &c : plan.commands) {
            keys += c.keyCount;
            // The prefix, when present, sits right after the first four characters of every
            // command, erase and closing commands included.
            QVERIFY2(c.text.mid(4).startsWith(prefix), qPrintable(c.text));
        }
        // The progress bar's maximum is the sum of keyCount over all commands, so erase and
        // closing commands must add zero.
        QCOMPARE(plan.progressMaximum, keys);
    }

    void commandTexts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("device");
        QTest::addColumn<AccessPoint>("ap");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("system key 1, Закрыто")
            << "4=1" << kDoor << AccessPoint::Whole << QStringList{"0701", "06010609040100000000000000"};
        QTest::newRow("system key, access point 2")
            << "2=258" << kDoor << AccessPoint::Second
            << QStringList{"0701200102", "06012001020609020201000000000000"};
        QTest::newRow("system radio fob")
            << "10=1" << kRadio << AccessPoint::Whole << QStringList{"0701", "060106050A01000000"};
        QTest::newRow("one card")
            << "1=1" << kDoor << AccessPoint::Whole << QStringList{"0701", "0B0108080100000000000000", "0B01"};
        QTest::newRow("one radio fob, access point 2")
            << "8=4294967295" << kRadio << AccessPoint::Second
            << QStringList{"0701200102", "0B01200102" "0D04" "FFFFFFFF", "0B01200102"};
    }
    void commandTexts()
    {
        QFETCH(QString, table);
        QFETCH(int, device);
        QFETCH(AccessPoint, ap);
        QFETCH(QStringList, texts);
        const KeyWritePlan plan = planKeyWrite(rows(table), device, ap, QString());
        QStringList got;
        for (const KeyCommand &c : plan.commands) {
            got << c.text;
            // Only the erase gets the longer 5000 ms timeout. Every other command waits 2000 ms.
            QCOMPARE(c.timeoutMs, c.kind == KeyCommandKind::Erase ? 5000 : 2000);
        }
        QCOMPARE(got, texts);
    }

    // Batches hold one group each, in order of group and then of the bytes as
    // sent; no key is lost or repeated.
    void sortedByGroupThenWireBytes()
    {
        std::vector<KeyEntry> table;
        // A fixed seed keeps the random table the same on every run.
        QRandomGenerator rng(7);
        for (int i = 0; i < 600; ++i)
            table.push_back({rng.generate64() >> (i % 40), 1, {}});
        for (int i = 0; i < 300; ++i)
            table.push_back({rng.generate() >> (i % 20), 8, {}});
        for (const AccessPoint ap : {AccessPoint::Whole, AccessPoint::Second}) {
            const QString prefix = ap == AccessPoint::Second ? QStringLiteral("200102") : QString();
            // The radio device is used so that both cards (code 1) and fobs (code 8) stay in the
            // plan.
            const KeyWritePlan plan = planKeyWrite(table, kRadio, ap, QString());
            QVERIFY(!plan.refused());
            std::vector<Akey> cards, fobs;
            for (const KeyCommand &c : plan.commands) {
                if (c.kind != KeyCommandKind::KeyBatch && c.kind != KeyCommandKind::RadioBatch)
                    continue;
                const bool radio = c.kind == KeyCommandKind::RadioBatch;
                // This is the largest allowed batch size for this kind and prefix, as in the
                // batches cases.
                const int most = radio ? (prefix.isEmpty() ? 13 : 12) : (prefix.isEmpty() ? 6 : 5);
                const std::vector<quint64> numbers = batchNumbers(c, prefix);
                QCOMPARE(int(numbers.size()), c.keyCount);
                QVERIFY(c.keyCount >= 1 && c.keyCount <= most);
                // The length byte counts bytes, not keys. Six cards give 48 bytes and three fobs
                // give 12.
                QCOMPARE(c.text.mid(4 + prefix.size(), 4),
                         QString(radio ? "0D" : "08") + byteText(quint8(c.keyCount * (radio ? 4 : 8))));
                for (quint64 n : numbers) {
                    // Every number in a batch must fall in the group that the batch declares.
                    QCOMPARE(int(keyCrcGroup(n, radio ? 4 : 8)), c.crcGroup);
                    (radio ? fobs : cards).push_back({quint8(c.crcGroup), n});
                }
            }
            // Checks the collected order with the same comparison the planner is expected to use:
            // group first, then number.
            for (const auto *list : {&cards, &fobs})
                QVERIFY(std::is_sorted(list->begin(), list->end(), [](const Akey &a, const Akey &b) {
                    return keyWriteOrderLess(a.crc, a.id, b.crc, b.id);
                }));
            QCOMPARE(int(cards.size()), 600);
            QCOMPARE(int(fobs.size()), 300);
            std::vector<quint64> sent, had;
            for (const Akey &k : cards)
                sent.push_back(k.id);
            // The first 600 table rows are the cards. Sorting both lists compares them as
            // multisets, which catches a lost or repeated key.
            for (int i = 0; i < 600; ++i)
                had.push_back(table[size_t(i)].number);
            std::sort(sent.begin(), sent.end());
            std::sort(had.begin(), had.end());
            QVERIFY(sent == had);
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("device");
        QTest::addColumn<AccessPoint>("ap");
        QTest::addColumn<QString>("refusal"); // "" when the plan goes ahead
        const auto none = AccessPoint::Whole, ap1 = AccessPoint::First, ap2 = AccessPoint::Second;
        const QString crc = QStringLiteral("Количество обычных ключей (%1) превысило допустимое значение по CRC.");
        const QString total = QStringLiteral("Количество обычных ключей (%1) превысило допустимое значение.");
        // 869 keys in group 0 still pass.
        QTest::newRow("869 in one group pass") << "1@0*869" << kDoor << none << "";
        QTest::newRow("2604 in one group pass") << "1@6*2604" << kDoor << none << "";
        // One more than the 2604 that pass in a group triggers the per-CRC refusal.
        QTest::newRow("2605 in one group fail") << "1@6*2605" << kDoor << none << crc.arg(2605);
        // Neither group alone exceeds 2604, yet the refusal still fires. The count it reports is
        // the sum, 1700 + 1773 = 3473.
        QTest::newRow("overflow shared by groups") << "1@1*1700 1@2*1773" << kDoor << none << crc.arg(3473);
        // With an access point, the per-group limit is half: 1302 pass and 1303 fail. Access point
        // 1 is bound by the same limit.
        QTest::newRow("access point: 1302 pass") << "1@3*1302" << kDoor << ap2 << "";
        QTest::newRow("access point: 1303 fail") << "1@3*1303" << kDoor << ap2 << crc.arg(1303);
        QTest::newRow("access point 1 has the same limits") << "1@3*1303" << kDoor << ap1 << crc.arg(1303);
        // These rows carry no group. They are refused on the total instead: 15625 for the whole
        // device and 7813 per access point.
        QTest::newRow("whole: 15625 fail") << "1*15625" << kDoor << none << total.arg(15625);
        QTest::newRow("access point: 7813 fail") << "1*7813" << kDoor << ap2 << total.arg(7813);
        QTest::newRow("101 system keys, door")
            << "2*50 7*51" << kDoor << none
            << "Количество системных ключей не может превышать 100.\r\nТекущее количество системных ключей: 101";
        // Limits apply only to keys the device keeps. The radio device drops code 2, so 101 of
        // them do not count.
        QTest::newRow("101 system keys dropped by a radio controller") << "2*101 1*5" << kRadio << none << "";
        QTest::newRow("101 system radio fobs, radio controller")
            << "9*1 10*100" << kRadio << none
            << "Количество системных радиобрелоков не может превышать 100.\r\nТекущее количество системных "
               "радиобрелоков: 101";
        QTest::newRow("101 system radio fobs dropped by a door") << "10*101" << kDoor << none << "";
        // Code 9 at 4294967295 is accepted. Of the two larger numbers, only the first in the
        // table, 5000000000, is named.
        QTest::newRow("radio number beyond 32 bits")
            << "1*1 9=4294967295 10=5000000000 8=6000000000" << kRadio << none
            << "Номер радиобрелока 5000000000 больше 4294967295 и не может быть записан в контроллер.\r\n"
               "Исправьте номер в таблице ключей; запись не выполнялась.";
        QTest::newRow("radio fob beyond 32 bits") << "8=4294967296" << kRadio << ap2
            << "Номер радиобрелока 4294967296 больше 4294967295 и не может быть записан в контроллер.\r\n"
               "Исправьте номер в таблице ключей; запись не выполнялась.";
        // The 32-bit check only applies to fobs that are kept. A door drops code 8 before the
        // check.
        QTest::newRow("beyond 32 bits but dropped by a door") << "8=4294967296 1*1" << kDoor << none << "";
        // Cards may use the full 64-bit range.
        QTest::newRow("card beyond 32 bits") << "1=18446744073709551615" << kRadio << none << "";
    }
    void refusals()
    {
        QFETCH(QString, table);
        QFETCH(int, device);
        QFETCH(AccessPoint, ap);
        QFETCH(QString, refusal);
        const KeyWritePlan plan = planKeyWrite(rows(table), device, ap, QString());
        if (refusal.isEmpty()) {
            QVERIFY2(!plan.refused(), qPrintable(plan.refusal ? plan.refusal->text : QString()));
            // A plan that goes ahead always starts with the erase.
            QCOMPARE(plan.commands.front().kind, KeyCommandKind::Erase);
            return;
        }
        QVERIFY(plan.refused());
        QCOMPARE(plan.refusal->text, refusal);
        QCOMPARE(plan.refusal->reason, KeyPlanRefusal::Reason::KeyTable);
        // A refused plan sends nothing, so the device keeps its old keys.
        QVERIFY(plan.commands.empty()); // nothing, not even the erase
    }

    void converterRefused()
    {
        // The converter device type is refused as not applicable, whatever the table holds.
        const KeyWritePlan plan = planKeyWrite(rows("1*3"), proto::type::Converter, AccessPoint::Whole, {});
        QVERIFY(plan.refused());
        QCOMPARE(plan.refusal->text, QStringLiteral("Операция не применима к выбранному устройству"));
        QCOMPARE(plan.refusal->reason, KeyPlanRefusal::Reason::NotApplicable);
        QVERIFY(plan.commands.empty());
    }

    void dropNoticeComesWithARefusal()
    {
        // Dropping is reported even when the plan is refused. The two code-8 fobs count as
        // dropped, while the 101 system keys cause the refusal.
        const KeyWritePlan plan = planKeyWrite(rows("8*2 2*101"), kDoor, AccessPoint::Whole, {});
        QVERIFY(plan.refused());
        QVERIFY(plan.dropNotice.has_value());
        QCOMPARE(plan.dropped, 2);
    }

    void logLines_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("device");
        QTest::addColumn<AccessPoint>("ap");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("door, access point 2")
            << "1@2*7 2*2 9*1 8*1" << kDoor << AccessPoint::Second << "Вход %1"
            << QStringList{"Удаляем все ключи из контроллера \"Вход %1\" - ТД#2",
                           "Выполнено",
                           "Записываем системные ключи в контроллер \"Вход %1\" - ТД#2",
                           "Выполнено: записано системных ключей - 2",
                           "Записываем обычные ключи в контроллер \"Вход %1\" - ТД#2",
                           "Выполнено: записано обычных ключей - 7"};
        QTest::newRow("radio controller")
            << "10*1 8*2" << kRadio << AccessPoint::Whole << "Шлагбаум"
            << QStringList{"Удаляем все ключи из контроллера \"Шлагбаум\"",
                           "Выполнено",
                           "Записываем системные радиобрелоки в контроллер \"Шлагбаум\"",
                           "Выполнено: записано системных радиобрелоков - 1",
                           "Записываем радиобрелоки в контроллер \"Шлагбаум\"",
                           "Выполнено: записано радиобрелоков - 2"};
    }
    void logLines()
    {
        QFETCH(QString, table);
        QFETCH(int, device);
        QFETCH(AccessPoint, ap);
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        const KeyWritePlan plan = planKeyWrite(rows(table), device, ap, name);
        QStringList got;
        for (const KeyCommand &c : plan.commands)
            got << c.logBefore << c.logAfter;
        // Commands without a log line contribute empty strings, which are removed before the
        // comparison.
        got.removeAll(QString());
        QCOMPARE(got, lines);
        // The counting line does not depend on any plan.
        QCOMPARE(countingKeysLogLine(), QStringLiteral("Подсчитываем ключи для загрузки"));
    }

    // System keys and fobs keep table order; they are not sorted.
    void singlesInTableOrder()
    {
        const KeyWritePlan plan = planKeyWrite(rows("9=30 10=10 9=20"), kRadio, AccessPoint::Whole, {});
        QCOMPARE(plan.commands.size(), size_t(4));
        // Index 0 is the erase. The singles follow it as 30, 10, 20, unsorted.
        QCOMPARE(plan.commands[1].number, quint64(30));
        QCOMPARE(plan.commands[2].number, quint64(10));
        QCOMPARE(plan.commands[3].number, quint64(20));
        // Compared with the text for number 1, only the low-byte-first number field changes, from
        // 01000000 to 0A000000.
        QCOMPARE(plan.commands[2].text, QStringLiteral("060106050A0A000000"));
    }

    // The time left comes from the rate since the first acknowledged keys (the
    // erase before them does not count), once a second of writing has passed.
    void timeLeft_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("reports"); // milliseconds since the start, keys written; pairs
        QTest::addColumn<QString>("text");
        QTest::newRow("erasing") << 15000 << QList<int>{} << "записано 0 из 15000";
        QTest::newRow("first batch after a 3 s erase") << 15000 << QList<int>{3000, 6} << "записано 6 из 15000";
        // Only 900 ms have passed since the first acknowledged batch at 3000 ms, so no estimate is
        // shown yet.
        QTest::newRow("under a second of writing") << 15000 << QList<int>{3000, 6, 3900, 210} << "записано 210 из 15000";
        // 230 keys a second from 3.0 s on: 14764 keys take 64.2 s.
        QTest::newRow("rate without the erase")
            << 15000 << QList<int>{3000, 6, 4000, 236} << "записано 236 из 15000, осталось ≈ 01:05";
        // From (3000 ms, 6) to (63000, 7006), the rate is 7000 keys in 60 s. The remaining 7994
        // keys take 68.5 s, shown as 01:09.
        QTest::newRow("slowing down") << 15000 << QList<int>{3000, 6, 4000, 236, 63000, 7006}
                                      << "записано 7006 из 15000, осталось ≈ 01:09";
        // One key per second leaves 99998 s, which is 27 h 46 min 38 s. The hours field appears
        // only when needed.
        QTest::newRow("hours") << 100000 << QList<int>{0, 1, 1000, 2} << "записано 2 из 100000, осталось ≈ 27:46:38";
        // With all keys written, the remaining time is zero.
        QTest::newRow("done") << 40 << QList<int>{10, 6, 2000, 40} << "записано 40 из 40, осталось ≈ 00:00";
    }
    void timeLeft()
    {
        QFETCH(int, total);
        QFETCH(QList<int>, reports);
        QFETCH(QString, text);
        qint64 now = 0;
        // The estimate reads time only through this clock, so the test controls "now" directly.
        KeyWriteEstimate estimate([&now] { return now; });
        estimate.start(total);
        // Reports are read in pairs: the time, then the keys written so far.
        for (qsizetype i = 0; i + 1 < reports.size(); i += 2) {
            now = reports.at(i);
            estimate.update(reports.at(i + 1));
        }
        now += 5000; // the text is of the last report, not of the time it is asked
        QCOMPARE(estimate.text(), text);
    }
};

// Runs the tests without creating a Qt application object.
QTEST_APPLESS_MAIN(TestKeyWritePlan)
#include "tst_keywriteplan.moc"
