// site.json: a snapshot reads back as it was written, and every kind of
// damage refuses the whole file with a reason that says where; a key file
// named anywhere but in the folder's keys/ for its own device is refused, so
// a backup never makes a restore read another file; more devices than the
// adapters of a site can report are refused, the bound named; a file of
// format 1 still reads, its stored sentences read back as facts.

#include "hexcodec.h"
#include "sitefile.h"
#include "siteformatone.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace kesta;
using namespace kesta::ops;

namespace {

// Builds a snapshot that fills every optional part: an incomplete run with a silent port and names
// not read, a hub with two devices, a hub whose device table failed, a door with per-access-point
// records, working modes and key files, a device with only a whole record and a keys failure, and
// a converter that is its own adapter with a record failure carrying answer bytes.
SiteSnapshot sample()
{
    SiteSnapshot s;
    s.created = QDateTime(QDate(2026, 12, 14), QTime(21, 40, 5), Qt::UTC);
    s.program = QStringLiteral("kestacan-cli 1.0");
    s.incomplete = true;
    s.silentPorts = {QStringLiteral("/dev/ttyACM3")};
    s.namesRead = false;
    s.hubs.append({0x00A1B2C3, QStringLiteral("/dev/ttyACM0"), QStringLiteral("1.02"), {0x0012AB34, 0x0012AB37}, {}});
    s.hubs.append({0x00A1B2C4, QStringLiteral("/dev/ttyACM2"), QString(), {},
                   SiteFailure{SiteStep::DeviceTable, AccessPoint::Whole, SiteFailureKind::NoAnswer, 0, {}}});
    SiteDeviceEntry door;
    door.serial = 0x0012AB34;
    door.type = 260;
    door.accessPointMode = 2;
    door.adapter = 0x00A1B2C3;
    // The name holds Cyrillic and quotes, so escaping and UTF-8 are exercised in the JSON text.
    door.name = QStringLiteral("Вход \"главный\"");
    door.records = {{AccessPoint::First, QStringLiteral("0201")}, {AccessPoint::Second, QStringLiteral("0302")}};
    door.workingModes = {{AccessPoint::First, 1}, {AccessPoint::Second, 3}};
    // The key file paths follow the keys/<serial>-apN.csv form that fromJson demands, and each
    // digest is 64 hex characters, so the sample itself passes every check.
    door.keyFiles = {{AccessPoint::First, QStringLiteral("keys/0012AB34-ap1.csv"), 300, QString(64, u'a')},
                     {AccessPoint::Second, QStringLiteral("keys/0012AB34-ap2.csv"), 0, QString(64, u'0')}};
    s.addDevice(door);
    SiteDeviceEntry silent;
    silent.serial = 0x0012AB37;
    silent.type = 257;
    silent.adapter = 0x00A1B2C3;
    silent.records = {{AccessPoint::Whole, QStringLiteral("AABB")}};
    silent.failure = SiteFailure{SiteStep::Keys, AccessPoint::Second, SiteFailureKind::DeviceError, 5, {}};
    s.addDevice(silent);
    SiteDeviceEntry converter;
    converter.serial = 0x00C0FFEE;
    converter.type = 262;
    converter.firmware = QStringLiteral("2.00");
    converter.adapter = 0x00C0FFEE;
    converter.port = QStringLiteral("/dev/ttyACM1");
    converter.failure = SiteFailure{SiteStep::Record, AccessPoint::Whole, SiteFailureKind::BadAnswer, 0, QStringLiteral("0A0B")};
    s.addDevice(converter);
    return s;
}

QJsonObject sampleJson()
{
    // Returns the sample as toJson writes it, parsed back into an object so that the tests can
    // edit single members.
    return QJsonDocument::fromJson(SiteFile::toJson(sample())).object();
}

} // namespace

class TestSiteFile : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
    void damaged_data();
    void damaged();
    void deviceBound_data();
    void deviceBound();
    void formatOne();
    void folder();
};

