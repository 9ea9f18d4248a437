// The overview in English on the simulated site: the table (headers, device
// types, access points, working modes, last events, link states, the counts'
// tooltips), the chart (title, legend) and the buttons hold no Russian word,
// and neither do the TSV lines kestacan-cli prints from the same model.

#include "hexcodec.h"
#include "overviewpage.h"
#include "overviewsite.h"
#include "scriptedprompt.h"
#include "showntexts.h"
#include "simcontext.h"
#include "siteoverviewmodel.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QTableView>
#include <QTest>

using namespace kesta;
using namespace kesta::test;

namespace {

struct Site : test::SimLink
{
    Site()
        : SimLink(QString::fromLatin1(test::kOverviewSite))
    {
    }
    ScriptedPrompt prompt;
    AppContext ctx;
    std::unique_ptr<OverviewPage> page;

    bool start()
    {
        reg.setNamesLoader([] { return std::vector<DeviceName>{{kDoor, QStringLiteral("Проходная")}}; });
        if (!SimLink::start() || registered != 2)
            return false;
        ctx = test::linkContext(*this);
        ctx.prompt = &prompt;
        page = std::make_unique<OverviewPage>(ctx);
        page->resize(681, 527); // the page area of the main window at its default size
        page->show();
        return true;
    }
    void command(const QString &line) { QCOMPARE(sim.command(line), QStringLiteral("ok")); }
    SiteOverviewModel *model() const { return page->model(); }
    QString cell(quint32 serial, int column) const
    {
        return model()->index(model()->rowOf(serial), column).data().toString();
    }
    // The chart's title, legend and axis titles.
    QStringList chartTexts() const
    {
        QStringList out;
        const auto *view = page->findChild<QChartView *>(QStringLiteral("overviewChart"));
        if (!view)
            return out;
        out << QStringLiteral("chart title: ") + view->chart()->title();
        for (QAbstractSeries *s : view->chart()->series())
            if (auto *bars = qobject_cast<QAbstractBarSeries *>(s))
                for (QBarSet *set : bars->barSets())
                    out << QStringLiteral("chart legend: ") + set->label();
        for (QAbstractAxis *a : view->chart()->axes())
            out << QStringLiteral("chart axis: ") + a->titleText();
        return out;
    }
};

} // namespace

class TestOverviewEnglish : public QObject
{
    Q_OBJECT
private slots:
    void shownTexts_data();
    void shownTexts();
};

void TestOverviewEnglish::shownTexts_data()
{
    QTest::addColumn<QString>("event");   // "event SERIAL CODE" to the simulator
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<QString>("shown");   // its last event as the table shows it
    QTest::addColumn<bool>("selectRow");  // the chart for that device, else the whole site
    QTest::newRow("reader, access point 2") << "0201 ap=2" << kDoor << "reader 1: access granted" << false;
    QTest::newRow("radio: vehicle") << "0700" << kRadio << "vehicle entry by remote" << true;
    QTest::newRow("mode change") << "0210" << kDirect << "switched to Normal mode" << true;
}

void TestOverviewEnglish::shownTexts()
{
    QFETCH(QString, event);
    QFETCH(quint32, serial);
    QFETCH(QString, shown);
    QFETCH(bool, selectRow);
    English en;
    QVERIFY(en.ok);
    Site s;
    QVERIFY2(s.start(), qPrintable(s.sim.errorString()));
    QTRY_COMPARE(s.model()->rowCount(), 3);
    QCOMPARE(s.cell(kDoor, SiteOverviewModel::ColAccessPoints), QStringLiteral("2 APs"));
    QCOMPARE(s.cell(kDoor, SiteOverviewModel::ColType), QStringLiteral("door controller (260)"));
    QCOMPARE(s.cell(kRadio, SiteOverviewModel::ColState), QStringLiteral("online"));
    s.command(QStringLiteral("event %1 %2").arg(serialText(serial), event));
    QTRY_COMPARE(s.cell(serial, SiteOverviewModel::ColLastEvent), shown);
    if (selectRow) {
        auto *table = s.page->findChild<QTableView *>(QStringLiteral("overviewTable"));
        QVERIFY(table);
        table->selectRow(s.model()->rowOf(serial));
    }
    QTRY_VERIFY(s.page->chartTitle().startsWith(QStringLiteral("Events, last 60 min: ")));
    QStringList texts = test::shownTexts(s.page.get()) + s.chartTexts();
    // The device names are the operator's own ("Проходная"): not interface text.
    texts.removeIf([](const QString &t) { return t.endsWith(QStringLiteral(": Проходная")); });
    texts.replaceInStrings(QStringLiteral("Проходная (0012AB34)"), QStringLiteral("0012AB34"));
    QVERIFY(texts.size() > 20);
    QStringList russian = test::cyrillicTexts(texts);
    QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
    // Nothing cut off at the size the page has in the main window (685x678).
    QVERIFY2(s.page->minimumSizeHint().width() <= 681, qPrintable(QString::number(s.page->minimumSizeHint().width())));
    const QStringList cut = test::cutTexts(s.page.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    test::screenshot(s.page.get(), QStringLiteral("trkeys-overview-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',').remove(u':')));
    const QStringList tsv = s.model()->tsvLines();
    QCOMPARE(tsv.first().section(QLatin1Char('\t'), 0, 2), QStringLiteral("Serial number\tName\tType"));
    russian = test::cyrillicTexts(QStringList(tsv.join(QLatin1Char('\n')).remove(QStringLiteral("Проходная"))));
    QVERIFY2(russian.isEmpty(), qPrintable(tsv.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestOverviewEnglish)
#include "tst_overviewenglish.moc"
