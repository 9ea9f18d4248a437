/*
 * Builds the main window and the shared AppContext that its pages, dialogs and console use: log,
 * port link, discovery, registry, device tree, prompt, busy state and settings. Start-up runs from
 * the first show: the window is centred, then onShown checks for the access-control server and
 * emits started, at once or after the server's stop is reported. Closing needs canClose, then
 * shutDown stops the link and closes the console. A termination request goes through requestEnd,
 * which lets key writes finish before endNow, and main then calls closePorts. The status bar's
 * second panel opens the connection dialog, and repeated double-clicks past it open the console.
 */
#include "mainwindow.h"

#include "accesspointdialog.h"
#include "configpage.h"
#include "connectiondialog.h"
#include "devicerenamer.h"
#include "eventspage.h"
#include "hexcodec.h"
#include "keyspage.h"
#include "keytablepanel.h"
#include "keywritesinhand.h"
#include "namesservice.h"
#include "overviewpage.h"
#include "servicepage.h"
#include "statusbar.h"
#include "syseventview.h"
#include "debugconsole.h"
#include "kestaversion.h"
#include "sitebackupdialog.h"
#include "waitdialog.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The window icon lives in this static library's resources.
static void initShellResources()
{
    Q_INIT_RESOURCE(kestacan);
}

namespace kesta {

namespace {

QString serverQuestion()
{
    // The translation context is the class name, so these texts share the catalogue entries of
    // MainWindow's own tr calls.
    return QCoreApplication::translate("kesta::MainWindow", "Обнаружен запущенный сервер \"ТАВ - Контроль доступа\".\n"
                          "Сервер \"ТАВ - Контроль доступа\" автоматически устанавливает соединение с "
                          "CAN-устройствами подключёнными к этому компьютеру.\n"
                          "Для того чтобы работать с CAN-устройствами через данную программу, необходимо "
                          "завершить работу сервера \"ТАВ - Контроль доступа\".\n"
                          "\n"
                          "Завершить работу сервера \"ТАВ - Контроль доступа\" сейчас?");
}

} // namespace

MainWindow::MainWindow()
    : MainWindow(Options())
{
}

// m_tree is built from m_link's registry and discovery, so it relies on m_link being constructed
// first.
MainWindow::MainWindow(Options options)
    : QWidget(nullptr)
    , m_settings(options.settingsDir)
    , m_widgetPrompt(this)
    , m_link(&m_visibleLog, options.ports)
    , m_tree(&m_link.registry(), &m_link.discovery())
    , m_services(std::move(options.services))
    , m_startScan(options.startScan)
{
    initShellResources();
    m_log.setLimit(m_settings.logLines());
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(tr("Кеста CAN  %1").arg(QString::fromLatin1(kVersion)));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/kestacan/kestacan.png")));

    // Without an injected service manager, the systemd unit named in the settings is used.
    if (!m_services)
        m_services = std::make_unique<SystemdServiceManager>(m_settings.serverUnit());
    connect(m_services.get(), &ServiceManager::stopFinished, this, &MainWindow::onServerStopped);

    // The context is filled before any page is created, since every page takes m_ctx in its
    // constructor.
    m_ctx.log = &m_visibleLog;
    m_ctx.exchange = &m_link.exchange();
    m_ctx.discovery = &m_link.discovery();
    m_ctx.registry = &m_link.registry();
    m_ctx.tree = &m_tree;
    // An injected prompt replaces the widget prompt for everything that asks through the context.
    m_ctx.prompt = options.prompt ? options.prompt : &m_widgetPrompt;
    m_ctx.busy = &m_busy;
    m_ctx.settings = &m_settings;

    // The loader reads the names file each time the tree calls it, so later changes to the file
    // are picked up.
    m_tree.setNamesLoader(
        [this] { return ops::NamesService(m_settings.namesPath(), m_settings.passphrase()).list().names; });

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setDocumentMode(false);
    configPage = new ConfigPage(m_ctx, m_pages);
    // The configuration page's rename button does what the keys page's does.
    configPage->setRenameAction([this] { DeviceRenamer::rename(m_ctx); });
    keysPage = new KeysPage(m_ctx, m_pages);
    configPage->setKeyTypesHook([this](quint16 type) { keysPage->keyTable()->listKeyTypesFor(type); });
    connect(keysPage, &KeysPage::signalRequested, configPage, &ConfigPage::giveSignal);
    // Closed when the key transfer it waited for has ended.
    connect(keysPage, &KeysPage::closeWhenDone, this, &QWidget::close, Qt::QueuedConnection);
    eventsPage = new EventsPage(m_ctx, m_pages);
    overviewPage = new OverviewPage(m_ctx, m_pages);
    // A device opened on the overview is shown on its configuration page.
    connect(overviewPage, &OverviewPage::deviceOpened, this, [this] { m_pages->setCurrentWidget(configPage); });
    servicePage = new ServicePage(m_ctx, m_pages);
    m_pages->addTab(configPage, tr("Конфигурация и режим работы"));
    m_pages->addTab(keysPage, tr("Ключи"));
    m_pages->addTab(eventsPage, tr("События"));
    m_pages->addTab(overviewPage, tr("Объект"));
    m_pages->addTab(servicePage, tr("*Ключи*"));
    // The service tab stays hidden until showServicePage.
    m_pages->setTabVisible(m_pages->indexOf(servicePage), false);
    // The whole site's backup, restore and compare: one click from any page.
    auto *siteBackupButton = new QToolButton(m_pages);
    siteBackupButton->setObjectName(QStringLiteral("siteBackupButton"));
    siteBackupButton->setText(tr("Резервная копия объекта"));
    siteBackupButton->setToolTip(tr("Сохранить, восстановить или сравнить конфигурацию и ключи всех устройств объекта"));
    siteBackupButton->setAutoRaise(true);
    m_pages->setCornerWidget(siteBackupButton, Qt::TopRightCorner);
    connect(siteBackupButton, &QToolButton::clicked, this, &MainWindow::showSiteBackup);
    m_busy.setPageArea(m_pages);

    m_logView = new SysEventView(this);
    m_logView->setLog(&m_log);
    // The log keeps its height up to a window of about the classic size and
    // takes a share of what a taller window gives.
    m_logView->setMinimumHeight(kLogHeight);
    // Ignored vertically: the log does not ask the layout for its preferred height, so kLogStretch
    // and the minimum height alone decide its share.
    m_logView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);

