// The events in English: the page and its table speak English, while the
// event log and the saved CSV keep the Russian texts they have always had,
// byte for byte the same as when the program runs in Russian.

#include "appcontext.h"
#include "appsettings.h"
#include "eventspage.h"
#include "eventtext.h"
#include "recordinglog.h"
#include "scriptedprompt.h"
#include "showntexts.h"

#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kesta;
using kesta::test::English;

namespace {

const QDateTime kAt(QDate(2026, 12, 14), QTime(5, 6, 7));

// Tag lists as the devices send them: serial, code (number, class), then
// anything more (access point 2, key, type 261).
const QStringList kEvents = {
    QStringLiteral("FD040012AB3405020100"),                               // button pressed
    QStringLiteral("FD040012AB3405020201200102020439300000"),             // reader 1, access point 2, key
    QStringLiteral("FD040012AB3405020F02"),                               // reader 2, fob access
    QStringLiteral("FD040012AB3605020500FF020501"),                       // radio controller: vehicle entry
    QStringLiteral("FD040012AB3605021300FF020501"),                       // fob buttons 1, 2
    QStringLiteral("FD040012AB3405020310"),                               // working mode
    QStringLiteral("FD040012AB3405020312"),                               // temperature, "или"
    QStringLiteral("FD040012AB3405020212"),                               // temperature, Latin only
    QStringLiteral("FD040012AB3405020214"),                               // reed switch
    QStringLiteral("FD040012AB340502FF7F"),                               // unknown
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Fixture
{
    QTemporaryDir dir;
    test::RecordingLog log;
    ScriptedPrompt prompt;
    AppSettings settings{dir.path()};
    AppContext ctx;
    std::unique_ptr<EventsPage> page;

    Fixture()
    {
        ctx.log = &log;
        ctx.prompt = &prompt;
        ctx.settings = &settings;
        page = std::make_unique<EventsPage>(ctx);
        page->resize(681, 527); // the page area of the main window at its default size
        page->show();
    }
    void sendAll()
    {
        for (const QString &t : kEvents)
            page->feed()->onEvent(TagList::fromHex(t), kAt);
        QTRY_COMPARE(page->feed()->pending(), 0);
    }
    QToolButton *button(const char *name) const { return page->findChild<QToolButton *>(QLatin1String(name)); }
    QString cell(int row, int col) const { return page->model()->index(row, col).data().toString(); }
};

} // namespace

class TestEventsEnglish : public QObject
{
    Q_OBJECT
private slots:
    void shownText_data();
    void shownText();
    void everyCodeInEnglish();
    void pageShowsNoRussian();
    void filesAreTheSameInBothLanguages();
};

// The stored text stays Russian; the shown one is the event in English.
void TestEventsEnglish::shownText_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("cls");
    QTest::addColumn<bool>("vehicle");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("button") << 1 << 0 << false << "нажата кнопка" << "button pressed";
    QTest::newRow("entry") << 5 << 0 << false << "вход" << "entry";
    QTest::newRow("vehicle entry") << 5 << 0 << true << "въезд" << "vehicle entry";
    QTest::newRow("entry button") << 9 << 0 << true << "нажата кнопка «въезд»" << "\"Vehicle entry\" button pressed";
    QTest::newRow("fob buttons") << 0x1B << 0 << false << "принят брелок – кнопки: 1, 2, 4"
                                 << "fob received – buttons: 1, 2, 4";
    QTest::newRow("reader 1") << 2 << 1 << false << "сч.1: доступ разрешен" << "reader 1: access granted";
    QTest::newRow("reader 2, vehicle exit") << 10 << 2 << true << "сч.2: выезд" << "reader 2: vehicle exit";
    QTest::newRow("reader typo kept") << 7 << 1 << false << "сч.1: системная карта «контроль/зарыто»"
                                      << "reader 1: system card \"Normal/Locked\"";
    QTest::newRow("class 3") << 17 << 3 << false << "брелок принят" << "fob accepted";
    QTest::newRow("mode") << 2 << 0x10 << false << "переведён в режим контроль" << "switched to Normal mode";
    QTest::newRow("memory") << 5 << 0x11 << false << "удалён обычный брелок" << "ordinary fob deleted";
    QTest::newRow("temperature, Latin") << 2 << 0x12 << false << "Tlimit2<=To<=Tlimit3 " << "Tlimit2<=To<=Tlimit3 ";
    QTest::newRow("temperature") << 3 << 0x12 << false << "To<Tlimit1 или To>Tlimit3" << "To<Tlimit1 or To>Tlimit3";
    QTest::newRow("door contact") << 2 << 0x14 << false << "геркон «свободен»" << "door contact \"free\"";
    QTest::newRow("unknown") << 0x7F << 0xFF << false << "неизвестное событие" << "unknown event";
}

