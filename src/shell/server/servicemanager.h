#pragma once
// The maker's access-control server holds the same adapters as this program;
// at start the shell asks whether it runs and may offer to stop it. On Linux
// it is a systemd unit, asked over D-Bus on the system bus.

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <optional>

namespace kesta {

class ServiceManager : public QObject
{
    Q_OBJECT
public:
    enum class StopResult {
        Stopped,    // the unit is inactive (or failed) now
        Refused,    // the stop request was answered with an error (no rights, ...)
        NotStopped, // no answer, no such unit, or still not down after the time-out
    };
    Q_ENUM(StopResult)

    virtual ~ServiceManager() = default;
    // True exactly when the server is up; any failure counts as not running.
    virtual bool isRunning() = 0;
    // Asks the server to stop; stopFinished follows once it is down or the
    // wait has given up (at once when the request could not be made). The
    // program goes on meanwhile: a desktop authentication agent may ask the
    // operator for a password first.
    virtual void stop() = 0;
    // Why the last call failed, for the log ("" after success).
    virtual QString lastError() const = 0;

signals:
    void stopFinished(kesta::ServiceManager::StopResult result);
};

class SystemdServiceManager : public ServiceManager
{
public:
    // unit: as in the settings; ".service" is added when it has no dot.
    // Uses the system bus.
    explicit SystemdServiceManager(const QString &unit);
    // Uses the given connection (tests, or a bus other than the system bus).
    SystemdServiceManager(const QString &unit, const QDBusConnection &bus);

    static QString unitName(const QString &setting);
    QString unit() const { return m_unit; }

    bool isRunning() override;
    void stop() override;
    QString lastError() const override { return m_error; }

    // Waiting for the stop: poll step and give-up time, in ms.
    void setStopPolling(int intervalMs, int timeoutMs);

private:
    std::optional<QString> unitPath();
    std::optional<QString> activeState(const QString &path);
    // One look at the unit after the stop was accepted: finished, or another
    // look after the poll step.
    void checkStopped(const QString &path);

    QString m_unit;
    QDBusConnection m_bus;
    QString m_error;
    // Time-out of one query (GetUnit, ActiveState), in ms.
    int m_callTimeout = 3000;
    int m_pollInterval = 200;
    int m_stopTimeout = 30000;
    QDeadlineTimer m_stopDeadline;
};

} // namespace kesta
