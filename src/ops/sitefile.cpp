#include "sitefile.h"

#include "hexcodec.h"
#include "regularfile.h"
#include "systemerror.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCoreApplication>

namespace kesta::ops {

namespace {

QJsonObject byAccessPoint(const auto &list, auto value)
{
    QJsonObject o;
    for (const auto &item : list)
        o.insert(accessPointKey(item.ap), value(item));
    return o;
}

QJsonObject deviceJson(const SiteDeviceEntry &d)
{
    QJsonObject o;
    o.insert(QStringLiteral("serial"), serialText(d.serial));
    o.insert(QStringLiteral("type"), int(d.type));
    o.insert(QStringLiteral("firmware"), d.firmware);
    o.insert(QStringLiteral("accessPointMode"), int(d.accessPointMode));
    o.insert(QStringLiteral("adapter"), serialText(d.adapter));
    if (!d.port.isEmpty())
        o.insert(QStringLiteral("port"), d.port);
    o.insert(QStringLiteral("name"), d.name);
    o.insert(QStringLiteral("records"), byAccessPoint(d.records, [](const SiteRecord &r) { return QJsonValue(r.hex); }));
    o.insert(QStringLiteral("workingModes"),
             byAccessPoint(d.workingModes, [](const SiteWorkingMode &m) { return QJsonValue(m.mode); }));
    o.insert(QStringLiteral("keyFiles"), byAccessPoint(d.keyFiles, [](const SiteKeyFile &k) {
                 return QJsonValue(QJsonObject{{QStringLiteral("file"), k.file}, {QStringLiteral("keys"), k.keys}});
             }));
    if (!d.read())
        o.insert(QStringLiteral("error"), d.error);
    return o;
}

// Reads a JSON value strictly; the first problem is kept with where it was.
class Reader
{
public:
    bool failed() const { return !m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    void fail(const QString &where, const QString &what)
    {
        if (m_error.isEmpty())
            m_error = where + QStringLiteral(": ") + what;
    }

    std::optional<QJsonValue> field(const QJsonObject &o, const QString &where, const QString &key, bool required = true)
    {
        if (!o.contains(key)) {
            if (required)
                fail(where, QCoreApplication::translate("SiteFile", "нет поля \"%1\"").arg(key));
            return std::nullopt;
        }
        return o.value(key);
    }

    QString text(const QJsonObject &o, const QString &where, const QString &key, bool required = true)
    {
        const std::optional<QJsonValue> v = field(o, where, key, required);
        if (!v)
            return {};
        if (!v->isString()) {
            fail(where + QLatin1Char('.') + key, QCoreApplication::translate("SiteFile", "ожидается строка"));
            return {};
        }
        return v->toString();
    }

    qint64 number(const QJsonObject &o, const QString &where, const QString &key, qint64 min, qint64 max)
    {
        const std::optional<QJsonValue> v = field(o, where, key);
        if (!v)
            return 0;
        return number(*v, where + QLatin1Char('.') + key, min, max);
    }

    qint64 number(const QJsonValue &v, const QString &where, qint64 min, qint64 max)
    {
        const double d = v.toDouble(-1e300);
        if (!v.isDouble() || d != double(qint64(d)) || d < double(min) || d > double(max)) {
            fail(where, QCoreApplication::translate("SiteFile", "ожидается целое число от %1 до %2").arg(min).arg(max));
            return 0;
        }
        return qint64(d);
    }

    bool flag(const QJsonObject &o, const QString &where, const QString &key)
    {
        const std::optional<QJsonValue> v = field(o, where, key);
        if (v && !v->isBool())
            fail(where + QLatin1Char('.') + key, QCoreApplication::translate("SiteFile", "ожидается true или false"));
        return v && v->toBool();
    }

    quint32 serial(const QJsonValue &v, const QString &where)
    {
        const QString s = v.toString();
        if (!v.isString() || s.size() != 8 || !isHexText(s)) {
            fail(where, QCoreApplication::translate("SiteFile", "ожидается серийный номер из восьми шестнадцатеричных цифр"));
            return 0;
        }
        return quint32(numberFromHex(s));
    }

    quint32 serialField(const QJsonObject &o, const QString &where, const QString &key)
    {
        const std::optional<QJsonValue> v = field(o, where, key);
        return v ? serial(*v, where + QLatin1Char('.') + key) : 0;
    }

    // The optional "error" member: why something was not read; never empty.
    QString reason(const QJsonObject &o, const QString &where)
    {
        const QString text = this->text(o, where, QStringLiteral("error"), false);
        if (o.contains(QStringLiteral("error")) && text.isEmpty())
            fail(where + QStringLiteral(".error"), QCoreApplication::translate("SiteFile", "пустая причина"));
        return text;
    }

    // The object a value must be; empty (and the reason kept) when it is not.
    QJsonObject asObject(const QJsonValue &v, const QString &where)
    {
        if (!v.isObject())
            fail(where, QCoreApplication::translate("SiteFile", "ожидается объект"));
        return v.toObject();
    }

    QJsonObject object(const QJsonObject &o, const QString &where, const QString &key)
    {
        const std::optional<QJsonValue> v = field(o, where, key);
        if (v && !v->isObject())
            fail(where + QLatin1Char('.') + key, QCoreApplication::translate("SiteFile", "ожидается объект"));
        return v ? v->toObject() : QJsonObject();
    }

    QJsonArray array(const QJsonObject &o, const QString &where, const QString &key)
    {
        const std::optional<QJsonValue> v = field(o, where, key);
        if (v && !v->isArray())
            fail(where + QLatin1Char('.') + key, QCoreApplication::translate("SiteFile", "ожидается список"));
        return v ? v->toArray() : QJsonArray();
    }

    // The members of an object keyed by access point, in the order 1, 2, whole.
    template <class F>
    void byAccessPoint(const QJsonObject &o, const QString &where, F each)
    {
        for (auto it = o.begin(); it != o.end() && !failed(); ++it) {
            const std::optional<AccessPoint> ap = accessPointOfKey(it.key());
            if (!ap) {
                fail(where, QCoreApplication::translate("SiteFile", "\"%1\" не точка доступа (\"1\", \"2\" или \"whole\")").arg(it.key()));
                return;
            }
            each(*ap, it.value(), where + QLatin1Char('.') + it.key());
        }
    }

    SiteDeviceEntry device(const QJsonValue &v, const QString &where);
    SiteHubEntry hub(const QJsonValue &v, const QString &where);

private:
    QString m_error;
};

SiteDeviceEntry Reader::device(const QJsonValue &v, const QString &where)
{
    SiteDeviceEntry d;
    const QJsonObject o = asObject(v, where);
    if (failed())
        return d;
    d.serial = serialField(o, where, QStringLiteral("serial"));
    d.type = quint16(number(o, where, QStringLiteral("type"), 0, 0xFFFF));
    d.firmware = text(o, where, QStringLiteral("firmware"));
    d.accessPointMode = quint8(number(o, where, QStringLiteral("accessPointMode"), 0, 2));
    d.adapter = serialField(o, where, QStringLiteral("adapter"));
    d.port = text(o, where, QStringLiteral("port"), false);
    d.name = text(o, where, QStringLiteral("name"));
    d.error = reason(o, where);
    byAccessPoint(object(o, where, QStringLiteral("records")), where + QStringLiteral(".records"),
                  [&](AccessPoint ap, const QJsonValue &r, const QString &at) {
                      const QString hex = r.toString();
                      if (!r.isString() || hex.isEmpty() || hex.size() % 2 || !isHexText(hex))
                          return fail(at, QCoreApplication::translate("SiteFile", "ожидается запись шестнадцатеричными цифрами"));
                      d.records.append({ap, hex.toUpper()});
                  });
    byAccessPoint(object(o, where, QStringLiteral("workingModes")), where + QStringLiteral(".workingModes"),
                  [&](AccessPoint ap, const QJsonValue &m, const QString &at) {
                      d.workingModes.append({ap, int(number(m, at, 0, 3))});
                  });
    byAccessPoint(object(o, where, QStringLiteral("keyFiles")), where + QStringLiteral(".keyFiles"),
                  [&](AccessPoint ap, const QJsonValue &k, const QString &at) {
                      const QJsonObject file = asObject(k, at);
                      if (failed())
                          return;
                      SiteKeyFile f;
                      f.ap = ap;
                      f.file = text(file, at, QStringLiteral("file"));
                      f.keys = int(number(file, at, QStringLiteral("keys"), 0, 1000000));
                      // Only the folder's own key file of this memory: a
                      // backup never points anywhere else.
                      if (!failed() && f.file != keyFileName(d.serial, ap))
                          return fail(at + QStringLiteral(".file"),
                                      QCoreApplication::translate("SiteFile", "ожидается \"%1\"").arg(keyFileName(d.serial, ap)));
                      d.keyFiles.append(f);
                  });
    return d;
}

SiteHubEntry Reader::hub(const QJsonValue &v, const QString &where)
{
    SiteHubEntry h;
    const QJsonObject o = asObject(v, where);
    if (failed())
        return h;
    h.serial = serialField(o, where, QStringLiteral("serial"));
    h.port = text(o, where, QStringLiteral("port"));
    h.firmware = text(o, where, QStringLiteral("firmware"));
    const QJsonArray devices = array(o, where, QStringLiteral("devices"));
    for (qsizetype i = 0; i < devices.size() && !failed(); ++i)
        h.devices.append(serial(devices.at(i), where + QStringLiteral(".devices[%1]").arg(i)));
    h.error = reason(o, where);
    return h;
}

} // namespace

OpError SiteFile::folderError(const QString &text)
{
    return OpError::refused(Refusal::BackupFolder, text);
}

QByteArray SiteFile::toJson(const SiteSnapshot &s)
{
    QJsonObject o;
    o.insert(QStringLiteral("format"), s.formatVersion);
    o.insert(QStringLiteral("created"), s.created.toUTC().toString(Qt::ISODate));
    o.insert(QStringLiteral("program"), s.program);
    o.insert(QStringLiteral("complete"), !s.incomplete);
    o.insert(QStringLiteral("keys"), s.keysIncluded);
    QJsonArray hubs;
    for (const SiteHubEntry &h : s.hubs) {
        QJsonArray devices;
        for (quint32 d : h.devices)
            devices.append(serialText(d));
        QJsonObject hub{{QStringLiteral("serial"), serialText(h.serial)},
                        {QStringLiteral("port"), h.port},
                        {QStringLiteral("firmware"), h.firmware},
                        {QStringLiteral("devices"), devices}};
        if (!h.error.isEmpty())
            hub.insert(QStringLiteral("error"), h.error);
        hubs.append(hub);
    }
    o.insert(QStringLiteral("hubs"), hubs);
    o.insert(QStringLiteral("silentPorts"), QJsonArray::fromStringList(s.silentPorts));
    QJsonArray devices;
    for (const SiteDeviceEntry &d : s.devices)
        devices.append(deviceJson(d));
    o.insert(QStringLiteral("devices"), devices);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

OpResult<SiteSnapshot> SiteFile::fromJson(const QByteArray &bytes)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return folderError(QCoreApplication::translate("SiteFile", "Файл %1 повреждён: %2 (байт %3)")
                               .arg(QLatin1String(kFileName), jsonErrorText(parseError.error))
                               .arg(parseError.offset));
    if (!doc.isObject())
        return folderError(QCoreApplication::translate("SiteFile", "Файл %1 повреждён: ожидается объект JSON").arg(QLatin1String(kFileName)));
    const QJsonObject o = doc.object();
    Reader r;
    const QString top = QStringLiteral("site");
    SiteSnapshot s;
    s.formatVersion = int(r.number(o, top, QStringLiteral("format"), 1, 1000000));
    if (!r.failed() && s.formatVersion > SiteSnapshot::kFormatVersion)
        return folderError(QCoreApplication::translate("SiteFile", "Копия сделана в формате %1, эта программа читает формат до %2: "
                                          "нужна более новая версия программы")
                               .arg(s.formatVersion)
                               .arg(SiteSnapshot::kFormatVersion));
    const QString created = r.text(o, top, QStringLiteral("created"));
    s.created = QDateTime::fromString(created, Qt::ISODate);
    if (!r.failed() && !s.created.isValid())
        r.fail(top + QStringLiteral(".created"), QCoreApplication::translate("SiteFile", "ожидается дата и время ISO 8601"));
    // Whole seconds in UTC, as site.json is written.
    s.created = QDateTime::fromSecsSinceEpoch(s.created.toSecsSinceEpoch(), Qt::UTC);
    s.program = r.text(o, top, QStringLiteral("program"));
    s.incomplete = !r.flag(o, top, QStringLiteral("complete"));
    s.keysIncluded = r.flag(o, top, QStringLiteral("keys"));
    const QJsonArray hubs = r.array(o, top, QStringLiteral("hubs"));
    for (qsizetype i = 0; i < hubs.size() && !r.failed(); ++i)
        s.hubs.append(r.hub(hubs.at(i), QStringLiteral("hubs[%1]").arg(i)));
    if (o.contains(QStringLiteral("silentPorts"))) {
        const QJsonArray silent = r.array(o, top, QStringLiteral("silentPorts"));
        for (qsizetype i = 0; i < silent.size() && !r.failed(); ++i) {
            if (!silent.at(i).isString())
                r.fail(QStringLiteral("silentPorts[%1]").arg(i), QCoreApplication::translate("SiteFile", "ожидается строка"));
            s.silentPorts.append(silent.at(i).toString());
        }
    }
    const QJsonArray devices = r.array(o, top, QStringLiteral("devices"));
    for (qsizetype i = 0; i < devices.size() && !r.failed(); ++i) {
        const QString where = QStringLiteral("devices[%1]").arg(i);
        SiteDeviceEntry d = r.device(devices.at(i), where);
        if (!r.failed() && s.device(d.serial))
            r.fail(where, QCoreApplication::translate("SiteFile", "устройство %1 указано дважды").arg(serialText(d.serial)));
        s.devices.append(std::move(d));
    }
    if (r.failed())
        return folderError(QCoreApplication::translate("SiteFile", "Файл %1 повреждён: %2").arg(QLatin1String(kFileName), r.error()));
    return s;
}

OpResult<SiteSnapshot> SiteFile::read(const QString &dir)
{
    const QString path = QDir(dir).filePath(QLatin1String(kFileName));
    if (!QFileInfo(dir).isDir())
        return folderError(QCoreApplication::translate("SiteFile", "Папка копии \"%1\" не найдена").arg(dir));
    FileContents file = readRegularFile(path, kMaxBytes);
    if (!file.ok())
        return folderError(QCoreApplication::translate("SiteFile", "Не удалось прочитать \"%1\": %2").arg(path, file.error));
    return fromJson(file.data);
}

} // namespace kesta::ops
