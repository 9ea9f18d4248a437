#pragma once
// Finds the adapters, registers each one that answers the information
// request, reads every hub's device table and the access-point modes of the
// door controllers behind it, and keeps the list current. It reports what
// changed through its signals; what the program does about it (rebuild the
// device trees, read a lone device's configuration) is the shell's business.

#include "comexchange.h"
#include "portenumerator.h"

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

    Discovery(ComExchange *exchange, PortEnumerator *ports, SysLogSink *log, QObject *parent = nullptr);

    // Connection mode (not saved between runs) and the port it names in modes 1 and 2.
    void setConnectMode(ConnectMode mode, const QString &portname = {});
    ConnectMode connectmode() const { return m_mode; }
    QString chosenPort() const { return m_port; }

    QTimer &ScanCOMTimer() { return m_scanTimer; }
    QTimer &updatedvslist() { return m_refreshTimer; }
    PortEnumerator *enumerator() const { return m_enum; }

    bool iscomconnect(const QString &portname) const;
    // One scan (ScanCOMTimer). Deferred while an exchange waits.
    void scan();
    // Probes the given ports now (no timer handling); returns the number registered.
    int probePorts(const QStringList &names);
    void onAfterOpen(QSerialPort *port);
    void readdevicetable(TComConnect *rec);
    // Reads the table of every hub whose table is stale (updatetable 1).
    void readStaleTables();
    // The device-list refresh after a hub's notice (updatedvslist timer).
    void refreshDeviceLists();
    // After an adapter has gone: the new adapter count and a rebuild (not while closing).
    void afterRemoval();
    // Removal path for a vanished port.
    void removePort(const QString &portname);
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

    void setClosing(bool closing) { m_closing = closing; }
    bool closing() const { return m_closing; }


    // Why a port could not be opened, in the operator's words: another
    // program holds it, no permission (with the dialout hint), not there,
    // not a serial port.
    static QString openFailureText(const QString &portname, int serialPortError, const QString &errorString);

signals:
    void adapterCountChanged(int count);
    // The adapters or the devices behind them changed (registration, removal,
    // a hub's new table); the device lists are to be rebuilt.
    void devicesChanged();
    // An adapter has been registered and the device lists rebuilt.
    void adapterRegistered(quint32 serial);
    // An adapter has gone from portname and the device lists have been
    // rebuilt (not while closing).
    void adapterRemoved(quint32 serial, const QString &portname);

private:
    // Logs, in the warning colour, why a port was passed over; once per port
    // and reason (a port that then registers is forgotten).
    void passOver(const QString &portname, const QString &why);
    void onPortLost(QSerialPort *port);
    void processRemovals();
    void removeRecordAt(int index);
    void runDeferred();

    ComExchange *m_ex;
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
