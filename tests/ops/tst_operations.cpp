// The operations library against the simulator: failures as values and their
// texts, the access-point rule, the record rules, the device named by the
// caller and not by the tree's selection, the access-point switch.

#include "hexcodec.h"
#include "operations.h"
#include "simlink.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace kesta;
using namespace kesta::ops;

namespace {

// Runs the operations library against a simulated site that is parsed from kSite and contains a
// hub, three devices behind it and two adapters of their own. Each test builds a fresh Site and
// calls start(), which runs discovery. It then clears the simulator's received frames, so that
// framesSent() and payloads() count only what the operation under test sent. A refusal is checked
// as a value (Failure, Refusal, code) and through errorText, and a refused call must send no frame
// at all. The raw-command tests cover the checks and the payload building without a link, then
// sending through one. The logging test swaps in a message handler and category filter rules.
const quint32 kHub = 0x00A1B2C3;
const quint32 kDoor2 = 0x0012AB34;   // 260, two access points
const quint32 kDoor1 = 0x0012AB35;   // 263, one access point
const quint32 kRadio = 0x0012AB36;   // 261 behind the hub
const quint32 kDirect = 0x00C0FFEE;  // 257 on its own adapter, no access-point modes
const quint32 kRadioAp = 0x00C0FFE2; // 261 on its own adapter reporting mode 2

// The site as the simulator reads it: the three device lines after the hub sit behind it, and
// kRadioAp and kDirect each have an adapter line of their own. The type and mode fields are what
// the access-point rule reads back: 0012AB34 is kDoor2 with type 260 and mode 2.
const char *kSite = R"(
adapter 00C0FFE2 type=261 mode=2
hub 00A1B2C3
device 0012AB36 type=261 mode=0
device 0012AB35 type=263 mode=1
device 0012AB34 type=260 mode=2
adapter 00C0FFEE type=257 mode=0
)";

// 22 bytes (44 hex digits), the length the type 263 rule demands. The door's answer to 0101
// contains it, and writeRules builds its faulty records by slicing it.
const QString kDefault = QStringLiteral("020103011A010301020301010A0000001E0000000200");
// 80 hex digits, that is 40 bytes; the 39-byte form left(78) is accepted too.
const QString kRadioStandard =
    QStringLiteral("03011A010A0000000A000000C80000000A0000000A000000010102FFFFFFFF818284850102040801");

// The simulated link, with the operations bound to it; the members ex, devices, reg and sim come
// from SimLink.
struct Site : test::SimLink
{
    // The site text is Latin-1, so fromLatin1 keeps it as written.
    Site()
        : SimLink(QString::fromLatin1(kSite))
    {
    }
    // Frames every adapter got since the last clear.
    int framesSent()
    {
        int n = 0;
        // Devices behind the hub are reached through kHub, so summing the three adapters counts
        // each frame sent once.
        for (quint32 a : {kHub, kDirect, kRadioAp})
            n += int(sim.received(a).size());
        return n;
    }
    // Takes the addresses of base-class members, which are already built because a base is
    // constructed before the derived members.
    ConfigOperations ops{&ex, &devices};
};

} // namespace

// QTest runs the private slots in the order they are declared, and each slot ending in _data
// supplies the rows for the slot of the same name without it.
class TestOperations : public QObject
{
    Q_OBJECT
private slots:
    void errorTexts_data();
    void errorTexts();
    void accessPointRule_data();
    void accessPointRule();
    void writeRules_data();
    void writeRules();
    void callerNamesTheDevice();
    void accessPointSwitch();
    void rawCommandChecks_data();
    void rawCommandChecks();
    void rawCommandPayloads_data();
    void rawCommandPayloads();
    void rawCommands();
    void loggingCategories();
};

// The failure kind is stored as an int and cast back to Failure in errorTexts. The row with 256
// checks that a code wider than one byte is still written out in full.
void TestOperations::errorTexts_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("no answer") << int(Failure::NoAnswer) << 0 << "Команда не выполнена";
    QTest::newRow("bad answer") << int(Failure::BadAnswer) << 0 << "Некорректный ответ";
    QTest::newRow("error 1") << int(Failure::DeviceError) << 1 << "Ошибка №1";
    QTest::newRow("error 256") << int(Failure::DeviceError) << 256 << "Ошибка №256";
    QTest::newRow("refused") << int(Failure::Refused) << 0 << "Операция не применима к выбранному устройству";
}

