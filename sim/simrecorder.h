#pragma once
// What the simulator shares with other threads: the pty path of every adapter
// and every frame each adapter has received. All members are thread-safe.

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace kesta::sim {

class SimRecorder
{
public:
    void addAdapter(quint32 adapter);               // fixes the site order
    void setPort(quint32 adapter, const QString &path);
    QStringList ports() const;                      // in site order
    QString portOf(quint32 adapter) const;

    void record(quint32 adapter, const QString &frameHex);
    QStringList received(quint32 adapter) const;
    void clear();

private:
    mutable QMutex m_mutex;
    QList<quint32> m_order;
    QHash<quint32, QString> m_ports;
    QHash<quint32, QStringList> m_frames;
};

} // namespace kesta::sim
