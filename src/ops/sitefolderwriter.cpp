/*
 * Builds a backup folder so that it appears at its target only when complete. open() refuses an
 * existing target, removes stale temporaries beside it, makes a hidden temporary folder with
 * mkdtemp and holds a flock on it. write() queues each file for one background thread, which
 * writes the file fully and fsyncs it. commit() queues the folder syncs and a no-replace rename as
 * the last job, waits for the queue, and then keeps the result or removes the temporary. The first
 * job failure is kept under m_lock, and later writes and the commit refuse once it is set.
 */
#include "sitefolderwriter.h"

#include "systemerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kesta::ops {

namespace {

// An fsync on the folder itself puts its entries on the disk; a folder that cannot be opened is
// passed over.
void syncFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The folder's mode as mkdir would give it: 0777 less the umask.
mode_t folderMode()
{
    // umask can only be read by setting it, so it is set to 0 and put back at once; with umask 022
    // the mode is 0755.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~mask;
}

} // namespace

SiteFolderWriter::SiteFolderWriter(QString target)
    : m_target(QDir::cleanPath(std::move(target)))
{
}

// m_quit is set under the lock, so the worker cannot miss it between its check and its wait. The
// worker still drains the queued jobs, and then discard removes an uncommitted folder.
SiteFolderWriter::~SiteFolderWriter()
{
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_lock);
            m_quit = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    discard();
}

// When m_wait is set, finishJobs waits through it with a predicate that tells when the queue is
// done. m_wake is called on the writer's thread after each job, with the lock released.
void SiteFolderWriter::setWait(Wait wait, std::function<void()> wake)
{
    m_wait = std::move(wait);
    m_wake = std::move(wake);
}

void SiteFolderWriter::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_lock);
        m_jobs.push_back(std::move(job));
    }
    // The thread starts with the first job.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { runJobs(); });
    m_changed.notify_all();
}

void SiteFolderWriter::runJobs()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        m_changed.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
        // Jobs posted before the writer goes are still done: the folder is
        // removed afterwards anyway.
        if (m_jobs.empty())
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // m_running covers a job between leaving the queue and finishing, so finishJobs does not
        // see an empty queue while that job still runs.
        ++m_running;
        lock.unlock();
        job();
        lock.lock();
        --m_running;
        m_changed.notify_all();
        // m_wake runs without the lock, so it may call locked members such as firstFailure.
        if (m_wake) {
            lock.unlock();
            m_wake();
            lock.lock();
        }
    }
}

void SiteFolderWriter::finishJobs()
{
    const auto done = [this] {
        std::lock_guard lock(m_lock);
        return m_jobs.empty() && m_running == 0;
    };
    // If the caller's wait returns before the jobs are done, the condition-variable wait below
    // finishes the wait.
    if (m_wait) {
        m_wait(done);
        if (done())
            return;
    }
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_jobs.empty() && m_running == 0; });
}

std::optional<QString> SiteFolderWriter::firstFailure() const
{
    std::lock_guard lock(m_lock);
    return m_failure;
}

std::optional<QString> SiteFolderWriter::checkTarget(const QString &target)
{
    const QString path = QDir::cleanPath(target);
    struct stat st;
    if (path.isEmpty())
        return QCoreApplication::translate("SiteFolderWriter", "не указана папка");
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        return QCoreApplication::translate("SiteFolderWriter", "\"%1\" уже существует: копия пишется только в новую папку").arg(target);
    if (errno != ENOENT)
        return QStringLiteral("\"%1\": %2").arg(target, systemErrorText(errno));
    const QString parent = QFileInfo(path).absolutePath();
    if (!QFileInfo(parent).isDir())
        return QCoreApplication::translate("SiteFolderWriter", "папки \"%1\" нет").arg(parent);
    return std::nullopt;
}

// Where NAME_MAX is 255, the ten-character suffix leaves at most 244 bytes of the name, giving 255
// in all. "backup" becomes ".backup.tmpXXXXXX", whose Xs mkdtemp replaces.
QByteArray SiteFolderWriter::temporaryPattern(const QByteArray &targetName)
{
    static constexpr char kSuffix[] = ".tmpXXXXXX";
    // "." + the name + the suffix within NAME_MAX; a name cut short is cut
    // between two characters, so that it stays UTF-8.
    qsizetype keep = std::min<qsizetype>(targetName.size(), NAME_MAX - 1 - qsizetype(sizeof kSuffix - 1));
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until it falls
    // at the start of a character.
    while (keep > 0 && keep < targetName.size() && (quint8(targetName.at(keep)) & 0xC0) == 0x80)
        --keep;
    return '.' + targetName.left(keep) + kSuffix;
}

// Looks only at folders named like the output of temporaryPattern, opened without following a
// symbolic link. The flock fails while a writer's open() still holds its lock, so a backup still
// being written is not removed. Returns how many folders were removed.
int SiteFolderWriter::removeStaleTemporaries(const QString &folder, qint64 maxAgeSeconds)
{
    static const QRegularExpression ours(QStringLiteral("^\\..+\\.tmp[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    const qint64 now = qint64(std::time(nullptr));
    int removed = 0;
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (!ours.match(name).hasMatch())
            continue;
        const QString path = dir.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // Ours by name, owner and age, and no writer holds it.
        const bool stale = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid()
                           && now - qint64(st.st_mtime) >= maxAgeSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale && QDir(path).removeRecursively())
            ++removed;
        ::close(fd);
    }
    return removed;
}

