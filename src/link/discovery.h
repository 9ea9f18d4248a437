#pragma once
// Finds the adapters, registers each one that answers the information
// request, reads every hub's device table and the access-point modes of the
// door controllers behind it, and keeps the list current. It reports what
// changed through its signals; what the program does about it (rebuild the
// device trees, read a lone device's configuration) is the shell's business.

#include "comexchange.h"
#include "deviceregistry.h"
#include "portenumerator.h"
#include "seriallinkport.h"

#include <QObject>
#include <QHash>
#include <QTimer>

namespace kesta {

class Discovery : public QObject
{
    Q_OBJECT
public:
    enum class ConnectMode { Auto = 0, FromList = 1, Manual = 2 };

    static constexpr int kScanMs = 1000;
    static constexpr int kScanAfterArrivalMs = 3000;
    static constexpr int kRefreshMs = 300;
    static constexpr int kProbeMs = 100;
    static constexpr int kModeQuestionMs = 200;
    static constexpr int kTableMs = 2000;

    Discovery(ComExchange *exchange, DeviceRegistry *registry, PortEnumerator *ports, SysLogSink *log,
              QObject *parent = nullptr);

    // Connection mode (not saved between runs) and the port it names in modes 1 and 2.
    void setConnectMode(ConnectMode mode, const QString &portName = {});
    ConnectMode connectMode() const { return m_mode; }
    QString chosenPort() const { return m_port; }

    PortEnumerator *enumerator() const { return m_enum; }

    // True when an adapter is registered on this port.
    bool isConnected(const QString &portName) const;
    // One scan of the ports the connection mode names. Deferred while an
    // exchange waits.
    void scan();
    // Probes the given ports now (no timer handling); returns the number registered.
    int probePorts(const QStringList &names);
    // Opens one port, asks what is behind it and registers the adapter that
    // answers; false when the port was passed over (the log says why).
    bool probe(const QString &portName);
    // Reads a hub's device table and asks each door controller in it for its
    // access-point mode. The adapter may go while the reads wait; it is
    // looked up again by its serial after each.
    void readDeviceTable(const Adapter &hub);
    // Reads the table of every hub whose table is stale.
    void readStaleTables();
    // Removal path for a vanished port.
    void removePort(const QString &portName);
    // Rebuild of the device lists: stale hub tables are read, then
    // devicesChanged is emitted.
    void rebuild();

    // The periodic adapter scan (every kScanMs, a scan while an exchange
    // waits is deferred).
    void startScanning() { m_scanTimer.start(); }
    void stopScanning() { m_scanTimer.stop(); }
    bool scanning() const { return m_scanTimer.isActive(); }
    // Closing: no more scans, device-list refreshes or rebuilds after a
    // removal.
    void stop()
    {
        m_closing = true;
        m_scanTimer.stop();
        m_refreshTimer.stop();
    }
    bool closing() const { return m_closing; }


    // Why a port could not be opened, in the operator's words: another
    // program holds it, no permission (with the dialout hint), not there,
    // not a serial port.
    static QString openFailureText(const QString &portName, int serialPortError, const QString &errorString);

signals:
    void adapterCountChanged(int count);
    // The adapters or the devices behind them changed (registration, removal,
    // a hub's new table); the device lists are to be rebuilt.
    void devicesChanged();
    // An adapter has been registered and the device lists rebuilt.
    void adapterRegistered(quint32 serial);
    // An adapter has gone from portName and the device lists have been
    // rebuilt (not while closing).
    void adapterRemoved(quint32 serial, const QString &portName);

private:
    // The steps of a probe.
    SerialLinkPort *openPort(const QString &portName);
    // Sends the information request and waits for the answer; nullopt when
    // none came (the log says why).
    std::optional<TagList> askInformation(LinkPort *port, const QString &portName);
    // The adapter the information answer describes, or null when it is none.
    std::unique_ptr<Adapter> adapterFromAnswer(const QString &portName, const TagList &info);
    void registerAdapter(std::unique_ptr<Adapter> adapter, LinkPort *port, const TagList &info);
    // Drops a port that was passed over.
    void dropPort(LinkPort *port);
    // Asks a door controller behind a hub for its access-point mode.
    void askAccessPointMode(quint32 hubSerial, quint32 deviceSerial);

    // The device-list refresh after a hub's notice.
    void refreshDeviceLists();
    // After an adapter has gone: the new adapter count and a rebuild (not while closing).
    void afterRemoval();
    // Logs, in the warning colour, why a port was passed over; once per port
    // and reason (a port that then registers is forgotten).
    void passOver(const QString &portName, const QString &why);
    void onPortLost(LinkPort *port);
    void processRemovals();
    void removeRecordAt(int index);
    void runDeferred();

    ComExchange *m_ex;
    DeviceRegistry *m_registry;
    PortEnumerator *m_enum;
    SysLogSink *m_log;
    ConnectMode m_mode = ConnectMode::Auto;
    QString m_port;
    QTimer m_scanTimer;
    QTimer m_refreshTimer;
    bool m_closing = false;
    bool m_scanDeferred = false;
    bool m_refreshDeferred = false;
    QStringList m_pendingRemovals;
    // Port name -> the last message saying why it was passed over.
    QHash<QString, QString> m_passedOver;
};

} // namespace kesta
