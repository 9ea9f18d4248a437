// The keys page's "Считать" and "Записать" through the simulator: the device
// checks, the access-point question, the clearing-or-merging question, the
// write question, drops and refusals, errors after the erase, the progress
// bar and its text, the page area and the cursor on every path, and the main
// window that will not close while a read or write runs (it offers to close
// when the write ends). A radio controller with a key memory per access
// point, a merge that keeps a card and a fob of one number apart, an
// unplugged adapter named, and a write ended with the program. A table read
// from one controller written to another, and adapters reconnected while a
// write is asked for or runs: the write keeps its controller.

#include "actingprompt.h"
#include "busyguard.h"
#include "hexcodec.h"
#include "keyrows.h"
#include "keysite.h"
#include "keyspage.h"
#include "keytablepanel.h"
#include "keytablewidgets.h"
#include "keywritesinhand.h"
#include "scriptedprompt.h"
#include "shellfixture.h"
#include "simcontext.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace kesta;
using namespace kesta::keys;

namespace {

using Answer = Prompt::Answer;

const quint32 kHub = test::kKeyHub;
const quint32 kDoor2 = test::kKeyDoor2;
const quint32 kDoor1 = test::kKeyDoor1;
const quint32 kDoor = test::kKeyDoor;
const quint32 kRadio = test::kKeyRadio;
const quint32 kConverter = test::kKeyConverter;
// A radio controller on its own adapter reporting two access points, added
// to the key site.
const quint32 kRadio2 = 0x00C0FFE2;
const char *kRadio2Line = "adapter 00C0FFE2 type=261 mode=2 fw=2.00 keys=20\n";

// Cards of several groups, system keys, the master card, radio fobs and
// system radio fobs.
const char *kMixed = "1*20 1@4*7 2*1 4*1 7*1 8*14 9*1 10*1";

const QString kErrorTitle = QStringLiteral("Ошибка");

// What the page area, the cursor and the progress bar looked like while an
// operation reported progress.
struct RunState
{
    QList<QPair<int, int>> progress; // position, maximum as the operation reported them
    QStringList barTexts;            // the bar's text at each report
    QStringList statusTexts;         // the page's transferText, as sent
    int barMaximum = 0;
    bool pageEnabled = true;
    bool waitCursor = false;
};

struct Fixture
{
    explicit Fixture(const char *extraSite = "")
        : link(QString::fromLatin1(test::kKeySite) + QString::fromLatin1(extraSite))
    {
    }

    bool start()
    {
        if (!link.start() || link.registered != link.sim.ports().size())
            return false;
        link.reg.rebuild();
        ctx = test::linkContext(link);
        ctx.prompt = &prompt;
        ctx.busy = &busy;
        page = std::make_unique<KeysPage>(ctx);
        busy.setPageArea(page.get());
        QObject::connect(&page->operations(), &ops::KeyOperations::progress, page.get(), [this](int pos, int max) {
            run.progress << qMakePair(pos, max);
            QProgressBar *bar = panel()->progressBar();
            run.barTexts << (bar->isTextVisible() ? bar->text() : QString());
            run.barMaximum = bar->maximum();
            run.pageEnabled = page->isEnabled();
            const QCursor *c = QGuiApplication::overrideCursor();
            run.waitCursor = c && c->shape() == Qt::WaitCursor;
        });
        QObject::connect(page.get(), &KeysPage::transferText, page.get(),
                         [this](const QString &text) { run.statusTexts << text; });
        page->resize(685, 560);
        page->show();
        return QTest::qWaitForWindowExposed(page.get());
    }

    KeyTablePanel *panel() const { return page->keyTable(); }
    test::KeyTableWidgets ui() const { return test::KeyTableWidgets(panel()); }
    void select(quint32 serial)
    {
        const std::vector<DeviceEntry> &e = link.reg.entries();
        for (int i = 0; i < int(e.size()); ++i)
            if (e[size_t(i)].data == serial)
                QVERIFY(link.reg.select(i));
    }
    QString sim(const QString &line) { return link.sim.command(line); }
    // Unplugs an adapter, waits until the device list has let it go, plugs it
    // in again and registers it as a scan would.
    bool unplug(quint32 adapter)
    {
        const int entries = link.reg.count();
        return sim(QStringLiteral("unplug ") + serialText(adapter)) == QLatin1String("ok")
               && QTest::qWaitFor([&] { return link.reg.count() < entries; }, 5000);
    }
    bool replug(quint32 adapter)
    {
        const QString reply = sim(QStringLiteral("replug ") + serialText(adapter));
        const QString port = reply.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(' '), 2, 2);
        return port.startsWith(QLatin1String("/dev/")) && link.disc.probePorts({port}) == 1;
    }
    bool reconnect(quint32 adapter) { return unplug(adapter) && replug(adapter); }
    // Key commands (erase, single keys, batches) an adapter passed on since the last clear.
    QStringList keyCommands(quint32 adapter) const
    {
        QStringList out;
        for (const QString &p : link.payloads(adapter))
            if (p.startsWith(QLatin1String("0701")) || p.startsWith(QLatin1String("0601"))
                || p.startsWith(QLatin1String("0B01")))
                out << p;
        return out;
    }
    // The access-point chooser's answer: 1, 2, or 0 (closed).
    void chooseAccessPoint(int n) { prompt.accessPoint = n ? std::optional(accessPointOf(n)) : std::nullopt; }
    // The key memory of a controller holds just these keys ("keys … add" words).
    bool holdKeys(quint32 serial, const QString &words)
    {
        const QString keys = QStringLiteral("keys ") + serialText(serial);
        return sim(keys + QStringLiteral(" erase")) == QLatin1String("ok")
               && sim(keys + QStringLiteral(" add ") + words) == QLatin1String("ok");
    }
    // "type:number" of what a key memory holds, sorted.
    QStringList memory(quint32 serial, int ap = 1)
    {
        const QString reply = link.sim.command(QStringLiteral("keys %1 list ap=%2").arg(serialText(serial)).arg(ap));
        QStringList out;
        for (const QString &l : reply.split(u'\n')) {
            const QStringList f = l.split(u' ');
            if (f.size() == 3 && f.at(0) == QLatin1String("key"))
                out << f.at(2) + QLatin1Char(':') + f.at(1);
        }
        out.sort();
        return out;
    }
    QStringList table() const { return test::keySet(panel()->keys()); }
    void read() { QTest::mouseClick(ui().readButton(), Qt::LeftButton); }
    void write() { QTest::mouseClick(ui().writeButton(), Qt::LeftButton); }
    QStringList boxes() const
    {
        QStringList out;
        for (const ScriptedPrompt::Call &c : prompt.calls)
            if (c.kind == QLatin1String("message"))
                out << c.title + QLatin1Char('|') + c.text;
        return out;
    }
    // The page area, the cursor and the progress bar after an operation.
    void verifyRestored() const
    {
        QVERIFY(page->isEnabled());
        QVERIFY(!busy.busy());
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(panel()->progressBar()->value(), 0);
        QVERIFY(!page->transferring());
    }

