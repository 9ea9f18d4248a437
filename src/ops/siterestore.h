#pragma once
// Restore of a site from a backup folder: for each device of the backup that
// is on the site (by its serial, or mapped onto a replacement's serial) the
// access-point mode is set when it differs, then the configuration records,
// the working modes and the key memories are written, and the names go
// into the names file (a device the backup has without a name loses the
// site's). Before anything is sent to a device its type must be the
// backup's, every record and key file for it must be read and valid (the
// checks of a single record or key write, and each key file against what
// site.json says of it), and its name must be one the names file can
// store; a device that fails them is refused and nothing is sent to it, the
// others still run.
//
//   OpResult<SiteSnapshot> backup = SiteFile::read(dir);
//   SiteRestore restore(link);
//   SiteRestore::Options o; o.map.insert(oldSerial, newSerial); o.dryRun = ...;
//   QList<SiteRestore::Target> t = restore.targets(*backup, o);   // who is overwritten, who is missing
//   restore.run(*backup, dir, o);                                  // results() per device

#include "siteoperation.h"
#include "sitesnapshot.h"

#include <QHash>

namespace kesta::ops {

class SiteRestore : public SiteOperation
{
    Q_OBJECT
public:
    struct Options
    {
        QHash<quint32, quint32> map; // backup serial -> the serial of its replacement on the site
        QList<quint32> only;         // backup serials to restore; empty: all
        bool keys = true;            // false: key memories are left alone (--no-keys)
        bool dryRun = false;         // plan and check, send nothing
    };

    // A device of the backup and where it goes.
    struct Target
    {
        quint32 serial = 0; // in the backup
        quint32 target = 0; // on the site (mapped, or the same)
        quint16 type = 0;
        QString name;
        bool present = false; // the target is on the site
    };

    explicit SiteRestore(const SiteLink &link, QObject *parent = nullptr);

    // The usage error of options that do not fit the backup: --only or --map
    // naming a serial the backup does not have, two backups mapped onto one
    // device. nullopt when they fit.
    static std::optional<QString> checkOptions(const SiteSnapshot &backup, const Options &options);

    // The devices a run works on, in the backup's order, with their targets
    // as the site has them now. Nothing is sent.
    QList<Target> targets(const SiteSnapshot &backup, const Options &options) const;

    // Restores (or, with dryRun, checks and describes) every target. dir: the
    // backup folder, for its key files. Results: Done, Refused (nothing sent),
    // Failed (stopped part-way; the message says how far), Missing, Stopped.
    void run(const SiteSnapshot &backup, const QString &dir, const Options &options);

private:
    struct DevicePlan;
    // Every check of one device, nothing sent: the plan's result stays Done
    // (its lines the steps) or says why the device is not restored.
    // namesKnown: the backup read the names file.
    void prepare(DevicePlan &plan, const SiteDeviceEntry &entry, const QString &dir, bool withKeys,
                 bool namesKnown) const;
    // The name step of a plan, checked: the backup's name (or none) when the
    // site's differs.
    void prepareName(DevicePlan &plan, const SiteDeviceEntry &entry, bool namesKnown) const;
    // Sends a plan that passed its checks; the result says how far it got.
    void send(DevicePlan &plan, const SiteDeviceEntry &entry);
    // The name step of a plan sent.
    void storeName(DevicePlan &plan);
};

} // namespace kesta::ops
