#include "servicemanager.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace kesta {

namespace {

const QString kService = QStringLiteral("org.freedesktop.systemd1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kManagerIface = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString kUnitIface = QStringLiteral("org.freedesktop.systemd1.Unit");
const QString kPropsIface = QStringLiteral("org.freedesktop.DBus.Properties");

// The reply to msg, waited for with the event loop running.
QDBusMessage callWithLoop(const QDBusConnection &bus, const QDBusMessage &msg, int timeoutMs)
{
    QDBusPendingCallWatcher watcher(bus.asyncCall(msg, timeoutMs));
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return watcher.reply();
}

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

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

QString SystemdServiceManager::unitName(const QString &setting)
{
    const QString name = setting.trimmed();
    return name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".service");
}

void SystemdServiceManager::setStopPolling(int intervalMs, int timeoutMs)
{
    m_pollInterval = intervalMs;
    m_stopTimeout = timeoutMs;
}

std::optional<QString> SystemdServiceManager::unitPath()
{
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
    const QString path = qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
    if (path.isEmpty()) {
        m_error = QStringLiteral("GetUnit returned no object path");
        return std::nullopt;
    }
    return path;
}

std::optional<QString> SystemdServiceManager::activeState(const QString &path)
{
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
    return state && *state == QLatin1String("active");
}

ServiceManager::StopResult SystemdServiceManager::stop()
{
    m_error.clear();
    const auto path = unitPath();
    if (!path)
        return StopResult::NotStopped;

    QDBusMessage msg = QDBusMessage::createMethodCall(kService, *path, kUnitIface, QStringLiteral("Stop"));
    msg << QStringLiteral("replace");
    // Lets a desktop authentication agent ask for the password; the call then
    // waits for the operator, so the event loop keeps running meanwhile.
    msg.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply = callWithLoop(m_bus, msg, 120000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        m_error = describe(reply);
        return StopResult::Refused;
    }

    const QDeadlineTimer deadline(m_stopTimeout);
    for (;;) {
        const auto state = activeState(*path);
        if (!state)
            return StopResult::NotStopped;
        if (*state == QLatin1String("inactive") || *state == QLatin1String("failed"))
            return StopResult::Stopped;
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("still %1 after %2 ms").arg(*state).arg(m_stopTimeout);
            return StopResult::NotStopped;
        }
        pause(m_pollInterval);
    }
}

} // namespace kesta
