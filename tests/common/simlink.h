#pragma once
// The device link set up as the app sets it up, on the ports of an in-process
// simulated site: log, port list, exchange, discovery, the devices and the
// device tree.

#include "comexchange.h"
#include "deviceregistry.h"
#include "devicetreemodel.h"
#include "discovery.h"
#include "portenumerator.h"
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
        registered = disc.probePorts(sim.ports());
        for (int attempt = 0; attempt < 2 && registered < sim.ports().size(); ++attempt)
            registered += disc.probePorts(sim.ports());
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
    FixedPortEnumerator ports;
    ComExchange ex{&log};
    Discovery disc{&ex, &ports, &log};
    DeviceRegistry devices{&ex};
    DeviceTreeModel reg{&devices, &disc};
    int registered = 0;
};

} // namespace kesta::test
