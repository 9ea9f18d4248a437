// In-process device simulator for tests and benchmarks.
//
// The harness runs a whole simulated site (adapters on pseudo-terminals and
// the devices behind them) in its own thread, so the application side can
// keep running on the caller's thread and talk to the slave pty paths just
// like to real USB–CAN adapters.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

namespace kesta::sim {

class SimHarnessPrivate;

class SimHarness {  // runs a simulator in its own QThread
public:
    explicit SimHarness(const QString &siteText);
    ~SimHarness();                        // stops the thread, closes the ptys

    SimHarness(const SimHarness &) = delete;
    SimHarness &operator=(const SimHarness &) = delete;

    bool start();                         // false when the site text is invalid or ptys can't be opened
    QString errorString() const;          // why start() failed
    QStringList ports() const;            // slave pty paths, one per adapter, in site order
    QString portOf(quint32 adapterSerial) const;
    QString command(const QString &line); // runs one control line in the simulator's thread; returns its reply
    QStringList received(quint32 adapterSerial) const;  // frames received so far (HexText, whole frames)
    void clearReceived();
    static QString demoSite();

private:
    std::unique_ptr<SimHarnessPrivate> d;
};

}  // namespace kesta::sim
