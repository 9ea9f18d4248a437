/*
 * Opens, reads and appends to data files through raw descriptors, so the file type is judged on
 * what was actually opened. Each open uses O_NONBLOCK, so a FIFO or device cannot stall the call.
 * fstat then refuses anything but a regular file, and only after that are bytes moved.
 * notRegularFileReason is an earlier check by path, and notRegularFileText gives the one message
 * every type refusal uses.
 */
#include "regularfile.h"

#include "systemerror.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

namespace kesta {

QString notRegularFileText(const QString &path)
{
    return QCoreApplication::translate("RegularFile", "\"%1\" не является обычным файлом").arg(path);
}

std::optional<QString> notRegularFileReason(const QString &path)
{
    struct stat st;
    // A failed stat (no such path, or one that can't be reached) is no reason here: the later open
    // reports that error itself.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    if (S_ISREG(st.st_mode))
        return std::nullopt;
    return notRegularFileText(path);
}

std::optional<QString> openRegularFile(QFile &file)
{
    // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemErrorText(errno);
    struct stat st;
    std::optional<QString> why;
    // The type is judged on the open descriptor, so a path replaced between a check and the open
    // can't slip through.
    if (::fstat(fd, &st) != 0)
        why = systemErrorText(errno);
    else if (!S_ISREG(st.st_mode))
        why = notRegularFileText(file.fileName());
    else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        why = file.errorString();
    // On success QFile owns the descriptor and closes it (AutoCloseHandle); on every failure it is
    // closed here before the reason is returned.
    if (why)
        ::close(fd);
    return why;
}

FileContents readRegularFile(const QString &path, qint64 maxBytes)
{
    FileContents r;
    // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // missing is set only for ENOENT; any other failure leaves it false and just fills error.
        r.missing = err == ENOENT;
        r.error = systemErrorText(err);
        return r;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        r.error = systemErrorText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        r.error = notRegularFileText(path);
    } else if (st.st_size > maxBytes) {
        r.error = QCoreApplication::translate("RegularFile", "файл \"%1\" слишком велик").arg(path);
    } else {
        // st_size is only a first guess: the loop reads until read returns 0, so a file that grows
        // after fstat is still held to maxBytes.
        r.data.reserve(qsizetype(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                r.error = systemErrorText(errno);
                r.data.clear();
                break;
            }
            if (n == 0)
                break;
            // Example: with maxBytes 100 and 90 bytes already read, a further 20 would make 110,
            // so reading stops and only the error is returned, with no partial data.
            if (r.data.size() + n > maxBytes) {
                r.error = QCoreApplication::translate("RegularFile", "файл \"%1\" слишком велик").arg(path);
                r.data.clear();
                break;
            }
            r.data.append(buf, qsizetype(n));
        }
    }
    ::close(fd);
    return r;
}

std::optional<QString> appendToRegularFile(const QString &path, const QByteArray &bytes)
{
    // Checked before opening too: a FIFO without a reader would only say ENXIO.
    if (std::optional<QString> why = notRegularFileReason(path))
        return why;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC,
                          0666);
    if (fd < 0)
        return systemErrorText(errno);
    std::optional<QString> error;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error = systemErrorText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error = notRegularFileText(path);
    } else {
        const char *p = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0 && !error) {
            // write may take fewer bytes than asked: the loop moves past what was written, retries
            // on EINTR and stops when nothing is left or an error is set.
            const ssize_t n = ::write(fd, p, size_t(left));
            if (n < 0) {
                if (errno != EINTR)
                    error = systemErrorText(errno);
                continue;
            }
            p += n;
            left -= n;
        }
    }
    // A failed close is reported too, but never over an earlier error.
    if (::close(fd) != 0 && !error)
        error = systemErrorText(errno);
    return error;
}

} // namespace kesta
