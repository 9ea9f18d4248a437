// The simulator's key memories on their own: the key commands as a device
// answers them, the limits, the read stream, the faults and the control lines.

#include "simharness.h"
#include "simkeymemory.h"
#include "simkeystore.h"
#include "simpacket.h"
#include "simsite.h"

#include <QTest>

using namespace kesta::sim;

namespace {

// `count` numbers in one CRC group, counting up from `from`.
QList<quint64> inGroup(int group, int count, int bytes, quint64 from = 1)
{
    // Scans upward from `from` and keeps each number whose crcGroup at the given byte width equals
    // `group`, stopping as soon as `count` numbers are found.
    QList<quint64> out;
    for (quint64 n = from; out.size() < count; ++n)
        if (SimKeyMemory::crcGroup(n, bytes) == group)
            out << n;
    return out;
}

// Tag list of a batch: [20 01 02] 08|0D L numbers.
QByteArray batch(const QList<quint64> &numbers, bool radio, bool withAp)
{
    QByteArray value;
    // Cards go in as 8-byte little-endian numbers and fobs as 4-byte ones cut to 32 bits, so 7
    // cards and 14 fobs both make 56 value bytes.
    for (quint64 n : numbers)
        value += radio ? packet::le32(quint32(n)) : packet::le64(n);
    // The optional access point element comes first, then the number element with a one-byte
    // length: 7 cards give 08 38 followed by 56 bytes, since 0x38 is 56.
    QByteArray tags = withAp ? QByteArray::fromHex("200102") : QByteArray();
    tags.append(char(radio ? 0x0D : 0x08));
    tags.append(char(value.size()));
    return tags + value;
}

// Reduces a reply to its result code: 0xFFFF when the reply has anything but exactly one answer,
// 0xFFFE when that answer has no two-byte tag 0x04, else the two bytes read little-endian, so 04
// 02 04 00 gives 4.
quint16 resultOf(const SimKeyReply &r)
{
    if (r.answers.size() != 1)
        return 0xFFFF;
    const auto v = packet::find(packet::parseTags(r.answers.first()), 0x04);
    return v && v->size() == 2 ? quint16(quint8(v->at(0)) | quint8(v->at(1)) << 8) : 0xFFFE;
}

// Parses the hex tag list, runs one command on the store for access point `ap`, passes `whole`
// through unchanged and returns the result code.
quint16 send(SimKeyStore &s, quint8 cmd, const QByteArray &tags, int ap = 1, bool whole = true)
{
    return resultOf(s.handle(cmd, packet::parseTags(tags), ap, whole));
}

} // namespace