// mkdtemp makes the folder with mode 0700. The chmod gives it the mode a plain mkdir would, so the
// renamed backup gets the same mode as any other new folder.
std::optional<QString> SiteFolderWriter::open()
{
    if (const std::optional<QString> why = checkTarget(m_target))
        return why;
    const QFileInfo info(m_target);
    removeStaleTemporaries(info.absolutePath());
    QByteArray pattern =
        QFile::encodeName(info.absolutePath()) + '/' + temporaryPattern(QFile::encodeName(info.fileName()));
    if (!::mkdtemp(pattern.data()))
        return QCoreApplication::translate("SiteFolderWriter", "не удалось создать временную папку в \"%1\": %2")
            .arg(info.absolutePath(), systemErrorText(errno));
    m_temp = QFile::decodeName(pattern);
    ::chmod(pattern.constData(), folderMode());
    // Held until the folder is renamed or removed: a backup that runs for
    // long is not taken for a leftover.
    m_lockFd = ::open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_lockFd >= 0)
        ::flock(m_lockFd, LOCK_EX | LOCK_NB);
    return std::nullopt;
}

void SiteFolderWriter::unlock()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

std::optional<QString> SiteFolderWriter::write(const QString &relativePath, const QByteArray &bytes)
{
    return write(relativePath, [bytes] { return bytes; });
}

// Only queues the file: a nullopt here means queued, and a failed write shows in a later write or
// in commit. produce runs on the writer's thread, so the bytes can be built while the caller goes
// on.
std::optional<QString> SiteFolderWriter::write(const QString &relativePath, std::function<QByteArray()> produce)
{
    if (m_temp.isEmpty())
        return QCoreApplication::translate("SiteFolderWriter", "временная папка не создана");
    if (std::optional<QString> failed = firstFailure())
        return failed;
    post([this, relativePath, produce = std::move(produce)] {
        // After any failure the remaining jobs do nothing, since commit will discard the folder.
        if (firstFailure())
            return;
        if (std::optional<QString> why = writeNow(relativePath, produce())) {
            std::lock_guard lock(m_lock);
            if (!m_failure)
                m_failure = std::move(why);
        }
    });
    return std::nullopt;
}

std::optional<QString> SiteFolderWriter::writeNow(const QString &relativePath, const QByteArray &bytes)
{
    const QString path = m_temp + QLatin1Char('/') + relativePath;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QCoreApplication::translate("SiteFolderWriter", "не удалось создать папку \"%1\"").arg(folder);
    // Nobody takes the temporary folder for a backup: its files are written
    // in place, each on the disk before the next (while the caller reads the
    // next device), so that the rename shows only what is on the disk.
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL refuses a path written twice instead of overwriting it.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const auto failed = [&](int error) {
        return QCoreApplication::translate("SiteFolderWriter", "не удалось записать \"%1\": %2").arg(relativePath, systemErrorText(error));
    };
    if (fd < 0)
        return failed(errno);
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    // write may store only part of the bytes or be interrupted. The loop goes on from where it
    // stopped, and a write of zero bytes is taken as EIO.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            return failed(error);
        }
        p += n;
        left -= n;
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return failed(error);
    }
    if (::close(fd) != 0)
        return failed(errno);
    return std::nullopt;
}

// renamed can live on this stack because finishJobs returns only after the rename job has run. On
// a job failure or a failed rename, the temporary folder is removed. On success the temporary
// folder is now the target, so only its path is forgotten and the lock released.
std::optional<QString> SiteFolderWriter::commit()
{
    if (m_temp.isEmpty())
        return QCoreApplication::translate("SiteFolderWriter", "временная папка не создана");
    // The folder's own syncs and the rename are the writer's last job.
    std::optional<QString> renamed;
    post([this, &renamed] {
        if (!firstFailure())
            renamed = renameIntoPlace();
    });
    finishJobs();
    if (std::optional<QString> failed = firstFailure()) {
        discard();
        return failed;
    }
    if (renamed) {
        discard();
    } else {
        m_temp.clear();
        unlock();
    }
    return renamed;
}

// Files were fsynced as they were written. Here the temporary folder and its direct subfolders are
// synced, so their entries are on the disk before the rename.
std::optional<QString> SiteFolderWriter::renameIntoPlace()
{
    // Every folder's entries on the disk before the rename makes them visible.
    const QDir temp(m_temp);
    for (const QString &sub : temp.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        syncFolder(temp.filePath(sub));
    syncFolder(m_temp);
    const QByteArray from = QFile::encodeName(m_temp);
    const QByteArray to = QFile::encodeName(m_target);
    // Never over an existing path: the kernel refuses atomically where the
    // file system can; elsewhere the path is looked at just before.
    int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    // Where renameat2 or RENAME_NOREPLACE is not supported, the target is checked with lstat just
    // before a plain rename, and these two steps are not one atomic step.
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        struct stat st;
        if (::lstat(to.constData(), &st) == 0) {
            errno = EEXIST;
        } else {
            rc = ::rename(from.constData(), to.constData());
        }
    }
    if (rc != 0) {
        const int error = errno;
        // ENOTEMPTY is what a rename over an existing non-empty folder gives.
        if (error == EEXIST || error == ENOTEMPTY)
            return QCoreApplication::translate("SiteFolderWriter", "\"%1\" уже существует: копия пишется только в новую папку").arg(m_target);
        return QCoreApplication::translate("SiteFolderWriter", "не удалось переименовать временную папку в \"%1\": %2").arg(m_target, systemErrorText(error));
    }
    // Syncing the parent folder puts the rename itself on the disk.
    syncFolder(QFileInfo(m_target).absolutePath());
    return std::nullopt;
}

// Removes an uncommitted temporary folder and releases the lock. Once m_temp is cleared, a further
// call only closes a lock that is already closed.
void SiteFolderWriter::discard()
{
    if (!m_temp.isEmpty())
        QDir(m_temp).removeRecursively();
    m_temp.clear();
    unlock();
}

} // namespace kesta::ops
