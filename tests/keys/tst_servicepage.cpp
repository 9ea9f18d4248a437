// The service key page in the whole application on a simulated site: its
// controls, the generator and the sort through the widgets, the bulk write
// of 1,000 keys to a controller behind a hub in each command form under the
// wait dialog, stopping it with "Прервать", single keys written and erased,
// and erasing the whole key memory.

#include "shellfixture.h"

#include "actingprompt.h"

#include "devicetreemodel.h"
#include "hexcodec.h"
#include "pagedriver.h"
#include "servicepage.h"
#include "waitdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace kesta;
using namespace kesta::test;

namespace {

// Simulated site with a hub named HUB and one controller. Discovery is expected to list both.
const char *kHubSite = "hub 00A1B2C3 name=HUB\n"
                       "device 0012AB34 type=260 mode=1\n";
constexpr quint32 kHub = 0x00A1B2C3;
constexpr quint32 kDevice = 0x0012AB34;
// Thirteen digits, the first of the 1000 consecutive keys used by the write tests.
const QString kFirstKey = QStringLiteral("1000000000000");

QStringList comboItems(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// The key commands (payloads without the routing element) the hub passed on.
QStringList keyCommands(const sim::SimHarness &sim)
{
    // Hub frames are hex text. The first four and the last two characters are dropped, and a
    // 12-character routing element (FD04 plus the serial) after the first four payload characters
    // is removed. Only frames starting with one of the four key command prefixes are kept, so
    // discovery and other traffic are ignored.
    QStringList out;
    for (const QString &f : sim.received(kHub)) {
        QString p = f.mid(4, f.size() - 6);
        if (p.mid(4, 4) == QLatin1String("FD04"))
            p.remove(4, 12);
        if (p.startsWith(QLatin1String("0601")) || p.startsWith(QLatin1String("0B01"))
            || p.startsWith(QLatin1String("0C01")) || p.startsWith(QLatin1String("0701")))
            out << p;
    }
    return out;
}

// The page's widgets by their object names.
class ServicePageWidgets : public NamedChildren
{
public:
    using NamedChildren::NamedChildren;

    // The getters look widgets up by object name on each call, so they follow whatever page `page`
    // points to.
    QPlainTextEdit *keyList() const { return get<QPlainTextEdit>("Memo2"); }
    QLabel *lineCountLabel() const { return get<QLabel>("Label27"); }
    QLineEdit *startKeyEdit() const { return get<QLineEdit>("Edit2"); }
    QCheckBox *randomBox() const { return get<QCheckBox>("CheckBox1"); }
    QSpinBox *countSpin() const { return get<QSpinBox>("SpinEdit1"); }
    QPushButton *fillButton() const { return get<QPushButton>("Button4"); }
    QComboBox *bulkFormBox() const { return get<QComboBox>("ComboBox16"); }
    QPushButton *writeListButton() const { return get<QPushButton>("Button3"); }
    QPushButton *eraseAllButton() const { return get<QPushButton>("Button11"); }
    QComboBox *singleFormBox() const { return get<QComboBox>("ComboBox17"); }
    QComboBox *singleTypeBox() const { return get<QComboBox>("ComboBox18"); }
    QLineEdit *singleNumberEdit() const { return get<QLineEdit>("Edit6"); }
    QCheckBox *checkFirstBox() const { return get<QCheckBox>("CheckBox2"); }
    QPushButton *writeSingleButton() const { return get<QPushButton>("Button14"); }
    QComboBox *eraseTypeBox() const { return get<QComboBox>("ComboBox19"); }
    QLineEdit *eraseNumberEdit() const { return get<QLineEdit>("Edit7"); }
    QPushButton *eraseSingleButton() const { return get<QPushButton>("Button16"); }
    QPushButton *sortButton() const { return get<QPushButton>("Button21"); }
    QPushButton *readListButton() const { return get<QPushButton>("Button5"); }
    QLabel *targetLabel() const { return get<QLabel>("targetLabel"); }
};

} // namespace

// Lets Prompt::Answer be used as a column type in the eraseAll data.
Q_DECLARE_METATYPE(kesta::Prompt::Answer)

class TestServicePage : public QObject
{
    Q_OBJECT

