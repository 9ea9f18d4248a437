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
#include "sitekeyfile.h"
#include "linkport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>

#include <memory>

namespace kesta::ops {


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
    // Names that can't be read are not known: the backup says so, and a
    // restore of it leaves the names alone.
    if (namesProblem()) {
        snapshot.namesRead = false;
        snapshot.incomplete = true;
    }

    QList<quint32> serials = devicesToRead(options.only);
    for (quint32 s : options.only)
        if (!serials.contains(s))
            serials.append(s);
    const int count = int(serials.size());
    QList<SiteDeviceResult> planned;
    // The adapter each device is reached through when the run begins (0:
    // the device is not on the site).
    QList<quint32> adapters;
    for (quint32 s : serials) {
        SiteDeviceResult r;
        r.serial = r.target = s;
        const std::optional<DeviceInfo> info = link().devices ? link().devices->find(s) : std::nullopt;
        r.type = info ? info->type : 0;
        planned.append(r);
        const Adapter *a = link().devices ? link().devices->adapterReaching(s) : nullptr;
        adapters.append(a ? a->serial : 0);
    }
    // The hubs as they are now; one that goes meanwhile is listed as lost.
    if (link().devices)
        for (int i = 0; i < link().devices->adapterCount(); ++i) {
            const Adapter &a = link().devices->adapterAt(i);
            if (!a.isHub())
                continue;
            SiteHubEntry hub{a.serial, a.portName, a.firmware, {}, {}};
            for (const Device &d : a.devices)
                hub.devices.append(d.serial);
            snapshot.hubs.append(hub);
        }
    // Adapters that went away: their devices are not asked any more.
    QSet<quint32> lost;
    auto adapterGone = [this, &lost](quint32 serial) {
        if (serial == 0)
            return false;
        const Adapter *a = link().devices ? link().devices->adapter(serial) : nullptr;
        if (a && a->port && a->port->isOpen() && !lost.contains(serial))
            return false;
        lost.insert(serial);
        return true;
    };
    // Per key file written, where its digest will be once the writer has made it.
    struct PendingDigest
    {
        quint32 serial;
        AccessPoint ap;
        std::shared_ptr<QString> digest;
    };
    std::vector<PendingDigest> digests;

    std::optional<QString> writeFailure;
    for (int i = 0; i < count && !writeFailure; ++i) {
        if (stopRequested()) {
            addStopped(planned, i, count);
            snapshot.incomplete = true;
            break;
        }
        const quint32 serial = serials.at(i);
        const quint32 adapter = adapters.at(i);
        emit deviceStarted(serial, i, count);
        SiteDeviceResult result = planned.at(i);
        result.keys = options.keys ? 0 : -1;
        SiteDeviceEntry entry;
        entry.serial = serial;
        entry.name = result.name = nameOf(serial);
        const std::optional<Device> device = link().devices ? link().devices->device(serial) : std::nullopt;
        auto failed = [&](const SiteFailure &f) {
            entry.failure = f;
            result.outcome = f.kind == SiteFailureKind::Stopped ? SiteOutcome::Stopped : SiteOutcome::Failed;
            result.message = failureText(f);
        };
        // A step that fails because the run was stopped, or because the
        // adapter went away, says that instead of the silence it met.
        auto stepFailed = [&](SiteStep step, AccessPoint ap, const OpError &e) {
            SiteFailure f = SiteFailure::of(step, ap, e);
            if (stopRequested() || adapterGone(adapter)) {
                f.kind = stopRequested() ? SiteFailureKind::Stopped : SiteFailureKind::AdapterLost;
                f.code = 0;
                f.detail.clear();
            }
            failed(f);
        };
        if (adapterGone(adapter)) {
            entry.type = result.type;
            entry.adapter = adapter;
            failed(SiteFailure{SiteStep::None, AccessPoint::Whole, SiteFailureKind::AdapterLost, 0, {}});
        } else if (!device) {
            failed(SiteFailure{SiteStep::None, AccessPoint::Whole, SiteFailureKind::NotFound, 0, {}});
            result.outcome = SiteOutcome::Missing;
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
                failed(SiteFailure{SiteStep::None, AccessPoint::Whole, SiteFailureKind::NoModeAnswer, 0, {}});
        }
        for (AccessPoint ap : recordAccessPoints(entry.type, entry.accessPointMode)) {
            if (!entry.read())
                break;
            const OpResult<ConfigOperations::Record> r = config().read(serial, ap);
            if (!r) {
                stepFailed(SiteStep::Record, ap, r.error());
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
                stepFailed(SiteStep::WorkingMode, ap, m.error());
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
                stepFailed(SiteStep::Keys, ap, read.error());
                break;
            }
            // The file holds the keys as the keys page would after this read
            // and save them: sorted, a key read twice once. Its lines are
            // made and its digest taken on the writer's thread.
            auto rows = std::make_shared<keys::KeyStore>();
            rows->assign(keys::mergeReadKeys(read.value(), {}, keys::KeyReadMode::Clearing).rows);
            rows->dropRepeatedNumbers();
            const SiteKeyFile file{ap, keyFileName(serial, ap), int(rows->size()), {}};
            auto digest = std::make_shared<QString>();
            writeFailure = folder.write(file.file, [rows, digest] {
                QByteArray bytes = keys::keyFileBytes(*rows);
                *digest = keyFileDigest(bytes);
                return bytes;
            });
            if (writeFailure)
                break;
            digests.push_back({serial, ap, digest});
            entry.keyFiles.append(file);
            result.keys += file.keys;
        }
        if (!entry.read())
            snapshot.incomplete = true;
        snapshot.addDevice(entry);
        add(result, i, count);
    }

    for (SiteHubEntry &hub : snapshot.hubs) {
        const Adapter *a = link().devices ? link().devices->adapter(hub.serial) : nullptr;
        // A stop closes the ports of the command-line tool: not a loss.
        if (lost.contains(hub.serial) || (!a && !stopRequested()))
            hub.failure = SiteFailure{SiteStep::None, AccessPoint::Whole, SiteFailureKind::AdapterLost, 0, {}};
        else if (a && a->tableStale)
            hub.failure = SiteFailure{SiteStep::DeviceTable, AccessPoint::Whole, SiteFailureKind::NoAnswer, 0, {}};
        if (hub.failure)
            snapshot.incomplete = true;
    }

    for (const QString &port : options.adapterPorts)
        if (!link().devices || !link().devices->adapterOnPort(port)) {
            snapshot.silentPorts.append(port);
            snapshot.incomplete = true;
        }

    // The key files' digests go into site.json, which is made after them on
    // the writer's thread.
    auto withDigests = [digests](SiteSnapshot s) {
        for (const PendingDigest &d : digests)
            s.updateDevice(d.serial, [&d](SiteDeviceEntry &e) {
                for (SiteKeyFile &k : e.keyFiles)
                    if (k.ap == d.ap)
                        k.sha256 = *d.digest;
            });
        return s;
    };
    if (!writeFailure)
        writeFailure = folder.write(QLatin1String(SiteFile::kFileName),
                                    [snapshot, withDigests] { return SiteFile::toJson(withDigests(snapshot)); });
    if (!writeFailure)
        writeFailure = folder.commit();
    end();
    if (writeFailure)
        return SiteFile::folderError(QCoreApplication::translate("SiteBackup", "Копия не сохранена: %1").arg(*writeFailure));
    return withDigests(snapshot);
}

} // namespace kesta::ops
