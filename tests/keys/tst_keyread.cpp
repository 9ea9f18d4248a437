// Reading a controller's key memory without a device: the key blocks of its
// answers, and what the key table holds afterwards.

#include "keyblockdecoder.h"
#include "keymerge.h"
#include "taglist.h"

#include <QtTest>

using namespace kesta::keys;

namespace {

// "type:number,type:number" for short comparisons.
QString text(const TAkeyList &keys)
{
    QStringList parts;
    for (const Akey &k : keys)
        parts << QStringLiteral("%1:%2").arg(k.crc).arg(k.id);
    return parts.join(u',');
}

QString text(const std::vector<KeyEntry> &rows)
{
    QStringList parts;
    for (const KeyEntry &r : rows)
        parts << QStringLiteral("%1:%2").arg(r.type).arg(r.number) + (r.note.isEmpty() ? QString() : u'/' + r.note);
    return parts.join(u',');
}

// "type:number[/note],…" back into rows or keys.
std::vector<KeyEntry> rowsOf(const QString &s)
{
    std::vector<KeyEntry> rows;
    for (const QString &p : s.split(u',', Qt::SkipEmptyParts)) {
        const QString main = p.section(u'/', 0, 0);
        rows.push_back({main.section(u':', 1).toULongLong(), quint8(main.section(u':', 0, 0).toUInt()),
                        p.section(u'/', 1)});
    }
    return rows;
}

TAkeyList keysOf(const QString &s)
{
    TAkeyList keys;
    for (const KeyEntry &r : rowsOf(s))
        keys.push_back({r.type, r.number});
    return keys;
}

} // namespace

