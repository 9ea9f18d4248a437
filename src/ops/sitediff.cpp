/*
 * Compares each device of a backup snapshot with the live site. It reads records, working modes
 * and key memories through the configuration operations and turns each difference into one line of
 * a SiteDeviceResult. run() first plans the results: the backup's devices, filtered by
 * options.only, and, only when no filter is given, the site's devices the backup lacks. It then
 * walks that plan in order, emitting deviceStarted and passing each finished result to add(),
 * between begin() and end(). Within one device, the first read that fails makes it Failed, and
 * every later read of that device is skipped.
 */
#include "sitediff.h"

#include "configoperations.h"
#include "sitekeyfile.h"
#include "configprotocol.h"
#include "deviceregistry.h"
#include "hexcodec.h"
#include "recordchanges.h"

#include <QSet>
#include <QCoreApplication>

namespace kesta::ops {

namespace {

// A key as compared: its number and type.
using KeyId = std::pair<quint64, quint8>;

// Gives the count followed by the first kListedKeys numbers, without their types; with kListedKeys
// 5 and keys numbered 1 to 7 the text is "7 (1, 2, 3, 4, 5, …)".
QString keyListText(const std::vector<KeyId> &keys)
{
    QStringList numbers;
    for (size_t i = 0; i < keys.size() && i < size_t(SiteDiff::kListedKeys); ++i)
        numbers << QString::number(keys[i].first);
    QString text = QString::number(keys.size()) + QStringLiteral(" (") + numbers.join(QStringLiteral(", "));
    if (keys.size() > size_t(SiteDiff::kListedKeys))
        text += QStringLiteral(", …");
    return text + QLatin1Char(')');
}

// The keys of `a` that `b` has not, sorted by number.
std::vector<KeyId> keysNotIn(const std::vector<keys::KeyEntry> &a, const std::vector<keys::KeyEntry> &b)
{
    // Keys match only on number and type together, so the same number under another type counts as
    // missing; a key listed twice in a that b lacks is returned twice.
    QSet<KeyId> other;
    other.reserve(qsizetype(b.size()));
    for (const keys::KeyEntry &k : b)
        other.insert({k.number, k.type});
    std::vector<KeyId> out;
    for (const keys::KeyEntry &k : a)
        if (!other.contains({k.number, k.type}))
            out.push_back({k.number, k.type});
    std::sort(out.begin(), out.end());
    return out;
}

// The fields of two records of one device that differ, with the labels of
// its page: "label: backup → site".
QStringList recordDifferences(quint16 type, int apMode, AccessPoint ap, const QString &backup, const QString &live)
{
    // The prefix is empty for the whole device; for an access point it names its number, and the
    // second access point is passed to recordChanges as a flag.
    const QString point = ap == AccessPoint::Whole ? QString() : QCoreApplication::translate("SiteDiff", "ТД#%1 ").arg(accessPointNumber(ap));
    QStringList out;
    for (const FieldChange &c : recordChanges(type, apMode, ap == AccessPoint::Second, backup, live))
        out << point + changeLine(c);
    return out;
}

} // namespace

SiteDiff::SiteDiff(const SiteLink &link, QObject *parent)
    : SiteOperation(link, parent)
{
}

void SiteDiff::run(const SiteSnapshot &backup, const QString &dir, const Options &options)
{
    begin();
    QList<SiteDeviceResult> planned;
    // Each planned result copies serial, type and name from the backup; its outcome is set in the
    // loop below.
    for (const SiteDeviceEntry &d : backup.devices()) {
        if (!options.only.isEmpty() && !options.only.contains(d.serial))
            continue;
        SiteDeviceResult r;
        r.serial = r.target = d.serial;
        r.type = d.type;
        r.name = d.name;
        planned.append(r);
    }
    // Devices on the site that the backup does not have.
    if (options.only.isEmpty() && link().devices)
        for (const DeviceNode &n : link().devices->nodes())
            if (n.isDevice() && !backup.device(n.serial)) {
                SiteDeviceResult r;
                r.serial = r.target = n.serial;
                r.type = n.type;
                r.name = nameOf(n.serial);
                // A new device carries only this line; the loop finds no backup entry for it and
                // adds it without any read.
                r.outcome = SiteOutcome::New;
                r.lines << QCoreApplication::translate("SiteDiff", "нет в копии");
                planned.append(r);
            }
    // Keys are compared only when asked for and also stored in the backup; otherwise result.keys
    // is set to -1 below instead of 0.
    const bool withKeys = options.keys && backup.keysIncluded;
    const int count = int(planned.size());

    for (int i = 0; i < count; ++i) {
        // Checked before each device, so a device already started is always finished; addStopped
        // gets the plan and the index reached.
        if (stopRequested()) {
            addStopped(planned, i, count);
            break;
        }
        SiteDeviceResult result = planned.at(i);
        emit deviceStarted(result.serial, i, count);
        const SiteDeviceEntry *entry = backup.device(result.serial);
        // Only devices planned as New lack an entry here.
        if (!entry) {
            add(result, i, count);
            continue;
        }
        result.keys = withKeys ? 0 : -1;
        result.outcome = SiteOutcome::Same;
        auto differs = [&](const QString &line) {
            result.outcome = SiteOutcome::Differs;
            result.lines << line;
        };
        // A read that fails is said as a backup's would be.
        auto failed = [&](SiteStep step, AccessPoint ap, const OpError &e) {
            result.outcome = SiteOutcome::Failed;
            result.message = failureText(SiteFailure::of(step, ap, e));
        };
        // Without a device registry, every backup device is reported as missing from the site.
        const std::optional<Device> live = link().devices ? link().devices->device(result.serial) : std::nullopt;
        if (!live) {
            result.outcome = SiteOutcome::Missing;
            result.lines << QCoreApplication::translate("SiteDiff", "нет на объекте");
            add(result, i, count);
            continue;
        }
        // A device the backup failed to read is still compared; its stored failure becomes the
        // first difference, and the loops below skip what it lacks.
        if (!entry->read())
            differs(QCoreApplication::translate("SiteDiff", "в копии не считано: %1").arg(failureText(*entry->failure)));
        // Records, modes and key memories are chosen by type, so after a type change nothing
        // further is compared.
        if (live->type != entry->type) {
            differs(QCoreApplication::translate("SiteDiff", "тип: %1 → %2").arg(entry->type).arg(live->type));
            add(result, i, count);
            continue;
        }
        // Without the mode, the access points to read are unknown, so the device fails before any
        // read.
        if (!live->modeAnswered) {
            result.outcome = SiteOutcome::Failed;
            result.message = QCoreApplication::translate("SiteDiff", "устройство не ответило на запрос режима точек доступа");
            add(result, i, count);
            continue;
        }
        if (live->accessPointMode != entry->accessPointMode)
            differs(QCoreApplication::translate("SiteDiff", "режим точек доступа: %1 → %2").arg(entry->accessPointMode).arg(live->accessPointMode));
        // Names are compared where the backup read them.
        const QString name = nameOf(result.serial);
        // A name differs only when the backup read names; the live name comes from nameOf().
        if (backup.namesRead && name != entry->name)
            differs(QCoreApplication::translate("SiteDiff", "имя: \"%1\" → \"%2\"").arg(entry->name, name));

        // What both the backup and the site have, access point by access point.
        const int mode = live->accessPointMode;
        // The access points follow the live mode; one with no backup record is skipped.
        for (AccessPoint ap : recordAccessPoints(entry->type, mode)) {
            const SiteRecord *was = entry->record(ap);
            if (!was || result.outcome == SiteOutcome::Failed)
                continue;
            // The first failed read breaks this loop, and the Failed check in the loops below then
            // skips their reads too.
            const OpResult<ConfigOperations::Record> now = config().read(result.serial, ap);
            if (!now) {
                failed(SiteStep::Record, ap, now.error());
                break;
            }
            ++result.records;
            // Each differing field becomes one line, compared from the backup's hex and the live
            // value.
            for (const QString &line : recordDifferences(entry->type, mode, ap, was->hex, now->value))
                differs(line);
        }
        for (AccessPoint ap : workingModeAccessPoints(entry->type, mode)) {
            const std::optional<int> was = entry->workingMode(ap);
            if (!was || result.outcome == SiteOutcome::Failed)
                continue;
            const OpResult<int> now = config().readMode(result.serial, ap);
            if (!now) {
                failed(SiteStep::WorkingMode, ap, now.error());
                break;
            }
            // Modes are compared as numbers and shown by name, backup first.
            if (*now != *was)
                differs(QCoreApplication::translate("SiteDiff", "режим работы%1: %2 → %3")
                            .arg(pointText(ap), configproto::modeName(*was), configproto::modeName(*now)));
        }
        const QList<AccessPoint> memories = withKeys ? keyMemories(entry->type, mode) : QList<AccessPoint>();
        for (AccessPoint ap : memories) {
            const SiteKeyFile *kf = entry->keyFile(ap);
            if (!kf || result.outcome == SiteOutcome::Failed)
                continue;
            // Damaged as a restore would find it, and why.
            const BackupKeys file = readBackupKeys(dir, *kf);
            // A damaged file fails the device with the file's own problem, and the live memory is
            // not read.
            if (!file.ok()) {
                result.outcome = SiteOutcome::Failed;
                result.message = file.problem;
                break;
            }
            const OpResult<std::vector<keys::KeyEntry>> now = readKeyMemory(result.serial, ap, result.name);
            if (!now) {
                failed(SiteStep::Keys, ap, now.error());
                break;
            }
            // result.keys sums the live key counts of all memories compared.
            result.keys += int(now->size());
            const std::vector<keys::KeyEntry> &was = file.rows;
            // Added keys are on the site but not in the file, and removed keys are the reverse: a
            // file with 1, 2, 3 and a site with 2, 3, 4 give "добавлено 1 (4)" and "удалено 1
            // (1)".
            const std::vector<KeyId> added = keysNotIn(now.value(), was);
            const std::vector<KeyId> removed = keysNotIn(was, now.value());
            if (!added.empty())
                differs(QCoreApplication::translate("SiteDiff", "ключи%1: добавлено %2").arg(pointText(ap), keyListText(added)));
            if (!removed.empty())
                differs(QCoreApplication::translate("SiteDiff", "ключи%1: удалено %2").arg(pointText(ap), keyListText(removed)));
        }
        add(result, i, count);
    }
    end();
}

} // namespace kesta::ops
