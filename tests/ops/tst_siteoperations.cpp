// The site operations as a window drives them, on an in-process simulated
// site: the event loop keeps running while a backup reads, the signals follow
// the devices and the key transfers, a stop finishes the device in hand and
// lists the rest as stopped, and the program's end finishes only the key
// memory in hand; the backup folder appears whole or not at all
// (an existing path refused, one that appears meanwhile never written over);
// and a key file of a backup opens in the keys page as it is.

#include "appcontext.h"
#include "busyguard.h"
#include "hexcodec.h"
#include "interfacelanguage.h"
#include "keywritesinhand.h"
#include "keytablepanel.h"
#include "keytablewidgets.h"
#include "protocol.h"
#include "recordinglog.h"
#include "scriptedprompt.h"
#include "sitebackup.h"
#include "sitefile.h"
#include "siterestore.h"
#include "simlink.h"
#include "translationloader.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kesta;
using namespace kesta::ops;

Q_DECLARE_METATYPE(kesta::ops::SiteFailure)

namespace {

const char *kSite = "hub 00A1B2C3 name=HUB fw=1.02\n"
                    "device 0012AB34 type=260 mode=2 pn=1 keys=300\n"
                    "device 0012AB37 type=257 pn=1 keys=200\n"
                    "device 0012AB38 type=261 pn=2 keys=100\n";
const quint32 kDoor2 = 0x0012AB34;

// Backup options: every device, with or without keys.
SiteBackup::Options backupOptions(bool keys, const QString &program = {}, const QStringList &ports = {})
{
    SiteBackup::Options o;
    o.keys = keys;
    o.program = program;
    o.adapterPorts = ports;
    return o;
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestSiteOperations : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void backupKeepsTheWindowAlive();
    void stopFinishesTheDeviceInHand_data();
    void stopFinishesTheDeviceInHand();
    void endingFinishesTheMemoryInHand();
    void hubTableNotRead();
    void stoppedOrLostMidStep_data();
    void stoppedOrLostMidStep();
    void folderAppearsWholeOrNotAtAll();
    void keyFileOpensInTheKeysPage();
    void storedReasonShown_data();
    void storedReasonShown();

private:
    SiteLink siteLink() const
    {
        return {&m_link->ex, &m_link->devices, &m_link->log, m_dir->filePath(QStringLiteral("dvsnames.db")), {}, 2000};
    }
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<test::SimLink> m_link;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSiteOperations::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_link = std::make_unique<test::SimLink>(QString::fromLatin1(kSite));
    QVERIFY(m_link->start());
    QCOMPARE(m_link->registered, 1);
}

void TestSiteOperations::backupKeepsTheWindowAlive()
{
    SiteBackup backup(siteLink());
    // A timer of the window ticks while the devices are read.
    int ticks = 0;
    QTimer window;
    window.setInterval(0);
    connect(&window, &QTimer::timeout, [&] { ++ticks; });
    window.start();
    QSignalSpy started(&backup, &SiteOperation::deviceStarted);
    QSignalSpy done(&backup, &SiteOperation::deviceFinished);
    QSignalSpy progress(&backup, &SiteOperation::keyProgress);
    QSignalSpy finished(&backup, &SiteOperation::finished);
    QList<int> ticksAtDevice;
    connect(&backup, &SiteOperation::deviceFinished, [&] { ticksAtDevice << ticks; });

    const OpResult<SiteSnapshot> r = backup.run(path(QStringLiteral("b")), backupOptions(true, QStringLiteral("test 1")));
    QVERIFY2(r.ok(), qPrintable(r.ok() ? QString() : r.error().message));
    QVERIFY(!r->incomplete);
    QCOMPARE(started.size(), 3);
    QCOMPARE(done.size(), 3);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!backup.isRunning());
    // The timer ran between the devices, not only once the backup was over.
    QVERIFY2(ticksAtDevice.first() > 0 && ticksAtDevice.first() < ticksAtDevice.last(),
             qPrintable(QStringLiteral("%1 .. %2").arg(ticksAtDevice.first()).arg(ticksAtDevice.last())));
    // Key progress of each of the four key memories ends at its maximum.
    int ends = 0;
    for (const QList<QVariant> &p : progress)
        ends += p.at(0).toInt() == p.at(1).toInt() && p.at(0).toInt() > 0;
    QCOMPARE(ends, 4);
    const SiteDeviceResult first = done.first().at(0).value<SiteDeviceResult>();
    QCOMPARE(first.serial, kDoor2);
    QCOMPARE(first.records, 2);
    QCOMPARE(first.keys, 600);
    QCOMPARE(done.first().at(2).toInt(), 3);
    QCOMPARE(r->devices().first().firmware, QStringLiteral("1.00"));