    m_statusBar = new StatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    // Panel 1 is the one onStatusBarClick answers.
    m_statusBar->setPanelText(1, tr("настройки подключения"));
    connect(m_statusBar, &StatusBar::clicked, this, &MainWindow::onStatusBarClick);
    connect(m_statusBar, &StatusBar::doubleClicked, this, &MainWindow::onStatusBarDoubleClick);
    connect(keysPage, &KeysPage::transferText, m_statusBar, &StatusBar::setActivityText);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_pages, kPagesStretch);
    lay->addWidget(m_logView, kLogStretch);
    lay->addWidget(m_statusBar);

    // The counts change with the adapters and with every tree rebuild.
    connect(&m_link.discovery(), &Discovery::adapterCountChanged, this, &MainWindow::showCounts);
    connect(&m_tree, &DeviceTreeModel::rebuilt, this, &MainWindow::showCounts);

    // The window opens at its classic size, which is also its least: resized
    // or maximised, the pages, their tables and the log grow with it. (Set
    // explicitly, the least size also keeps the layout from widening the
    // window at its first show, before the pages have hidden what their
    // state does not show.)
    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);

    // Runs after the widgets exist, since it selects a tab and writes the status bar.
    initialize();
    // Only makes the tab current; the window is raised later only if it is already visible.
    if (options.servicePage)
        showServicePage();
}

MainWindow::~MainWindow()
{
    // The pages keep a reference to the context; they go before the state.
    m_closing = true;
    // The link stops before the pages go, so no page receives device data while being deleted.
    m_link.stop();
    // Deleted explicitly, before the members they reference are destroyed. The pointers are
    // cleared so nothing uses them later.
    delete m_pages;
    m_pages = nullptr;
    delete m_logView;
    m_logView = nullptr;
}

