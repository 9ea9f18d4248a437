/*
 * Turns termination signals into a Qt signal through a pipe shared by the whole process: the
 * handler writes the signal's number as one byte and a socket notifier reads it in the event loop.
 * The constructor leaves the watcher inactive, with no handlers installed, when a pipe already
 * exists or pipe2 fails.
 */
#include "terminationwatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kesta {

namespace {

int g_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onTerminationSignal(int signo)
{
    // write may change errno, and the code the signal interrupted may be about to read it.
    const int saved = errno;
    const char b = char(signo);
    (void)!::write(g_pipe[1], &b, 1);
    errno = saved;
}

} // namespace

TerminationWatcher::TerminationWatcher(QObject *parent)
    : QObject(parent)
{
    // An open read end means another watcher holds the pipe; this one then stays inactive and
    // leaves the pipe alone.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (g_pipe[0] < 0)
            g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatcher::onReadable);
    struct sigaction sa = {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &sa, nullptr);
}

TerminationWatcher::~TerminationWatcher()
{
    if (!m_notifier)
        return;
    for (int s : kSignals)
        ::signal(s, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationWatcher::onReadable()
{
    char b = 0;
    // The read end is non-blocking, so this drains every pending byte and stops when the pipe is
    // empty: two signals arriving together give two received signals.
    while (::read(g_pipe[0], &b, 1) == 1)
        emit received(int(static_cast<unsigned char>(b)));
}

} // namespace kesta
