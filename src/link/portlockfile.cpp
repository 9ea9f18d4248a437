/*
 * Finds the lock file the serial-port library leaves for a port and judges whether it blocks the
 * port for good. portLockFile turns the port name into LCK..NAME and looks through the folders in
 * their given order, taking the first that has one. stalePortLockText reads that file's process id
 * and host name. It returns a message only when the file is another user's regular file, was
 * written on this host, and names a process that kill reports as gone.
 */
#include "portlockfile.h"

#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <climits>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

namespace kesta {

QStringList portLockFolders()
{
    return {QStringLiteral("/var/lock"),      QStringLiteral("/etc/locks"),   QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"), QStringLiteral("/tmp"),         QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock")};
}

QString portLockFile(const QString &portName, const QStringList &folders)
{
    // The port's name below /dev, its slashes as underscores: LCK..pts_4.
    QString name = portName.startsWith(QLatin1String("/dev/")) ? portName.mid(5) : portName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const QString &folder : folders) {
        const QString path = folder + QStringLiteral("/LCK..") + name;
        struct stat st;
        // lstat, not stat: an entry with the lock's name counts even when it is a symbolic link,
        // and the first folder holding one wins.
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            return path;
    }
    return {};
}

std::optional<QString> stalePortLockText(const QString &portName, const QStringList &folders)
{
    const QString path = portLockFile(portName, folders);
    if (path.isEmpty())
        return std::nullopt;
    struct stat st;
    // lstat again, so a symbolic link or any other non-regular entry is not judged at all.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid == ::geteuid())
        return std::nullopt; // our own stale lock the library removes itself
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Process id, program name, host name, one a line.
    const QList<QByteArray> lines = f.read(4096).split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    // The id must be positive and fit pid_t: zero or a negative value would make kill address a
    // process group rather than one process.
    if (!ok || pid <= 0 || pid > qint64(INT_MAX))
        return std::nullopt;
    // A missing or empty host line (a file of one or two lines) is taken as this host.
    const QByteArray host = lines.value(2).trimmed();
    if (!host.isEmpty() && host != QSysInfo::machineHostName().toUtf8())
        return std::nullopt; // a process of another host: not ours to judge
    // Signal 0 only asks whether the process exists: success, or any error other than ESRCH (EPERM
    // for another user's live process), means it may still be running.
    if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
        return std::nullopt;
    return QCoreApplication::translate("PortLockFile", "порт заблокирован устаревшим файлом блокировки другого пользователя (uid %1): %2 "
                          "(процесса %3 больше нет); удалите этот файл")
        .arg(st.st_uid)
        .arg(path)
        .arg(pid);
}

} // namespace kesta
