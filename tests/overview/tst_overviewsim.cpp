// The overview end to end: the simulator's devices send events over
// pseudo-terminals, the overview counts them for the right device and kind,
// widens its columns for what came while it was hidden as soon as it shows,
// keeps devices that left greyed with the time they were last seen, and a
// double-click on a device selects it in the device trees.

#include "hexcodec.h"
#include "overviewpage.h"
#include "overviewsite.h"
#include "scriptedprompt.h"
#include "simcontext.h"
#include "siteoverviewmodel.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace kesta;
using namespace kesta::test;

namespace {

// Opens the overview's simulated site, names the door controller "Проходная", then puts an
// overview page on it whose model reads the time from the clock field below. The tests reach the
// model's cells by serial number through this struct, never by a fixed row.
struct Site : test::SimLink
{
    Site()
        : SimLink(QString::fromLatin1(test::kOverviewSite))
    {
    }
    ScriptedPrompt prompt;
    AppContext ctx;
    std::unique_ptr<OverviewPage> page;
    // Tests set this to a fixed time in milliseconds so that timestamps in the table come out
    // exact. They must set it back to 0 before they finish, or later tests keep a frozen "now".
    qint64 clock = 0; // 0: the system clock

    bool start()
    {
        // The door is the only device given a name. Its name shows in the Name column and in the
        // chart title checked below.
        reg.setNamesLoader([] { return std::vector<DeviceName>{{kDoor, QStringLiteral("Проходная")}}; });
        // start() fails unless the link starts and exactly two are registered. The caller then
        // reports the simulator's error string.
        if (!SimLink::start() || registered != 2)
            return false;
        ctx = test::linkContext(*this);
        ctx.prompt = &prompt;
        page = std::make_unique<OverviewPage>(ctx);
        // The lambda reads clock on each call, so a test can move the time by assigning to clock
        // without touching the model again.
        model()->setClock([this] { return clock ? clock : QDateTime::currentMSecsSinceEpoch(); });
        page->resize(1000, 700);
        page->show();
        return true;
    }
    // Every simulator command must answer exactly "ok".
    void command(const QString &line) { QCOMPARE(sim.command(line), QStringLiteral("ok")); }
    SiteOverviewModel *model() const { return page->model(); }
    // A serial with no row gives a negative row; kinds() checks for that.
    int row(quint32 serial) const { return model()->rowOf(serial); }
    QString cell(quint32 serial, int column) const { return model()->index(row(serial), column).data().toString(); }
    bool gone(quint32 serial) const
    {
        // Reads the "gone" flag from column 0 of the device's row.
        return model()->index(row(serial), 0).data(SiteOverviewModel::GoneRole).toBool();
    }
    // Events of each kind over the last hour.
    std::array<int, kEventKinds> kinds(quint32 serial) const
    {
        // Zero-initialised, so a device without a row reports no events of any kind.
        std::array<int, kEventKinds> sums{};
        const int r = row(serial);
        if (r < 0)
            return sums;
        // Sums per kind over every minute of the last hour. For example, one passage in one minute
        // and two alarms in another give passage 1 and alarm 2.
        for (const ActivityCounter::KindCounts &m : model()->activityAt(r).perMinute(model()->now()))
            for (int k = 0; k < kEventKinds; ++k)
                sums[size_t(k)] += m[size_t(k)];
        return sums;
    }
    QTableView *table() const { return page->findChild<QTableView *>(QStringLiteral("overviewTable")); }
};

} // namespace

// QTest runs the slots in the order they are declared. The shared site from initTestCase carries
// its counts from one test to the next.
class TestOverviewSim : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void columnsFitWhatCameWhileHidden();
    void eventsCountForTheirDeviceAndKind_data();
    void eventsCountForTheirDeviceAndKind();
    void devicesThatLeaveStayGreyed();
    void doubleClickSelectsTheDevice();
    void chartFollowsSelectionAndSavesPng();

private:
    // The site shared by every test except devicesThatLeaveStayGreyed, which starts its own.
    std::unique_ptr<Site> m_site;
};

void TestOverviewSim::initTestCase()
{
    m_site = std::make_unique<Site>();
    QVERIFY2(m_site->start(), qPrintable(m_site->sim.errorString()));
    // Every device is listed before it sent anything, with what the site knows of it.
    QTRY_COMPARE(m_site->model()->rowCount(), 3);
    Site &s = *m_site;
    QCOMPARE(s.cell(kDoor, SiteOverviewModel::ColName), QStringLiteral("Проходная"));
    QCOMPARE(s.cell(kDoor, SiteOverviewModel::ColAccessPoints), QStringLiteral("2 ТД"));
    QCOMPARE(s.cell(kDoor, SiteOverviewModel::ColType), QStringLiteral("контроллер ТД (260)"));
    // The door is reached through the hub, so its port cell is the hub's port. The direct adapter
    // shows its own port.
    QCOMPARE(s.cell(kDoor, SiteOverviewModel::ColPort), s.sim.portOf(kHub));
    QCOMPARE(s.cell(kDirect, SiteOverviewModel::ColFirmware), QStringLiteral("2.00"));
    QCOMPARE(s.cell(kDirect, SiteOverviewModel::ColPort), s.sim.portOf(kDirect));
    QCOMPARE(s.cell(kRadio, SiteOverviewModel::ColLastHour), QStringLiteral("0"));
    QCOMPARE(s.cell(kRadio, SiteOverviewModel::ColLastEvent), QString());
    QCOMPARE(s.cell(kRadio, SiteOverviewModel::ColState), QStringLiteral("на связи"));
}

