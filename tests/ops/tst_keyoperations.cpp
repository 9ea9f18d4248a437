// The key-memory operations against the simulator: the device checks and the
// access-point rule that the keys page and the command-line tool share, and
// the transfer's outcomes as failures with their texts. The transfer
// itself (commands, streams, faults) is tested in tests/keys.

#include "hexcodec.h"
#include "keyrows.h"
#include "keysite.h"
#include "operations.h"
#include "simlink.h"

#include <QSignalSpy>
#include <QTest>

using namespace kesta;
using namespace kesta::ops;

namespace {

// The site's serials come from the shared test fixture; kRadio2 below is the only one this file
// adds.
const quint32 kHub = test::kKeyHub;
const quint32 kDoor2 = test::kKeyDoor2;
const quint32 kDoor1 = test::kKeyDoor1;
const quint32 kDoor = test::kKeyDoor;
const quint32 kRadio = test::kKeyRadio;
const quint32 kDirect = test::kKeyDirect;
const quint32 kConverter = test::kKeyConverter;
// A radio controller on its own adapter reporting two access points: a key
// memory each.
const quint32 kRadio2 = 0x00C0FFE2;
// Appended to the shared site only by accessPointRule; the other tests run without this adapter.
const char *kRadio2Line = "adapter 00C0FFE2 type=261 mode=2 fw=2.00\n";

struct Site : test::SimLink
{
    // extraSite is appended to test::kKeySite, so the default builds the shared site unchanged.
    explicit Site(const char *extraSite = "")
        : SimLink(QString::fromLatin1(test::kKeySite) + QString::fromLatin1(extraSite))
    {
    }
    // Counts the frames the simulator received on all four links, so a zero proves an operation
    // sent nothing anywhere.
    int framesSent()
    {
        int n = 0;
        for (quint32 a : {kHub, kDirect, kConverter, kRadio2})
            n += int(sim.received(a).size());
        return n;
    }
    QString memory(quint32 serial) { return sim.command(QStringLiteral("keys ") + serialText(serial)); }
    // Built from the link's exchange, device list and log members, the same objects the tests
    // inspect afterwards.
    KeyOperations ops{&ex, &devices, &log};
};

// An empty serial, for the row where no device is chosen.
const auto none = std::optional<quint32>();

} // namespace

// Registered so the optional serial and AccessPoint can serve as test-data columns and QFETCH
// targets.
Q_DECLARE_METATYPE(std::optional<quint32>)
Q_DECLARE_METATYPE(kesta::AccessPoint)

class TestKeyOperations : public QObject
{
    Q_OBJECT
private slots:
    void deviceChecks_data();
    void deviceChecks();
    void accessPointRule_data();
    void accessPointRule();
    void dropNoticeComesBeforeTheRefusal();
    void failuresAfterTheErase();
    void closingErrorIsANotice();
};

void TestKeyOperations::deviceChecks_data()
{
    QTest::addColumn<std::optional<quint32>>("serial");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("text");
    // Only this row carries no serial; the others name a device that does or does not take keys.
    QTest::newRow("nothing chosen") << none << int(Refusal::NoDevice) << "Устройство не выбрано";
    const QString na = QStringLiteral("Операция не применима к выбранному устройству");
    QTest::newRow("converter") << std::optional(kConverter) << int(Refusal::NotApplicable) << na;
    QTest::newRow("a hub itself") << std::optional(kHub) << int(Refusal::NotApplicable) << na;
    QTest::newRow("unknown serial") << std::optional(0x01020304u) << int(Refusal::NotApplicable) << na;
    QTest::newRow("door controller") << std::optional(kDoor) << int(Refusal::None) << "";
    QTest::newRow("radio controller") << std::optional(kRadio) << int(Refusal::None) << "";
    QTest::newRow("own adapter") << std::optional(kDirect) << int(Refusal::None) << "";
}

void TestKeyOperations::deviceChecks()
{
    QFETCH(std::optional<quint32>, serial);
    QFETCH(int, refusal);
    QFETCH(QString, text);
    Site s;
    QVERIFY2(s.start(), qPrintable(s.sim.errorString()));
    const std::optional<OpError> e = s.ops.checkDevice(serial);
    // No error counts as Refusal::None, so the accepted rows compare equal too.
    QCOMPARE(e ? int(e->refusal) : int(Refusal::None), refusal);
    // Accepted rows and the no-serial row stop here: they have no refusal text to check, and read
    // and write need a serial.
    if (!e || !serial)
        return;
    QCOMPARE(errorText(*e), text);
    // A refusal asked first (the page shows it in an information box).
    QCOMPARE(e->failure, Failure::Refused);
    // Reading and writing check the same, and send nothing.
    s.sim.clearReceived();
    s.log.lines.clear();
    // Sent frames and log lines are cleared first so the zero and empty checks below cover only
    // read and write.
    QCOMPARE(int(s.ops.read(*serial, AccessPoint::Whole, {}).error().refusal), refusal);
    QCOMPARE(int(s.ops.write(*serial, AccessPoint::Whole, test::keyRows("1*3"), {}).error().refusal), refusal);
    QCOMPARE(s.framesSent(), 0);
    QVERIFY(s.log.lines.isEmpty());
}