    // What was written reads back as what the run returned.
    const OpResult<SiteSnapshot> back = SiteFile::read(path(QStringLiteral("b")));
    QVERIFY(back.ok());
    QVERIFY(back.value() == r.value());
    QCOMPARE(back->program, QStringLiteral("test 1"));
    QCOMPARE(back->hubs.size(), 1);
    QCOMPARE(back->hubs.first().port, m_link->sim.portOf(0x00A1B2C3));
}

void TestSiteOperations::stopFinishesTheDeviceInHand_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("backup") << "backup";
    QTest::newRow("restore") << "restore";
}

void TestSiteOperations::stopFinishesTheDeviceInHand()
{
    QFETCH(QString, operation);
    SiteBackup backup(siteLink());
    const QString dir = path(QStringLiteral("b"));
    SiteOperation *op = &backup;
    SiteRestore restore(siteLink());
    if (operation == QLatin1String("restore")) {
        QVERIFY(backup.run(dir, backupOptions(true)).ok());
        op = &restore;
    }
    // The stop comes while the first device's keys are moving.
    connect(op, &SiteOperation::keyProgress, op, [op] { op->requestStop(); });
    QSignalSpy done(op, &SiteOperation::deviceFinished);
    std::optional<OpResult<SiteSnapshot>> written;
    if (op == &backup)
        written.emplace(backup.run(path(QStringLiteral("stopped")), backupOptions(true)));
    else
        restore.run(SiteFile::read(dir).value(), dir, {});

    QCOMPARE(done.size(), 3);
    QCOMPARE(op->results().size(), 3);
    QCOMPARE(op->results().at(0).outcome, SiteOutcome::Done);
    QCOMPARE(op->results().at(0).keys, 600);
    QCOMPARE(op->results().at(1).outcome, SiteOutcome::Stopped);
    QCOMPARE(op->results().at(2).outcome, SiteOutcome::Stopped);
    QVERIFY(op->anyFailed());
    QVERIFY(!op->isRunning());
    if (written) {
        // Written, marked incomplete, with the device that was read.
        QVERIFY(written->ok());
        const SiteSnapshot back = SiteFile::read(path(QStringLiteral("stopped"))).value();
        QVERIFY(back.incomplete);
        QCOMPARE(back.devices().size(), 1);
        QCOMPARE(back.devices().first().keyFiles.size(), 2);
    }
    // A stop while nothing runs does not reach the next run.
    op->requestStop();
    if (op == &backup) {
        QVERIFY(backup.run(path(QStringLiteral("again")), backupOptions(false)).ok());
        QCOMPARE(backup.results().size(), 3);
        QVERIFY(!backup.anyFailed());
    }
}

