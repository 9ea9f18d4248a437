#pragma once
// Where serial ports come from: the present adapter ports, every present
// serial port (for the connection settings), and notices when ports come and
// go. The system implementation asks the OS; tests hand in their own.

#include <QObject>
#include <QStringList>

namespace kesta {

class PortEnumerator : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Ports whose USB ids are those of an adapter (vendor 0483, product 5740 or 5744).
    virtual QStringList adapterPorts() = 0;
    // Every present serial port, for the operator to choose from.
    virtual QStringList allPorts() = 0;

signals:
    void portAdded(const QString &portName);
    void portRemoved(const QString &portName);
};

// A fixed list of ports, for tests, the simulator's demo site and the CLI.
class FixedPortEnumerator : public PortEnumerator
{
    Q_OBJECT
public:
    explicit FixedPortEnumerator(QStringList ports = {}, QObject *parent = nullptr)
        : PortEnumerator(parent), m_ports(std::move(ports)) {}
    QStringList adapterPorts() override { return m_ports; }
    QStringList allPorts() override { return m_ports; }
    void setPorts(const QStringList &ports) { m_ports = ports; }
    void add(const QString &p) { m_ports.append(p); emit portAdded(p); }
    void remove(const QString &p) { m_ports.removeAll(p); emit portRemoved(p); }

private:
    QStringList m_ports;
};

} // namespace kesta
