/*
 * Holds, behind one mutex, the adapter order, each adapter's pty path and the hex frames each
 * adapter has received, so one thread can record while others query. Getters return values rather
 * than references, so nothing a caller holds is touched by later writes.
 */
#include "simrecorder.h"

#include <QMutexLocker>

namespace kesta::sim {

void SimRecorder::addAdapter(quint32 adapter)
{
    QMutexLocker lock(&m_mutex);
    // A repeated adapter keeps its first position.
    if (!m_order.contains(adapter))
        m_order.append(adapter);
}

void SimRecorder::setPort(quint32 adapter, const QString &path)
{
    QMutexLocker lock(&m_mutex);
    m_ports.insert(adapter, path);
}

QStringList SimRecorder::ports() const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (quint32 a : m_order)
        out << m_ports.value(a);
    return out;
}

QString SimRecorder::portOf(quint32 adapter) const
{
    QMutexLocker lock(&m_mutex);
    return m_ports.value(adapter);
}

void SimRecorder::record(quint32 adapter, const QString &frameHex)
{
    QMutexLocker lock(&m_mutex);
    // Frames are appended per adapter in the order they arrive.
    m_frames[adapter].append(frameHex);
}

QStringList SimRecorder::received(quint32 adapter) const
{
    QMutexLocker lock(&m_mutex);
    return m_frames.value(adapter);
}

void SimRecorder::clear()
{
    QMutexLocker lock(&m_mutex);
    // Only frames are cleared; adapter order and ports stay.
    m_frames.clear();
}

} // namespace kesta::sim
