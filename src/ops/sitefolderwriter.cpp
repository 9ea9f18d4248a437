#include "sitefolderwriter.h"

#include "atomicfilewriter.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kesta::ops {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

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
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~mask;
}

} // namespace

SiteFolderWriter::SiteFolderWriter(QString target)
    : m_target(QDir::cleanPath(std::move(target)))
{
}

SiteFolderWriter::~SiteFolderWriter()
{
    discard();
}

std::optional<QString> SiteFolderWriter::checkTarget(const QString &target)
{
    const QString path = QDir::cleanPath(target);
    struct stat st;
    if (path.isEmpty())
        return QStringLiteral("не указана папка");
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        return QStringLiteral("\"%1\" уже существует: копия пишется только в новую папку").arg(target);
    const QString parent = QFileInfo(path).absolutePath();
    if (!QFileInfo(parent).isDir())
        return QStringLiteral("папки \"%1\" нет").arg(parent);
    return std::nullopt;
}

std::optional<QString> SiteFolderWriter::open()
{
    if (const std::optional<QString> why = checkTarget(m_target))
        return why;
    const QFileInfo info(m_target);
    QByteArray pattern =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmpXXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return QStringLiteral("не удалось создать временную папку в \"%1\": %2")
            .arg(info.absolutePath(), systemError(errno));
    m_temp = QFile::decodeName(pattern);
    ::chmod(pattern.constData(), folderMode());
    return std::nullopt;
}

std::optional<QString> SiteFolderWriter::write(const QString &relativePath, const QByteArray &bytes)
{
    if (m_temp.isEmpty())
        return QStringLiteral("временная папка не создана");
    const QString path = m_temp + QLatin1Char('/') + relativePath;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("не удалось создать папку \"%1\"").arg(folder);
    if (const std::optional<QString> why = AtomicFileWriter::replaceFile(path, bytes))
        return QStringLiteral("не удалось записать \"%1\": %2").arg(relativePath, *why);
    return std::nullopt;
}

std::optional<QString> SiteFolderWriter::commit()
{
    if (m_temp.isEmpty())
        return QStringLiteral("временная папка не создана");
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
        discard();
        if (error == EEXIST || error == ENOTEMPTY)
            return QStringLiteral("\"%1\" уже существует: копия пишется только в новую папку").arg(m_target);
        return QStringLiteral("не удалось переименовать временную папку в \"%1\": %2").arg(m_target, systemError(error));
    }
    m_temp.clear();
    syncFolder(QFileInfo(m_target).absolutePath());
    return std::nullopt;
}

void SiteFolderWriter::discard()
{
    if (m_temp.isEmpty())
        return;
    QDir(m_temp).removeRecursively();
    m_temp.clear();
}

} // namespace kesta::ops
