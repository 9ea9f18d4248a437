// Key-memory reads and writes end to end: the transfer runs the exchange over
// real pseudo-terminals against the simulator's key memories.

#include "hexcodec.h"
#include "keymemorytransfer.h"
#include "keymerge.h"
#include "keywritesinhand.h"
#include "keyrows.h"
#include "keywriteplan.h"
#include "protocol.h"
#include "simlink.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace kesta;
using namespace kesta::keys;
using namespace kesta::ops;

namespace {

// These must stay equal to the serials written in kSite, which the simulator parses.
const quint32 kHub = 0x00A1B2C3;
const quint32 kDoor2 = 0x0012AB34;  // 260, two access points
const quint32 kDoor = 0x0012AB37;   // 257
const quint32 kRadio = 0x0012AB38;  // 261
const quint32 kDirect = 0x00C0FFEE; // 257 on its own adapter

// kDoor's keys=50 here reappears later as an untouched total=50 and as the position 50 of a failed
// read.
const char *kSite = R"(
hub 00A1B2C3 name=HUB
device 0012AB34 type=260 mode=2 pn=1 keys=20
device 0012AB37 type=257 pn=1 keys=50
device 0012AB38 type=261 pn=1 keys=50
adapter 00C0FFEE type=257 fw=2.00
)";

// Cards of many groups, every system type, radio fobs, system radio fobs.
const char *kMixed = "1*45 1@4*8 2*1 3*1 4*1 5*1 6*1 7*2 8*30 8@9*14 9*2 10*3";

int typeOf(quint32 serial)
{
    // Mirrors the types in kSite; the hub and the adapter-connected controller fall to Controller.
    switch (serial) {
    case kDoor2: return proto::type::DoorAp;
    case kRadio: return proto::type::Radio;
    default: return proto::type::Controller;
    }
}

// The rows a device keeps of a table: door controllers take no radio types,
// radio controllers no system keys.
std::vector<KeyEntry> kept(const std::vector<KeyEntry> &rows, int deviceType)
{
    std::vector<KeyEntry> out;
    for (const KeyEntry &r : rows) {
        // Types 8 to 10 are the radio ones and 2 to 7 the system ones; any other type, such as 1,
        // is kept by both kinds of device.
        const bool radioType = r.type >= 8 && r.type <= 10;
        const bool system = r.type >= 2 && r.type <= 7;
        // A radio controller keeps everything but the system types; any other device drops the
        // radio types.
        if (deviceType == proto::type::Radio ? !system : !radioType)
            out.push_back(r);
    }
    return out;
}

struct Fixture
{
    // The site text is loaded into the simulator link, and the transfer is bound to that link's
    // exchange.
    Fixture() : link(QString::fromLatin1(kSite)) {}
    bool start()
    {
        if (!link.start())
            return false;
        // Start also demands exactly two registrations, matching the one hub and one adapter that
        // kSite lists, so a partly attached site fails here.
        return link.registered == 2;
    }
    QString sim(const QString &line) { return link.sim.command(line); }
    test::SimLink link;
    // Declared after link, so it is built from an exchange that already exists.
    KeyMemoryTransfer transfer{link.ex};
};

} // namespace

Q_DECLARE_METATYPE(kesta::AccessPoint)

class TestKeyTransfer : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void errorAfterErase_data();
    void errorAfterErase();
    void closingErrorIsReportedAndSkipped();
    void unplugMidWrite();
    void readErrorShowsNoKeys();
    void silenceMidRead();
    void everyBlockRestartsTheTimeout();
    void refusedPlanSendsNothing();
    void oneTransferAtATime();
    void inHandFromTheEraseToItsEnd();
    void nothingStartsWhileEnding();
};

void TestKeyTransfer::roundTrip_data()
{
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<AccessPoint>("ap");
    QTest::newRow("door controller") << kDoor << AccessPoint::Whole;
    QTest::newRow("radio controller") << kRadio << AccessPoint::Whole;
    QTest::newRow("access point 2") << kDoor2 << AccessPoint::Second;
    QTest::newRow("direct adapter") << kDirect << AccessPoint::Whole;
}

