// The widget-free key table: key types and the type list, number limits,
// the compact rows and their sorting, the filter view, the search, and where
// the table's keys came from.

#include "keypattern.h"
#include "keystore.h"
#include "keytablemodel.h"
#include "keytablesource.h"
#include "keytypes.h"
#include "protocol.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>

using namespace kesta;
using namespace kesta::keys;

namespace {

using Cell = KeyTableModel::Cell;

QString cell(const KeyTableModel &m, int row, int col)
{
    // Reads the display text of one model cell through the default display role, so the checks see
    // exactly what the table shows.
    return m.index(row, col).data().toString();
}

// One key of each type 1..10, number 100 + type, note "n<type>".
std::vector<KeyEntry> oneOfEach()
{
    std::vector<KeyEntry> v;
    for (quint8 t = 1; t <= 10; ++t)
        v.push_back({quint64(100 + t), t, QStringLiteral("n%1").arg(t)});
    return v;
}

// Copies the store's numbers in row order, so one comparison checks both the contents and the
// order of a table.
std::vector<quint64> numbers(const KeyStore &s)
{
    std::vector<quint64> v;
    for (qsizetype i = 0; i < s.size(); ++i)
        v.push_back(s.number(i));
    return v;
}

} // namespace

// Lets QTest data columns and QFETCH carry AccessPoint values, which otherKeyMemory_data needs.
Q_DECLARE_METATYPE(kesta::AccessPoint)

class TestKeyTable : public QObject
{
    Q_OBJECT
private slots:
    // Each slot ending in _data fills the rows that QtTest runs through the slot of the same name
    // that follows it.
    void typeNamesAndFamilies();
    void typeListByDevice_data();
    void typeListByDevice();
    void numberLimits_data();
    void numberLimits();
    void decimalText();
    void sortsAreStable_data();
    void sortsAreStable();
    void sortedPlaceAgreesWithStableSort();
    void largeNumberSortIsStable();
    void repeatedNumbersDropped();
    void familyConflicts_data();
    void familyConflicts();
    void modelColumns();
    void filterCounts_data();
    void filterCounts();
    void editsUnderFilter();
    void addAndChangeKeepSortedTable();
    void servicesAndSortState();
    void pattern_data();
    void pattern();
    void findOrder();
    void sourceFollowsTheTable();
    void otherKeyMemory_data();
    void otherKeyMemory();
};

void TestKeyTable::typeNamesAndFamilies()
{
    const QStringList names = {"Обычный ключ",
                               "Системный ключ «Контроль»",
                               "Системный ключ «Открыто»",
                               "Системный ключ «Закрыто»",
                               "Системный ключ «Контроль/Открыто»",
                               "Системный ключ «Контроль/Закрыто»",
                               "Мастер-карта",
                               "Радиобрелок",
                               "Мастер-радиобрелок",
                               "Системный радиобрелок"};
    // Codes 1 to 10 each have a name; 0 and 11 lie outside the range and must give an empty name.
    for (int code = 1; code <= 10; ++code)
        QCOMPARE(keyTypeName(code), names[code - 1]);
    QVERIFY(keyTypeName(0).isEmpty());
    QVERIFY(keyTypeName(11).isEmpty());
    for (int code = 1; code <= 10; ++code) {
        QCOMPARE(isRadioType(code), code >= 8);
        QCOMPARE(isCardType(code), code <= 7);
        // Card numbers allow 20 digits, enough for the largest quint64, 18446744073709551615;
        // radio types allow 10, enough for 4294967295.
        QCOMPARE(numberDigits(code), code >= 8 ? 10 : 20);
    }
    // Families split between 7 and 8: 1 and 7 share one, 8 and 10 share another, 7 and 8 do not,
    // and 11 belongs to none.
    QVERIFY(sameFamily(1, 7) && sameFamily(8, 10) && !sameFamily(7, 8) && !sameFamily(1, 11));
}

void TestKeyTable::typeListByDevice_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<QList<int>>("refused");
    // With no device all ten types are offered and none is refused; the radio controller offers 1
    // and 8 to 10; the door controller and the hub offer only card types.
    QTest::newRow("no device") << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << QList<int>{};
    QTest::newRow("radio controller") << int(proto::type::Radio) << QList<int>{1, 8, 9, 10}
                                      << QList<int>{2, 3, 4, 5, 6, 7};
    QTest::newRow("door controller") << int(proto::type::DoorAp) << QList<int>{1, 2, 3, 4, 5, 6, 7}
                                     << QList<int>{8, 9, 10};
    QTest::newRow("hub adapter") << int(proto::type::Hub) << QList<int>{1, 2, 3, 4, 5, 6, 7} << QList<int>{8, 9, 10};
}

