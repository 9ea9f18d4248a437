/*
 * Converts a SiteSnapshot to the JSON of a backup folder's description file and back. toJson
 * always writes the current format, using deviceJson, failureJson and the writing byAccessPoint,
 * which keys per-memory data by accessPointKey. Reading goes from read, through readRegularFile
 * capped at kMaxBytes, to fromJson, which walks the parsed object with one Reader. The Reader
 * keeps only the first problem, with a dotted path such as "devices[3].records.1", and most loops
 * stop once failed() is true. The format number is read first and set on the Reader, so the
 * "error" member, key-file digests and namesRead are read as that format wrote them.
 */
#include "sitefile.h"

#include "hexcodec.h"
#include "regularfile.h"
#include "systemerror.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCoreApplication>

namespace kesta::ops {

namespace {

// Builds one member per item, keyed by accessPointKey(item.ap) and valued by value(item). A later
// item with the same access point replaces the earlier member, because QJsonObject::insert
// overwrites.
QJsonObject byAccessPoint(const auto &list, auto value)
{
    QJsonObject o;
    for (const auto &item : list)
        o.insert(accessPointKey(item.ap), value(item));
    return o;
}

// Writes only the members that carry something: step unless None, accessPoint unless Whole, code
// only for DeviceError, and detail only when non-empty. Reader::failure reads this shape back. It
// leaves an absent step or accessPoint at the SiteFailure defaults and refuses a code on any other
// kind.
QJsonObject failureJson(const SiteFailure &f)
{
    QJsonObject o{{QStringLiteral("kind"), kindKey(f.kind)}};
    if (f.step != SiteStep::None)
        o.insert(QStringLiteral("step"), stepKey(f.step));
    if (f.ap != AccessPoint::Whole)
        o.insert(QStringLiteral("accessPoint"), accessPointKey(f.ap));
    if (f.kind == SiteFailureKind::DeviceError)
        o.insert(QStringLiteral("code"), f.code);
    if (!f.detail.isEmpty())
        o.insert(QStringLiteral("detail"), f.detail);
    return o;
}

// Serial and adapter go out as hex text through serialText, and type and accessPointMode as plain
// integers. Port is left out when empty, which Reader::device accepts because it reads port as
// optional. The "error" member is always the object form, the one that formats other than 1 read.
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
                 return QJsonValue(QJsonObject{{QStringLiteral("file"), k.file},
                                               {QStringLiteral("keys"), k.keys},
                                               {QStringLiteral("sha256"), k.sha256}});
             }));
    if (d.failure)
        o.insert(QStringLiteral("error"), failureJson(*d.failure));
    return o;
}

// SHA-256 is 32 bytes, so its hex text is exactly 64 digits; the caller lower-cases the text
// before this check.
bool isSha256Text(const QString &text)
{
    return text.size() == 64 && isHexText(text);
}

