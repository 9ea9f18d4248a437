/*
 * Runs the kestacan-sim simulator as a child process for a demo site and collects the serial port
 * paths it offers. start reads the child's standard output line by line, keeping each "port"
 * line's path until "ready" arrives or timeoutMs runs out. The child keeps running after a
 * successful start and is ended by stop, which the destructor also calls. findSimulator picks the
 * program to start.
 */
#include "demosite.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kesta {

DemoSite::~DemoSite()
{
    stop();
}

QString DemoSite::findSimulator(const QString &programDir, const QString &fallback)
{
    // Looked for in order: next to the program, then on PATH, then the fallback. A candidate here
    // must be executable.
    const QString local = QDir(programDir).filePath(QStringLiteral("kestacan-sim"));
    if (QFileInfo(local).isExecutable())
        return local;
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("kestacan-sim"));
    if (!onPath.isEmpty())
        return onPath;
    // An empty fallback is skipped, and so is one that is not executable; then the result is
    // empty.
    if (!fallback.isEmpty() && QFileInfo(fallback).isExecutable())
        return fallback;
    return {};
}

std::optional<QString> DemoSite::portOfLine(const QString &line)
{
    const QStringList parts = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Exactly three space-separated words, the first "port": "port 5 /dev/pts/3" gives
    // "/dev/pts/3", while "port /dev/pts/3" gives nullopt. A path containing a space makes more
    // than three words and is not taken.
    if (parts.size() != 3 || parts[0] != QLatin1String("port"))
        return std::nullopt;
    return parts[2];
}

bool DemoSite::start(const QString &program, const QStringList &args, int timeoutMs)
{
    // Results of an earlier start are cleared first, so ports() and errorString() describe this
    // start only.
    m_ports.clear();
    m_error.clear();
    // Standard error is kept apart so it can be reported if the child ends early.
    m_proc.setProcessChannelMode(QProcess::SeparateChannels);
    m_proc.setReadChannel(QProcess::StandardOutput);
    m_proc.start(program, args);
    if (!m_proc.waitForStarted(timeoutMs)) {
        m_error = m_proc.errorString();
        return false;
    }
    // The same timeoutMs limits the wait for "ready", counted from here.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        while (m_proc.canReadLine()) {
            const QString line = QString::fromUtf8(m_proc.readLine()).trimmed();
            if (line == QLatin1String("ready")) {
                // "ready" is success only if at least one port was seen before it.
                if (m_ports.isEmpty())
                    m_error = QStringLiteral("the simulator reported no ports");
                return !m_ports.isEmpty();
            }
            if (const auto p = portOfLine(line))
                m_ports.append(*p);
        }
        // A child that ended before "ready" is reported with what it wrote to standard error.
        if (m_proc.state() != QProcess::Running) {
            m_error = QStringLiteral("the simulator ended: ") + QString::fromLocal8Bit(m_proc.readAllStandardError()).trimmed();
            return false;
        }
        // Waits at least 1 ms, so a deadline with almost no time left does not turn into an
        // unbounded wait.
        m_proc.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    m_error = QStringLiteral("the simulator did not get ready in time");
    // On timeout the child that is still running is stopped, so no stray simulator is left.
    stop();
    return false;
}

void DemoSite::stop()
{
    if (m_proc.state() == QProcess::NotRunning)
        return;
    // The simulator's control input ends first, then it is asked to terminate. After 3 s it is
    // killed and given 1 s more.
    m_proc.closeWriteChannel(); // end of control input
    m_proc.terminate();
    if (!m_proc.waitForFinished(3000)) {
        m_proc.kill();
        m_proc.waitForFinished(1000);
    }
}

} // namespace kesta