void TestKeyTable::typeListByDevice()
{
    QFETCH(int, device);
    QFETCH(QList<int>, items);
    QFETCH(QList<int>, refused);
    const std::vector<quint8> list = keyTypeItems(quint16(device));
    QCOMPARE(QList<int>(list.begin(), list.end()), items);
    // A listed code's index is its position in that device's list, so for the radio controller
    // list {1, 8, 9, 10} code 9 gives 2.
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(getKeyTypesIdx(list, quint8(items[i])), i);
    for (int code = 1; code <= 10; ++code) {
        QCOMPARE(deviceTakesKeyType(quint16(device), quint8(code)), !refused.contains(code));
        // A code missing from the list falls back to index 0; for the radio controller, code 5
        // gives 0, the place of the ordinary key.
        if (!items.contains(code))
            QCOMPARE(getKeyTypesIdx(list, quint8(code)), 0);
    }
}

void TestKeyTable::numberLimits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<quint64>("value");
    // The fits column comes from the text check alone, which looks at length, digits and range;
    // value is the parse result, read only when the text fits.
    QTest::newRow("007 card") << "007" << 1 << true << quint64(7);
    QTest::newRow("0 passes the text check") << "0" << 1 << true << quint64(0);
    QTest::newRow("000") << "000" << 1 << true << quint64(0);
    QTest::newRow("empty") << "" << 1 << false << quint64(0);
    QTest::newRow("card max") << "18446744073709551615" << 7 << true << ~quint64(0);
    QTest::newRow("card max + 1") << "18446744073709551616" << 1 << false << quint64(0);
    QTest::newRow("card 20 digits below") << "09999999999999999999" << 1 << true << quint64(9999999999999999999ull);
    // The length limit counts leading zeros: 21 characters are refused even though the value is
    // only 1, while the 20-character "09999999999999999999" fits.
    QTest::newRow("card 21 digits") << "000000000000000000001" << 1 << false << quint64(0);
    QTest::newRow("radio max") << "4294967295" << 8 << true << quint64(4294967295u);
    QTest::newRow("radio max + 1") << "4294967296" << 9 << false << quint64(0);
    QTest::newRow("radio 11 digits") << "00000000001" << 10 << false << quint64(0);
    QTest::newRow("radio 10 digits leading zero") << "0000000005" << 8 << true << quint64(5);
    // 5000000000 is above the radio limit of 4294967295, so type 8 refuses it, while a card type
    // takes the same text.
    QTest::newRow("card number on radio") << "5000000000" << 8 << false << quint64(0);
    QTest::newRow("same on card") << "5000000000" << 1 << true << quint64(5000000000ull);
    QTest::newRow("not digits") << "12a" << 1 << false << quint64(0);
}

void TestKeyTable::numberLimits()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(bool, fits);
    QFETCH(quint64, value);
    QCOMPARE(numberTextFits(text, quint8(type)), fits);
    if (fits)
        QCOMPARE(parseDecimal(text).value_or(99), value);
}

void TestKeyTable::decimalText()
{
    // A fixed seed of 3 makes each run test the same values.
    QRandomGenerator rng(3);
    std::vector<quint64> values = {0, 1, 9, 10, 99, 100, 101, 999, 1000, 4294967295u, ~quint64(0)};
    for (int i = 0; i < 1000; ++i)
        values.push_back(rng.generate64() >> rng.bounded(64));
    for (quint64 v : values) {
        // Twenty characters hold the longest quint64; decimalDigits is given the end of the buffer
        // and returns where the first digit starts, and that span must equal QString::number.
        char16_t buf[20];
        const char16_t *first = decimalDigits(v, buf + 20);
        QCOMPARE(QStringView(first, buf + 20).toString(), QString::number(v));
    }
}

