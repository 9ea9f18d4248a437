/*
 * Replaces a file in one step on POSIX systems. open follows symbolic links to the real target,
 * checks it, and opens a temporary file in the target's folder: unnamed through O_TMPFILE where
 * possible, otherwise named after the target with ".tmp" and a random suffix. write fills the
 * temporary. commit syncs it, names an unnamed file through /proc/self/fd, closes it and renames
 * it over the target. Any failure records a message through fail and removes the temporary; later
 * calls then return false or that message, and the old file stays as it was.
 */
#include "atomicfilewriter.h"

#include "regularfile.h"
#include "systemerror.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>

namespace kesta {

namespace {

// Process-wide switch for O_TMPFILE use, set by setUnnamedTemporaries and read by openTemporary;
// it is atomic, so any thread may set it.
std::atomic<bool> g_unnamed{true};

// The name of a temporary file of ours: the file's name, ".tmp" and up to
// seven base-36 digits.
QByteArray temporaryName(const QByteArray &target)
{
    // generate() gives 32 bits, and 36^6 < 2^32 < 36^7, so the suffix has at most seven digits, as
    // isTemporaryName expects.
    return target + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

QString notWritableText(const QString &path, int err)
{
    return QCoreApplication::translate("AtomicFileWriter", "нет права на запись в файл \"%1\": %2").arg(path, systemErrorText(err));
}

// The ".+" before ".tmp" means a bare ".tmpabc" with nothing in front does not match.
bool isTemporaryName(const char *name)
{
    static const QRegularExpression pattern(QStringLiteral("^.+\\.tmp[0-9a-z]{1,7}$"));
    return pattern.match(QString::fromLocal8Bit(name)).hasMatch();
}

// "a" gives ".", "/a" gives "/", and "d/e/f" gives "d/e".
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString &path)
    : m_path(path)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

// Follows links by hand, one at a time, so each link can be checked before it is followed. It
// stops at the first name that is not a link, or at a missing name, which is accepted because the
// file will be created there. After 40 links it gives ELOOP.
std::optional<QString> AtomicFileWriter::resolveTarget(const QString &path, QByteArray *target)
{
    QByteArray p = QFile::encodeName(path);
    if (p.isEmpty())
        return systemErrorText(ENOENT);
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(p.constData(), &st) != 0) {
            if (errno == ENOENT)
                break; // a new file (or the missing target of a link)
            return systemErrorText(errno);
        }
        if (!S_ISLNK(st.st_mode))
            break;
        if (hops >= 40)
            return systemErrorText(ELOOP);
        // Protected symlinks: in a sticky world-writable folder only the
        // folder's owner's links and our own are followed.
        const QByteArray folder = folderOf(p);
        struct stat dir;
        if (::stat(folder.constData(), &dir) == 0 && (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH)
            && st.st_uid != dir.st_uid && st.st_uid != ::geteuid())
            return QCoreApplication::translate("AtomicFileWriter", "символическая ссылка \"%1\" в общей папке \"%2\" принадлежит другому "
                                  "пользователю (uid %3): по ней файл не заменяется")
                .arg(QFile::decodeName(p), QFile::decodeName(folder))
                .arg(st.st_uid);
        char buf[PATH_MAX];
        // readlink does not add a terminator; the QByteArray below takes exactly n bytes.
        const ssize_t n = ::readlink(p.constData(), buf, sizeof buf - 1);
        if (n < 0)
            return systemErrorText(errno);
        const QByteArray link(buf, n);
        // A relative link is read against the link's own folder: "d/x" pointing to "y" continues
        // with "d/y".
        p = link.startsWith('/') ? link : folderOf(p) + '/' + link;
    }
    *target = p;
    return std::nullopt;
}

void AtomicFileWriter::fail(const QString &why)
{
    m_failed = true;
    m_error = why;
    discard();
}

// Both handles are reset after use, so a second call does nothing. commit clears m_temp after the
// rename, so the new file is not unlinked here.
void AtomicFileWriter::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}

void AtomicFileWriter::setUnnamedTemporaries(bool on)
{
    g_unnamed = on;
}

// Runs the same checks as open without creating anything. A missing target is accepted; a file
// that is not regular, or not writable, gives a message.
std::optional<QString> AtomicFileWriter::checkTarget(const QString &path)
{
    QByteArray target;
    if (const std::optional<QString> why = resolveTarget(path, &target))
        return why;
    struct stat st;
    if (::stat(target.constData(), &st) != 0)
        return std::nullopt; // a new file
    if (!S_ISREG(st.st_mode))
        return notRegularFileText(path);
    if (::access(target.constData(), W_OK) != 0)
        return notWritableText(path, errno);
    return std::nullopt;
}

