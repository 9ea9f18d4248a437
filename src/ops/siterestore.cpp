/*
 * Restores a backup onto the site's devices, one device at a time. run lists the targets that the
 * only and map options choose, then builds a DevicePlan for each in prepare. That step checks the
 * device, its type and access point mode, the configuration records, the working modes, the key
 * files and the name before anything is sent. send then carries the plan out in a fixed order: the
 * access point switch, records, modes, key memories, and the name. It stops at the first failure
 * or when the program is finishing. A dry run only prepares, so its result lines list what would
 * be sent.
 */
#include "siterestore.h"

#include "configoperations.h"
#include "configprotocol.h"
#include "deviceregistry.h"
#include "hexcodec.h"
#include "keyoperations.h"
#include "keywritesinhand.h"
#include "keywriteplan.h"
#include "namesservice.h"
#include "protocol.h"
#include "sitefile.h"
#include "sitekeyfile.h"

#include <QCoreApplication>

namespace kesta::ops {

namespace {

// Only "\r\n" pairs are joined, e.g. "a\r\nb" becomes "a b"; a lone "\n" or "\r" stays as it is.
QString oneLine(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "));
}

} // namespace

// What a device's restore sends, checked before the first byte goes out.
struct SiteRestore::DevicePlan
{
    // Starts as the planned result for the device; the checks and the sending write their outcome,
    // message and lines into it.
    SiteDeviceResult result;
    std::optional<int> points; // switch to one or two access points first
    QList<SiteRecord> records;
    QList<SiteWorkingMode> modes;
    struct Memory
    {
        AccessPoint ap = AccessPoint::Whole;
        // The rows of the backup's key file, sorted by number, that this memory is cleared and
        // filled with.
        std::vector<keys::KeyEntry> rows;
    };
    QList<Memory> memories;
    // The name to store ("": the site's name to remove); none: leave it.
    std::optional<QString> name;
};

SiteRestore::SiteRestore(const SiteLink &link, QObject *parent)
    : SiteOperation(link, parent)
{
}

// Three conflicts are refused: an only-serial that is not in the backup, two selected backup
// devices with the same target, and a map key that is not in the backup. Example: a map of 5→7,
// with device 7 of the backup also selected and unmapped, sends both to 7 and is refused.
std::optional<QString> SiteRestore::checkOptions(const SiteSnapshot &backup, const Options &options)
{
    for (quint32 s : options.only)
        if (!backup.device(s))
            return QCoreApplication::translate("SiteRestore", "Устройства %1 нет в копии").arg(serialText(s));
    QHash<quint32, quint32> usedBy; // target -> backup serial
    for (const SiteDeviceEntry &d : backup.devices()) {
        if (!options.only.isEmpty() && !options.only.contains(d.serial))
            continue;
        // An unmapped device is restored onto the device with its own serial.
        const quint32 target = options.map.value(d.serial, d.serial);
        if (usedBy.contains(target))
            return QCoreApplication::translate("SiteRestore", "Устройства %1 и %2 копии восстанавливаются на одно устройство %3")
                .arg(serialText(usedBy.value(target)), serialText(d.serial), serialText(target));
        usedBy.insert(target, d.serial);
    }
    for (auto it = options.map.begin(); it != options.map.end(); ++it)
        if (!backup.device(it.key()))
            return QCoreApplication::translate("SiteRestore", "Устройства %1 нет в копии").arg(serialText(it.key()));
    return std::nullopt;
}

QList<SiteRestore::Target> SiteRestore::targets(const SiteSnapshot &backup, const Options &options) const
{
    QList<Target> out;
    for (const SiteDeviceEntry &d : backup.devices()) {
        if (!options.only.isEmpty() && !options.only.contains(d.serial))
            continue;
        Target t;
        t.serial = d.serial;
        t.target = options.map.value(d.serial, d.serial);
        t.type = d.type;
        t.name = d.name;
        // Without a device registry every target counts as not present.
        t.present = link().devices && link().devices->find(t.target).has_value();
        out.append(t);
    }
    return out;
}

void SiteRestore::prepare(DevicePlan &plan, const SiteDeviceEntry &entry, const QString &dir, bool withKeys,
                          bool namesKnown) const
{
    SiteDeviceResult &result = plan.result;
    // Only the first reason is kept: once the outcome is no longer Done, later refusals change
    // nothing, so the message names the first check that failed.
    auto refuse = [&](SiteOutcome outcome, const QString &why) {
        if (result.outcome == SiteOutcome::Done) {
            result.outcome = outcome;
            result.message = why;
        }
    };

    // Everything is checked before the first byte goes to the device.
    const std::optional<Device> found = link().devices ? link().devices->device(result.target) : std::nullopt;
    // The default Device is only a placeholder; its fields are read only after found has been
    // checked, because the mode check below needs the outcome still to be Done.
    const Device live = found.value_or(Device{});
    if (!entry.read())
        refuse(SiteOutcome::Refused, QCoreApplication::translate("SiteRestore", "устройство не было считано при создании копии (%1)")
                                         .arg(failureText(*entry.failure)));
    else if (!found)
        refuse(SiteOutcome::Missing, QString());
    else if (live.type != entry.type)
        refuse(SiteOutcome::Refused, QCoreApplication::translate("SiteRestore", "тип устройства на объекте %1, в копии %2")
                                         .arg(live.type)
                                         .arg(entry.type));
    else if (!live.modeAnswered)
        refuse(SiteOutcome::Failed, QCoreApplication::translate("SiteRestore", "устройство не ответило на запрос режима точек доступа"));
    // Reached only for a found device of the right type that answered, so live is real here. The
    // switch goes to two points when the backup's mode reports two, otherwise to one.
    if (result.outcome == SiteOutcome::Done && live.accessPointMode != entry.accessPointMode) {
        if (!proto::hasAccessPointModes(entry.type) || entry.accessPointMode == proto::apmode::None)
            refuse(SiteOutcome::Refused, QCoreApplication::translate("SiteRestore", "режим точек доступа на объекте %1, в копии %2: "
                                                        "устройство его не переключает")
                                             .arg(live.accessPointMode)
                                             .arg(entry.accessPointMode));
        plan.points = proto::reportsTwoAccessPoints(entry.accessPointMode) ? 2 : 1;
        result.lines << QCoreApplication::translate("SiteRestore", "режим точек доступа: %1 → %2").arg(live.accessPointMode).arg(*plan.points);
    }
    // The records must match the points of the backup's type and mode exactly: an extra record and
    // a missing one are both refused, and each present record is validated by checkRecord.
    const QList<AccessPoint> recordPoints = recordAccessPoints(entry.type, entry.accessPointMode);
    for (const SiteRecord &r : entry.records)
        if (!recordPoints.contains(r.ap))
            refuse(SiteOutcome::Refused, QCoreApplication::translate("SiteRestore", "в копии лишняя запись конфигурации%1").arg(pointText(r.ap)));
    for (AccessPoint ap : recordPoints) {
        const SiteRecord *r = entry.record(ap);
        if (!r) {
            refuse(SiteOutcome::Refused, QCoreApplication::translate("SiteRestore", "в копии нет записи конфигурации%1").arg(pointText(ap)));
            continue;
        }
        if (const std::optional<OpError> e = ConfigOperations::checkRecord(entry.type, entry.accessPointMode, r->hex))
            refuse(SiteOutcome::Refused,
                   QCoreApplication::translate("SiteRestore", "запись конфигурации%1: %2").arg(pointText(ap), oneLine(errorText(*e))));
        plan.records.append(*r);
        // The record is kept as hex, two digits a byte, e.g. 256 hex characters are shown as 128
        // bytes.
        result.lines << QCoreApplication::translate("SiteRestore", "запись конфигурации%1 (байт: %2)").arg(pointText(ap)).arg(r->hex.size() / 2);
    }
    const QList<AccessPoint> modePoints = workingModeAccessPoints(entry.type, entry.accessPointMode);
    for (const SiteWorkingMode &m : entry.workingModes) {
        // Modes 1..3 are accepted, and only on a point that the backup's type and mode give
        // working modes to.
        if (!modePoints.contains(m.ap) || m.mode < 1 || m.mode > 3) {
            refuse(SiteOutcome::Refused, QCoreApplication::translate("SiteRestore", "в копии неверный режим работы%1").arg(pointText(m.ap)));
            continue;
        }
        plan.modes.append(m);
        result.lines << QCoreApplication::translate("SiteRestore", "режим работы%1: %2").arg(pointText(m.ap), configproto::modeName(m.mode));
    }
    // With keys left out, no key file is opened, and the plan has no memories.
    const QList<AccessPoint> memories =
        withKeys ? keyMemories(entry.type, entry.accessPointMode) : QList<AccessPoint>();
    for (AccessPoint ap : memories) {
        // A device that is already refused is not worth reading key files for, so the first
        // problem ends the loop.
        if (result.outcome != SiteOutcome::Done)
            break;
        const SiteKeyFile *kf = entry.keyFile(ap);
        if (!kf) {
            refuse(SiteOutcome::Refused, QCoreApplication::translate("SiteRestore", "в копии нет файла ключей%1").arg(pointText(ap)));
            break;
        }
        BackupKeys file = readBackupKeys(dir, *kf);
        if (!file.ok()) {
            refuse(SiteOutcome::Refused, file.problem);
            break;
        }
        std::vector<keys::KeyEntry> rows = std::move(file.rows);
        // planKeyWrite checks the rows against the type and the point before the memory is
        // cleared, so a refusal here leaves the device untouched.
        const keys::KeyWritePlan keyPlan = keys::planKeyWrite(rows, entry.type, ap, entry.name);
        if (keyPlan.refusal) {
            refuse(SiteOutcome::Refused,
                   QCoreApplication::translate("SiteRestore", "файл ключей %1: %2").arg(kf->file, oneLine(keyPlan.refusal->text)));
            break;
        }
        result.lines << QCoreApplication::translate("SiteRestore", "ключи%1: очистить память и записать %2 (%3)")
                            .arg(pointText(ap))
                            .arg(rows.size())
                            .arg(kf->file);
        plan.memories.append({ap, std::move(rows)});
    }
    // Called even after a refusal; prepareName returns at once unless the outcome is still Done.
    prepareName(plan, entry, namesKnown);
}

void SiteRestore::prepareName(DevicePlan &plan, const SiteDeviceEntry &entry, bool namesKnown) const
{
    // The backup's name goes back, or the site's goes when the backup had
    // none; checked here like the rest, so that a name that can't be stored
    // stops the device before anything is sent to it.
    SiteDeviceResult &result = plan.result;
    const QString now = nameOf(result.target);
    // Nothing changes when the backup did not read the names file, when there is no names file,
    // when the name is already the backup's, or when the device was refused.
    if (!namesKnown || link().namesPath.isEmpty() || now == entry.name || result.outcome != SiteOutcome::Done)
        return;
    auto refuse = [&](const QString &why) {
        result.outcome = SiteOutcome::Refused;
        result.message = why;
    };
    // An empty name means the site's name is to be removed, so only a non-empty one is validated.
    if (!entry.name.isEmpty())
        if (const std::optional<QString> why = DvsNamesFile::validateName(entry.name))
            return refuse(QCoreApplication::translate("SiteRestore", "имя \"%1\" не может быть сохранено: %2").arg(entry.name, *why));
    // Names after a damaged record would be lost by a write.
    if (const std::optional<QString> &problem = namesProblem())
        return refuse(QCoreApplication::translate("SiteRestore", "имя не может быть сохранено: %1").arg(*problem));
    // Checked now so that an unwritable names file refuses the device before the configuration is
    // sent, not after.
    if (const std::optional<QString> why = NamesService(link().namesPath, link().namesPassphrase).checkWritable())
        return refuse(QCoreApplication::translate("SiteRestore", "имя не может быть сохранено: %1").arg(*why));
    // An empty string here tells storeName to remove the name; a nullopt plan.name leaves it
    // alone.
    plan.name = entry.name;
    result.lines << (entry.name.isEmpty()
                         ? QCoreApplication::translate("SiteRestore", "имя: удалить \"%1\" (в копии устройство без имени)").arg(now)
                         : QCoreApplication::translate("SiteRestore", "имя: \"%1\"").arg(entry.name));
}

void SiteRestore::send(DevicePlan &plan, const SiteDeviceEntry &entry)
{
    SiteDeviceResult &result = plan.result;
    // The key writes need a name for the device; an unnamed backup entry falls back to the
    // target's serial text.
    const QString deviceName = entry.name.isEmpty() ? serialText(result.target) : entry.name;
    auto failed = [&](const QString &step, AccessPoint ap, const OpError &e) {
        result.outcome = SiteOutcome::Failed;
        result.message = step + pointText(ap) + QStringLiteral(": ") + oneLine(errorText(e));
    };
    // The next step starts while nothing failed and the program is not
    // ending: then the key memory in hand was finished and nothing more is sent.
    auto goOn = [&] {
        if (result.outcome != SiteOutcome::Done)
            return false;
        if (!KeyWritesInHand::instance().finishing())
            return true;
        result.outcome = SiteOutcome::Failed;
        result.message = QCoreApplication::translate("SiteRestore", "восстановлено не до конца: программа завершается");
        return false;
    };
    // The records, modes and key memories were checked against the backup's access point mode, so
    // the device is switched into that mode before any of them.
    if (plan.points && goOn())
        if (const OpStatus s = config().setAccessPoints(result.target, *plan.points); !s)
            failed(QCoreApplication::translate("SiteRestore", "переключение режима точек доступа"), AccessPoint::Whole, s.error());
    for (const SiteRecord &r : plan.records) {
        if (!goOn())
            break;
        // Only records the device accepted are counted, so after a failure records shows how many
        // went in.
        if (const OpStatus s = config().write(result.target, r.ap, r.hex); !s)
            failed(QCoreApplication::translate("SiteRestore", "запись конфигурации"), r.ap, s.error());
        else
            ++result.records;
    }
    for (const SiteWorkingMode &m : plan.modes) {
        if (!goOn())
            break;
        if (const OpStatus s = config().setMode(result.target, m.ap, m.mode); !s)
            failed(QCoreApplication::translate("SiteRestore", "режим работы"), m.ap, s.error());
    }
    for (const DevicePlan::Memory &m : plan.memories) {
        if (!goOn())
            break;
        const OpResult<KeyWriteReport> w = keyOperations().write(result.target, m.ap, m.rows, deviceName);
        // The keys the controller acknowledged, as the message counts them.
        result.keys += keyOperations().lastWrite().written;
        if (!w)
            failed(QCoreApplication::translate("SiteRestore", "запись ключей"), m.ap, w.error());
        else if (!w->complete())
            failed(QCoreApplication::translate("SiteRestore", "запись ключей"), m.ap, w->reported.first());
    }
    // The name is written last, only when every write to the device succeeded.
    if (plan.name && goOn())
        storeName(plan);
}

void SiteRestore::storeName(DevicePlan &plan)
{
    SiteDeviceResult &result = plan.result;
    const NamesService names(link().namesPath, link().namesPassphrase);
    const OpStatus s = plan.name->isEmpty() ? names.remove(result.target) : names.rename(result.target, *plan.name);
    // Reloaded whether or not the write succeeded, so nameOf and namesProblem describe the file as
    // it is now.
    reloadNames();
    if (s)
        return;
    const QString detail = s.error().detail;
    result.outcome = SiteOutcome::Failed;
    // The error text is followed by its detail in parentheses, e.g. "имя не сохранено: X (Y)", or
    // by nothing when the detail is empty.
    result.message = QCoreApplication::translate("SiteRestore", "имя не сохранено: %1").arg(errorText(s.error()))
        + (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')'));
}

