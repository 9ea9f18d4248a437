// kestacan-cli site backup, restore and diff against the kestacan-sim
// process: a backup of a site, changes that diff shows exactly, a restore
// after which every record, working mode, name and key memory is the
// backup's again; refusals that send nothing to the device concerned while
// the others are restored (damaged key files of both formats of site.json,
// names that can't be stored); a device that falls silent during a backup
// or a restore; a names file that can't be read during a backup; a
// controller restored onto its replacement with another serial.

#include "keyfile.h"
#include "simprocess.h"
#include "siteformatone.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kesta;
using namespace kesta::test;

namespace {

// A hub with a two-access-point door controller, a one-access-point door
// controller with sound, a door controller without modes and a radio
// controller, an empty door controller (the replacement), and a converter
// on its own adapter, and a radio controller reporting two access points on
// its own adapter.
const char *kSite = "hub 00A1B2C3 name=HUB fw=1.02\n"
                    "device 0012AB34 type=260 mode=2 pn=1 keys=40\n"
                    "device 0012AB35 type=263 mode=1 pn=2 keys=30\n"
                    "device 0012AB37 type=257 pn=1 keys=50\n"
                    "device 0012AB38 type=261 pn=1 keys=30\n"
                    "device 0012AB44 type=260 mode=1 pn=3\n"
                    "adapter 00C0FFEE type=262 fw=2.00 name=CONV\n"
                    "adapter 00C0FFE2 type=261 mode=2 fw=2.00 keys=20\n";
// Serial of the hub, whose port changesTo reads for devices behind it. The silent-hub row also
// mutes this port.
const QString kHub = QStringLiteral("00A1B2C3");
// One of the two devices on their own adapter. changesTo asks the simulator for its frames by its
// own serial.
const QString kConverter = QStringLiteral("00C0FFEE");
// A radio controller on its own adapter with a key memory per access point.
const QString kRadio2 = QStringLiteral("00C0FFE2");

// The devices and the key files the backup holds for each.
const QStringList kDevices = {QStringLiteral("0012AB34"), QStringLiteral("0012AB35"), QStringLiteral("0012AB37"),
                              QStringLiteral("0012AB38"), QStringLiteral("0012AB44"), kConverter, kRadio2};

// The record of 0012AB35 with the door's closing wait 5.0 s instead of 3.0 s.
const QString kChangedRecord = QStringLiteral("020103011A010301020301010A000000320000000200");

// Returns an empty object when the file can't be opened or doesn't hold a JSON object.
// verifyRestored then finds no device.
QJsonObject readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// QVERIFY in a void helper returns only from this helper, and the calling test carries on. Qt
// writes the object back indented.
void writeJson(const QString &path, const QJsonObject &o)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(o).toJson());
}

// Sets a field of one device of site.json.
void setDeviceField(const QString &dir, const QString &serial, const QString &field, const QJsonValue &value)
{
    // Reads, edits and rewrites the whole site.json. Every device with a matching serial gets the
    // field. With no match, the file is written back unchanged in content.
    const QString path = dir + QStringLiteral("/site.json");
    QJsonObject o = readJson(path);
    QJsonArray devices = o.value(QStringLiteral("devices")).toArray();
    for (qsizetype i = 0; i < devices.size(); ++i) {
        QJsonObject d = devices.at(i).toObject();
        if (d.value(QStringLiteral("serial")).toString() == serial) {
            d.insert(field, value);
            devices[i] = d;
        }
    }
    o.insert(QStringLiteral("devices"), devices);
    writeJson(path, o);
}

// Sets a member of the key file of a device's whole memory in site.json.
void setKeyFileField(const QString &dir, const QString &serial, const QString &field, const QJsonValue &value)
{
    // Takes the keyFiles object of the last device with this serial and sets the member in its
    // "whole" entry, creating the entry if it is absent. The whole keyFiles object is then written
    // back through setDeviceField.
    QJsonObject files;
    for (const QJsonValue &v : readJson(dir + QStringLiteral("/site.json")).value(QStringLiteral("devices")).toArray())
        if (v.toObject().value(QStringLiteral("serial")).toString() == serial)
            files = v.toObject().value(QStringLiteral("keyFiles")).toObject();
    QJsonObject f = files.value(QStringLiteral("whole")).toObject();
    f.insert(field, value);
    files.insert(QStringLiteral("whole"), f);
    setDeviceField(dir, serial, QStringLiteral("keyFiles"), files);
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// mkpath creates both the destination and its keys folder. Only plain files are copied, first at
// the top level and then under keys. QFile::copy refuses an existing destination, so each call
// needs a new folder.
bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to + QStringLiteral("/keys")))
        return false;
    for (const QString &f : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + u'/' + f, to + u'/' + f))
            return false;
    for (const QString &f : QDir(from + QStringLiteral("/keys")).entryList(QDir::Files))
        if (!QFile::copy(from + QStringLiteral("/keys/") + f, to + QStringLiteral("/keys/") + f))
            return false;
    return true;
}

// "type:number" of a key file, sorted.
QStringList fileKeys(const QString &path)
{
    // "(no file)" is returned as a one-entry list. It then differs from any memory, including an
    // empty one.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no file)")};
    QStringList out;
    // Entries are "type:number", the same shape memory() builds, so both sorted lists compare
    // directly.
    for (const keys::KeyEntry &k : keys::loadKeyFile(f.readAll()).rows.entries())
        out << QStringLiteral("%1:%2").arg(k.type).arg(k.number);
    out.sort();
    return out;
}

} // namespace

class TestSiteCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void roundTrip();
    void refusals_data();
    void refusals();
    void damagedKeyFiles_data();
    void damagedKeyFiles();
    void namesGoBack_data();
    void namesGoBack();
    void replacement();
    void withoutKeys();
    void sameFilesInBothLanguages();
    void folderNameEncoding();

private:
    // Uses the shared names file unless a test passes another one.
    RunResult cli(const QStringList &args) { return cli(args, m_names); }
    RunResult cli(const QStringList &args, const QString &names);
    // Sends one line to the simulator and returns its status reply. Any data lines it sends back
    // go into data.
    QString sim(const QString &line, QStringList *data = nullptr) { return m_sim.command(line, data); }
    // "type:number" of a key memory as the simulator holds it, sorted.
    QStringList memory(const QString &serial, int ap = 1);
    // A field of the simulator's state line of a device ("record1", "wmode2", "mode").
    QString state(const QString &serial, const QString &field);
    // The commands that change a device (records, modes, access points,
    // keys) that the site received since the last clear, by device serial.
    QStringList changesTo(const QString &serial);
    // Every record, working mode and key memory of the device is the
    // backup's (for the device `serial` of the backup, found at `target`).
    void verifyRestored(const QString &dir, const QString &serial, const QString &target = {});

    SimProcess m_sim;
    QTemporaryDir m_dir;
    // Names file shared by every test. initTestCase sets two names in it before the backup.
    QString m_names;
    // Tests copy this folder before damaging it, and restore from it to put devices back, so it is
    // never edited.
    QString m_backup; // made once: the site as it started
};

