/*
 * Holds fed input in m_input until readAll takes all of it. Delivered writes are recorded in
 * m_written. Once closed, the port refuses writes and announces no more input.
 */
#include "memorylinkport.h"

namespace kesta {

MemoryLinkPort::MemoryLinkPort(const QString &portName, QObject *parent)
    : LinkPort(parent)
    , m_name(portName)
{
}

void MemoryLinkPort::feed(const QByteArray &bytes)
{
    m_input += bytes;
    // The notice is queued, so several feeds may come before readyRead fires, and none fires if
    // the port closed meanwhile.
    QMetaObject::invokeMethod(this, [this] { if (m_open) emit readyRead(); }, Qt::QueuedConnection);
}

bool MemoryLinkPort::write(const QByteArray &bytes)
{
    if (!m_open)
        return false;
    if (m_stalled)
        return true;
    m_written << bytes;
    emit delivered(bytes);
    return true;
}

QByteArray MemoryLinkPort::readAll()
{
    return std::exchange(m_input, {});
}

void MemoryLinkPort::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_input.clear();
    emit closed();
}

} // namespace kesta