    test::SimLink link;
    test::ActingPrompt prompt;
    BusyState busy;
    AppContext ctx;
    RunState run;
    std::unique_ptr<KeysPage> page;
};

// The rows a device keeps of a table: door controllers take no radio types,
// radio controllers no system keys.
QStringList kept(const std::vector<KeyEntry> &rows, quint32 serial)
{
    std::vector<KeyEntry> out;
    for (const KeyEntry &r : rows) {
        const bool radioType = r.type >= 8;
        const bool system = r.type >= 2 && r.type <= 7;
        if (serial == kRadio || serial == kRadio2 ? !system : !radioType)
            out.push_back(r);
    }
    return test::keySet(out);
}

} // namespace

Q_DECLARE_METATYPE(kesta::Prompt::Answer)

class TestKeysPage : public QObject
{
    Q_OBJECT
private slots:
    void deviceChecks_data();
    void deviceChecks();
    void readIntoAnEmptyTable();
    void readQuestion_data();
    void readQuestion();
    void readAccessPoint();
    void readFailures_data();
    void readFailures();
    void mergeByFamily_data();
    void mergeByFamily();
    void writeRoundTrip_data();
    void writeRoundTrip();
    void writeQuestionNo();
    void refusalBeforeEraseSendsNothing();
    void stopsAfterTheErase_data();
    void stopsAfterTheErase();
    void tableOfAnotherKeyMemory_data();
    void tableOfAnotherKeyMemory();
    void reconnectKeepsTheTarget_data();
    void reconnectKeepsTheTarget();
    void closeDuringWrite_data();
    void closeDuringWrite();
    void endedDuringWrite_data();
    void endedDuringWrite();
};

void TestKeysPage::deviceChecks_data()
{
    QTest::addColumn<quint32>("serial"); // 0: nothing selected
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("text");
    const QString none = QStringLiteral("Устройство не выбрано");
    const QString na = QStringLiteral("Операция не применима к выбранному устройству");
    QTest::newRow("read, nothing selected") << 0u << false << none;
    QTest::newRow("write, nothing selected") << 0u << true << none;
    QTest::newRow("read, converter") << kConverter << false << na;
    QTest::newRow("write, converter") << kConverter << true << na;
}

void TestKeysPage::deviceChecks()
{
    QFETCH(quint32, serial);
    QFETCH(bool, write);
    QFETCH(QString, text);
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    if (serial)
        f.select(serial);
    else
        f.link.reg.select(-1);
    f.link.sim.clearReceived();
    write ? f.write() : f.read();
    QCOMPARE(f.boxes(), QStringList{QLatin1Char('|') + text}); // an information box, empty title
    QCOMPARE(f.prompt.calls.size(), 1);
    QVERIFY(f.link.sim.received(kHub).isEmpty());
    QVERIFY(f.link.sim.received(kConverter).isEmpty());
}

