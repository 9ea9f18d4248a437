// The overview's counting without a site: which kind each event code is, and
// how the per-second and per-minute buckets roll over as a given clock moves.

#include "eventkind.h"
#include "siteoverviewmodel.h"

#include <QSignalSpy>
#include <QTest>

using namespace kesta;

namespace {

// An event frame's tag list: sender, code (number, class), device type.
TagList eventTags(quint32 serial, quint8 number, quint8 cls, quint16 type = 260)
{
    const QString hex = QStringLiteral("FD04%1 0502%2%3 FF02%4%5")
                            .arg(serial, 8, 16, QLatin1Char('0'))
                            .arg(number, 2, 16, QLatin1Char('0'))
                            .arg(cls, 2, 16, QLatin1Char('0'))
                            .arg(type & 0xFF, 2, 16, QLatin1Char('0'))
                            .arg(type >> 8, 2, 16, QLatin1Char('0'))
                            .remove(QLatin1Char(' '));
    return TagList::fromHex(hex);
}

} // namespace

class TestOverviewCounts : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void bucketsRollOver();
    void unlistedSendersAreBounded();
};

void TestOverviewCounts::kinds_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("cls");
    QTest::addColumn<int>("kind");
    const int passage = int(EventKind::Passage), refusal = int(EventKind::Refusal), alarm = int(EventKind::Alarm),
              other = int(EventKind::Other);
    QTest::newRow("проход") << 4 << 0 << passage;
    QTest::newRow("вход по пульту") << 7 << 0 << passage;
    QTest::newRow("сч.1 доступ разрешен") << 2 << 1 << passage;
    QTest::newRow("сч.2 выход") << 10 << 2 << passage;
    QTest::newRow("доступ разрешен (брелок)") << 15 << 3 << passage;
    QTest::newRow("сч.1 неизвестный ключ") << 1 << 1 << refusal;
    QTest::newRow("сч.2 неизвестный брелок") << 14 << 2 << refusal;
    QTest::newRow("неизвестный брелок") << 14 << 3 << refusal;
    QTest::newRow("копия брелока") << 18 << 1 << refusal;
    QTest::newRow("взлом") << 2 << 0 << alarm;
    QTest::newRow("пожарная тревога") << 3 << 0 << alarm;
    QTest::newRow("нажата кнопка") << 1 << 0 << other;
    QTest::newRow("сч.1 поднесена карта") << 11 << 1 << other;
    QTest::newRow("сч.1 мастер-карта") << 8 << 1 << other;
    QTest::newRow("режим контроль") << 2 << 0x10 << other;
    QTest::newRow("записана обычная карта") << 2 << 0x11 << other;
    QTest::newRow("геркон") << 1 << 0x14 << other;
    QTest::newRow("class 3 number 2") << 2 << 3 << other;
}

void TestOverviewCounts::kinds()
{
    QFETCH(int, number);
    QFETCH(int, cls);
    QFETCH(int, kind);
    QCOMPARE(int(eventKind(number, cls)), kind);
}

