#pragma once
// A whole simulated site: its adapters on pseudo-terminals, the devices
// behind them, and the control language that drives them (sim/README.md).
// Lives in one thread; everything runs from that thread's event loop.

#include "simsite.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

#include <memory>
#include <vector>

namespace kesta::sim {

class SimAdapter;
class SimDevice;
class SimRecorder;

class Simulator : public QObject
{
    Q_OBJECT
public:
    explicit Simulator(SimRecorder *recorder, QObject *parent = nullptr);
    ~Simulator() override;

    // Builds the site and opens one pty per adapter.
    bool load(const SimSite &site, QString *error);

    // Runs one control line; the reply is "ok" or "error: …", after any data
    // lines, joined by '\n'.
    QString command(const QString &line);

    // Plausible events every `ms` milliseconds (0 switches them off).
    void setEventInterval(int ms);

    const std::vector<std::unique_ptr<SimAdapter>> &adapters() const { return m_adapters; }

    static QString demoSite();

signals:
    void quitRequested();

private:
    struct Stream
    {
        quint32 serial = 0;
        quint16 code = 0;
        double rate = 0;
        QElapsedTimer clock;
        qint64 sent = 0;
    };
    struct Found
    {
        SimAdapter *adapter = nullptr;
        SimDevice *device = nullptr;
    };

    Found find(quint32 serial) const;
    SimAdapter *adapterOf(const QString &word, QString *error) const;
    Found deviceOf(const QString &word, QString *error) const;

    QString cmdEvent(const QStringList &w);
    QString cmdNotice(const QStringList &w);
    QString cmdAdd(const QStringList &w);
    QString cmdRemove(const QStringList &w);
    QString cmdBurst(const QStringList &w);
    QString cmdStream(const QStringList &w);
    QString cmdState(const QStringList &w);
    QString cmdSet(const QStringList &w);
    QString cmdList() const;
    QString cmdAdapterFault(const QStringList &w);
    QString cmdDeviceFault(const QStringList &w);

    bool sendEvent(const Found &f, quint16 code, std::optional<quint64> key,
                   std::optional<quint8> ap, std::optional<quint16> type, bool bulk);
    void sendNotice(SimAdapter *hub);
    void randomEvent();
    void streamTick();

    SimRecorder *m_recorder;
    std::vector<std::unique_ptr<SimAdapter>> m_adapters;
    QTimer m_eventTimer;
    QTimer m_streamTimer;
    std::vector<Stream> m_streams;
    QRandomGenerator m_random {20261214};
};

} // namespace kesta::sim
