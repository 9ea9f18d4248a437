// The events page: table, tool buttons, event log, save, clear and key copy.
// Events are handed in as the receive path does (tag list and arrival time).

#include "appcontext.h"
#include "appsettings.h"
#include "eventspage.h"
#include "recordinglog.h"
#include "scriptedprompt.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>

using namespace kesta;

namespace {

// Every event is handed in with this one arrival time, so the date column and each log line can be
// compared as exact text rather than against a clock window.
const QDateTime kAt(QDate(2026, 12, 14), QTime(5, 6, 7));

// Builds the hex tag list that onEvent takes: a fixed lead, the controller's serial, a fixed
// middle, the four-digit event code and any extra tags. The code part is the same string eventtext
// reads, so tags(serial, "0200") becomes a row whose event cell is "взлом".
QString tags(const QString &serial, const QString &code, const QString &extra = {})
{
    return QStringLiteral("FD04") + serial + QStringLiteral("0502") + code + extra;
}

// Returns an empty array when the file can't be opened, so a log that was never created compares
// as empty instead of failing the test at the open.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Members are built in declaration order, so dir exists before settings takes its path. They are
// destroyed in reverse order, so page goes first while the log, prompt and settings it points to
// through ctx are still alive.
struct Fixture
{
    QTemporaryDir dir;
    test::RecordingLog log;
    ScriptedPrompt prompt;
    AppSettings settings{dir.path()};
    AppContext ctx;
    std::unique_ptr<EventsPage> page;

    // ctx must be filled before the page is built, because EventsPage takes the context in its
    // constructor.
    Fixture()
    {
        ctx.log = &log;
        ctx.prompt = &prompt;
        ctx.settings = &settings;
        page = std::make_unique<EventsPage>(ctx);
        page->resize(900, 400);
        page->show();
    }
    // The default log path from settings; tests that call setLogPath compare against their own
    // path instead.
    QString logPath() const { return settings.eventsPath(); }
    QToolButton *button(const char *name) const { return page->findChild<QToolButton *>(QLatin1String(name)); }
    QTableView *table() const { return page->findChild<QTableView *>(QStringLiteral("AdvStringGrid2")); }
    QMenu *keyMenu() const { return page->findChild<QMenu *>(QStringLiteral("keyMenu")); }
    // Calls the feed directly and repeats the same tags times times. The rows are only gathered
    // here and do not reach the model until settle lets the pending burst through.
    void send(const QString &t, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            page->feed()->onEvent(TagList::fromHex(t), kAt);
    }
    // Lets the gathered burst be shown, as the event loop does.
    void settle() { QTRY_COMPARE(page->feed()->pending(), 0); }
    QString cell(int row, int col) const { return page->model()->index(row, col).data().toString(); }
};

} // namespace

class TestEventsPage : public QObject
{
    Q_OBJECT
private slots:
    void layoutAndInitialState();
    void burstIsOneModelUpdate();
    void loggingWritesLinesAndSaysSo();
    void loggingFailureSwitchesOff_data();
    void loggingFailureSwitchesOff();
    void autoscroll();
    void save();
    void saveFailure();
    void clear();
    void keyCopyOnlyFromKeyColumn();
    void closingKeepsGatheredLines();
    void columnsFitTheFirstRows();
};