// A failure, or a missing or non-regular target, gives 0; st_nlink 3 gives 2. The rename replaces
// only this one name, so those other names keep the old contents.
int AtomicFileWriter::otherLinks(const QString &path)
{
    QByteArray target;
    struct stat st;
    if (resolveTarget(path, &target) || ::stat(target.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return int(st.st_nlink) - 1;
}

// An unreadable folder gives 0; otherwise the result is the number of files removed.
int AtomicFileWriter::removeStaleTemporaries(const QByteArray &folder, qint64 maxAgeSeconds)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return 0;
    const int dfd = ::dirfd(dir);
    const qint64 now = qint64(std::time(nullptr));
    int removed = 0;
    while (const dirent *e = ::readdir(dir)) {
        if (!isTemporaryName(e->d_name))
            continue;
        struct stat st;
        // Only a file of ours by name, owner and age: never a link, never a
        // file with other names.
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid() || st.st_nlink != 1 || now - qint64(st.st_mtime) < maxAgeSeconds)
            continue;
        if (::unlinkat(dfd, e->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool AtomicFileWriter::openTemporary(bool exists)
{
    // In the same folder, so the rename stays on one file system. A new file
    // is created 0666 and the umask does the rest.
    const mode_t mode = exists ? 0600 : 0666;
    const QByteArray folder = folderOf(m_target);
#ifdef O_TMPFILE
    // Unnamed: linked in (through /proc/self/fd) only when it is complete.
    if (g_unnamed && ::access("/proc/self/fd", X_OK) == 0) {
        m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (m_fd >= 0)
            return true;
    }
#endif
    removeStaleTemporaries(folder);
    // A name that already exists is retried with a new suffix, up to 100 times. Any other error
    // stops the loop and leaves errno for open's message.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QByteArray name = temporaryName(m_target);
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (m_fd >= 0)
            m_temp = name;
        else if (errno != EEXIST)
            break;
    }
    return m_fd >= 0;
}

// linkat with AT_SYMLINK_FOLLOW on the descriptor's /proc entry gives the unnamed file a name; a
// name that exists is retried, up to 100 times.
bool AtomicFileWriter::linkTemporary()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(m_target);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temp = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Each open starts afresh: an earlier temporary and error are dropped first.
bool AtomicFileWriter::open()
{
    discard();
    m_failed = false;
    m_error.clear();
    if (const std::optional<QString> why = resolveTarget(m_path, &m_target)) {
        fail(*why);
        return false;
    }
    struct stat old;
    const bool exists = ::stat(m_target.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        fail(notRegularFileText(m_path));
        return false;
    }
    if (exists && ::access(m_target.constData(), W_OK) != 0) {
        fail(notWritableText(m_path, errno));
        return false;
    }
    if (!openTemporary(exists)) {
        fail(systemErrorText(errno));
        return false;
    }
    if (exists) {
        // Owner and group first: a change of owner clears the set-id bits.
        // Without the right to give the file away, keep at least the group
        // (where we belong to it) and the mode.
        if (::fchown(m_fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(m_fd, uid_t(-1), old.st_gid);
        // The mask keeps the permission, set-id and sticky bits. A failed fchmod fails the whole
        // open, unlike the fchown above.
        if (::fchmod(m_fd, old.st_mode & 07777) != 0) {
            fail(systemErrorText(errno));
            return false;
        }
    }
    return true;
}

// write may take fewer bytes than asked, so the loop continues from where it stopped; EINTR
// retries. Calling it before open records EBADF.
bool AtomicFileWriter::write(const QByteArray &bytes)
{
    if (m_failed || m_fd < 0) {
        if (!m_failed)
            fail(systemErrorText(EBADF));
        return false;
    }
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(systemErrorText(errno));
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// On any failure the local writer's destructor removes the temporary.
std::optional<QString> AtomicFileWriter::replaceFile(const QString &path, const QByteArray &bytes)
{
    AtomicFileWriter file(path);
    if (!file.open() || !file.write(bytes))
        return file.errorString();
    return file.commit();
}

// fsync comes before the rename, so the data is on disk before the target's name points at it.
std::optional<QString> AtomicFileWriter::commit()
{
    if (m_failed || m_fd < 0) {
        if (!m_failed)
            fail(systemErrorText(EBADF));
        return m_error;
    }
    if (::fsync(m_fd) != 0) {
        fail(systemErrorText(errno));
        return m_error;
    }
    if (m_temp.isEmpty() && !linkTemporary()) {
        fail(systemErrorText(errno));
        return m_error;
    }
    // m_fd is cleared before close, so after a failed close, discard does not close the descriptor
    // again.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        fail(systemErrorText(errno));
        return m_error;
    }
    if (::rename(m_temp.constData(), m_target.constData()) != 0) {
        fail(systemErrorText(errno));
        return m_error;
    }
    // Cleared so that discard, which the destructor calls, does not unlink the file now under the
    // target's name.
    m_temp.clear();
    return std::nullopt;
}

} // namespace kesta