void TestSiteCli::initTestCase()
{
    // Checked once here; cli() reads the path again on each call.
    QVERIFY(!qEnvironmentVariableIsEmpty("KESTA_CLI"));
    QVERIFY(m_sim.start(QString::fromLatin1(kSite)));
    m_names = m_dir.filePath(QStringLiteral("dvsnames.db"));
    // Named before the backup, so the backup holds names for 0012AB35 and 0012AB34 and the other
    // devices have none.
    QCOMPARE(cli({QStringLiteral("names"), QStringLiteral("set"), QStringLiteral("0012AB35"), QStringLiteral("Склад")}).code, 0);
    QCOMPARE(cli({QStringLiteral("names"), QStringLiteral("set"), QStringLiteral("0012AB34"), QStringLiteral("Вход")}).code, 0);

    m_backup = m_dir.filePath(QStringLiteral("backup"));
    const RunResult r = cli({QStringLiteral("site"), QStringLiteral("backup"), m_backup});
    // Progress lines go to stderr and the result table to stdout. The checks below read each
    // stream for its own part.
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // One progress line a device, and the table with every device read.
    QCOMPARE(r.err.count(QRegularExpression(QStringLiteral("^\\[\\d/7\\] .*: готово$"),
                                            QRegularExpression::MultilineOption)),
             7);
    // Row of the two-access-point controller, with its name. The 80 equals the two files of 40
    // keys that the replacement dry run lists.
    QVERIFY2(r.out.contains(QRegularExpression(QStringLiteral("^0012AB34 +260 +Вход +2 +80 +готово$"),
                                               QRegularExpression::MultilineOption)),
             qPrintable(r.out));
    QVERIFY2(r.out.contains(QRegularExpression(QStringLiteral("^00C0FFEE +262 +1 +0 +готово$"),
                                               QRegularExpression::MultilineOption)),
             qPrintable(r.out));
    // The folder alone, nothing temporary left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("backup"), QStringLiteral("dvsnames.db")}));
    // Controllers with a key memory per access point get one file per point, with an -apN suffix.
    // The others get a single file, and the converter gets none. QDir returns them sorted by name.
    QCOMPARE(QDir(m_backup + QStringLiteral("/keys")).entryList(QDir::Files),
             (QStringList{QStringLiteral("0012AB34-ap1.csv"), QStringLiteral("0012AB34-ap2.csv"),
                          QStringLiteral("0012AB35.csv"), QStringLiteral("0012AB37.csv"),
                          QStringLiteral("0012AB38.csv"), QStringLiteral("0012AB44.csv"),
                          QStringLiteral("00C0FFE2-ap1.csv"), QStringLiteral("00C0FFE2-ap2.csv")}));
    // Five devices sit under the hub, matching the five device lines of the site. The two adapters
    // make the seven in all.
    const QJsonObject site = readJson(m_backup + QStringLiteral("/site.json"));
    QCOMPARE(site.value(QStringLiteral("complete")).toBool(), true);
    QCOMPARE(site.value(QStringLiteral("hubs")).toArray().first().toObject().value(QStringLiteral("devices")).toArray().size(), 5);
    // Checks the simulator against its own fresh backup, so a later mismatch in verifyRestored
    // points at the restore rather than the backup.
    for (const QString &s : kDevices)
        verifyRestored(m_backup, s);
}

// QtTest calls this before every test function and every data row. Clearing the simulator's log of
// received frames makes changesTo see only the frames that follow.
void TestSiteCli::init()
{
    QCOMPARE(sim(QStringLiteral("clear")), QStringLiteral("ok"));
}

// Each command may take up to 120000 ms before run gives up on it.
RunResult TestSiteCli::cli(const QStringList &args, const QString &names)
{
    QStringList all;
    for (const QString &p : m_sim.ports())
        all << QStringLiteral("--port") << p;
    all << QStringLiteral("--names") << names << args;
    return run(QString::fromLocal8Bit(qgetenv("KESTA_CLI")), all, 120000);
}

// Keeps only data lines of three words that start with "key". They become "word3:word2", so "key
// 12345 1" gives "1:12345".
QStringList TestSiteCli::memory(const QString &serial, int ap)
{
    QStringList data;
    sim(QStringLiteral("keys %1 list ap=%2").arg(serial).arg(ap), &data);
    QStringList out;
    for (const QString &l : data) {
        const QStringList f = l.split(u' ');
        if (f.size() == 3 && f.at(0) == QLatin1String("key"))
            out << f.at(2) + u':' + f.at(1);
    }
    out.sort();
    return out;
}

// Returns what follows "field=" in the first matching word of the state lines. Appending '=' keeps
// "mode" from matching "mode2=". Returns empty when no word matches.
QString TestSiteCli::state(const QString &serial, const QString &field)
{
    QStringList data;
    sim(QStringLiteral("state ") + serial, &data);
    for (const QString &line : data)
        for (const QString &word : line.split(u' '))
            if (word.startsWith(field + u'='))
                return word.mid(field.size() + 1);
    return {};
}

// A frame counts when its payload starts with one of these prefixes.
QStringList TestSiteCli::changesTo(const QString &serial)
{
    static const QStringList changing = {QStringLiteral("0201"), QStringLiteral("0A01"), QStringLiteral("0F01"),
                                         QStringLiteral("0701"), QStringLiteral("0B01"), QStringLiteral("0601")};
    QStringList frames;
    // The converter and kRadio2 sit on their own adapters, so their frames are read by their own
    // serial and every frame counts. Frames for the others are read from the hub.
    const bool direct = serial == kConverter || serial == kRadio2;
    sim(QStringLiteral("received ") + (direct ? serial : kHub), &frames);
    QStringList out;
    for (const QString &f : frames) {
        // Drops the first four and the last two characters of each frame.
        const QString payload = f.mid(4, f.size() - 6);
        // Characters 4 to 15 of the payload must be "FD04" and the 8-character serial, for example
        // "FD040012AB35" for 0012AB35.
        const bool routed = payload.mid(4, 12) == QStringLiteral("FD04") + serial;
        if ((routed || direct) && changing.contains(payload.left(4)))
            out << payload;
    }
    return out;
}

