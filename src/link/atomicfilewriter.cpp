#include "atomicfilewriter.h"

#include "regularfile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kesta {

namespace {

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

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

std::optional<QString> AtomicFileWriter::resolveTarget(const QString &path, QByteArray *target)
{
    QByteArray p = QFile::encodeName(path);
    if (p.isEmpty())
        return systemError(ENOENT);
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(p.constData(), &st) != 0) {
            if (errno == ENOENT)
                break; // a new file (or the missing target of a link)
            return systemError(errno);
        }
        if (!S_ISLNK(st.st_mode))
            break;
        if (hops >= 40)
            return systemError(ELOOP);
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.constData(), buf, sizeof buf - 1);
        if (n < 0)
            return systemError(errno);
        const QByteArray link(buf, n);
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
    // A name of our own in the same folder, so the rename stays on one file
    // system. A new file is created 0666 and the umask does the rest.
    const QByteArray stem = m_target + ".tmp";
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QByteArray name = stem + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, exists ? 0600 : 0666);
        if (m_fd >= 0)
            m_temp = name;
        else if (errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        fail(systemError(errno));
        return false;
    }
    if (exists) {
        // Owner and group first: a change of owner clears the set-id bits.
        // Without the right to give the file away, keep at least the group
        // (where we belong to it) and the mode.
        if (::fchown(m_fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(m_fd, uid_t(-1), old.st_gid);
        if (::fchmod(m_fd, old.st_mode & 07777) != 0) {
            fail(systemError(errno));
            return false;
        }
    }
    return true;
}

bool AtomicFileWriter::write(const QByteArray &bytes)
{
    if (m_failed || m_fd < 0) {
        if (!m_failed)
            fail(systemError(EBADF));
        return false;
    }
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(systemError(errno));
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

std::optional<QString> AtomicFileWriter::replaceFile(const QString &path, const QByteArray &bytes)
{
    AtomicFileWriter file(path);
    if (!file.open() || !file.write(bytes))
        return file.errorString();
    return file.commit();
}

std::optional<QString> AtomicFileWriter::commit()
{
    if (m_failed || m_fd < 0) {
        if (!m_failed)
            fail(systemError(EBADF));
        return m_error;
    }
    if (::fsync(m_fd) != 0) {
        fail(systemError(errno));
        return m_error;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        fail(systemError(errno));
        return m_error;
    }
    if (::rename(m_temp.constData(), m_target.constData()) != 0) {
        fail(systemError(errno));
        return m_error;
    }
    m_temp.clear();
    return std::nullopt;
}

} // namespace kesta
