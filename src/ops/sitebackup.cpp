#include "sitebackup.h"

#include "configoperations.h"
#include "deviceregistry.h"
#include "hexcodec.h"
#include "keyfile.h"
#include "keymerge.h"
#include "keyoperations.h"
#include "protocol.h"
#include "comexchange.h"
#include "sitefile.h"
#include "sitefolderwriter.h"

#include <QDateTime>

namespace kesta::ops {

namespace {

// The failure of one step of a device's read, for its result and site.json.
QString stepFailure(const QString &step, AccessPoint ap, const OpError &e)
{
    QString text = errorText(e);
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return step + (ap == AccessPoint::Whole ? QString() : QStringLiteral(" ТД#") + QString::number(accessPointNumber(ap)))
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
        return SiteFile::folderError(QStringLiteral("Копия не сохранена: ") + *why);
    return std::nullopt;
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
        return SiteFile::folderError(QStringLiteral("Копия не сохранена: ") + *why);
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
        auto failed = [&](SiteOutcome outcome, const QString &why) {
            entry.error = why;
            result.outcome = outcome;
            result.message = why;
        };
        if (!device) {
            failed(SiteOutcome::Missing, QStringLiteral("устройство не найдено на объекте"));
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
                failed(SiteOutcome::Failed, QStringLiteral("устройство не ответило на запрос режима точек доступа"));
        }
        for (AccessPoint ap : recordAccessPoints(entry.type, entry.accessPointMode)) {
            if (!entry.read())
                break;
            const OpResult<ConfigOperations::Record> r = config().read(serial, ap);
            if (!r) {
                failed(SiteOutcome::Failed, stepFailure(QStringLiteral("чтение конфигурации"), ap, r.error()));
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
                failed(SiteOutcome::Failed, stepFailure(QStringLiteral("чтение режима работы"), ap, m.error()));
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
                failed(SiteOutcome::Failed, stepFailure(QStringLiteral("чтение ключей"), ap, read.error()));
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
                hub.error = QStringLiteral("нет ответа на запрос списка устройств");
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
        return SiteFile::folderError(QStringLiteral("Копия не сохранена: ") + *writeFailure);
    return snapshot;
}

} // namespace kesta::ops
