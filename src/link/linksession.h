#pragma once
// The device link of one run, assembled in one place for the app, the
// command-line tool, the tests and the benchmarks: where the adapter ports
// come from (the given ones, or the system's adapters), the command exchange,
// discovery and the device registry. close() ends the run's use of the
// adapters at once: every port closed, and with it its lock file.

#include "comexchange.h"
#include "deviceregistry.h"
#include "discovery.h"
#include "portenumerator.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

namespace kesta {

class LinkSession : public QObject
{
    Q_OBJECT
public:
    // ports: the adapter ports to use (the demo site, --port, a test's
    // simulator), or nullopt for the system's adapters, found by their USB ids.
    explicit LinkSession(SysLogSink *log, std::optional<QStringList> ports = std::nullopt, QObject *parent = nullptr);
    ~LinkSession() override;

    LinkSession(const LinkSession &) = delete;
    LinkSession &operator=(const LinkSession &) = delete;

    ComExchange &exchange() { return m_exchange; }
    Discovery &discovery() { return m_discovery; }
    DeviceRegistry &registry() { return m_registry; }
    PortEnumerator &ports() { return *m_ports; }
    // The given port list (tests add and remove ports on it); null for the
    // system's adapters.
    FixedPortEnumerator *givenPorts() const { return m_given; }

    // Probes the adapter ports now and registers every adapter that answers
    // (hub tables and access-point modes read); returns how many registered.
    int connectAdapters();
    // The periodic scan that finds adapters as they come and go.
    void startScanning() { m_discovery.startScanning(); }
    void stopScanning() { m_discovery.stopScanning(); }

    // No more scans, refreshes or rebuilds.
    void stop() { m_discovery.stop(); }
    // stop(), and the port records are let go (their ports closed) unless a
    // wait still uses them: then they stay until close() or the end of the
    // session. Once per session.
    void shutDown();
    // shutDown(), and every port still open is closed, also one an
    // operation still waits on. Emits closed() the first time.
    void close();
    bool isClosed() const { return m_closed; }

signals:
    // close() has closed every port.
    void closed();

private:
    std::unique_ptr<PortEnumerator> m_ports;
    FixedPortEnumerator *m_given = nullptr;
    DeviceRegistry m_registry;
    ComExchange m_exchange;
    Discovery m_discovery;
    bool m_shutDown = false;
    bool m_closed = false;
};

} // namespace kesta