// Builds the error through the factory for its kind, with the refused case carrying
// notApplicableText. Every row also checks the fixed no-device text.
void TestOperations::errorTexts()
{
    QFETCH(int, failure);
    QFETCH(int, code);
    QFETCH(QString, text);
    OpError e;
    switch (Failure(failure)) {
    case Failure::NoAnswer:
        e = OpError::noAnswer();
        break;
    case Failure::BadAnswer:
        e = OpError::badAnswer();
        break;
    case Failure::DeviceError:
        e = OpError::deviceError(code);
        break;
    case Failure::Refused:
        e = OpError::refused(Refusal::NotApplicable, notApplicableText());
        break;
    }
    QCOMPARE(errorText(e), text);
    QCOMPARE(noDeviceText(), QStringLiteral("Устройство не выбрано"));
}

// The sent column is empty in the rows that must be refused.
void TestOperations::accessPointRule_data()
{
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<int>("ap");
    QTest::addColumn<int>("refusal"); // Refusal::None: the mode is read
    QTest::addColumn<QString>("sent");
    const int none = int(Refusal::None);
    // A two-point door needs a point named: point 1 sends the bare 0E01, and point 2 appends
    // 200102. A one-point door takes 0 or 1 with the same bare payload and refuses 2.
    QTest::newRow("two points, none named") << kDoor2 << 0 << int(Refusal::AccessPointRequired) << "";
    QTest::newRow("two points, ap 1") << kDoor2 << 1 << none << "0E01";
    QTest::newRow("two points, ap 2") << kDoor2 << 2 << none << "0E01200102";
    QTest::newRow("one point") << kDoor1 << 0 << none << "0E01";
    QTest::newRow("one point, ap 1") << kDoor1 << 1 << none << "0E01";
    QTest::newRow("one point, ap 2") << kDoor1 << 2 << int(Refusal::NoSecondAccessPoint) << "";
    // kDirect reports mode 0, so it has no second point either.
    QTest::newRow("no modes, ap 2") << kDirect << 2 << int(Refusal::NoSecondAccessPoint) << "";
    // Mode 2 makes two access points only on a door controller.
    QTest::newRow("radio in mode 2") << kRadioAp << 0 << none << "0E01";
    QTest::newRow("radio in mode 2, ap 2") << kRadioAp << 2 << int(Refusal::NoSecondAccessPoint) << "";
}

// An allowed read sends exactly one frame to whichever adapter reaches the serial. A refusal must
// name the serial in its text, send nothing, and come back the same from read and setMode.
void TestOperations::accessPointRule()
{
    QFETCH(quint32, serial);
    QFETCH(int, ap);
    QFETCH(int, refusal);
    QFETCH(QString, sent);
    Site s;
    QVERIFY2(s.start(), qPrintable(s.sim.errorString()));
    // start() sends discovery frames, so they are cleared before counting.
    s.sim.clearReceived();
    const OpResult<int> r = s.ops.readMode(serial, accessPointOf(ap));
    if (Refusal(refusal) == Refusal::None) {
        QVERIFY(r.ok());
        QCOMPARE(s.framesSent(), 1);
        // Dereferenced without a check, because every allowed row names a device that discovery
        // found.
        const quint32 adapter = s.devices.adapterReaching(serial)->serial;
        QCOMPARE(s.payloads(adapter), QStringList{sent});
    } else {
        QVERIFY(!r.ok());
        QCOMPARE(r.error().failure, Failure::Refused);
        QCOMPARE(int(r.error().refusal), refusal);
        QVERIFY(errorText(r.error()).contains(serialText(serial)));
        QCOMPARE(s.framesSent(), 0);
        // The same rule holds for every operation of the family.
        QCOMPARE(int(s.ops.read(serial, accessPointOf(ap)).error().refusal), refusal);
        QCOMPARE(int(s.ops.setMode(serial, accessPointOf(ap), 1).error().refusal), refusal);
        QCOMPARE(s.framesSent(), 0);
    }
}