void TestEventsPage::layoutAndInitialState()
{
    Fixture f;
    QTableView *t = f.table();
    QVERIFY(t);
    QCOMPARE(t->model()->columnCount(), 4);
    const QStringList headers = {"Дата", "Контроллер", "Событие", "Ключ"};
    for (int c = 0; c < 4; ++c)
        QCOMPARE(t->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    QVERIFY(!t->isSortingEnabled());
    QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(t->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);

    // Each tool button by object name, with its tooltip, whether it toggles and its starting
    // state: logging starts off and autoscroll starts on.
    struct B { const char *name; const char *hint; bool checkable; bool checked; };
    const B buttons[] = {{"ToolButton12", "вкл./выкл. запись событий в файл", true, false},
                         {"ToolButton8", "вкл./выкл. автопрокрутку событий", true, true},
                         {"ToolButton11", "сохранить таблицу в файл", false, false},
                         {"ToolButton13", "очистить таблицу", false, false}};
    for (const B &b : buttons) {
        QToolButton *tb = f.button(b.name);
        QVERIFY2(tb, b.name);
        QCOMPARE(tb->toolTip(), QString::fromUtf8(b.hint));
        QCOMPARE(tb->isCheckable(), b.checkable);
        QCOMPARE(tb->isChecked(), b.checked);
    }
    QVERIFY(!f.page->feed()->logging());

    // The extra tags carry the key, which the fourth column must show as 12345, right-aligned.
    f.send(tags("0012AB34", "0201", "020439300000"));
    f.settle();
    QCOMPARE(f.cell(0, 0), QStringLiteral("2026.12.14 05:06:07"));
    QCOMPARE(f.cell(0, 1), QStringLiteral("0012AB34"));
    QCOMPARE(f.cell(0, 2), QStringLiteral("сч.1: доступ разрешен"));
    QCOMPARE(f.cell(0, 3), QStringLiteral("12345"));
    // The alignment role comes back as an int, so it is turned back into flags before testing the
    // right-align bit.
    const auto align = Qt::Alignment(t->model()->index(0, 3).data(Qt::TextAlignmentRole).toInt());
    QVERIFY(align & Qt::AlignRight);
    QVERIFY(!(t->model()->flags(t->model()->index(0, 2)) & Qt::ItemIsEditable));
    QVERIFY(f.prompt.calls.isEmpty());
}

// Without the event loop running, 500 sends stay pending. Settling must insert them with a single
// rowsInserted whose first and last arguments cover rows 0 to 499.
void TestEventsPage::burstIsOneModelUpdate()
{
    Fixture f;
    QSignalSpy inserted(f.page->model(), &QAbstractItemModel::rowsInserted);
    f.send(tags("0012AB34", "0500"), 500);
    QCOMPARE(f.page->model()->rowCount(), 0); // still gathering
    f.settle();
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 0);
    QCOMPARE(inserted.at(0).at(2).toInt(), 499);
    QCOMPARE(f.page->model()->rowCount(), 500);
}

// Only events that arrive while logging is on reach the file: the table ends with 4 rows, but the
// file holds 2 tab-separated UTF-8 lines ending in CRLF. The longer extra tags also add a suffix
// to the controller cell, and that suffix is written to the file as well.
void TestEventsPage::loggingWritesLinesAndSaysSo()
{
    Fixture f;
    f.send(tags("0012AB34", "0500")); // before logging: not in the file
    f.settle();
    f.button("ToolButton12")->click();
    QVERIFY(f.page->feed()->logging());
    QCOMPARE(f.log.lines.last(), QStringLiteral("Включена запись событий в файл ") + f.logPath());
    // Switching logging on or off is logged in White; a write error uses Warning, as the failure
    // test checks.
    QCOMPARE(f.log.colours.last(), SysColor::White);
    f.send(tags("0012AB34", "0201", "200102020439300000"));
    f.send(tags("0012AB35", "0212"));
    f.settle();
    f.button("ToolButton12")->click();
    QVERIFY(!f.page->feed()->logging());
    QCOMPARE(f.log.lines.last(), QStringLiteral("Отключена запись событий в файл ") + f.logPath());
    f.send(tags("0012AB34", "0600"));
    f.settle();
    QCOMPARE(readAll(f.logPath()),
             QStringLiteral("2026.12.14 05:06:07\t0012AB34 ТД2\tсч.1: доступ разрешен\t12345\r\n"
                            "2026.12.14 05:06:07\t0012AB35\tTlimit2<=To<=Tlimit3 \t0\r\n")
                 .toUtf8());
    QCOMPARE(f.page->model()->rowCount(), 4);
}

