/*
 * Implements a write-only device on standard output shared by the process: writes go straight to
 * descriptor 1, partial writes are continued, interrupted writes are retried, and the first error
 * is kept, so every later write fails at once.
 */
#include "standardoutput.h"

#include <cerrno>
#include <unistd.h>

namespace kesta::cli {

StandardOutput::StandardOutput()
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

StandardOutput &StandardOutput::instance()
{
    static StandardOutput device;
    return device;
}

qint64 StandardOutput::writeData(const char *data, qint64 len)
{
    // After one failed write, every later write returns -1 without touching the descriptor.
    if (m_failure)
        return -1;
    qint64 done = 0;
    while (done < len) {
        const ssize_t n = ::write(STDOUT_FILENO, data + done, size_t(len - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_failure = errno;
            return -1;
        }
        // A short write advances the offset, so the loop resends only the unwritten remainder.
        done += n;
    }
    return done;
}

int StandardOutput::closeDescriptor()
{
    // EBADF: the run had no standard output at all.
    if (::close(STDOUT_FILENO) != 0 && errno != EBADF)
        return errno;
    return 0;
}

} // namespace kesta::cli