// For a refused write, the message column holds the exact refusal text. For an accepted write, it
// holds the header that sits between 0201 and the record.
void TestOperations::writeRules_data()
{
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<int>("ap");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("message"); // for a write that goes out: the element header
    // Replaces the first byte, the lock type, with 03; the door rule allows that only in
    // single-point mode.
    const QString turnstile = QStringLiteral("03") + kDefault.mid(2);
    // 42 digits make 21 bytes, one short of the 22 that type 263 needs.
    QTest::newRow("short record") << kDoor1 << 0 << kDefault.left(42) << int(Refusal::BadRecord)
                                  << "Неверная длина записи для устройства типа 263: байт в записи: 21 "
                                     "(шестнадцатеричных цифр: 42), нужно: 22 (шестнадцатеричных цифр: 44)";
    QTest::newRow("not hex") << kDoor1 << 0 << "XY" + kDefault.mid(2) << int(Refusal::BadRecord)
                             << "Запись содержит символ \"X\" в позиции 1: это не шестнадцатеричная цифра";
    // The 22-byte door record misses both radio lengths, 40 and 39 bytes.
    QTest::newRow("door record to a radio") << kRadio << 0 << kDefault << int(Refusal::BadRecord)
                                            << "Неверная длина записи для устройства типа 261: байт в записи: 22 "
                                               "(шестнадцатеричных цифр: 44), нужно: 40 или 39 (шестнадцатеричных "
                                               "цифр: 80 или 78)";
    // The radio page writes 39 bytes when no format is chosen.
    QTest::newRow("short radio record") << kRadio << 0 << kRadioStandard.left(78) << int(Refusal::None) << "2327";
    // Outside the pages' limits: refused before anything is sent (a restore
    // goes through here too).
    QTest::newRow("door, lock type 09") << kDoor1 << 0 << "09" + kDefault.mid(2) << int(Refusal::RecordRule)
                                        << "Байт 1 (\"Тип замка\"): значение 9 вне пределов от 1 до 3.";
    // left(24) keeps bytes 1 to 12 and FFFFFFFF overwrites bytes 13 to 16. The value 4294967295 is
    // shown beside its seconds, 429496729,5 s, against the limit of 6000.
    QTest::newRow("door, pulse FFFFFFFF") << kDoor1 << 0 << kDefault.left(24) + "FFFFFFFF" + kDefault.mid(32)
                                          << int(Refusal::RecordRule)
                                          << "Байты 13-16 (\"Длина управляющего импульса\"): значение 4294967295 "
                                             "(429496729,5 с) вне пределов от 0 (0,0 с) до 6000 (600,0 с).";
    QTest::newRow("radio, format 00") << kRadio << 0 << "00" + kRadioStandard.mid(2) << int(Refusal::RecordRule)
                                      << "Байт 1 (\"Формат работы\"): значение 0 вне пределов от 1 до 5.";
    QTest::newRow("turnstile, two points") << kDoor2 << 2 << turnstile << int(Refusal::RecordRule)
                                           << "Нельзя выбирать данный тип замка при работе в режиме двух точек доступа";
    // A lowercase record is accepted, and writeRules expects it to go out in upper case.
    QTest::newRow("turnstile, one point") << kDoor1 << 0 << turnstile.toLower() << int(Refusal::None) << "0316";
}

// Every accepted row names a device behind the hub, so the payload is looked for at kHub as 0201 +
// header + record in upper case.
void TestOperations::writeRules()
{
    QFETCH(quint32, serial);
    QFETCH(int, ap);
    QFETCH(QString, record);
    QFETCH(int, refusal);
    QFETCH(QString, message);
    Site s;
    QVERIFY(s.start());
    s.sim.clearReceived();
    const OpStatus r = s.ops.write(serial, accessPointOf(ap), record);
    if (Refusal(refusal) == Refusal::None) {
        QVERIFY(r.ok());
        QCOMPARE(s.payloads(kHub), QStringList{QStringLiteral("0201") + message + record.toUpper()});
        return;
    }
    QVERIFY(!r.ok());
    QCOMPARE(int(r.error().refusal), refusal);
    QCOMPARE(errorText(r.error()), message);
    QCOMPARE(s.framesSent(), 0);
}