void TestKeysPage::readIntoAnEmptyTable()
{
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    f.select(kDoor);
    f.link.sim.clearReceived();
    f.link.log.lines.clear();
    f.read();
    QVERIFY(f.prompt.calls.isEmpty()); // an empty table: no question
    QCOMPARE(f.link.payloads(kHub), QStringList{QStringLiteral("05010101FE")});
    QCOMPARE(f.table(), f.memory(kDoor));
    // Shown by number.
    const std::vector<KeyEntry> rows = f.panel()->keys();
    QVERIFY(std::is_sorted(rows.begin(), rows.end(),
                           [](const KeyEntry &a, const KeyEntry &b) { return a.number < b.number; }));
    QCOMPARE(f.link.log.lines,
             (QStringList{QStringLiteral("Считываем ключи из контроллера \"0012AB37\""),
                          QStringLiteral("Ключи в кол-ве 50 считаны из контроллера \"0012AB37\". Добавлено новых "
                                         "ключей в таблицу: 50")}));
    // While it ran: maximum 15000, the page disabled, the busy cursor.
    QCOMPARE(f.run.progress.first(), qMakePair(0, 15000));
    QCOMPARE(f.run.progress.last(), qMakePair(15000, 15000));
    QCOMPARE(f.run.barMaximum, 15000);
    // The bar counts the keys received; its full end is no count.
    QCOMPARE(f.run.barTexts.first(), QStringLiteral("считано ключей: 0"));
    QCOMPARE(f.run.barTexts.last(), QStringLiteral("считано ключей: 50"));
    QVERIFY(!f.run.pageEnabled);
    QVERIFY(f.run.waitCursor);
    f.verifyRestored();
    QVERIFY(!f.panel()->progressBar()->isTextVisible());
    QCOMPARE(f.run.statusTexts.last(), QString());
    QCOMPARE(f.panel()->sourceText(), QStringLiteral("Таблица ключей из контроллера s/n:0012AB37"));
}

void TestKeysPage::readQuestion_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("log");
    const QString read = QStringLiteral("Ключи в кол-ве 3 считаны из контроллера \"0012AB37\". ");
    QTest::newRow("Yes: clearing") << Answer::Yes << QStringList{"1:100", "1:300", "7:200"}
                                   << QStringList{read + "Добавлено новых ключей в таблицу: 3"};
    // 100 came as a card and was a master card in the table: one row, a card.
    QTest::newRow("No: merging") << Answer::No << QStringList{"1:100", "1:300", "1:400", "7:200"}
                                 << QStringList{read + "Добавлено новых ключей в таблицу: 1",
                                                "Дубликатов ключей разного типа: 1. Ключам присвоен тип "
                                                "\"обычный ключ\""};
    QTest::newRow("Cancel") << Answer::Cancel << QStringList{"1:400", "7:100", "7:200"} << QStringList{};
}

void TestKeysPage::readQuestion()
{
    QFETCH(Answer, answer);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, log);
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    QVERIFY(f.holdKeys(kDoor, QStringLiteral("100 200:7 300")));
    f.select(kDoor);
    f.panel()->setRows({{100, 7, QStringLiteral("охрана")}, {200, 7, {}}, {400, 1, QStringLiteral("склад")}});
    f.panel()->model()->sort(KeyTableModel::ColNote, Qt::AscendingOrder);
    f.ui().filterBox()->setCurrentIndex(3); // "мастер-ключи"
    f.link.sim.clearReceived();
    f.link.log.lines.clear();
    f.prompt.answers << answer;
    f.read();

    QCOMPARE(f.prompt.calls.size(), 1);
    QCOMPARE(f.prompt.calls.first().kind, QStringLiteral("question"));
    QCOMPARE(f.prompt.calls.first().title, QStringLiteral("Считать ключи из контроллера"));
    QCOMPARE(f.prompt.calls.first().text,
             QStringLiteral("Будут считаны все ключи из контроллера \"0012AB37\".\r\n\r\nОчистить текущую таблицу "
                            "ключей перед считыванием?\r\n\r\nЕсли требуется объединить считываемые ключи и текущую "
                            "таблицу ключей, нажмите \"Нет\"."));
    QCOMPARE(f.table(), rows);
    if (answer == Answer::Cancel) {
        QVERIFY(f.link.sim.received(kHub).isEmpty());
        QVERIFY(f.link.log.lines.isEmpty());
        QCOMPARE(f.ui().filterBox()->currentIndex(), 3);
        return;
    }
    QCOMPARE(f.link.log.lines.mid(1), log);
    QCOMPARE(f.ui().filterBox()->currentIndex(), 0); // the filter is back on "все ключи"
    QVERIFY(!f.panel()->model()->isSorted());
    QCOMPARE(f.panel()->model()->store().note(0), QString()); // notes are not kept
    QCOMPARE(f.ui().countLabel()->text(), QStringLiteral("Показано ключей %1 из %1").arg(rows.size()));
    f.verifyRestored();
}

void TestKeysPage::readAccessPoint()
{
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    f.select(kDoor2);
    f.link.sim.clearReceived();
    // The chooser closed: nothing is sent, nothing is asked.
    f.read();
    QVERIFY(f.link.sim.received(kHub).isEmpty());
    QVERIFY(f.prompt.calls.isEmpty());

    f.chooseAccessPoint(2);
    f.link.log.lines.clear();
    f.read();
    QCOMPARE(f.link.payloads(kHub), QStringList{QStringLiteral("05010101FE200102")});
    QCOMPARE(f.table(), f.memory(kDoor2, 2));
    QCOMPARE(f.link.log.lines.first(), QStringLiteral("Считываем ключи из контроллера \"0012AB34\" - ТД#2"));
    QCOMPARE(f.run.progress.first(), qMakePair(0, 7500));
    QCOMPARE(f.run.barMaximum, 7500);
    f.verifyRestored();
}

void TestKeysPage::readFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("box");
    QTest::newRow("result 4, merging") << "keyfault 0012AB37 error read 1 4" << Answer::No << "Ошибка №4";
    QTest::newRow("silence after a block, clearing") << "keyfault 0012AB37 cutread 1" << Answer::Yes
                                                     << "Команда не выполнена";
}