    std::unique_ptr<sim::SimHarness> sim;
    // Rebuilt in init for every test and released in cleanup, so no state carries over from one
    // test to the next.
    std::unique_ptr<Shell> shell;
    ServicePage *page = nullptr;
    ServicePageWidgets ui() const { return ServicePageWidgets(page); }

    // Keys in the simulated controller's memory.
    int storedKeys()
    {
        // Asks the simulator for the controller's key memory and reads the number after "total=".
        // It returns -1 if no such field is found.
        const QString line = sim->command(QStringLiteral("keys 0012AB34"));
        for (const QString &field : line.split(QLatin1Char(' ')))
            if (field.startsWith(QLatin1String("total=")))
                return field.mid(6).toInt();
        return -1;
    }
    // value() returns an empty string when nothing has been logged yet, instead of indexing at -1.
    QString lastMessage() const { return shell->messages().value(shell->messages().size() - 1); }
    void fill(const QString &start, int count)
    {
        // Unchecking random first makes the start number and the count take effect.
        ui().randomBox()->setChecked(false);
        ui().startKeyEdit()->setText(start);
        ui().countSpin()->setValue(count);
        ui().fillButton()->click();
    }

private slots:
    void init()
    {
        sim = std::make_unique<sim::SimHarness>(QString::fromLatin1(kHubSite));
        QVERIFY2(sim->start(), qPrintable(sim->errorString()));
        shell = std::make_unique<Shell>(sim->ports());
        MainWindow *w = shell->w();
        page = w->servicePage;
        // A scan with the simulator's ports. QTRY_COMPARE waits until the tree holds the hub and
        // the controller.
        w->discovery().scan();
        QTRY_COMPARE(w->deviceTree().count(), 2);
        DeviceTreeModel &tree = w->deviceTree();
        // The entry whose data is the controller's serial is selected, so every command goes to it
        // through the hub.
        for (int i = 0; i < tree.count(); ++i)
            if (tree.entries()[size_t(i)].data == kDevice)
                QVERIFY(tree.select(i));
        QCOMPARE(tree.selectedSerial(), std::optional<quint32>(kDevice));
        w->showServicePage();
        // Discovery frames are cleared so that keyCommands and the received checks only see this
        // test's traffic.
        sim->clearReceived();
    }
    void cleanup()
    {
        // The shell goes before the simulator because it was built on the simulator's ports.
        shell.reset();
        sim.reset();
    }