void TestKeyTransfer::roundTrip()
{
    QFETCH(quint32, serial);
    QFETCH(AccessPoint, ap);
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    const QString sn = serialText(serial);
    // Point 1's memory is captured before the write so the second-point case can show it
    // untouched.
    const QString otherPoint = f.sim(QStringLiteral("keys %1 ap=1").arg(sn));

    const std::vector<KeyEntry> table = test::keyRows(QString::fromLatin1(kMixed));
    // The same mixed table goes to every device, and the plan drops what that type cannot keep.
    const KeyWritePlan plan = planKeyWrite(table, typeOf(serial), ap, QStringLiteral("Контроллер"));
    QVERIFY(!plan.refused());
    QSignalSpy progress(&f.transfer, &KeyMemoryTransfer::progress);
    const OpResult<KeyWriteReport> w = f.transfer.write(plan, serial);
    // complete() is demanded too, so a write with reported errors fails here.
    QVERIFY2(w.ok() && w->complete(), qPrintable(w.ok() ? QString() : errorText(w.error())));
    QVERIFY(w->erased);
    // written, the last progress pair and the command count must all agree with the plan.
    QCOMPARE(w->written, plan.progressMaximum);
    QCOMPARE(w->commandsSent, int(plan.commands.size()));
    QCOMPARE(progress.last().at(0).toInt(), plan.progressMaximum);
    QCOMPARE(progress.last().at(1).toInt(), plan.progressMaximum);
    QVERIFY(f.link.log.contains(QStringLiteral("Удаляем все ключи из контроллера \"Контроллер\"")
                                + accessPointSuffix(ap)));

    const OpResult<TAkeyList> r = f.transfer.read(serial, ap, QStringLiteral("Контроллер"));
    QVERIFY2(r.ok(), qPrintable(r.ok() ? QString() : errorText(r.error())));
    // Clearing mode merges the read keys onto an empty table, which leaves the device's memory
    // alone.
    const KeyMergeResult m = mergeReadKeys(*r, {}, KeyReadMode::Clearing);
    // Compared as sets, so the order in which the blocks come back does not matter.
    QCOMPARE(test::keySet(m.rows), test::keySet(kept(table, typeOf(serial))));
    QVERIFY(f.link.log.contains(QStringLiteral("Считываем ключи из контроллера \"Контроллер\"") + accessPointSuffix(ap)));

    if (ap == AccessPoint::Second) {
        // Both commands carried the access-point element; point 1 kept its keys.
        const QStringList frames = f.link.sim.received(kHub);
        QVERIFY(frames.contains(frameFromPayload(QStringLiteral("0701FD04") + sn + QStringLiteral("200102"))));
        QVERIFY(frames.contains(frameFromPayload(QStringLiteral("0501FD04") + sn + QStringLiteral("0101FE200102"))));
        // Point 1 reads back exactly as it did before the write.
        QCOMPARE(f.sim(QStringLiteral("keys %1 ap=1").arg(sn)), otherPoint);
    }
}