// Finds the device in the folder's site.json and checks its access point mode, records, working
// modes and key memories. With target set, the simulator's device at target is compared against
// the backup's device at serial.
void TestSiteCli::verifyRestored(const QString &dir, const QString &serial, const QString &target)
{
    const QString at = target.isEmpty() ? serial : target;
    const QJsonObject site = readJson(dir + QStringLiteral("/site.json"));
    for (const QJsonValue &v : site.value(QStringLiteral("devices")).toArray()) {
        const QJsonObject d = v.toObject();
        if (d.value(QStringLiteral("serial")).toString() != serial)
            continue;
        QCOMPARE(state(at, QStringLiteral("mode")), QString::number(d.value(QStringLiteral("accessPointMode")).toInt()));
        const QJsonObject records = d.value(QStringLiteral("records")).toObject();
        const QJsonObject modes = d.value(QStringLiteral("workingModes")).toObject();
        const QJsonObject files = d.value(QStringLiteral("keyFiles")).toObject();
        // "whole" and "1" are both checked against access point 1, and "2" against access point 2.
        // Whatever site.json lacks is skipped.
        for (const QString &ap : {QStringLiteral("whole"), QStringLiteral("1"), QStringLiteral("2")}) {
            const QString n = ap == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
            if (records.contains(ap))
                QCOMPARE(state(at, QStringLiteral("record") + n), records.value(ap).toString());
            if (modes.contains(ap))
                QCOMPARE(state(at, QStringLiteral("wmode") + n), QString::number(modes.value(ap).toInt()));
            if (files.contains(ap)) {
                const QString file = files.value(ap).toObject().value(QStringLiteral("file")).toString();
                // Both sides are sorted "type:number" lists. A missing key file gives "(no file)"
                // and so never matches.
                QCOMPARE(memory(at, n.toInt()), fileKeys(dir + u'/' + file));
            }
        }
        // Only the first device with that serial is checked. The failure below is reached only
        // when none has it.
        return;
    }
    QFAIL(qPrintable(QStringLiteral("no device %1 in the backup").arg(serial)));
}

// Changes a record, a working mode, a name and the keys of one controller each. diff must report
// exactly those. The restore must undo them, and diff must then find every device the same.
void TestSiteCli::roundTrip()
{
    // A record field, a working mode, keys and a name change.
    QCOMPARE(cli({QStringLiteral("config"), QStringLiteral("write"), QStringLiteral("0012AB35"), kChangedRecord}).code, 0);
    QCOMPARE(cli({QStringLiteral("mode"), QStringLiteral("set"), QStringLiteral("0012AB34"), QStringLiteral("3"),
                  QStringLiteral("--ap"), QStringLiteral("2")}).code,
             0);
    QCOMPARE(cli({QStringLiteral("names"), QStringLiteral("set"), QStringLiteral("0012AB35"), QStringLiteral("Другое")}).code, 0);
    const QString keyFile = m_backup + QStringLiteral("/keys/0012AB37.csv");
    // The backup's 50 keys of 0012AB37, sorted as strings.
    QStringList keys = fileKeys(keyFile);
    // Two cards go, one comes.
    QVERIFY(keys.size() > 10);
    // The numbers of the 4th and 6th sorted keys are the two cards taken away.
    const QStringList gone = {keys.at(3).section(u':', 1), keys.at(5).section(u':', 1)};
    QCOMPARE(sim(QStringLiteral("keys 0012AB37 erase")), QStringLiteral("ok"));
    QStringList words;
    for (const QString &k : keys)
        if (!gone.contains(k.section(u':', 1)))
            words << k.section(u':', 1) + u':' + k.section(u':', 0, 0);
    // Card 77 is added with no type given.
    words << QStringLiteral("77");
    QCOMPARE(sim(QStringLiteral("keys 0012AB37 add ") + words.join(u' ')), QStringLiteral("ok"));
    QStringList goneSorted = gone;
    // Numeric order, as diff lists them. As strings, "10" would come before "9".
    std::sort(goneSorted.begin(), goneSorted.end(), [](const QString &a, const QString &b) { return a.toULongLong() < b.toULongLong(); });

    // Cleared after the simulator edits, so the check below sees only what diff sent.
    QCOMPARE(sim(QStringLiteral("clear")), QStringLiteral("ok"));
    RunResult r = cli({QStringLiteral("site"), QStringLiteral("diff"), m_backup});
    // Exit code 1 means diff found differences; the later clean diff expects 0.
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QStringLiteral("0012AB34 \"Вход\": отличается\n"
                                   "  режим работы ТД#2: Контроль → Закрыто\n"
                                   "0012AB35 \"Склад\": отличается\n"
                                   "  имя: \"Склад\" → \"Другое\"\n"
                                   "  Время ожидание закрытия: 3.0 секунды → 5.0 секунды\n"
                                   "0012AB37: отличается\n"
                                   "  ключи: добавлено 1 (77)\n"
                                   "  ключи: удалено 2 (%1, %2)\n"
                                   "0012AB38: совпадает\n"
                                   "0012AB44: совпадает\n"
                                   "00C0FFEE: совпадает\n"
                                   "00C0FFE2: совпадает\n")
                        .arg(goneSorted.at(0), goneSorted.at(1)));
    // Reads only: nothing that changes a device went out.
    for (const QString &s : kDevices)
        QCOMPARE(changesTo(s), QStringList());

    r = cli({QStringLiteral("site"), QStringLiteral("restore"), m_backup});
    QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
    // The restore table puts the target serial beside the backup's serial, here the same device.
    QVERIFY2(r.out.contains(QRegularExpression(QStringLiteral("^0012AB34 +0012AB34 +260 +Вход +2 +80 +готово$"),
                                               QRegularExpression::MultilineOption)),
             qPrintable(r.out));
    for (const QString &s : kDevices)
        verifyRestored(m_backup, s);
    // The name changed to "Другое" is back to the backup's "Склад".
    QVERIFY(cli({QStringLiteral("names"), QStringLiteral("list")}).out.contains(QStringLiteral("0012AB35\tСклад")));

    r = cli({QStringLiteral("site"), QStringLiteral("diff"), m_backup});
    QCOMPARE(r.code, 0);
    // One "совпадает" line for each of the seven devices.
    QCOMPARE(r.out.count(QStringLiteral(": совпадает\n")), kDevices.size());
}

