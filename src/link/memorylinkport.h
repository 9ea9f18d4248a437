#pragma once
// A link port in memory, for tests where the wire is not the point: the test
// feeds the bytes a device would send, sees the frames written, makes the
// port fail or lets writes stall (accepted, never delivered).

#include "linkport.h"

#include <QByteArrayList>

namespace kesta {

class MemoryLinkPort : public LinkPort
{
    Q_OBJECT
public:
    explicit MemoryLinkPort(const QString &portName = QStringLiteral("memory"), QObject *parent = nullptr);

    // Bytes from the device; announced once control is back in the event loop.
    void feed(const QByteArray &bytes);
    // The port fails as an unplugged adapter's does.
    void injectError() { emit errorOccurred(); }
    // While stalled, writes are accepted but never delivered.
    void setWritesStalled(bool stalled) { m_stalled = stalled; }
    // Frames delivered so far.
    QByteArrayList written() const { return m_written; }

    QString name() const override { return m_name; }
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray &bytes) override;
    qint64 bytesAvailable() const override { return m_input.size(); }
    QByteArray readAll() override;
    void clear() override { m_input.clear(); }
    void close() override;

signals:
    // A frame was delivered to the device side.
    void delivered(const QByteArray &bytes);

private:
    bool m_open = true;
    bool m_stalled = false;
    QString m_name;
    QByteArray m_input;     // not read yet
    QByteArrayList m_written;
};

} // namespace kesta