void TestKeyTransfer::errorAfterErase_data()
{
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stored"); // keys in the controller afterwards
    const int device = int(Failure::DeviceError);
    // Past the erase every stop says what the memory holds now: the keys
    // acknowledged per group, which add up to what the controller stores;
    // a command left unanswered may have been stored too.
    const auto holds = [](const QString &counts) {
        return QStringLiteral("\r\nЗапись ключей прервана после очистки памяти: контроллер подтвердил запись %1. "
                              "Прежние ключи удалены, в памяти контроллера теперь только подтверждённые.")
            .arg(counts);
    };
    // 2 system keys and 12 cards were acknowledged before the third batch failed, so 2 + 12 = 14
    // are stored.
    QTest::newRow("third card batch")
        << kDoor << "2*2 1@0*20" << "error batch 3 9" << device
        << "Ошибка записи обычных ключей. Код ошибки: 9\r\nКлючей записано: не более 12"
               + holds("системных ключей - 2, системных радиобрелоков - 0, обычных ключей - 12, радиобрелоков - 0")
        << 14;
    // Only the first system key was acknowledged, and the message names the failing second key by
    // its code 88.
    QTest::newRow("second system key")
        << kDoor << "5=77 6=88 7=99 1*3" << "error single 2 6" << device
        << "Ошибка записи системного ключа 88 Код ошибки: 6\r\nКлючей записано: 1"
               + holds("системных ключей - 1, системных радиобрелоков - 0, обычных ключей - 0, радиобрелоков - 0")
        << 1;
    // The failing fob is named by its code 6, and the one fob acknowledged before it stays stored.
    QTest::newRow("second system radio fob")
        << kRadio << "9=5 10=6 9=7" << "error single 2 12" << device
        << "Ошибка записи системного радиобрелока 6 Код ошибки: 12\r\nРадиобрелоков записано: 1"
               + holds("системных ключей - 0, системных радиобрелоков - 1, обычных ключей - 0, радиобрелоков - 0")
        << 1;
    // 2 cards and 13 radio fobs were acknowledged, so 15 are stored.
    QTest::newRow("second radio batch")
        << kRadio << "1@0*2 8@3*30" << "error batch 3 3" << device
        << "Ошибка записи радиобрелоков. Код ошибки: 3\r\nРадиобрелоков записано: не более 13"
               + holds("системных ключей - 0, системных радиобрелоков - 0, обычных ключей - 2, радиобрелоков - 13")
        << 15;
    // The unanswered batch's 6 keys are only possibly stored; the stored count 7 is the 1 + 6 keys
    // that were acknowledged.
    QTest::newRow("no answer to a batch")
        << kDoor << "2*1 1@0*20" << "silence batch 2" << int(Failure::NoAnswer)
        << "Некорректный ответ\r\nЗапись ключей прервана после очистки памяти: контроллер подтвердил запись "
           "системных ключей - 1, системных радиобрелоков - 0, обычных ключей - 6, радиобрелоков - 0. Прежние "
           "ключи удалены, в памяти контроллера теперь только подтверждённые и, возможно, ключи последней "
           "отправленной команды: 6."
        << 7;
    // A refused erase leaves the 50 keys that kDoor starts with.
    QTest::newRow("erase refused: the memory as it was")
        << kDoor << "1*5" << "error erase 1 4" << device << "Ошибка №4" << 50;
    // After silence at the erase the message can only say the memory may be cleared, and here the
    // simulator still holds 50.
    QTest::newRow("no answer to the erase")
        << kDoor << "1*5" << "silence erase 1" << int(Failure::NoAnswer)
        << "Команда не выполнена\r\nЗапись ключей прервана во время очистки памяти: память контроллера, "
           "возможно, уже очищена."
        << 50;
}

void TestKeyTransfer::errorAfterErase()
{
    QFETCH(quint32, serial);
    QFETCH(QString, table);
    QFETCH(QString, fault);
    QFETCH(int, failure);
    QFETCH(QString, message);
    QFETCH(int, stored);
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    const QString sn = serialText(serial);
    // The fault is armed on the device before the write.
    QCOMPARE(f.sim(QStringLiteral("keyfault %1 %2").arg(sn, fault)), QStringLiteral("ok"));
    const KeyWritePlan plan = planKeyWrite(test::keyRows(table), typeOf(serial), AccessPoint::Whole, {});
    const OpResult<KeyWriteReport> w = f.transfer.write(plan, serial);
    QVERIFY(!w.ok());
    QCOMPARE(int(w.error().failure), failure);
    QCOMPARE(errorText(w.error()), message);
    const KeyWriteReport &done = f.transfer.lastWrite();
    // The write stopped before its last command.
    QVERIFY(done.commandsSent < int(plan.commands.size())); // it stopped there
    // erased is false only for the two faults aimed at the erase itself.
    QCOMPARE(done.erased, !fault.contains(QLatin1String("erase")));
    // The simulator's memory total must equal the row's stored count.
    QVERIFY(f.sim(QStringLiteral("keys %1").arg(sn)).contains(QStringLiteral(" total=%1 ").arg(stored)));
}