void TestKeysPage::readFailures()
{
    QFETCH(QString, fault);
    QFETCH(Answer, answer);
    QFETCH(QString, box);
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    f.select(kDoor);
    const std::vector<KeyEntry> before{{1, 1, QStringLiteral("первый")}, {2, 8, {}}};
    f.panel()->setRows(before);
    QCOMPARE(f.sim(fault), QStringLiteral("ok"));
    f.prompt.answers << answer;
    f.read();
    QCOMPARE(f.boxes(), QStringList{kErrorTitle + QLatin1Char('|') + box});
    // Merging leaves the table as it was; clearing leaves it empty.
    QCOMPARE(f.panel()->keys(), answer == Answer::No ? before : std::vector<KeyEntry>{});
    QVERIFY(f.run.progress.size() >= 2); // a block came before the failure
    f.verifyRestored();
}

// Merging keeps keys of the two families apart: a card and a fob with one
// number are two rows; only keys of one family and number are merged, and
// only those of different types are conflicts.
void TestKeysPage::mergeByFamily_data()
{
    QTest::addColumn<QString>("controller"); // "keys SERIAL add" words
    QTest::addColumn<QStringList>("table");  // "type:number"
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("log");
    const QString read = QStringLiteral("Ключи в кол-ве %1 считаны из контроллера \"0012AB38\". "
                                        "Добавлено новых ключей в таблицу: %2");
    QTest::newRow("a card and a fob of one number: two rows")
        << "100:8 300" << QStringList{"1:100", "1:400"} << QStringList{"1:100", "1:300", "1:400", "8:100"}
        << QStringList{read.arg(2).arg(2)};
    QTest::newRow("a fob and a fob of one number")
        << "100:8 200:9" << QStringList{"8:100", "1:200", "8:200"}
        << QStringList{"1:200", "8:100", "8:200"}
        << QStringList{read.arg(2).arg(0), QStringLiteral("Дубликатов радиобрелоков разного типа: 1. "
                                                          "Радиобрелокам присвоен тип \"Радиобрелок\"")};
    QTest::newRow("a card and a master card of one number, a fob beside them")
        << "100 100:8" << QStringList{"7:100"} << QStringList{"1:100", "8:100"}
        << QStringList{read.arg(2).arg(1),
                       QStringLiteral("Дубликатов ключей разного типа: 1. Ключам присвоен тип \"обычный ключ\"")};
}

void TestKeysPage::mergeByFamily()
{
    QFETCH(QString, controller);
    QFETCH(QStringList, table);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, log);
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    QVERIFY(f.holdKeys(kRadio, controller));
    f.select(kRadio);
    std::vector<KeyEntry> tableRows;
    for (const QString &r : table)
        tableRows.push_back({r.section(u':', 1).toULongLong(), quint8(r.section(u':', 0, 0).toUInt()), {}});
    f.panel()->setRows(tableRows);
    f.link.log.lines.clear();
    f.prompt.answers << Answer::No; // merge
    f.read();
    QCOMPARE(f.table(), rows);
    QCOMPARE(f.link.log.lines.mid(1), log);
    QCOMPARE(f.ui().countLabel()->text(), QStringLiteral("Показано ключей %1 из %1").arg(rows.size()));
    f.verifyRestored();
}

void TestKeysPage::writeRoundTrip_data()
{
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<int>("ap"); // the chooser's answer
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("dropped");
    QTest::newRow("door controller") << kDoor << 0 << "" << 16;
    QTest::newRow("radio controller") << kRadio << 0 << "" << 3;
    QTest::newRow("access point 2") << kDoor2 << 2 << " - ТД#2" << 16;
    QTest::newRow("radio controller, access point 2") << kRadio2 << 2 << " - ТД#2" << 3;
}