void TestSiteCli::refusals_data()
{
    QTest::addColumn<QString>("damage");     // what is done to the backup copy or the site first
    QTest::addColumn<QString>("command");    // backup or restore
    QTest::addColumn<QStringList>("extra");  // more arguments
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");    // in stdout or stderr
    QTest::addColumn<QString>("untouched");  // a device nothing may be sent to ("*": none at all)
    QTest::addColumn<QString>("restored");   // a device emptied first that must be restored ("" none)

    // In the rows below, "*" means nothing may reach any device, and "" skips that check. A
    // restored device is erased first, so a restore that carries on past the refused device must
    // write it back.
    const QString restore = QStringLiteral("restore");
    QTest::newRow("wrong type at a serial")
        << "type" << restore << QStringList() << 1
        << "отказ: тип устройства на объекте 263, в копии 260"
        << "0012AB35" << "0012AB37";
    QTest::newRow("damaged key file")
        << "keyfile" << restore << QStringList() << 1
        << "отказ: файл ключей keys/0012AB37.csv повреждён: строка 51 содержит больше трёх полей" << "0012AB37"
        << "0012AB38";
    QTest::newRow("record outside its rules")
        << "record" << restore << QStringList() << 1 << "отказ: запись конфигурации: Неверная длина записи" << "0012AB35"
        << "0012AB37";
    QTest::newRow("missing device")
        << "missing" << restore << QStringList() << 1 << "  нет на объекте\n"
        << "" << "0012AB37";
    // --only names a serial the site lacks, so the command stops with 3 before sending anything.
    QTest::newRow("missing device named")
        << "missing" << restore << QStringList{QStringLiteral("--only"), QStringLiteral("00C0FF00")} << 3
        << "Устройство s/n:00C0FF00 не найдено" << "*" << "";
    QTest::newRow("replacement missing")
        << "" << restore << QStringList{QStringLiteral("--map"), QStringLiteral("0012AB34=0012AB99")} << 3
        << "Устройство s/n:0012AB99 не найдено" << "*" << "";
    // A site.json that can't be read, or one of format 3, stops the whole restore with 2.
    QTest::newRow("unreadable site.json")
        << "json" << restore << QStringList() << 2 << "Файл site.json повреждён: " << "*" << "";
    QTest::newRow("site.json of a newer program")
        << "format" << restore << QStringList() << 2 << "Копия сделана в формате 3" << "*" << "";
    // The dry run refuses the 50-character name with its reason and still sends nothing.
    QTest::newRow("a name that can't be stored, dry run")
        << "longname" << restore << QStringList{QStringLiteral("--dry-run")} << 1
        << "0012AB35: отказ: имя \"" + QString(50, u'Щ') + "\" не может быть сохранено: Имя контроллера не должно быть длиннее 42 символов"
        << "*" << "";
    QTest::newRow("a name that can't be stored")
        << "longname" << restore << QStringList() << 1
        << "отказ: имя \"" + QString(50, u'Щ') + "\" не может быть сохранено" << "0012AB35" << "0012AB37";
    // The key batch write to 0012AB37 goes unanswered once. 0012AB38 must still be restored.
    QTest::newRow("silent during restore")
        << "silent-write" << restore << QStringList() << 1 << "0012AB37: ошибка: запись ключей: "
        << "" << "0012AB38";
    QTest::newRow("silent during backup")
        << "silent-read" << QStringLiteral("backup") << QStringList() << 1
        << "[3/7] 0012AB37: ошибка: чтение ключей: Команда не выполнена" << "*" << "";
    QTest::newRow("hub silent during backup")
        << "silent-hub" << QStringLiteral("backup") << QStringList() << 1
        << ": адаптер не ответил, его устройств нет в копии" << "*" << "";
    QTest::newRow("existing backup folder")
        << "exists" << QStringLiteral("backup") << QStringList() << 2 << "уже существует" << "*" << "";
}