void TestKeyTransfer::closingErrorIsReportedAndSkipped()
{
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    // Fails the radio controller's closing command with code 5, which the error text reports as an
    // ordinary-key write error.
    QCOMPARE(f.sim(QStringLiteral("keyfault 0012AB38 error close 1 5")), QStringLiteral("ok"));
    QSignalSpy reported(&f.transfer, &KeyMemoryTransfer::reportedError);
    const KeyWritePlan plan = planKeyWrite(test::keyRows("1*7 8*2"), proto::type::Radio, AccessPoint::Whole,
                                           QStringLiteral("Шлагбаум"));
    const OpResult<KeyWriteReport> w = f.transfer.write(plan, kRadio);
    QVERIFY(w.ok());
    QVERIFY(!w->complete());
    QCOMPARE(w->commandsSent, int(plan.commands.size())); // the radio fobs were still written
    QCOMPARE(w->reported.size(), 1);
    QCOMPARE(errorText(w->reported.first()), QStringLiteral("Ошибка записи обычных ключей. Код ошибки: 5"));
    QCOMPARE(reported.size(), 1);
    // No done line is logged for the 7 cards, yet the radio fobs' line is there and the simulator
    // holds both groups.
    QVERIFY(!f.link.log.contains(QStringLiteral("Выполнено: записано обычных ключей - 7")));
    QVERIFY(f.link.log.contains(QStringLiteral("Выполнено: записано радиобрелоков - 2")));
    QVERIFY(f.sim(QStringLiteral("keys 0012AB38")).contains(QStringLiteral(" ordinary=7 radio=2 ")));
}

void TestKeyTransfer::unplugMidWrite()
{
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    // The adapter disappears at the second batch.
    QCOMPARE(f.sim(QStringLiteral("keyfault 00C0FFEE unplug batch 2")), QStringLiteral("ok"));
    const KeyWritePlan plan = planKeyWrite(test::keyRows("1@0*20"), proto::type::Controller,
                                           AccessPoint::Whole, {});
    QElapsedTimer t;
    t.start();
    const OpResult<KeyWriteReport> w = f.transfer.write(plan, kDirect);
    // Ending before kWriteTimeoutMs shows that the lost port, not the time-out, ended the wait.
    QVERIFY2(t.elapsed() < kWriteTimeoutMs, "the lost adapter ends the wait");
    QCOMPARE(w.error().failure, Failure::NoAnswer);
    const KeyWriteReport &done = f.transfer.lastWrite();
    QVERIFY(done.erased);
    QCOMPARE(done.written, 6);
    // The adapter is named, and the count is of what the controller acknowledged.
    QVERIFY(done.portLost);
    QCOMPARE(done.acknowledged, (KeyGroupCounts{0, 0, 6, 0}));
    // The text names the adapter's port and serial and ends with the count of the command left
    // unanswered.
    QCOMPARE(errorText(w.error()),
             QStringLiteral("Адаптер отключён: порт ") + f.link.sim.portOf(kDirect)
                 + QStringLiteral(" (адаптер s/n:00C0FFEE)\r\nЗапись ключей прервана после очистки памяти: "
                                  "контроллер подтвердил запись системных ключей - 0, системных радиобрелоков - 0, "
                                  "обычных ключей - 6, радиобрелоков - 0. Прежние ключи удалены, в памяти "
                                  "контроллера теперь только подтверждённые и, возможно, ключи последней "
                                  "отправленной команды: 6."));
    // The next write finds no adapter and says so before anything else.
    const OpResult<KeyWriteReport> again = f.transfer.write(plan, kDirect);
    QCOMPARE(again.error().failure, Failure::NoAnswer);
    QCOMPARE(errorText(again.error()), QStringLiteral("Команда не выполнена"));
    // lastWrite describes only this latest attempt: it records nothing erased and no port loss.
    QVERIFY(!f.transfer.lastWrite().erased);
    QVERIFY(!f.transfer.lastWrite().portLost);
}

