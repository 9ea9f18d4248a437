/*
 * Serves a fake systemd on a private D-Bus bus for tests: one virtual object under
 * /org/freedesktop/systemd1 answers Manager.GetUnit, the Unit ActiveState property and Unit.Stop
 * for the units a test has set. After start, handleMessage runs on the fake's own thread, while
 * tests call setUnit, clearUnits and calls() from theirs. m_mutex guards m_units and m_calls
 * across both threads. A Stop turns a unit "deactivating", and a later ActiveState read after its
 * delay turns it "inactive", unless the unit refuses or hangs.
 */
#include "fakesystemd.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMutexLocker>

namespace {
const QString kRoot = QStringLiteral("/org/freedesktop/systemd1");
}

FakeSystemd::FakeSystemd()
{
    // The thread runs its event loop from construction on, so start can move the object there and
    // calls are served while the main thread blocks in a D-Bus call.
    m_thread.start();
}

FakeSystemd::~FakeSystemd()
{
    // Registrations and the named connection are dropped first; then the serving thread is asked
    // to quit and is joined, so it has ended before m_thread is destroyed.
    QDBusConnection bus(m_connName);
    if (bus.isConnected()) {
        bus.unregisterObject(kRoot, QDBusConnection::UnregisterTree);
        bus.unregisterService(QStringLiteral("org.freedesktop.systemd1"));
    }
    QDBusConnection::disconnectFromBus(m_connName);
    m_thread.quit();
    m_thread.wait();
}

bool FakeSystemd::start(const QString &address)
{
    // The connection is named m_connName so the destructor can find it again. SubPath registration
    // lets every path below the root, such as unit paths, reach handleMessage. The && chain stops
    // at the first step that fails.
    QDBusConnection bus = QDBusConnection::connectToBus(address, m_connName);
    const bool ok = bus.isConnected() && bus.registerVirtualObject(kRoot, this, QDBusConnection::SubPath)
                    && bus.registerService(QStringLiteral("org.freedesktop.systemd1"));
    // Calls are served on the fake's own thread from now on.
    moveToThread(&m_thread);
    return ok;
}

// Example: "TAVServer.service" keeps its letters and its dot (0x2e) becomes "_2e", giving
// /org/freedesktop/systemd1/unit/TAVServer_2eservice. Escaping works on UTF-8 bytes, and uchar(c)
// keeps a byte above 0x7f, such as 0xd0, positive so it prints as "_d0".
QString FakeSystemd::unitPath(const QString &name)
{
    // systemd's escaping: every byte but [A-Za-z0-9] becomes _xx.
    QString out = kRoot + QStringLiteral("/unit/");
    for (const char c : name.toUtf8()) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += QLatin1Char(c);
        else
            out += QStringLiteral("_%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    }
    return out;
}

// Replaces any unit of that name, so a restated unit starts with stopping cleared.
void FakeSystemd::setUnit(const QString &name, const QString &state, OnStop onStop, int stopDelayMs)
{
    QMutexLocker lock(&m_mutex);
    Unit u;
    u.state = state;
    u.onStop = onStop;
    u.stopDelayMs = stopDelayMs;
    m_units.insert(name, u);
}

void FakeSystemd::clearUnits()
{
    // The call log is cleared together with the units.
    QMutexLocker lock(&m_mutex);
    m_units.clear();
    m_calls.clear();
}

QStringList FakeSystemd::calls() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

// The stop delay is checked only when the state is read: with 300 ms, a read after 299 ms gives
// "deactivating" and a read after 300 ms turns the unit "inactive" for good. A Hangs unit stays
// "deactivating". The non-const reference lets the change persist.
QString FakeSystemd::stateOf(Unit &u) const
{
    if (u.stopping && u.onStop == OnStop::Stops && u.since.elapsed() >= u.stopDelayMs) {
        u.stopping = false;
        u.state = QStringLiteral("inactive");
    }
    return u.stopping ? QStringLiteral("deactivating") : u.state;
}

// No introspection data is offered.
QString FakeSystemd::introspect(const QString &) const
{
    return QString();
}

bool FakeSystemd::handleMessage(const QDBusMessage &msg, const QDBusConnection &connection)
{
    // The lock is held for the whole reply, because test code may call setUnit or calls() from
    // another thread meanwhile.
    QMutexLocker lock(&m_mutex);
    const QString path = msg.path();
    const QString member = msg.member();
    const QVariantList args = msg.arguments();

    if (path == kRoot && msg.interface() == QLatin1String("org.freedesktop.systemd1.Manager") && member == QLatin1String("GetUnit")) {
        const QString name = args.value(0).toString();
        // The call is logged before the lookup, so calls() also lists names that were not found.
        m_calls << QStringLiteral("GetUnit ") + name;
        if (!m_units.contains(name)) {
            connection.send(msg.createErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"),
                                                 QStringLiteral("Unit %1 not loaded.").arg(name)));
            return true;
        }
        connection.send(msg.createReply(QVariant::fromValue(QDBusObjectPath(unitPath(name)))));
        return true;
    }

    Unit *unit = nullptr;
    // Finds the unit whose escaped path equals the message path. For the root path or a job path
    // no unit is found, and the message is left unhandled.
    for (auto it = m_units.begin(); it != m_units.end(); ++it)
        if (unitPath(it.key()) == path)
            unit = &it.value();
    if (!unit)
        return false;

    if (msg.interface() == QLatin1String("org.freedesktop.DBus.Properties") && member == QLatin1String("Get")
        && args.value(0).toString() == QLatin1String("org.freedesktop.systemd1.Unit")
        && args.value(1).toString() == QLatin1String("ActiveState")) {
        // Only a Get of org.freedesktop.systemd1.Unit's ActiveState is answered, with the state
        // wrapped in a D-Bus variant.
        connection.send(msg.createReply(QVariant::fromValue(QDBusVariant(stateOf(*unit)))));
        return true;
    }
    if (msg.interface() == QLatin1String("org.freedesktop.systemd1.Unit") && member == QLatin1String("Stop")) {
        // The first argument of Stop, the mode, is what gets logged.
        m_calls << QStringLiteral("Stop ") + args.value(0).toString();
        if (unit->onStop == OnStop::Refuses) {
            connection.send(msg.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                                 QStringLiteral("Access denied")));
            return true;
        }
        // A stop restarts the timer even if the unit was already stopping; the reply is always the
        // same job path.
        unit->stopping = true;
        unit->since.start();
        connection.send(msg.createReply(QVariant::fromValue(QDBusObjectPath(kRoot + QStringLiteral("/job/1")))));
        return true;
    }
    return false;
}