// The program is ending (a signal) while a restore writes the first key
// memory of a controller with two: that memory is written to its end, the
// second one and the devices after it are not started, and the row says the
// device was not restored to the end.
void TestSiteOperations::endingFinishesTheMemoryInHand()
{
    SiteBackup backup(siteLink());
    const QString dir = path(QStringLiteral("b"));
    QVERIFY(backup.run(dir, backupOptions(true)).ok());
    for (const char *line : {"keys 0012AB34 fill 10 ap=1", "keys 0012AB34 fill 10 ap=2", "keys 0012AB37 erase"})
        QCOMPARE(m_link->sim.command(QString::fromLatin1(line)), QStringLiteral("ok"));
    KeyWritesInHand &inHand = KeyWritesInHand::instance();
    const auto clear = qScopeGuard([&] { inHand.clearFinish(); });
    SiteRestore restore(siteLink());
    connect(&restore, &SiteOperation::keyProgress, &restore, [&](int position) {
        if (position > 0 && inHand.any())
            inHand.requestFinish();
    });
    restore.run(SiteFile::read(dir).value(), dir, {});

    QCOMPARE(restore.results().size(), 3);
    const SiteDeviceResult &first = restore.results().at(0);
    QCOMPARE(first.outcome, SiteOutcome::Failed);
    QCOMPARE(first.message, QStringLiteral("восстановлено не до конца: программа завершается"));
    QCOMPARE(first.keys, 300);
    QVERIFY(m_link->sim.command(QStringLiteral("keys 0012AB34 ap=1")).contains(QStringLiteral(" total=300 ")));
    QVERIFY(m_link->sim.command(QStringLiteral("keys 0012AB34 ap=2")).contains(QStringLiteral(" total=10 ")));
    QCOMPARE(restore.results().at(1).outcome, SiteOutcome::Stopped);
    QCOMPARE(restore.results().at(2).outcome, SiteOutcome::Stopped);
    QVERIFY(m_link->sim.command(QStringLiteral("keys 0012AB37")).contains(QStringLiteral(" total=0 ")));
}

void TestSiteOperations::hubTableNotRead()
{
    // A hub that stopped answering its table: the backup says so.
    m_link->devices.setTableStale(0x00A1B2C3, true);
    SiteBackup backup(siteLink());
    const OpResult<SiteSnapshot> r = backup.run(path(QStringLiteral("b")), backupOptions(false, {}, m_link->sim.ports()));
    QVERIFY(r.ok());
    QVERIFY(r->incomplete);
    QVERIFY(r->hubs.first().failure
            == (SiteFailure{SiteStep::DeviceTable, AccessPoint::Whole, SiteFailureKind::NoAnswer, 0, {}}));
    QCOMPARE(failureText(*r->hubs.first().failure), QStringLiteral("нет ответа на запрос списка устройств"));
    QCOMPARE(r->silentPorts, QStringList());
    QVERIFY(SiteFile::read(path(QStringLiteral("b")))->incomplete);
}

// A step that fails because the run was stopped (the command-line tool
// closes the ports on a signal) is kept as stopped, not as the silence it
// met; one that fails because the adapter went away as adapter lost, and
// the devices after it behind that adapter are not asked but kept so too.
void TestSiteOperations::stoppedOrLostMidStep_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("stopped") << "stop";
    QTest::newRow("adapter unplugged") << "unplug";
}

void TestSiteOperations::stoppedOrLostMidStep()
{
    QFETCH(QString, fault);
    SiteBackup backup(siteLink());
    const bool stop = fault == QLatin1String("stop");
    if (stop) {
        connect(&backup, &SiteOperation::keyProgress, &backup, [&] {
            if (backup.stopRequested())
                return;
            backup.requestStop();
            m_link->session.close();
        });
    } else {
        QCOMPARE(m_link->sim.command(QStringLiteral("keyfault 0012AB34 unplug read 1")), QStringLiteral("ok"));
    }
    const QString dir = path(QStringLiteral("b"));
    const OpResult<SiteSnapshot> r = backup.run(dir, backupOptions(true));
    QVERIFY2(r.ok(), qPrintable(r.ok() ? QString() : r.error().message));
    QVERIFY(r->incomplete);
    const SiteSnapshot back = SiteFile::read(dir).value();
    QVERIFY(back == r.value());

    const SiteFailure inHand{SiteStep::Keys, AccessPoint::First,
                             stop ? SiteFailureKind::Stopped : SiteFailureKind::AdapterLost, 0, {}};
    QVERIFY(back.device(kDoor2)->failure == inHand);
    QCOMPARE(backup.results().at(0).outcome, stop ? SiteOutcome::Stopped : SiteOutcome::Failed);
    QCOMPARE(backup.results().at(0).message, failureText(inHand));
    QCOMPARE(backup.results().size(), 3);
    if (stop) {
        // The rest is not reached, and not in the backup.
        QCOMPARE(backup.results().at(1).outcome, SiteOutcome::Stopped);
        QCOMPARE(back.devices().size(), 1);
        QVERIFY(!back.hubs.first().failure);
        return;
    }
    const SiteFailure gone{SiteStep::None, AccessPoint::Whole, SiteFailureKind::AdapterLost, 0, {}};
    for (quint32 later : {0x0012AB37u, 0x0012AB38u}) {
        QVERIFY(back.device(later)->failure == gone);
        QCOMPARE(back.device(later)->adapter, quint32(0x00A1B2C3));
    }
    QCOMPARE(backup.results().at(2).message, QStringLiteral("адаптер отключён"));
    QVERIFY(back.hubs.first().failure == gone);
}