void TestEventsPage::loggingFailureSwitchesOff_data()
{
    QTest::addColumn<QString>("kind");
    // The folder of the log can't be written: a plain file stands where the
    // folder should be (a read-only folder does not stop root).
    QTest::newRow("no folder") << "no folder";
    // Something that is not a file: refused, never blocked on or written into.
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("device node") << "device";
}

// Switching on still logs the usual message, because the failure only shows once the first
// gathered burst is written. Then logging is switched off, the button is unchecked and one warning
// is logged, while the rows are still added to the table.
void TestEventsPage::loggingFailureSwitchesOff()
{
    QFETCH(QString, kind);
    Fixture f;
    QString path = f.dir.filePath(QStringLiteral("events.txt"));
    if (kind == QLatin1String("no folder")) {
        const QString folder = f.dir.filePath(QStringLiteral("ro"));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        path = folder + QStringLiteral("/events.txt");
    } else if (kind == QLatin1String("fifo")) {
        // mkfifo returns 0 on success; the FIFO takes the place of the default log file name.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        // A character device, used through its fixed path instead of the temporary folder.
        path = QStringLiteral("/dev/null");
    }
    f.page->feed()->setLogPath(path);

    f.button("ToolButton12")->click();
    QCOMPARE(f.log.lines.last(), QStringLiteral("Включена запись событий в файл ") + path);
    f.send(tags("0012AB34", "0200"), 3);
    f.settle();
    QVERIFY(!f.page->feed()->logging());
    QVERIFY(!f.button("ToolButton12")->isChecked());
    QVERIFY2(f.log.lines.last().startsWith(QStringLiteral("Ошибка записи событий в файл ") + path + QStringLiteral(": ")),
             qPrintable(f.log.lines.last()));
    // Only the two kinds that exist but are not regular files end with this text; the
    // missing-folder error text is left unchecked.
    if (kind != QLatin1String("no folder"))
        QVERIFY(f.log.lines.last().endsWith(QStringLiteral("не является обычным файлом")));
    QCOMPARE(f.log.colours.last(), SysColor::Warning);
    // Three events were sent, but the failure is reported once.
    QCOMPARE(f.log.lines.filter(QStringLiteral("Ошибка записи")).size(), 1);
    QCOMPARE(f.page->model()->rowCount(), 3); // the rows are still added
    // Later events are neither written nor reported again.
    f.send(tags("0012AB34", "0200"));
    f.settle();
    QCOMPARE(f.log.lines.filter(QStringLiteral("Ошибка записи")).size(), 1);
}

