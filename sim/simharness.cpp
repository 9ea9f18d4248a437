/*
 * Runs a Simulator in a dedicated thread behind a blocking interface. start() parses the site
 * text, starts the thread, then creates and loads the Simulator there through a context object,
 * and each later command is carried into that thread the same way. The recorder stays in the
 * private part and is read directly.
 */
#include "simharness.h"

#include "simrecorder.h"
#include "simsite.h"
#include "simulator.h"

#include <QThread>

namespace kesta::sim {

class SimHarnessPrivate
{
public:
    QString siteText;
    QString error;
    SimRecorder recorder;
    QThread thread;
    QObject *context = nullptr; // lives in `thread`; target of every call
    Simulator *simulator = nullptr;
    bool started = false;

    void stop()
    {
        if (context && thread.isRunning()) {
            // The Simulator is deleted on its own thread while the thread still runs, and the
            // blocking call waits for that before quit().
            QMetaObject::invokeMethod(
                context,
                [this] {
                    delete simulator;
                    simulator = nullptr;
                },
                Qt::BlockingQueuedConnection);
        }
        thread.quit();
        thread.wait();
        delete context;
        context = nullptr;
        started = false;
    }
};

SimHarness::SimHarness(const QString &siteText) : d(std::make_unique<SimHarnessPrivate>())
{
    d->siteText = siteText;
}

SimHarness::~SimHarness()
{
    d->stop();
}

bool SimHarness::start()
{
    if (d->started)
        return true;
    const std::optional<SimSite> site = SimSite::parse(d->siteText, &d->error);
    if (!site)
        return false;
    d->thread.setObjectName(QStringLiteral("kestacan-sim"));
    d->thread.start();
    // The context is moved into the running thread, so queued calls to it run there.
    d->context = new QObject;
    d->context->moveToThread(&d->thread);
    bool loaded = false;
    // Blocking is required: the lambda captures `site` and `loaded` by reference.
    QMetaObject::invokeMethod(
        d->context,
        [&] {
            d->simulator = new Simulator(&d->recorder);
            loaded = d->simulator->load(*site, &d->error);
        },
        Qt::BlockingQueuedConnection);
    if (!loaded) {
        d->stop();
        return false;
    }
    d->started = true;
    return true;
}

QString SimHarness::errorString() const
{
    return d->error;
}

QStringList SimHarness::ports() const
{
    return d->recorder.ports();
}

QString SimHarness::portOf(quint32 adapterSerial) const
{
    return d->recorder.portOf(adapterSerial);
}

QString SimHarness::command(const QString &line)
{
    if (!d->started)
        return QStringLiteral("error: the simulator is not running");
    // A blocking queued call from the simulator thread itself would deadlock, so the command runs
    // directly.
    if (QThread::currentThread() == &d->thread)
        return d->simulator->command(line);
    QString reply;
    QMetaObject::invokeMethod(
        d->context, [&] { reply = d->simulator->command(line); }, Qt::BlockingQueuedConnection);
    return reply;
}

QStringList SimHarness::received(quint32 adapterSerial) const
{
    return d->recorder.received(adapterSerial);
}

void SimHarness::clearReceived()
{
    d->recorder.clear();
}

QString SimHarness::demoSite()
{
    return Simulator::demoSite();
}

} // namespace kesta::sim