void TestSiteOperations::folderAppearsWholeOrNotAtAll()
{
    SiteBackup backup(siteLink());
    // An existing path, even an empty folder, is refused before anything is read.
    const QString empty = path(QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(empty));
    m_link->sim.clearReceived();
    OpResult<SiteSnapshot> r = backup.run(empty, {});
    QVERIFY(!r.ok());
    QCOMPARE(r.error().refusal, Refusal::BackupFolder);
    QVERIFY2(r.error().message.contains(QStringLiteral("уже существует")), qPrintable(r.error().message));
    QCOMPARE(m_link->sim.received(0x00A1B2C3), QStringList());
    QVERIFY(entries(empty).isEmpty());
    QVERIFY(!backup.run(path(QStringLiteral("no/such/parent")), {}).ok());

    // A folder that appears while the devices are read is not written over:
    // the backup fails, the folder keeps what it had, nothing temporary stays.
    const QString target = path(QStringLiteral("late"));
    connect(&backup, &SiteOperation::deviceFinished, &backup, [&] {
        if (QDir().mkpath(target)) {
            QFile mine(target + QStringLiteral("/mine.txt"));
            QVERIFY(mine.open(QIODevice::WriteOnly));
        }
    });
    r = backup.run(target, backupOptions(false));
    QVERIFY(!r.ok());
    QVERIFY2(r.error().message.contains(QStringLiteral("уже существует")), qPrintable(r.error().message));
    QCOMPARE(entries(target), QStringList{QStringLiteral("mine.txt")});
    QCOMPARE(entries(m_dir->path()), (QStringList{QStringLiteral("empty"), QStringLiteral("late")}));
}

void TestSiteOperations::keyFileOpensInTheKeysPage()
{
    SiteBackup backup(siteLink());
    const QString dir = path(QStringLiteral("b"));
    QVERIFY(backup.run(dir, {}).ok());
    const SiteSnapshot snapshot = SiteFile::read(dir).value();
    const SiteKeyFile *file = snapshot.device(kDoor2)->keyFile(AccessPoint::Second);
    QVERIFY(file);
    QCOMPARE(file->file, QStringLiteral("keys/0012AB34-ap2.csv"));

    test::RecordingLog log;
    ScriptedPrompt prompt;
    BusyState busy;
    AppContext ctx;
    ctx.log = &log;
    ctx.prompt = &prompt;
    ctx.busy = &busy;
    KeyTablePanel panel(ctx);
    busy.setPageArea(&panel);
    panel.setDeviceTypeSource([] { return quint16(proto::type::DoorAp); });
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    prompt.answers << Prompt::Answer::Yes;
    prompt.files << dir + u'/' + file->file;
    QTest::mouseClick(test::KeyTableWidgets(&panel).loadFileButton(), Qt::LeftButton);
    QCOMPARE(log.lines.last(), QStringLiteral("Ключи в кол-ве 300 считаны из файла"));

    // Just the keys of that memory, with their types.
    QStringList table, memory;
    for (const keys::KeyEntry &k : panel.keys())
        table << QStringLiteral("%1:%2").arg(k.type).arg(k.number);
    const QString reply = m_link->sim.command(QStringLiteral("keys 0012AB34 list ap=2"));
    for (const QString &l : reply.split(u'\n'))
        if (const QStringList f = l.split(u' '); f.size() == 3 && f.at(0) == QLatin1String("key"))
            memory << f.at(2) + u':' + f.at(1);
    table.sort();
    memory.sort();
    QCOMPARE(table, memory);
}

