#include "sitebackup.h"

#include "configoperations.h"
#include "configprotocol.h"
#include "deviceregistry.h"
#include "hexcodec.h"
#include "keyfile.h"
#include "keymerge.h"
#include "keyoperations.h"
#include "protocol.h"
#include "comexchange.h"
#include "sitefile.h"
#include "sitefolderwriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>

namespace kesta::ops {

namespace {

// What site.json keeps of a device that failed: Russian, whatever the
// interface language; shownError() gives it back in the interface language.
const char *const kNotFound = QT_TRANSLATE_NOOP("SiteBackup", "устройство не найдено на объекте");
const char *const kNoModeAnswer = QT_TRANSLATE_NOOP("SiteBackup", "устройство не ответило на запрос режима точек доступа");
const char *const kNoHubTable = QT_TRANSLATE_NOOP("SiteBackup", "нет ответа на запрос списка устройств");
const char *const kReadRecord = QT_TRANSLATE_NOOP("SiteBackup", "чтение конфигурации");
const char *const kReadMode = QT_TRANSLATE_NOOP("SiteBackup", "чтение режима работы");
const char *const kReadKeys = QT_TRANSLATE_NOOP("SiteBackup", "чтение ключей");

QString shown(const char *source)
{
    return QCoreApplication::translate("SiteBackup", source);
}

// A failure's text as site.json keeps it: errorText() with the standard
// texts in Russian whatever the interface language.
QString storedErrorText(const OpError &e)
{
    // A bad answer's text may go on with the answer ("…: <hex>").
    if (e.failure == Failure::BadAnswer && !e.message.isEmpty()) {
        const QString shownPrefix = errorText(OpError::badAnswer());
        if (e.message.startsWith(shownPrefix))
            return configproto::kBadAnswerText + e.message.mid(shownPrefix.size());
    }
    if (!e.message.isEmpty())
        return e.message;
    switch (e.failure) {
    case Failure::NoAnswer:
        return configproto::kNoAnswerText;
    case Failure::BadAnswer:
        return configproto::kBadAnswerText;
    case Failure::DeviceError:
        return configproto::kDeviceErrorText + QString::number(e.code);
    case Failure::Refused:
        return e.message;
    }
    return {};
}

// The failure of one step of a device's read, as site.json keeps it.
QString stepFailure(const char *step, AccessPoint ap, const OpError &e)
{
    QString text = storedErrorText(e);
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return QString::fromUtf8(step)
        + (ap == AccessPoint::Whole ? QString() : QStringLiteral(" ТД#") + QString::number(accessPointNumber(ap)))
        + QStringLiteral(": ") + text;
}

} // namespace

QString SiteBackup::firmwareOf(quint32 serial) const
{
    // A device behind a hub tells it in its information answer; discovery
    // keeps only the adapters'. A device that does not answer fails the
    // record read right after, which says so.
    TagList info;
    const ComExchange::AnswerSink keep = [&info](const TagList &tags) { info = tags; };
    if (!link().exchange
        || !link().exchange->sendEachAnswer(QString(proto::cmd::DeviceInfo), link().timeoutMs, serial, keep))
        return {};
    QString text = QString::fromLatin1(info.value(proto::tag::Firmware));
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            c = u'?';
    return text.trimmed();
}

SiteBackup::SiteBackup(const SiteLink &link, QObject *parent)
    : SiteOperation(link, parent)
{
}

std::optional<OpError> SiteBackup::checkTarget(const QString &dir)
{
    if (const std::optional<QString> why = SiteFolderWriter::checkTarget(dir))
        return SiteFile::folderError(QCoreApplication::translate("SiteBackup", "Копия не сохранена: %1").arg(*why));
    return std::nullopt;
}

QString SiteBackup::shownError(const QString &stored)
{
    for (const char *text : {kNotFound, kNoModeAnswer, kNoHubTable})
        if (stored == QString::fromUtf8(text))
            return shown(text);
    static const QRegularExpression step(QStringLiteral("^(.+?)(?: ТД#(\\d))?: (.*)$"));
    const QRegularExpressionMatch m = step.match(stored);
    if (!m.hasMatch())
        return stored;
    const char *name = nullptr;
    for (const char *text : {kReadRecord, kReadMode, kReadKeys})
        if (m.captured(1) == QString::fromUtf8(text))
            name = text;
    if (!name)
        return stored;
    QString why = m.captured(3);
    static const QRegularExpression deviceError(QStringLiteral("^Ошибка №(-?\\d+)$"));
    if (const QRegularExpressionMatch code = deviceError.match(why); code.hasMatch())
        why = errorText(OpError::deviceError(code.captured(1).toInt()));
    else if (why == configproto::kNoAnswerText)
        why = errorText(OpError::noAnswer());
    else if (why.startsWith(configproto::kBadAnswerText))
        why = errorText(OpError::badAnswer()) + why.mid(configproto::kBadAnswerText.size());
    return m.captured(2).isEmpty()
        ? QCoreApplication::translate("SiteBackup", "%1: %2").arg(shown(name), why)
        : QCoreApplication::translate("SiteBackup", "%1 ТД#%2: %3").arg(shown(name), m.captured(2), why);
}

QList<quint32> SiteBackup::devicesToRead(const QList<quint32> &only) const
{
    QList<quint32> serials;
    if (!link().devices)
        return serials;
    for (const DeviceNode &n : link().devices->nodes())
        if (n.isDevice() && (only.isEmpty() || only.contains(n.serial)) && !serials.contains(n.serial))
            serials.append(n.serial);
    return serials;
}

OpResult<SiteSnapshot> SiteBackup::run(const QString &dir, const Options &options)
{
    if (std::optional<OpError> refusal = checkTarget(dir))
        return *refusal;
    SiteFolderWriter folder(dir);
    if (const std::optional<QString> why = folder.open())
        return SiteFile::folderError(QCoreApplication::translate("SiteBackup", "Копия не сохранена: %1").arg(*why));
    // The files are written while the next device is read; the wait for the
    // last of them keeps the event loop running, as a device wait does.
    if (link().exchange) {
        RequestMatcher *matcher = &link().exchange->matcher();
        folder.setWait([matcher](const std::function<bool()> &done) { matcher->runUntil(done, -1); },
                       [matcher] { QMetaObject::invokeMethod(matcher, &RequestMatcher::wake, Qt::QueuedConnection); });
    }

    begin();
    SiteSnapshot snapshot;
    snapshot.created = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC); // as site.json keeps it
    snapshot.program = options.program;
    snapshot.keysIncluded = options.keys;