// Reads a JSON value strictly; the first problem is kept with where it was.
class Reader
{
public:
    // The format the members are read in (what "error" and a key file hold).
    void setFormat(int format) { m_format = format; }
    int format() const { return m_format; }
    bool failed() const { return !m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // Only the first call sets the message. Helpers can keep being called after a problem, and the
    // reported error still names the first bad member: a missing serial followed by a bad type
    // reports only the serial.
    void fail(const QString &where, const QString &what)
    {
        if (m_error.isEmpty())
            m_error = where + QStringLiteral(": ") + what;
    }

    // An absent member fails only when required; an optional absent one returns nullopt with no
    // failure. A present member is returned as it is, even a JSON null, so the callers' type
    // checks reject it.
    std::optional<QJsonValue> field(const QJsonObject &o, const QString &where, const QString &key, bool required = true)
    {
        if (!o.contains(key)) {
            if (required)
                fail(where, QCoreApplication::translate("SiteFile", "нет поля \"%1\"").arg(key));
            return std::nullopt;
        }
        return o.value(key);
    }

    // Gives an empty string both for an absent optional member and after a failure; callers that
    // need to tell these apart check failed().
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

    // JSON numbers arrive as doubles, and the value must be a number, whole and within min..max
    // inclusive. 2.5 fails because qint64 cuts it to 2 and 2.0 differs from 2.5; 3 fails for the
    // range 0..2. Any failure returns 0.
    qint64 number(const QJsonValue &v, const QString &where, qint64 min, qint64 max)
    {
        const double d = v.toDouble(-1e300);
        if (!v.isDouble() || d != double(qint64(d)) || d < double(min) || d > double(max)) {
            fail(where, QCoreApplication::translate("SiteFile", "ожидается целое число от %1 до %2").arg(min).arg(max));
            return 0;
        }
        return qint64(d);
    }

    // The member is required. An absent or non-boolean member records a failure and reads as
    // false.
    bool flag(const QJsonObject &o, const QString &where, const QString &key)
    {
        const std::optional<QJsonValue> v = field(o, where, key);
        if (v && !v->isBool())
            fail(where + QLatin1Char('.') + key, QCoreApplication::translate("SiteFile", "ожидается true или false"));
        return v && v->toBool();
    }

    // Exactly eight hex digits: "0001A2F3" reads as 0x0001A2F3 through numberFromHex. Anything
    // shorter, longer or not a string fails and gives 0.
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

    // The optional "error" member: why something was not read. Format 1
    // kept a sentence (never empty), format 2 keeps the facts.
    std::optional<SiteFailure> reason(const QJsonObject &o, const QString &where)
    {
        // No "error" member means nothing failed there, which is nullopt rather than a default
        // SiteFailure.
        if (!o.contains(QStringLiteral("error")))
            return std::nullopt;
        if (m_format == 1) {
            const QString text = this->text(o, where, QStringLiteral("error"));
            if (text.isEmpty())
                fail(where + QStringLiteral(".error"), QCoreApplication::translate("SiteFile", "пустая причина"));
            return failureOfStoredText(text);
        }
        // A non-object "error" fails in object(). failure() then reads an empty object, and its
        // missing-kind complaint is dropped because only the first failure is kept.
        return failure(object(o, where, QStringLiteral("error")), where + QStringLiteral(".error"));
    }

    // Rules kept: kind is required and must be a known key. Step and accessPoint may be absent but
    // must be known keys when present. Code, 0 to 0xFFFF, is required for DeviceError and refused
    // for any other kind. Refused and Other need a non-empty detail; BadAnswer may carry one,
    // which must be hex; every other kind must have none.
    SiteFailure failure(const QJsonObject &o, const QString &where)
    {
        SiteFailure f;
        const QString kind = text(o, where, QStringLiteral("kind"));
        // Without a readable kind, the later rules, which all depend on it, are not checked.
        if (failed())
            return f;
        if (const std::optional<SiteFailureKind> k = kindOfKey(kind))
            f.kind = *k;
        else
            fail(where + QStringLiteral(".kind"), QCoreApplication::translate("SiteFile", "неизвестный вид сбоя \"%1\"").arg(kind));
        if (o.contains(QStringLiteral("step"))) {
            const QString step = text(o, where, QStringLiteral("step"));
            if (const std::optional<SiteStep> s = stepOfKey(step))
                f.step = *s;
            else if (!failed())
                fail(where + QStringLiteral(".step"), QCoreApplication::translate("SiteFile", "неизвестный шаг \"%1\"").arg(step));
        }
        if (o.contains(QStringLiteral("accessPoint"))) {
            const QString ap = text(o, where, QStringLiteral("accessPoint"));
            if (const std::optional<AccessPoint> a = accessPointOfKey(ap))
                f.ap = *a;
            else if (!failed())
                fail(where + QStringLiteral(".accessPoint"),
                     QCoreApplication::translate("SiteFile", "\"%1\" не точка доступа (\"1\", \"2\" или \"whole\")").arg(ap));
        }
        // A result code only for a device error; a detail only where a kind has one.
        if (f.kind == SiteFailureKind::DeviceError)
            f.code = int(number(o, where, QStringLiteral("code"), 0, 0xFFFF));
        else if (o.contains(QStringLiteral("code")))
            fail(where + QStringLiteral(".code"), QCoreApplication::translate("SiteFile", "код бывает только у ошибки устройства"));
        f.detail = text(o, where, QStringLiteral("detail"), false);
        const bool needsDetail = f.kind == SiteFailureKind::Refused || f.kind == SiteFailureKind::Other;
        const bool takesDetail = needsDetail || f.kind == SiteFailureKind::BadAnswer;
        // The detail rules run only on a failure read cleanly so far; otherwise f.kind could still
        // be the default and the wrong rule would be checked.
        if (failed())
            return f;
        if (needsDetail && f.detail.isEmpty())
            fail(where + QStringLiteral(".detail"), QCoreApplication::translate("SiteFile", "пустая причина"));
        else if (!takesDetail && o.contains(QStringLiteral("detail")))
            fail(where + QStringLiteral(".detail"), QCoreApplication::translate("SiteFile", "у сбоя \"%1\" нет подробностей").arg(kind));
        else if (f.kind == SiteFailureKind::BadAnswer && !isHexText(f.detail))
            fail(where + QStringLiteral(".detail"), QCoreApplication::translate("SiteFile", "ожидаются байты ответа шестнадцатеричными цифрами"));
        return f;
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
        // Stops at the first key that is not an access point, or as soon as each records a
        // failure. each gets the member's dotted path, such as "devices[0].workingModes.2".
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

    // The devices against what the adapters of a site can report.
    void checkDeviceBound(const SiteSnapshot &s);

private:
    QString m_error;
    int m_format = SiteSnapshot::kFormatVersion;
};

// Counts the devices behind each non-zero adapter serial, and refuses more distinct adapters than
// kMaxAdapters. An adapter that is itself a listed device, with its own serial as its adapter, may
// have only one device behind it. Devices A and B that both have adapter A, where A is listed with
// adapter A, give behind[A] = 2 and are refused. Any other adapter may have at most
// kMaxHubDevices.
void Reader::checkDeviceBound(const SiteSnapshot &s)
{
    // Devices per adapter: a device on an adapter of its own has its own
    // serial there; 0 is a device that was not on the site.
    QHash<quint32, int> behind;
    for (const SiteDeviceEntry &d : s.devices())
        if (d.adapter != 0)
            ++behind[d.adapter];
    const auto adapters = behind.size();
    if (adapters > SiteSnapshot::kMaxAdapters)
        return fail(QStringLiteral("devices"),
                    QCoreApplication::translate("SiteFile", "устройства за %1 адаптерами, а портов адаптеров в системе не больше %2")
                        .arg(adapters)
                        .arg(SiteSnapshot::kMaxAdapters));
    for (auto it = behind.cbegin(); it != behind.cend(); ++it) {
        const SiteDeviceEntry *own = s.device(it.key());
        if (own && own->adapter == it.key() && it.value() > 1)
            return fail(QStringLiteral("devices"),
                        QCoreApplication::translate("SiteFile", "%1 устройств за адаптером %2, а он сам устройство и сообщает только о себе")
                            .arg(it.value())
                            .arg(serialText(it.key())));
        if (it.value() > kMaxHubDevices)
            return fail(QStringLiteral("devices"),
                        QCoreApplication::translate("SiteFile", "%1 устройств за адаптером %2, а концентратор сообщает не больше %3")
                            .arg(it.value())
                            .arg(serialText(it.key()))
                            .arg(kMaxHubDevices));
    }
}

// Reads the scalar members first, then three required objects keyed by access point. The scalar
// reads run even after a failure, while the keyed loops skip their members once a failure is
// recorded; fromJson then drops the entry. A record must be non-empty hex of even length and is
// stored upper-case, so "0a1b" becomes "0A1B". Working modes are 0 to 3, and key counts are 0 to
// 1000000.
SiteDeviceEntry Reader::device(const QJsonValue &v, const QString &where)
{
    SiteDeviceEntry d;
    // A non-object gives an empty entry, and fromJson checks failed() before it uses one.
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
    d.failure = reason(o, where);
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
                      // Format 2 keeps each file's digest; format 1 the count alone.
                      if (format() >= 2) {
                          // Stored lower-case, so the digest compares the same however the file
                          // spelled it.
                          f.sha256 = text(file, at, QStringLiteral("sha256")).toLower();
                          if (!failed() && !isSha256Text(f.sha256))
                              fail(at + QStringLiteral(".sha256"),
                                   QCoreApplication::translate("SiteFile", "ожидается SHA-256 из 64 шестнадцатеричных цифр"));
                      }
                      // Only the folder's own key file of this memory: a
                      // backup never points anywhere else.
                      if (!failed() && f.file != keyFileName(d.serial, ap))
                          return fail(at + QStringLiteral(".file"),
                                      QCoreApplication::translate("SiteFile", "ожидается \"%1\"").arg(keyFileName(d.serial, ap)));
                      d.keyFiles.append(f);
                  });
    return d;
}