// A failure as site.json keeps it, shown in Russian and in English; a
// sentence of a format-1 backup reads as the same facts, and one it does
// not know is shown as it was.
void TestSiteOperations::storedReasonShown_data()
{
    QTest::addColumn<QString>("stored"); // format 1's sentence ("": none)
    QTest::addColumn<SiteFailure>("facts");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");
    const auto fact = [](SiteStep step, AccessPoint ap, SiteFailureKind kind, int code = 0, const QString &detail = {}) {
        return SiteFailure{step, ap, kind, code, detail};
    };
    using K = SiteFailureKind;
    const AccessPoint whole = AccessPoint::Whole;
    QTest::newRow("not on the site") << "устройство не найдено на объекте" << fact(SiteStep::None, whole, K::NotFound)
                                     << "устройство не найдено на объекте" << "device not found on the site";
    QTest::newRow("no mode answer")
        << "устройство не ответило на запрос режима точек доступа" << fact(SiteStep::None, whole, K::NoModeAnswer)
        << "устройство не ответило на запрос режима точек доступа" << "the device did not answer the access point mode request";
    QTest::newRow("hub") << "нет ответа на запрос списка устройств" << fact(SiteStep::DeviceTable, whole, K::NoAnswer)
                         << "нет ответа на запрос списка устройств" << "no answer to the device list request";
    QTest::newRow("record, no answer") << "чтение конфигурации: Команда не выполнена"
                                       << fact(SiteStep::Record, whole, K::NoAnswer)
                                       << "чтение конфигурации: Команда не выполнена" << "reading configuration: Command failed";
    QTest::newRow("mode, device error") << "чтение режима работы ТД#2: Ошибка №5"
                                        << fact(SiteStep::WorkingMode, AccessPoint::Second, K::DeviceError, 5)
                                        << "чтение режима работы ТД#2: Ошибка №5" << "reading working mode AP#2: Error 5";
    QTest::newRow("keys, bad answer with the answer")
        << "чтение ключей ТД#1: Некорректный ответ:  0A0B" << fact(SiteStep::Keys, AccessPoint::First, K::BadAnswer, 0, "0A0B")
        << "чтение ключей ТД#1: Некорректный ответ: 0A0B" << "reading keys AP#1: Invalid answer: 0A0B";
    QTest::newRow("keys, stopped") << "" << fact(SiteStep::Keys, AccessPoint::Second, K::Stopped)
                                   << "чтение ключей ТД#2: прервано" << "reading keys AP#2: interrupted";
    QTest::newRow("adapter lost") << "" << fact(SiteStep::None, whole, K::AdapterLost) << "адаптер отключён"
                                  << "adapter disconnected";
    QTest::newRow("keys, adapter lost") << "" << fact(SiteStep::Keys, whole, K::AdapterLost)
                                        << "чтение ключей: адаптер отключён" << "reading keys: adapter disconnected";
    QTest::newRow("unknown step") << "запись ключей: Ошибка №5" << fact(SiteStep::None, whole, K::Other, 0, "запись ключей: Ошибка №5")
                                  << "запись ключей: Ошибка №5" << "запись ключей: Ошибка №5";
    QTest::newRow("unknown reason of a known step")
        << "чтение ключей: сбой" << fact(SiteStep::Keys, whole, K::Other, 0, "сбой") << "чтение ключей: сбой"
        << "reading keys: сбой";
    QTest::newRow("error code out of range")
        << "чтение ключей: Ошибка №70000" << fact(SiteStep::Keys, whole, K::Other, 0, "Ошибка №70000")
        << "чтение ключей: Ошибка №70000" << "reading keys: Ошибка №70000";
}

void TestSiteOperations::storedReasonShown()
{
    QFETCH(QString, stored);
    QFETCH(SiteFailure, facts);
    QFETCH(QString, russian);
    QFETCH(QString, english);
    if (!stored.isEmpty())
        QCOMPARE(failureOfStoredText(stored), facts);
    QCOMPARE(failureText(facts), russian);
    TranslationLoader loader;
    QVERIFY(loader.load(InterfaceLanguage::kEnglish));
    QCOMPARE(failureText(facts), english);
}

QTEST_MAIN(TestSiteOperations)
#include "tst_siteoperations.moc"