void SiteRestore::run(const SiteSnapshot &backup, const QString &dir, const Options &options)
{
    begin();
    const QList<Target> list = targets(backup, options);
    const int count = int(list.size());
    // Every result is built before the loop, so a stop can list the devices not reached with their
    // serials, targets, types and names.
    QList<SiteDeviceResult> planned;
    for (const Target &t : list) {
        SiteDeviceResult r;
        r.serial = t.serial;
        r.target = t.target;
        r.type = t.type;
        r.name = t.name;
        planned.append(r);
    }
    // Keys are restored only when they were asked for and the backup holds them.
    const bool withKeys = options.keys && backup.keysIncluded;

    for (int i = 0; i < count; ++i) {
        // Checked between devices: a stop or a program end during a device lets that device finish
        // or fail inside send, then lists the rest as stopped here.
        if (stopRequested() || KeyWritesInHand::instance().finishing()) {
            addStopped(planned, i, count);
            break;
        }
        const Target &t = list.at(i);
        emit deviceStarted(t.serial, i, count);
        DevicePlan plan;
        plan.result = planned.at(i);
        // -1 marks a restore without key memories; 0 starts the count that send adds to.
        plan.result.keys = withKeys ? 0 : -1;
        // t.serial comes from backup.devices(), so backup.device() finds it here.
        prepare(plan, *backup.device(t.serial), dir, withKeys, backup.namesRead);
        // A dry run, or a device that failed a check, sends nothing; its result still lists the
        // planned steps.
        if (plan.result.outcome == SiteOutcome::Done && !options.dryRun)
            send(plan, *backup.device(t.serial));
        add(plan.result, i, count);
    }
    end();
}

} // namespace kesta::ops
