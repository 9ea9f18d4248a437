#pragma once
// The device link set up as the app sets it up (one link session), on the
// ports of an in-process simulated site, with a log and the device tree.

#include "devicetreemodel.h"
#include "linksession.h"
#include "recordinglog.h"
#include "simharness.h"

namespace kesta::test {

struct SimLink
{
    explicit SimLink(const QString &site)
        : sim(site)
    {
    }

    // Starts the simulator and registers every adapter that answers; false
    // when the simulator could not start. `registered` tells how many answered.
    bool start()
    {
        if (!sim.start())
            return false;
        ports.setPorts(sim.ports());
        // A probe waits 100 ms for the answer, as the app does; on a loaded
        // machine (sanitizers, parallel builds) the simulator may miss that,
        // so ports that did not answer are asked twice more.
        registered = session.connectAdapters();
        for (int attempt = 0; attempt < 2 && registered < sim.ports().size(); ++attempt)
            registered += session.connectAdapters();
        return true;
    }

    // Payloads an adapter got since the last clear, without framing and
    // routing element.
    QStringList payloads(quint32 adapter) const
    {
        QStringList out;
        for (const QString &f : sim.received(adapter)) {
            QString p = f.mid(4, f.size() - 6);
            if (p.mid(4, 4) == QLatin1String("FD04"))
                p.remove(4, 12);
            out << p;
        }
        return out;
    }

    sim::SimHarness sim;
    RecordingLog log;
    LinkSession session{&log, QStringList()};
    FixedPortEnumerator &ports = *session.givenPorts();
    ComExchange &ex = session.exchange();
    Discovery &disc = session.discovery();
    DeviceRegistry &devices = session.registry();
    DeviceTreeModel reg{&devices, &disc};
    int registered = 0;
};

} // namespace kesta::test