void TestKeyTable::sortsAreStable_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    // The two rows numbered 7 and the one spelled "007" are told apart by their number text, so
    // the lists show how ties are ordered.
    QTest::addColumn<QStringList>("order"); // number texts
    // Rows in table order: 20 "b", 7 "A", 007 (spelled) "a", 100 "", 3 "B", 7 "c".
    QTest::newRow("number") << int(KeyTableModel::ColNumber) << false
                            << QStringList{"3", "7", "007", "7", "20", "100"};
    // Rows with equal numbers keep their table order in descending sorts too: 7, 007, 7 stays as
    // is and is not reversed.
    QTest::newRow("number descending") << int(KeyTableModel::ColNumber) << true
                                       << QStringList{"100", "20", "7", "007", "7", "3"};
    // Notes compare without case: "" (100) comes first, "A" and "a" tie and keep table order (7
    // before 007), then "b" (20), "B" (3), "c" (7).
    QTest::newRow("note, case ignored") << int(KeyTableModel::ColNote) << false
                                        << QStringList{"100", "7", "007", "20", "3", "7"};
    QTest::newRow("note descending") << int(KeyTableModel::ColNote) << true
                                     << QStringList{"7", "20", "3", "7", "007", "100"};
    // Types: 20 Мастер-карта, 7 Обычный, 007 Радиобрелок, 100 Обычный, 3 Мастер-радиобрелок, 7 Системный «Контроль».
    QTest::newRow("type name") << int(KeyTableModel::ColType) << false
                               << QStringList{"20", "3", "7", "100", "007", "7"};
    QTest::newRow("type name descending") << int(KeyTableModel::ColType) << true
                                          << QStringList{"7", "007", "7", "100", "3", "20"};
}

void TestKeyTable::sortsAreStable()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QStringList, order);
    KeyStore s;
    s.append(20, 7, "b");
    s.append(7, 1, "A");
    // The fourth argument is the number's spelling, so this row shows "007" while its number is 7.
    s.append(7, 8, "a", "007");
    s.append(100, 1);
    s.append(3, 9, "B");
    s.append(7, 2, "c");
    KeyTableModel m;
    // The store is moved into the model; the explicit sort call below then decides the row order.
    m.setSortedByNumber(std::move(s));
    m.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    QStringList got;
    for (int r = 0; r < m.rowCount(); ++r)
        got << cell(m, r, KeyTableModel::ColNumber);
    QCOMPARE(got, order);
    // The model reports the column it last sorted by, which servicesAndSortState also relies on.
    QCOMPARE(m.sortColumn(), column);
}

// Moving one added or changed row into place gives what a full stable sort gives.
void TestKeyTable::sortedPlaceAgreesWithStableSort()
{
    QRandomGenerator rng(7);
    for (int round = 0; round < 300; ++round) {
        // round % 3 cycles through the three sort keys and round % 2 alternates the direction, so
        // every six rounds cover all six combinations.
        const auto key = KeyStore::SortKey(round % 3);
        const bool descending = round % 2;
        KeyStore s;
        const int n = 1 + int(rng.bounded(12));
        for (int i = 0; i < n; ++i)
            s.append(rng.bounded(5), quint8(1 + rng.bounded(10)), QString(QChar(u'a' + rng.bounded(3))));
        s.sort(key, descending);
        const qsizetype i = rng.bounded(n);
        // Replacing one row after the sort leaves that row out of place, which is what sortedPlace
        // must correct.
        s.set(i, rng.bounded(5), quint8(1 + rng.bounded(10)), QString(QChar(u'a' + rng.bounded(3))));
        // Tag rows through their check marks to follow them.
        for (qsizetype k = 0; k < s.size(); ++k)
            s.setChecked(k, k == i);
        // A copy sorted in full is the reference; the store moved one row at a time must match it
        // row for row.
        KeyStore full = s;
        full.sort(key, descending);
        const qsizetype at = s.sortedPlace(i, key, descending);
        s.moveRow(i, at);
        // Only the changed row carries a check mark, so finding the mark at the target index
        // proves the right row moved there.
        QVERIFY(s.checked(at));
        for (qsizetype k = 0; k < s.size(); ++k) {
            QCOMPARE(s.number(k), full.number(k));
            QCOMPARE(s.type(k), full.type(k));
            QCOMPARE(s.note(k), full.note(k));
            QCOMPARE(s.checked(k), full.checked(k));
        }
    }
}

// Large tables sort numbers in counting passes; the order is that of a
// stable comparison sort, with equal numbers in their old order. An odd
// count: the two halves sorted apart differ in size.
void TestKeyTable::largeNumberSortIsStable()
{
    QRandomGenerator rng(11);
    KeyStore s;
    // An odd count of 20001 rows gives halves of different sizes; each note holds the row's
    // insertion index, so any reordering of equal numbers shows in the notes.
    for (int i = 0; i < 20001; ++i) {
        quint64 n = rng.generate64();
        if (i % 3 == 0)
            n = rng.bounded(50); // many equal numbers
        else if (i % 3 == 1)
            n >>= rng.bounded(64); // every digit position in play
        s.append(n, quint8(1 + i % 10), QString::number(i));
    }
    for (bool descending : {false, true}) {
        std::vector<KeyEntry> expected = s.entries();
        // The reference compares numbers only; for descending it swaps the operands rather than
        // reversing, so equal numbers keep their original order in both directions.
        std::stable_sort(expected.begin(), expected.end(), [descending](const KeyEntry &a, const KeyEntry &b) {
            return descending ? b.number < a.number : a.number < b.number;
        });
        KeyStore sorted = s;
        sorted.sort(KeyStore::SortKey::Number, descending);
        // Whole entries are compared, so the type and the note, which holds the insertion index,
        // must match as well as the number.
        QVERIFY(sorted.entries() == expected);
    }
}