// 300 rows are enough for the scroll bar to have a range, which the maximum > 0 check makes sure
// of, so at the bottom means something.
void TestEventsPage::autoscroll()
{
    Fixture f;
    QTableView *t = f.table();
    f.send(tags("0012AB34", "0500"), 300);
    f.settle();
    // On: the new last row is selected and in view.
    QCOMPARE(t->selectionModel()->selectedRows().value(0).row(), 299);
    QCOMPARE(t->verticalScrollBar()->value(), t->verticalScrollBar()->maximum());
    QVERIFY(t->verticalScrollBar()->maximum() > 0);

    // With autoscroll off, 50 new rows must leave both the chosen selection and the scroll
    // position as they were.
    f.button("ToolButton8")->click();
    QVERIFY(!f.button("ToolButton8")->isChecked());
    t->selectRow(10);
    t->scrollTo(t->model()->index(10, 0), QAbstractItemView::PositionAtTop);
    const int view = t->verticalScrollBar()->value();
    f.send(tags("0012AB34", "0600"), 50);
    f.settle();
    QCOMPARE(f.page->model()->rowCount(), 350);
    QCOMPARE(t->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(t->selectionModel()->selectedRows().value(0).row(), 10);
    QCOMPARE(t->verticalScrollBar()->value(), view);

    // Back on, the next row that arrives (index 350) is selected.
    f.button("ToolButton8")->click();
    f.send(tags("0012AB34", "0600"));
    f.settle();
    QCOMPARE(t->selectionModel()->selectedRows().value(0).row(), 350);
}

// Events are sent here without settle, so the last save must also take in the rows that are still
// pending.
void TestEventsPage::save()
{
    Fixture f;
    // Nothing to save: no dialog.
    f.button("ToolButton11")->click();
    QVERIFY(f.prompt.calls.isEmpty());

    f.send(tags("0012AB34", "0201", "200102020439300000"));
    f.send(tags("0012AB35", "1300"));
    const QString base = f.dir.filePath(QStringLiteral("saved"));
    // Cancelled dialog: nothing happens.
    f.button("ToolButton11")->click();
    QCOMPARE(f.prompt.calls.size(), 1);
    QCOMPARE(f.prompt.calls.last().kind, QStringLiteral("save"));
    QVERIFY(!QFile::exists(base + QStringLiteral(".csv")));

    // The queued name has no suffix, and ".csv" is appended to it. The file is separated by
    // semicolons with CRLF line ends, and is compared as raw bytes rather than UTF-8.
    f.prompt.files.enqueue(base);
    f.button("ToolButton11")->click(); // also shows what was still gathering
    const QString path = base + QStringLiteral(".csv");
    QCOMPARE(readAll(path), QByteArray("2026.12.14 05:06:07;0012AB34 \xD2\xC4\x32;\xF1\xF7.1: \xE4\xEE\xF1\xF2\xF3\xEF "
                                       "\xF0\xE0\xE7\xF0\xE5\xF8\xE5\xED;12345\r\n"
                                       "2026.12.14 05:06:07;0012AB35;\xEF\xF0\xE8\xED\xFF\xF2 \xE1\xF0\xE5\xEB\xEE\xEA "
                                       "\x96 \xEA\xED\xEE\xEF\xEA\xE8: 1, 2;0\r\n"));
    QCOMPARE(f.log.lines.last(), QStringLiteral("События успешно сохранены в файл \"") + path + QStringLiteral("\""));
    QCOMPARE(f.log.colours.last(), SysColor::White);
    // Saving leaves the table as it was.
    QCOMPARE(f.page->model()->rowCount(), 2);
}

// The folder of the chosen path does not exist. The failure is shown as an error message that
// names the path, nothing is added to the event log, and the row stays.
void TestEventsPage::saveFailure()
{
    Fixture f;
    f.send(tags("0012AB34", "0200"));
    f.settle();
    const int logLines = f.log.lines.size();
    f.prompt.files.enqueue(f.dir.filePath(QStringLiteral("missing/folder/t.csv")));
    f.button("ToolButton11")->click();
    QCOMPARE(f.prompt.calls.last().kind, QStringLiteral("message"));
    QCOMPARE(f.prompt.calls.last().icon, Prompt::Icon::Error);
    QVERIFY(f.prompt.calls.last().text.contains(QStringLiteral("missing/folder/t.csv")));
    QCOMPARE(f.log.lines.size(), logLines);
    QCOMPARE(f.page->model()->rowCount(), 1);
}

// The question is asked only when there are rows. The No answer keeps them; Yes empties the table
// but leaves the log file with its three lines.
void TestEventsPage::clear()
{
    Fixture f;
    f.button("ToolButton13")->click();
    QVERIFY(f.prompt.calls.isEmpty()); // nothing to clear, nothing asked

    f.button("ToolButton12")->click();
    f.send(tags("0012AB34", "0200"), 3);
    f.settle();
    f.prompt.answers.enqueue(Prompt::Answer::No);
    f.button("ToolButton13")->click();
    QCOMPARE(f.prompt.calls.size(), 1);
    QCOMPARE(f.prompt.calls.last().kind, QStringLiteral("question"));
    QCOMPARE(f.prompt.calls.last().title, QStringLiteral("Очистить таблицу"));
    QCOMPARE(f.prompt.calls.last().text, QStringLiteral("Вы действительно хотите очистить таблицу?"));
    QCOMPARE(f.page->model()->rowCount(), 3);

    f.prompt.answers.enqueue(Prompt::Answer::Yes);
    f.button("ToolButton13")->click();
    QCOMPARE(f.page->model()->rowCount(), 0);
    QCOMPARE(readAll(f.logPath()).count("\r\n"), 3); // the log file is not touched

    // New events after clearing start again at row 0.
    f.send(tags("0012AB34", "0100"));
    f.settle();
    QCOMPARE(f.cell(0, 2), QStringLiteral("нажата кнопка"));
}

// Two rows with keys 10 and 12345. A right-click opens the menu and selects the row only in the
// key column, and the copy takes the key of the row that was clicked.
void TestEventsPage::keyCopyOnlyFromKeyColumn()
{
    Fixture f;
    f.button("ToolButton8")->click(); // keep the selection where the test puts it
    f.send(tags("0012AB34", "0201", "02040A000000"));
    f.send(tags("0012AB34", "0201", "020439300000"));
    f.settle();
    QTableView *t = f.table();
    QApplication::clipboard()->setText(QStringLiteral("before"));
    const auto rightClick = [&](int row, int col) {
        const QRect r = t->visualRect(t->model()->index(row, col));
        // Only a right-button release is sent, and the menu is expected to open from that alone.
        QTest::mouseRelease(t->viewport(), Qt::RightButton, {}, r.center());
    };

    rightClick(1, 2); // "Событие": no menu
    QVERIFY(!f.keyMenu()->isVisible());
    QVERIFY(t->selectionModel()->selectedRows().isEmpty());
    rightClick(1, 0);
    QVERIFY(!f.keyMenu()->isVisible());

    rightClick(1, 3);
    QVERIFY(f.keyMenu()->isVisible());
    QCOMPARE(t->selectionModel()->selectedRows().value(0).row(), 1);
    const QList<QAction *> actions = f.keyMenu()->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.first()->text(), QStringLiteral("Копировать номер ключа в буфер обмена"));
    actions.first()->trigger();
    // The menu is hidden so the next right-click starts with it closed.
    f.keyMenu()->hide();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12345"));

    rightClick(0, 3);
    QCOMPARE(t->selectionModel()->selectedRows().value(0).row(), 0);
    f.keyMenu()->actions().first()->trigger();
    f.keyMenu()->hide();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("10"));
}

