// Events end to end: the simulator sends event frames over pseudo-terminals,
// the exchange sorts them, the events page shows them and logs them.

#include "appsettings.h"
#include "eventspage.h"
#include "scriptedprompt.h"
#include "simcontext.h"

#include <QFile>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>

using namespace kesta;

namespace {

const char *kSite = R"(
hub 00A1B2C3 name=HUB fw=1.02
device 0012AB34 type=260 mode=2 pn=1
device 0012AB36 type=261 mode=0 pn=1
adapter 00C0FFEE type=257 mode=0 fw=2.00
)";

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Site : test::SimLink
{
    Site()
        : SimLink(QString::fromLatin1(kSite))
    {
    }
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    AppSettings settings{dir.path()};
    AppContext ctx;
    std::unique_ptr<EventsPage> page;

    bool start()
    {
        reg.setNamesLoader([] { return std::vector<DeviceName>{{0x0012AB34, QStringLiteral("Проходная")}}; });
        if (!SimLink::start() || registered != 2)
            return false;
        ctx = test::linkContext(*this);
        ctx.prompt = &prompt;
        ctx.settings = &settings;
        page = std::make_unique<EventsPage>(ctx);
        page->resize(900, 400);
        page->show();
        return true;
    }
    void command(const QString &line) { QCOMPARE(sim.command(line), QStringLiteral("ok")); }
    int rows() const { return page->model()->rowCount(); }
    QString cell(int row, int col) const { return page->model()->index(row, col).data().toString(); }
    QToolButton *button(const char *name) const { return page->findChild<QToolButton *>(QLatin1String(name)); }
    QTableView *table() const { return page->findChild<QTableView *>(QStringLiteral("AdvStringGrid2")); }
};

} // namespace

class TestEventSim : public QObject
{
    Q_OBJECT
private slots:
    void eventsArriveAsRowsAndLogLines();
    void burstLosesNothing();
    void unwritableLogFolder();
    void busyUiLosesNothing();
};

void TestEventSim::eventsArriveAsRowsAndLogLines()
{
    Site s;
    QVERIFY2(s.start(), qPrintable(s.sim.errorString()));
    s.button("ToolButton12")->click();
    const QDateTime before = QDateTime::currentDateTime();
    s.command(QStringLiteral("event 0012AB34 0201 key=3039 ap=2"));
    s.command(QStringLiteral("event 0012AB36 0700"));
    QTRY_COMPARE(s.rows(), 2); // the two adapters' ports are not ordered with each other
    s.command(QStringLiteral("event 00C0FFEE 0500 key=FFFFFFFFFFFFFFFF"));
    QTRY_COMPARE(s.rows(), 3);
    s.command(QStringLiteral("notice 00A1B2C3")); // goes to discovery, never a row
    s.command(QStringLiteral("event 0012AB34 0212 ap=1"));
    QTRY_COMPARE(s.rows(), 4);
    const QDateTime after = QDateTime::currentDateTime();

    const QString fmt = QStringLiteral("yyyy.MM.dd HH:mm:ss");
    const QStringList expected = {
        QStringLiteral("Проходная ТД2\tсч.1: доступ разрешен\t12345"),
        QStringLiteral("0012AB36\tвъезд по пульту\t0"),
        QStringLiteral("00C0FFEE\tвход\t18446744073709551615"),
        QStringLiteral("Проходная\tTlimit2<=To<=Tlimit3 \t0"),
    };
    const QStringList fileLines = QString::fromUtf8(readAll(s.settings.eventsPath())).split(QStringLiteral("\r\n"));
    QCOMPARE(fileLines.size(), 5);
    QVERIFY(fileLines.last().isEmpty());
    for (int r = 0; r < 4; ++r) {
        const QString time = s.cell(r, 0);
        QVERIFY2(time == before.toString(fmt) || time == after.toString(fmt), qPrintable(time));
        const QStringList want = expected[r].split(QLatin1Char('\t'));
        QCOMPARE(s.cell(r, 1), want[0]);
        QCOMPARE(s.cell(r, 2), want[1]);
        QCOMPARE(s.cell(r, 3), want[2]);
        QCOMPARE(fileLines[r], time + QLatin1Char('\t') + expected[r]);
    }
    QVERIFY(s.log.contains(QStringLiteral("Обновлён список устройств RAV2IDI_00A1B2C3")));
}

