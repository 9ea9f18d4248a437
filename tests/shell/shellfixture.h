#pragma once
// The whole application (windows in their order) on a simulated site, with
// scripted prompts, a fake server and its files in a temporary folder.

#include "kestaapp.h"
#include "scriptedprompt.h"
#include "servicemanager.h"
#include "simharness.h"
#include "mainwindow.h"
#include "statusbar.h"
#include "syseventview.h"

#include <QTabWidget>

#include <QTemporaryDir>
#include <QtTest>

namespace kesta::test {

class FakeServices : public ServiceManager
{
public:
    bool running = false;
    StopResult stopResult = StopResult::Stopped;
    QString error;
    int stops = 0;

    bool isRunning() override { return running; }
    void stop() override
    {
        ++stops;
        if (stopResult == StopResult::Stopped)
            running = false;
        emit stopFinished(stopResult);
    }
    QString lastError() const override { return error; }
};

// hub with a two-access-point 260, a one-access-point 263 and a 257; a
// converter adapter; a door controller on its own adapter in two-AP mode.
inline const char *kSite = "hub 00A1B2C3 name=HUB fw=1.02\n"
                           "device 0012AB34 type=260 mode=2 pn=1\n"
                           "device 0012AB35 type=263 mode=1 pn=0\n"
                           "device 0012AB36 type=257 mode=0 pn=0\n"
                           "adapter 00C0FFEE type=262 mode=0 fw=2.00 name=CONV\n"
                           "adapter 00D00D01 type=260 mode=2\n";

// The main window's parts, found by their object names.
inline QTabWidget *pagesOf(const MainWindow *w)
{
    return w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
}
inline StatusBar *statusBarOf(const MainWindow *w)
{
    return w->findChild<StatusBar *>(QStringLiteral("StatusBar1"));
}
inline SysEventView *logViewOf(const MainWindow *w)
{
    return w->findChild<SysEventView *>(QStringLiteral("SysEvent"));
}

struct Shell
{
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    FakeServices *services = nullptr;
    std::unique_ptr<KestaApp> app;

    explicit Shell(const QStringList &ports, bool serverRunning = false)
    {
        auto fake = std::make_unique<FakeServices>();
        fake->running = serverRunning;
        services = fake.get();
        MainWindow::Options o;
        o.ports = ports;
        o.services = std::move(fake);
        o.prompt = &prompt;
        o.settingsDir = dir.path();
        o.startScan = false;
        app = std::make_unique<KestaApp>(std::move(o));
    }
    MainWindow *w() const { return app->mainWindow(); }
    QStringList logLines() const
    {
        QStringList out;
        for (int i = 0; i < w()->sysLog().rowCount(); ++i)
            out << w()->sysLog().lineText(i);
        return out;
    }
    // Log lines without their time stamps.
    QStringList messages() const
    {
        QStringList out;
        for (const QString &l : logLines())
            out << l.mid(l.indexOf(QStringLiteral("] ")) + 2);
        return out;
    }
};

} // namespace kesta::test
