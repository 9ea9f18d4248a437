#pragma once
// An adapter port as the exchange sees it: frames out, bytes in, a notice
// when bytes have come, when the port fails and when it is closed. The serial
// port is one implementation (SerialLinkPort), an in-memory port for tests
// another (MemoryLinkPort).

#include <QByteArray>
#include <QObject>
#include <QString>

namespace kesta {

class LinkPort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QString name() const = 0;
    virtual bool isOpen() const = 0;
    // Writes one frame; false when the port refused it.
    virtual bool write(const QByteArray &bytes) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;
    // Takes in bytes that have come but whose notice has not been handled yet.
    virtual void pollNow() {}
    // Drops whatever waits to be read or written.
    virtual void clear() = 0;
    // Closes the port (closed() follows when it was open).
    virtual void close() = 0;

signals:
    void readyRead();
    // The port failed (the adapter was unplugged, a read or write failed).
    void errorOccurred();
    void closed();
};

} // namespace kesta