// Unlike a device's port, a hub's port is required. The device list is refused if it is longer
// than kMaxHubDevices, before any element is read. Each element must be an eight-digit serial, and
// reading stops at the first bad one. The "error" member is read last, so a bad device list is the
// problem that gets reported.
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
    if (devices.size() > kMaxHubDevices)
        fail(where + QStringLiteral(".devices"),
             QCoreApplication::translate("SiteFile", "%1 устройств, а концентратор сообщает не больше %2")
                 .arg(devices.size())
                 .arg(kMaxHubDevices));
    for (qsizetype i = 0; i < devices.size() && !failed(); ++i)
        h.devices.append(serial(devices.at(i), where + QStringLiteral(".devices[%1]").arg(i)));
    h.failure = reason(o, where);
    return h;
}

} // namespace

// A missing folder and every problem reading or checking the file become this one refusal kind;
// only the text differs.
OpError SiteFile::folderError(const QString &text)
{
    return OpError::refused(Refusal::BackupFolder, text);
}

// Always writes the current kFormatVersion with every member that version reads, so namesRead and
// each key file's sha256 are present. "complete" is the negation of incomplete. The time goes out
// in UTC through Qt::ISODate, in whole seconds, which fromJson restores exactly.
QByteArray SiteFile::toJson(const SiteSnapshot &s)
{
    QJsonObject o;
    o.insert(QStringLiteral("format"), SiteSnapshot::kFormatVersion);
    o.insert(QStringLiteral("created"), s.created.toUTC().toString(Qt::ISODate));
    o.insert(QStringLiteral("program"), s.program);
    o.insert(QStringLiteral("complete"), !s.incomplete);
    o.insert(QStringLiteral("keys"), s.keysIncluded);
    o.insert(QStringLiteral("namesRead"), s.namesRead);
    QJsonArray hubs;
    for (const SiteHubEntry &h : s.hubs) {
        QJsonArray devices;
        for (quint32 d : h.devices)
            devices.append(serialText(d));
        QJsonObject hub{{QStringLiteral("serial"), serialText(h.serial)},
                        {QStringLiteral("port"), h.port},
                        {QStringLiteral("firmware"), h.firmware},
                        {QStringLiteral("devices"), devices}};
        if (h.failure)
            hub.insert(QStringLiteral("error"), failureJson(*h.failure));
        hubs.append(hub);
    }
    o.insert(QStringLiteral("hubs"), hubs);
    o.insert(QStringLiteral("silentPorts"), QJsonArray::fromStringList(s.silentPorts));
    QJsonArray devices;
    for (const SiteDeviceEntry &d : s.devices())
        devices.append(deviceJson(d));
    o.insert(QStringLiteral("devices"), devices);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// Checks in this order: JSON syntax, with the byte offset of the error; a top-level object; and
// the format, 1 to 1000000. A format newer than this program knows is refused at once, with its
// own message rather than as damage. Then every member is checked, and all Reader problems end in
// one refusal that names the file.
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
    // Only a format that was read is compared. A missing or bad one is already a failure and is
    // reported as damage.
    if (!r.failed() && s.formatVersion > SiteSnapshot::kFormatVersion)
        return folderError(QCoreApplication::translate("SiteFile", "Копия сделана в формате %1, эта программа читает формат до %2: "
                                          "нужна более новая версия программы")
                               .arg(s.formatVersion)
                               .arg(SiteSnapshot::kFormatVersion));
    // Must come before every read whose rules depend on the format.
    r.setFormat(s.formatVersion);
    const QString created = r.text(o, top, QStringLiteral("created"));
    s.created = QDateTime::fromString(created, Qt::ISODate);
    // QDateTime::fromString gives an invalid value for text that is not ISO 8601, including the
    // empty string left by a failed read; in that case only the earlier failure is kept.
    if (!r.failed() && !s.created.isValid())
        r.fail(top + QStringLiteral(".created"), QCoreApplication::translate("SiteFile", "ожидается дата и время ISO 8601"));
    // Whole seconds in UTC, as site.json is written.
    s.created = QDateTime::fromSecsSinceEpoch(s.created.toSecsSinceEpoch(), Qt::UTC);
    s.program = r.text(o, top, QStringLiteral("program"));
    // The file says "complete", and the snapshot keeps the opposite.
    s.incomplete = !r.flag(o, top, QStringLiteral("complete"));
    s.keysIncluded = r.flag(o, top, QStringLiteral("keys"));
    // Format 1 has no namesRead member, so the snapshot's default stays.
    if (s.formatVersion >= 2)
        s.namesRead = r.flag(o, top, QStringLiteral("namesRead"));
    const QJsonArray hubs = r.array(o, top, QStringLiteral("hubs"));
    // The hub count is capped before any hub is read.
    if (hubs.size() > SiteSnapshot::kMaxAdapters)
        r.fail(top + QStringLiteral(".hubs"),
               QCoreApplication::translate("SiteFile", "%1 концентраторов, а портов адаптеров в системе не больше %2")
                   .arg(hubs.size())
                   .arg(SiteSnapshot::kMaxAdapters));
    for (qsizetype i = 0; i < hubs.size() && !r.failed(); ++i)
        s.hubs.append(r.hub(hubs.at(i), QStringLiteral("hubs[%1]").arg(i)));
    // silentPorts may be absent; when present it must be a list of strings.
    if (o.contains(QStringLiteral("silentPorts"))) {
        const QJsonArray silent = r.array(o, top, QStringLiteral("silentPorts"));
        for (qsizetype i = 0; i < silent.size() && !r.failed(); ++i) {
            if (!silent.at(i).isString())
                r.fail(QStringLiteral("silentPorts[%1]").arg(i), QCoreApplication::translate("SiteFile", "ожидается строка"));
            // A non-string is appended as an empty string, but the failure recorded above refuses
            // the whole file.
            s.silentPorts.append(silent.at(i).toString());
        }
    }
    const QJsonArray devices = r.array(o, top, QStringLiteral("devices"));
    // More than any site reports is refused before a device is looked at.
    if (devices.size() > SiteSnapshot::kMaxDevices)
        r.fail(top + QStringLiteral(".devices"),
               QCoreApplication::translate("SiteFile", "%1 устройств, а адаптеры объекта сообщают не больше %2: "
                                                       "до %3 адаптеров, до %4 устройств за концентратором")
                   .arg(devices.size())
                   .arg(SiteSnapshot::kMaxDevices)
                   .arg(SiteSnapshot::kMaxAdapters)
                   .arg(kMaxHubDevices));
    for (qsizetype i = 0; i < devices.size() && !r.failed(); ++i) {
        const QString where = QStringLiteral("devices[%1]").arg(i);
        SiteDeviceEntry d = r.device(devices.at(i), where);
        // The serial is taken before d is moved into addDevice, so the message can still name it.
        const quint32 serial = d.serial;
        // addDevice returning false is reported as the same serial being listed twice.
        if (!r.failed() && !s.addDevice(std::move(d)))
            r.fail(where, QCoreApplication::translate("SiteFile", "устройство %1 указано дважды").arg(serialText(serial)));
    }
    // The adapter bounds need every device, so they are checked only after all devices were added
    // without a problem.
    if (!r.failed())
        r.checkDeviceBound(s);
    if (r.failed())
        return folderError(QCoreApplication::translate("SiteFile", "Файл %1 повреждён: %2").arg(QLatin1String(kFileName), r.error()));
    return s;
}

// The folder is checked first so that a missing folder gets its own message. The file is then read
// within the kMaxBytes limit, and its bytes go to fromJson.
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