void TestKeysPage::writeRoundTrip()
{
    QFETCH(quint32, serial);
    QFETCH(int, ap);
    QFETCH(QString, suffix);
    QFETCH(int, dropped);
    Fixture f(kRadio2Line);
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    f.select(serial);
    f.chooseAccessPoint(ap);
    const std::vector<KeyEntry> rows = test::keyRows(QString::fromLatin1(kMixed));
    f.panel()->setRows(rows);
    f.ui().filterBox()->setCurrentIndex(1);
    const QStringList otherPoint = f.memory(serial, 1);
    f.link.log.lines.clear();
    f.prompt.answers << Answer::Yes;
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(0);
    f.write();
    tick.stop();

    const QString name = QLatin1Char('"') + serialText(serial) + QLatin1Char('"') + suffix;
    QCOMPARE(f.prompt.calls.first().kind, QStringLiteral("question"));
    QCOMPARE(f.prompt.calls.first().defaultAnswer, Answer::No); // Enter erases nothing
    QCOMPARE(f.prompt.calls.first().title, QStringLiteral("Записать ключи в контроллер"));
    QCOMPARE(f.prompt.calls.first().text,
             QStringLiteral("Вы действительно хотите записать все ключи из таблицы в контроллер ") + name
                 + QStringLiteral("?\r\n\r\nВНИМАНИЕ: перед записью ключей вся память контроллера будет очищена!\r\n"
                                  "Во время записи ключей могут наблюдаться трудности с проходами через данный "
                                  "контроллер."));
    QCOMPARE(f.ui().filterBox()->currentIndex(), 0);
    QCOMPARE(f.boxes(), QStringList{QStringLiteral("|Обнаружены непподерживые данным устройство типы ключей.\r\n"
                                                   "Данный ключи, в количестве %1, не будут загружены в устройство")
                                        .arg(dropped)});
    const QStringList stored = kept(rows, serial);
    QCOMPARE(f.memory(serial, ap == 2 ? 2 : 1), stored);
    if (ap == 2)
        QCOMPARE(f.memory(serial, 1), otherPoint);
    QCOMPARE(f.link.log.lines.mid(0, 3),
             (QStringList{QStringLiteral("Подсчитываем ключи для загрузки"),
                          QStringLiteral("Удаляем все ключи из контроллера ") + name, QStringLiteral("Выполнено")}));
    QVERIFY(f.link.log.lines.last().startsWith(QStringLiteral("Выполнено: записано ")));
    // The bar's maximum was the number of keys to write; the window kept
    // handling events, with the page disabled and the busy cursor shown.
    QCOMPARE(f.run.progress.first(), qMakePair(0, int(stored.size())));
    QCOMPARE(f.run.progress.last(), qMakePair(int(stored.size()), int(stored.size())));
    QCOMPARE(f.run.barMaximum, int(stored.size()));
    // The bar and the status bar say how many keys of how many are written
    // (the time left comes only after a second of writing).
    QCOMPARE(f.run.barTexts.first(), QStringLiteral("записано 0 из %1").arg(stored.size()));
    QVERIFY2(f.run.barTexts.last().startsWith(QStringLiteral("записано %1 из %1").arg(stored.size())),
             qPrintable(f.run.barTexts.last()));
    QCOMPARE(f.run.statusTexts.mid(0, f.run.barTexts.size()), f.run.barTexts);
    QCOMPARE(f.run.statusTexts.last(), QString());
    QVERIFY(!f.run.pageEnabled);
    QVERIFY(f.run.waitCursor);
    QVERIFY(ticks > 0);
    f.verifyRestored();
    QVERIFY(!f.panel()->progressBar()->isTextVisible());
    QCOMPARE(f.table(), test::keySet(rows)); // the table is not changed by a write

    // Read back into the table.
    f.prompt.answers << Answer::Yes;
    f.read();
    QCOMPARE(f.table(), stored);
}

void TestKeysPage::writeQuestionNo()
{
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    f.select(kDoor);
    f.panel()->setRows(test::keyRows("1*3"));
    f.link.sim.clearReceived();
    f.link.log.lines.clear();
    f.write(); // the prompt answers No
    QCOMPARE(f.prompt.calls.size(), 1);
    QVERIFY(f.link.sim.received(kHub).isEmpty());
    QVERIFY(f.link.log.lines.isEmpty());
}

void TestKeysPage::refusalBeforeEraseSendsNothing()
{
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    f.select(kDoor);
    f.panel()->setRows(test::keyRows("2*101 1*10"));
    const QStringList before = f.memory(kDoor);
    f.link.sim.clearReceived();
    f.prompt.answers << Answer::Yes;
    f.write();
    QCOMPARE(f.boxes(), QStringList{kErrorTitle + QStringLiteral("|Количество системных ключей не может превышать "
                                                                 "100.\r\nТекущее количество системных ключей: 101")});
    QVERIFY(f.link.sim.received(kHub).isEmpty());
    QCOMPARE(f.memory(kDoor), before);
    f.verifyRestored();
}

void TestKeysPage::stopsAfterTheErase_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("stored");
    QTest::newRow("third batch refused")
        << "error batch 3 9"
        << "Ошибка записи обычных ключей. Код ошибки: 9\r\nКлючей записано: не более 12\r\nЗапись ключей прервана "
           "после очистки памяти: контроллер подтвердил запись системных ключей - 0, системных радиобрелоков - 0, "
           "обычных ключей - 12, радиобрелоков - 0. Прежние ключи удалены, в памяти контроллера теперь только "
           "подтверждённые."
        << 12;
    // The hub goes away while the second batch waits for its answer: it is
    // named, and the count is of the keys acknowledged ("@port": its port).
    QTest::newRow("unplugged") << "unplug batch 2"
                               << "Адаптер отключён: порт @port (адаптер s/n:00A1B2C3)\r\nЗапись ключей прервана "
                                  "после очистки памяти: контроллер подтвердил запись системных ключей - 0, "
                                  "системных радиобрелоков - 0, обычных ключей - 6, радиобрелоков - 0. Прежние "
                                  "ключи удалены, в памяти контроллера теперь только подтверждённые и, возможно, "
                                  "ключи последней отправленной команды: 6."
                               << -1;
}

