#pragma once
// A simulated site in a child process (kestacan-sim --demo): started before
// the main window, its adapter ports are scanned instead of the system's.

#include <QProcess>
#include <optional>
#include <QStringList>

namespace kesta {

class DemoSite
{
public:
    DemoSite() = default;
    ~DemoSite();
    DemoSite(const DemoSite &) = delete;
    DemoSite &operator=(const DemoSite &) = delete;

    // kestacan-sim next to the given program, else on PATH, else the
    // fallback (the build tree's simulator); empty when none.
    static QString findSimulator(const QString &programDir, const QString &fallback = QString());

    // Starts the simulator and reads its "port SERIAL PATH" lines up to
    // "ready". False (with errorString) when it can't start or says nothing
    // useful within timeoutMs.
    bool start(const QString &program, const QStringList &args, int timeoutMs = 10000);
    void stop();

    QStringList ports() const { return m_ports; }
    QString errorString() const { return m_error; }

    // One line of the simulator's start-up output: the port path of a
    // "port SERIAL PATH" line, or nullopt.
    static std::optional<QString> portOfLine(const QString &line);

private:
    QProcess m_proc;
    QStringList m_ports;
    QString m_error;
};

} // namespace kesta