// settle is never called, so both lines are still pending when the page is destroyed. Destroying
// the page must write them to the log.
void TestEventsPage::closingKeepsGatheredLines()
{
    Fixture f;
    f.button("ToolButton12")->click();
    f.send(tags("0012AB34", "0200"), 2);
    f.page.reset(); // the window closes before the burst was shown
    QCOMPARE(readAll(f.logPath()).count("\r\n"), 2);
}

// After the first row arrives, each column must be at least as wide as its text plus margins. A
// column that is already wider is never narrowed, and later rows do not change widths the operator
// has set.
void TestEventsPage::columnsFitTheFirstRows()
{
    Fixture f;
    QTableView *t = f.table();
    // The operator has widened the event column before anything came.
    t->setColumnWidth(2, 600);
    f.send(tags("0012AB34", "0201", "020439300000"));
    f.settle();
    // Every text of the first row is shown whole: the text, the cell's
    // margins on both sides and the grid line.
    const QFontMetrics fm(t->font());
    // With a focus frame margin of 2, for example, margins is 2 × (2 + 1) + 1 = 7 pixels.
    const int margins = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1) + 1;
    for (int c = 0; c < 4; ++c)
        QVERIFY2(t->columnWidth(c) >= fm.horizontalAdvance(f.cell(0, c)) + margins,
                 qPrintable(QStringLiteral("column %1: %2 for %3").arg(c).arg(t->columnWidth(c)).arg(f.cell(0, c))));
    QCOMPARE(t->columnWidth(2), 600); // never narrowed
    // The operator may still change them; later rows leave that alone.
    t->setColumnWidth(0, 40);
    f.send(tags("0012AB35", "0201"));
    f.settle();
    QCOMPARE(t->columnWidth(0), 40);
}

QTEST_MAIN(TestEventsPage)
#include "tst_eventspage.moc"