void TestKeyTable::repeatedNumbersDropped()
{
    // One number in each family, whatever its spelling: the first row stays.
    KeyStore s;
    s.append(7, 1, "first", "007");
    s.append(7, 2);
    s.append(5, 1);
    s.append(7, 8, "fob");
    s.append(7, 9, {}, "07");
    s.append(7, 3, "again");
    // After a stable number sort the rows are 5, then 7 as "first", type 2, the fob, type 9 and
    // "again"; cards and radio types are counted apart.
    s.sort(KeyStore::SortKey::Number, false);
    // Of the three 7 cards only "first" stays, and of the two 7 radio rows only the fob stays, so
    // 3 rows go and 5, 7, 7 remain.
    QCOMPARE(s.dropRepeatedNumbers(), qsizetype(3));
    QCOMPARE(numbers(s), (std::vector<quint64>{5, 7, 7}));
    QCOMPARE(s.numberText(1), QStringLiteral("007"));
    QCOMPARE(s.note(1), QStringLiteral("first"));
    QCOMPARE(s.type(2), quint8(8));
    QCOMPARE(s.note(2), QStringLiteral("fob"));

    // A long run of one number, then another: the first card and the first fob of each.
    KeyStore many;
    const QStringList spellings = {"9", "09", "009"};
    // All 40 rows share number 9 and sit together, with types cycling from 1 to 10; rows where i %
    // 3 is 0 keep the default spelling.
    for (int i = 0; i < 40; ++i)
        many.append(9, quint8(1 + i % 10), QString::number(i), i % 3 ? spellings[i % 3] : QString());
    many.append(10, 10, "last");
    // The first card is row 0 (type 1, note "0"); the first radio row is i = 7, the first with 1 +
    // i % 10 of 8 or more, spelled spellings[1] = "09"; the 38 others go and the 10 row stays.
    QCOMPARE(many.dropRepeatedNumbers(), qsizetype(38));
    QCOMPARE(many.size(), 3);
    QCOMPARE(many.note(0), QStringLiteral("0"));
    QCOMPARE(many.numberText(1), QStringLiteral("09"));
    QCOMPARE(many.note(1), QStringLiteral("7"));
    QCOMPARE(many.type(1), quint8(8));
    QCOMPARE(many.note(2), QStringLiteral("last"));
}

void TestKeyTable::familyConflicts_data()
{
    QTest::addColumn<int>("existingType");
    QTest::addColumn<int>("newType");
    QTest::addColumn<bool>("conflict");
    // A conflict needs the same number within one family: a card beside a radio row numbered 555
    // is allowed, while two cards, or two radio types, clash.
    QTest::newRow("radio row, card added") << 8 << 1 << false;
    QTest::newRow("radio row, master radio added") << 8 << 9 << true;
    QTest::newRow("radio row, system radio added") << 8 << 10 << true;
    QTest::newRow("card row, card added") << 1 << 1 << true;
    QTest::newRow("card row, master card added") << 1 << 7 << true;
    QTest::newRow("system row, radio added") << 3 << 8 << false;
}

void TestKeyTable::familyConflicts()
{
    QFETCH(int, existingType);
    QFETCH(int, newType);
    QFETCH(bool, conflict);
    KeyStore s;
    s.append(1, 1);
    s.append(555, quint8(existingType));
    // The conflict result is the index of the clashing row, here row 1, or nothing at all.
    QCOMPARE(s.findFamilyConflict(555, quint8(newType)), conflict ? std::optional<qsizetype>(1) : std::nullopt);
    // A change to 555 is refused whatever the type, except for the row itself.
    QCOMPARE(s.findNumber(555, 0), std::optional<qsizetype>(1));
    QCOMPARE(s.findNumber(555, 1), std::nullopt);
}