void TestOverviewSim::cleanupTestCase()
{
    m_site.reset();
}

void TestOverviewSim::columnsFitWhatCameWhileHidden()
{
    Site &s = *m_site;
    // A clock that stands still: the table is refreshed for a change only.
    s.clock = QDateTime::currentMSecsSinceEpoch();
    // Counts the model's refreshes while the page is hidden.
    QSignalSpy refreshed(s.model(), &SiteOverviewModel::refreshed);
    // Hidden before the event arrives, so the event's text comes while the table is not shown.
    s.page->hide();
    const QString text = QStringLiteral("переведён в режим контроль");
    s.command(QStringLiteral("event %1 0210").arg(serialText(kDirect)));
    QTRY_COMPARE(s.cell(kDirect, SiteOverviewModel::ColLastEvent), text);
    // Waits until the model has refreshed while the page is hidden, so the width check below tests
    // what happens on showing, not a refresh after it.
    QTRY_VERIFY(!refreshed.isEmpty());
    // Shown again, the event's text is whole at once, not at the next change.
    s.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.page.get()));
    QTableView *t = s.table();
    // The column must be wider than the event text's pixel width in the table's font.
    QVERIFY2(t->columnWidth(SiteOverviewModel::ColLastEvent) > t->fontMetrics().horizontalAdvance(text),
             qPrintable(QString::number(t->columnWidth(SiteOverviewModel::ColLastEvent))));
    // Back to the system clock for the tests that follow.
    s.clock = 0;
}

void TestOverviewSim::eventsCountForTheirDeviceAndKind_data()
{
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("passage, door AP2") << kDoor << "0201 ap=2" << int(EventKind::Passage) << "сч.1: доступ разрешен";
    QTest::newRow("passage, radio") << kRadio << "0700" << int(EventKind::Passage) << "въезд по пульту";
    QTest::newRow("unknown key") << kDoor << "0101" << int(EventKind::Refusal) << "сч.1: неизвестный ключ";
    QTest::newRow("unknown fob") << kRadio << "0E03" << int(EventKind::Refusal) << "неизвестный брелок";
    QTest::newRow("forced door") << kDirect << "0200" << int(EventKind::Alarm) << "взлом";
    QTest::newRow("fire") << kDoor << "0300" << int(EventKind::Alarm) << "пожарная тревога";
    QTest::newRow("mode change") << kDirect << "0210" << int(EventKind::Other) << "переведён в режим контроль";
    QTest::newRow("card presented") << kDoor << "0B02" << int(EventKind::Other) << "сч.2: поднесена карта";
}

void TestOverviewSim::eventsCountForTheirDeviceAndKind()
{
    QFETCH(quint32, serial);
    QFETCH(QString, code);
    QFETCH(int, kind);
    QFETCH(QString, text);
    Site &s = *m_site;
    // All three devices are snapshotted first, so an event counted under the wrong device or kind
    // fails the comparison.
    const quint32 serials[] = {kDoor, kRadio, kDirect};
    std::map<quint32, std::array<int, kEventKinds>> before;
    for (quint32 sn : serials)
        before[sn] = s.kinds(sn);
    // The site total across all devices over the last hour.
    const int siteBefore = s.model()->siteActivity().lastHour(s.model()->now());
    const int minuteBefore = s.cell(serial, SiteOverviewModel::ColLastMinute).toInt();

    s.command(QStringLiteral("event %1 %2").arg(serialText(serial), code));
    // The site total must rise by exactly one for a single event.
    QTRY_COMPARE(s.model()->siteActivity().lastHour(s.model()->now()), siteBefore + 1);
    for (quint32 sn : serials) {
        std::array<int, kEventKinds> want = before[sn];
        // For example, "0E03" sent to the radio device adds one to the radio's Refusal count and
        // leaves every other count as it was.
        if (sn == serial)
            ++want[size_t(kind)];
        QCOMPARE(s.kinds(sn), want);
    }
    // The table shows it at its next refresh.
    QTRY_COMPARE(s.cell(serial, SiteOverviewModel::ColLastMinute).toInt(), minuteBefore + 1);
    // The last-event text is compared only after the minute count has risen, so by then the table
    // has refreshed.
    QCOMPARE(s.cell(serial, SiteOverviewModel::ColLastEvent), text);
    QVERIFY(!s.cell(serial, SiteOverviewModel::ColLastTime).isEmpty());
}

