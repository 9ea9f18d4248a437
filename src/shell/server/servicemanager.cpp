/*
 * Asks systemd over D-Bus whether a unit runs and stops it. isRunning finds the unit's object path
 * with GetUnit, then reads its ActiveState through the Properties interface; both are blocking
 * calls limited to m_callTimeout. stop finds the path the same way, then sends an asynchronous
 * Stop that may wait for a password prompt. Once that Stop is accepted, it polls ActiveState on
 * single-shot timers until the unit is down or a deadline passes, and ends with one stopFinished.
 * m_error is cleared when each public call begins and is set by whichever step fails, so lastError
 * describes the latest call.
 */
#include "servicemanager.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTimer>

namespace kesta {

namespace {

const QString kService = QStringLiteral("org.freedesktop.systemd1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kManagerIface = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString kUnitIface = QStringLiteral("org.freedesktop.systemd1.Unit");
const QString kPropsIface = QStringLiteral("org.freedesktop.DBus.Properties");

// How long the stop request may wait for its answer (the operator may be
// asked for a password first).
constexpr int kStopCallTimeoutMs = 120000;

// Joins the D-Bus error name and error message into the text that lastError reports.
QString describe(const QDBusMessage &reply)
{
    return reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
}

} // namespace

SystemdServiceManager::SystemdServiceManager(const QString &unit)
    : SystemdServiceManager(unit, QDBusConnection::systemBus())
{
}

SystemdServiceManager::SystemdServiceManager(const QString &unit, const QDBusConnection &bus)
    : m_unit(unitName(unit))
    , m_bus(bus)
{
}

// Trims the setting and takes any name that contains a dot as complete: "srv" becomes
// "srv.service", while "srv.timer" is left as it is.
QString SystemdServiceManager::unitName(const QString &setting)
{
    const QString name = setting.trimmed();
    return name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".service");
}

// The deadline is armed from m_stopTimeout only when a Stop answer arrives, and each poll reads
// m_pollInterval again, so new values also apply to a stop that is already under way.
void SystemdServiceManager::setStopPolling(int intervalMs, int timeoutMs)
{
    m_pollInterval = intervalMs;
    m_stopTimeout = timeoutMs;
}

std::optional<QString> SystemdServiceManager::unitPath()
{
    // Checked first so that m_error names the bus problem instead of a failed call.
    if (!m_bus.isConnected()) {
        m_error = QStringLiteral("no system bus: ") + m_bus.lastError().message();
        return std::nullopt;
    }
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kManagerPath, kManagerIface, QStringLiteral("GetUnit"));
    msg << m_unit;
    const QDBusMessage reply = m_bus.call(msg, QDBus::Block, m_callTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        m_error = describe(reply);
        return std::nullopt;
    }
    // The first reply argument is the unit's object path; an empty path cannot be queried further,
    // so it counts as a failure.
    const QString path = qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
    if (path.isEmpty()) {
        m_error = QStringLiteral("GetUnit returned no object path");
        return std::nullopt;
    }
    return path;
}

std::optional<QString> SystemdServiceManager::activeState(const QString &path)
{
    // Properties.Get returns the value wrapped in a D-Bus variant, which is unwrapped below before
    // its type is checked.
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, path, kPropsIface, QStringLiteral("Get"));
    msg << kUnitIface << QStringLiteral("ActiveState");
    const QDBusMessage reply = m_bus.call(msg, QDBus::Block, m_callTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        m_error = describe(reply);
        return std::nullopt;
    }
    const QVariant v = qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
    if (v.typeId() != QMetaType::QString) {
        m_error = QStringLiteral("ActiveState is not a string");
        return std::nullopt;
    }
    return v.toString();
}

bool SystemdServiceManager::isRunning()
{
    m_error.clear();
    const auto path = unitPath();
    if (!path)
        return false;
    const auto state = activeState(*path);
    // Only "active" counts as running; states such as activating or deactivating, and any failed
    // query, give false.
    return state && *state == QLatin1String("active");
}

void SystemdServiceManager::stop()
{
    m_error.clear();
    const auto path = unitPath();
    if (!path) {
        // Failing to find the unit ends the stop at once, so the caller still gets its one signal.
        emit stopFinished(StopResult::NotStopped);
        return;
    }

    QDBusMessage msg = QDBusMessage::createMethodCall(kService, *path, kUnitIface, QStringLiteral("Stop"));
    msg << QStringLiteral("replace");
    // Lets a desktop authentication agent ask for the password; the answer
    // comes when the operator is done.
    msg.setInteractiveAuthorizationAllowed(true);
    // The watcher is parented to the manager, so destroying the manager before the answer arrives
    // also drops the handler.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(msg, kStopCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, unit = *path] {
        // deleteLater defers the deletion until after this handler returns, so the reply can still
        // be read below.
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (reply.type() != QDBusMessage::ReplyMessage) {
            m_error = describe(reply);
            emit stopFinished(StopResult::Refused);
            return;
        }
        // The deadline starts only after the Stop was accepted, so time spent at the password
        // prompt does not count against m_stopTimeout.
        m_stopDeadline = QDeadlineTimer(m_stopTimeout);
        checkStopped(unit);
    });
}

void SystemdServiceManager::checkStopped(const QString &path)
{
    const auto state = activeState(path);
    if (!state) {
        emit stopFinished(StopResult::NotStopped);
        return;
    }
    // A failed unit is down too, so it counts as stopped.
    if (*state == QLatin1String("inactive") || *state == QLatin1String("failed")) {
        emit stopFinished(StopResult::Stopped);
        return;
    }
    // The deadline is tested after the state, so a unit that is down at the last look still
    // reports Stopped.
    if (m_stopDeadline.hasExpired()) {
        m_error = QStringLiteral("still %1 after %2 ms").arg(*state).arg(m_stopTimeout);
        emit stopFinished(StopResult::NotStopped);
        return;
    }
    // Using this object as the timer's context means a poll is dropped if the manager has been
    // destroyed meanwhile.
    QTimer::singleShot(m_pollInterval, this, [this, path] { checkStopped(path); });
}

} // namespace kesta
