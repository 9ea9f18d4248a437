// The main window on a simulated site: windows and layout, device trees after
// discovery, selection across rebuilds, the access-point chooser, rename
// through the pages' buttons, the status bar, closing while busy and the
// server check at start.

#include "shellfixture.h"

#include "devicetreebox.h"
#include "dvsnamesfile.h"
#include "keyspage.h"
#include "radiopageview.h"
#include "configpage.h"
#include "keytablepanel.h"
#include "keytablewidgets.h"
#include "keytablemodel.h"
#include "overviewpage.h"
#include "siteoverviewmodel.h"
#include "statusbar.h"
#include "syseventview.h"
#include "whenshown.h"
#include "waitdialog.h"
#include "connectiondialog.h"
#include "debugconsole.h"
#include "eventspage.h"
#include "workingmodedialog.h"
#include "accesspointdialog.h"
#include "sequenceeditordialog.h"
#include "ioassignmentdialog.h"
#include "selecteddevice.h"
#include "widgetprompt.h"
#include "interfacelanguage.h"
#include "translationloader.h"
#include "visibletext.h"

#include <QAbstractButton>
#include <numeric>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

using namespace kesta;
using namespace kesta::test;

namespace {

// Flattens a DeviceTreeBox's model into one list so a whole tree compares with one QCOMPARE: each
// top-level row's text, then each of its children's texts prefixed by two spaces. Only two levels
// are read, so deeper rows would not appear. Example: a hub row with children "a" and "b" gives
// {"hub", "  a", "  b"}.
QStringList rootAndChildTexts(DeviceTreeBox *box)
{
    QStringList out;
    const QStandardItemModel *m = box->treeModel();
    for (int r = 0; r < m->rowCount(); ++r) {
        out << m->item(r)->text();
        for (int c = 0; c < m->item(r)->rowCount(); ++c)
            out << QStringLiteral("  ") + m->item(r)->child(c)->text();
    }
    return out;
}

} // namespace

// Each test function gets a fresh simulated site: init builds and starts a harness from kSite, and
// cleanup destroys it. Every test then builds its own Shell over that harness's ports, so no
// window or site state carries from one test to the next.
class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<sim::SimHarness> sim;

    // Looks the box up by object name among all the main window's descendants and returns null
    // when there is none, which treesAfterDiscovery checks with QVERIFY2 before using it.
    DeviceTreeBox *tree(Shell &s, const char *name) { return s.w()->findChild<DeviceTreeBox *>(QLatin1String(name)); }

    // Scans the site and waits for the trees.
    void scan(Shell &s)
    {
        // Discovery runs asynchronously, so QTRY_COMPARE polls with event processing until the
        // tree has all six entries of kSite: the hub, its three devices and the two other roots
        // listed in treesAfterDiscovery. Tests on another site scan without this helper.
        s.w()->discovery().scan();
        QTRY_COMPARE(s.w()->deviceTree().count(), 6);
    }

