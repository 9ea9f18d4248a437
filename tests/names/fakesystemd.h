#pragma once
// A small stand-in for systemd's D-Bus API on a private bus: the Manager's
// GetUnit and, per unit, the ActiveState property and the Stop method.
// Its object lives in a thread of its own, so the code under test may make
// blocking calls from the main thread.

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QStringList>
#include <QThread>

class FakeSystemd : public QDBusVirtualObject
{
    Q_OBJECT
public:
    enum class OnStop {
        Stops,   // "deactivating", then "inactive" after stopDelayMs
        Refuses, // org.freedesktop.DBus.Error.AccessDenied
        Hangs,   // stays "deactivating"
    };

    FakeSystemd();
    ~FakeSystemd() override;

    // Connects to the bus at address and takes the name org.freedesktop.systemd1.
    bool start(const QString &address);

    void setUnit(const QString &name, const QString &state, OnStop onStop = OnStop::Stops, int stopDelayMs = 300);
    void clearUnits();
    // "GetUnit NAME", "Stop MODE", in the order received.
    QStringList calls() const;

    static QString unitPath(const QString &name);

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    struct Unit
    {
        QString state;
        OnStop onStop = OnStop::Stops;
        int stopDelayMs = 300;
        bool stopping = false;
        QElapsedTimer since;
    };
    QString stateOf(Unit &u) const;

    mutable QMutex m_mutex;
    QMap<QString, Unit> m_units; // by unit name
    QStringList m_calls;
    QThread m_thread;
    QString m_connName = QStringLiteral("fake-systemd");
};