void TestKeyTransfer::readErrorShowsNoKeys()
{
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    // The read fails with code 4 after the blocks it has already sent.
    QCOMPARE(f.sim(QStringLiteral("keyfault 0012AB37 error read 1 4")), QStringLiteral("ok"));
    QSignalSpy progress(&f.transfer, &KeyMemoryTransfer::progress);
    const OpResult<TAkeyList> r = f.transfer.read(kDoor, AccessPoint::Whole, QStringLiteral("Дверь"));
    QCOMPARE(r.error().failure, Failure::DeviceError);
    QCOMPARE(errorText(r.error()), QStringLiteral("Ошибка №4"));
    // Position 50 matches kDoor's keys=50, and the maximum stays the fixed kReadMaximum.
    QCOMPARE(progress.last().at(0).toInt(), 50); // the blocks came before the error
    QCOMPARE(progress.last().at(1).toInt(), KeyMemoryTransfer::kReadMaximum);
}

void TestKeyTransfer::silenceMidRead()
{
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    // The radio controller stops answering after two read blocks.
    QCOMPARE(f.sim(QStringLiteral("keyfault 0012AB38 cutread 2")), QStringLiteral("ok"));
    QSignalSpy progress(&f.transfer, &KeyMemoryTransfer::progress);
    const OpResult<TAkeyList> r = f.transfer.read(kRadio, AccessPoint::Whole, QStringLiteral("Шлагбаум"));
    QCOMPARE(r.error().failure, Failure::NoAnswer);
    QCOMPARE(errorText(r.error()), QStringLiteral("Команда не выполнена"));
    QVERIFY(progress.size() >= 3); // start and two blocks
    // The link is usable afterwards.
    QCOMPARE(f.sim(QStringLiteral("keyfault 0012AB38 off")), QStringLiteral("ok"));
    // Once the fault is turned off, the same link reads again.
    QVERIFY(f.transfer.read(kRadio, AccessPoint::Whole, {}).ok());
}

void TestKeyTransfer::everyBlockRestartsTheTimeout()
{
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    // One block of system keys and three of cards, 1.4 s apart: 5.6 s in all,
    // longer than the read's 5 s time-out.
    QString cards;
    // 61 cards plus the one system key make the 62 entries checked below.
    for (int i = 1; i <= 61; ++i)
        cards += QStringLiteral(" %1").arg(i);
    QCOMPARE(f.sim(QStringLiteral("keys 00C0FFEE add 3:9") + cards), QStringLiteral("ok"));
    QCOMPARE(f.sim(QStringLiteral("keyfault 00C0FFEE gap 1400")), QStringLiteral("ok"));
    QElapsedTimer t;
    t.start();
    const OpResult<TAkeyList> r = f.transfer.read(kDirect, AccessPoint::Whole, {});
    QVERIFY2(r.ok(), qPrintable(r.ok() ? QString() : errorText(r.error())));
    // Success with a total time past kReadTimeoutMs means the time-out restarted on each block
    // instead of counting from the command.
    QVERIFY(t.elapsed() > KeyMemoryTransfer::kReadTimeoutMs);
    QCOMPARE(int(r->size()), 62);
    // The system key added first comes back first.
    QCOMPARE(r->front(), (Akey{9, 3}));
}

void TestKeyTransfer::refusedPlanSendsNothing()
{
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    f.link.sim.clearReceived();
    // The plan itself refuses this table, so write must send nothing.
    const KeyWritePlan plan = planKeyWrite(test::keyRows("2*101"), proto::type::Controller,
                                           AccessPoint::Whole, {});
    const OpResult<KeyWriteReport> w = f.transfer.write(plan, kDoor);
    QCOMPARE(w.error().failure, Failure::Refused);
    QCOMPARE(w.error().refusal, Refusal::KeyTable);
    // The error text is the plan's own refusal text.
    QCOMPARE(errorText(w.error()), plan.refusal->text);
    QCOMPARE(f.transfer.lastWrite().commandsSent, 0);
    // The list was cleared before the write and the hub's received list is still empty, so no
    // frame was sent.
    QVERIFY(f.link.sim.received(kHub).isEmpty());
}

