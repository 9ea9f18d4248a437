/*
 * Checks keyCrcGroup, the 4-bit group of a key number taken over its low 8 bytes (cards) or low 4
 * bytes (radio fobs), and keyWriteOrderLess, the order keys are sent in. The group slot reads each
 * row of group_data by column name, and matchesBitwiseDefinition checks the same function against
 * a CRC computed bit by bit in the test.
 */
#include "keycrc.h"

#include <QtTest>
#include <algorithm>
#include <vector>

using namespace kesta::keys;

class TestKeyCrc : public QObject
{
    Q_OBJECT
private slots:
    void group_data()
    {
        QTest::addColumn<quint64>("number");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("group");
        QTest::newRow("card 1") << quint64(1) << 8 << 13;
        QTest::newRow("card 2") << quint64(2) << 8 << 3;
        QTest::newRow("card 1000") << quint64(1000) << 8 << 0;
        QTest::newRow("radio 1") << quint64(1) << 4 << 6;
        QTest::newRow("radio max") << quint64(4294967295u) << 4 << 10;
        // 0xAB << 40 | 1 has the same low four bytes as 1, so a 4-byte group must equal that of
        // "radio 1", which is 6.
        QTest::newRow("radio ignores high bytes") << (quint64(0xAB) << 40 | 1) << 4 << 6;
        // A byte count other than 4 or 8 gives group 0.
        QTest::newRow("other size") << quint64(1) << 2 << 0;
    }
    void group()
    {
        QFETCH(quint64, number);
        QFETCH(int, bytes);
        QFETCH(int, group);
        QCOMPARE(int(keyCrcGroup(number, bytes)), group);
    }

    // The table matches the bitwise CRC-4/G-704, whose check value over
    // "123456789" is 7.
    void matchesBitwiseDefinition()
    {
        // Reflected CRC with register 0 and no final XOR: each byte is XORed into the low bits,
        // then eight right shifts, XORing 0x0C whenever a 1 falls out.
        auto bitwise = [](const QByteArray &bytes) {
            unsigned c = 0;
            for (char ch : bytes) {
                c ^= quint8(ch);
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? (c >> 1) ^ 0x0C : c >> 1;
            }
            return c;
        };
        QCOMPARE(bitwise("123456789"), 7u);
        const QByteArray text("12345678");
        // The text is packed with text[0] as the lowest byte, so a group over the number's bytes,
        // least significant first, sees the text's bytes in order; with 4 bytes only "1234"
        // counts.
        quint64 n = 0;
        for (int i = 0; i < 8; ++i)
            n |= quint64(quint8(text[i])) << (8 * i);
        QCOMPARE(unsigned(keyCrcGroup(n, 8)), bitwise(text));
        QCOMPARE(unsigned(keyCrcGroup(n, 4)), bitwise(text.left(4)));
    }

    // Keys are sent ordered by group, then by their bytes least significant first.
    void writeOrder()
    {
        struct K { quint8 crc; quint64 id; };
        std::vector<K> v{{5, 1}, {3, 0x0200}, {3, 0x0101}, {3, 0x02}};
        // Group 3 comes before group 5 whatever the id. Within group 3 the first byte sent
        // decides: 00 for 0x0200, 01 for 0x0101, 02 for 0x02, which is not numeric order.
        std::stable_sort(v.begin(), v.end(), [](const K &a, const K &b) {
            return keyWriteOrderLess(a.crc, a.id, b.crc, b.id);
        });
        // 0x0200 sends 00 02 ..., 0x0101 sends 01 01 ..., 0x02 sends 02 00 ...
        QCOMPARE(v[0].id, quint64(0x0200));
        QCOMPARE(v[1].id, quint64(0x0101));
        QCOMPARE(v[2].id, quint64(0x02));
        QCOMPARE(v[3].crc, quint8(5));
    }
};

// Only plain functions are tested, so no application object is created.
QTEST_APPLESS_MAIN(TestKeyCrc)
#include "tst_keycrc.moc"