    void controls()
    {
        QCOMPARE(page->objectName(), QStringLiteral("TabSheet2"));
        QTabWidget *tabs = pagesOf(shell->w());
        QCOMPARE(tabs->tabText(tabs->indexOf(page)), QStringLiteral("*Ключи*"));
        QVERIFY(ui().keyList()->toPlainText().isEmpty());
        QCOMPARE(ui().lineCountLabel()->text(), QStringLiteral("0"));
        QCOMPARE(ui().startKeyEdit()->text(), QStringLiteral("1"));
        QCOMPARE(ui().startKeyEdit()->maxLength(), 19);
        QCOMPARE(ui().randomBox()->text(), QStringLiteral("random"));
        QVERIFY(!ui().randomBox()->isChecked());
        QCOMPARE(ui().countSpin()->minimum(), 0);
        QCOMPARE(ui().countSpin()->maximum(), 30000);
        QCOMPARE(ui().countSpin()->value(), 1);
        // A count typed past the maximum becomes the maximum, digit by digit.
        ui().countSpin()->findChild<QLineEdit *>()->selectAll();
        // Typing 40000 over the selected value ends at the maximum of 30000.
        QTest::keyClicks(ui().countSpin(), QStringLiteral("40000"));
        QCOMPARE(ui().countSpin()->value(), 30000);
        ui().countSpin()->setValue(1);
        QCOMPARE(ui().fillButton()->text(), QStringLiteral("Заполнить"));
        QCOMPARE(comboItems(ui().bulkFormBox()), (QStringList{"[0x06]+0x01+0x02", "[0x06]+0x06", "[0x0B]+0x08"}));
        QCOMPARE(ui().bulkFormBox()->currentIndex(), 0);
        QCOMPARE(ui().writeListButton()->text(), QStringLiteral("Записать ключи"));
        QCOMPARE(ui().eraseAllButton()->text(), QStringLiteral("Стереть все ключи"));
        QCOMPARE(comboItems(ui().singleFormBox()), (QStringList{"0x01+0x02", "0x06"}));
        QCOMPARE(comboItems(ui().singleTypeBox()), (QStringList{"0x01", "0x02", "0x03", "0x04", "0x05", "0x06", "0x07"}));
        QCOMPARE(comboItems(ui().eraseTypeBox()),
                 (QStringList{"0x01", "0x02", "0x03", "0x04", "0x05", "0x06", "0x07", "0xFF"}));
        for (QComboBox *c : {ui().singleFormBox(), ui().singleTypeBox(), ui().eraseTypeBox()})
            QCOMPARE(c->currentIndex(), 0);
        for (QLineEdit *e : {ui().singleNumberEdit(), ui().eraseNumberEdit()}) {
            QCOMPARE(e->text(), QStringLiteral("1"));
            QCOMPARE(e->maxLength(), 20);
        }
        QCOMPARE(ui().checkFirstBox()->text(), QStringLiteral("Проверять перед записью (Tag 09)"));
        QVERIFY(!ui().checkFirstBox()->isChecked());
        QCOMPARE(ui().writeSingleButton()->text(), QStringLiteral("Записать одиночный ключ"));
        QCOMPARE(ui().eraseSingleButton()->text(), QStringLiteral("Стереть одиночный ключ"));
        QCOMPARE(ui().sortButton()->text(), QStringLiteral("Button21"));
        QCOMPARE(ui().readListButton()->text(), QStringLiteral("Считать ключи"));
        QVERIFY(!ui().readListButton()->isEnabled());

        // Digits only; "random" takes the start number out of play.
        ui().eraseNumberEdit()->clear();
        // Letters, signs and blanks are dropped as they are typed, keeping only "1234".
        QTest::keyClicks(ui().eraseNumberEdit(), QStringLiteral("12a-3 4"));
        QCOMPARE(ui().eraseNumberEdit()->text(), QStringLiteral("1234"));
        QVERIFY(ui().startKeyEdit()->isEnabled());
        ui().randomBox()->click();
        QVERIFY(!ui().startKeyEdit()->isEnabled());
        ui().randomBox()->click();
        QVERIFY(ui().startKeyEdit()->isEnabled());

        // Only when KESTA_SHOT names a folder is a screenshot with 40 keys saved there.
        if (const QByteArray shot = qgetenv("KESTA_SHOT"); !shot.isEmpty()) {
            fill(kFirstKey, 40);
            shell->w()->show();
            QVERIFY(QTest::qWaitForWindowExposed(shell->w()));
            shell->w()->grab().save(QString::fromLocal8Bit(shot) + QStringLiteral("/servicepage.png"));
        }
    }