void TestSiteCli::refusals()
{
    QFETCH(QString, damage);
    QFETCH(QString, command);
    QFETCH(QStringList, extra);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, untouched);
    QFETCH(QString, restored);

    // Each row gets a new caseN folder. copyFolder can't write over old files, and a backup into
    // an existing folder is refused.
    static int n = 0;
    const QString dir = m_dir.filePath(QStringLiteral("case%1").arg(++n));
    // Only restores work from a copy of the backup. Backup rows write into the new folder
    // themselves.
    if (command == QLatin1String("restore"))
        QVERIFY(copyFolder(m_backup, dir));
    if (damage == QLatin1String("type")) {
        setDeviceField(dir, QStringLiteral("0012AB35"), QStringLiteral("type"), 260);
    } else if (damage == QLatin1String("keyfile")) {
        QFile f(dir + QStringLiteral("/keys/0012AB37.csv"));
        QVERIFY(f.open(QIODevice::Append));
        f.write("12345;1;note;more\r\n");
    } else if (damage == QLatin1String("record")) {
        QJsonObject records{{QStringLiteral("whole"), QStringLiteral("0201")}};
        setDeviceField(dir, QStringLiteral("0012AB35"), QStringLiteral("records"), records);
    } else if (damage == QLatin1String("missing")) {
        // The converter keeps its own serial on the site. Only the copy names a device the site
        // lacks.
        setDeviceField(dir, kConverter, QStringLiteral("serial"), QStringLiteral("00C0FF00"));
    } else if (damage == QLatin1String("json")) {
        QFile f(dir + QStringLiteral("/site.json"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Cut off mid-array, so the JSON can't be parsed.
        f.write("{\"format\": 1, \"devices\": [");
    } else if (damage == QLatin1String("format")) {
        QJsonObject o = readJson(dir + QStringLiteral("/site.json"));
        o.insert(QStringLiteral("format"), 3);
        writeJson(dir + QStringLiteral("/site.json"), o);
    } else if (damage == QLatin1String("longname")) {
        // 50 characters, against the limit of 42 that the expected message states.
        setDeviceField(dir, QStringLiteral("0012AB35"), QStringLiteral("name"), QString(50, u'Щ'));
    } else if (damage == QLatin1String("silent-write")) {
        QCOMPARE(sim(QStringLiteral("keyfault 0012AB37 silence batch 1")), QStringLiteral("ok"));
    } else if (damage == QLatin1String("silent-read")) {
        QCOMPARE(sim(QStringLiteral("keyfault 0012AB37 silence read 1")), QStringLiteral("ok"));
    } else if (damage == QLatin1String("silent-hub")) {
        QCOMPARE(sim(QStringLiteral("silence ") + kHub + QStringLiteral(" on")), QStringLiteral("ok"));
    } else if (damage == QLatin1String("exists")) {
        QVERIFY(QDir().mkpath(dir));
        QFile marker(dir + QStringLiteral("/mine.txt"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
    }
    // Erased before the clear, so the restored memory can only come from the restore.
    if (!restored.isEmpty())
        QCOMPARE(sim(QStringLiteral("keys %1 erase").arg(restored)), QStringLiteral("ok"));
    QCOMPARE(sim(QStringLiteral("clear")), QStringLiteral("ok"));

    const RunResult r = cli(QStringList{QStringLiteral("site"), command, dir} + extra);
    // Both faults are switched off right after the run, whatever the row, and before any check can
    // return early. Later rows and tests then find a site that answers.
    sim(QStringLiteral("keyfault 0012AB37 off"));
    sim(QStringLiteral("silence ") + kHub + QStringLiteral(" off"));
    QVERIFY2(r.code == code, qPrintable(QString::number(r.code) + u'\n' + r.out + r.err));
    // Refusals may be reported on either stream, so both are searched.
    QVERIFY2(r.out.contains(message) || r.err.contains(message), qPrintable(r.out + r.err));

    if (untouched == QLatin1String("*")) {
        for (const QString &s : kDevices)
            QCOMPARE(changesTo(s), QStringList());
    } else if (!untouched.isEmpty()) {
        QCOMPARE(changesTo(untouched), QStringList());
    }
    if (!restored.isEmpty())
        verifyRestored(dir, restored);

    if (damage == QLatin1String("silent-read")) {
        // Written all the same, marked incomplete, the reason with the device.
        const QJsonObject site = readJson(dir + QStringLiteral("/site.json"));
        QCOMPARE(site.value(QStringLiteral("complete")).toBool(), false);
        for (const QJsonValue &v : site.value(QStringLiteral("devices")).toArray())
            if (v.toObject().value(QStringLiteral("serial")).toString() == QLatin1String("0012AB37"))
                QCOMPARE(v.toObject().value(QStringLiteral("error")).toObject(),
                         (QJsonObject{{QStringLiteral("step"), QStringLiteral("keys")},
                                      {QStringLiteral("kind"), QStringLiteral("noAnswer")}}));
        // 0012AB38's keys were saved, and no file exists for the device that fell silent.
        QVERIFY(QFile::exists(dir + QStringLiteral("/keys/0012AB38.csv")));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/keys/0012AB37.csv")));
        QVERIFY(r.err.contains(QStringLiteral("Копия неполная")));
        // A restore of it leaves that device alone.
        QCOMPARE(sim(QStringLiteral("clear")), QStringLiteral("ok"));
        // Restoring the incomplete backup ends with 1 and refuses 0012AB37 because it was never
        // read. Nothing is sent to it.
        const RunResult again = cli({QStringLiteral("site"), QStringLiteral("restore"), dir});
        QCOMPARE(again.code, 1);
        QVERIFY2(again.out.contains(QStringLiteral("отказ: устройство не было считано при создании копии")), qPrintable(again.out));
        QCOMPARE(changesTo(QStringLiteral("0012AB37")), QStringList());
    }
    if (damage == QLatin1String("silent-hub")) {
        // What did answer is in it; the port that did not is named.
        const QJsonObject site = readJson(dir + QStringLiteral("/site.json"));
        QCOMPARE(site.value(QStringLiteral("complete")).toBool(), false);
        // Only the two devices on their own adapters were read: seven in all, less the five behind
        // the silent hub.
        QCOMPARE(site.value(QStringLiteral("silentPorts")).toArray().size(), 1);
        QCOMPARE(site.value(QStringLiteral("devices")).toArray().size(), 2);
        QVERIFY(r.out.contains(kConverter) && r.out.contains(kRadio2));
    }
    // The refused backup added nothing beside the folder's own file.
    if (damage == QLatin1String("exists"))
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("mine.txt")});
}

// Key files that arrive damaged: each is refused (nothing sent to its
// device) with the check that failed and its numbers, the others are
// restored, and the compare gives the same reason. Format 1 of site.json
// kept the count alone: a changed digit goes through there.
void TestSiteCli::damagedKeyFiles_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason"); // "": restored as the file has it

    // Key count in the file first, then the count in site.json.
    const QString count = QStringLiteral("ключей в нём %1, а в site.json %2");
    for (int format : {2, 1}) {
        QTest::addRow("format %d, empty", format) << format << "empty" << count.arg(0).arg(50);
        // The count in the cut file depends on where the cut falls, so only the site.json half of
        // the reason is matched.
        QTest::addRow("format %d, cut at byte 400", format) << format << "truncated" << QStringLiteral(", а в site.json 50");
        QTest::addRow("format %d, a changed digit", format)
            << format << "digit" << (format == 2 ? QStringLiteral("SHA-256 файла ") : QString());
        // The file still has 50 keys while site.json says 49.
        QTest::addRow("format %d, count in site.json", format) << format << "count" << count.arg(50).arg(49);
        QTest::addRow("format %d, key of type 99", format) << format << "type99" << "строка 1: тип \"99\" не найден";
    }
    // The recorded digest is replaced by 64 '0' characters. The message shows only its first
    // characters, then an ellipsis.
    QTest::newRow("format 2, digest in site.json")
        << 2 << "hash" << QStringLiteral("а в site.json 000000000000…");
}