class TestKeyRead : public QObject
{
    Q_OBJECT
private slots:
    void decode_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("isBlock");
        QTest::addColumn<QString>("keys");
        // Cards: L/8 numbers of 8 bytes, least significant byte first.
        QTest::newRow("08 two cards") << "0810" "0100000000000000" "3930000000000000" << true << "1:1,1:12345";
        QTest::newRow("08 largest card") << "0808" "FFFFFFFFFFFFFFFF" << true << "1:18446744073709551615";
        QTest::newRow("08 remainder dropped") << "080C" "0200000000000000" "01020304" << true << "1:2";
        QTest::newRow("08 cut short") << "0810" "0300000000000000" "0400" << true << "1:3";
        QTest::newRow("08 length below data") << "0808" "0500000000000000" "0600000000000000" << true << "1:5";
        QTest::newRow("08 empty") << "0800" << true << "";
        QTest::newRow("08 no length byte") << "08" << true << "";
        // Radio fobs: L/4 numbers of 4 bytes.
        QTest::newRow("0D two fobs") << "0D08" "01000000" "FFFFFFFF" << true << "8:1,8:4294967295";
        QTest::newRow("0d lower case") << "0d04" "0a000000" << true << "8:10";
        QTest::newRow("0D remainder dropped") << "0D06" "07000000" "0800" << true << "8:7";
        // Typed records: 06, length, type, number; the first record's length
        // byte decides the size of all.
        QTest::newRow("06 fob and master fob") << "060508" "01000000" "060509" "02000000" << true << "8:1,9:2";
        QTest::newRow("06 system keys") << "060904" "0100000000000000" "060907" "0000000000000001" << true
                                        << "4:1,7:72057594037927936";
        QTest::newRow("06 length 15 counts as 5") << "061509" "03000000" << true << "9:3";
        QTest::newRow("06 other length is 11 bytes") << "060A02" "0400000000000000" << true << "2:4";
        QTest::newRow("06 record size from first only") << "060503" "05000000" "06090A" "09060000" << true
                                                         << "3:5,10:1545";
        QTest::newRow("06 remainder dropped") << "060902" "0900000000000000" "0609" << true << "2:9";
        QTest::newRow("06 type kept as sent") << "0605FF" "0B000000" << true << "255:11";
        QTest::newRow("06 alone") << "06" << true << "";
        // The kind is the low digit of the first byte.
        QTest::newRow("18 counts as cards") << "1808" "0C00000000000000" << true << "1:12";
        // Not key blocks: the final answer, nothing, stray text.
        QTest::newRow("final answer") << "04020000" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("non-hex stops the numbers") << "0810" "0D00000000000000" "0E0000000000000Z" << true << "1:13";
    }
    void decode()
    {
        QFETCH(QString, content);
        QFETCH(bool, isBlock);
        QFETCH(QString, keys);
        const QByteArray bytes = kesta::TagList::fromHex(content).bytes();
        QCOMPARE(isKeyBlock(bytes), isBlock);
        TAkeyList list{{1, 999}}; // keys are appended to what is there
        const int n = decodeKeyBlock(bytes, list);
        QCOMPARE(n, int(list.size()) - 1);
        list.erase(list.begin());
        QCOMPARE(text(list), keys);
    }

    void merge_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("merging");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("duplicates");
        QTest::addColumn<int>("conflicts");
        QTest::addColumn<int>("added");

        QTest::newRow("master card meets ordinary key")
            << "1:100" << "7:100/boss" << true << "1:100" << 1 << 1 << 0;
        QTest::newRow("notes go, one key added")
            << "1:200,1:300" << "1:100/a,1:200/b" << true << "1:100,1:200,1:300" << 1 << 0 << 1;
        QTest::newRow("clearing shows a number twice")
            << "1:5,1:5,8:3" << "" << false << "8:3,1:5,1:5" << 0 << 0 << 3;
        QTest::newRow("clearing ignores the table")
            << "1:9" << "1:1/x" << false << "1:9" << 0 << 0 << 1;
        QTest::newRow("sorted unsigned")
            << "1:18446744073709551615,1:2" << "1:9223372036854775808" << true
            << "1:2,1:9223372036854775808,1:18446744073709551615" << 0 << 0 << 2;
        // Three equal numbers: the controller's key comes first and is kept;
        // each neighbouring pair is compared with the types as read.
        QTest::newRow("three equal, controller first")
            << "2:5" << "1:5,7:5" << true << "1:5" << 2 << 2 << 0;
        QTest::newRow("three equal, only the later pair differs")
            << "3:5" << "3:5,7:5" << true << "3:5" << 2 << 1 << 0;
        QTest::newRow("three equal, first pair differs")
            << "3:5" << "7:5,3:5" << true << "1:5" << 2 << 2 << 0;
        QTest::newRow("controller repeats a number")
            << "4:6,4:6" << "1:1" << true << "1:1,4:6" << 1 << 0 << 1;
        // A card and a radio fob of one number are two keys: nothing is merged.
        QTest::newRow("table holds card and fob of one number")
            << "1:7" << "1:555,8:555" << true << "1:7,1:555,8:555" << 0 << 0 << 1;
        QTest::newRow("controller's fob beside the table's card")
            << "8:555,1:556" << "1:555" << true << "1:555,8:555,1:556" << 0 << 0 << 2;
        // Fobs of one number merge; of different types they become a plain
        // radio fob, not a card (counted apart from the cards' conflicts).
        QTest::newRow("fob and master fob of one number")
            << "9:555" << "8:555,7:555" << true << "7:555,8:555" << 1 << 0 << 0;
    }
    void merge()
    {
        QFETCH(QString, controller);
        QFETCH(QString, table);
        QFETCH(bool, merging);
        QFETCH(QString, rows);
        QFETCH(int, duplicates);
        QFETCH(int, conflicts);
        QFETCH(int, added);
        const KeyMergeResult r = mergeReadKeys(keysOf(controller), rowsOf(table),
                                               merging ? KeyReadMode::Merging : KeyReadMode::Clearing);
        QVERIFY(r.tableReplaced);
        QCOMPARE(text(r.rows), rows);
        QCOMPARE(r.read, int(keysOf(controller).size()));
        QCOMPARE(r.duplicates, duplicates);
        QCOMPARE(r.typeConflicts, conflicts);
        QCOMPARE(r.added, added);
    }

    void nothingRead()
    {
        const auto table = rowsOf(QStringLiteral("1:1/kept"));
        const KeyMergeResult merged = mergeReadKeys({}, table, KeyReadMode::Merging);
        QVERIFY(!merged.tableReplaced); // the table keeps its rows and notes
        QCOMPARE(merged.read, 0);
        QCOMPARE(merged.added, 0);
        const KeyMergeResult cleared = mergeReadKeys({}, table, KeyReadMode::Clearing);
        QVERIFY(cleared.tableReplaced);
        QVERIFY(cleared.rows.empty());
        QCOMPARE(cleared.logLines(QStringLiteral("Дверь"), QString()),
                 QStringList{"Ключи в кол-ве 0 считаны из контроллера \"Дверь\". Добавлено новых ключей в таблицу: 0"});
    }

    void logLines()
    {
        const KeyMergeResult r = mergeReadKeys(keysOf("1:100,1:200,0:300"), rowsOf("7:100"), KeyReadMode::Merging);
        QCOMPARE(r.unknownTypes, 1);
        QCOMPARE(text(r.rows), QStringLiteral("1:100,1:200,1:300"));
        // A name holding "%1" is taken as it stands.
        QCOMPARE(r.logLines(QStringLiteral("Вход %1"), QStringLiteral(" - ТД#2")),
                 (QStringList{"Ключи в кол-ве 3 считаны из контроллера \"Вход %1\" - ТД#2. Добавлено новых ключей в "
                              "таблицу: 2",
                              "Дубликатов ключей разного типа: 1. Ключам присвоен тип \"обычный ключ\"",
                              "Ключей неизвестного типа: 1. Ключам присвоен тип \"обычный ключ\""}));
    }
};

QTEST_APPLESS_MAIN(TestKeyRead)
#include "tst_keyread.moc"
