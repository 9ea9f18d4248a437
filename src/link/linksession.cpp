/*
 * Builds the session's parts in member order, so registry, exchange and discovery each get
 * pointers to parts already made. shutDown and close then take the adapters and their ports down
 * in stages.
 */
#include "linksession.h"

#include "systemportenumerator.h"

#include "linkport.h"

namespace kesta {

namespace {

std::unique_ptr<PortEnumerator> enumeratorFor(const std::optional<QStringList> &ports)
{
    if (ports)
        return std::make_unique<FixedPortEnumerator>(*ports);
    return std::make_unique<SystemPortEnumerator>();
}

} // namespace

LinkSession::LinkSession(SysLogSink *log, std::optional<QStringList> ports, QObject *parent)
    : QObject(parent)
    , m_ports(enumeratorFor(ports))
    , m_given(ports ? static_cast<FixedPortEnumerator *>(m_ports.get()) : nullptr)
    , m_exchange(&m_registry, log)
    , m_discovery(&m_exchange, &m_registry, m_ports.get(), log)
{
}

LinkSession::~LinkSession() = default;

int LinkSession::connectAdapters()
{
    return m_discovery.probePorts(m_ports->adapterPorts());
}

void LinkSession::shutDown()
{
    stop();
    if (m_shutDown)
        return;
    m_shutDown = true;
    // The flag is already set, so later calls return before this point, and the records stay until
    // close() or the end of the session.
    if (m_exchange.isBusy())
        return; // a wait is still using the records; they go with the session
    m_exchange.matcher().dropAnswers();
    // The adapters close their ports; nothing is rebuilt any more.
    for (int i = m_registry.adapterCount() - 1; i >= 0; --i) {
        std::unique_ptr<Adapter> a = m_registry.takeAdapter(i);
        if (a->port)
            m_exchange.detachPort(a->port);
    }
}

void LinkSession::close()
{
    shutDown();
    // Closes ports of adapters still in the registry, such as those kept while a wait used them.
    for (int i = 0; i < m_registry.adapterCount(); ++i)
        if (LinkPort *port = m_registry.adapterAt(i).port; port && port->isOpen())
            port->close();
    // Ports are closed on every call, but closed() is emitted only once.
    if (m_closed)
        return;
    m_closed = true;
    emit closed();
}

} // namespace kesta