void TestKeysPage::stopsAfterTheErase()
{
    QFETCH(QString, fault);
    QFETCH(QString, box);
    QFETCH(int, stored);
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    f.select(kDoor);
    f.panel()->setRows(test::keyRows("1@0*20"));
    QCOMPARE(f.sim(QStringLiteral("keyfault 0012AB37 ") + fault), QStringLiteral("ok"));
    box.replace(QStringLiteral("@port"), f.link.sim.portOf(kHub));
    f.prompt.answers << Answer::Yes;
    f.write();
    QCOMPARE(f.boxes(), QStringList{kErrorTitle + QLatin1Char('|') + box});
    f.verifyRestored();
    if (stored >= 0) {
        QCOMPARE(f.memory(kDoor).size(), stored);
        return;
    }
    // The hub's devices leave the tree and the selection moves on: the page
    // works with the device chosen now.
    QTRY_COMPARE(f.link.reg.count(), 2);
    f.prompt.calls.clear();
    f.write();
    QCOMPARE(f.prompt.calls.size(), 1);
    QVERIFY(f.prompt.calls.first().text.contains(QStringLiteral("в контроллер \"00C0FFEE\"?")));
}

// A table read from one key memory and written into another: after the
// write question (both default to No), one more question names both; a
// table of the same controller, a key file or typed keys ask nothing more.
void TestKeysPage::tableOfAnotherKeyMemory_data()
{
    QTest::addColumn<QString>("source"); // "SERIAL/AP" read into the table, "file", or "edited SERIAL/AP"
    QTest::addColumn<quint32>("target");
    QTest::addColumn<int>("ap");
    QTest::addColumn<Answer>("answer"); // to the second question
    QTest::addColumn<QString>("second"); // its text; empty: not asked
    const QString other = QStringLiteral("Таблица ключей считана из контроллера %1, а записана будет в контроллер "
                                         "%2.\r\n\r\nЗаменить все ключи контроллера %2 ключами из таблицы "
                                         "контроллера %1?");
    const QString store = QStringLiteral("\"Склад\" (s/n:0012AB35)"); // named in the names file
    QTest::newRow("another controller, Yes")
        << "0012AB37/0" << kDoor1 << 0 << Answer::Yes << other.arg("s/n:0012AB37", store);
    QTest::newRow("another controller, No")
        << "0012AB37/0" << kDoor1 << 0 << Answer::No << other.arg("s/n:0012AB37", store);
    QTest::newRow("the other access point")
        << "0012AB34/1" << kDoor2 << 2 << Answer::Yes << other.arg("s/n:0012AB34 - ТД#1", "s/n:0012AB34 - ТД#2");
    QTest::newRow("edited after the read")
        << "edited 0012AB37/0" << kDoor1 << 0 << Answer::No
        << QStringLiteral("Таблица ключей считана из контроллера s/n:0012AB37 и изменена, а записана будет в "
                          "контроллер %1.\r\n\r\nЗаменить все ключи контроллера %1 ключами из таблицы "
                          "контроллера s/n:0012AB37?")
               .arg(store);
    QTest::newRow("the same controller") << "0012AB37/0" << kDoor << 0 << Answer::No << QString();
    QTest::newRow("a key file") << "file" << kDoor1 << 0 << Answer::No << QString();
}

void TestKeysPage::tableOfAnotherKeyMemory()
{
    QFETCH(QString, source);
    QFETCH(quint32, target);
    QFETCH(int, ap);
    QFETCH(Answer, answer);
    QFETCH(QString, second);
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    f.link.reg.setNamesLoader([] { return std::vector<DeviceName>{{0x0012AB35, QStringLiteral("Склад")}}; });
    f.link.reg.rebuild();
    const bool edited = source.startsWith(QLatin1String("edited "));
    source.remove(QStringLiteral("edited "));
    if (source == QLatin1String("file")) {
        f.panel()->setRows(test::keyRows("1*5"), KeyTableSource::file(QStringLiteral("keys.csv")));
    } else {
        f.select(source.section(u'/', 0, 0).toUInt(nullptr, 16));
        f.chooseAccessPoint(source.section(u'/', 1).toInt());
        f.read();
        QVERIFY(f.panel()->model()->total() > 0);
    }
    if (edited)
        f.panel()->model()->addKey(999, 1, {});
    const QStringList before = f.memory(target, ap == 2 ? 2 : 1);
    f.select(target);
    f.chooseAccessPoint(ap);
    f.link.sim.clearReceived();
    f.prompt.calls.clear();
    f.prompt.answers << Answer::Yes << answer;
    f.write();

    const bool asked = !second.isEmpty();
    QCOMPARE(f.prompt.calls.size() - f.boxes().size(), asked ? 2 : 1);
    if (asked) {
        QCOMPARE(f.prompt.calls.at(1).title, QStringLiteral("Ключи другого контроллера"));
        QCOMPARE(f.prompt.calls.at(1).text, second);
        QCOMPARE(f.prompt.calls.at(1).defaultAnswer, Answer::No);
    }
    if (answer == Answer::No && asked) {
        QVERIFY(f.keyCommands(kHub).isEmpty());
        QCOMPARE(f.memory(target, ap == 2 ? 2 : 1), before);
    } else {
        QCOMPARE(f.memory(target, ap == 2 ? 2 : 1), kept(f.panel()->keys(), target));
    }
    f.verifyRestored();
}

