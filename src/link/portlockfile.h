#pragma once
// The lock file the serial-port library keeps for an open port
// (LCK..NAME in the system's lock folder, holding the owner's process id),
// looked at when a port can't be opened: a lock whose process is gone and
// that belongs to another user (a killed root run) can't be removed by us
// and blocks the port until someone deletes it.

#include <QString>
#include <QStringList>
#include <optional>

namespace kesta {

// The folders the serial-port library keeps its lock files in, in the order
// it tries them.
QStringList portLockFolders();

// The lock file of a port ("/dev/ttyACM0", "ttyACM0", "/dev/pts/4") in the
// first of folders that holds one; empty when none does.
QString portLockFile(const QString &portName, const QStringList &folders = portLockFolders());

// When the port's lock file names a process that no longer exists (on this
// host) and belongs to another user: the message that says so and names the
// file. nullopt when there is no such lock.
std::optional<QString> stalePortLockText(const QString &portName, const QStringList &folders = portLockFolders());

} // namespace kesta