// Selects kDoor2 in the tree and then reads kDirect, to show that the selection never redirects an
// operation.
void TestOperations::callerNamesTheDevice()
{
    Site s;
    QVERIFY(s.start());
    // The entry is found by its data field; select must succeed for the test to go on.
    for (int i = 0; i < s.reg.count(); ++i)
        if (s.reg.entries()[size_t(i)].data == kDoor2)
            QVERIFY(s.reg.select(i));
    QCOMPARE(s.reg.selectedSerial(), std::optional<quint32>(kDoor2));
    s.sim.clearReceived();
    // The tree's selection does not matter: the operation goes where it is told.
    const OpResult<ConfigOperations::Record> r = s.ops.read(kDirect, AccessPoint::Whole);
    QVERIFY(r.ok());
    QCOMPARE(r->type, quint16(257));
    // The record comes back as hex text, 44 digits for this type 257 adapter.
    QCOMPARE(r->value.size(), 44);
    QCOMPARE(s.payloads(kDirect), QStringList{QStringLiteral("0101")});
    // The hub gets nothing, since kDirect has its own adapter.
    QVERIFY(s.sim.received(kHub).isEmpty());
    // An adapter itself gets the signal without routing element.
    s.sim.clearReceived();
    s.ops.signal(kHub);
    // The frame recorded at the hub is the bare command, with no routing part.
    QCOMPARE(s.sim.received(kHub), QStringList{QStringLiteral("2305FE0124")});
    // A device nobody knows: nothing is sent, nothing answers.
    s.sim.clearReceived();
    // An unknown serial fails as NoAnswer rather than Refused, and no frame is sent.
    QCOMPARE(s.ops.read(0x01020304, AccessPoint::Whole).error().failure, Failure::NoAnswer);
    QCOMPARE(s.framesSent(), 0);
}

// Only a door controller may switch its access points. A switch that succeeds updates the registry
// and emits one signal; a switch the device refuses changes neither.
void TestOperations::accessPointSwitch()
{
    Site s;
    QVERIFY(s.start());
    // kRadioAp does report mode 2, so its refusal below comes from its type and not from its mode.
    QCOMPARE(s.devices.find(kRadioAp)->mode, quint8(2));
    s.sim.clearReceived();
    for (quint32 sn : {kRadio, kRadioAp, kDirect}) {
        const OpStatus r = s.ops.setAccessPoints(sn, 2);
        QCOMPARE(r.error().refusal, Refusal::NotApplicable);
        QCOMPARE(errorText(r.error()), QStringLiteral("Операция не применима к выбранному устройству"));
    }
    QCOMPARE(s.framesSent(), 0);

    // Attached after the refused calls, so only the switches below are counted.
    QSignalSpy changed(&s.devices, &DeviceRegistry::deviceModeChanged);
    QVERIFY(s.ops.setAccessPoints(kDoor1, 2).ok());
    QCOMPARE(s.payloads(kHub), QStringList{QStringLiteral("0F01210102")});
    QCOMPARE(s.devices.find(kDoor1)->mode, quint8(2));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(ConfigOperations::accessPointsSwitchedText(kDoor1, 2),
             QStringLiteral("Контроллер 0012AB35 переведён в режим двух точек доступа"));

    // Refused by the device: the registry keeps the mode.
    QVERIFY(s.sim.command(QStringLiteral("errcode 0012AB35 3")).startsWith("ok"));
    const OpStatus r = s.ops.setAccessPoints(kDoor1, 1);
    QCOMPARE(r.error().failure, Failure::DeviceError);
    QCOMPARE(r.error().code, 3);
    QCOMPARE(s.devices.find(kDoor1)->mode, quint8(2));
    QCOMPARE(changed.count(), 1);
}

// An empty string and a malformed one get different texts. A single byte passes checkCommand,
// although commandPayload rejects it without a prefix.
void TestOperations::rawCommandChecks_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("empty") << "" << "error: empty string";
    QTest::newRow("odd") << "010" << "error: incorrect string";
    QTest::newRow("not hex") << "01G1" << "error: incorrect string";
    QTest::newRow("blank inside") << "01 01" << "error: incorrect string";
    QTest::newRow("one byte") << "01" << "";
    QTest::newRow("command") << "0E01200102" << "";
}