void MainWindow::setDialogs(WaitDialog *wait, ConnectionDialog *connection, DebugConsole *console, AccessPointDialog *apChooser)
{
    m_waitDialog = wait;
    m_connectionDialog = connection;
    m_console = console;
    m_widgetPrompt.setAccessPointDialog(apChooser);
    // Any dialog may be null. The service page gets the wait dialog either way, so a null there is
    // passed on too.
    if (m_waitDialog) {
        m_waitDialog->setMainWindow(this);
        // Operations wait on the selected device.
        m_waitDialog->setTargetSource([this] { return waitTarget(); });
    }
    if (m_connectionDialog)
        m_connectionDialog->setDiscovery(&m_link.discovery());
    servicePage->setWaitDialog(m_waitDialog);
    if (m_console) {
        // Resetting the counter lets the same number of double-clicks open the console again.
        connect(m_console, &DebugConsole::closed, this, [this] { m_dblClicks = 0; });
        connect(m_console, &DebugConsole::serviceRequested, this, &MainWindow::showServicePage);
    }
}

QString MainWindow::waitTarget() const
{
    const std::optional<quint32> serial = m_tree.selectedSerial();
    // Empty with no selected device.
    if (!serial)
        return {};
    const QString hex = serialText(*serial);
    const QString name = visibleText(m_tree.nameFor(*serial));
    // With no name this gives "Устройство <serial>"; with a name, the name and the serial in
    // brackets.
    return name.isEmpty() ? tr("Устройство %1").arg(hex)
                          : tr("Устройство \"%1\" (%2)").arg(name, hex);
}

void MainWindow::showServicePage()
{
    const int tab = m_pages->indexOf(servicePage);
    m_pages->setTabVisible(tab, true);
    m_pages->setCurrentIndex(tab);
    // Raised only when visible, so calling this from the constructor for --service just selects
    // the tab.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void MainWindow::initialize()
{
    m_closing = false;
    // Returns the window to its start state: automatic connect mode, the first tab and current
    // counts. Scanning starts only if the options asked for it.
    m_link.discovery().setConnectMode(Discovery::ConnectMode::Auto);
    m_pages->setCurrentIndex(0);
    showCounts();
    if (m_startScan)
        m_link.startScanning();
}

void MainWindow::showCounts()
{
    // "Устройств подключено" counts the adapters, as it always has; the
    // devices found behind them stand beside it.
    int devices = 0;
    for (const DeviceEntry &e : m_tree.entries())
        devices += e.selectable() ? 1 : 0;
    m_statusBar->setPanelText(0, tr("Устройств подключено: %1   Найдено устройств: %2")
                                     .arg(m_link.registry().adapterCount())
                                     .arg(devices));
}

void MainWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Centring and start-up checks run on the first show only; later shows, as after minimising,
    // do nothing more.
    if (m_shown)
        return;
    m_shown = true;
    if (const QScreen *s = screen()) {
        QRect g = frameGeometry();
        g.moveCenter(s->availableGeometry().center());
        move(g.topLeft());
    }
    // After the window is on screen, so a question box has it as its parent.
    QTimer::singleShot(0, this, &MainWindow::onShown);
}

void MainWindow::onShown()
{
    m_visibleLog.addLine(tr("Программа запущена"), SysColor::White);
    // Settings problems are repeated in the visible log as warnings.
    for (const QString &problem : m_settings.problems())
        m_visibleLog.addLine(problem, SysColor::Warning);
    // When the operator agreed to stop the server, started is emitted later by onServerStopped; in
    // every other case it is emitted here.
    if (!checkServer())
        emit started();
}

bool MainWindow::checkServer()
{
    // No manager, or no running server, means nothing to ask.
    if (!m_services || !m_services->isRunning())
        return false;
    m_visibleLog.addLine(tr("ВНИМАНИЕ! Обнаружен запущенный сервер ТАВ - Контроль доступа."), SysColor::Warning);
    if (m_ctx.prompt->question(Prompt::Icon::Warning, tr("ВНИМАНИЕ!"), serverQuestion())
        != Prompt::Answer::Yes)
        return false;
    // The stop is asynchronous; its result arrives through stopFinished.
    m_services->stop();
    return true;
}

void MainWindow::onServerStopped(ServiceManager::StopResult result)
{
    switch (result) {
    case ServiceManager::StopResult::Stopped:
        m_visibleLog.addLine(tr("Сервер ТАВ - Контроль доступа завершил работу."), SysColor::White);
        break;
    case ServiceManager::StopResult::Refused: {
        const QString why = m_services->lastError();
        const QString text = why.isEmpty() ? tr("Не удалось завершить работу сервера ТАВ - Контроль доступа.")
                                           : tr("Не удалось завершить работу сервера ТАВ - Контроль доступа: %1").arg(why);
        m_visibleLog.addLine(text, SysColor::Warning);
        break;
    }
    case ServiceManager::StopResult::NotStopped:
        m_visibleLog.addLine(tr("Сервер ТАВ - Контроль доступа не завершил работу."), SysColor::Warning);
        break;
    }
    // started follows whatever the result, so start-up never waits on a server that did not stop.
    emit started();
}

