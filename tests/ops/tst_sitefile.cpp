// site.json: a snapshot reads back as it was written, and every kind of
// damage refuses the whole file with a reason that says where; a key file
// named anywhere but in the folder's keys/ for its own device is refused, so
// a backup never makes a restore read another file.

#include "hexcodec.h"
#include "sitefile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace kesta;
using namespace kesta::ops;

namespace {

SiteSnapshot sample()
{
    SiteSnapshot s;
    s.created = QDateTime(QDate(2026, 12, 14), QTime(21, 40, 5), Qt::UTC);
    s.program = QStringLiteral("kestacan-cli 1.0");
    s.incomplete = true;
    s.silentPorts = {QStringLiteral("/dev/ttyACM3")};
    s.hubs.append({0x00A1B2C3, QStringLiteral("/dev/ttyACM0"), QStringLiteral("1.02"), {0x0012AB34, 0x0012AB37}, {}});
    s.hubs.append({0x00A1B2C4, QStringLiteral("/dev/ttyACM2"), QString(), {}, QStringLiteral("нет ответа")});
    SiteDeviceEntry door;
    door.serial = 0x0012AB34;
    door.type = 260;
    door.accessPointMode = 2;
    door.adapter = 0x00A1B2C3;
    door.name = QStringLiteral("Вход \"главный\"");
    door.records = {{AccessPoint::First, QStringLiteral("0201")}, {AccessPoint::Second, QStringLiteral("0302")}};
    door.workingModes = {{AccessPoint::First, 1}, {AccessPoint::Second, 3}};
    door.keyFiles = {{AccessPoint::First, QStringLiteral("keys/0012AB34-ap1.csv"), 300},
                     {AccessPoint::Second, QStringLiteral("keys/0012AB34-ap2.csv"), 0}};
    s.devices.append(door);
    SiteDeviceEntry silent;
    silent.serial = 0x0012AB37;
    silent.type = 257;
    silent.adapter = 0x00A1B2C3;
    silent.records = {{AccessPoint::Whole, QStringLiteral("AABB")}};
    silent.error = QStringLiteral("чтение ключей: Команда не выполнена");
    s.devices.append(silent);
    SiteDeviceEntry converter;
    converter.serial = 0x00C0FFEE;
    converter.type = 262;
    converter.firmware = QStringLiteral("2.00");
    converter.adapter = 0x00C0FFEE;
    converter.port = QStringLiteral("/dev/ttyACM1");
    s.devices.append(converter);
    return s;
}

QJsonObject sampleJson()
{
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
    void folder();
};

void TestSiteFile::roundTrip()
{
    const OpResult<SiteSnapshot> back = SiteFile::fromJson(SiteFile::toJson(sample()));
    QVERIFY2(back.ok(), qPrintable(back.ok() ? QString() : back.error().message));
    QVERIFY(back.value() == sample());
    // The access points as the file names them.
    const QJsonObject door = sampleJson().value(QStringLiteral("devices")).toArray().at(0).toObject();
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

    QTest::newRow("not JSON") << "" << "{\"format\": 1," << "Файл site.json повреждён: ";
    QTest::newRow("not an object") << "" << "[1, 2]" << "ожидается объект JSON";
    QTest::newRow("no format") << "format" << "-" << "site: нет поля \"format\"";
    QTest::newRow("newer format") << "format" << "2" << "Копия сделана в формате 2";
    QTest::newRow("bad date") << "created" << "\"вчера\"" << "site.created: ожидается дата и время ISO 8601";
    QTest::newRow("short serial") << "devices/0/serial" << "\"12AB34\"" << "devices[0].serial: ожидается серийный номер";
    QTest::newRow("type too large") << "devices/0/type" << "70000" << "devices[0].type: ожидается целое число от 0 до 65535";
    QTest::newRow("type a fraction") << "devices/0/type" << "260.5" << "devices[0].type: ожидается целое число";
    QTest::newRow("mode 3") << "devices/0/accessPointMode" << "3" << "devices[0].accessPointMode";
    QTest::newRow("access point 3") << "devices/0/records" << "{\"3\": \"0201\"}" << "\"3\" не точка доступа";
    QTest::newRow("record not hex") << "devices/0/records" << "{\"1\": \"02G1\"}"
                                    << "devices[0].records.1: ожидается запись шестнадцатеричными цифрами";
    QTest::newRow("record odd") << "devices/0/records" << "{\"1\": \"021\"}" << "devices[0].records.1";
    QTest::newRow("working mode 4") << "devices/0/workingModes" << "{\"1\": 4}" << "devices[0].workingModes.1";
    QTest::newRow("key file elsewhere") << "devices/0/keyFiles" << "{\"1\": {\"file\": \"../../etc/passwd\", \"keys\": 1}}"
                                        << "devices[0].keyFiles.1.file: ожидается \"keys/0012AB34-ap1.csv\"";
    QTest::newRow("another device's key file")
        << "devices/0/keyFiles" << "{\"1\": {\"file\": \"keys/0012AB37.csv\", \"keys\": 1}}"
        << "ожидается \"keys/0012AB34-ap1.csv\"";
    QTest::newRow("key count negative") << "devices/0/keyFiles" << "{\"1\": {\"file\": \"keys/0012AB34-ap1.csv\", \"keys\": -1}}"
                                        << "devices[0].keyFiles.1.keys";
    QTest::newRow("empty reason") << "devices/1/error" << "\"\"" << "devices[1].error: пустая причина";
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

    QByteArray bytes = value.toUtf8();
    if (!pointer.isEmpty()) {
        // The member at the pointer replaced (or removed) in the sample.
        const QStringList path = pointer.split(u'/');
        std::function<QJsonValue(QJsonValue, qsizetype)> edit = [&](QJsonValue v, qsizetype i) -> QJsonValue {
            const QString &key = path.at(i);
            const bool last = i + 1 == path.size();
            if (v.isArray()) {
                QJsonArray a = v.toArray();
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
    QCOMPARE(r.error().refusal, Refusal::BackupFolder);
    QVERIFY2(r.error().message.contains(reason), qPrintable(r.error().message));
}

void TestSiteFile::folder()
{
    QTemporaryDir dir;
    OpResult<SiteSnapshot> r = SiteFile::read(dir.filePath(QStringLiteral("none")));
    QVERIFY(!r.ok());
    QVERIFY2(r.error().message.contains(QStringLiteral("не найдена")), qPrintable(r.error().message));
    r = SiteFile::read(dir.path());
    QVERIFY(!r.ok());
    QVERIFY2(r.error().message.startsWith(QStringLiteral("Не удалось прочитать")), qPrintable(r.error().message));
}

QTEST_GUILESS_MAIN(TestSiteFile)
#include "tst_sitefile.moc"
