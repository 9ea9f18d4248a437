#pragma once
// Backup of a whole site into one folder: every device of every registered
// adapter (or the named ones) read through the configuration and key
// operations, site.json and the key files written into a temporary folder
// beside the target, and that folder renamed into place when it is
// complete. An existing path is never written over or merged into.
//
//   SiteBackup backup(link);
//   connect(&backup, &SiteOperation::deviceFinished, ...);
//   OpResult<SiteSnapshot> r = backup.run(dir, options);
//   // r.error(): the folder refused or not written (nothing left behind)
//   // r->incomplete, backup.results(): per device what was read

#include "siteoperation.h"
#include "sitesnapshot.h"

#include <optional>

namespace kesta::ops {

class SiteBackup : public SiteOperation
{
    Q_OBJECT
public:
    struct Options
    {
        // The serials to read; empty: every device. A serial that is not on
        // the site is listed as not read (SiteOutcome::Missing).
        QList<quint32> only;
        bool keys = true;  // false: records and modes only (--no-keys)
        QString program;   // the program and version written into site.json
        // The adapter ports of the site (the port enumerator's): one on which
        // no adapter registered is listed in the backup, which is then
        // incomplete. Empty: not looked at.
        QStringList adapterPorts;
    };

    explicit SiteBackup(const SiteLink &link, QObject *parent = nullptr);

    // The refusal of a target folder before anything is read: the path
    // exists (whatever it is), or its parent folder is not there.
    static std::optional<OpError> checkTarget(const QString &dir);
    // Reads the devices and writes the folder. The snapshot written (also
    // when incomplete: a device not read, the names file not read, or the
    // run stopped), or why the folder was refused or could not be written
    // (then nothing is left). A step that fails once the run was stopped is
    // kept as stopped; once the adapter reaching the device has gone, as
    // adapter lost, and the later devices behind it are not asked.
    // namesProblem() says why the names were not read.
    OpResult<SiteSnapshot> run(const QString &dir, const Options &options);
    using SiteOperation::namesProblem;

    // The devices a run reads, in the order of the device tree (hubs are
    // adapters: their devices are read).
    QList<quint32> devicesToRead(const QList<quint32> &only) const;

private:
    // The firmware a device behind a hub reports ("" when it does not answer).
    QString firmwareOf(quint32 serial) const;
};

} // namespace kesta::ops
