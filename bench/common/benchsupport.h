#pragma once
// Shared by the benchmarks that drive the device link: the UI-stall meter and
// the link on a simulated site with a hub and eight door controllers.

#include "benchutil.h"
#include "devicetreemodel.h"
#include "hexcodec.h"
#include "linksession.h"
#include "simharness.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace kesta::bench {

// Gaps between ticks of a 1 ms UI timer while it runs: the longest, and a
// percentile (a busy machine shows in the longest gap, steady work in both).
class StallMeter
{
public:
    StallMeter()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 gap = m_tick.nsecsElapsed();
            m_maxGapNs = std::max(m_maxGapNs, gap);
            m_gapsNs.push_back(gap);
            m_tick.start();
        });
    }
    void start()
    {
        m_tick.start();
        m_ticker.start();
    }
    void stop() { m_ticker.stop(); }
    double maxMs() const { return m_maxGapNs / 1e6; }
    // The gap that p (0 to 1) of all gaps do not exceed.
    double percentileMs(double p)
    {
        if (m_gapsNs.empty())
            return 0;
        std::sort(m_gapsNs.begin(), m_gapsNs.end());
        return m_gapsNs[std::min(m_gapsNs.size() - 1, size_t(p * double(m_gapsNs.size())))] / 1e6;
    }

private:
    QTimer m_ticker;
    QElapsedTimer m_tick;
    qint64 m_maxGapNs = 0;
    std::vector<qint64> m_gapsNs;
};

// The device link on a simulated hub with eight door controllers
// 0012AB00 … 0012AB07.
struct StreamSite
{
    static QString siteText()
    {
        QString site = QStringLiteral("hub 00A1B2C3 name=HUB fw=1.02\n");
        for (int i = 0; i < 8; ++i)
            site += QStringLiteral("device %1 type=260 mode=1 pn=1\n").arg(serialText(0x0012AB00 + quint32(i)));
        return site;
    }

    // Starts the simulator and registers the hub; says why on failure.
    bool start()
    {
        if (!sim.start()) {
            std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.errorString()));
            return false;
        }
        session.givenPorts()->setPorts(sim.ports());
        if (session.connectAdapters() != 1) {
            std::fprintf(stderr, "the simulated hub did not answer\n");
            return false;
        }
        return true;
    }

    sim::SimHarness sim{siteText()};
    NullLog log;
    LinkSession session{&log, QStringList()};
    DeviceTreeModel tree{&session.registry(), &session.discovery()};
};

} // namespace kesta::bench