void TestEventSim::burstLosesNothing()
{
    Site s;
    QVERIFY2(s.start(), qPrintable(s.sim.errorString()));
    s.button("ToolButton12")->click();
    QSignalSpy inserted(s.page->model(), &QAbstractItemModel::rowsInserted);
    // Several port reads' worth: frames cut between reads are completed.
    const int n = 2000;
    s.command(QStringLiteral("burst 0012AB34 %1 0B01").arg(n));
    QTRY_COMPARE_WITH_TIMEOUT(s.rows(), n, 20000);
    for (int r = 0; r < n; ++r)
        QCOMPARE(s.cell(r, 3), QString::number(r + 1)); // in order, none missing
    QCOMPARE(s.cell(n - 1, 2), QStringLiteral("сч.1: поднесена карта"));
    QVERIFY2(inserted.count() < n / 10, qPrintable(QString::number(inserted.count())));
    QCOMPARE(s.table()->selectionModel()->selectedRows().value(0).row(), n - 1);
    QCOMPARE(readAll(s.settings.eventsPath()).count("\r\n"), n);
}

void TestEventSim::unwritableLogFolder()
{
    Site s;
    QVERIFY2(s.start(), qPrintable(s.sim.errorString()));
    // A plain file where the log's folder should be: root can't write there either.
    const QString folder = s.dir.filePath(QStringLiteral("readonly"));
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = folder + QStringLiteral("/events.txt");
    s.page->feed()->setLogPath(path);
    s.button("ToolButton12")->click();
    QCOMPARE(s.log.lines.last(), QStringLiteral("Включена запись событий в файл ") + path);
    s.command(QStringLiteral("event 0012AB34 0200"));
    QTRY_COMPARE(s.rows(), 1);
    QTRY_VERIFY(!s.button("ToolButton12")->isChecked());
    QVERIFY(s.log.lines.last().startsWith(QStringLiteral("Ошибка записи событий в файл ") + path + QStringLiteral(": ")));
    QCOMPARE(s.log.colours.last(), SysColor::Warning);
    QCOMPARE(s.cell(0, 2), QStringLiteral("взлом"));
}

// The UI thread is blocked now and then (a big table being saved, a modal
// exchange) while a device keeps sending: the bytes wait in the port and
// every event still arrives once the thread is free again.
void TestEventSim::busyUiLosesNothing()
{
    Site s;
    QVERIFY2(s.start(), qPrintable(s.sim.errorString()));
    s.button("ToolButton8")->click(); // autoscroll off: keep the test about arrival
    s.command(QStringLiteral("stream 0012AB34 10000 0B01"));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1500) {
        QTest::qWait(30);
        QThread::msleep(200); // busy
    }
    s.command(QStringLiteral("stream 0012AB34 off"));
    QTest::qWait(300);
    const int n = s.rows();
    QVERIFY(n > 1000);
    // Keys count up from 1: every missing number is a lost event.
    QStringList gaps;
    qulonglong expected = 1;
    for (int r = 0; r < n; ++r) {
        const qulonglong key = s.cell(r, 3).toULongLong();
        if (key != expected)
            gaps << QStringLiteral("%1..%2").arg(expected).arg(key - 1);
        expected = key + 1;
    }
    QVERIFY2(gaps.isEmpty(), qPrintable(gaps.join(QLatin1Char(' '))));
}

QTEST_MAIN(TestEventSim)
#include "tst_eventsim.moc"