void TestSiteFile::roundTrip()
{
    // The snapshot read back must equal the sample through operator==, so every field must survive
    // the round trip.
    const OpResult<SiteSnapshot> back = SiteFile::fromJson(SiteFile::toJson(sample()));
    QVERIFY2(back.ok(), qPrintable(back.ok() ? QString() : back.error().message));
    QVERIFY(back.value() == sample());
    // The access points as the file names them.
    const QJsonObject door = sampleJson().value(QStringLiteral("devices")).toArray().at(0).toObject();
    // Access points are named "1" and "2" for per-point entries and "whole" for the whole device;
    // "complete" is written as the opposite of incomplete, so the incomplete sample gives false.
    QCOMPARE(door.value(QStringLiteral("records")).toObject().keys(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    const QJsonObject silent = sampleJson().value(QStringLiteral("devices")).toArray().at(1).toObject();
    QCOMPARE(silent.value(QStringLiteral("records")).toObject().keys(), QStringList{QStringLiteral("whole")});
    QCOMPARE(sampleJson().value(QStringLiteral("complete")).toBool(), false);
}

void TestSiteFile::damaged_data()
{
    QTest::addColumn<QString>("pointer"); // "devices/0/type": what is replaced; "" the whole text
    QTest::addColumn<QString>("value");   // JSON text of the new value ("-": the member removed)
    QTest::addColumn<QString>("reason");

    // A valid 64-character digest is appended to the key-file rows, so each row fails only on the
    // field it targets.
    const QString digest = QStringLiteral(", \"sha256\": \"%1\"").arg(QString(64, u'b'));
    // With an empty pointer the value replaces the whole text; here it is cut off mid-object, so
    // parsing itself fails.
    QTest::newRow("not JSON") << "" << "{\"format\": 2," << "Файл site.json повреждён: ";
    QTest::newRow("not an object") << "" << "[1, 2]" << "ожидается объект JSON";
    QTest::newRow("no format") << "format" << "-" << "site: нет поля \"format\"";
    QTest::newRow("newer format") << "format" << "3" << "Копия сделана в формате 3";
    QTest::newRow("bad date") << "created" << "\"вчера\"" << "site.created: ожидается дата и время ISO 8601";
    QTest::newRow("no namesRead") << "namesRead" << "-" << "site: нет поля \"namesRead\"";
    QTest::newRow("short serial") << "devices/0/serial" << "\"12AB34\"" << "devices[0].serial: ожидается серийный номер";
    QTest::newRow("type too large") << "devices/0/type" << "70000" << "devices[0].type: ожидается целое число от 0 до 65535";
    QTest::newRow("type a fraction") << "devices/0/type" << "260.5" << "devices[0].type: ожидается целое число";
    QTest::newRow("mode 3") << "devices/0/accessPointMode" << "3" << "devices[0].accessPointMode";
    QTest::newRow("access point 3") << "devices/0/records" << "{\"3\": \"0201\"}" << "\"3\" не точка доступа";
    QTest::newRow("record not hex") << "devices/0/records" << "{\"1\": \"02G1\"}"
                                    << "devices[0].records.1: ожидается запись шестнадцатеричными цифрами";
    QTest::newRow("record odd") << "devices/0/records" << "{\"1\": \"021\"}" << "devices[0].records.1";
    QTest::newRow("working mode 4") << "devices/0/workingModes" << "{\"1\": 4}" << "devices[0].workingModes.1";
    // A path outside keys/ and another device's key file are refused alike, and each message names
    // the one file allowed for that device and access point.
    QTest::newRow("key file elsewhere")
        << "devices/0/keyFiles" << "{\"1\": {\"file\": \"../../etc/passwd\", \"keys\": 1" + digest + "}}"
        << "devices[0].keyFiles.1.file: ожидается \"keys/0012AB34-ap1.csv\"";
    QTest::newRow("another device's key file")
        << "devices/0/keyFiles" << "{\"1\": {\"file\": \"keys/0012AB37.csv\", \"keys\": 1" + digest + "}}"
        << "ожидается \"keys/0012AB34-ap1.csv\"";
    QTest::newRow("key count negative")
        << "devices/0/keyFiles" << "{\"1\": {\"file\": \"keys/0012AB34-ap1.csv\", \"keys\": -1" + digest + "}}"
        << "devices[0].keyFiles.1.keys";
    QTest::newRow("key file without its digest")
        << "devices/0/keyFiles" << "{\"1\": {\"file\": \"keys/0012AB34-ap1.csv\", \"keys\": 1}}"
        << "devices[0].keyFiles.1: нет поля \"sha256\"";
    QTest::newRow("digest too short")
        << "devices/0/keyFiles" << "{\"1\": {\"file\": \"keys/0012AB34-ap1.csv\", \"keys\": 1, \"sha256\": \"abc\"}}"
        << "devices[0].keyFiles.1.sha256: ожидается SHA-256";
    QTest::newRow("reason a sentence") << "devices/1/error" << "\"чтение ключей: Команда не выполнена\""
                                       << "devices[1].error: ожидается объект";
    QTest::newRow("failure without kind") << "devices/1/error" << "{\"step\": \"keys\"}" << "devices[1].error: нет поля \"kind\"";
    QTest::newRow("unknown kind") << "devices/1/error" << "{\"kind\": \"frozen\"}" << "devices[1].error.kind: неизвестный вид сбоя";
    QTest::newRow("unknown step") << "devices/1/error" << "{\"kind\": \"noAnswer\", \"step\": \"boot\"}"
                                  << "devices[1].error.step: неизвестный шаг";
    QTest::newRow("access point 0") << "devices/1/error" << "{\"kind\": \"noAnswer\", \"accessPoint\": \"0\"}"
                                    << "devices[1].error.accessPoint";
    QTest::newRow("device error without code") << "devices/1/error" << "{\"kind\": \"deviceError\"}"
                                               << "devices[1].error: нет поля \"code\"";
    QTest::newRow("code of a silence") << "devices/1/error" << "{\"kind\": \"noAnswer\", \"code\": 5}"
                                       << "devices[1].error.code: код бывает только у ошибки устройства";
    QTest::newRow("refusal without its text") << "devices/1/error" << "{\"kind\": \"refused\"}"
                                              << "devices[1].error.detail: пустая причина";
    QTest::newRow("detail of a silence") << "devices/1/error" << "{\"kind\": \"stopped\", \"detail\": \"x\"}"
                                         << "devices[1].error.detail";
    QTest::newRow("answer bytes not hex") << "devices/1/error" << "{\"kind\": \"badAnswer\", \"detail\": \"zz\"}"
                                          << "devices[1].error.detail: ожидаются байты ответа";
    // devices/2 is the converter; giving it the door's serial makes the same device appear twice.
    QTest::newRow("device twice") << "devices/2/serial" << "\"0012AB34\"" << "devices[2]: устройство 0012AB34 указано дважды";
    QTest::newRow("hub device list") << "hubs/0/devices" << "[\"0012AB34\", 5]" << "hubs[0].devices[1]";
    QTest::newRow("complete a string") << "complete" << "\"yes\"" << "site.complete: ожидается true или false";
    QTest::newRow("silent port a number") << "silentPorts" << "[3]" << "silentPorts[0]: ожидается строка";
    QTest::newRow("devices an object") << "devices" << "{}" << "site.devices: ожидается список";
}

void TestSiteFile::damaged()
{
    QFETCH(QString, pointer);
    QFETCH(QString, value);
    QFETCH(QString, reason);

    // The value starts as the whole file text and is replaced only when a pointer names a member
    // to edit.
    QByteArray bytes = value.toUtf8();
    if (!pointer.isEmpty()) {
        // The member at the pointer replaced (or removed) in the sample.
        const QStringList path = pointer.split(u'/');
        // Walks the pointer one segment at a time and rebuilds each container on the way back up,
        // because QJsonObject and QJsonArray are edited as copies; array segments are indices read
        // with toInt.
        std::function<QJsonValue(QJsonValue, qsizetype)> edit = [&](QJsonValue v, qsizetype i) -> QJsonValue {
            const QString &key = path.at(i);
            const bool last = i + 1 == path.size();
            if (v.isArray()) {
                QJsonArray a = v.toArray();
                // The new value's text is wrapped in brackets and the first element is taken, so
                // that scalars such as 70000 or a quoted string can be parsed; "-" removal applies
                // only to object members.
                a[key.toInt()] = last ? QJsonDocument::fromJson("[" + bytes + "]").array().at(0) : edit(a.at(key.toInt()), i + 1);
                return a;
            }
            QJsonObject o = v.toObject();
            if (last && value == QLatin1String("-"))
                o.remove(key);
            else
                o.insert(key, last ? QJsonDocument::fromJson("[" + bytes + "]").array().at(0) : edit(o.value(key), i + 1));
            return o;
        };
        bytes = QJsonDocument(edit(sampleJson(), 0).toObject()).toJson();
    }
    const OpResult<SiteSnapshot> r = SiteFile::fromJson(bytes);
    QVERIFY(!r.ok());
    // Every kind of damage must be a BackupFolder refusal, and the row's reason only has to appear
    // somewhere in the message.
    QCOMPARE(r.error().refusal, Refusal::BackupFolder);
    QVERIFY2(r.error().message.contains(reason), qPrintable(r.error().message));
}

// What the adapters of a site can report: 64 devices behind a hub, an
// adapter that is a device itself just that one, 256 adapter ports.
void TestSiteFile::deviceBound_data()
{
    QTest::addColumn<int>("hubs");         // hubs, each with `behind` devices
    QTest::addColumn<int>("behind");
    QTest::addColumn<int>("direct");       // devices on adapters of their own
    QTest::addColumn<bool>("behindDirect"); // one more device claims the first direct adapter
    QTest::addColumn<QString>("reason");   // "" accepted

    // 4 hubs × 64 devices plus 252 direct devices make 508 devices on 4 + 252 = 256 adapters,
    // exactly the port bound, so the file is accepted.
    QTest::newRow("full hubs and direct adapters") << 4 << 64 << 252 << false << "";
    QTest::newRow("65 behind a hub") << 1 << 65 << 0 << false
                                     << "devices: 65 устройств за адаптером 01000000, а концентратор сообщает не больше 64";
    // Two direct devices are made, then a third device names the first direct serial, 02000000, as
    // its adapter, which is refused because that adapter is a device itself.
    QTest::newRow("a device behind a device's own adapter")
        << 0 << 0 << 2 << true << "устройств за адаптером 02000000, а он сам устройство";
    // One hub plus 256 direct devices makes 257 adapters, one over the port bound.
    QTest::newRow("257 adapters") << 1 << 1 << 256 << false
                                  << "devices: устройства за 257 адаптерами, а портов адаптеров в системе не больше 256";
    // 257 hubs × 64 gives 16448 devices, over 256 ports × 64 = 16384.
    QTest::newRow("more devices than any site") << 257 << 64 << 0 << false
                                                << "site.devices: 16448 устройств, а адаптеры объекта сообщают не больше 16384";
}

void TestSiteFile::deviceBound()
{
    QFETCH(int, hubs);
    QFETCH(int, behind);
    QFETCH(int, direct);
    QFETCH(bool, behindDirect);
    QFETCH(QString, reason);

    QJsonObject o = sampleJson();
    o.insert(QStringLiteral("hubs"), QJsonArray());
    o.insert(QStringLiteral("devices"), QJsonArray());
    // The pattern is taken from the silent device with its failure removed, so only the device
    // bound can refuse the file.
    QJsonObject device = sampleJson().value(QStringLiteral("devices")).toArray().at(1).toObject();
    device.remove(QStringLiteral("error"));
    // Written as text: thousands of devices, each the same but for two serials.
    device.insert(QStringLiteral("serial"), QStringLiteral("SSSSSSSS"));
    device.insert(QStringLiteral("adapter"), QStringLiteral("AAAAAAAA"));
    // The pattern is compact text with placeholders that add() replaces, so thousands of devices
    // are built by string edits instead of JSON objects.
    const QByteArray pattern = QJsonDocument(device).toJson(QJsonDocument::Compact);
    QByteArray devices;
    qsizetype count = 0;
    // Devices behind hubs take serials from 0x00100000 onward, and hub h is adapter 0x01000000 +
    // h.
    quint32 serial = 0x00100000;
    auto add = [&](quint32 adapter) {
        QByteArray d = pattern;
        // An adapter of 0 marks a direct device, which becomes its own adapter.
        d.replace("SSSSSSSS", serialText(serial).toLatin1()).replace("AAAAAAAA", serialText(adapter ? adapter : serial).toLatin1());
        devices += (devices.isEmpty() ? "" : ",") + d;
        ++serial;
        ++count;
    };
    for (int h = 0; h < hubs; ++h)
        for (int d = 0; d < behind; ++d)
            add(0x01000000 + quint32(h));
    // Direct serials restart at 0x02000000, so the first direct device is adapter 02000000, which
    // the behindDirect device then claims.
    serial = 0x02000000;
    for (int d = 0; d < direct; ++d)
        add(0);
    if (behindDirect)
        add(0x02000000);
    QByteArray bytes = QJsonDocument(o).toJson(QJsonDocument::Compact);
    // The empty devices array in the compact text is swapped for the generated list.
    bytes.replace("\"devices\":[]", "\"devices\":[" + devices + "]");

    const OpResult<SiteSnapshot> r = SiteFile::fromJson(bytes);
    if (reason.isEmpty()) {
        QVERIFY2(r.ok(), qPrintable(r.ok() ? QString() : r.error().message));
        QCOMPARE(r->devices().size(), count);
        // Each device is found by its serial.
        QCOMPARE(r->device(serial - 1)->serial, serial - 1);
        // Device 0x00100000 + 77 is the 78th device behind a hub; 77 / 64 = 1 puts it behind the
        // second hub, adapter 0x01000001.
        QCOMPARE(r->device(0x00100000 + 77)->adapter, quint32(0x01000001));
        return;
    }
    QVERIFY(!r.ok());
    QVERIFY2(r.error().message.contains(reason), qPrintable(r.error().message));
}

// site.json as the first format wrote it: reasons as Russian sentences, key
// files with their counts alone, no namesRead.
void TestSiteFile::formatOne()
{
    // The sample is turned into format-1 JSON, then each failure is replaced by the sentence
    // format 1 stored.
    QJsonObject o = test::siteJsonOfFormatOne(sampleJson());
    QJsonArray hubs = o.value(QStringLiteral("hubs")).toArray();
    QJsonObject hub = hubs.at(1).toObject();
    hub.insert(QStringLiteral("error"), QStringLiteral("нет ответа на запрос списка устройств"));
    hubs[1] = hub;
    o.insert(QStringLiteral("hubs"), hubs);
    // The sentences match the sample's failures in device order: none for the door, error 5 while
    // reading keys at access point 2 for the silent device, and a bad answer with its bytes (after
    // two spaces) for the converter.
    const QStringList reasons = {QString(), QStringLiteral("чтение ключей ТД#2: Ошибка №5"),
                                 QStringLiteral("чтение конфигурации: Некорректный ответ:  0a0b")};
    QJsonArray devices = o.value(QStringLiteral("devices")).toArray();
    for (qsizetype i = 0; i < devices.size(); ++i) {
        QJsonObject d = devices.at(i).toObject();
        d.remove(QStringLiteral("error"));
        if (!reasons.at(i).isEmpty())
            d.insert(QStringLiteral("error"), reasons.at(i));
        devices[i] = d;
    }
    o.insert(QStringLiteral("devices"), devices);

    const OpResult<SiteSnapshot> r = SiteFile::fromJson(QJsonDocument(o).toJson());
    QVERIFY2(r.ok(), qPrintable(r.ok() ? QString() : r.error().message));
    // A format-1 file has no namesRead field and reads as namesRead true.
    QCOMPARE(r->formatVersion, 1);
    QVERIFY(r->namesRead);
    SiteSnapshot expected = sample();
    expected.formatVersion = 1;
    expected.namesRead = true;
    // Format-1 key files carry only counts, so the expected door's digests are cleared before
    // comparing.
    expected.updateDevice(0x0012AB34, [](SiteDeviceEntry &d) {
        for (SiteKeyFile &f : d.keyFiles)
            f.sha256.clear();
    });
    QVERIFY(r.value() == expected);
    // An unknown sentence stays as it was; written again, it is format 2.
    QJsonObject d = devices.at(1).toObject();
    // A sentence the reader does not know is kept whole as the detail of an Other failure, and
    // writing it again gives format 2 with kind "other".
    d.insert(QStringLiteral("error"), QStringLiteral("запись ключей: сбой"));
    devices[1] = d;
    o.insert(QStringLiteral("devices"), devices);
    const OpResult<SiteSnapshot> other = SiteFile::fromJson(QJsonDocument(o).toJson());
    QVERIFY(other.ok());
    const SiteFailure kept = *other->device(0x0012AB37)->failure;
    QCOMPARE(kept.kind, SiteFailureKind::Other);
    QCOMPARE(kept.detail, QStringLiteral("запись ключей: сбой"));
    const QJsonObject again = QJsonDocument::fromJson(SiteFile::toJson(other.value())).object();
    QCOMPARE(again.value(QStringLiteral("format")).toInt(), 2);
    QCOMPARE(again.value(QStringLiteral("devices")).toArray().at(1).toObject().value(QStringLiteral("error")).toObject(),
             (QJsonObject{{QStringLiteral("kind"), QStringLiteral("other")},
                          {QStringLiteral("detail"), QStringLiteral("запись ключей: сбой")}}));
}

void TestSiteFile::folder()
{
    QTemporaryDir dir;
    // A path that does not exist must be refused with the "not found" message.
    OpResult<SiteSnapshot> r = SiteFile::read(dir.filePath(QStringLiteral("none")));
    QVERIFY(!r.ok());
    QVERIFY2(r.error().message.contains(QStringLiteral("не найдена")), qPrintable(r.error().message));
    // The temporary folder exists but holds no site.json, so reading fails with the "could not
    // read" message instead.
    r = SiteFile::read(dir.path());
    QVERIFY(!r.ok());
    QVERIFY2(r.error().message.startsWith(QStringLiteral("Не удалось прочитать")), qPrintable(r.error().message));
}

QTEST_GUILESS_MAIN(TestSiteFile)
#include "tst_sitefile.moc"
