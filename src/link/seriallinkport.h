#pragma once
// The adapter's serial port (115200 8N1, no flow control) as a link port.

#include "linkport.h"

#include <QSerialPort>

namespace kesta {

class SerialLinkPort : public LinkPort
{
    Q_OBJECT
public:
    explicit SerialLinkPort(const QString &portName, QObject *parent = nullptr);
    ~SerialLinkPort() override;

    // False when the port could not be opened: error() and errorString() say why.
    bool open();
    QSerialPort::SerialPortError error() const { return m_port.error(); }
    QString errorString() const { return m_port.errorString(); }

    QString name() const override { return m_port.portName(); }
    bool isOpen() const override { return m_port.isOpen(); }
    bool write(const QByteArray &bytes) override;
    qint64 bytesAvailable() const override { return m_port.bytesAvailable(); }
    QByteArray readAll() override { return m_port.readAll(); }
    void pollNow() override;
    void clear() override { m_port.clear(); }
    void close() override;

private:
    QSerialPort m_port;
};

} // namespace kesta