// checkCommand gives no value for a command it accepts, and that is compared with an empty text.
void TestOperations::rawCommandChecks()
{
    QFETCH(QString, hex);
    QFETCH(QString, refusal);
    const std::optional<OpError> e = RawOperations::checkCommand(hex);
    QCOMPARE(e ? errorText(*e) : QString(), refusal);
    if (e)
        QCOMPARE(e->refusal, Refusal::BadCommand);
}

// The dash stands for the incorrect-string text, to keep the rows short.
void TestOperations::rawCommandPayloads_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("ap");
    QTest::addColumn<QString>("payload"); // "-": "error: incorrect string"
    // kMaxCommandBytes bytes written as A digits. With point 2, the three prefix bytes count
    // against the limit: six digits shorter fits exactly, and four digits shorter goes one byte
    // over.
    const QString longest(2 * RawOperations::kMaxCommandBytes, u'A');
    QTest::newRow("empty") << "" << 0 << "error: empty string";
    QTest::newRow("odd") << "010" << 0 << "-";
    // One byte alone is rejected here, yet it passes with point 2 once the prefix has made it four
    // bytes.
    QTest::newRow("one byte") << "01" << 0 << "-";
    QTest::newRow("code and sub-code") << "0101" << 0 << "0101";
    QTest::newRow("access point 2") << "0101" << 2 << "0101200102";
    QTest::newRow("access point 1 adds nothing") << "0E01" << 1 << "0E01";
    QTest::newRow("one byte, access point 2") << "01" << 2 << "01200102";
    QTest::newRow("longest") << longest << 0 << longest;
    QTest::newRow("one byte over") << longest + "00" << 0 << "-";
    QTest::newRow("longest with the prefix") << longest.left(longest.size() - 6) << 2
                                             << longest.left(longest.size() - 6) + "200102";
    QTest::newRow("over with the prefix") << longest.left(longest.size() - 4) << 2 << "-";
}

void TestOperations::rawCommandPayloads()
{
    QFETCH(QString, hex);
    QFETCH(int, ap);
    QFETCH(QString, payload);
    const OpResult<QString> r = RawOperations::commandPayload(hex, accessPointOf(ap));
    if (payload == QLatin1String("-") || payload.startsWith(QLatin1String("error:"))) {
        QVERIFY(!r);
        QCOMPARE(r.error().refusal, Refusal::BadCommand);
        QCOMPARE(errorText(r.error()), payload == QLatin1String("-") ? QStringLiteral("error: incorrect string") : payload);
    } else {
        QVERIFY(r.ok());
        QCOMPARE(*r, payload);
    }
    // A frame still holds the longest payload once a hub routes it.
    QVERIFY(RawOperations::kMaxCommandBytes + RawOperations::kRouteBytes + 3 <= 255);
}

// send returns the device's answer; sendEach hands each piece to the callback, and the last piece
// is empty. A silenced device, or a raw sender with no exchanger, gives NoAnswer.
void TestOperations::rawCommands()
{
    Site s;
    QVERIFY(s.start());
    const RawOperations raw(&s.ex);
    s.sim.clearReceived();
    const OpResult<QString> r = raw.send(kDoor1, QStringLiteral("0101"), 2000);
    QVERIFY(r.ok());
    QVERIFY(r->contains(kDefault));
    // The payload recorded at the hub is the command without its routing.
    QCOMPARE(s.payloads(kHub), QStringList{QStringLiteral("0101")});

    // Every piece of the device table, and then its closing answer.
    QStringList pieces;
    QVERIFY(raw.sendEach(kHub, QStringLiteral("0D01"), 2000, [&](const QString &tags) { pieces << tags; }).ok());
    QVERIFY2(pieces.size() >= 2 && pieces.last().isEmpty(), qPrintable(pieces.join(QLatin1Char('|'))));

    // With the device silenced, the shorter timeout keeps the two failing calls quick.
    QVERIFY(s.sim.command(QStringLiteral("silence 0012AB35 on")).startsWith("ok"));
    QCOMPARE(raw.send(kDoor1, QStringLiteral("0101"), 300).error().failure, Failure::NoAnswer);
    QCOMPARE(raw.sendEach(kDoor1, QStringLiteral("0101"), 300, [](const QString &) {}).error().failure,
             Failure::NoAnswer);
    QCOMPARE(RawOperations(nullptr).send(kDoor1, QStringLiteral("0101"), 300).error().failure, Failure::NoAnswer);
}