void TestKeyOperations::accessPointRule_data()
{
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<int>("ap");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<AccessPoint>("memory");
    const int ok = int(Refusal::None);
    // ap is the number given to accessPointOf, where 0 names no point and 1 or 2 a point; memory
    // is the AccessPoint expected when the request is accepted.
    QTest::newRow("two points, none named") << kDoor2 << 0 << int(Refusal::AccessPointRequired) << AccessPoint::Whole;
    QTest::newRow("two points, ap 1") << kDoor2 << 1 << ok << AccessPoint::First;
    QTest::newRow("two points, ap 2") << kDoor2 << 2 << ok << AccessPoint::Second;
    // Where the app asks no question the key memory is the whole controller's.
    QTest::newRow("one point") << kDoor1 << 0 << ok << AccessPoint::Whole;
    QTest::newRow("one point, ap 1") << kDoor1 << 1 << ok << AccessPoint::Whole;
    // A one-point controller takes ap 1 as its whole memory but refuses a second point.
    QTest::newRow("one point, ap 2") << kDoor1 << 2 << int(Refusal::NoSecondAccessPoint) << AccessPoint::Whole;
    QTest::newRow("radio, ap 1") << kRadio << 1 << ok << AccessPoint::Whole;
    // The reported mode decides, whatever the type: a radio controller in
    // two-access-point mode has a key memory per access point.
    QTest::newRow("radio, two points, none named")
        << kRadio2 << 0 << int(Refusal::AccessPointRequired) << AccessPoint::Whole;
    QTest::newRow("radio, two points, ap 1") << kRadio2 << 1 << ok << AccessPoint::First;
    QTest::newRow("radio, two points, ap 2") << kRadio2 << 2 << ok << AccessPoint::Second;
    // The own adapter also refuses a second access point.
    QTest::newRow("no modes, ap 2") << kDirect << 2 << int(Refusal::NoSecondAccessPoint) << AccessPoint::Whole;
}

void TestKeyOperations::accessPointRule()
{
    QFETCH(quint32, serial);
    QFETCH(int, ap);
    QFETCH(int, refusal);
    QFETCH(AccessPoint, memory);
    // kRadio2 exists only because of this extra line.
    Site s(kRadio2Line);
    QVERIFY2(s.start(), qPrintable(s.sim.errorString()));
    const OpResult<AccessPoint> r = s.ops.keyMemory(serial, accessPointOf(ap));
    QCOMPARE(r.ok() ? int(Refusal::None) : int(r.error().refusal), refusal);
    if (r.ok())
        QCOMPARE(*r, memory);
    // The operations themselves hold to the rule as well.
    s.sim.clearReceived();
    // Two-point devices are refused the whole memory. Every other row's device is refused the
    // second point, whatever ap the row named.
    if (serial == kDoor2 || serial == kRadio2) {
        QCOMPARE(s.ops.read(serial, AccessPoint::Whole, {}).error().refusal, Refusal::AccessPointRequired);
        QCOMPARE(s.ops.write(serial, AccessPoint::Whole, {}, {}).error().refusal, Refusal::AccessPointRequired);
    } else {
        QCOMPARE(s.ops.read(serial, AccessPoint::Second, {}).error().refusal, Refusal::NoSecondAccessPoint);
    }
    // keyMemory and the refused read and write together sent no frame on any link.
    QCOMPARE(s.framesSent(), 0);
}

void TestKeyOperations::dropNoticeComesBeforeTheRefusal()
{
    // A radio controller drops the system keys, then refuses 101 system radio fobs.
    Site s;
    QVERIFY2(s.start(), qPrintable(s.sim.errorString()));
    // The memory is captured first so the end can show that the refused write changed nothing.
    const QString before = s.memory(kRadio);
    s.sim.clearReceived();
    s.log.lines.clear();
    QSignalSpy notices(&s.ops, &KeyOperations::keysDropped);
    // The refusal text states a limit of 100 system radio fobs, and this table has 101, one past
    // it.
    const auto r = s.ops.write(kRadio, AccessPoint::Whole, test::keyRows("2*3 9*101 1*5"), QStringLiteral("Шлагбаум"));
    QVERIFY(!r.ok());
    QCOMPARE(r.error().failure, Failure::Refused);
    QCOMPARE(r.error().refusal, Refusal::KeyTable);
    QCOMPARE(errorText(r.error()), QStringLiteral("Количество системных радиобрелоков не может превышать 100.\r\n"
                                                  "Текущее количество системных радиобрелоков: 101"));
    // The drop notice is emitted once, before the write returns its refusal, and counts 3 dropped
    // keys.
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().first().toString(),
             QStringLiteral("Обнаружены непподерживые данным устройство типы ключей.\r\n"
                            "Данный ключи, в количестве 3, не будут загружены в устройство"));
    // Only the counting step was logged, because the refusal came before any erase or write.
    QCOMPARE(s.log.lines, QStringList{QStringLiteral("Подсчитываем ключи для загрузки")});
    QCOMPARE(s.framesSent(), 0);
    QCOMPARE(s.memory(kRadio), before);
}