void TestSiteCli::damagedKeyFiles()
{
    QFETCH(int, format);
    QFETCH(QString, damage);
    QFETCH(QString, reason);

    static int n = 0;
    const QString dir = m_dir.filePath(QStringLiteral("damaged%1").arg(++n));
    QVERIFY(copyFolder(m_backup, dir));
    const QString file = dir + QStringLiteral("/keys/0012AB37.csv");
    QByteArray bytes = readBytes(file);
    // The key file of 0012AB37 has 50 lines, which is what the counts in the reasons rely on.
    QCOMPARE(bytes.count('\n'), 50);
    if (damage == QLatin1String("empty")) {
        writeBytes(file, {});
    } else if (damage == QLatin1String("truncated")) {
        writeBytes(file, bytes.left(400));
    } else if (damage == QLatin1String("digit")) {
        const qsizetype end = bytes.indexOf('\r');
        // Raises the last digit of the first row by one, modulo 10: '4' becomes '5' and '9'
        // becomes '0'.
        bytes[end - 1] = char('0' + (bytes.at(end - 1) - '0' + 1) % 10);
        writeBytes(file, bytes);
    } else if (damage == QLatin1String("count")) {
        setKeyFileField(dir, QStringLiteral("0012AB37"), QStringLiteral("keys"), 49);
    } else if (damage == QLatin1String("hash")) {
        setKeyFileField(dir, QStringLiteral("0012AB37"), QStringLiteral("sha256"), QString(64, u'0'));
    } else if (damage == QLatin1String("type99")) {
        // With a digest that fits: the type is what is wrong.
        bytes.insert(bytes.indexOf('\r'), ";99");
        writeBytes(file, bytes);
        // The digest is recomputed from the edited bytes, written as lowercase hex.
        setKeyFileField(dir, QStringLiteral("0012AB37"), QStringLiteral("sha256"),
                        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    }
    // Turned into format 1 after the damage, from the already edited site.json.
    if (format == 1)
        writeJson(dir + QStringLiteral("/site.json"), siteJsonOfFormatOne(readJson(dir + QStringLiteral("/site.json"))));
    // Both memories start empty. 0012AB38 must be filled whatever happens to 0012AB37.
    QCOMPARE(sim(QStringLiteral("keys 0012AB37 erase")), QStringLiteral("ok"));
    QCOMPARE(sim(QStringLiteral("keys 0012AB38 erase")), QStringLiteral("ok"));
    QCOMPARE(sim(QStringLiteral("clear")), QStringLiteral("ok"));

    const RunResult r = cli({QStringLiteral("site"), QStringLiteral("restore"), dir});
    // Checked before the outcome for 0012AB37, since the other device must be restored in every
    // row.
    verifyRestored(dir, QStringLiteral("0012AB38"));
    // The controller as the backup has it, whatever the row did to it.
    const auto cleanUp = qScopeGuard([this] {
        QCOMPARE(cli({QStringLiteral("site"), QStringLiteral("restore"), m_backup, QStringLiteral("--only"),
                      QStringLiteral("0012AB37")}).code,
                 0);
    });
    // With no reason expected, the restore must succeed. The memory must then match the changed
    // file, which is compared against itself.
    if (reason.isEmpty()) {
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        verifyRestored(dir, QStringLiteral("0012AB37"));
        return;
    }
    const QString refusal = QStringLiteral("отказ: файл ключей keys/0012AB37.csv повреждён: ");
    QVERIFY2(r.code == 1, qPrintable(r.err + r.out));
    QVERIFY2(r.err.contains(QStringLiteral("0012AB37: ") + refusal) && r.err.contains(reason), qPrintable(r.err));
    QCOMPARE(changesTo(QStringLiteral("0012AB37")), QStringList());
    // The refused file sent nothing, so the memory erased above is still empty.
    QVERIFY(memory(QStringLiteral("0012AB37")).isEmpty());

    // The compare names the same damage.
    const RunResult diff = cli({QStringLiteral("site"), QStringLiteral("diff"), dir, QStringLiteral("--only"),
                                QStringLiteral("0012AB37")});
    // diff against the same damaged folder also ends with 1 and gives the same reason, as an error
    // line.
    QCOMPARE(diff.code, 1);
    QVERIFY2(diff.out.contains(QStringLiteral("0012AB37: ошибка: файл ключей keys/0012AB37.csv повреждён: "))
                 && diff.out.contains(reason),
             qPrintable(diff.out));
}

// The backup's names go back, a name the backup did not have goes, and a
// backup made while the names file could not be read says so and leaves
// the names alone when restored.
void TestSiteCli::namesGoBack_data()
{
    // "" uses the shared names file; "fifo" and "damaged" give the backup a names file it fails to
    // read.
    QTest::addColumn<QString>("namesFile"); // what the backup reads as the names file

    QTest::newRow("names read") << "";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a damaged file") << "damaged";
}

void TestSiteCli::namesGoBack()
{
    QFETCH(QString, namesFile);
    // A new namesN folder per row, since a backup refuses an existing folder.
    static int n = 0;
    const QString dir = m_dir.filePath(QStringLiteral("names%1").arg(++n));
    QString names = m_names;
    if (namesFile == QLatin1String("fifo")) {
        names = m_dir.filePath(QStringLiteral("names.fifo"));
        // The FIFO is made on the first run only. Later runs find it and use it again.
        QVERIFY(QFile::exists(names) || ::mkfifo(QFile::encodeName(names).constData(), 0600) == 0);
    } else if (namesFile == QLatin1String("damaged")) {
        names = m_dir.filePath(QStringLiteral("damaged.db"));
        // Removed first because QFile::copy will not overwrite.
        QFile::remove(names);
        QVERIFY(QFile::copy(m_names, names));
        QFile f(names);
        QVERIFY(f.open(QIODevice::Append));
        // Bytes appended to a copy of the good names file.
        f.write("damage");
    }
    // Two devices, without keys, read with the row's names file. The commands after it use the
    // shared one again.
    RunResult r = cli({QStringLiteral("site"), QStringLiteral("backup"), dir, QStringLiteral("--only"),
                       QStringLiteral("0012AB34"), QStringLiteral("--only"), QStringLiteral("0012AB37"),
                       QStringLiteral("--no-keys")},
                      names);
    const QJsonObject site = readJson(dir + QStringLiteral("/site.json"));
    // An unreadable names file still yields a backup, but exit 1, "complete" false and "namesRead"
    // false.
    if (!namesFile.isEmpty()) {
        QVERIFY2(r.code == 1, qPrintable(r.err + r.out));
        QVERIFY2(r.err.contains(QStringLiteral("Имена устройств не сохранены в копии: ")), qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("Копия неполная")));
        QCOMPARE(site.value(QStringLiteral("complete")).toBool(), false);
        QCOMPARE(site.value(QStringLiteral("namesRead")).toBool(), false);
    } else {
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        QCOMPARE(site.value(QStringLiteral("namesRead")).toBool(), true);
    }

    // Names set since: "Вход" changed, 0012AB37 named though it had no name.
    QCOMPARE(cli({QStringLiteral("names"), QStringLiteral("set"), QStringLiteral("0012AB34"), QStringLiteral("Выход")}).code, 0);
    // 0012AB37 had no name in the backup; it gets one now.
    QCOMPARE(cli({QStringLiteral("names"), QStringLiteral("set"), QStringLiteral("0012AB37"), QStringLiteral("Новое")}).code, 0);
    // The dry run shows both name changes only when the backup read the names, and shows no name
    // line at all when it did not.
    r = cli({QStringLiteral("site"), QStringLiteral("restore"), dir, QStringLiteral("--dry-run")});
    QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
    const bool known = namesFile.isEmpty();
    QCOMPARE(r.out.contains(QStringLiteral("  имя: \"Вход\"\n")), known);
    QCOMPARE(r.out.contains(QStringLiteral("  имя: удалить \"Новое\" (в копии устройство без имени)\n")), known);
    if (!known)
        QVERIFY2(!r.out.contains(QStringLiteral("имя:")), qPrintable(r.out));

    // The real restore uses the shared names file through the default cli().
    r = cli({QStringLiteral("site"), QStringLiteral("restore"), dir});
    QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
    const QString list = cli({QStringLiteral("names"), QStringLiteral("list")}).out;
    // With names read, "Вход" is back and 0012AB37 loses its name. Otherwise both keep the names
    // set since.
    QCOMPARE(list.contains(QStringLiteral("0012AB34\tВход")), known);
    QCOMPARE(list.contains(QStringLiteral("0012AB37\t")), !known);
    // Either way, diff against the same folder finds no name to report.
    r = cli({QStringLiteral("site"), QStringLiteral("diff"), dir});
    QCOMPARE(r.out.contains(QStringLiteral("имя:")), false);
    // As the site had them.
    QCOMPARE(cli({QStringLiteral("names"), QStringLiteral("set"), QStringLiteral("0012AB34"), QStringLiteral("Вход")}).code, 0);
    // The backup has no name for 0012AB37, so restoring it from there removes "Новое" for the next
    // tests.
    QCOMPARE(cli({QStringLiteral("site"), QStringLiteral("restore"), m_backup, QStringLiteral("--only"),
                  QStringLiteral("0012AB37"), QStringLiteral("--no-keys")}).code,
             0);
    QVERIFY(!cli({QStringLiteral("names"), QStringLiteral("list")}).out.contains(QStringLiteral("0012AB37\t")));
}