namespace {

// The lines of the program's own categories, while a test listens.
QStringList g_kestaLines;

// The category can be null, in which case it is treated as empty. Lines outside kesta.* are
// dropped and not passed on, so they vanish while this handler is installed.
void keepKestaLine(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    if (category.startsWith(QLatin1String("kesta.")))
        g_kestaLines.append(category + QLatin1Char(' ') + text);
}

// An empty part matches any line, since every string contains the empty string.
bool anyLine(const QStringList &lines, const QString &start, const QString &part)
{
    for (const QString &l : lines)
        if (l.startsWith(start) && l.contains(part))
            return true;
    return false;
}

} // namespace

// Runs three logging phases and keeps every check until the handler and filter rules are restored.
// A failing QVERIFY returns at once and would otherwise leave both in place for later tests.
void TestOperations::loggingCategories()
{
    g_kestaLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepKestaLine);
    // A scan with only discovery's trace on.
    QLoggingCategory::setFilterRules(QStringLiteral("kesta.discovery.debug=true"));
    Site s;
    const bool started = s.start();
    // With only discovery's trace on, every line captured during the scan must come from
    // kesta.discovery.
    const QStringList scan = g_kestaLines;
    // Everything off again, as the operator has it: a command leaves no line.
    QLoggingCategory::setFilterRules(QString());
    g_kestaLines.clear();
    // With the filter rules empty, the category defaults leave the command without a single kesta
    // line.
    const bool quietOk = RawOperations(&s.ex).send(kDoor1, QStringLiteral("0101"), 2000).ok();
    const QStringList quiet = g_kestaLines;
    // The link and ops traces on.
    QLoggingCategory::setFilterRules(QStringLiteral("kesta.link.debug=true\nkesta.ops.debug=true"));
    g_kestaLines.clear();
    const bool tracedOk = RawOperations(&s.ex).send(kDoor1, QStringLiteral("0101"), 2000).ok();
    const QStringList traced = g_kestaLines;
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);

    QVERIFY(started);
    QVERIFY(quietOk);
    QVERIFY(tracedOk);
    QVERIFY2(anyLine(scan, QStringLiteral("kesta.discovery probing"), QString()), qPrintable(scan.join('\n')));
    QVERIFY2(anyLine(scan, QStringLiteral("kesta.discovery hub 00A1B2C3 lists 3 devices"), QString()),
             qPrintable(scan.join('\n')));
    for (const QString &l : scan)
        QVERIFY2(l.startsWith(QLatin1String("kesta.discovery ")), qPrintable(l));
    QVERIFY2(quiet.isEmpty(), qPrintable(quiet.join('\n')));
    const QString door = serialText(kDoor1);
    QVERIFY2(anyLine(traced, QStringLiteral("kesta.ops raw command 0101 to ") + door, QString()), qPrintable(traced.join('\n')));
    QVERIFY2(anyLine(traced, QStringLiteral("kesta.ops raw answer from ") + door, kDefault), qPrintable(traced.join('\n')));
    // The link's transmit line carries the routed frame, which ends with 0101FD04 followed by the
    // door's serial.
    QVERIFY2(anyLine(traced, QStringLiteral("kesta.link TX "), QStringLiteral("0101FD04") + door), qPrintable(traced.join('\n')));
    QVERIFY2(anyLine(traced, QStringLiteral("kesta.link RX "), kDefault), qPrintable(traced.join('\n')));
    // Discovery is off in this phase, so none of its lines may appear.
    for (const QString &l : traced)
        QVERIFY2(!l.startsWith(QLatin1String("kesta.discovery")), qPrintable(l));
}

// The class is declared in this .cpp file, so its moc output is included at the end.
QTEST_MAIN(TestOperations)
#include "tst_operations.moc"