void TestOverviewSim::devicesThatLeaveStayGreyed()
{
    // A site of its own, so removing devices here leaves the shared site's three devices on site.
    Site s;
    QVERIFY2(s.start(), qPrintable(s.sim.errorString()));
    s.command(QStringLiteral("event 0012AB36 0700"));
    // The radio device now has one event, which must survive its removal and return.
    QTRY_COMPARE(s.cell(kRadio, SiteOverviewModel::ColLastHour), QStringLiteral("1"));

    // Left the hub's table, then the direct adapter unplugged.
    s.clock = QDateTime(QDate(2026, 12, 14), QTime(21, 40, 11)).toMSecsSinceEpoch();
    // Removed from the hub's table while the clock stands at a known time. The state text below
    // must carry that exact time.
    s.command(QStringLiteral("remove 00A1B2C3 0012AB36"));
    QTRY_VERIFY(s.gone(kRadio));
    QCOMPARE(s.cell(kRadio, SiteOverviewModel::ColState), QStringLiteral("нет связи с 2026.12.14 21:40:11"));
    // Five seconds later, so the adapter's state reads 21:40:16 where the radio device's reads
    // 21:40:11.
    s.clock += 5000;
    s.command(QStringLiteral("unplug 00C0FFEE"));
    QTRY_VERIFY(s.gone(kDirect));
    QCOMPARE(s.cell(kDirect, SiteOverviewModel::ColState), QStringLiteral("нет связи с 2026.12.14 21:40:16"));
    // The rows stay with what was known of them; the others are still on site.
    QCOMPARE(s.model()->rowCount(), 3);
    QVERIFY(!s.gone(kDoor));
    QCOMPARE(s.cell(kDirect, SiteOverviewModel::ColFirmware), QStringLiteral("2.00"));
    QCOMPARE(s.cell(kRadio, SiteOverviewModel::ColLastEvent), QStringLiteral("въезд по пульту"));
    // A greyed device can't be opened: the trees no longer have it.
    QVERIFY(!s.page->openDevice(s.row(kRadio)));

    // Back in the hub's table: the same row, on site again, its counts kept.
    s.command(QStringLiteral("add 00A1B2C3 0012AB36 261"));
    // The add command brings back the same serial. The row count stays 3, so the old row is
    // reused, not a new one added.
    QTRY_VERIFY(!s.gone(kRadio));
    QCOMPARE(s.model()->rowCount(), 3);
    QCOMPARE(s.cell(kRadio, SiteOverviewModel::ColState), QStringLiteral("на связи"));
    // With the system clock back, the event sent at the start still falls within the last hour, so
    // the count stays "1".
    s.clock = 0;
    QCOMPARE(s.cell(kRadio, SiteOverviewModel::ColLastHour), QStringLiteral("1"));
}

void TestOverviewSim::doubleClickSelectsTheDevice()
{
    Site &s = *m_site;
    QSignalSpy opened(s.page.get(), &OverviewPage::deviceOpened);
    QTableView *table = s.table();
    // takeFirst empties the spy on each pass, so each double-click must emit deviceOpened exactly
    // once with its own serial.
    for (quint32 serial : {kRadio, kDoor}) {
        const QModelIndex index = s.model()->index(s.row(serial), SiteOverviewModel::ColName);
        const QPoint at = table->visualRect(index).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        // The double-click must also select the device in the registry's tree.
        QCOMPARE(s.reg.selectedSerial(), std::optional<quint32>(serial));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.takeFirst().at(0).value<quint32>(), serial);
    }
}

void TestOverviewSim::chartFollowsSelectionAndSavesPng()
{
    Site &s = *m_site;
    // Resets the chart to the whole site before selecting a row, so the title change below comes
    // from the selection.
    s.page->showSite();
    QVERIFY(s.page->chartTitle().endsWith(QStringLiteral("весь объект")));
    s.table()->selectRow(s.row(kDoor));
    QVERIFY(s.page->chartTitle().endsWith(QStringLiteral("Проходная (0012AB34)")));
    // The chart's last bar is the current minute of the door's counts.
    const ActivityCounter::Hour hour = s.model()->activityAt(s.row(kDoor)).perMinute(s.model()->now());
    for (int k = 0; k < kEventKinds; ++k)
        QCOMPARE(s.page->chartValues(k).last(), qreal(hour.back()[size_t(k)]));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart"));
    // The queued name has no extension; the file checked below has ".png" added to it.
    s.prompt.files.enqueue(path);
    s.page->findChild<QPushButton *>(QStringLiteral("saveChartButton"))->click();
    QFile png(path + QStringLiteral(".png"));
    QVERIFY(png.open(QIODevice::ReadOnly));
    // The file must start with the eight-byte PNG signature.
    QCOMPARE(png.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QVERIFY(s.log.contains(QStringLiteral("Изображение графика сохранено в файл \"") + path + QStringLiteral(".png\"")));
    // Cancelled: nothing written, nothing logged.
    const int lines = s.log.lines.size();
    s.page->findChild<QPushButton *>(QStringLiteral("saveChartButton"))->click();
    QCOMPARE(s.log.lines.size(), lines);
}

QTEST_MAIN(TestOverviewSim)
#include "tst_overviewsim.moc"