void TestKeyTable::modelColumns()
{
    KeyTableModel m;
    // The tester checks the model's invariants on every change and reports failures through
    // QtTest.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.setRows({{18446744073709551615ull, 7, QStringLiteral("Охрана")}});
    // There are seven columns, but only 1 to 3 have header text.
    QCOMPARE(m.columnCount(), 7);
    const QStringList headers = {"", "Номер ключа", "Тип ключа", "Примечание", "", "", ""};
    for (int c = 0; c < 7; ++c)
        QCOMPARE(m.headerData(c, Qt::Horizontal).toString(), headers[c]);
    QCOMPARE(cell(m, 0, 1), QStringLiteral("18446744073709551615"));
    QCOMPARE(cell(m, 0, 2), QStringLiteral("Мастер-карта"));
    QCOMPARE(cell(m, 0, 3), QStringLiteral("Охрана"));
    // Column 6 shows the type code as text, which filterCounts reads through ColTypeCode.
    QCOMPARE(cell(m, 0, 6), QStringLiteral("7"));
    for (int c = 1; c <= 3; ++c)
        QCOMPARE(m.index(0, c).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(m.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(m.flags(m.index(0, 0)) & Qt::ItemIsUserCheckable);
    // Checking the box through the model changes the store; setAllChecked(false) then clears every
    // mark at once.
    QVERIFY(m.setData(m.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(m.store().checked(0));
    m.setAllChecked(false);
    QVERIFY(!m.store().checked(0));

    // A note from a key file shows its control characters, and keeps them.
    m.setRows({{5, 1, QStringLiteral("ok\r\x1b]0;x\x07")}});
    // Display and tooltip show control characters as the visible symbols ␍, ␛ and ␇, while the
    // store keeps the raw note unchanged.
    QCOMPARE(cell(m, 0, 3), QStringLiteral("ok␍␛]0;x␇"));
    QCOMPARE(m.index(0, 3).data(Qt::ToolTipRole).toString(), QStringLiteral("ok␍␛]0;x␇"));
    QCOMPARE(m.store().note(0), QStringLiteral("ok\r\x1b]0;x\x07"));
}

void TestKeyTable::filterCounts_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QList<int>>("types");
    // Each filter is paired with the type codes it shows; type 10 appears only under All, and the
    // filter list has six entries.
    QTest::newRow("все ключи") << int(KeyFilter::All) << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("обычные ключи") << int(KeyFilter::Ordinary) << QList<int>{1};
    QTest::newRow("системные ключи") << int(KeyFilter::System) << QList<int>{2, 3, 4, 5, 6};
    QTest::newRow("мастер-ключи") << int(KeyFilter::Master) << QList<int>{7};
    QTest::newRow("радиобрелоки") << int(KeyFilter::Radio) << QList<int>{8};
    QTest::newRow("мастер-радиобрелоки") << int(KeyFilter::MasterRadio) << QList<int>{9};
}

void TestKeyTable::filterCounts()
{
    QFETCH(int, filter);
    QFETCH(QList<int>, types);
    QCOMPARE(keyFilterItems().size(), 6);
    KeyTableModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.setRows(oneOfEach());
    m.setFilter(KeyFilter(filter));
    // shown counts the visible rows and total counts every stored row, so here total stays 10
    // whatever the filter.
    QCOMPARE(m.shown(), types.size());
    QCOMPARE(m.total(), 10);
    // The visible rows keep store order, so the type codes come out ascending, as oneOfEach
    // appended them.
    for (int r = 0; r < m.rowCount(); ++r)
        QCOMPARE(cell(m, r, KeyTableModel::ColTypeCode).toInt(), types[r]);
    m.setFilter(KeyFilter::All);
    QCOMPARE(m.shown(), 10);
}

// Adding, changing and deleting while a filter hides rows keeps the view
// consistent with the rows it shows.
void TestKeyTable::editsUnderFilter()
{
    KeyTableModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.setRows(oneOfEach());
    m.setFilter(KeyFilter::System);
    // Under System the rows shown are types 2 to 6 (102 to 106); shown row 0 is store row 1, and
    // store row 0 (type 1) has no shown row, hence -1.
    QCOMPARE(m.keyRow(0), 1);
    QCOMPARE(m.modelRow(0), -1);
    // Removing a hidden row cuts total to 9, while the shown rows and their numbers stay the same.
    m.removeKey(0); // hidden row
    QCOMPARE(m.shown(), 5);
    QCOMPARE(m.total(), 9);
    QCOMPARE(cell(m, 0, 1), QStringLiteral("102"));
    // keyRow maps shown row 2 (104) to its store row; once it is gone, 105 moves up to shown row
    // 2.
    m.removeKey(m.keyRow(2)); // shown row 104
    QCOMPARE(m.shown(), 4);
    QCOMPARE(cell(m, 2, 1), QStringLiteral("105"));
    // With the table unsorted the new row goes to the end of the store, and shows after 102, 103,
    // 105 and 106 as shown row 4.
    const qsizetype k = m.addKey(500, 4, {});
    QCOMPARE(m.modelRow(k), 4);
    m.addKey(501, 8, {});
    QCOMPARE(m.shown(), 5);
    // Changing type 4 to radio type 8 takes the row out of the System view.
    m.changeKey(k, 500, 8, {}); // leaves the filter
    QCOMPARE(m.shown(), 4);
    // The last store row is 501; changing it to type 2 brings it into view as shown row 4.
    m.changeKey(m.store().size() - 1, 501, 2, QStringLiteral("now system"));
    QCOMPARE(m.shown(), 5);
    QCOMPARE(cell(m, 4, 3), QStringLiteral("now system"));
    m.setFilter(KeyFilter::All);
    QCOMPARE(m.total(), 10);
}

void TestKeyTable::addAndChangeKeepSortedTable()
{
    KeyTableModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.setRows({{30, 1, {}}, {10, 1, {}}, {20, 8, {}}});
    // An unsorted table takes a new key at the bottom, row 3.
    QCOMPARE(m.addKey(5, 1, {}), 3); // unsorted: at the bottom
    m.sort(KeyTableModel::ColNumber, Qt::DescendingOrder);
    QCOMPARE(numbers(m.store()), (std::vector<quint64>{30, 20, 10, 5}));
    // Once sorted descending, an added key is placed by number: 25 lands between 30 and 20.
    QCOMPARE(m.addKey(25, 1, {}), 1);
    // A number equal to an existing one goes after it, as a stable sort would place it: 30, 25,
    // 20, 20.
    QCOMPARE(m.addKey(20, 1, {}), 3); // after the equal row
    // Changing 30 to 1 moves the row to the end; changeKey returns its new row, 5.
    const qsizetype k = m.changeKey(0, 1, 1, {});
    QCOMPARE(k, 5);
    QCOMPARE(numbers(m.store()), (std::vector<quint64>{25, 20, 20, 10, 5, 1}));
}

void TestKeyTable::servicesAndSortState()
{
    KeyTableModel m;
    QSignalSpy sorted(&m, &KeyTableModel::sortChanged);
    QSignalSpy replaced(&m, &KeyTableModel::contentsReplaced);
    m.setRows(oneOfEach());
    m.sort(KeyTableModel::ColNote, Qt::AscendingOrder);
    QVERIFY(m.isSorted());
    // ColChange cannot be sorted, so the call changes nothing and the note sort stays current.
    m.sort(KeyTableModel::ColChange, Qt::AscendingOrder); // not sortable: nothing happens
    QCOMPARE(m.sortColumn(), int(KeyTableModel::ColNote));
    m.forgetSort();
    QCOMPARE(m.sortColumn(), -1);
    // The spy counts sortChanged over setRows, both sort calls and forgetSort; two signals are
    // expected.
    QCOMPARE(sorted.count(), 2);
    // entries() reads the rows in table order: notes sorted as text.
    const std::vector<KeyEntry> rows = m.entries();
    QCOMPARE(rows.size(), std::size_t(10));
    QCOMPARE(rows[0], (KeyEntry{101, 1, QStringLiteral("n1")}));
    // Forgetting the sort keeps the rows where they are; notes sorted as text put "n10" right
    // after "n1", so "n9" is last.
    QCOMPARE(rows[1], (KeyEntry{110, 10, QStringLiteral("n10")}));
    QCOMPARE(rows[9], (KeyEntry{109, 9, QStringLiteral("n9")}));
    m.clear();
    QCOMPARE(m.total(), 0);
    // The spy counts contentsReplaced over every call above, up to and including clear; two
    // signals are expected.
    QCOMPARE(replaced.count(), 2);
}

void TestKeyTable::pattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("match");
    // A pattern matches anywhere inside the cell, with no need to match from its start.
    QTest::newRow("part of a number") << "234" << "12345" << true;
    QTest::newRow("space is literal") << "12 3" << "код 12 3 дверь" << true;
    QTest::newRow("space does not skip") << "12 3" << "123" << false;
    // Spaces are literal and counted one by one, so two spaces do not match one.
    QTest::newRow("two spaces literal") << "a  b" << "a b" << false;
    QTest::newRow("case ignored, latin") << "ABC" << "xabcx" << true;
    QTest::newRow("case ignored, cyrillic") << "мастер" << "Мастер-карта" << true;
    QTest::newRow("ё folds") << "ЁЛКА" << "ёлка" << true;
    // "*" matches any run of characters, the empty run included, but the parts around it must keep
    // their order.
    QTest::newRow("star in the text") << "1*5" << "12345" << true;
    QTest::newRow("star keeps order") << "5*1" << "12345" << false;
    QTest::newRow("question mark") << "1?3" << "x123" << true;
    // "?" needs exactly one character, and nothing follows the 5 in "12345".
    QTest::newRow("question mark needs a character") << "345?" << "12345" << false;
    QTest::newRow("quote is literal") << "\"a\"" << "say \"a\"" << true;
    QTest::newRow("quote must be there") << "\"a\"" << "a" << false;
    // A pattern made only of stars matches even an empty cell.
    QTest::newRow("only stars") << "**" << "" << true;
    QTest::newRow("longer than the cell") << "123456" << "12345" << false;
    // The first "ab" after the star matches early, then fails; the star must grow until "abc" is
    // found at the end of the cell.
    QTest::newRow("backtracking over a star") << "ab*abc" << "ababab abc" << true;
}

void TestKeyTable::pattern()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QFETCH(bool, match);
    QCOMPARE(KeyPattern(text).matches(cell), match);
}

void TestKeyTable::findOrder()
{
    KeyTableModel m;
    m.setRows({{123, 1, {}}, {45, 8, QStringLiteral("12 3")}, {9, 1, QStringLiteral("a123")}, {77, 2, {}}});
    const KeyPattern p(u"12");
    std::vector<Cell> forward;
    // An empty start begins at the first cell, or at the last when searching backward; the search
    // goes row by row in shown-row coordinates and stops with nothing at the end, without
    // wrapping.
    for (std::optional<Cell> c = m.find(p, {}, true); c; c = m.find(p, *c, true))
        forward.push_back(*c);
    // "12" is found in the number 123 and in the notes "12 3" and "a123"; the numbers 45, 9 and 77
    // and the type names do not contain it.
    QCOMPARE(forward, (std::vector<Cell>{{0, 1}, {1, 3}, {2, 3}}));
    std::vector<Cell> backward;
    for (std::optional<Cell> c = m.find(p, {}, false); c; c = m.find(p, *c, false))
        backward.push_back(*c);
    QCOMPARE(backward, (std::vector<Cell>{{2, 3}, {1, 3}, {0, 1}}));
    // The fourth argument lets the start cell itself count as a match.
    QCOMPARE(m.find(p, {0, 1}, true, true), std::optional<Cell>(Cell{0, 1}));
    // Blanks count: "12 3" finds the note, not the number 123.
    QCOMPARE(m.find(KeyPattern(u"12 3"), {}, true), std::optional<Cell>(Cell{1, 3}));
    // Type names are searched as shown; the hidden type code is not.
    QCOMPARE(m.find(KeyPattern(u"контроль"), {}, true), std::optional<Cell>(Cell{3, 2}));
    // Row 3 holds the number 77, while its type code 2 in the hidden column is never searched.
    QCOMPARE(m.find(KeyPattern(u"77"), {}, true), std::optional<Cell>(Cell{3, 1}));
    QCOMPARE(m.find(KeyPattern(u"?7"), {}, true), std::optional<Cell>(Cell{3, 1}));
    // "1?3" needs one character between 1 and 3, so the first match is the number 123; "12 3" has
    // two characters there.
    QCOMPARE(m.find(KeyPattern(u"1?3"), {}, true), std::optional<Cell>(Cell{0, 1}));
    m.setFilter(KeyFilter::Radio);
    // Under the Radio filter only number 45 is shown, so its note is found at shown row 0.
    QCOMPARE(m.find(p, {}, true), std::optional<Cell>(Cell{0, 3}));
    QCOMPARE(m.find(KeyPattern(u"zz"), {}, true), std::nullopt);
}

// Only the operator's edits mark the source changed; the marks, the filter
// and sorting leave it; emptying the table forgets it.
void TestKeyTable::sourceFollowsTheTable()
{
    KeyTableModel m;
    QSignalSpy changed(&m, &KeyTableModel::sourceChanged);
    // An empty table with no source gives a text of its own.
    QCOMPARE(m.source().text(true), QStringLiteral("Таблица ключей пуста"));
    const KeyTableSource door = KeyTableSource::controller(0x0012AB34, AccessPoint::Second, QStringLiteral("Дверь"));
    // The controller's text holds its name in quotes, its serial as eight hex digits and its
    // access point; Second reads as ТД#2.
    const QString fromDoor = QStringLiteral("Таблица ключей из контроллера \"Дверь\" (s/n:0012AB34) - ТД#2");
    m.setRows(oneOfEach(), door);
    QCOMPARE(m.source().text(false), fromDoor);
    m.setAllChecked(true);
    m.sort(KeyTableModel::ColNote, Qt::DescendingOrder);
    m.setFilter(KeyFilter::Radio);
    m.setFilter(KeyFilter::All);
    // Check marks, sorting and filtering leave the source equal to the one given with the rows.
    QCOMPARE(m.source(), door);
    // The unary + turns each lambda without captures into a plain function pointer, so the braced
    // list has a single element type to loop over.
    for (auto edit : {+[](KeyTableModel &t) { t.addKey(5, 1, {}); },
                      +[](KeyTableModel &t) { t.changeKey(0, 6, 1, {}); },
                      +[](KeyTableModel &t) { t.removeKey(0); }}) {
        // Each edit starts from a fresh load with the same source, so each one is the first
        // change.
        m.setRows(oneOfEach(), door);
        changed.clear();
        edit(m);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m.source().text(false), fromDoor + QStringLiteral(", изменена"));
        // A changed table still counts as that controller's key memory, so a write back to it
        // needs no extra question.
        QVERIFY(!m.source().isOtherKeyMemory(0x0012AB34, AccessPoint::Second)); // still that controller's
    }
    m.addKey(7, 1, {});
    // The source is already marked changed, so a further edit emits no new signal.
    QCOMPARE(changed.count(), 1); // changed already

    // A file's path and a device's name are shown with their control characters made visible.
    KeyStore file;
    file.append(1, 1);
    m.setSortedByNumber(std::move(file), KeyTableSource::file(QStringLiteral("/tmp/k\x1b.csv")));
    QCOMPARE(m.source().text(false), QStringLiteral("Таблица ключей из файла \"/tmp/k␛.csv\""));
    // The device text shows the name in quotes, with its control character made visible, followed
    // by the serial.
    QCOMPARE(deviceText(QStringLiteral("Дверь\a"), 0x0012AB35), QStringLiteral("\"Дверь␇\" (s/n:0012AB35)"));
    // A device without a name of its own has its serial as its name.
    QCOMPARE(deviceText(QStringLiteral("0012AB35"), 0x0012AB35), QStringLiteral("s/n:0012AB35"));
    m.clear();
    // Clearing resets the source to the default, and a key added after that marks the table as
    // typed in by hand.
    QCOMPARE(m.source(), KeyTableSource());
    m.addKey(8, 1, {});
    QCOMPARE(m.source().text(false), QStringLiteral("Таблица ключей введена вручную"));
}