void TestKeyTransfer::oneTransferAtATime()
{
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    std::optional<Refusal> nested;
    // progress is emitted during write, so the read inside it runs while the write is under way;
    // only the first emission makes the attempt.
    connect(&f.transfer, &KeyMemoryTransfer::progress, this, [&] {
        if (!nested)
            nested = f.transfer.read(kDoor, AccessPoint::Whole, {}).error().refusal;
    });
    const KeyWritePlan plan = planKeyWrite(test::keyRows("1*3"), proto::type::Controller, AccessPoint::Whole, {});
    QVERIFY(f.transfer.write(plan, kDoor).ok());
    // The nested read is refused as Busy, while the outer write still finishes.
    QCOMPARE(nested, Refusal::Busy);
}

// A write is one of the program's writes in hand from its erase until it
// returns; a request to finish, made meanwhile, lets it run to its end.
void TestKeyTransfer::inHandFromTheEraseToItsEnd()
{
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    KeyWritesInHand &inHand = KeyWritesInHand::instance();
    // The guard clears the finish request when the test ends so it does not carry over into tests
    // that use the same instance.
    const auto clear = qScopeGuard([&] { inHand.clearFinish(); });
    QSignalSpy ended(&inHand, &KeyWritesInHand::allEnded);
    QList<int> inHandAt; // writes in hand at each progress step
    std::optional<KeyMemoryInHand> seen;
    // Records how many writes are in hand at each step, and once, at position 12 or later, takes
    // the entry and asks to finish.
    connect(&f.transfer, &KeyMemoryTransfer::progress, this, [&](int position) {
        inHandAt << int(inHand.writes().size());
        if (position >= 12 && !seen) {
            seen = inHand.writes().value(0);
            inHand.requestFinish();
        }
    });
    const KeyWritePlan plan = planKeyWrite(test::keyRows("1@0*40"), typeOf(kDoor2), AccessPoint::Second,
                                           QStringLiteral("Вход"));
    const OpResult<KeyWriteReport> w = f.transfer.write(plan, kDoor2);
    QVERIFY(w.ok());
    // All 40 keys are written despite the finish request made partway through.
    QCOMPARE(w->written, 40);
    QVERIFY(f.sim(QStringLiteral("keys 0012AB34 ap=2")).contains(QStringLiteral(" total=40 ")));
    // The first progress step comes before the erase, so nothing is in hand yet; the last step is
    // still inside the write.
    QCOMPARE(inHandAt.first(), 0); // before the erase
    QCOMPARE(inHandAt.last(), 1);
    QVERIFY(seen);
    QCOMPARE(seen->serial, kDoor2);
    QCOMPARE(seen->ap, AccessPoint::Second);
    // The notice names the device and access point taken from the in-hand entry.
    QCOMPARE(KeyWritesInHand::finishNotice(*seen),
             QStringLiteral("Запись ключей в контроллер \"Вход\" - ТД#2 будет дописана; повторный сигнал прервёт "
                            "запись"));
    // After write returned, the entry is gone and allEnded has fired exactly once.
    QVERIFY(!inHand.any());
    QCOMPARE(ended.size(), 1);
}

// While the program ends, no key memory is erased any more.
void TestKeyTransfer::nothingStartsWhileEnding()
{
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    KeyWritesInHand &inHand = KeyWritesInHand::instance();
    const auto clear = qScopeGuard([&] { inHand.clearFinish(); });
    // The finish is requested before any write starts.
    inHand.requestFinish();
    f.link.sim.clearReceived();
    const KeyWritePlan plan = planKeyWrite(test::keyRows("1*5"), proto::type::Controller, AccessPoint::Whole, {});
    const OpResult<KeyWriteReport> w = f.transfer.write(plan, kDoor);
    // The write is refused as Ending, no frame is sent, and kDoor still holds its 50 keys.
    QCOMPARE(w.error().refusal, Refusal::Ending);
    QVERIFY(f.link.sim.received(kHub).isEmpty());
    QVERIFY(f.sim(QStringLiteral("keys 0012AB37")).contains(QStringLiteral(" total=50 ")));
}

QTEST_MAIN(TestKeyTransfer)
#include "tst_keytransfer.moc"
