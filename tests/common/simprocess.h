#pragma once
// kestacan-sim as a child process, for tests of whole programs: starts it on
// a site text, collects its "port SERIAL PATH" lines and sends control lines.

#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>

namespace kesta::test {

class SimProcess
{
public:
    ~SimProcess()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.write("quit\n");
            if (!m_proc.waitForFinished(2000))
                m_proc.kill();
            m_proc.waitForFinished(2000);
        }
    }

    bool start(const QString &site)
    {
        if (!m_site.open())
            return false;
        m_site.write(site.toUtf8());
        m_site.flush();
        m_proc.setProgram(QString::fromLocal8Bit(qgetenv("KESTA_SIM")));
        m_proc.setArguments({m_site.fileName()});
        m_proc.setProcessChannelMode(QProcess::SeparateChannels);
        m_proc.start();
        if (!m_proc.waitForStarted(5000))
            return false;
        while (m_proc.waitForReadyRead(5000) || m_proc.canReadLine()) {
            while (m_proc.canReadLine()) {
                const QString line = QString::fromUtf8(m_proc.readLine()).trimmed();
                const QStringList f = line.split(' ');
                if (f.size() == 3 && f.at(0) == QLatin1String("port")) {
                    m_ports.insert(f.at(1), f.at(2));
                    m_order << f.at(2);
                } else if (line == QLatin1String("ready")) {
                    return true;
                }
            }
        }
        return false;
    }

    QString port(const QString &serial) const { return m_ports.value(serial); }
    QStringList ports() const { return m_order; }

    // Sends one control line and returns the simulator's closing reply line
    // ("ok" or "error: ..."); data lines before it go to *data.
    QString command(const QString &line, QStringList *data = nullptr)
    {
        m_proc.write((line + QLatin1Char('\n')).toUtf8());
        m_proc.waitForBytesWritten(2000);
        for (;;) {
            while (!m_proc.canReadLine())
                if (!m_proc.waitForReadyRead(5000))
                    return {};
            const QString reply = QString::fromUtf8(m_proc.readLine()).trimmed();
            if (reply == QLatin1String("ok") || reply.startsWith(QLatin1String("error")))
                return reply;
            if (data)
                *data << reply;
        }
    }

private:
    QTemporaryFile m_site;
    QProcess m_proc;
    QMap<QString, QString> m_ports;
    QStringList m_order;
};

// Runs a program to its end; returns exit code, standard output and error.
struct RunResult
{
    int code = -1;
    QString out;
    QString err;
};

// Waits for a started program to end (a process set up by the caller).
inline RunResult waitForResult(QProcess &p, int timeoutMs = 30000)
{
    RunResult r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline RunResult run(const QString &program, const QStringList &args, int timeoutMs = 30000,
                     const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    return waitForResult(p, timeoutMs);
}

} // namespace kesta::test