void TestSiteCli::replacement()
{
    // 0012AB34 (two access points, keys in each) onto the empty 0012AB44
    // (one access point): a dry run first sends nothing.
    const QStringList args = {QStringLiteral("site"), QStringLiteral("restore"), m_backup,
                              QStringLiteral("--map"), QStringLiteral("0012AB34=0012AB44"),
                              QStringLiteral("--only"), QStringLiteral("0012AB34")};
    // A dry run with --map: the target's mode goes from 1 to 2, with two records of 22 bytes, two
    // working modes, two sets of 40 keys and the name.
    RunResult r = cli(args + QStringList{QStringLiteral("--dry-run")});
    QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
    QVERIFY2(r.out.startsWith(QStringLiteral("0012AB34 → 0012AB44:\n"
                                             "  режим точек доступа: 1 → 2\n"
                                             "  запись конфигурации ТД#1 (байт: 22)\n"
                                             "  запись конфигурации ТД#2 (байт: 22)\n"
                                             "  режим работы ТД#1: Контроль\n"
                                             "  режим работы ТД#2: Контроль\n"
                                             "  ключи ТД#1: очистить память и записать 40 (keys/0012AB34-ap1.csv)\n"
                                             "  ключи ТД#2: очистить память и записать 40 (keys/0012AB34-ap2.csv)\n"
                                             "  имя: \"Вход\"\n"
                                             "Ничего не отправлено (--dry-run)\n")),
             qPrintable(r.out));
    // The dry run sent nothing, and the target still reports access point mode 1.
    QCOMPARE(changesTo(QStringLiteral("0012AB44")), QStringList());
    QCOMPARE(state(QStringLiteral("0012AB44"), QStringLiteral("mode")), QStringLiteral("1"));

    r = cli(args);
    QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
    // The progress line names both serials, with the name carried over.
    QVERIFY(r.err.contains(QStringLiteral("[1/1] 0012AB34 → 0012AB44 \"Вход\": готово")));
    // The target must now hold everything the backup has for 0012AB34.
    verifyRestored(m_backup, QStringLiteral("0012AB34"), QStringLiteral("0012AB44"));
    // Nothing went to the source serial itself.
    QCOMPARE(changesTo(QStringLiteral("0012AB34")), QStringList());
    QVERIFY(cli({QStringLiteral("names"), QStringLiteral("list")}).out.contains(QStringLiteral("0012AB44\tВход")));

    // A replacement of another type is refused: nothing sent to it.
    QCOMPARE(sim(QStringLiteral("clear")), QStringLiteral("ok"));
    // 0012AB35 is of type 263 and 0012AB44 of type 260, so the restore refuses it with 1.
    r = cli({QStringLiteral("site"), QStringLiteral("restore"), m_backup, QStringLiteral("--map"),
             QStringLiteral("0012AB35=0012AB44"), QStringLiteral("--only"), QStringLiteral("0012AB35")});
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.contains(QStringLiteral("отказ: тип устройства на объекте 260, в копии 263")));
    QCOMPARE(changesTo(QStringLiteral("0012AB44")), QStringList());
}

void TestSiteCli::withoutKeys()
{
    // --only and --no-keys: one device, records and modes only.
    const QString dir = m_dir.filePath(QStringLiteral("nokeys"));
    RunResult r = cli({QStringLiteral("site"), QStringLiteral("backup"), dir, QStringLiteral("--only"),
                       QStringLiteral("0012AB37"), QStringLiteral("--no-keys")});
    QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
    // The key column shows "—" for a backup made without keys.
    QVERIFY2(r.out.contains(QRegularExpression(QStringLiteral("^0012AB37 +257 +1 +— +готово$"),
                                               QRegularExpression::MultilineOption)),
             qPrintable(r.out));
    const QJsonObject site = readJson(dir + QStringLiteral("/site.json"));
    // The backup records that it has no keys and holds no keys folder.
    QCOMPARE(site.value(QStringLiteral("keys")).toBool(), false);
    QCOMPARE(site.value(QStringLiteral("devices")).toArray().size(), 1);
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/keys")));

    // Keys are neither compared nor written from it: an emptied memory stays empty.
    QCOMPARE(sim(QStringLiteral("keys 0012AB37 erase")), QStringLiteral("ok"));
    r = cli({QStringLiteral("site"), QStringLiteral("diff"), dir});
    // Six of the seven devices are missing from it; with --only, the one it holds compares clean
    // even with an empty memory.
    QCOMPARE(r.code, 1); // the devices it does not hold are new to it
    QCOMPARE(r.out.count(QStringLiteral(": нет в копии\n")), kDevices.size() - 1);
    QVERIFY(r.out.contains(QStringLiteral("0012AB37: совпадает\n")));
    QCOMPARE(cli({QStringLiteral("site"), QStringLiteral("diff"), dir, QStringLiteral("--only"), QStringLiteral("0012AB37")}).code, 0);
    QCOMPARE(sim(QStringLiteral("clear")), QStringLiteral("ok"));
    r = cli({QStringLiteral("site"), QStringLiteral("restore"), dir});
    QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
    QVERIFY(memory(QStringLiteral("0012AB37")).isEmpty());
    // Every changing frame that reaches 0012AB37 starts with one of these two prefixes.
    for (const QString &c : changesTo(QStringLiteral("0012AB37")))
        QVERIFY2(c.startsWith(QLatin1String("0201")) || c.startsWith(QLatin1String("0A01")), qPrintable(c));
    // The full backup compares the keys again, and brings them back.
    r = cli({QStringLiteral("site"), QStringLiteral("diff"), m_backup, QStringLiteral("--only"), QStringLiteral("0012AB37")});
    // The full backup still has all 50 keys, so diff reports them all deleted. The restore after
    // it puts them back.
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.contains(QStringLiteral("  ключи: удалено 50 (")));
    QCOMPARE(cli({QStringLiteral("site"), QStringLiteral("restore"), m_backup, QStringLiteral("--only"),
                  QStringLiteral("0012AB37")}).code,
             0);
    verifyRestored(m_backup, QStringLiteral("0012AB37"));
}