// The keys page asks once more before a write only when the table was read
// from another controller or another access point's key memory.
void TestKeyTable::otherKeyMemory_data()
{
    QTest::addColumn<int>("source"); // 0 typed in, 1 a file, 2 controller 0012AB34, access point 1
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<AccessPoint>("ap");
    QTest::addColumn<bool>("other");
    const quint32 door = 0x0012AB34;
    // The source is controller 0012AB34, access point First; any other access point, the whole
    // memory or another serial counts as other key memory.
    QTest::newRow("same controller and access point") << 2 << door << AccessPoint::First << false;
    QTest::newRow("the other access point") << 2 << door << AccessPoint::Second << true;
    QTest::newRow("the whole memory") << 2 << door << AccessPoint::Whole << true;
    QTest::newRow("another controller") << 2 << 0x0012AB35u << AccessPoint::First << true;
    // File and hand-typed sources never count as another controller's memory, whatever serial and
    // access point are given.
    QTest::newRow("a file") << 1 << door << AccessPoint::Second << false;
    QTest::newRow("typed in") << 0 << door << AccessPoint::Second << false;
}

void TestKeyTable::otherKeyMemory()
{
    QFETCH(int, source);
    QFETCH(quint32, serial);
    QFETCH(AccessPoint, ap);
    QFETCH(bool, other);
    // The nested conditional picks one of three sources from the code: 2 the controller, 1 a file,
    // 0 a table typed in by hand.
    const KeyTableSource s = source == 2   ? KeyTableSource::controller(0x0012AB34, AccessPoint::First, {})
                             : source == 1 ? KeyTableSource::file(QStringLiteral("keys.csv"))
                                           : KeyTableSource();
    QCOMPARE(s.isOtherKeyMemory(serial, ap), other);
}

// No application object is created; the models, signal spies and patterns under test run without
// one.
QTEST_APPLESS_MAIN(TestKeyTable)
#include "tst_keytable.moc"