// Adapters reconnected while a write is asked for or runs move the selection
// to another device; the write stays with the controller it was started on,
// the log says so, and nothing reaches the device selected now.
void TestKeysPage::reconnectKeepsTheTarget_data()
{
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<int>("ap");
    QTest::addColumn<QString>("when"); // "access point", "question", "write"
    QTest::addColumn<QString>("log");  // the line about the selection
    const QString moved = QStringLiteral("Выбранное устройство s/n:%1 пропало из списка устройств, выбрано "
                                         "s/n:00C0FFEE. ");
    QTest::newRow("hub reconnected while the access point is asked")
        << kDoor2 << 2 << "access point"
        << moved.arg("0012AB34") + QStringLiteral("Запись ключей идёт в прежний контроллер s/n:0012AB34.");
    QTest::newRow("hub reconnected while the write question is open")
        << kDoor << 0 << "question"
        << moved.arg("0012AB37") + QStringLiteral("Запись ключей идёт в прежний контроллер s/n:0012AB37.");
    // The write stops with its adapter; the table is still the first controller's.
    QTest::newRow("hub unplugged during the write, then plugged in again")
        << kDoor << 0 << "write" << moved.arg("0012AB37") + QStringLiteral("Ключи в таблице — из контроллера s/n:0012AB37.");
}

void TestKeysPage::reconnectKeepsTheTarget()
{
    QFETCH(quint32, serial);
    QFETCH(int, ap);
    QFETCH(QString, when);
    QFETCH(QString, log);
    Fixture f;
    QVERIFY2(f.start(), qPrintable(f.link.sim.errorString()));
    f.select(serial);
    f.chooseAccessPoint(ap);
    f.read();
    // A key the controller does not hold yet shows that the write went there.
    f.panel()->model()->addKey(4242, 1, {});
    const std::vector<KeyEntry> table = f.panel()->keys();
    f.link.sim.clearReceived();
    f.link.log.lines.clear();
    f.prompt.calls.clear();
    f.prompt.answers << Answer::Yes;
    bool reconnected = false;
    if (when == QLatin1String("write")) {
        QObject::connect(&f.page->operations(), &ops::KeyOperations::progress, f.page.get(), [&](int position) {
            if (position > 0 && !reconnected)
                reconnected = f.sim(QStringLiteral("unplug 00A1B2C3")) == QLatin1String("ok");
        });
    } else {
        // At the chooser of a controller with two access points, else at the write question.
        f.prompt.beforeNextAnswer = [&] { reconnected = f.reconnect(kHub); };
    }
    f.write();
    QVERIFY(reconnected);
    if (when == QLatin1String("write")) {
        QCOMPARE(f.boxes().size(), 1); // the write stopped with an error box
        QVERIFY(f.boxes().first().startsWith(kErrorTitle + QLatin1Char('|')));
        QTRY_VERIFY(f.link.reg.selectedSerial() != std::optional<quint32>(serial));
        QVERIFY(f.replug(kHub));
    } else {
        QVERIFY(f.prompt.calls.first().text.contains(QStringLiteral("в контроллер \"%1\"").arg(serialText(serial))));
        QCOMPARE(f.memory(serial, ap == 2 ? 2 : 1), kept(table, serial));
    }
    QCOMPARE(f.link.reg.selectedSerial(), std::optional<quint32>(test::kKeyDirect));
    QVERIFY(f.link.log.lines.contains(log));
    QVERIFY(f.keyCommands(test::kKeyDirect).isEmpty());
    f.verifyRestored();
}

namespace {

// The whole window on the shell fixture's site: scans and selects the door
// controller 0012AB36 (257) behind the hub.
bool selectDoorBehindHub(MainWindow *w)
{
    w->discovery().scan();
    if (!QTest::qWaitFor([w] { return w->deviceTree().count() == 6; }, 5000))
        return false;
    const std::vector<DeviceEntry> &e = w->deviceTree().entries();
    for (int i = 0; i < int(e.size()); ++i)
        if (e[size_t(i)].data == 0x0012AB36u)
            return w->deviceTree().select(i);
    return false;
}

} // namespace

// Closing the window while a write runs leaves it open and says why (the
// question does not stop the write); Yes closes it when the write has ended
// well. The status bar shows how far the write has got meanwhile.
void TestKeysPage::closeDuringWrite_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("fault"); // a keyfault of the controller, or empty
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("log"); // the last line
    QTest::newRow("No: stays open") << Answer::No << QString() << false << "Выполнено: записано обычных ключей - 40";
    QTest::newRow("Yes: closes when the write ends") << Answer::Yes << QString() << true
                                                     << "Выполнено: записано обычных ключей - 40";
    QTest::newRow("Yes, and the write fails: stays open")
        << Answer::Yes << "keyfault 0012AB36 error batch 4 9" << false
        << "Программа не закрыта: операция с ключами закончилась ошибкой.";
}