// A backup made in English holds the same bytes as one made in Russian,
// the reasons of the devices that failed too (site.json keeps them as
// facts); only the output speaks the language, and the restore and the
// compare show the stored reason in it.
void TestSiteCli::sameFilesInBothLanguages()
{
    // The Cyrillic block U+0400 to U+04FF. Any match in English output fails the test.
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    // 0012AB99 is not on the site, so its entry is recorded as not found.
    const QStringList only = {QStringLiteral("--only"), QStringLiteral("0012AB37"), QStringLiteral("--only"),
                              QStringLiteral("0012AB38"), QStringLiteral("--only"), QStringLiteral("0012AB99")};
    QString dirs[2];
    RunResult runs[2];
    const QString languages[2] = {QStringLiteral("ru"), QStringLiteral("en")};
    // The same key read fault is set before each language's run and lifted after it. Each run must
    // end with 1.
    for (int i = 0; i < 2; ++i) {
        dirs[i] = m_dir.filePath(QStringLiteral("language-") + languages[i]);
        QCOMPARE(sim(QStringLiteral("keyfault 0012AB37 silence read 1")), QStringLiteral("ok"));
        runs[i] = cli(QStringList{QStringLiteral("--lang"), languages[i], QStringLiteral("site"), QStringLiteral("backup"),
                                  dirs[i]}
                      + only);
        sim(QStringLiteral("keyfault 0012AB37 off"));
        QVERIFY2(runs[i].code == 1, qPrintable(runs[i].err + runs[i].out));
    }
    QVERIFY2(runs[0].out.contains(QStringLiteral("ошибка: чтение ключей: Команда не выполнена")), qPrintable(runs[0].out));
    QVERIFY2(runs[1].out.contains(QStringLiteral("error: reading keys: Command failed")), qPrintable(runs[1].out));
    QVERIFY2(runs[1].out.contains(QStringLiteral("not on the site")), qPrintable(runs[1].out));
    QVERIFY2(!runs[1].out.contains(cyrillic), qPrintable(runs[1].out));
    QVERIFY2(!runs[1].err.contains(cyrillic), qPrintable(runs[1].err));

    // The same files; site.json differs only in the time it was made.
    const QStringList files = {QStringLiteral("site.json"), QStringLiteral("keys/0012AB38.csv")};
    // Only 0012AB38's file, since 0012AB37 was not read and 0012AB99 doesn't exist.
    QCOMPARE(QDir(dirs[1] + QStringLiteral("/keys")).entryList(QDir::Files), QStringList{QStringLiteral("0012AB38.csv")});
    QCOMPARE(QDir(dirs[1] + QStringLiteral("/keys")).entryList(QDir::Files),
             QDir(dirs[0] + QStringLiteral("/keys")).entryList(QDir::Files));
    QCOMPARE(QDir(dirs[1]).entryList(QDir::Files), QDir(dirs[0]).entryList(QDir::Files));
    // The creation time must appear once in each file. It is blanked before the byte comparison.
    static const QRegularExpression created(QStringLiteral("\"created\": \"[^\"]*\""));
    for (const QString &name : files) {
        QByteArray bytes[2];
        for (int i = 0; i < 2; ++i) {
            QFile f(dirs[i] + u'/' + name);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            bytes[i] = f.readAll();
            if (name == QLatin1String("site.json")) {
                QCOMPARE(QString::fromUtf8(bytes[i]).count(created), 1);
                bytes[i] = QString::fromUtf8(bytes[i]).replace(created, QStringLiteral("\"created\": \"\"")).toUtf8();
            }
        }
        QVERIFY(!bytes[0].isEmpty());
        QCOMPARE(bytes[1], bytes[0]);
    }
    // A device without an error gives an empty object, so the list reads 0012AB37, 0012AB38,
    // 0012AB99.
    QList<QJsonObject> reasons;
    for (const QJsonValue &v : readJson(dirs[1] + QStringLiteral("/site.json")).value(QStringLiteral("devices")).toArray())
        reasons << v.toObject().value(QStringLiteral("error")).toObject();
    QCOMPARE(reasons, (QList<QJsonObject>{{{QStringLiteral("step"), QStringLiteral("keys")},
                                           {QStringLiteral("kind"), QStringLiteral("noAnswer")}},
                                          {},
                                          {{QStringLiteral("kind"), QStringLiteral("notFound")}}}));

    // Shown in English where it is shown.
    const RunResult restore = cli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("site"),
                                   QStringLiteral("restore"), dirs[0], QStringLiteral("--dry-run"), QStringLiteral("--only"),
                                   QStringLiteral("0012AB37")});
    QVERIFY2(restore.out.contains(QStringLiteral("refused: the device was not read when the backup was made "
                                                 "(reading keys: Command failed)")),
             qPrintable(restore.out + restore.err));
    const RunResult diff = cli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("site"), QStringLiteral("diff"),
                                dirs[0], QStringLiteral("--only"), QStringLiteral("0012AB37")});
    QVERIFY2(diff.out.contains(QStringLiteral("not read in the backup: reading keys: Command failed")),
             qPrintable(diff.out + diff.err));
    QVERIFY2(!diff.out.contains(cyrillic), qPrintable(diff.out));
    // Neither the dry run nor diff sent anything to 0012AB37.
    QCOMPARE(changesTo(QStringLiteral("0012AB37")), QStringList());
}

// The folder is named byte for byte as given in UTF-8; a name in another
// encoding (typed in a KOI8-R terminal) is refused, and nothing is made
// under another name.
void TestSiteCli::folderNameEncoding()
{
    const QString parent = m_dir.filePath(QStringLiteral("encodings"));
    QVERIFY(QDir().mkpath(parent));
    const QStringList only = {QStringLiteral("--only"), QStringLiteral("0012AB37"), QStringLiteral("--no-keys")};
    // A UTF-8 folder name must be created exactly as given, and nothing else beside it.
    RunResult r = cli(QStringList{QStringLiteral("site"), QStringLiteral("backup"), parent + QStringLiteral("/офис")} + only);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("офис")});

    // "офис" in KOI8-R, passed as raw bytes through the shell.
    QStringList args{QStringLiteral("-c"), QStringLiteral("exec \"$@\" \"$(printf \"$FOLDER\")\""), QStringLiteral("sh"),
                     QString::fromLocal8Bit(qgetenv("KESTA_CLI"))};
    // The shell receives the command and its arguments as "$@", with "sh" as $0. The printf result
    // is appended as the last argument.
    for (const QString &p : m_sim.ports())
        args << QStringLiteral("--port") << p;
    args << QStringLiteral("--names") << m_names << QStringLiteral("site") << QStringLiteral("backup");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The shell's printf turns the octal escapes into single bytes: 317 octal is CF hex, as the
    // expected message shows.
    env.insert(QStringLiteral("FOLDER"), parent + QStringLiteral("/\\317\\306\\311\\323"));
    r = run(QStringLiteral("/bin/sh"), args, 60000, env);
    // The name is refused with 2, its bytes shown as \x escapes. The folder still holds only
    // "офис".
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.startsWith(QStringLiteral("Аргумент \"%1/\\xCF\\xC6\\xC9\\xD3\" не в кодировке UTF-8").arg(parent)),
             qPrintable(r.err));
    QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("офис")});
}

// Provides main with a non-GUI application object.
QTEST_GUILESS_MAIN(TestSiteCli)
#include "tst_sitecli.moc"