class TestSimKeys : public QObject
{
    Q_OBJECT
private slots:
    // Each row sends one command to access point 2 and gives the result code it must answer and
    // how many keys access point 2 holds afterwards.
    void writeCommands_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::addColumn<QByteArray>("tags");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("stored");
        const auto cards = [](int n, int group = 5) { return inGroup(group, n, 8); };
        const auto fobs = [](int n) { return inGroup(9, n, 4); };
        // 7 cards are taken and 8 are refused with code 4; the refusal keeps none of the batch, so
        // 0 are stored.
        QTest::newRow("7 cards") << 0x0B << batch(cards(7), false, false) << 0 << 7;
        QTest::newRow("8 cards") << 0x0B << batch(cards(8), false, false) << 4 << 0;
        QTest::newRow("7 cards, access point 2") << 0x0B << batch(cards(7), false, true) << 0 << 7;
        QTest::newRow("8 cards, access point 2") << 0x0B << batch(cards(8), false, true) << 4 << 0;
        // Fobs reach the same 56 value bytes as 7 cards at 14 numbers, and the 15th fob gets the
        // batch refused.
        QTest::newRow("14 fobs") << 0x0B << batch(fobs(14), true, false) << 0 << 14;
        QTest::newRow("15 fobs") << 0x0B << batch(fobs(15), true, false) << 4 << 0;
        // Two numbers of group 1 and one of group 2 in one batch get the whole batch refused with
        // 4.
        QTest::newRow("two CRC groups") << 0x0B << batch(cards(2, 1) + cards(1, 2), false, false) << 4 << 0;
        // A length of 7 is not a whole 8-byte card number and is answered 3.
        QTest::newRow("cut number") << 0x0B << QByteArray::fromHex("08070102030405060708") << 3 << 0;
        // An empty batch is answered 0 and stores nothing.
        QTest::newRow("closing") << 0x0B << QByteArray() << 0 << 0;
        // Command 6 takes type and number in one element: type 4 before an 8-byte number here, and
        // type 10 before a 4-byte number in the next row.
        QTest::newRow("system key") << 0x06 << QByteArray::fromHex("0609040100000000000000") << 0 << 1;
        QTest::newRow("system radio fob") << 0x06 << QByteArray::fromHex("06050A01000000") << 0 << 1;
        // A 6-byte typed element fits neither number width and is refused with 3.
        QTest::newRow("typed element of another length") << 0x06 << QByteArray::fromHex("0606040100000000") << 3 << 0;
        QTest::newRow("end of a bulk write") << 0x06 << QByteArray() << 0 << 0;
        // Type and number may also come as separate elements; a number without a type is refused
        // with 3.
        QTest::newRow("card, type and number apart")
            << 0x06 << QByteArray::fromHex("0101010208" "0100000000000000") << 0 << 1;
        QTest::newRow("number without type") << 0x06 << QByteArray::fromHex("0208" "0100000000000000") << 3 << 0;
        QTest::newRow("type outside 1-10") << 0x06 << QByteArray::fromHex("06090B0100000000000000") << 3 << 0;
        // Erasing a single key that is not stored answers 8.
        QTest::newRow("erase one key that is not stored")
            << 0x0C << QByteArray::fromHex("0208" "0100000000000000") << 8 << 0;
        QTest::newRow("erase one key, cut number") << 0x0C << QByteArray::fromHex("02070100000000000000") << 3 << 0;
        QTest::newRow("erase") << 0x07 << QByteArray() << 0 << 0;
    }
    // Every row is sent to access point 2 with whole false, and access point 1 must stay empty, so
    // no row reaches the other memory.
    void writeCommands()
    {
        QFETCH(int, cmd);
        QFETCH(QByteArray, tags);
        QFETCH(int, result);
        QFETCH(int, stored);
        SimKeyStore s;
        QCOMPARE(int(send(s, quint8(cmd), tags, 2, false)), result);
        QCOMPARE(s.memory(2).total(), stored);
        QCOMPARE(s.memory(1).total(), 0);
    }

    // In both rows the shared overflow is twice the per-group places: 868 and 1736 for the whole
    // controller, 434 and 868 for one access point.
    void limits_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<int>("perGroup");
        QTest::addColumn<int>("overflow");
        QTest::newRow("whole controller") << true << 868 << 1736;
        QTest::newRow("one access point") << false << 434 << 868;
    }
    void limits()
    {
        QFETCH(bool, whole);
        QFETCH(int, perGroup);
        QFETCH(int, overflow);
        // whole picks wholeController() limits, otherwise accessPoint(); the memory starts empty
        // in both cases.
        const SimKeyLimits lim = whole ? SimKeyLimits::wholeController() : SimKeyLimits::accessPoint();
        SimKeyMemory m;
        // One group takes its places and the whole overflow, the next key of
        // any group above its places does not fit.
        QVERIFY(m.addOrdinary(inGroup(3, perGroup + overflow, 8), lim));
        // The extra keys are drawn upward from 1 << 30, away from the numbers counted up from 1.
        // Once group 3 has used up the overflow, group 4 is full after only its own places.
        QVERIFY(!m.addOrdinary(inGroup(3, 1, 8, 1u << 30), lim));
        QVERIFY(m.addOrdinary(inGroup(4, perGroup, 8), lim));
        QVERIFY(!m.addOrdinary(inGroup(4, 1, 8, 1u << 30), lim));
        // For the whole controller this is 2 × 868 + 1736 = 3472 keys.
        QCOMPARE(m.total(), 2 * perGroup + overflow);
        // 100 non-radio system keys of type 2 and 100 radio ones of type 9 all fit next to the
        // full ordinary keys.
        for (int i = 0; i < 100; ++i)
            QVERIFY(m.addSystem(2, quint64(i), false, lim) && m.addSystem(9, quint64(i), true, lim));
        // The 101st of each kind is refused, and a type 10 radio key counts against the 100 of
        // type 9.
        QVERIFY(!m.addSystem(2, 100, false, lim));
        QVERIFY(!m.addSystem(10, 100, true, lim));
        // erase() empties ordinary and system keys alike.
        m.erase();
        QCOMPARE(m.total(), 0);
    }

    // The 100-key system limit as seen through the store: element 06 09 02 carries type 2 and an
    // 8-byte number, the first 100 distinct numbers answer 0 and the 101st answers 5.
    void memoryFullAnswers5()
    {
        SimKeyStore s;
        for (int i = 0; i < 100; ++i)
            QCOMPARE(send(s, 0x06, QByteArray::fromHex("060902") + packet::le64(quint64(i))), quint16(0));
        QCOMPARE(send(s, 0x06, QByteArray::fromHex("060902") + packet::le64(100)), quint16(5));
    }

    void readStream()
    {
        SimKeyStore s;
        SimKeyMemory &m = s.memory(1);
        const SimKeyLimits lim;
        // Access point 1 is filled one past a full block of each kind, so every kind is read as
        // two blocks.
        QVERIFY(m.addOrdinary(inGroup(1, 31, 8, quint64(1) << 40), lim));
        QVERIFY(m.addRadio(inGroup(2, 61, 4), lim));
        // System key i has type 2 + i % 6 and number i << 56 | 7, so key 0 is type 2 with number
        // 7; the radio ones alternate between types 9 and 10.
        for (int i = 0; i < 22; ++i)
            QVERIFY(m.addSystem(quint8(2 + i % 6), quint64(i) << 56 | 7, false, lim));
        for (int i = 0; i < 35; ++i)
            QVERIFY(m.addSystem(quint8(9 + i % 2), quint64(i), true, lim));
        // Command 5 returns the whole memory in one reply as a series of answers: system keys,
        // radio system keys, cards, fobs, then the closing result.
        const SimKeyReply r = s.handle(0x05, packet::parseTags(QByteArray::fromHex("0101FE")), 1, true);
        // System keys 21 + 1, system fobs 34 + 1, cards 30 + 1, fobs 60 + 1, final answer.
        QCOMPARE(r.answers.size(), 9);
        // A system key element is 11 bytes, so 21 of them make 231, and a radio one is 7 bytes, so
        // 34 make 238. Card and fob blocks are one tag and a length byte over 30 × 8 = 240 or 60 ×
        // 4 = 240 value bytes.
        const QByteArray kinds = "\x06\x06\x06\x06\x08\x08\x0D\x0D";
        const QList<int> sizes{21 * 11, 11, 34 * 7, 7, 2 + 240, 2 + 8, 2 + 240, 2 + 4};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(r.answers[i].at(0), kinds.at(i));
            QCOMPARE(r.answers[i].size(), sizes[i]);
            // 244 bytes is the bound checked here for each answer.
            QVERIFY(r.answers[i].size() <= 252 - 8); // fits a frame behind a hub
        }
        // The first element is key i = 0: type 2 followed by number 7, little-endian.
        QCOMPARE(r.answers[0].mid(0, 11).toHex(), QByteArray("0609020700000000000000"));
        QCOMPARE(r.answers[2].mid(0, 7).toHex(), QByteArray("06050900000000"));
        // A full card block has the length byte 240.
        QCOMPARE(r.answers[4].at(1), char(240));
        // The stream closes with result 0.
        QCOMPARE(r.answers[8].toHex(), QByteArray("04020000"));
        // Access point 2's memory is another one.
        QCOMPARE(s.handle(0x05, {}, 2, false).answers.size(), 1);
    }

    // fault is the word list given to setFault, and outcome holds one token for each of the three
    // erase commands.
    void faults_data()
    {
        QTest::addColumn<QStringList>("fault");
        QTest::addColumn<QString>("outcome"); // per erase command: result, "-" silence, "U" unplug
        // error erase 2 9 answers 9 on the second erase only, and an error without a code answers
        // 7.
        QTest::newRow("error on the 2nd") << QStringList{"error", "erase", "2", "9"} << "0 9 0";
        QTest::newRow("default code") << QStringList{"error", "erase", "1"} << "7 0 0";
        QTest::newRow("silence on the 3rd") << QStringList{"silence", "erase", "3"} << "0 0 -";
        QTest::newRow("unplug on the 1st") << QStringList{"unplug", "erase", "1"} << "U 0 0";
        // An armed batch fault is not triggered by erase commands.
        QTest::newRow("other kinds do not count") << QStringList{"error", "batch", "1"} << "0 0 0";
    }
    // Sends three erase commands to access point 1 on the whole controller and records whether
    // each reply unplugged, stayed silent or answered a result.
    void faults()
    {
        QFETCH(QStringList, fault);
        QFETCH(QString, outcome);
        SimKeyStore s;
        QString why;
        QVERIFY2(s.setFault(fault, &why), qPrintable(why));
        QStringList got;
        for (int i = 0; i < 3; ++i) {
            const SimKeyReply r = s.handle(0x07, {}, 1, true);
            got << (r.unplug ? QStringLiteral("U") : r.answers.isEmpty() ? QStringLiteral("-")
                                                                         : QString::number(resultOf(r)));
        }
        // The fault text reads none exactly when the fault was an erase one, which has fired and
        // gone; the batch fault is still listed.
        QCOMPARE(got.join(u' '), outcome);
        // Each fires once.
        QCOMPARE(s.faultText() == QStringLiteral("none"), fault[1] == QStringLiteral("erase"));
    }

    void readFaults()
    {
        SimKeyStore s;
        // 70 cards make blocks of 30, 30 and 10, so a complete read is four answers including the
        // closing result.
        QVERIFY(s.memory(1).addOrdinary(inGroup(0, 70, 8), SimKeyLimits()));
        QString why;
        // cutread 2 ends the stream after two blocks with no closing answer, and gap 40 comes back
        // in the reply as gapMs.
        QVERIFY(s.setFault({"cutread", "2"}, &why));
        QVERIFY(s.setFault({"gap", "40"}, &why));
        SimKeyReply r = s.handle(0x05, {}, 1, true);
        QCOMPARE(r.answers.size(), 2); // two blocks, then silence
        QCOMPARE(r.gapMs, 40);
        // off clears every armed fault including the gap, which the gapMs of 0 below shows.
        QVERIFY(s.setFault({"off"}, &why));
        // error read 1 4 replaces the closing answer of the first read with result 4, after all
        // three blocks.
        QVERIFY(s.setFault({"error", "read", "1", "4"}, &why));
        r = s.handle(0x05, {}, 1, true);
        QCOMPARE(r.answers.size(), 4); // the blocks, then the error
        QCOMPARE(r.answers.last().toHex(), QByteArray("04020400"));
        QCOMPARE(r.gapMs, 0);
        // These specs are refused: an unknown command kind, an ordinal of 0, silence without an
        // ordinal, a gap that is not a number, and an empty list.
        for (const QStringList &bad : {QStringList{"error", "write", "1"}, QStringList{"error", "batch", "0"},
                                       QStringList{"silence", "batch"}, QStringList{"gap", "x"}, QStringList{}})
            QVERIFY(!s.setFault(bad, &why));
    }

    void siteKeys_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("error"); // "" when the site is valid
        QTest::newRow("keys") << "device 00000001 keys=300" << "";
        // keyfault takes several faults in one quoted value, separated by semicolons.
        QTest::newRow("faults") << "device 00000001 keyfault=\"gap 10;error batch 2 5\"" << "";
        // A key count must be a number from 0 to 20000.
        QTest::newRow("bad count") << "device 00000001 keys=x" << "line 2: bad keys \"x\" (0 to 20000)";
        QTest::newRow("bad fault") << "device 00000001 keyfault=\"error nothing 1\"" << "line 2: usage";
    }
    void siteKeys()
    {
        QFETCH(QString, line);
        QFETCH(QString, error);
        QString why;
        // The site counts as valid only when parse returns a value; errors are matched by prefix,
        // so the message may go on after it.
        const auto site = SimSite::parse(QStringLiteral("hub 00A1B2C3\n") + line, &why);
        QCOMPARE(site.has_value(), error.isEmpty());
        if (!error.isEmpty())
            QVERIFY2(why.startsWith(error), qPrintable(why));
    }

    // The control lines, through the in-process harness.
    void controlLines()
    {
        // keys=N fills a device's memories with N keys spread over kinds according to the device
        // type, and keyfault arms faults from the start.
        SimHarness sim(QStringLiteral("hub 00A1B2C3\n"
                                      "device 0012AB34 type=260 mode=2 keys=120 keyfault=\"gap 5\"\n"
                                      "device 0012AB38 type=261 keys=40\n"
                                      "device 0012AB39 type=261 mode=2 keys=10\n"
                                      "adapter 00C0FFEE type=262\n"));
        QVERIFY2(sim.start(), qPrintable(sim.errorString()));
        // Type 260 in mode 2 puts 120 keys in access point 2 as 117 ordinary and 3 system ones,
        // and the gap fault shows in the listing.
        QCOMPARE(sim.command("keys 0012AB34 ap=2"),
                 QStringLiteral("keys 0012AB34 ap=2 total=120 ordinary=117 radio=0 system=3 sysradio=0 faults=gap:5\nok"));
        // Type 261 spreads its 40 keys over cards, fobs and radio system keys.
        QVERIFY(sim.command("keys 0012AB38").startsWith("keys 0012AB38 ap=1 total=40 ordinary=10 radio=28 system=0 sysradio=2 "));
        // erase without ap= acts on access point 1, so access point 2 keeps its 120 keys below.
        QCOMPARE(sim.command("keys 0012AB34 erase"), QStringLiteral("ok"));
        QCOMPARE(sim.command("keys 0012AB34 add 5 6:4 7:8 8:10"), QStringLiteral("ok"));
        // list prints one line per key, and not in the order they were added.
        QCOMPARE(sim.command("keys 0012AB34 list"), QStringLiteral("key 6 4\nkey 8 10\nkey 5 1\nkey 7 8\nok"));
        QVERIFY(sim.command("keys 0012AB34 ap=2").contains(" total=120 ")); // the other access point
        // fill replaces the memory's keys with the given count: the 120 become 7, not 127.
        QCOMPARE(sim.command("keys 0012AB34 fill 7 ap=2"), QStringLiteral("ok"));
        QVERIFY(sim.command("keys 0012AB34 ap=2").contains(" total=7 "));
        QCOMPARE(sim.command("keyfault 0012AB34 error batch 2 9"), QStringLiteral("ok"));
        // Armed faults are listed together, separated by commas.
        QVERIFY(sim.command("keys 0012AB34").endsWith(" faults=error:batch:2:9,gap:5\nok"));
        QCOMPARE(sim.command("keyfault 0012AB34 off"), QStringLiteral("ok"));
        QVERIFY(sim.command("keys 0012AB34").endsWith(" faults=none\nok"));
        // Without mode=2 a type 261 device has only access point 1.
        QVERIFY(sim.command("keys 0012AB38 ap=2").startsWith("error: 0012AB38 has no access point \"2\""));
        // A radio controller in two-access-point mode: a key memory each.
        QVERIFY(sim.command("keys 0012AB39 ap=2").startsWith("keys 0012AB39 ap=2 total=10 "));
        QCOMPARE(sim.command("keys 0012AB39 erase ap=2"), QStringLiteral("ok"));
        QVERIFY(sim.command("keys 0012AB39 ap=1").startsWith("keys 0012AB39 ap=1 total=10 "));
        // An adapter has no key memory; a bad key, an unknown serial and an unknown fault word are
        // each answered with an error line.
        QVERIFY(sim.command("keys 00C0FFEE").startsWith("error: 00C0FFEE has no key memory"));
        QVERIFY(sim.command("keys 0012AB34 add 0:11").startsWith("error: bad key"));
        QVERIFY(sim.command("keys 0099").startsWith("error: unknown serial number"));
        QVERIFY(sim.command("keyfault 0012AB34 sometimes").startsWith("error: usage"));
    }
};

QTEST_GUILESS_MAIN(TestSimKeys)
#include "tst_simkeys.moc"