private slots:
    void init()
    {
        // The site is described by the text in kSite; if start fails, the harness's own error
        // string becomes the failure message.
        sim = std::make_unique<sim::SimHarness>(QString::fromLatin1(kSite));
        QVERIFY2(sim->start(), qPrintable(sim->errorString()));
    }
    // Destroying the harness after each test means the next init never finds an earlier harness
    // still in place.
    void cleanup() { sim.reset(); }

    void windows()
    {
        Shell s(sim->ports());
        MainWindow *w = s.w();
        QCOMPARE(w->windowTitle(), QStringLiteral("Кеста CAN  2.5.17"));
        // The starting size is the classic size that resizing compares against kClientWidth and
        // kClientHeight; the screenshots of that size carry 685 in their file names.
        QCOMPARE(w->size(), QSize(685, 678));
        // Resizable and maximisable.
        QVERIFY(w->minimumSize() != w->maximumSize());
        QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        // The icon must exist in the compiled resources, and the window icon must render a
        // non-null 32x32 pixmap.
        QVERIFY(QFile::exists(QStringLiteral(":/kestacan/kestacan.png")));
        QVERIFY(!w->windowIcon().pixmap(32, 32).isNull());
        // Each window keeps its form name as its object name.
        QList<QWidget *> windows;
        // The order of this list fixes the expected names: index plus one, so the main window is
        // TForm1, the wait dialog TForm2 and the I/O assignment dialog TForm8. The sequence
        // editor's seventh place agrees with converterEditorIsForm7.
        windows << w << s.app->waitDialog() << s.app->connectionDialog() << s.app->debugConsole()
                << s.app->workingModeDialog() << s.app->accessPointDialog() << s.app->sequenceEditor()
                << s.app->ioAssignmentDialog();
        for (int i = 0; i < windows.size(); ++i)
            QCOMPARE(windows[i]->objectName(), QStringLiteral("TForm%1").arg(i + 1));
        QCOMPARE(s.app->connectionDialog()->windowTitle(), QStringLiteral("Настройки подключения"));
        QCOMPARE(s.app->debugConsole()->windowTitle(), QStringLiteral("Debug"));
        QCOMPARE(s.app->accessPointDialog()->windowTitle(), QStringLiteral("Выберите точку доступа"));
        QCOMPARE(s.app->sequenceEditor()->windowTitle(), QStringLiteral("Клавиатура"));
        // The working-mode and I/O assignment dialogs are only checked to exist; their titles are
        // not compared.
        QVERIFY(s.app->workingModeDialog() && s.app->ioAssignmentDialog());

        // Five tabs exist but the fifth is hidden; inEnglish lists all five texts, the hidden one
        // included.
        QTabWidget *pages = pagesOf(w);
        QCOMPARE(pages->count(), 5);
        QCOMPARE(pages->tabText(0), QStringLiteral("Конфигурация и режим работы"));
        QCOMPARE(pages->tabText(1), QStringLiteral("Ключи"));
        QCOMPARE(pages->tabText(2), QStringLiteral("События"));
        QCOMPARE(pages->tabText(3), QStringLiteral("Объект"));
        QVERIFY(!pages->isTabVisible(4));
        QCOMPARE(pages->currentIndex(), 0);
        // Before any scan, panel 0 reports zero adapters and zero devices.
        QCOMPARE(statusBarOf(w)->panelText(0), QStringLiteral("Устройств подключено: 0   Найдено устройств: 0"));

        // Geometry and the log's height only settle once the window is shown and exposed, so the
        // layout checks come after this.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(logViewOf(w)->height(), MainWindow::kLogHeight);
        QCOMPARE(logViewOf(w)->objectName(), QStringLiteral("SysEvent"));
        // The log's line limit is taken from the settings and not fixed in the window.
        QCOMPARE(w->sysLog().limit(), w->settings().logLines());
        // Log and status bar lie below the pages, inside the window.
        QVERIFY(pagesOf(w)->geometry().bottom() < logViewOf(w)->geometry().top());
        QVERIFY(logViewOf(w)->geometry().bottom() < statusBarOf(w)->geometry().top());
        QVERIFY(w->rect().contains(statusBarOf(w)->geometry()));
        // The start message is logged only after the window is shown (serverCheck waits for the
        // started signal), hence the polling compare.
        QTRY_COMPARE(s.messages(), QStringList{QStringLiteral("Программа запущена")});

        // Runs only when KESTA_SHOT names a folder: it saves pictures of the pages, the tree popup
        // and the dialogs for checking by eye, and asserts nothing about their content.
        if (const QByteArray shot = qgetenv("KESTA_SHOT"); !shot.isEmpty()) {
            scan(s);
            QCoreApplication::processEvents();
            w->grab().save(QString::fromLocal8Bit(shot) + QStringLiteral("/main-config.png"));
            pagesOf(w)->setCurrentIndex(1);
            w->grab().save(QString::fromLocal8Bit(shot) + QStringLiteral("/main-keys.png"));
            pagesOf(w)->setCurrentIndex(2);
            w->grab().save(QString::fromLocal8Bit(shot) + QStringLiteral("/main-events.png"));
            pagesOf(w)->setCurrentIndex(1);
            DeviceTreeBox *box = tree(s, "dvstree2");
            // The popup's tree view becomes visible asynchronously; its window is grabbed, not the
            // main window, because the popup is a separate top-level.
            box->showPopup();
            QTRY_VERIFY(box->treeView()->isVisible());
            box->treeView()->window()->grab().save(QString::fromLocal8Bit(shot) + QStringLiteral("/tree-popup.png"));
            box->hidePopup();

            const QString dir = QString::fromLocal8Bit(shot);
            // The wait dialog is started only long enough to grab it and is stopped at once, so it
            // does not stay over the main window for the rest of the test.
            s.app->waitDialog()->startWait(100, true);
            s.app->waitDialog()->grab().save(dir + QStringLiteral("/wait.png"));
            s.app->waitDialog()->stopWait();
            ConnectionDialog *f3 = s.app->connectionDialog();
            f3->show();
            // ComboBox1 switches the connection dialog between its three modes, 0 to 2;
            // processEvents lets the dialog relayout before each grab.
            for (int mode = 0; mode < 3; ++mode) {
                f3->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentIndex(mode);
                QCoreApplication::processEvents();
                f3->grab().save(dir + QStringLiteral("/connection-%1.png").arg(mode));
            }
            f3->hide();
            s.app->accessPointDialog()->show();
            QCoreApplication::processEvents();
            s.app->accessPointDialog()->grab().save(dir + QStringLiteral("/chooser.png"));
            s.app->accessPointDialog()->hide();
        }
    }

    // Resized or maximised, the pages, the key table and the log grow with
    // the window; back at the classic size the log has its classic height.
    void resizing()
    {
        Shell s(sim->ports());
        MainWindow *w = s.w();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The classic size is also the least size: the minimum equals it, and the size hint must
        // fit inside it, so nothing is squeezed at that size.
        QCOMPARE(w->size(), QSize(MainWindow::kClientWidth, MainWindow::kClientHeight));
        // Everything fits at the classic size, which is the least one.
        QVERIFY(w->minimumSizeHint().width() <= MainWindow::kClientWidth);
        QVERIFY(w->minimumSizeHint().height() <= MainWindow::kClientHeight);
        QCOMPARE(w->minimumSize(), QSize(MainWindow::kClientWidth, MainWindow::kClientHeight));
        pagesOf(w)->setCurrentWidget(w->keysPage);
        QCoreApplication::processEvents();
        // KeyTableWidgets is a test helper that reaches the table view inside the key table panel.
        QTableView *table = test::KeyTableWidgets(w->keysPage->keyTable()).table();
        // Sizes at the classic size are kept as the baseline for the growth checks that follow.
        const QSize log = logViewOf(w)->size();
        const QSize pages = pagesOf(w)->size();
        const QSize grid = table->size();
        const int note = table->columnWidth(keys::KeyTableModel::ColNote);
        QCOMPARE(log.height(), MainWindow::kLogHeight);

        // From 685 wide to 1920 the window gains 1235 pixels; the checks demand at least 1200 of
        // them in the log, the pages, the table and even the note column alone, so the note column
        // takes nearly all of the added width. Height grows by 372, of which the pages and table
        // must gain at least 250.
        w->resize(1920, 1050);
        // The window system may apply the resize asynchronously, so the new size is polled for.
        QTRY_COMPARE(w->size(), QSize(1920, 1050));
        QCoreApplication::processEvents();
        QVERIFY(logViewOf(w)->width() >= log.width() + 1200);
        QVERIFY(logViewOf(w)->height() > log.height());
        QVERIFY(pagesOf(w)->width() >= pages.width() + 1200);
        QVERIFY(pagesOf(w)->height() >= pages.height() + 250);
        QVERIFY(table->width() >= grid.width() + 1200);
        QVERIFY(table->height() >= grid.height() + 250);
        QVERIFY(table->columnWidth(keys::KeyTableModel::ColNote) >= note + 1200);
        // The log, the status bar and the pages still lie one below the other.
        QVERIFY(pagesOf(w)->geometry().bottom() < logViewOf(w)->geometry().top());
        QVERIFY(logViewOf(w)->geometry().bottom() < statusBarOf(w)->geometry().top());
        QVERIFY(w->rect().contains(statusBarOf(w)->geometry()));

        // The events table's columns fill its width, each by its share.
        pagesOf(w)->setCurrentWidget(w->eventsPage);
        QCoreApplication::processEvents();
        // AdvStringGrid2 is the events page's table; its columns are measured by the two lambdas
        // below.
        auto *events = w->eventsPage->findChild<QTableView *>(QStringLiteral("AdvStringGrid2"));
        // columns returns every column's current width in model order, and spread returns their
        // sum.
        const auto columns = [events] {
            QList<int> out;
            for (int c = 0; c < events->model()->columnCount(); ++c)
                out << events->columnWidth(c);
            return out;
        };
        const auto spread = [&] {
            const QList<int> c = columns();
            return std::accumulate(c.begin(), c.end(), 0);
        };
        // The column widths must add up to the viewport's width, with one pixel allowed for
        // rounding.
        QVERIFY2(std::abs(spread() - events->viewport()->width()) <= 1, qPrintable(QString::number(spread())));
        const QList<int> wide = columns();

        // Back at the classic size the layout runs on later events, so the log's height is polled
        // until it returns to kLogHeight.
        w->resize(MainWindow::kClientWidth, MainWindow::kClientHeight);
        QTRY_COMPARE(logViewOf(w)->height(), MainWindow::kLogHeight);
        // Narrower again: the columns give back their share, the text column
        // stays the widest.
        QCoreApplication::processEvents();
        // wide holds the widths at 1920; the sum of all columns now must be below the sum of the
        // first three alone there, and column 2 must have shrunk, so the narrowing reaches the
        // text column.
        QVERIFY(spread() < wide.at(0) + wide.at(1) + wide.at(2));
        QVERIFY(columns().at(2) < wide.at(2));
        const QList<int> narrow = columns();
        QCOMPARE(*std::max_element(narrow.begin(), narrow.end()), narrow.at(2));
        pagesOf(w)->setCurrentWidget(w->keysPage);
        QCoreApplication::processEvents();
        // The key table returns to exactly its classic size, so the growth is fully undone.
        QCOMPARE(table->size(), grid);

        // The working-mode button keeps the page's margin on its right.
        pagesOf(w)->setCurrentWidget(w->configPage);
        QCoreApplication::processEvents();
        auto *mode = w->findChild<QPushButton *>(QStringLiteral("Button12"));
        QVERIFY(mode && mode->isVisible());
        const QWidget *page = mode->parentWidget();
        // Button12 must end at least 8 pixels inside its page's right edge, and the page's right
        // edge must map inside the window, so the button is not cut off at the classic size.
        QVERIFY(mode->geometry().right() <= page->width() - 8);
        QVERIFY(page->mapTo(w, QPoint(page->width(), 0)).x() < w->width());

        // Events enough for the table's scroll bar: at the classic size the
        // key column still shows without scrolling sideways.
        scan(s);
        pagesOf(w)->setCurrentWidget(w->eventsPage);
        // The simulator is asked for a burst for device 0012AB34; its reply must start with "ok",
        // and 60 rows are then expected in the events table.
        QVERIFY(sim->command(QStringLiteral("burst 0012AB34 60")).startsWith(QStringLiteral("ok")));
        QTRY_COMPARE(events->model()->rowCount(), 60);
        QTRY_VERIFY(events->verticalScrollBar()->isVisible());
        // Once the vertical scroll bar takes part of the viewport, the columns must shrink to fit
        // it, so no sideways scrolling is needed; they may resize after the bar appears, hence the
        // polling.
        QTRY_VERIFY2(spread() <= events->viewport()->width(),
                     qPrintable(QStringLiteral("%1 > %2").arg(spread()).arg(events->viewport()->width())));
    }

    // Pictures by eye (KESTA_SHOT=folder): the keys page with a controller's
    // keys, the radio page in the sluice layout and the service page, at the
    // classic size and at the size of a maximised window on a 1920x1080 screen.
    void screenshots()
    {
        // The whole test is skipped unless KESTA_SHOT names a folder.
        const QString dir = qEnvironmentVariable("KESTA_SHOT");
        if (dir.isEmpty())
            QSKIP("KESTA_SHOT not set");
        // The kSite harness from init is destroyed before the demo site starts, so only one
        // simulator runs in this test.
        sim.reset();
        sim = std::make_unique<sim::SimHarness>(sim::SimHarness::demoSite());
        QVERIFY2(sim->start(), qPrintable(sim->errorString()));
        Shell s(sim->ports());
        MainWindow *w = s.w();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->discovery().scan();
        // The demo site's size is not fixed here, so only a lower bound of eight entries is
        // awaited.
        QTRY_VERIFY(w->deviceTree().count() >= 8);
        // Walks the flat entry list for the entry whose data equals the serial and selects that
        // index, returning select's result; an absent serial returns false, which the QVERIFY
        // calls catch.
        const auto selectSerial = [&](quint32 sn) {
            for (int i = 0; i < w->deviceTree().count(); ++i)
                if (w->deviceTree().entries()[size_t(i)].data == sn)
                    return w->deviceTree().select(i);
            return false;
        };
        const QList<QSize> sizes{QSize(MainWindow::kClientWidth, MainWindow::kClientHeight), QSize(1920, 1050)};
        // Saves the window at each size in sizes, with the width in the file name, e.g.
        // "keys-685.png" and "keys-1920.png"; the 100 ms wait lets the resize and layout settle
        // before the grab.
        const auto shoot = [&](const QString &name) {
            for (const QSize &size : sizes) {
                w->resize(size);
                QTest::qWait(100);
                QCoreApplication::processEvents();
                const QString file = dir + QStringLiteral("/%1-%2.png").arg(name).arg(size.width());
                QVERIFY(w->grab().save(file));
            }
        };

        // Keys of the radio controller, a long note among them.
        QVERIFY(selectSerial(0x0012AB38));
        pagesOf(w)->setCurrentWidget(w->keysPage);
        w->keysPage->readKeys();
        QTRY_VERIFY(w->keysPage->keyTable()->model()->rowCount() > 0);
        // The first key keeps its number and type but gets a long note, so the pictures show how a
        // long note renders.
        w->keysPage->keyTable()->model()->changeKey(
            0, w->keysPage->keyTable()->keys().front().number, w->keysPage->keyTable()->keys().front().type,
            QStringLiteral("Иванов Иван Иванович, подъезд 3, кв. 112, брелок от шлагбаума во двор"));
        // A log line is added by hand so the keys picture shows a filled log.
        w->sysLog().addLine(QStringLiteral("Добавлено новых ключей в таблицу: 300, из них с примечаниями: 0; "
                                               "ключей с одинаковыми номерами: 0"),
                                SysColor::White);
        shoot(QStringLiteral("keys"));

        // The radio page in the sluice layout, refused on a doubly used input.
        QVERIFY(selectSerial(0x0012AB38));
        pagesOf(w)->setCurrentWidget(w->configPage);
        w->configPage->readConfiguration();
        auto *radioFormats = w->configPage->findChild<QComboBox *>(QStringLiteral("ComboBox30"));
        // Index 4 of ComboBox30 is the layout the comment calls sluice. activated is emitted by
        // hand because setCurrentIndex alone does not emit it; Qt emits activated only on a user's
        // choice, and that is the signal the page reacts to.
        radioFormats->setCurrentIndex(4);
        emit radioFormats->activated(4);
        shoot(QStringLiteral("radio-sluice"));
        w->resize(MainWindow::kClientWidth, MainWindow::kClientHeight);
        QTest::qWait(100);
        // The configuration is written at the classic size, and after a short wait the window is
        // saved as the refused picture.
        w->configPage->writeConfiguration();
        QTest::qWait(100);
        QVERIFY(w->grab().save(dir + QStringLiteral("/radio-sluice-refused-685.png")));

        // The overview after an hour of the demo site's events, the clock of
        // its counters stepped a minute at a time while the site sends.
        pagesOf(w)->setCurrentWidget(w->overviewPage);
        SiteOverviewModel *overview = w->overviewPage->model();
        // The overview's counters read time from the injected clock, which captures clock by
        // reference. It starts 59 minutes before now and the loop steps it one minute at a time:
        // minute 0 gives start − 59·60000 ms, minute 59 gives start.
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        qint64 clock = start - 59 * 60000;
        overview->setClock([&clock] { return clock; });
        QCOMPARE(sim->command(QStringLiteral("autoevents 15")), QStringLiteral("ok"));
        for (int minute = 0; minute < 60; ++minute) {
            clock = start - (59 - minute) * 60000;
            // The wait per minute varies so the counts differ: 30 + 40·(minute % 7) ms, e.g.
            // minute 3 waits 150 ms, with 200 ms more for minutes 41 to 45.
            QTest::qWait(30 + 40 * (minute % 7) + (minute > 40 && minute < 46 ? 200 : 0));
        }
        // Automatic events are stopped before the removal, so the greyed row is checked on a quiet
        // site.
        QCOMPARE(sim->command(QStringLiteral("autoevents off")), QStringLiteral("ok"));
        // A barrier controller that left the hub stays, greyed.
        QCOMPARE(sim->command(QStringLiteral("remove 00A1B2C3 0012AB39")), QStringLiteral("ok"));
        // The controller removed from the hub keeps its row, with GoneRole true; rowOf finds the
        // row by serial.
        QTRY_VERIFY(overview->index(overview->rowOf(0x0012AB39), 0).data(SiteOverviewModel::GoneRole).toBool());
        QTest::qWait(100);
        w->overviewPage->showSite();
        overview->refresh();
        shoot(QStringLiteral("overview"));
        // The injected clock captures the local clock, which is destroyed before s and its model
        // at the end of the test, so the clock is cleared while both still exist.
        overview->setClock({});

        w->showServicePage();
        shoot(QStringLiteral("service"));
    }

    // whenShown is set up before the click so it is ready when the editor appears; it records the
    // title and presses Button1 to dismiss the editor. Edit8Btn on the main window is the button
    // that opens it.
    void converterEditorIsForm7()
    {
        Shell s(sim->ports());
        SequenceEditorDialog *editor = s.app->sequenceEditor();
        QCOMPARE(editor->objectName(), QStringLiteral("TForm7"));
        QString title;
        whenShown(editor, [&] {
            title = editor->windowTitle();
            editor->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        });
        s.w()->findChild<QAbstractButton *>(QStringLiteral("Edit8Btn"))->click();
        QCOMPARE(title, QStringLiteral("Префикс"));
    }

    void treesAfterDiscovery()
    {
        // The names file is copied into the settings' names path before the scan, so the trees
        // show its names, e.g. "Door 1". QFile::copy does not overwrite, so the path must not
        // exist yet.
        Shell s(sim->ports());
        // Names written by an independent implementation of the file format.
        QVERIFY(QFile::copy(QString::fromLocal8Bit(qgetenv("KESTA_FIXTURES")) + QStringLiteral("/dvsnames/independent.db"),
                            s.w()->settings().namesPath()));
        scan(s);
        // The status bar counts three adapters connected and five devices found.
        QCOMPARE(statusBarOf(s.w())->panelText(0), QStringLiteral("Устройств подключено: 3   Найдено устройств: 5"));
        // The hub is a root with three children, shown by the two-space indent; devices without a
        // name in the file show their serial in hex.
        const QStringList expected = {
            QStringLiteral("RAV2IDI_00A1B2C3"), QStringLiteral("  Door 1"), QStringLiteral("  0012AB35"),
            QStringLiteral("  0012AB36"),       QStringLiteral("DIRUvIdoruvivo_00C0FFEE"), QStringLiteral("00D00D01"),
        };
        for (const char *name : {"dvstree1", "dvstree2"}) {
            DeviceTreeBox *box = tree(s, name);
            QVERIFY2(box, name);
            QCOMPARE(rootAndChildTexts(box), expected);
            // Root rows cannot be selected, so the first selectable entry, "Door 1" at entry index
            // 1, is current in both boxes.
            QVERIFY(!(box->treeModel()->item(0)->flags() & Qt::ItemIsSelectable));
            QCOMPARE(box->currentText(), QStringLiteral("Door 1"));
            QCOMPARE(box->currentEntry(), 1);
        }
        // entries is the flat list in tree order, roots and children together, matching the six
        // lines of expected.
        const auto &e = s.w()->deviceTree().entries();
        QStringList icons;
        for (const DeviceEntry &d : e)
            icons << d.icon;
        QCOMPARE(icons, (QStringList{"hub", "2_", "1_", "1", "pr", "0_"}));
        // The selected device, "Door 1", reports type 260 and mode 2.
        QCOMPARE(s.w()->deviceTree().selectedType(), quint16(260));
        QCOMPARE(s.w()->deviceTree().selectedMode(), quint8(2));
        // The connection message names the hub's serial, its firmware and the port the simulator
        // assigned to it.
        QVERIFY(s.messages().contains(QStringLiteral("Устройство s/n:00A1B2C3 (fw: 1.02 - HUB) подключено на ")
                                      + sim->portOf(0x00A1B2C3)));
    }

    // A hub's own name and firmware as it reports them: the log shows their
    // control characters made visible.
    void outsideTextInTheLog()
    {
        // The hub's name and firmware carry control characters; the "\n" after the firmware ends
        // the hub's line, so the firmware text stops there. The expected message shows each
        // control character replaced by its visible pictograph.
        sim::SimHarness hostile(QStringLiteral("hub 00A1B2C3 name=\"\x1b]0;x\x07\r\" fw=\x1b[2J\n"
                                               "device 0012AB34 type=260 mode=1 pn=1\n"));
        QVERIFY2(hostile.start(), qPrintable(hostile.errorString()));
        Shell s(hostile.ports());
        s.w()->discovery().scan();
        // Two entries are expected: the hub and its one device.
        QTRY_COMPARE(s.w()->deviceTree().count(), 2);
        QVERIFY2(s.messages().contains(QStringLiteral("Устройство s/n:00A1B2C3 (fw: ␛[2J - ␛]0;x␇␍) подключено на ")
                                       + hostile.portOf(0x00A1B2C3)),
                 qPrintable(s.messages().join(u'\n')));
        // Every logged line, not only the connection message, must be free of invisible
        // characters.
        for (const QString &line : s.messages())
            QVERIFY2(!hasInvisibleCharacters(line), qPrintable(line));
    }

    // The page selection rebuilds the keys page's type list for the chosen device.
    void keyTypesFollowTheDevice()
    {
        // The KeyTypes box lists 10 types before any device is selected; after the scan selects a
        // type-260 device it lists 7 and its choice resets to the first.
        Shell s(sim->ports());
        auto *types = s.w()->findChild<QComboBox *>(QStringLiteral("KeyTypes"));
        QVERIFY(types);
        QCOMPARE(types->count(), 10);
        scan(s);
        QCOMPARE(s.w()->deviceTree().selectedType(), quint16(260));
        QCOMPARE(types->count(), 7);
        QCOMPARE(types->currentIndex(), 0);
    }

    void selectionAcrossRebuilds()
    {
        Shell s(sim->ports());
        scan(s);
        DeviceTreeBox *t1 = tree(s, "dvstree1");
        DeviceTreeBox *t2 = tree(s, "dvstree2");
        // Choosing entry 2 in dvstree2 also shows in dvstree1, since both boxes follow the one
        // selection held by deviceTree.
        QVERIFY(t2->chooseEntry(2));
        QCOMPARE(t1->currentText(), QStringLiteral("0012AB35"));

        // Kept across a rebuild.
        s.w()->deviceTree().rebuild();
        // A rebuild keeps the selected index when the device is still there.
        QCOMPARE(s.w()->deviceTree().selectedIndex(), 2);
        QCOMPARE(t1->currentText(), QStringLiteral("0012AB35"));

        // The selected device leaves the hub: the first entry is selected.
        QCOMPARE(sim->command(QStringLiteral("remove 00A1B2C3 0012AB35")), QStringLiteral("ok"));
        // Removal and notice are both sent before the tree is awaited to shrink from six entries
        // to five.
        QCOMPARE(sim->command(QStringLiteral("notice 00A1B2C3")), QStringLiteral("ok"));
        QTRY_COMPARE(s.w()->deviceTree().count(), 5);
        QCOMPARE(s.w()->deviceTree().selectedIndex(), 0);
        QCOMPARE(t1->currentText(), QStringLiteral("RAV2IDI_00A1B2C3"));
        QCOMPARE(t2->currentText(), QStringLiteral("RAV2IDI_00A1B2C3"));
        // The selection falls back to the hub's root entry, index 0, whose selected type is 0.
        QCOMPARE(s.w()->deviceTree().selectedType(), quint16(0));
    }

    // A double-click on the overview opens the device on its configuration page.
    void overviewOpensDevice()
    {
        Shell s(sim->ports());
        scan(s);
        MainWindow *w = s.w();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // After the scan the selection is the first selectable entry, device 0012AB34.
        QCOMPARE(w->deviceTree().selectedSerial(), std::optional<quint32>(0x0012AB34));
        pagesOf(w)->setCurrentWidget(w->overviewPage);
        auto *table = w->overviewPage->findChild<QTableView *>(QStringLiteral("overviewTable"));
        const int row = w->overviewPage->model()->rowOf(0x00D00D01);
        QVERIFY(row >= 0);
        // The click lands at the centre of the serial cell of 00D00D01's row, found by serial so
        // the model's row order does not matter.
        const QPoint at = table->visualRect(w->overviewPage->model()->index(row, SiteOverviewModel::ColSerial)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at); // a double-click's first press
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        // The double-click switches to the configuration page and moves the selection, shown in
        // dvstree1 by the device's serial.
        QCOMPARE(pagesOf(w)->currentWidget(), w->configPage);
        QCOMPARE(w->deviceTree().selectedSerial(), std::optional<quint32>(0x00D00D01));
        QCOMPARE(tree(s, "dvstree1")->currentText(), QStringLiteral("00D00D01"));
    }

    // An adapter that goes away leaves the trees and the count.
    void adapterLeaves()
    {
        Shell s(sim->ports());
        scan(s);
        // Entry 5 is the adapter 00D00D01, the last root, selected so its removal shows where the
        // selection goes.
        QVERIFY(s.w()->deviceTree().select(5));
        QCOMPARE(sim->command(QStringLiteral("unplug 00D00D01")), QStringLiteral("ok"));
        // Unplugging drops the tree from six entries to five, the adapters from three to two and
        // the devices from five to four; the selection falls back to the hub's entry.
        QTRY_COMPARE(s.w()->deviceTree().count(), 5);
        QCOMPARE(statusBarOf(s.w())->panelText(0), QStringLiteral("Устройств подключено: 2   Найдено устройств: 4"));
        QVERIFY(s.messages().contains(QStringLiteral("Устройство s/n:00D00D01 отключено от ") + sim->portOf(0x00D00D01)));
        QCOMPARE(rootAndChildTexts(tree(s, "dvstree2")).last(), QStringLiteral("DIRUvIdoruvivo_00C0FFEE"));
        QCOMPARE(tree(s, "dvstree1")->currentText(), QStringLiteral("RAV2IDI_00A1B2C3"));
    }

    // The access-point chooser: asked only for a controller that reports two
    // access points; its buttons answer access point 1 or 2, closing it nothing.
    void accessPointChooser_data()
    {
        // entry indexes the flat tree after the scan: 1 is 0012AB34, 2 is 0012AB35, 3 is 0012AB36
        // and 5 is the adapter 00D00D01.
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("button"); // 1, 2, 0 = closed, -1 = no dialog expected
        QTest::addColumn<int>("answer"); // the access point's number; -1: none (the operation stops)
        QTest::newRow("two APs, button 1") << 1 << 1 << 1;
        QTest::newRow("two APs, button 2") << 1 << 2 << 2;
        QTest::newRow("two APs, closed") << 1 << 0 << -1;
        QTest::newRow("own adapter, two APs, button 2") << 5 << 2 << 2;
        // Without a dialog the answer is access point number 0, given without asking.
        QTest::newRow("one AP") << 2 << -1 << 0;
        QTest::newRow("no AP modes") << 3 << -1 << 0;
    }
    void accessPointChooser()
    {
        QFETCH(int, entry);
        QFETCH(int, button);
        QFETCH(int, answer);
        Shell s(sim->ports());
        scan(s);
        QVERIFY(s.w()->deviceTree().select(entry));
        AccessPointDialog *chooser = s.app->accessPointDialog();
        // A real WidgetPrompt with the real chooser is used, not the shell's scripted prompt; only
        // a copy of the context gets it, so nothing else in the window uses this prompt.
        WidgetPrompt prompt(s.w());
        prompt.setAccessPointDialog(chooser);
        AppContext ctx = s.w()->context();
        ctx.prompt = &prompt;
        // finished is emitted once each time the chooser closes, so the count shows whether it was
        // opened at all.
        QSignalSpy shown(chooser, &QDialog::finished);
        if (button >= 0) {
            // The callback runs later, when the chooser appears, so chooser and button are
            // captured by value.
            whenShown(chooser, [chooser, button] {
                if (button == 1)
                    chooser->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
                else if (button == 2)
                    chooser->findChild<QPushButton *>(QStringLiteral("Button2"))->click();
                else
                    chooser->close();
            });
        }
        // An empty result means the operation stops, counted as −1 against the data's answer
        // column.
        const std::optional<AccessPoint> ap = keyAccessPointOrAsk(ctx, *s.w()->deviceTree().selectedSerial());
        QCOMPARE(ap ? accessPointNumber(*ap) : -1, answer);
        QCOMPARE(shown.count(), button >= 0 ? 1 : 0);
    }

    // Button17 (keys page) and Button18 (configuration page) rename the
    // selected device; both trees show the new name, the file keeps its order.
    void renameRoundTrip()
    {
        Shell s(sim->ports());
        scan(s);
        auto *b17 = s.w()->findChild<QAbstractButton *>(QStringLiteral("Button17"));
        auto *b18 = s.w()->findChild<QAbstractButton *>(QStringLiteral("Button18"));
        QVERIFY(b17 && b18);

        // The shell's scripted prompt answers input calls from its inputs queue in order and
        // records each call in calls.
        s.prompt.inputs.enqueue(QStringLiteral("Главный вход"));
        b17->click();
        QCOMPARE(s.prompt.calls.last().kind, QStringLiteral("input"));
        // The title carries the serial of the selected device, 0012AB34.
        QCOMPARE(s.prompt.calls.last().title, QStringLiteral("Изменить имя контроллера (s/n: 0012AB34)"));
        QCOMPARE(s.prompt.calls.last().text, QStringLiteral("Укажите новое имя контроллера"));
        QCOMPARE(tree(s, "dvstree1")->currentText(), QStringLiteral("Главный вход"));
        QCOMPARE(tree(s, "dvstree2")->currentText(), QStringLiteral("Главный вход"));
        // The wait dialog names the selected device as the operator knows it.
        QCOMPARE(s.w()->waitTarget(), QStringLiteral("Устройство \"Главный вход\" (0012AB34)"));
        // The wait dialog's targetLabel takes the same text as waitTarget.
        s.app->waitDialog()->startWait(3, true);
        QCOMPARE(s.app->waitDialog()->findChild<QLabel *>(QStringLiteral("targetLabel"))->text(), s.w()->waitTarget());
        s.app->waitDialog()->stopWait();

        // A 42-character name is stored and shown in full in the tree.
        const QString fortyTwo(42, QLatin1Char('Q'));
        QVERIFY(s.w()->deviceTree().select(5));
        QCOMPARE(s.w()->waitTarget(), QStringLiteral("Устройство 00D00D01"));
        s.prompt.inputs.enqueue(fortyTwo);
        b18->click();
        QCOMPARE(tree(s, "dvstree2")->currentText(), fortyTwo);

        // Renaming the first one again replaces its record in place.
        QVERIFY(s.w()->deviceTree().select(1));
        s.prompt.inputs.enqueue(QStringLiteral("Вход"));
        b18->click();
        QCOMPARE(tree(s, "dvstree1")->currentText(), QStringLiteral("Вход"));

        const auto names = DvsNamesFile(s.w()->settings().namesPath()).load();
        QCOMPARE(int(names.size()), 2);
        QCOMPARE(names[0].sn, 0x0012AB34u);
        QCOMPARE(names[0].name, QStringLiteral("Вход"));
        QCOMPARE(names[1].sn, 0x00D00D01u);
        QCOMPARE(names[1].name, fortyTwo);
        // The file stays at 128 bytes for these two records, so neither the long name nor the
        // rewrite grows it.
        QCOMPARE(QFileInfo(s.w()->settings().namesPath()).size(), 128);
        // Renaming asks only input and message prompts, never a question.
        for (const auto &c : s.prompt.calls)
            QVERIFY2(c.kind == QLatin1String("input") || c.kind == QLatin1String("message"), qPrintable(c.kind));
    }

    void statusBarPanels()
    {
        Shell s(sim->ports());
        MainWindow *w = s.w();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // startScanning begins continuous scanning, so the test can see it paused while the
        // connection dialog is open.
        w->discovery().startScanning();
        StatusBar *bar = statusBarOf(w);
        ConnectionDialog *f3 = s.app->connectionDialog();

        // Panel 0 does nothing; panel 1 opens the connection settings with the scan stopped.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(100, 5));
        QVERIFY(!f3->isVisible());
        bool scanWhileOpen = true;
        // While the dialog is open, scanning must be stopped. Mode 2 shows the SpinEdit1 port
        // field and hides the ComboBox2 port list; Button1 applies the last simulated port.
        whenShown(f3, [&] {
            scanWhileOpen = w->discovery().scanning();
            f3->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentIndex(2);
            QVERIFY(f3->findChild<QLineEdit *>(QStringLiteral("SpinEdit1"))->isVisibleTo(f3));
            QVERIFY(!f3->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->isVisibleTo(f3));
            f3->findChild<QLineEdit *>(QStringLiteral("SpinEdit1"))->setText(sim->ports().last());
            f3->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        });
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(450, 5));
        QVERIFY(!scanWhileOpen);
        // Applying restarts scanning in manual mode on the chosen port.
        QVERIFY(w->discovery().scanning());
        QCOMPARE(w->discovery().connectMode(), Discovery::ConnectMode::Manual);
        QCOMPARE(w->discovery().chosenPort(), sim->ports().last());
        // Only the named port is scanned now.
        w->discovery().scan();
        // With only the last port scanned, the single adapter found is 00D00D01.
        QTRY_COMPARE(w->exchange().registry().adapterCount(), 1);
        QCOMPARE(w->exchange().registry().adapterAt(0).serial, 0x00D00D01u);
        QCOMPARE(statusBarOf(w)->panelText(0), QStringLiteral("Устройств подключено: 1   Найдено устройств: 1"));

        // Mode 1 lists the present ports; closing without "Применить" changes nothing.
        whenShown(f3, [&] {
            f3->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentIndex(1);
            QCOMPARE(f3->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->count(), sim->ports().size());
            QCOMPARE(f3->findChild<QComboBox *>(QStringLiteral("ComboBox2"))->currentIndex(), 0);
            f3->reject();
        });
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(560, 5));
        QCOMPARE(w->discovery().connectMode(), Discovery::ConnectMode::Manual);

        // Eight double-clicks on panel 2 open the console; a ninth does nothing.
        DebugConsole *console = s.app->debugConsole();
        // A double-click on panel 0 leaves the console counter unchanged.
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(300, 5)); // panel 0: not counted
        for (int i = 0; i < 7; ++i)
            QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(600, 5));
        QCOMPARE(w->consoleClicks(), 7);
        QVERIFY(!console->isVisible());
        // The eighth double-click on panel 2 opens the console; one more leaves the counter at 8,
        // and closing the console resets it to 0, so another eight open it again.
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(600, 5));
        QVERIFY(console->isVisible());
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(600, 5));
        QCOMPARE(w->consoleClicks(), 8);
        console->close();
        QCOMPARE(w->consoleClicks(), 0);
        for (int i = 0; i < 8; ++i)
            QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(600, 5));
        QVERIFY(console->isVisible());
        console->close();
    }

    void closeRefusedWhileBusy()
    {
        Shell s(sim->ports());
        MainWindow *w = s.w();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        scan(s);
        {
            // While the guard lives, the pages are disabled and close is refused without the
            // window entering its closing state; the busy state ends when the guard leaves the
            // block.
            BusyGuard g(&w->busyState());
            QVERIFY(!pagesOf(w)->isEnabled());
            QVERIFY(!w->close());
            QVERIFY(w->isVisible());
            QVERIFY(!w->closing());
        }
        // The wait dialog disables the main window: no closing either.
        s.app->waitDialog()->startWait(10, true);
        QVERIFY(!w->close());
        s.app->waitDialog()->stopWait();
        QVERIFY(w->isEnabled());
        QVERIFY(s.prompt.calls.isEmpty());

        // An accepted close stops discovery and its scanning and leaves no adapters in the
        // registry.
        QVERIFY(w->close());
        QVERIFY(w->closing());
        QVERIFY(w->discovery().closing());
        QVERIFY(!w->discovery().scanning());
        QCOMPARE(w->exchange().registry().adapterCount(), 0);
    }

    // running makes the fake service manager report the server; answer is the operator's reply to
    // the question; result is what stopping returns; lines is the whole log expected, and warnings
    // lists the indexes of lines coloured as warnings.
    void serverCheck_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("answer"); // Prompt::Answer
        QTest::addColumn<int>("result"); // ServiceManager::StopResult
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("warnings"); // indexes of warning lines
        const QString start = QStringLiteral("Программа запущена");
        const QString warn = QStringLiteral("ВНИМАНИЕ! Обнаружен запущенный сервер ТАВ - Контроль доступа.");
        // When the server is not running no question is asked, so answer and result are unused.
        QTest::newRow("not running") << false << 0 << 0 << QStringList{start} << QList<int>{};
        QTest::newRow("running, kept") << true << int(Prompt::Answer::No) << 0 << QStringList{start, warn}
                                       << QList<int>{1};
        QTest::newRow("running, stopped")
            << true << int(Prompt::Answer::Yes) << int(ServiceManager::StopResult::Stopped)
            << QStringList{start, warn, QStringLiteral("Сервер ТАВ - Контроль доступа завершил работу.")} << QList<int>{1};
        QTest::newRow("running, refused")
            << true << int(Prompt::Answer::Yes) << int(ServiceManager::StopResult::Refused)
            << QStringList{start, warn,
                           QStringLiteral("Не удалось завершить работу сервера ТАВ - Контроль доступа: Access denied")}
            << QList<int>{1, 2};
    }
    void serverCheck()
    {
        QFETCH(bool, running);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, warnings);
        // The second argument tells the fake service manager whether the server runs; its error
        // text is appended to the refused message, as in the last data row.
        Shell s(sim->ports(), running);
        s.services->stopResult = ServiceManager::StopResult(result);
        s.services->error = QStringLiteral("Access denied");
        // The answer is queued even when no question follows, so every row runs the same setup.
        s.prompt.answers.enqueue(Prompt::Answer(answer));
        QSignalSpy started(s.w(), &MainWindow::started);
        s.w()->show();
        // The start check completes before started is emitted, so the log is complete once the
        // signal arrives within two seconds.
        QVERIFY(started.wait(2000));
        QCOMPARE(s.messages(), lines);
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(s.w()->sysLog().lineColour(i), warnings.contains(i) ? SysColor::Warning : SysColor::White);
        if (running) {
            QCOMPARE(s.prompt.calls.size(), 1);
            QCOMPARE(s.prompt.calls[0].kind, QStringLiteral("question"));
            QCOMPARE(s.prompt.calls[0].title, QStringLiteral("ВНИМАНИЕ!"));
            QVERIFY(s.prompt.calls[0].text.startsWith(
                QStringLiteral("Обнаружен запущенный сервер \"ТАВ - Контроль доступа\".\n")));
            QVERIFY(s.prompt.calls[0].text.endsWith(
                QStringLiteral("\n\nЗавершить работу сервера \"ТАВ - Контроль доступа\" сейчас?")));
            // Stopping is attempted once only when the operator answers Yes.
            QCOMPARE(s.services->stops, answer == int(Prompt::Answer::Yes) ? 1 : 0);
        } else {
            QVERIFY(s.prompt.calls.isEmpty());
        }
    }

    // The main window and its own dialogs in English: title, page tabs, the
    // site backup button, the status bar, the log lines and the server
    // question; the connection dialog, the wait dialog and the console's
    // own button, without a Cyrillic letter.
    // The shell's dialogs close with Escape; the connection settings apply
    // with Enter. Boxes without a title of their own bear the program's, a
    // destructive question has "Нет" as its default, and titles are not cut.
    void dialogKeysAndTitles()
    {
        Shell s(sim->ports());
        MainWindow *w = s.w();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        ConnectionDialog *connection = s.app->connectionDialog();
        connection->show();
        QVERIFY(QTest::qWaitForWindowExposed(connection));
        // Escape closes the connection dialog without applying, so the mode stays automatic.
        QTest::keyClick(connection, Qt::Key_Escape);
        QVERIFY(!connection->isVisible());
        QCOMPARE(w->discovery().connectMode(), Discovery::ConnectMode::Auto);
        connection->show();
        connection->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentIndex(2);
        auto *port = connection->findChild<QLineEdit *>(QStringLiteral("SpinEdit1"));
        port->setText(QStringLiteral("/dev/ttyUSB7"));
        port->setFocus();
        // Return in the port field applies the settings and closes the dialog, switching to manual
        // mode on that port.
        QTest::keyClick(port, Qt::Key_Return);
        QVERIFY(!connection->isVisible());
        QCOMPARE(w->discovery().connectMode(), Discovery::ConnectMode::Manual);
        QCOMPARE(w->discovery().chosenPort(), QStringLiteral("/dev/ttyUSB7"));

        DebugConsole *console = s.app->debugConsole();
        // Escape closes the console and emits closed once.
        QSignalSpy closed(console, &DebugConsole::closed);
        console->show();
        QVERIFY(QTest::qWaitForWindowExposed(console));
        QTest::keyClick(console, Qt::Key_Escape);
        QVERIFY(!console->isVisible());
        QCOMPARE(closed.count(), 1);

        // The prompt's boxes as the operator sees them.
        WidgetPrompt prompt(w);
        QString title;
        QString defaultButton;
        int width = 0;
        // Prompt calls block in their own modal loop until the box closes, so the check runs from
        // a timer started beforehand. Every 5 ms it looks for a visible modal widget; on the first
        // one it stops and deletes itself, records title, width and default button, and presses
        // Escape to dismiss the box.
        const auto onNextBox = [&] {
            auto *t = new QTimer(w);
            t->setInterval(5);
            connect(t, &QTimer::timeout, w, [&, t] {
                QWidget *box = QApplication::activeModalWidget();
                if (!box || !box->isVisible())
                    return;
                t->stop();
                t->deleteLater();
                title = box->windowTitle();
                width = box->width();
                if (auto *m = qobject_cast<QMessageBox *>(box))
                    defaultButton = m->defaultButton() ? m->defaultButton()->text() : QString();
                QTest::keyClick(box, Qt::Key_Escape);
            });
            t->start();
        };
        onNextBox();
        prompt.information(QStringLiteral("Устройство не выбрано"));
        // A box without a title of its own takes the main window's title.
        QCOMPARE(title, w->windowTitle());
        onNextBox();
        // Escape on a destructive question answers No, and "Нет" is its default button.
        QCOMPARE(prompt.destructiveQuestion(QStringLiteral("Очистка памяти"), QStringLiteral("Стереть ключи 0012AB34?")),
                 Prompt::Answer::No);
        QCOMPARE(defaultButton, QStringLiteral("Нет"));
        const QString caption = QStringLiteral("Изменить имя контроллера (s/n: 0012AB34)");
        onNextBox();
        // Escape on the input box returns no value; its width must exceed the caption's text width
        // by more than 60 pixels, so the title is not cut.
        QCOMPARE(prompt.input(caption, QStringLiteral("Укажите новое имя контроллера"), QStringLiteral("x")),
                 std::optional<QString>());
        QCOMPARE(title, caption);
        QVERIFY2(width > w->fontMetrics().horizontalAdvance(caption) + 60, qPrintable(QString::number(width)));
        AccessPointDialog *chooser = s.app->accessPointDialog();
        // The access-point chooser's minimum width leaves the same 60-pixel room beyond its title.
        QVERIFY(chooser->minimumWidth() > w->fontMetrics().horizontalAdvance(chooser->windowTitle()) + 60);
    }

    void inEnglish()
    {
        // The English translation is loaded before the Shell is built, so every text the window
        // creates is in English.
        TranslationLoader english;
        QVERIFY(english.load(InterfaceLanguage::kEnglish));
        // The server is reported running and its stop refused, so all three log lines and the
        // question appear in English.
        Shell s(sim->ports(), true);
        s.services->stopResult = ServiceManager::StopResult::Refused;
        s.services->error = QStringLiteral("Access denied");
        s.prompt.answers.enqueue(Prompt::Answer::Yes);
        QSignalSpy started(s.w(), &MainWindow::started);
        s.w()->show();
        QVERIFY(started.wait(2000));
        QVERIFY2(s.w()->windowTitle().startsWith(QStringLiteral("Kesta CAN  ")), qPrintable(s.w()->windowTitle()));
        QTabWidget *pages = pagesOf(s.w());
        QStringList tabs;
        for (int i = 0; i < pages->count(); ++i)
            tabs << pages->tabText(i);
        // The hidden fifth tab's text is listed too, since tabText reads hidden tabs as well.
        QCOMPARE(tabs, (QStringList{QStringLiteral("Configuration and working mode"), QStringLiteral("Keys"),
                                    QStringLiteral("Events"), QStringLiteral("Site"), QStringLiteral("*Keys*")}));
        auto *backup = s.w()->findChild<QAbstractButton *>(QStringLiteral("siteBackupButton"));
        QCOMPARE(backup->text(), QStringLiteral("Site backup"));
        QCOMPARE(statusBarOf(s.w())->panelText(0), QStringLiteral("Adapters connected: 0   Devices found: 0"));
        QCOMPARE(statusBarOf(s.w())->panelText(1), QStringLiteral("connection settings"));
        QCOMPARE(s.messages(), (QStringList{QStringLiteral("Program started"),
                                            QStringLiteral("WARNING! The TAV Access Control server is running."),
                                            QStringLiteral("Could not stop the TAV Access Control server: Access denied")}));
        QCOMPARE(s.prompt.calls.size(), 1);
        QCOMPARE(s.prompt.calls[0].title, QStringLiteral("WARNING!"));
        QVERIFY(s.prompt.calls[0].text.startsWith(QStringLiteral("The \"TAV Access Control\" server is running.\n")));

        // The range covers the Cyrillic block, U+0400 to U+04FF; any such letter in a checked text
        // fails the test.
        static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        const QList<QWidget *> dialogs = {s.app->connectionDialog(), s.app->waitDialog(), s.app->debugConsole(),
                                          s.app->accessPointDialog()};
        // Every widget in each of the four dialogs, the dialog included, is checked: window title,
        // tooltip, and label, button and combo box item texts.
        for (QWidget *dialog : dialogs) {
            QList<QWidget *> widgets = dialog->findChildren<QWidget *>();
            widgets << dialog;
            for (const QWidget *w : widgets) {
                QStringList texts{w->windowTitle(), w->toolTip()};
                if (const auto *l = qobject_cast<const QLabel *>(w))
                    texts << l->text();
                if (const auto *b = qobject_cast<const QAbstractButton *>(w))
                    texts << b->text();
                if (const auto *c = qobject_cast<const QComboBox *>(w))
                    for (int i = 0; i < c->count(); ++i)
                        texts << c->itemText(i);
                for (const QString &t : texts)
                    QVERIFY2(!t.contains(cyrillic), qPrintable(dialog->objectName() + u' ' + t));
            }
        }
    }
};

// QTEST_MAIN builds the application and runs every private slot as a test; the moc include is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
