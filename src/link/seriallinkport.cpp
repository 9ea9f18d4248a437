/*
 * Presents a named serial port as a LinkPort, set up as 115200 8N1 with no flow control. The
 * port's readyRead is passed straight on. Read, resource and write errors become errorOccurred.
 * write tries a direct ::write on the port's descriptor while the port's own queue is empty, and
 * hands any unwritten rest to QSerialPort's buffered write. close emits closed only for a port
 * that was open.
 */
#include "seriallinkport.h"

#include <cerrno>
#include <unistd.h>

namespace kesta {

SerialLinkPort::SerialLinkPort(const QString &portName, QObject *parent)
    : LinkPort(parent)
    , m_port(portName)
{
    m_port.setBaudRate(115200);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    connect(&m_port, &QSerialPort::readyRead, this, &LinkPort::readyRead);
    // Other port errors, such as a failed open or a timeout, are not forwarded as errorOccurred. A
    // failed open reaches the caller through open()'s result and error().
    connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ReadError || e == QSerialPort::ResourceError || e == QSerialPort::WriteError)
            emit errorOccurred();
    });
}

SerialLinkPort::~SerialLinkPort() = default;

bool SerialLinkPort::open()
{
    return m_port.open(QIODevice::ReadWrite);
}

bool SerialLinkPort::write(const QByteArray &bytes)
{
    // Straight to the device when nothing is queued in the port: the frame
    // leaves now, and no write notification has to come round the event loop.
    if (m_port.bytesToWrite() == 0 && m_port.handle() >= 0) {
        const ssize_t n = ::write(m_port.handle(), bytes.constData(), size_t(bytes.size()));
        if (n == bytes.size())
            return true;
        // EAGAIN or EINTR means nothing was written, so the whole frame falls through to the
        // buffered write below.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // Partial write: only the rest is queued. For example, if 6 of 10 bytes went out, the 4
        // bytes from offset 6 are queued.
        if (n > 0)
            return m_port.write(bytes.constData() + n, bytes.size() - n) >= 0;
    }
    if (m_port.write(bytes) < 0)
        return false;
    m_port.flush();
    return true;
}

void SerialLinkPort::pollNow()
{
    if (m_port.isOpen())
        m_port.waitForReadyRead(0);
}

void SerialLinkPort::close()
{
    // Closing an already closed port does nothing, so closed is emitted once per open.
    if (!m_port.isOpen())
        return;
    m_port.close();
    emit closed();
}

} // namespace kesta