    void lineCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one") << "7" << 1;
        // A final line break does not add a line, while an empty line between two numbers does
        // count.
        QTest::newRow("final line break") << "1\n2\n" << 2;
        QTest::newRow("empty lines count") << "1\n\n2" << 3;
        // A lone line break still counts as one line.
        QTest::newRow("only a line break") << "\n" << 1;
    }
    void lineCount()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        ui().keyList()->setPlainText(text);
        // The label shows the same count that keyLines returns.
        QCOMPARE(page->keyLines().size(), lines);
        QCOMPARE(ui().lineCountLabel()->text(), QString::number(lines));
    }

    void generatorAndSort()
    {
        fill(QStringLiteral("5"), 3);
        QCOMPARE(ui().keyList()->toPlainText(), QStringLiteral("5\n6\n7"));
        QCOMPARE(ui().lineCountLabel()->text(), QStringLiteral("3"));
        QCOMPARE(lastMessage(), QStringLiteral("Выполнено"));

        // Start number 0: the list is emptied and nothing is logged.
        const int logged = int(shell->messages().size());
        // A start of 0 has no result, so the list is cleared without logging anything.
        fill(QStringLiteral("0"), 3);
        QVERIFY(ui().keyList()->toPlainText().isEmpty());
        QCOMPARE(shell->messages().size(), logged);

        ui().randomBox()->setChecked(true);
        ui().countSpin()->setValue(30000);
        ui().fillButton()->click();
        const QStringList random = page->keyLines();
        QCOMPARE(random.size(), 30000);
        QCOMPARE(ui().lineCountLabel()->text(), QStringLiteral("30000"));
        for (const QString &l : random)
            QVERIFY2(l.size() >= 13 && l.size() <= 20 && l[0] != u'0' && l.toULongLong() > 0, qPrintable(l));
        QCOMPARE(lastMessage(), QStringLiteral("Выполнено"));

        ui().keyList()->setPlainText(QStringLiteral("30\nabc\n18446744073709551615\n2\n\n100\n"));
        ui().sortButton()->click();
        // The sort through the button matches sortKeyLines: non-numbers and empty lines become
        // "0", and the trailing break is dropped.
        QCOMPARE(ui().keyList()->toPlainText(), QStringLiteral("0\n0\n2\n30\n100\n18446744073709551615"));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\{SORT\\} \\d+$")).match(lastMessage()).hasMatch(),
                 qPrintable(lastMessage()));
        // Neither generating nor sorting shows a prompt.
        QVERIFY(shell->prompt.calls.isEmpty());
    }

    // 1,000 keys to a controller behind a hub: every answer carries the
    // routing element, and every key counts as written.
    void bulkWrite_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("keyCommand");
        QTest::addColumn<QString>("closing");
        // With a 3 ms delay per answer, 1000 answers take at least 3 seconds, so the bar must move
        // at least twice.
        QTest::addColumn<int>("delayMs"); // of each answer: long enough for the progress to show
        QTest::newRow("[0x06]+0x01+0x02") << 0 << "06010101010208" << "0601" << 0;
        QTest::newRow("[0x06]+0x06, slow answers") << 1 << "0601060901" << "0601" << 3;
        QTest::newRow("[0x0B]+0x08") << 2 << "0B0108" << "0B01" << 0;
    }
    void bulkWrite()
    {
        QFETCH(int, form);
        QFETCH(QString, keyCommand);
        QFETCH(QString, closing);
        QFETCH(int, delayMs);
        // The simulator delays each answer from the hub by this many milliseconds.
        QCOMPARE(sim->command(QStringLiteral("delay 00A1B2C3 %1").arg(delayMs)), QStringLiteral("ok"));
        fill(kFirstKey, 1000);
        ui().bulkFormBox()->setCurrentIndex(form);
        WaitDialog *wait = shell->app->waitDialog();
        // Progress as the operator sees it: bar position and elapsed time.
        QList<int> positions;
        QString elapsedShown;
        // Records each nonzero bar position with the elapsed time shown at that moment. The reset
        // to 0 is ignored.
        connect(wait->findChild<QProgressBar *>(QStringLiteral("ProgressBar1")), &QProgressBar::valueChanged, page, [&](int v) {
            if (v <= 0)
                return;
            positions << v;
            elapsedShown = wait->findChild<QLabel *>(QStringLiteral("Label3"))->text();
        });
        bool waitShown = false;
        // Each traced exchange checks the state during the write: the dialog is visible with a
        // maximum of 1000, its button is enabled, and the main window is disabled.
        connect(&shell->w()->exchange(), &ComExchange::traced, page, [&] {
            waitShown = wait->isVisible() && wait->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->maximum() == 1000 && wait->findChild<QPushButton *>(QStringLiteral("Button1"))->isEnabled()
                && !shell->w()->isEnabled();
        });
        // Tracing is needed for the traced signal to fire during the write.
        shell->w()->exchange().setTraceEnabled(true, false);

        // The click returns only after the whole write, so the checks below see the final state.
        ui().writeListButton()->click();

        QVERIFY(waitShown);
        QVERIFY(!wait->isVisible());
        QVERIFY(shell->w()->isEnabled());
        QVERIFY(pagesOf(shell->w())->isEnabled());
        QCOMPARE(shell->prompt.calls.size(), 1);
        const QString text = shell->prompt.calls[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("Операция успешно завершена.\r\nЗаписано ключей 1000 из 1000 за время ")),
                 qPrintable(text));
        // One line per CRC group, counting every key.
        const QStringList groups = text.section(QStringLiteral(" мс\r\n"), 1).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Sixteen "XX=n" lines. mid(3) skips the two hex digits and the '='.
        QCOMPARE(groups.size(), 16);
        int sum = 0;
        for (int g = 0; g < 16; ++g) {
            QVERIFY2(groups[g].startsWith(byteText(quint8(g)) + QLatin1Char('=')), qPrintable(groups[g]));
            sum += groups[g].mid(3).toInt();
        }
        // The group counts add up to every key written.
        QCOMPARE(sum, 1000);
        QCOMPARE(storedKeys(), 1000);
        const QStringList cmds = keyCommands(*sim);
        QVERIFY(cmds.first().startsWith(keyCommand));
        QCOMPARE(cmds.last(), closing);
        // 1000/7 is 142 in integer division. At least 143 batches plus the closing are needed, and
        // each of the 16 groups can leave at most one partial batch, giving at most 142 + 16 + 1
        // commands.
        if (form == 2) // batches of up to 7 keys of one CRC group
            QVERIFY2(cmds.size() > 1000 / 7 + 1 && cmds.size() <= 1000 / 7 + 16 + 1, qPrintable(QString::number(cmds.size())));
        else
            QCOMPARE(cmds.size(), 1001);
        // No key was refused.
        QVERIFY(shell->messages().filter(QStringLiteral("ERROR")).isEmpty());

        // At most once a second, moving forward.
        const qint64 ms = text.section(QStringLiteral(" за время "), 1).section(QLatin1Char(' '), 0, 0).toLongLong();
        // At most one bar update per started second of the measured time.
        QVERIFY2(positions.size() <= ms / 1000 + 1, qPrintable(QString::number(positions.size())));
        // Positions only increase and stay below the maximum. The final 1000 is never recorded.
        for (int i = 1; i < positions.size(); ++i)
            QVERIFY(positions[i] > positions[i - 1] && positions[i] < 1000);
        if (delayMs > 0)
            QVERIFY2(positions.size() >= 2, qPrintable(QString::number(ms)));
        // The dialog's clock went on while the keys were written.
        if (positions.size() >= 2)
            QVERIFY2(elapsedShown != QStringLiteral("00:00"), qPrintable(elapsedShown));
    }

    // "Прервать" pressed while a command waits for its answer: that command
    // is the last key command (a batch still collected is sent with it).
    void breakStops_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("[0x06]+0x01+0x02") << 0;
        QTest::newRow("[0x06]+0x06") << 1;
        QTest::newRow("[0x0B]+0x08") << 2;
    }
    void breakStops()
    {
        QFETCH(int, form);
        fill(kFirstKey, 1000);
        ui().bulkFormBox()->setCurrentIndex(form);
        WaitDialog *wait = shell->app->waitDialog();
        int keyCommandsSent = 0;
        int sentAtClick = -1;
        connect(&shell->w()->exchange(), &ComExchange::traced, page, [&](const QString &text) {
            // Closing commands are at most 16 characters, while every key command is longer. Only
            // key commands are counted.
            if (text.size() <= 16) // a closing command
                return;
            // The click is queued with a zero timer on the fifth key command, so it runs in the
            // event loop while that command waits for its answer.
            if (++keyCommandsSent == 5) {
                // A click the window takes while this command waits for its answer.
                QTimer::singleShot(0, wait->findChild<QPushButton *>(QStringLiteral("Button1")), [&, wait] {
                    // Records how many key commands had been traced when the click ran.
                    sentAtClick = keyCommandsSent;
                    QTest::mouseClick(wait->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
                });
            }
        });
        shell->w()->exchange().setTraceEnabled(true, false);

        // Returns after the break and the closing command have been handled.
        ui().writeListButton()->click();

        QVERIFY(!wait->isVisible());
        QVERIFY(shell->w()->isEnabled());
        // The batch form sends the keys of a batch still collected.
        QVERIFY(sentAtClick >= 5);
        // No key command follows the click, except that the batch form may send one more command
        // with the keys it had already collected.
        QVERIFY2(keyCommandsSent == sentAtClick || (form == 2 && keyCommandsSent == sentAtClick + 1),
                 qPrintable(QStringLiteral("%1 %2").arg(sentAtClick).arg(keyCommandsSent)));
        const QStringList cmds = keyCommands(*sim);
        // Every traced key command reached the hub, followed by exactly one closing command.
        QCOMPARE(cmds.size(), keyCommandsSent + 1);
        QCOMPARE(cmds.last(), form == 2 ? QStringLiteral("0B01") : QStringLiteral("0601"));
        const int stored = storedKeys();
        // A batch holds up to 7 keys, so more keys than commands may be stored.
        QVERIFY(stored >= sentAtClick);
        QCOMPARE(shell->prompt.calls.size(), 1);
        // The interrupted message reports the count the controller actually stored.
        QCOMPARE(shell->prompt.lastText(),
                 QStringLiteral("Операция прервана!\r\nЗаписано ключей %1 из 1000").arg(stored));
    }

    void bulkWriteFailures()
    {
        // Lines that are not key numbers are logged and skipped; a refused
        // key is logged and the write goes on.
        ui().keyList()->setPlainText(kFirstKey + QStringLiteral("\n12x\n\n1000000000001\n1000000000002"));
        // The simulator is scripted to refuse with result 5, so that exactly one refused answer
        // appears in the log below.
        QCOMPARE(sim->command(QStringLiteral("keyfault 0012AB34 error single 2 5")), QStringLiteral("ok"));
        ui().bulkFormBox()->setCurrentIndex(1);
        // Form 1 sends one command per key, so each key is answered separately.
        ui().writeListButton()->click();
        // Two of five lines: two lines are not keys and one key is refused, and the operation
        // still ends as completed.
        QVERIFY2(shell->prompt.lastText().startsWith(QStringLiteral("Операция успешно завершена.\r\nЗаписано ключей 2 из 5 ")),
                 qPrintable(shell->prompt.lastText()));
        const QStringList m = shell->messages();
        QVERIFY(m.contains(QStringLiteral("CONTINUE 12x")));
        // The empty line is logged with nothing after the marker.
        QVERIFY(m.contains(QStringLiteral("CONTINUE ")));
        QVERIFY2(m.filter(QRegularExpression(QStringLiteral("^ERROR: FD040012AB34.*04020500$"))).size() == 1,
                 qPrintable(m.join('|')));
        QCOMPARE(storedKeys(), 2);

        // An empty list: nothing happens.
        shell->prompt.calls.clear();
        // Hub traffic is cleared so the empty-list click below can be checked for sending nothing.
        sim->clearReceived();
        ui().keyList()->clear();
        ui().writeListButton()->click();
        // An empty list shows no prompt and sends no command.
        QVERIFY(shell->prompt.calls.isEmpty());
        QVERIFY(keyCommands(*sim).isEmpty());
    }

    void singleKeys()
    {
        const QString number = QStringLiteral("4242424242");
        const QString le = littleEndianText(4242424242ull, 16);
        // Index 2 is type 3, which appears in the expected command after 060101010.
        ui().singleTypeBox()->setCurrentIndex(2); // "0x03"
        ui().singleNumberEdit()->setText(number);
        ui().checkFirstBox()->setChecked(true);
        // With the check flag set, the command ends with 090101.
        ui().writeSingleButton()->click();
        QCOMPARE(lastMessage(), QStringLiteral("Выполнено"));
        QVERIFY(shell->prompt.calls.isEmpty());
        // A successful single write only logs a completion message, and no prompt appears.
        QCOMPARE(keyCommands(*sim), QStringList{"06010101030208" + le + "090101"});

        // Stored already: refused after the check, in either form.
        for (int form : {0, 1}) {
            // The same key in each form. The checked write is refused because the key is already
            // stored.
            ui().singleFormBox()->setCurrentIndex(form);
            ui().writeSingleButton()->click();
            // Each refusal adds one prompt with an empty title whose text is the raw answer.
            QCOMPARE(shell->prompt.calls.size(), form + 1);
            QCOMPARE(shell->prompt.calls.last().title, QString());
            QCOMPARE(shell->prompt.lastText(), QStringLiteral("ERROR: FD040012AB3404020600"));
        }
        // The last command sent is the form-1 version, still type 3 and still with the check
        // suffix.
        QCOMPARE(keyCommands(*sim).last(), "0601060903" + le + "090101");

        // Erase with the wrong type, then with "0xFF", which sends no type.
        shell->prompt.calls.clear();
        ui().eraseNumberEdit()->setText(number);
        ui().eraseTypeBox()->setCurrentIndex(3); // "0x04"
        ui().eraseSingleButton()->click();
        QCOMPARE(shell->prompt.calls.size(), 1);
        QCOMPARE(shell->prompt.calls[0].title, QStringLiteral("Ошибка"));
        // The erase error prompt shows result 08 as "Ошибка №8" under a titled error, unlike the
        // raw text shown for write refusals.
        QCOMPARE(shell->prompt.lastText(), QStringLiteral("Ошибка №8"));
        QCOMPARE(keyCommands(*sim).last(), "0C010208" + le + "010104");
        // Index 7 is the extra type, which sends no type element.
        ui().eraseTypeBox()->setCurrentIndex(7); // "0xFF"
        ui().eraseSingleButton()->click();
        QCOMPARE(lastMessage(), QStringLiteral("Выполнено"));
        QCOMPARE(keyCommands(*sim).last(), "0C010208" + le);
        // The erase without a type removed the key stored with type 3.
        QCOMPARE(storedKeys(), 0);

        // No answer.
        shell->prompt.calls.clear();
        // The controller stops answering. Both single commands then end without a result.
        QCOMPARE(sim->command(QStringLiteral("silence 0012AB34 on")), QStringLiteral("ok"));
        ui().eraseSingleButton()->click();
        ui().writeSingleButton()->click();
        // One prompt per click.
        QCOMPARE(shell->prompt.calls.size(), 2);
        // The erase reports a titled failure, while the write shows the ERROR marker with an empty
        // answer.
        QCOMPARE(shell->prompt.calls[0].title + QLatin1Char('|') + shell->prompt.calls[0].text,
                 QStringLiteral("Ошибка|Команда не выполнена"));
        QCOMPARE(shell->prompt.calls[1].text, QStringLiteral("ERROR: "));
        // The pages are enabled again after commands that got no answer.
        QVERIFY(pagesOf(shell->w())->isEnabled());
    }

    // The page names the device it works on; erasing all its keys asks
    // first, naming it, and only Yes erases.
    void eraseAll_data()
    {
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("Yes") << Prompt::Answer::Yes << 0 << QStringList{"0701"};
        QTest::newRow("No") << Prompt::Answer::No << 300 << QStringList{};
    }
    void eraseAll()
    {
        QFETCH(Prompt::Answer, answer);
        QFETCH(int, stored);
        QFETCH(QStringList, sent);
        // The label names the selected controller by serial.
        QCOMPARE(ui().targetLabel()->text(), QStringLiteral("Устройство: s/n:0012AB34"));
        // The simulator fills the memory with 300 keys, so both outcomes can be told apart.
        QCOMPARE(sim->command(QStringLiteral("keys 0012AB34 fill 300")), QStringLiteral("ok"));
        // The queued answer is returned to the question that the click asks.
        shell->prompt.answers << answer;
        ui().eraseAllButton()->click();
        QCOMPARE(shell->prompt.calls.size(), 1);
        QCOMPARE(shell->prompt.calls[0].kind, QStringLiteral("question"));
        QCOMPARE(shell->prompt.calls[0].title, QStringLiteral("Стереть все ключи"));
        QCOMPARE(shell->prompt.calls[0].text,
                 QStringLiteral("Стереть все ключи из памяти устройства s/n:0012AB34?"));
        // Default No, so pressing Enter erases nothing.
        QCOMPARE(shell->prompt.calls[0].defaultAnswer, Prompt::Answer::No); // Enter erases nothing
        // Yes empties the memory with one "0701". No keeps all 300 keys and sends nothing.
        QCOMPARE(storedKeys(), stored);
        QCOMPARE(keyCommands(*sim), sent);
        if (answer == Prompt::Answer::Yes)
            QCOMPARE(lastMessage(), QStringLiteral("Выполнено"));

        // The next erase is scripted to fail with result 9, which the prompt shows as "Ошибка №9".
        QCOMPARE(sim->command(QStringLiteral("keyfault 0012AB34 error erase 1 9")), QStringLiteral("ok"));
        shell->prompt.answers << Prompt::Answer::Yes;
        ui().eraseAllButton()->click();
        QCOMPARE(shell->prompt.lastText(), QStringLiteral("Ошибка №9"));

        // Another device chosen, or none: the page follows.
        shell->w()->deviceTree().select(-1);
        // The label follows the selection when it is cleared.
        QCOMPARE(ui().targetLabel()->text(), QStringLiteral("Устройство не выбрано"));
    }

    // The erase goes to the device the question named, even when the
    // selection has moved while it was open.
    void eraseAllKeepsTheDeviceAsked()
    {
        QCOMPARE(sim->command(QStringLiteral("keys 0012AB34 fill 300")), QStringLiteral("ok"));
        AppContext ctx = shell->w()->context();
        // A separate page with its own prompt. The prompt's hook runs while the question is still
        // open.
        ActingPrompt prompt;
        ctx.prompt = &prompt;
        ServicePage other(ctx);
        prompt.answers << Prompt::Answer::Yes;
        // Clears the selection before the Yes is returned, so the page must use the serial it
        // named in the question.
        prompt.beforeNextAnswer = [this] { shell->w()->deviceTree().select(-1); };
        ServicePageWidgets(&other).eraseAllButton()->click();
        QCOMPARE(prompt.calls.size(), 1);
        QCOMPARE(prompt.calls[0].text, QStringLiteral("Стереть все ключи из памяти устройства s/n:0012AB34?"));
        QCOMPARE(storedKeys(), 0);
        // The erase was still sent, and only once.
        QCOMPARE(keyCommands(*sim), QStringList{"0701"});
    }

    void needsASelectedDevice()
    {
        shell->w()->deviceTree().select(-1);
        ui().keyList()->setPlainText(QStringLiteral("1"));
        // Each of the four action buttons shows the no-device prompt once.
        for (QPushButton *b : {ui().writeListButton(), ui().writeSingleButton(), ui().eraseSingleButton(), ui().eraseAllButton()}) {
            shell->prompt.calls.clear();
            b->click();
            QCOMPARE(shell->prompt.calls.size(), 1);
            QCOMPARE(shell->prompt.lastText(), QStringLiteral("Устройство не выбрано"));
        }
        // With no device selected, nothing reaches the hub.
        QVERIFY(sim->received(kHub).isEmpty());
    }
};

QTEST_MAIN(TestServicePage)
#include "tst_servicepage.moc"