void TestKeyOperations::failuresAfterTheErase()
{
    Site s;
    QVERIFY2(s.start(), qPrintable(s.sim.errorString()));
    // The simulator answers ok to each fault command. This one makes the door controller answer
    // its second batch with error 9, as the checks below show.
    QCOMPARE(s.sim.command(QStringLiteral("keyfault 0012AB37 error batch 2 9")), QStringLiteral("ok"));
    const auto w = s.ops.write(kDoor, AccessPoint::Whole, test::keyRows("1@4*20"), {});
    QVERIFY(!w.ok());
    QCOMPARE(w.error().failure, Failure::DeviceError);
    // The device's code comes back in the error, and the text adds the counts acknowledged before
    // the failure: 6 ordinary keys and nothing else.
    QCOMPARE(w.error().code, 9);
    QCOMPARE(errorText(w.error()),
             QStringLiteral("Ошибка записи обычных ключей. Код ошибки: 9\r\nКлючей записано: не более 6\r\n"
                            "Запись ключей прервана после очистки памяти: контроллер подтвердил запись системных "
                            "ключей - 0, системных радиобрелоков - 0, обычных ключей - 6, радиобрелоков - 0. Прежние "
                            "ключи удалены, в памяти контроллера теперь только подтверждённые."));

    QCOMPARE(s.sim.command(QStringLiteral("keyfault 0012AB37 error read 1 4")), QStringLiteral("ok"));
    const auto r = s.ops.read(kDoor, AccessPoint::Whole, {});
    QCOMPARE(r.error().failure, Failure::DeviceError);
    QCOMPARE(r.error().code, 4);
    // A failed read gets only the generic numbered text.
    QCOMPARE(errorText(r.error()), QStringLiteral("Ошибка №4"));

    // With the controller silenced, the read gets no answer, which is a failure kind of its own.
    QCOMPARE(s.sim.command(QStringLiteral("silence 0012AB37 on")), QStringLiteral("ok"));
    const auto silent = s.ops.read(kDoor, AccessPoint::Whole, {});
    QCOMPARE(silent.error().failure, Failure::NoAnswer);
    QCOMPARE(errorText(silent.error()), QStringLiteral("Команда не выполнена"));
}

void TestKeyOperations::closingErrorIsANotice()
{
    Site s;
    QVERIFY2(s.start(), qPrintable(s.sim.errorString()));
    // The fault hits the closing command of the radio controller's write, which still succeeds as
    // a whole.
    QCOMPARE(s.sim.command(QStringLiteral("keyfault 0012AB38 error close 1 5")), QStringLiteral("ok"));
    QSignalSpy dropped(&s.ops, &KeyOperations::keysDropped);
    QSignalSpy reported(&s.ops, &KeyOperations::reportedError);
    QSignalSpy progress(&s.ops, &KeyOperations::progress);
    const auto w = s.ops.write(kRadio, AccessPoint::Whole, test::keyRows("1*7 8*2 3*1"), {});
    // ok() with complete() false means the write ran to its end but carries a reported error.
    QVERIFY(w.ok());
    QVERIFY(!w->complete());
    // 7 ordinary keys and 2 radio fobs are written, and the one system key is dropped because
    // radio controllers keep no system keys.
    QCOMPARE(w->written, 9);
    QCOMPARE(w->dropped, 1);
    QCOMPARE(w->reported.size(), 1);
    QCOMPARE(dropped.size(), 1); // the dropped system key, then the closing command's error
    QCOMPARE(reported.size(), 1);
    // The reportedError signal carries the same OpError the result lists, with equal text and
    // code.
    const OpError notice = reported.first().first().value<OpError>();
    QCOMPARE(errorText(notice), errorText(w->reported.first()));
    QCOMPARE(notice.code, w->reported.first().code);
    // Progress runs from 0 of 9 to 9 of 9, and the dropped key is not counted.
    QCOMPARE(progress.first(), (QVariantList{0, 9}));
    QCOMPARE(progress.last(), (QVariantList{9, 9}));
}

QTEST_MAIN(TestKeyOperations)
#include "tst_keyoperations.moc"