// The model's counts follow its clock alone: a minute later the last minute
// is empty, an hour later the last hour too, and the per-minute buckets move
// one place a minute.
void TestOverviewCounts::bucketsRollOver()
{
    qint64 now = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 30)).toMSecsSinceEpoch();
    SiteOverviewModel model(nullptr);
    model.setClock([&now] { return now; });
    const QDateTime arrival = QDateTime::fromMSecsSinceEpoch(now);
    const quint32 door = 0x0012AB34;
    for (int i = 0; i < 3; ++i)
        model.onEvent(eventTags(door, 2, 0), arrival); // взлом
    now += 20 * 1000;
    model.onEvent(eventTags(door, 4, 0), arrival); // проход, 10:00:50
    const int row = model.rowOf(door);
    QCOMPARE(row, 0);
    const auto cell = [&](int column) { return model.index(row, column).data().toString(); };
    const auto perMinute = [&] { return model.index(row, SiteOverviewModel::ColPerMinute).data(SiteOverviewModel::PerMinuteRole).value<QList<int>>(); };
    QCOMPARE(cell(SiteOverviewModel::ColLastMinute), QStringLiteral("4"));
    QCOMPARE(cell(SiteOverviewModel::ColLastHour), QStringLiteral("4"));
    QCOMPARE(perMinute().size(), ActivityCounter::kMinutes);
    QCOMPARE(perMinute().last(), 4);

    // 10:01:35: the three alarms are more than a minute old, the passage not.
    now += 45 * 1000;
    QCOMPARE(cell(SiteOverviewModel::ColLastMinute), QStringLiteral("1"));
    QCOMPARE(cell(SiteOverviewModel::ColLastHour), QStringLiteral("4"));
    QCOMPARE(perMinute().last(), 0);
    QCOMPARE(perMinute().at(ActivityCounter::kMinutes - 2), 4);
    const ActivityCounter::Hour hour = model.activityAt(row).perMinute(now);
    QCOMPARE(hour[ActivityCounter::kMinutes - 2][size_t(EventKind::Alarm)], 3);
    QCOMPARE(hour[ActivityCounter::kMinutes - 2][size_t(EventKind::Passage)], 1);

    // A new event lands in the current minute; the ring slot the old minute
    // used is taken over only by the minute an hour later.
    model.onEvent(eventTags(door, 1, 1), arrival); // сч.1: неизвестный ключ, 10:01:35
    QCOMPARE(perMinute().last(), 1);
    QCOMPARE(cell(SiteOverviewModel::ColLastHour), QStringLiteral("5"));

    // 10:59:59: the 10:00 minute still counts; at 11:00:00 it is gone.
    now = QDateTime(QDate(2026, 12, 14), QTime(10, 59, 59)).toMSecsSinceEpoch();
    QCOMPARE(cell(SiteOverviewModel::ColLastHour), QStringLiteral("5"));
    QCOMPARE(perMinute().first(), 4);
    now += 1000;
    QCOMPARE(cell(SiteOverviewModel::ColLastHour), QStringLiteral("1"));
    QCOMPARE(cell(SiteOverviewModel::ColLastMinute), QStringLiteral("0"));
    // An event at 11:00 takes the ring slot of 10:00 without adding to it.
    model.onEvent(eventTags(door, 3, 0), arrival);
    QCOMPARE(perMinute().last(), 1);
    QCOMPARE(model.activityAt(row).perMinute(now).back()[size_t(EventKind::Alarm)], 1);
    QCOMPARE(cell(SiteOverviewModel::ColLastHour), QStringLiteral("2"));
    // Two hours on, nothing is left, also for the site as a whole.
    now += 2 * 3600 * 1000;
    QCOMPARE(cell(SiteOverviewModel::ColLastHour), QStringLiteral("0"));
    QCOMPARE(model.siteActivity().lastHour(now), 0);

    // The views hear of it once per refresh, not per event.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    for (int i = 0; i < 100; ++i)
        model.onEvent(eventTags(door, 4, 0), arrival);
    QCOMPARE(changed.count(), 0);
    model.refresh();
    QCOMPARE(changed.count(), 1);
    model.refresh(); // nothing new, same second
    QCOMPARE(changed.count(), 1);
    now += 1000; // the counts age: the views are told once a second
    model.refresh();
    QCOMPARE(changed.count(), 2);
}

// A line that invents serials (noise, a faulty hub) can't grow the table
// without end: what is beyond the bound still counts for the site.
void TestOverviewCounts::unlistedSendersAreBounded()
{
    SiteOverviewModel model(nullptr);
    const QDateTime arrival = QDateTime::currentDateTime();
    const int senders = SiteOverviewModel::kMaxUnlistedRows + 44;
    for (int i = 0; i < senders; ++i)
        model.onEvent(eventTags(0x10000000 + quint32(i), 4, 0), arrival);
    model.onEvent(eventTags(0x10000000, 4, 0), arrival); // a listed one still counts
    QCOMPARE(model.rowCount(), SiteOverviewModel::kMaxUnlistedRows);
    QCOMPARE(model.siteActivity().lastMinute(model.now()), senders + 1);
    QCOMPARE(model.index(0, SiteOverviewModel::ColLastMinute).data().toString(), QStringLiteral("2"));
    QCOMPARE(model.index(0, SiteOverviewModel::ColState).data().toString(), QStringLiteral("нет в списке устройств"));
}

QTEST_GUILESS_MAIN(TestOverviewCounts)
#include "tst_overviewcounts.moc"
