#pragma once
// The main window: the operator pages, the system message log below them and
// the status bar. It owns the shared state every page works with (the device
// link, the log, the prompts, the busy state, the settings) and hands it to
// the pages through one AppContext; the pages own their controls' handlers.

#include "appcontext.h"
#include "appsettings.h"
#include "busyguard.h"
#include "devicetreemodel.h"
#include "linksession.h"
#include "servicemanager.h"
#include "syslogmodel.h"
#include "visiblelog.h"
#include "widgetprompt.h"

#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class QTabWidget;

namespace kesta {

class ConfigPage;
class EventsPage;
class KeysPage;
class OverviewPage;
class ServicePage;
class SiteBackupDialog;
class StatusBar;
class SysEventView;
class WaitDialog;
class ConnectionDialog;
class DebugConsole;
class AccessPointDialog;

class MainWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 685;
    static constexpr int kClientHeight = 678;
    static constexpr int kLogHeight = 103;
    // Shares of the window's height for the pages and the log beyond their
    // least heights.
    static constexpr int kPagesStretch = 6;
    static constexpr int kLogStretch = 1;
    static constexpr int kConsoleClicks = 8;

    struct Options
    {
        // Adapter ports to scan instead of the system's (demo site, --port).
        std::optional<QStringList> ports;
        // The access-control server; default: the systemd unit of the settings.
        std::unique_ptr<ServiceManager> services;
        // Message boxes; default: Qt's dialogs.
        Prompt *prompt = nullptr;
        // Folder of the program's files (empty: the usual places).
        QString settingsDir;
        // Start the adapter scan timer.
        bool startScan = true;
        // Open on the service page (kestacan --service).
        bool servicePage = false;
    };

    MainWindow();
    explicit MainWindow(Options options);
    ~MainWindow() override;

    // The other windows, created after this one.
    void setDialogs(WaitDialog *wait, ConnectionDialog *connection, DebugConsole *console, AccessPointDialog *apChooser);

    AppContext &context() { return m_ctx; }
    SysLogModel &sysLog() { return m_log; }
    LinkSession &link() { return m_link; }
    ComExchange &exchange() { return m_link.exchange(); }
    Discovery &discovery() { return m_link.discovery(); }
    DeviceRegistry &devices() { return m_link.registry(); }
    DeviceTreeModel &deviceTree() { return m_tree; }
    BusyState &busyState() { return m_busy; }
    AppSettings &settings() { return m_settings; }
    WaitDialog *waitDialog() const { return m_waitDialog; }

    ConfigPage *configPage;
    KeysPage *keysPage;
    EventsPage *eventsPage;
    OverviewPage *overviewPage;
    ServicePage *servicePage;

    // Start state: no watch, connection mode 0, the first page, the adapter count, the scan.
    void initialize();
    // Once the window is on screen: "Программа запущена" and the server check.
    void onShown();
    // True when the window may close (no operation running).
    bool canClose() const;
    // Closing: no more scans or rebuilds, the adapters are let go.
    void shutDown();
    // Ends the program's use of the adapters at once: shutDown(), and every
    // port closed even while an operation still waits on it (the wait then
    // ends as if the adapter had gone). A key write stopped so after its
    // erase is reported in the log (interruptedKeyWrite); the text is
    // returned for the caller to print as well.
    std::optional<QString> closePorts();
    // "Запись ключей прервана после очистки памяти: …" while a key write runs
    // past its erase; nullopt otherwise.
    std::optional<QString> interruptedKeyWrite() const;
    // The program is asked to end (a signal). While key memories are written
    // past their erase (ops::KeyWritesInHand), the first request lets them
    // run to their end and nothing start after them: each one's notice goes
    // to the log as a warning and is returned (for stderr), and endNow()
    // comes once the last of them is done. Otherwise, and at a second
    // request, endNow() comes at once.
    QStringList requestEnd();
    // Is the access-control server running? Warns and offers to stop it.
    // True when a stop was asked for: its end is logged when it comes.
    bool checkServer();

    // The selected device as the wait dialog names it: "Устройство \"NAME\"
    // (SERIAL)", "Устройство SERIAL" without a name; empty when none is selected.
    QString waitTarget() const;

    // Shows the hidden tab of the service page and switches to it.
    void showServicePage();
    // Opens "Резервная копия объекта" (the button beside the page tabs).
    void showSiteBackup();
    SiteBackupDialog *siteBackupDialog() const { return m_siteBackup; }

    // Clicks on the status bar: panel 1 opens the connection settings, the
    // eighth double-click on panel 2 the debug console.
    void onStatusBarClick(int x);
    void onStatusBarDoubleClick(int x);
    int consoleClicks() const { return m_dblClicks; }
    bool closing() const { return m_closing; }

signals:
    // onShown has run (log line written, server checked).
    void started();
    // The program that was asked to end (requestEnd) may end now: its
    // owner closes the ports (closePorts) and quits.
    void endNow();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // Status bar panel 0: the adapters connected and the devices found.
    void showCounts();
    // The server's stop has ended: the log says how; the start is complete.
    void onServerStopped(ServiceManager::StopResult result);

    QTabWidget *m_pages;      // the operator pages
    SysEventView *m_logView;  // the system message log below them
    StatusBar *m_statusBar;
    AppSettings m_settings;
    SysLogModel m_log;
    VisibleLog m_visibleLog{&m_log}; // every line goes in here
    WidgetPrompt m_widgetPrompt;
    BusyState m_busy;
    LinkSession m_link;
    DeviceTreeModel m_tree;
    std::unique_ptr<ServiceManager> m_services;
    AppContext m_ctx;
    bool m_startScan = true;

    WaitDialog *m_waitDialog = nullptr;
    ConnectionDialog *m_connectionDialog = nullptr;
    DebugConsole *m_console = nullptr;
    SiteBackupDialog *m_siteBackup = nullptr; // made on first use
    int m_dblClicks = 0;
    bool m_shown = false;
    bool m_closing = false;
    bool m_endSignalled = false; // endNow has been emitted
};

} // namespace kesta