void TestKeysPage::closeDuringWrite()
{
    QFETCH(Answer, answer);
    QFETCH(QString, fault);
    QFETCH(bool, closed);
    QFETCH(QString, log);
    sim::SimHarness sim(QString::fromLatin1(test::kSite));
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    test::Shell s(sim.ports());
    MainWindow *w = s.w();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(selectDoorBehindHub(w));
    KeysPage *page = w->keysPage;
    page->keyTable()->setRows(test::keyRows("1*40"));
    QCOMPARE(sim.command(QStringLiteral("delay 00A1B2C3 20")), QStringLiteral("ok"));
    if (!fault.isEmpty())
        QCOMPARE(sim.command(fault), QStringLiteral("ok"));

    int tries = 0;
    bool refused = true;
    QString shown;
    QObject::connect(&page->operations(), &ops::KeyOperations::progress, w, [&](int position) {
        if (position == 0)
            return;
        ++tries;
        refused = refused && !w->close() && w->isVisible() && !w->closing();
        shown = test::statusBarOf(w)->activityText();
    });
    s.prompt.answers << Prompt::Answer::Yes << answer;
    QTest::mouseClick(test::KeyTableWidgets(page->keyTable()).writeButton(), Qt::LeftButton);
    QVERIFY(tries > 1);
    QVERIFY(refused);
    QVERIFY(shown.startsWith(QStringLiteral("записано ")));
    QCOMPARE(test::statusBarOf(w)->activityText(), QString());
    // Asked once, naming the controller and how far the write has got.
    QCOMPARE(s.prompt.calls.at(1).title, QStringLiteral("Закрыть программу"));
    const QString offer = s.prompt.calls.at(1).text;
    QVERIFY2(offer.startsWith(QStringLiteral("Идёт запись ключей в контроллер s/n:0012AB36: записано ")), qPrintable(offer));
    QVERIFY(offer.contains(QStringLiteral(" из 40")));
    QCOMPARE(s.prompt.calls.at(1).defaultAnswer, Answer::Yes);
    if (answer == Answer::Yes) {
        QCOMPARE(s.prompt.calls.size() - (fault.isEmpty() ? 0 : 1), 2);
        QVERIFY(s.messages().contains(QStringLiteral("Программа закроется, когда операция с ключами закончится.")));
    }
    QCOMPARE(s.messages().last(), log);
    if (closed) {
        QTRY_VERIFY(w->closing());
        QVERIFY(!w->isVisible());
        QVERIFY(sim.command(QStringLiteral("keys 0012AB36")).contains(QStringLiteral(" total=40 ")));
        return;
    }
    QCoreApplication::processEvents();
    QVERIFY(w->isVisible() && !w->closing());
    QVERIFY(test::pagesOf(w)->isEnabled());
    QVERIFY(w->close());
}

// The program is asked to end (a signal: MainWindow::requestEnd) while a
// write runs past its erase. The first request lets the memory be written to
// its end: the log says so, and the program may end once the write is done.
// A second one ends it at once: the ports close (as main does on endNow),
// the log and the returned text say what the controller acknowledged, and
// the write's message agrees.
void TestKeysPage::endedDuringWrite_data()
{
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("box"); // the write's error message; "" none
    const QString held = QStringLiteral("Запись ключей прервана после очистки памяти: контроллер подтвердил запись "
                                        "системных ключей - 0, системных радиобрелоков - 0, обычных ключей - 12, "
                                        "радиобрелоков - 0. Прежние ключи удалены, в памяти контроллера теперь "
                                        "только подтверждённые.");
    QTest::newRow("first request: written to its end") << 1 << 40 << "";
    QTest::newRow("second request: stopped at once") << 2 << 12 << "Порт @port закрыт\r\n" + held;
}

void TestKeysPage::endedDuringWrite()
{
    QFETCH(int, requests);
    QFETCH(int, stored);
    QFETCH(QString, box);
    sim::SimHarness sim(QString::fromLatin1(test::kSite));
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    box.replace(QStringLiteral("@port"), sim.portOf(0x00A1B2C3));
    test::Shell s(sim.ports());
    MainWindow *w = s.w();
    QVERIFY(selectDoorBehindHub(w));
    KeysPage *page = w->keysPage;
    page->keyTable()->setRows(test::keyRows("1@0*40"));
    QVERIFY(!w->interruptedKeyWrite()); // nothing runs
    const auto clear = qScopeGuard([] { ops::KeyWritesInHand::instance().clearFinish(); });

    std::optional<QString> closed;
    QSignalSpy endNow(w, &MainWindow::endNow);
    connect(w, &MainWindow::endNow, w, [&] { closed = w->closePorts().value_or(QString()); });
    QStringList notices;
    int endsWhileWriting = -1;
    QObject::connect(&page->operations(), &ops::KeyOperations::progress, w, [&](int position) {
        if (position < 12 || endsWhileWriting >= 0)
            return;
        for (int i = 0; i < requests; ++i)
            notices << w->requestEnd();
        endsWhileWriting = int(endNow.size());
    });
    s.prompt.answers << Prompt::Answer::Yes;
    QTest::mouseClick(test::KeyTableWidgets(page->keyTable()).writeButton(), Qt::LeftButton);
    const QString notice = QStringLiteral("Запись ключей в контроллер \"0012AB36\" будет дописана; повторный сигнал "
                                          "прервёт запись");
    QCOMPARE(notices, QStringList{notice});
    QVERIFY(s.messages().contains(notice));
    QCOMPARE(endsWhileWriting, requests - 1);
    QTRY_COMPARE(endNow.size(), 1);
    QVERIFY(sim.command(QStringLiteral("keys 0012AB36")).contains(QStringLiteral(" total=%1 ").arg(stored)));
    QVERIFY(!w->interruptedKeyWrite()); // the write has ended
    if (box.isEmpty()) {
        QVERIFY(s.prompt.calls.size() == 1); // the question only
        QCOMPARE(closed, std::optional<QString>(QString()));
        return;
    }
    QCOMPARE(s.prompt.lastText(), box);
    const QString held = box.section(QStringLiteral("\r\n"), 1);
    QCOMPARE(closed, std::optional<QString>(held));
    QVERIFY(s.messages().contains(held));
}

QTEST_MAIN(TestKeysPage)
#include "tst_keyspage.moc"