    QList<quint32> serials = devicesToRead(options.only);
    for (quint32 s : options.only)
        if (!serials.contains(s))
            serials.append(s);
    const int count = int(serials.size());
    QList<SiteDeviceResult> planned;
    for (quint32 s : serials) {
        SiteDeviceResult r;
        r.serial = r.target = s;
        const std::optional<DeviceInfo> info = link().devices ? link().devices->find(s) : std::nullopt;
        r.type = info ? info->type : 0;
        planned.append(r);
    }

    std::optional<QString> writeFailure;
    for (int i = 0; i < count && !writeFailure; ++i) {
        if (stopRequested()) {
            addStopped(planned, i, count);
            snapshot.incomplete = true;
            break;
        }
        const quint32 serial = serials.at(i);
        emit deviceStarted(serial, i, count);
        SiteDeviceResult result = planned.at(i);
        result.keys = options.keys ? 0 : -1;
        SiteDeviceEntry entry;
        entry.serial = serial;
        entry.name = result.name = nameOf(serial);
        const std::optional<Device> device = link().devices ? link().devices->device(serial) : std::nullopt;
        // site.json keeps the Russian text; the result shows it in the
        // interface language.
        auto failed = [&](SiteOutcome outcome, const QString &stored) {
            entry.error = stored;
            result.outcome = outcome;
            result.message = shownError(stored);
        };
        if (!device) {
            failed(SiteOutcome::Missing, QString::fromUtf8(kNotFound));
            result.message.clear(); // the outcome says it
        } else {
            entry.type = device->type;
            entry.accessPointMode = device->accessPointMode;
            entry.adapter = device->adapterSerial;
            if (const Adapter *a = link().devices->adapter(serial); a && !a->isHub()) {
                entry.firmware = a->firmware;
                entry.port = a->portName;
            } else {
                entry.firmware = firmwareOf(serial);
            }
            if (!device->modeAnswered)
                failed(SiteOutcome::Failed, QString::fromUtf8(kNoModeAnswer));
        }
        for (AccessPoint ap : recordAccessPoints(entry.type, entry.accessPointMode)) {
            if (!entry.read())
                break;
            const OpResult<ConfigOperations::Record> r = config().read(serial, ap);
            if (!r) {
                failed(SiteOutcome::Failed, stepFailure(kReadRecord, ap, r.error()));
                break;
            }
            entry.records.append({ap, r->value});
            ++result.records;
        }
        for (AccessPoint ap : workingModeAccessPoints(entry.type, entry.accessPointMode)) {
            if (!entry.read())
                break;
            const OpResult<int> m = config().readMode(serial, ap);
            if (!m) {
                failed(SiteOutcome::Failed, stepFailure(kReadMode, ap, m.error()));
                break;
            }
            if (*m != 0)
                entry.workingModes.append({ap, *m});
        }
        const QList<AccessPoint> memories =
            options.keys ? keyMemories(entry.type, entry.accessPointMode) : QList<AccessPoint>();
        for (AccessPoint ap : memories) {
            if (!entry.read())
                break;
            OpResult<keys::TAkeyList> read =
                keyOperations().read(serial, ap, entry.name.isEmpty() ? serialText(serial) : entry.name);
            if (!read) {
                failed(SiteOutcome::Failed, stepFailure(kReadKeys, ap, read.error()));
                break;
            }
            // Every key read is a line of the file (a read replaces the table).
            const SiteKeyFile file{ap, keyFileName(serial, ap), int(read.value().size())};
            // Sorted and written as the keys page would save them, on the
            // writer's thread.
            writeFailure = folder.write(file.file, [keys = read.value()] {
                keys::KeyStore store;
                store.assign(keys::mergeReadKeys(keys, {}, keys::KeyReadMode::Clearing).rows);
                return keys::keyFileBytes(store);
            });
            if (writeFailure)
                break;
            entry.keyFiles.append(file);
            result.keys += file.keys;
        }
        if (!entry.read())
            snapshot.incomplete = true;
        snapshot.devices.append(entry);
        add(result, i, count);
    }

    if (link().devices)
        for (int i = 0; i < link().devices->adapterCount(); ++i) {
            const Adapter &a = link().devices->adapterAt(i);
            if (!a.isHub())
                continue;
            SiteHubEntry hub{a.serial, a.portName, a.firmware, {}, {}};
            for (const Device &d : a.devices)
                hub.devices.append(d.serial);
            if (a.tableStale) {
                hub.error = QString::fromUtf8(kNoHubTable);
                snapshot.incomplete = true;
            }
            snapshot.hubs.append(hub);
        }

    for (const QString &port : options.adapterPorts)
        if (!link().devices || !link().devices->adapterOnPort(port)) {
            snapshot.silentPorts.append(port);
            snapshot.incomplete = true;
        }

    if (!writeFailure)
        writeFailure = folder.write(QLatin1String(SiteFile::kFileName), SiteFile::toJson(snapshot));
    if (!writeFailure)
        writeFailure = folder.commit();
    end();
    if (writeFailure)
        return SiteFile::folderError(QCoreApplication::translate("SiteBackup", "Копия не сохранена: %1").arg(*writeFailure));
    return snapshot;
}

} // namespace kesta::ops