bool MainWindow::canClose() const
{
    // No closing while an operation holds the busy state, while the pages or the window are
    // disabled, or while a wait cursor is set.
    if (m_busy.busy() || !m_pages->isEnabled() || !isEnabled())
        return false;
    if (const QCursor *c = QGuiApplication::overrideCursor(); c && c->shape() == Qt::WaitCursor)
        return false;
    return true;
}

void MainWindow::showSiteBackup()
{
    // Created once and kept as a child of the window; later clicks show the same dialog again.
    if (!m_siteBackup)
        m_siteBackup = new SiteBackupDialog(m_ctx, this);
    m_siteBackup->show();
    m_siteBackup->raise();
    m_siteBackup->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    if (!canClose()) {
        e->ignore();
        // A key read or write says why, and offers to close when it ends.
        keysPage->offerToCloseWhenDone();
        return;
    }
    shutDown();
    e->accept();
}

void MainWindow::shutDown()
{
    // Runs once: closeEvent, closePorts and --exit-when-shown can all reach it. initialize is what
    // clears the flag.
    if (m_closing)
        return;
    m_closing = true;
    m_link.stop();
    // Closing the console hides it, which turns exchange tracing off.
    if (m_console)
        m_console->close();
    // A wait still using the port records keeps them; they go with the window.
    m_link.shutDown();
}

std::optional<QString> MainWindow::interruptedKeyWrite() const
{
    return ops::KeyWritesInHand::instance().interruptedText();
}

QStringList MainWindow::requestEnd()
{
    ops::KeyWritesInHand &inHand = ops::KeyWritesInHand::instance();
    // Once only, however the requests and the writes' ends meet.
    const auto end = [this] {
        if (!m_endSignalled) {
            m_endSignalled = true;
            emit endNow();
        }
    };
    // Nothing in hand, or a finish already requested (a second signal), ends at once.
    if (!inHand.any() || inHand.finishing()) {
        end();
        return {};
    }
    inHand.requestFinish();
    // Queued: the write that ends has returned to its page by then.
    connect(&inHand, &ops::KeyWritesInHand::allEnded, this, end,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    QStringList notices;
    for (const ops::KeyMemoryInHand &w : inHand.writes()) {
        notices << ops::KeyWritesInHand::finishNotice(w);
        m_log.addLine(notices.last(), SysColor::Warning);
    }
    // The notices go to the log here, and main prints them to stderr.
    return notices;
}

std::optional<QString> MainWindow::closePorts()
{
    const std::optional<QString> interrupted = interruptedKeyWrite();
    // An interrupted key write is logged before the ports close, and returned for main to print.
    if (interrupted)
        m_visibleLog.addLine(*interrupted, SysColor::Warning);
    shutDown();
    m_link.close();
    return interrupted;
}

void MainWindow::onStatusBarClick(int x)
{
    // Only a click strictly inside the second panel counts: past the first panel's width and
    // before the end of the settings panel.
    if (x <= StatusBar::kCountPanelWidth || x >= StatusBar::kCountPanelWidth + StatusBar::kSettingsPanelWidth || !m_connectionDialog)
        return;
    m_link.stopScanning();
    // exec blocks until the dialog closes. Scanning is off meanwhile and resumes only if the
    // window did not start closing in the meantime.
    m_connectionDialog->exec();
    if (!m_closing)
        m_link.startScanning();
}

void MainWindow::onStatusBarDoubleClick(int x)
{
    if (x <= StatusBar::kCountPanelWidth + StatusBar::kSettingsPanelWidth)
        return;
    // The counter stops at kConsoleClicks, so further double-clicks do nothing until the console's
    // closed signal resets it.
    if (m_dblClicks >= kConsoleClicks)
        return;
    // The console is shown on the click that reaches kConsoleClicks, and only if a console was
    // given.
    if (++m_dblClicks == kConsoleClicks && m_console)
        m_console->show();
}

} // namespace kesta