void TestEventsEnglish::shownText()
{
    QFETCH(int, number);
    QFETCH(int, cls);
    QFETCH(bool, vehicle);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(eventtext(number, cls, vehicle), stored);
    QCOMPARE(shownEventText(stored), stored); // Russian: shown as stored
    English en;
    QVERIFY(en.ok);
    QCOMPARE(eventtext(number, cls, vehicle), stored);
    QCOMPARE(shownEventText(stored), shown);
    // Not an event text (a file from elsewhere, a name): shown as it is.
    QCOMPARE(shownEventText(stored + QLatin1Char('!')), stored + QLatin1Char('!'));
    QCOMPARE(shownController(QStringLiteral("Ворота ТД2")), QStringLiteral("Ворота AP2"));
    QCOMPARE(shownController(QStringLiteral("Ворота")), QStringLiteral("Ворота"));
}

// No code of any class, for either family, shows a Russian word in English,
// and the stored texts are those of the Russian run.
void TestEventsEnglish::everyCodeInEnglish()
{
    const int classes[] = {0x00, 0x01, 0x02, 0x03, 0x10, 0x11, 0x12, 0x13, 0x14};
    QStringList russian;
    for (bool vehicle : {false, true})
        for (int cls : classes)
            for (int n = 0; n < 256; ++n)
                russian << eventtext(n, cls, vehicle);
    English en;
    QVERIFY(en.ok);
    int i = 0;
    for (bool vehicle : {false, true})
        for (int cls : classes)
            for (int n = 0; n < 256; ++n) {
                const QString stored = eventtext(n, cls, vehicle);
                QCOMPARE(stored, russian.at(i++));
                QVERIFY2(!test::hasCyrillic(shownEventText(stored)), qPrintable(shownEventText(stored)));
            }
}

void TestEventsEnglish::pageShowsNoRussian()
{
    English en;
    QVERIFY(en.ok);
    Fixture f;
    f.sendAll();
    QCOMPARE(f.page->model()->rowCount(), int(kEvents.size()));
    QCOMPARE(f.cell(1, 1), QStringLiteral("0012AB34 AP2"));
    QCOMPARE(f.cell(1, 2), QStringLiteral("reader 1: access granted"));
    QCOMPARE(f.cell(3, 2), QStringLiteral("vehicle entry"));
    const QStringList texts = test::shownTexts(f.page.get());
    QVERIFY(texts.size() > 30);
    const QStringList russian = test::cyrillicTexts(texts);
    QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
    // Nothing cut off at the size the page has in the main window (685x678).
    QVERIFY2(f.page->minimumSizeHint().width() <= 681, qPrintable(QString::number(f.page->minimumSizeHint().width())));
    const QStringList cut = test::cutTexts(f.page.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    test::screenshot(f.page.get(), QStringLiteral("trkeys-events"));
    // The questions and the log lines of the page too.
    f.prompt.answers.enqueue(Prompt::Answer::No);
    f.button("ToolButton13")->click();
    f.button("ToolButton12")->click();
    f.button("ToolButton12")->click();
    QCOMPARE(f.prompt.calls.size(), 1);
    const QString asked = test::promptTexts(f.prompt);
    QVERIFY2(!test::hasCyrillic(asked), qPrintable(asked));
    QCOMPARE(f.log.lines.size(), 2);
    QVERIFY2(!test::hasCyrillic(f.log.lines.join(QLatin1Char('\n'))), qPrintable(f.log.lines.join(QLatin1Char('\n'))));
}

// The event log and the CSV: the same bytes in English as in Russian.
void TestEventsEnglish::filesAreTheSameInBothLanguages()
{
    QByteArray logs[2];
    QByteArray csvs[2];
    for (int english = 0; english < 2; ++english) {
        std::unique_ptr<English> en;
        if (english) {
            en = std::make_unique<English>();
            QVERIFY(en->ok);
        }
        Fixture f;
        f.button("ToolButton12")->click();
        QVERIFY(f.page->feed()->logging());
        f.sendAll();
        const QString csv = f.dir.filePath(QStringLiteral("events.csv"));
        f.prompt.files.enqueue(csv);
        f.button("ToolButton11")->click();
        logs[english] = readAll(f.settings.eventsPath());
        csvs[english] = readAll(csv);
        QCOMPARE(f.cell(1, 2), english ? QStringLiteral("reader 1: access granted") : QStringLiteral("сч.1: доступ разрешен"));
    }
    QVERIFY(logs[0].contains(QStringLiteral("\t0012AB34 ТД2\tсч.1: доступ разрешен\t12345\r\n").toUtf8()));
    QVERIFY(logs[0].contains(QStringLiteral("\tTo<Tlimit1 или To>Tlimit3\t").toUtf8()));
    QCOMPARE(logs[1], logs[0]);
    QVERIFY(csvs[0].contains(";0012AB34 \xD2\xC4" "2;\xF1\xF7.1: \xE4\xEE\xF1\xF2\xF3\xEF \xF0\xE0\xE7\xF0\xE5\xF8\xE5\xED;12345\r\n"));
    QCOMPARE(csvs[1], csvs[0]);
}

QTEST_MAIN(TestEventsEnglish)
#include "tst_eventsenglish.moc"
