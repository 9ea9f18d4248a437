// The configuration page end to end: page selection, read and write of both
// access points, failures, working mode, access-point count and signal,
// against the simulator over real pseudo-terminals.

#include "busyguard.h"
#include "configpage.h"
#include "hexcodec.h"
#include "scriptedprompt.h"
#include "configpagefixture.h"
#include "configsite.h"
#include "pagedriver.h"
#include "tenthsspinbox.h"
#include "accesspointdialog.h"
#include "ioassignmentdialog.h"
#include "whenshown.h"
#include "widgetprompt.h"
#include "workingmodedialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kesta;

namespace {

// Serial of the hub. Commands for the door controllers behind it are checked through
// fx.payloads(kHub), as with kDoor2 and kDoor263, not through their own serials.
const quint32 kHub = 0x00A1B2C3;
const quint32 kDoor2 = 0x0012AB34;  // 260, two access points
const quint32 kDoor263 = 0x0012AB35; // 263, one access point
const quint32 kRadio = 0x0012AB36;  // 261
// Because it has its own adapter, its commands are checked under its own serial, as
// readWriteWithoutSelector does with fx.payloads(kDirect).
const quint32 kDirect = 0x00C0FFEE; // 257 on its own adapter
// The converter sits on its own adapter too, so otherTypes checks its write through
// fx.payloads(kConv).
const quint32 kConv = 0x00C0FFE1;   // 262 converter adapter

// The site text that every Fixture built without an argument starts from. singleDeviceIsReadAtOnce
// and emptyTreeShowsDefaults pass a one-adapter site of their own instead.
const char *kSite = test::kConfigSite;
// The record the page shows when nothing has been read. encodeRecord puts "0316" in front of it,
// as initialState and emptyTreeShowsDefaults compare.
const QString kDefault = QString::fromLatin1(test::kDoorDefault);
// Magnetic lock, sound "все события", reader "Dallas", Wiegand 40, CRC off,
// reed NC, button NC, light not used, fire NO, auto-add on, pulse 2.3 s,
// close wait 600.0 s, key 4 bytes, fire group 7.
const QString kOther = QStringLiteral("010303032802020203010202" "17000000" "70170000" "0107");

// A ConfigPageFixture that defaults to kSite. Each test slot builds its own, so no simulator or
// page state carries over from one slot to the next.
struct Fixture : test::ConfigPageFixture
{
    explicit Fixture(const QString &site = QString::fromLatin1(kSite))
        : ConfigPageFixture(site)
    {
    }
};

// Joins every prompt call as "title|text", one per line. An empty result means no box was shown,
// which readWrite and workingMode require after a successful exchange.
QString messages(const ScriptedPrompt &p)
{
    QStringList out;
    for (const auto &c : p.calls)
        out << c.title + QLatin1Char('|') + c.text;
    return out.join(QLatin1Char('\n'));
}

// The rows of a write's question as "label before → after".
QStringList rowLines(const ScriptedPrompt::Call *question)
{
    QStringList out;
    // A null question gives an empty list. Each row must have at least three cells (field, before,
    // after), matching the header "Поле/Было/Станет" that selectionChangeThenWrite checks.
    if (question)
        for (const QStringList &row : question->rows)
            out << row.at(0) + QLatin1Char(' ') + row.at(1) + QStringLiteral(" → ") + row.at(2);
    return out;
}

// The mark of where the page's values come from.
QString originOf(const ConfigPage *page)
{
    // The text starts with "Считано с", "Записано в" or "Не считано с выбранного устройства",
    // followed by the place and a time, as the tests below match.
    return test::named<QLabel>(page, "LabelOrigin")->text();
}

// Used by screenshots before each grab, so the saved picture shows the layout after the last
// selection.
QPixmap grabbed(QWidget *w)
{
    QTest::qWait(20); // let the layouts follow the shown and hidden lists
    return w->grab();
}

// setCurrentIndex alone does not emit activated. The page reacts to activated, as an operator's
// choice would trigger it, so both are done here to run the page's own handlers.
void choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

// The slots are declared here and defined below. Each one starts its own page or fixture, so the
// slots can run in any order or alone.
class TestConfigPage : public QObject
{
    Q_OBJECT
private slots:
    void initialState();
    void maximisedPageWidth();
    void pageSelection_data();
    void pageSelection();
    void converterAfterTwoPointController();
    void widgetRules();
    void turnstileRefusedInTwoPointMode();
    void readWrite_data();
    void readWrite();
    void readWriteWithoutSelector();
    void selectionChangeThenWrite_data();
    void selectionChangeThenWrite();
    void editTwoFieldsThenWrite_data();
    void editTwoFieldsThenWrite();
    void restoreReadAndDefaults();
    void writeQuestionWindow_data();
    void writeQuestionWindow();
    void failures_data();
    void failures();
    void nothingSelected();
    void otherTypes();
    void singleDeviceIsReadAtOnce();
    void rebuildKeepsEdits();
    void emptyTreeShowsDefaults();
    void modeDialog();
    void dialogKeys_data();
    void dialogKeys();
    void workingMode_data();
    void workingMode();
    void accessPointSwitch();
    void signal();
    void screenshots();
};

// A bare page without a device or simulator. It shows the default choices for both access points,
// the default record, and that the widgets the other tests find by name exist.
void TestConfigPage::initialState()
{
    AppContext ctx;
    ConfigPage page(ctx);
    const test::DoorPageDriver p1(&page, 1);
    const test::DoorPageDriver p2(&page, 2);
    QCOMPARE(p1.combo("ComboBox1")->currentText(), QStringLiteral("электромеханический"));
    QCOMPARE(p1.combo("ComboBox3")->currentText(), QStringLiteral("все события"));
    QCOMPARE(p1.combo("ComboBox8")->currentText(), QStringLiteral("нормально-отключенная "));
    // The pulse length spin box holds tenths, so 10 shows as "1" + the locale's decimal point +
    // "0", for example "1,0" under a Russian locale.
    QCOMPARE(p1.spin("ASpinEdit3")->text(), QStringLiteral("1") + p1.page->locale().decimalPoint() + QStringLiteral("0"));
    QCOMPARE(p2.combo("ComboBox20")->currentText(), QStringLiteral("звуковая"));
    QCOMPARE(p2.combo("ComboBox21")->currentText(), QStringLiteral("только проход"));
    QCOMPARE(p1.modeButton()->text(), QStringLiteral("Получить и изменить режим работы контроллера"));
    QVERIFY(!page.selectorShown());
    QVERIFY(!page.findChild<QWidget *>(QStringLiteral("Button23"))->isEnabled());
    // ComboBox12 is not hidden itself, yet it is not visible within the page. Something above it
    // hides it, so its own hidden flag and its visibility relative to the page must be checked
    // separately.
    QVERIFY(page.findChild<QWidget *>(QStringLiteral("ComboBox12"))->isHidden() == false);
    QVERIFY(!page.findChild<QWidget *>(QStringLiteral("ComboBox12"))->isVisibleTo(&page));
    QCOMPARE(*page.encodeRecord(AccessPoint::First), QStringLiteral("0316") + kDefault);
    for (const char *name : {"dvstree1", "Button18", "Button10", "Button2", "Button9", "Button24", "Button25",
                             "Panel8", "SpeedButton1", "SpeedButton2", "TabSheet6", "TabSheet7", "TabSheet8",
                             "TabSheet9", "ComboBox9", "ComboBox13_a", "AdvSpinEdit1_a", "ASpinEdit4_a"})
        QVERIFY2(page.findChild<QWidget *>(QLatin1String(name)), name);
    // The second access point's page has "_a" twins of ComboBox13, AdvSpinEdit1 and ASpinEdit4,
    // but none of ComboBox9.
    QVERIFY(!page.findChild<QWidget *>(QStringLiteral("ComboBox9_a")));
    // With the tab bar hidden, the operator cannot switch pages. The page picks the tab itself
    // from the selected device and access point.
    QVERIFY(page.findChild<QTabWidget *>()->tabBar()->isHidden());
}

// On a very wide page (1900 px), each tab's content must stay between 640 and 960 px wide rather
// than stretch across the whole page.
void TestConfigPage::maximisedPageWidth()
{
    AppContext ctx;
    ConfigPage page(ctx);
    page.resize(1900, 900);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *tabs = page.findChild<QTabWidget *>();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QVERIFY2(tabs->currentWidget()->width() <= 960, qPrintable(tabs->currentWidget()->objectName()));
        QVERIFY(tabs->currentWidget()->width() >= 640);
    }
}

// One row per device type. "*" in sound means ComboBox2 keeps whatever it showed before selection.
// An empty sound marks a type with no door page, and the slot returns after the common checks.
void TestConfigPage::pageSelection_data()
{
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("selector");
    QTest::addColumn<bool>("apButton");
    QTest::addColumn<QString>("sound");       // ComboBox2 text; "*": unchanged
    QTest::addColumn<bool>("soundEnabled");
    QTest::addColumn<QString>("label3");
    QTest::addColumn<QString>("label3a");
    QTest::newRow("263, one point") << kDoor263 << "TabSheet6" << false << true << "без звука" << true
                                    << "Звуковая индикация внешняя:" << "Звуковая индикация внешняя:";
    // In two-point mode the built-in sound is forced to "без звука" and disabled, and the external
    // indication labels name OUT3 and OUT4 for the two points.
    QTest::newRow("260, two points") << kDoor2 << "TabSheet6" << true << true << "без звука" << false
                                     << "Индикация внешняя (OUT3):" << "Индикация внешняя (OUT4):";
    QTest::newRow("257, no modes") << kDirect << "TabSheet6" << false << false << "*" << true
                                   << "Звуковая индикация внешняя:" << "Звуковая индикация внешняя:";
    // Types 261 and 262 show their own pages (TabSheet9, TabSheet8) with no access point button,
    // so the door checks after the sound column do not apply.
    QTest::newRow("261") << kRadio << "TabSheet9" << false << false << "" << true << "" << "";
    QTest::newRow("262") << kConv << "TabSheet8" << false << false << "" << true << "" << "";
}

void TestConfigPage::pageSelection()
{
    QFETCH(quint32, serial);
    QFETCH(QString, page);
    QFETCH(bool, selector);
    QFETCH(bool, apButton);
    QFETCH(QString, sound);
    QFETCH(bool, soundEnabled);
    QFETCH(QString, label3);
    QFETCH(QString, label3a);
    Fixture fx;
    QVERIFY2(fx.start(), qPrintable(fx.sim.errorString()));
    // Read before selecting, so the "*" row can prove that selecting a 257 leaves ComboBox2 as it
    // was.
    const QString soundBefore = test::DoorPageDriver(fx.page, 1).combo("ComboBox2")->currentText();
    QList<quint16> keyTypes;
    // The hook collects every key type the page is told about. After selection the last one must
    // equal the registry's selected type.
    fx.page->setKeyTypesHook([&](quint16 t) { keyTypes << t; });
    QVERIFY(fx.select(serial));
    QCOMPARE(keyTypes.last(), fx.reg.selectedType());
    QCOMPARE(test::shownPage(fx.page)->objectName(), page);
    QCOMPARE(fx.page->selectorShown(), selector);
    QCOMPARE(fx.page->findChild<QWidget *>(QStringLiteral("Button23"))->isEnabled(), apButton);
    if (sound.isEmpty())
        return;
    const test::DoorPageDriver p1(fx.page, 1);
    const test::DoorPageDriver p2(fx.page, 2);
    // After any selection the first access point's button is checked, so p1's page is the one
    // shown.
    QVERIFY(fx.page->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->isChecked());
    QCOMPARE(p1.label("LabelApDigit")->isVisibleTo(p1.page), selector);
    // Selector mode swaps the lists on both access point pages: ComboBox11 and ComboBox3 give way
    // to ComboBox13, ComboBox20 and ComboBox21.
    for (const test::DoorPageDriver &p : {p1, p2}) {
        QCOMPARE(p.combo("ComboBox2")->currentText(), sound == QLatin1String("*") ? soundBefore : sound);
        QCOMPARE(p.combo("ComboBox2")->isEnabled(), soundEnabled);
        QCOMPARE(p.combo("ComboBox11")->isVisibleTo(p.page), !selector);
        QCOMPARE(p.combo("ComboBox13")->isVisibleTo(p.page), selector);
        QCOMPARE(p.combo("ComboBox3")->isVisibleTo(p.page), !selector);
        QCOMPARE(p.combo("ComboBox20")->isVisibleTo(p.page), selector);
        QCOMPARE(p.combo("ComboBox21")->isVisibleTo(p.page), selector);
    }
    QCOMPARE(p1.label("LabelExtSound")->text(), label3);
    QCOMPARE(p2.label("LabelExtSound")->text(), label3a);
    QCOMPARE(p1.modeButton()->text(), selector ? QStringLiteral("Изменить режим работы точки доступа")
                                              : QStringLiteral("Изменить режим работы контроллера"));
    if (selector) {
        QCOMPARE(p1.combo("ComboBox13")->currentText(), QStringLiteral("не определена"));
        QVERIFY(!p1.combo("ComboBox13")->isEnabled());
        QCOMPARE(p2.combo("ComboBox21")->currentText(), QStringLiteral("только проход"));
        // Switching to the second access point must both show p2's page and set ap2Chosen, which
        // read and write use to add the second point's prefix.
        fx.page->showAccessPoint(AccessPoint::Second);
        QCOMPARE(test::shownPage(fx.page), p2.page);
        QVERIFY(fx.page->ap2Chosen());
    } else {
        QCOMPARE(p1.combo("ComboBox3")->currentText(), QStringLiteral("только проход"));
        QCOMPARE(p1.combo("ComboBox8")->currentText(), QStringLiteral("нормально-отключенная "));
    }
}

// Selecting the converter after showing access point 2 of a two-point controller must clear that
// state. The selector, the ap2 choice and the access point button must not carry over.
void TestConfigPage::converterAfterTwoPointController()
{
    Fixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.select(kDoor2));
    fx.page->showAccessPoint(AccessPoint::Second);
    QVERIFY(fx.page->selectorShown());
    QVERIFY(fx.select(kConv));
    QVERIFY(!fx.page->selectorShown());
    QVERIFY(!fx.page->ap2Chosen());
    QVERIFY(!fx.page->findChild<QWidget *>(QStringLiteral("Button23"))->isEnabled());
    QCOMPARE(test::shownPage(fx.page), test::named(fx.page, "TabSheet8"));
}

// Runs against a bare page, so every rule here is the page's own reaction to widget changes, with
// nothing sent to any device.
void TestConfigPage::widgetRules()
{
    AppContext ctx;
    ConfigPage page(ctx);
    const test::DoorPageDriver p1(&page, 1);
    // Reader index 1 enables SpinEdit2 and ComboBox5. Dallas (index 2) disables both.
    choose(p1.combo("ComboBox4"), 1);
    QVERIFY(p1.spin("SpinEdit2")->isEnabled() && p1.combo("ComboBox5")->isEnabled());
    p1.spin("SpinEdit2")->setValue(40);
    choose(p1.combo("ComboBox4"), 2); // Dallas
    QVERIFY(!p1.spin("SpinEdit2")->isEnabled() && !p1.combo("ComboBox5")->isEnabled());
    // A disabled SpinEdit2 still keeps the 40 typed before. 40 is 0x28, found at hex offset 8 of
    // the record after the four-character "0316".
    QCOMPARE(page.encodeRecord(AccessPoint::First)->mid(4 + 8, 2), QStringLiteral("28"));

    // Turnstile outside two-point mode: shared-output lists in place of ComboBox3/8.
    choose(p1.combo("ComboBox1"), 2);
    // Lock index 2 is the turnstile. Outside two-point mode it is accepted here, and the page
    // shows the shared-output lists with the OUT3/OUT4 label.
    QVERIFY(!p1.combo("ComboBox3")->isVisibleTo(p1.page) && p1.combo("ComboBox20")->isVisibleTo(p1.page));
    QCOMPARE(p1.label("LabelExtLight")->text(), QStringLiteral("Режим внешней индикации (OUT3/OUT4):"));
    QVERIFY(!p1.combo("ComboBox21")->isEnabled());
    // ComboBox20 index 1 puts ComboBox22 where ComboBox21 was.
    choose(p1.combo("ComboBox20"), 1);
    QVERIFY(p1.combo("ComboBox22")->isVisibleTo(p1.page) && !p1.combo("ComboBox21")->isVisibleTo(p1.page));
    choose(p1.combo("ComboBox22"), 0);
    // The record without its "0316" head. Hex offset n here is byte n/2+1, the same numbering the
    // write question's "Байт N" rows use in readWrite.
    const QString rec = page.encodeRecord(AccessPoint::First)->mid(4);
    QCOMPARE(rec.mid(4, 2), QStringLiteral("04"));
    QCOMPARE(rec.mid(16, 2), QStringLiteral("01"));
    choose(p1.combo("ComboBox20"), 2);
    // ComboBox20 index 2 shows ComboBox23 but keeps it disabled.
    QVERIFY(p1.combo("ComboBox23")->isVisibleTo(p1.page) && !p1.combo("ComboBox23")->isEnabled());

    // Times typed by the operator.
    auto *edit = p1.spin("ASpinEdit3")->findChild<QLineEdit *>();
    edit->selectAll();
    // Typed with a decimal point into the line edit, as an operator would, rather than set through
    // setValue.
    QTest::keyClicks(edit, QStringLiteral("2.3"));
    // Commits the typed text at once, without waiting for the spin box to lose focus.
    p1.spin("ASpinEdit3")->interpretText();
    // "2.3" seconds becomes 23 tenths. 23 is 0x17, stored low byte first as "17000000" at hex
    // offset 24.
    QCOMPARE(p1.spin("ASpinEdit3")->value(), 23);
    QCOMPARE(page.encodeRecord(AccessPoint::First)->mid(4 + 24, 8), QStringLiteral("17000000"));

    // The defaults link and the help link.
    ScriptedPrompt prompt;
    // The help link reports through ctx.prompt, so the scripted prompt must be in place before
    // showFireGroupHelp.
    ctx.prompt = &prompt;
    // The defaults link puts back the whole default record, undoing the reader, lock and pulse
    // changes made above.
    page.showDefaults(AccessPoint::First);
    QCOMPARE(*page.encodeRecord(AccessPoint::First), QStringLiteral("0316") + kDefault);
    page.showFireGroupHelp();
    QCOMPARE(prompt.calls.last().title, QStringLiteral("Номер группы пожарной тревоги"));
    QVERIFY(prompt.lastText().startsWith(QStringLiteral("В случае срабатывании пожарной тревоги")));
    QVERIFY(prompt.lastText().endsWith(QStringLiteral("не участвует в групповом оповещении.")));
}

// Two paths refuse a turnstile in two-point mode. Choosing it on point 1 is undone at once with a
// box. On point 2 it is refused at write time. The two messages differ by one word, and each is
// pinned as written.
void TestConfigPage::turnstileRefusedInTwoPointMode()
{
    Fixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.select(kDoor2));
    choose(test::DoorPageDriver(fx.page, 1).combo("ComboBox1"), 2);
    QCOMPARE(test::DoorPageDriver(fx.page, 1).combo("ComboBox1")->currentText(), QStringLiteral("электромеханический"));
    QCOMPARE(fx.prompt.lastText(), QStringLiteral("Нельзя выбрать данный тип замка при работе в режиме двух точек доступа"));
    // A turnstile on the page of access point 2 is refused when writing; nothing is sent.
    fx.page->showAccessPoint(AccessPoint::Second);
    // setCurrentIndex without activated skips the check that runs on choice. This leaves a
    // turnstile on the page, so the check at write time has something to catch.
    test::DoorPageDriver(fx.page, 2).combo("ComboBox1")->setCurrentIndex(2);
    // Clearing first means an empty payload list afterwards proves the refused write sent nothing
    // at all.
    fx.sim.clearReceived();
    fx.page->writeConfiguration();
    QCOMPARE(fx.prompt.lastText(), QStringLiteral("Нельзя выбирать данный тип замка при работе в режиме двух точек доступа"));
    QVERIFY(fx.payloads(kHub).isEmpty());
}

void TestConfigPage::readWrite_data()
{
    QTest::addColumn<int>("ap");
    QTest::newRow("access point 1") << 1;
    QTest::newRow("access point 2") << 2;
}

void TestConfigPage::readWrite()
{
    QFETCH(int, ap);
    Fixture fx;
    QVERIFY(fx.start());
    // Seeds the chosen access point of the two-point controller with kOther. The simulator's reply
    // must start with "ok".
    QVERIFY(fx.sim.command(QStringLiteral("set 0012AB34 ap=%1 record=%2").arg(ap).arg(kOther)).startsWith("ok"));
    QVERIFY(fx.select(kDoor2));
    fx.page->showAccessPoint(accessPointOf(ap));
    // Commands for the second access point carry "200102" after the command code. The first access
    // point's commands carry nothing there.
    const QString prefix = ap == 2 ? QStringLiteral("200102") : QString();
    const test::DoorPageDriver mine(fx.page, ap);
    const test::DoorPageDriver other(fx.page, ap == 2 ? 1 : 2);
    // Taken before the read, to prove that reading one access point leaves the other point's page
    // untouched.
    const QString otherBefore = other.combo("ComboBox4")->currentText();

    // Cleared so the payload list holds just this read's command.
    fx.sim.clearReceived();
    fx.page->readConfiguration();
    QCOMPARE(messages(fx.prompt), QString());
    QCOMPARE(fx.payloads(kHub), QStringList{QStringLiteral("0101") + prefix});
    QCOMPARE(fx.log.lines.last(),
             QStringLiteral("Конфигурация успешно считана из контроллера \"0012AB34\" - ТД#%1").arg(ap));
    QCOMPARE(fx.log.colours.last(), SysColor::White);
    QCOMPARE(mine.combo("ComboBox1")->currentText(), QStringLiteral("электромагнитный"));
    QCOMPARE(mine.combo("ComboBox4")->currentText(), QStringLiteral("Dallas"));
    // Dallas disables SpinEdit2, yet the read still loads 40 from the record into it.
    QVERIFY(!mine.spin("SpinEdit2")->isEnabled());
    QCOMPARE(mine.spin("SpinEdit2")->value(), 40);
    QCOMPARE(mine.spin("ASpinEdit3")->value(), 23);
    // The close wait is in tenths: 6000 is 600.0 s, from "70170000" (0x1770, low byte first) in
    // kOther.
    QCOMPARE(mine.spin("ASpinEdit4")->value(), 6000);
    QCOMPARE(mine.spin("AdvSpinEdit1")->value(), 7);
    QCOMPARE(mine.combo("ComboBox20")->currentText(), QStringLiteral("звуковая"));
    QCOMPARE(mine.combo("ComboBox21")->currentText(), QStringLiteral("все события"));
    QCOMPARE(other.combo("ComboBox4")->currentText(), otherBefore);

    // Write back with one change; the built-in sound stays "без звука" (260 in two-point mode).
    mine.spin("AdvSpinEdit1")->setValue(9);
    fx.sim.clearReceived();
    // A bare writeConfiguration is answered "Нет" by the scripted prompt and sends nothing, as
    // editTwoFieldsThenWrite shows. After fx.write the record does go out, with the question still
    // asked once.
    fx.write();
    QCOMPARE(fx.prompt.calls.size(), 1);
    // The question lists the operator's change and the bytes the page
    // writes otherwise by itself.
    QStringList changes{QStringLiteral("Номер группы пожарной тревоги: 7 → 9"),
                        QStringLiteral("Байт 2 (\"Звуковая индикация встроенная\"): 03 → 04")};
    if (ap == 2)
        changes << QStringLiteral("Байт 10 (\"Режим работы пожарного входа\"): 01 → 03");
    changes << QStringLiteral("Байт 12 (\"Ориентация считывателей\"): 02 → 01");
    QCOMPARE(rowLines(fx.lastQuestion()), changes);
    QString expected = kOther;
    // Byte N of the record is at hex offset 2*(N-1): byte 2 at 2, byte 10 at 18, byte 12 at 22.
    // The fire group, changed from 7 to 9, is at 42.
    expected.replace(2, 2, QStringLiteral("04"));
    // The orientation list is hidden in two-point mode: the read leaves it, the write sends its choice.
    expected.replace(22, 2, QStringLiteral("01"));
    if (ap == 2)
        expected.replace(18, 2, QStringLiteral("03")); // no fire input of its own
    expected.replace(42, 2, QStringLiteral("09"));
    // A write is "0201", the access point prefix, the record head "0316" and the 22-byte record.
    QCOMPARE(fx.payloads(kHub), QStringList{QStringLiteral("0201") + prefix + QStringLiteral("0316") + expected});
    QCOMPARE(fx.log.lines.last(),
             QStringLiteral("Конфигурация успешно записана в контроллер \"0012AB34\" - ТД#%1").arg(ap));
    // The simulator's state confirms the record was stored under the right access point, not just
    // that a command went out.
    QVERIFY(fx.state(kDoor2).contains(QStringLiteral("record%1=%2").arg(ap).arg(expected)));
    // After the write the busy guard must be released and the page enabled again, or the next
    // operation would find the page blocked.
    QVERIFY(!fx.busy.busy());
    QVERIFY(fx.page->isEnabled());
}

// A 257 on its own adapter. Its commands have no access point prefix, its log lines have no "ТД#"
// suffix, and the single-point lists ComboBox3 and ComboBox8 are used.
void TestConfigPage::readWriteWithoutSelector()
{
    Fixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.sim.command(QStringLiteral("set 00C0FFEE record=%1").arg(kOther)).startsWith("ok"));
    QVERIFY(fx.select(kDirect));
    fx.page->readConfiguration();
    QCOMPARE(fx.log.lines.last(), QStringLiteral("Конфигурация успешно считана из контроллера \"00C0FFEE\""));
    QCOMPARE(test::DoorPageDriver(fx.page, 1).combo("ComboBox3")->currentText(), QStringLiteral("все события"));
    QCOMPARE(test::DoorPageDriver(fx.page, 1).combo("ComboBox8")->currentText(), QStringLiteral("не используется"));
    fx.sim.clearReceived();
    fx.write();
    // kOther goes back byte for byte. Without two-point mode the page forces none of the bytes
    // that readWrite saw changed.
    QCOMPARE(fx.payloads(kDirect), QStringList{QStringLiteral("02010316") + kOther});
    QCOMPARE(fx.log.lines.last(), QStringLiteral("Конфигурация успешно записана в контроллер \"00C0FFEE\""));
}

// The page is read from source (after earlier, when non-zero), then target is selected before
// writing. The places are the quoted names the question uses for each device.
void TestConfigPage::selectionChangeThenWrite_data()
{
    QTest::addColumn<quint32>("earlier"); // read before the source (0: none)
    QTest::addColumn<quint32>("source");  // the device the page was read from
    QTest::addColumn<int>("sourceAp");
    QTest::addColumn<quint32>("target"); // selected when "Записать" is clicked
    QTest::addColumn<QString>("sourcePlace");
    QTest::addColumn<QString>("targetPlace");
    QTest::newRow("another controller, never read")
        << 0u << kDoor263 << 1 << kDirect << "«0012AB35»" << "«00C0FFEE»";
    QTest::newRow("from an access point to a controller without")
        << 0u << kDoor2 << 1 << kDirect << "«0012AB34», ТД#1" << "«00C0FFEE»";
    // Here the target was read before, so the question can compare against its own record rather
    // than list every field as unread.
    QTest::newRow("back to a controller read before")
        << kDirect << kDoor263 << 1 << kDirect << "«0012AB35»" << "«00C0FFEE»";
}

void TestConfigPage::selectionChangeThenWrite()
{
    QFETCH(quint32, earlier);
    QFETCH(quint32, source);
    QFETCH(int, sourceAp);
    QFETCH(quint32, target);
    QFETCH(QString, sourcePlace);
    QFETCH(QString, targetPlace);
    Fixture fx;
    QVERIFY(fx.start());
    // Only kDirect holds kOther. The other devices answer with the simulator's own records.
    QVERIFY(fx.sim.command(QStringLiteral("set 00C0FFEE record=%1").arg(kOther)).startsWith("ok"));
    // Reads earlier first and source last, so the origin label names the source. An earlier of 0
    // is skipped.
    for (const quint32 sn : {earlier, source}) {
        if (!sn)
            continue;
        QVERIFY(fx.select(sn));
        fx.page->showAccessPoint(accessPointOf(sourceAp));
        fx.page->readConfiguration();
    }
    QVERIFY(originOf(fx.page).startsWith(QStringLiteral("Считано с ") + sourcePlace + QStringLiteral(", ")));
    QVERIFY(fx.select(target));
    // Selecting a device other than the one read keeps the page's values but marks them as not
    // from the selected device.
    QCOMPARE(originOf(fx.page), QStringLiteral("Не считано с выбранного устройства"));

    fx.sim.clearReceived();
    fx.prompt.calls.clear();
    fx.page->writeConfiguration(); // answered "Нет"
    QCOMPARE(fx.prompt.calls.size(), 1);
    const ScriptedPrompt::Call &q = fx.prompt.calls.first();
    QCOMPARE(q.kind, QStringLiteral("question"));
    // The question defaults to "Нет", so Enter declines. writeQuestionWindow checks this with real
    // keys.
    QCOMPARE(q.defaultAnswer, Prompt::Answer::No);
    QVERIFY2(q.text.startsWith(QStringLiteral("Записать конфигурацию в %1?").arg(targetPlace)), qPrintable(q.text));
    QVERIFY2(q.text.contains(QStringLiteral("считаны не с выбранного устройства, а с %1 в ").arg(sourcePlace)),
             qPrintable(q.text));
    QCOMPARE(q.header, (QStringList{QStringLiteral("Поле"), QStringLiteral("Было"), QStringLiteral("Станет")}));
    QVERIFY(!q.rows.isEmpty());
    // Against the record last read from the target, or every field when there is none.
    const bool readBefore = earlier == target;
    QCOMPARE(q.text.contains(QStringLiteral("Изменения против конфигурации, считанной с %1 в ").arg(targetPlace)),
             readBefore);
    // With no record from the target, every row's "Было" cell is "не считано". With one, no row
    // is.
    for (const QStringList &row : q.rows)
        QCOMPARE(row.at(1) == QStringLiteral("не считано"), !readBefore);
    // With nothing to compare against, each field of the door page becomes a row, and there are 16
    // of them.
    if (!readBefore)
        QCOMPARE(q.rows.size(), 16);
    QVERIFY(fx.payloads(kHub).isEmpty() && fx.payloads(kDirect).isEmpty());
}

// Each row's record is what the page would write back unchanged, so after two edits the question
// lists just those two fields.
void TestConfigPage::editTwoFieldsThenWrite_data()
{
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<int>("ap");
    QTest::addColumn<QString>("record"); // as the page writes it back unchanged
    QTest::addColumn<QString>("place");
    QString twoPoints = kOther;
    // For access point 2 of a two-point controller, bytes 2, 10 and 12 are preset to the values
    // the page forces (04, 03, 01). Otherwise they would add rows of their own.
    twoPoints.replace(2, 2, QStringLiteral("04")).replace(18, 2, QStringLiteral("03")).replace(22, 2, QStringLiteral("01"));
    QTest::newRow("without access points") << kDirect << 1 << kOther << "«00C0FFEE»";
    QTest::newRow("one access point") << kDoor263 << 1 << kOther << "«0012AB35»";
    QTest::newRow("access point 2 of two") << kDoor2 << 2 << twoPoints << "«0012AB34», ТД#2";
}

void TestConfigPage::editTwoFieldsThenWrite()
{
    QFETCH(quint32, serial);
    QFETCH(int, ap);
    QFETCH(QString, record);
    QFETCH(QString, place);
    Fixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.sim.command(QStringLiteral("set %1 ap=%2 record=%3").arg(serialText(serial)).arg(ap).arg(record))
                .startsWith("ok"));
    QVERIFY(fx.select(serial));
    fx.page->showAccessPoint(accessPointOf(ap));
    fx.page->readConfiguration();
    // The origin label after a read is exactly "Считано с <place>, HH:MM". The place is escaped
    // because it holds «», commas and #.
    QVERIFY2(QRegularExpression(QStringLiteral("^Считано с %1, \\d\\d:\\d\\d$").arg(QRegularExpression::escape(place)))
                 .match(originOf(fx.page))
                 .hasMatch(),
             qPrintable(originOf(fx.page)));

    const test::DoorPageDriver p(fx.page, ap);
    // 25 tenths is 2.5 s, shown against the read 2.3 s in the question row.
    p.spin("ASpinEdit3")->setValue(25);
    p.spin("AdvSpinEdit1")->setValue(9);
    fx.sim.clearReceived();
    fx.page->writeConfiguration(); // "Нет": nothing is sent
    QCOMPARE(rowLines(fx.lastQuestion()),
             (QStringList{QStringLiteral("Длина управляющего импульса: 2.3 секунды → 2.5 секунды"),
                          QStringLiteral("Номер группы пожарной тревоги: 7 → 9")}));
    QVERIFY(fx.lastQuestion()->text.contains(QStringLiteral("Изменения против конфигурации, считанной с ") + place));
    QVERIFY(!fx.lastQuestion()->text.contains(QStringLiteral("не с выбранного устройства")));
    // A device without a parent entry has its own adapter, so its commands are looked for under
    // its own serial. Otherwise they are looked for under the hub.
    QVERIFY(fx.payloads(fx.reg.selectedEntry()->parent < 0 ? serial : kHub).isEmpty());

    fx.write();
    QString written = record;
    // 25 is 0x19 at hex offset 24, and 9 is "09" at offset 42.
    written.replace(24, 2, QStringLiteral("19")).replace(42, 2, QStringLiteral("09"));
    QCOMPARE(fx.record(serial, ap), written);
    // After a successful write the origin label names the device written to.
    QVERIFY2(originOf(fx.page).startsWith(QStringLiteral("Записано в ") + place), qPrintable(originOf(fx.page)));

    // Against what the device holds now: no changes, and "Да" still writes.
    fx.sim.clearReceived();
    // The second write compares against what was just written. There are no rows and the text ends
    // "нет изменений", yet answering yes still sends one write.
    fx.write();
    QVERIFY(fx.lastQuestion()->rows.isEmpty());
    QVERIFY(fx.lastQuestion()->text.endsWith(QStringLiteral("нет изменений")));
    QCOMPARE(fx.payloads(fx.reg.selectedEntry()->parent < 0 ? serial : kHub).size(), 1);
}

void TestConfigPage::restoreReadAndDefaults()
{
    Fixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.sim.command(QStringLiteral("set 00C0FFEE record=%1").arg(kOther)).startsWith("ok"));
    // The link that puts back the last record read from the selected device. It is enabled only
    // while that device has one.
    auto *restore = test::named<QLabel>(fx.page, "LabelRestoreRead");
    QVERIFY(fx.select(kDirect));
    QVERIFY(!restore->isEnabled()); // nothing read yet
    fx.page->readConfiguration();
    QVERIFY(restore->isEnabled());

    // The standard settings: the question still compares with the record read.
    fx.page->showDefaults(AccessPoint::First);
    fx.sim.clearReceived();
    fx.page->writeConfiguration();
    const QStringList changes = rowLines(fx.lastQuestion());
    QVERIFY(changes.contains(QStringLiteral("Тип замка: электромагнитный → электромеханический")));
    QVERIFY(changes.contains(QStringLiteral("Номер группы пожарной тревоги: 7 → 0")));
    QVERIFY(fx.lastQuestion()->text.contains(QStringLiteral("считанной с «00C0FFEE»")));
    QVERIFY(fx.payloads(kDirect).isEmpty());

    // Back to the record read: nothing left to change.
    emit restore->linkActivated(QStringLiteral("#"));
    // Restoring brings back kOther exactly, and the origin label says "Считано с" again.
    QCOMPARE(*fx.page->encodeRecord(AccessPoint::First), QStringLiteral("0316") + kOther);
    QVERIFY(originOf(fx.page).startsWith(QStringLiteral("Считано с «00C0FFEE», ")));
    fx.page->writeConfiguration();
    QVERIFY(fx.lastQuestion()->rows.isEmpty());

    // Another device: its values come back only from its own record.
    QVERIFY(fx.select(kDoor263));
    QVERIFY(!restore->isEnabled());
    const QString shown = *fx.page->encodeRecord(AccessPoint::First);
    emit restore->linkActivated(QStringLiteral("#"));
    QCOMPARE(*fx.page->encodeRecord(AccessPoint::First), shown);
    QVERIFY(fx.select(kDirect));
    // The record read from kDirect is kept per device, so the link works again when kDirect is
    // selected.
    QVERIFY(restore->isEnabled());
}

// Enter takes the default answer, "Нет". Only clicking the button "Да" sends.
void TestConfigPage::writeQuestionWindow_data()
{
    QTest::addColumn<QString>("answer"); // "Да" clicked, or a key
    QTest::addColumn<bool>("sent");
    QTest::newRow("Enter: the default, No") << "Enter" << false;
    QTest::newRow("Escape") << "Escape" << false;
    QTest::newRow("Да") << "Да" << true;
}

void TestConfigPage::writeQuestionWindow()
{
    QFETCH(QString, answer);
    QFETCH(bool, sent);
    Fixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.sim.command(QStringLiteral("set 00C0FFEE record=%1").arg(kOther)).startsWith("ok"));
    QVERIFY(fx.select(kDirect));
    fx.page->readConfiguration();
    test::DoorPageDriver(fx.page, 1).spin("AdvSpinEdit1")->setValue(9);
    test::DoorPageDriver(fx.page, 1).spin("ASpinEdit3")->setValue(25);

    // The real window of the question: the changes in a table under the text.
    WidgetPrompt windows(&fx.window);
    fx.ctx.prompt = &windows;
    QStringList cells;
    QString text;
    int blankBelowRows = 0;
    int rowHeight = 0;
    // writeConfiguration blocks inside the question's modal loop. A 5 ms timer runs inside that
    // loop, finds the dialog, reads it, answers it, and stops so it acts once.
    auto *poll = new QTimer(fx.page);
    poll->setInterval(5);
    connect(poll, &QTimer::timeout, fx.page, [&, poll] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Skipped until the active modal widget is the question dialog by its object name and is
        // visible.
        if (!box || box->objectName() != QLatin1String("TableQuestion") || !box->isVisible())
            return;
        poll->stop();
        const QTableWidget *table = box->findChild<QTableWidget *>();
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(r, c)->text();
        const int last = table->rowCount() - 1;
        // Empty space below the last row: the viewport height minus the last row's bottom. Between
        // 0 and two row heights means the table is sized to its rows.
        blankBelowRows = table->viewport()->height() - table->rowViewportPosition(last) - table->rowHeight(last);
        rowHeight = table->rowHeight(0);
        for (const QLabel *l : box->findChildren<QLabel *>())
            text += l->text();
        if (const QString dir = qEnvironmentVariable("KESTA_SCREENSHOTS"); !dir.isEmpty())
            box->grab().save(dir + QStringLiteral("/write-question.png"));
        if (answer == QStringLiteral("Да")) {
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (b->text() == answer)
                    b->click();
        } else {
            // Keys go to the widget with focus, or to the dialog when nothing has it, as a
            // keyboard would.
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box,
                            answer == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Escape);
        }
    });
    poll->start();
    fx.sim.clearReceived();
    fx.page->writeConfiguration();
    fx.ctx.prompt = &fx.prompt;
    // Cells are read row by row: field, before, after for each of the two changes.
    QCOMPARE(cells, (QStringList{QStringLiteral("Длина управляющего импульса:"), QStringLiteral("2.3 секунды"),
                                 QStringLiteral("2.5 секунды"), QStringLiteral("Номер группы пожарной тревоги:"),
                                 QStringLiteral("7"), QStringLiteral("9")}));
    QVERIFY(text.startsWith(QStringLiteral("Записать конфигурацию в «00C0FFEE»?")));
    // Two rows take the table's height, not a scroll area's default.
    QVERIFY2(blankBelowRows >= 0 && blankBelowRows < 2 * rowHeight,
             qPrintable(QStringLiteral("%1 px under rows of %2").arg(blankBelowRows).arg(rowHeight)));
    QCOMPARE(fx.payloads(kDirect).size(), sent ? 1 : 0);
}

// Each row's fault is a simulator command for the two-point controller. An empty readMessage means
// that fault lets the read through with no box, while the write reports "Ошибка №N".
void TestConfigPage::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("readMessage");
    QTest::addColumn<QString>("writeMessage");
    QTest::newRow("no answer") << "silence 0012AB34 on" << "Команда не выполнена" << "Команда не выполнена";
    QTest::newRow("wrong length") << "malformed 0012AB34 on" << "Некорректный ответ" << "Некорректный ответ";
    QTest::newRow("result 1") << "errcode 0012AB34 1" << "" << "Ошибка №1";
    QTest::newRow("result 256") << "errcode 0012AB34 256" << "" << "Ошибка №256";
}

void TestConfigPage::failures()
{
    QFETCH(QString, fault);
    QFETCH(QString, readMessage);
    QFETCH(QString, writeMessage);
    Fixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.sim.command(QStringLiteral("set 0012AB34 record=%1").arg(kOther)).startsWith("ok"));
    QVERIFY(fx.select(kDoor2));
    QVERIFY(fx.sim.command(fault).startsWith("ok"));
    // The record before the read, to prove a failed read leaves the page as it was.
    const QString before = *fx.page->encodeRecord(AccessPoint::First);
    const int logLines = fx.log.lines.size();

    // The page area is disabled while the exchange waits.
    bool disabledDuringWait = false;
    // A zero-delay timer can fire only once readConfiguration is waiting inside its event loop. It
    // records whether the page was disabled and the busy guard held at that moment.
    QTimer::singleShot(0, fx.page, [&] { disabledDuringWait = !fx.page->isEnabled() && fx.busy.busy(); });
    fx.page->readConfiguration();
    QVERIFY(disabledDuringWait);
    QVERIFY(fx.page->isEnabled() && !fx.busy.busy());
    if (readMessage.isEmpty()) {
        QVERIFY(fx.prompt.calls.isEmpty());
    } else {
        QCOMPARE(fx.prompt.calls.size(), 1);
        QCOMPARE(fx.prompt.calls.last().icon, Prompt::Icon::Error);
        QCOMPARE(fx.prompt.calls.last().title, QStringLiteral("Ошибка"));
        QCOMPARE(fx.prompt.lastText(), readMessage);
        // A failed read changes neither the page's values nor the log.
        QCOMPARE(*fx.page->encodeRecord(AccessPoint::First), before); // page unchanged
        QCOMPARE(fx.log.lines.size(), logLines);
    }
    fx.prompt.calls.clear();
    fx.write();
    QVERIFY(fx.page->isEnabled() && !fx.busy.busy());
    // The write first asks its question, which fx.write gets past. The failure box comes second.
    QCOMPARE(fx.prompt.calls.size(), 2); // the write's question, then the failure
    QCOMPARE(fx.prompt.calls.last().title, QStringLiteral("Ошибка"));
    QCOMPARE(fx.prompt.lastText(), writeMessage);
    QVERIFY(!fx.log.lines.last().startsWith(QStringLiteral("Конфигурация успешно записана")));
}

void TestConfigPage::nothingSelected()
{
    Fixture fx;
    QVERIFY(fx.start());
    // -1 clears the selection. Each of the six operations must then show one untitled "Устройство
    // не выбрано" box and send nothing.
    fx.reg.select(-1);
    fx.sim.clearReceived();
    for (auto op : {&ConfigPage::readConfiguration, &ConfigPage::writeConfiguration, &ConfigPage::changeWorkingMode,
                    &ConfigPage::switchAccessPoints, &ConfigPage::giveSignal, &ConfigPage::renameDevice}) {
        fx.prompt.calls.clear();
        (fx.page->*op)();
        QCOMPARE(fx.prompt.calls.size(), 1);
        QCOMPARE(fx.prompt.calls.last().title, QString());
        QCOMPARE(fx.prompt.lastText(), QStringLiteral("Устройство не выбрано"));
    }
    QVERIFY(fx.payloads(kHub).isEmpty() && fx.payloads(kDirect).isEmpty());
}

void TestConfigPage::otherTypes()
{
    Fixture fx;
    QVERIFY(fx.start());
    // Converter: the record goes through the codec the page is given.
    QVERIFY(fx.select(kConv));
    fx.page->readConfiguration();
    // The converter's log line names it as the device list does, not by its bare serial.
    QCOMPARE(fx.log.lines.last(), QStringLiteral("Конфигурация успешно считана из контроллера \"DIRUvIdoruvivo_00C0FFE1\""));

    QString decoded;
    const QString written = QStringLiteral("020101420200004001") + QString(48, QLatin1Char('0'));
    // The first callback receives what the read returned. The second returns the full text to
    // write, here "2221" plus written, which goes out after "0201". Returning std::nullopt is also
    // allowed by its type.
    fx.page->setConverterCodec({[&](const QString &r) { decoded = r; },
                                [&] { return std::optional<QString>(QStringLiteral("2221") + written); }});
    fx.page->readConfiguration();
    QCOMPARE(decoded, QStringLiteral("010101420100004001000000000000000000000000000000000000000000000000"));
    fx.sim.clearReceived();
    fx.write();
    QCOMPARE(fx.payloads(kConv), QStringList{QStringLiteral("02012221") + written});
    // A record outside the converter's limits is refused as the command-line
    // tool refuses it, and not sent.
    fx.page->setConverterCodec({[](const QString &) {},
                                [&] { return std::optional<QString>(QStringLiteral("222106") + written.mid(2)); }});
    fx.sim.clearReceived();
    fx.prompt.calls.clear();
    fx.write();
    QCOMPARE(fx.prompt.calls.size(), 1); // refused before the question
    QCOMPARE(fx.prompt.lastText(),
             QStringLiteral("Байт 1 (\"Направление преобразования\"): значение 6 вне пределов от 1 до 5 (0 — без выбора)."));
    QVERIFY(fx.payloads(kConv).isEmpty());

    // Radio/barrier: the log names the object code.
    QVERIFY(fx.select(kRadio));
    // For radio/barrier devices the log line adds the object code read from the device.
    fx.page->readConfiguration();
    QCOMPARE(fx.log.lines.last(),
             QStringLiteral("Конфигурация успешно считана из контроллера \"0012AB36\", код объекта: 0001"));
}

void TestConfigPage::singleDeviceIsReadAtOnce()
{
    // A site of a single adapter. The simulator, ports and probing are started by hand instead of
    // fx.start, so the read that follows discovery can be seen.
    Fixture fx(QStringLiteral("adapter 00C0FFEE type=257 mode=0\n"));
    QVERIFY(fx.sim.start());
    QVERIFY(fx.sim.command(QStringLiteral("set 00C0FFEE record=%1").arg(kOther)).startsWith("ok"));
    fx.ports.setPorts(fx.sim.ports());
    fx.disc.probePorts(fx.sim.ports());
    // No readConfiguration call: finding the only device is enough for the page to read it, and
    // the record seeded just before shows up as Dallas.
    QCOMPARE(fx.log.lines.last(), QStringLiteral("Конфигурация успешно считана из контроллера \"00C0FFEE\""));
    QCOMPARE(test::DoorPageDriver(fx.page, 1).combo("ComboBox4")->currentText(), QStringLiteral("Dallas"));
}

void TestConfigPage::rebuildKeepsEdits()
{
    Fixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.select(kDoor2));
    // An unsaved edit, to see whether it survives the registry rebuild.
    choose(test::DoorPageDriver(fx.page, 1).combo("ComboBox21"), 1);
    fx.reg.rebuild(); // e.g. after a hub's device-table notice
    QCOMPARE(fx.reg.selectedSerial(), std::optional<quint32>(kDoor2));
    // The rebuild keeps both the selected serial and the operator's edit.
    QCOMPARE(test::DoorPageDriver(fx.page, 1).combo("ComboBox21")->currentText(), QStringLiteral("только взлом"));
    // Another device resets the indication as page selection says.
    QVERIFY(fx.select(kDoor263));
    QVERIFY(fx.select(kDoor2));
    // Selecting another device and coming back resets ComboBox21 to "только проход", as
    // pageSelection expects on selection.
    QCOMPARE(test::DoorPageDriver(fx.page, 1).combo("ComboBox21")->currentText(), QStringLiteral("только проход"));
}

void TestConfigPage::emptyTreeShowsDefaults()
{
    Fixture fx(QStringLiteral("adapter 00C0FFEE type=257 mode=0\n"));
    QVERIFY(fx.sim.start());
    QVERIFY(fx.sim.command(QStringLiteral("set 00C0FFEE record=%1").arg(kOther)).startsWith("ok"));
    fx.ports.setPorts(fx.sim.ports());
    fx.disc.probePorts(fx.sim.ports());
    QCOMPARE(test::DoorPageDriver(fx.page, 1).combo("ComboBox4")->currentText(), QStringLiteral("Dallas"));
    fx.disc.removePort(fx.sim.ports().first());
    // Removing the port empties the registry asynchronously, so QTRY_COMPARE waits for it. The
    // page then falls back to the default record.
    QTRY_COMPARE(fx.reg.count(), 0);
    QCOMPARE(*fx.page->encodeRecord(AccessPoint::First), QStringLiteral("0316") + kDefault);
}

void TestConfigPage::modeDialog()
{
    WorkingModeDialog dlg;
    // Mode 2 shows tile 2 pressed, in the green style. The others are grey.
    dlg.setCurrentMode(2);
    dlg.show();
    auto *tile1 = test::widgetNamed<QToolButton>(&dlg, QStringLiteral("btn1"));
    auto *tile2 = test::widgetNamed<QToolButton>(&dlg, QStringLiteral("btn2"));
    auto *tile3 = test::widgetNamed<QToolButton>(&dlg, QStringLiteral("btn3"));
    // Started when a different tile is clicked. The dialog stays open for its 100 ms interval and
    // then closes with that tile's mode.
    auto *closeTimer = test::widgetNamed<QTimer>(&dlg, QStringLiteral("Timer1"));
    QVERIFY(dlg.isPressed(2) && !dlg.isPressed(1) && !dlg.isPressed(3));
    QVERIFY(tile2->styleSheet().contains(QStringLiteral("rgb(186,254,208)")));
    QVERIFY(tile1->styleSheet().contains(QStringLiteral("rgb(225,225,225)")));
    QVERIFY(tile1->styleSheet().contains(QStringLiteral("rgb(93,93,93)")));
    QCOMPARE(tile1->text(), QStringLiteral("Контроль"));
    QCOMPARE(tile3->text(), QStringLiteral("Закрыто"));
    // Another tile: pressed at once, the dialog closes 100 ms later with its mode chosen.
    QTest::mouseClick(tile3, Qt::LeftButton);
    QVERIFY(dlg.isPressed(3) && !dlg.isPressed(2));
    QVERIFY(dlg.isVisible());
    QVERIFY(closeTimer->isActive());
    QCOMPARE(closeTimer->interval(), 100);
    QTRY_VERIFY(!dlg.isVisible());
    QCOMPARE(dlg.choice(), WorkingModeChoice::Closed);

    // The pressed tile cancels; the state is set again on every showing.
    QTimer::singleShot(0, [&] { QTest::mouseClick(tile1, Qt::LeftButton); });
    // choose(title, current) opens the dialog modally with tile current pressed and returns the
    // choice. The zero-delay click lands inside that loop. Clicking the tile already pressed gives
    // None.
    QCOMPARE(dlg.choose(QStringLiteral("t"), 1), WorkingModeChoice::None);
    QTimer::singleShot(0, [&] { QTest::mouseClick(tile2, Qt::LeftButton); });
    QCOMPARE(dlg.choose(QStringLiteral("t"), 0), WorkingModeChoice::Open);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("t"));
    QTimer::singleShot(0, [&] { dlg.close(); });
    // Closing the dialog without a click also gives None.
    QCOMPARE(dlg.choose(QStringLiteral("t"), 3), WorkingModeChoice::None);
}

// result is the mode number from workingModeNumber, "accepted"/"rejected" for the I/O dialog, or
// the chosen access point number or "none".
void TestConfigPage::dialogKeys_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("current"); // the working mode shown pressed
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("result");
    const int enter = Qt::Key_Return;
    const int escape = Qt::Key_Escape;
    QTest::newRow("working mode: Escape") << "mode" << 2 << QList<int>{escape} << "0";
    QTest::newRow("working mode: Enter on the first tile") << "mode" << 0 << QList<int>{enter} << "1";
    QTest::newRow("working mode: an arrow, then Enter") << "mode" << 1 << QList<int>{Qt::Key_Right, enter} << "2";
    // Keypad Enter on the tile already pressed gives 0, as clicking it does.
    QTest::newRow("working mode: Enter on the pressed tile") << "mode" << 3 << QList<int>{Qt::Key_Enter} << "0";
    // Escape during the 100 ms wait after Enter still cancels, and the pending choice never
    // arrives.
    QTest::newRow("working mode: Escape while the choice closes")
        << "mode" << 1 << QList<int>{Qt::Key_Left, enter, escape} << "0";
    QTest::newRow("I/O assignment: Enter") << "io" << 0 << QList<int>{enter} << "accepted";
    QTest::newRow("I/O assignment: Escape") << "io" << 0 << QList<int>{escape} << "rejected";
    QTest::newRow("access point: Enter") << "ap" << 0 << QList<int>{enter} << "1";
    QTest::newRow("access point: Escape") << "ap" << 0 << QList<int>{escape} << "none";
}

void TestConfigPage::dialogKeys()
{
    QFETCH(QString, dialog);
    QFETCH(int, current);
    QFETCH(QList<int>, keys);
    QFETCH(QString, result);
    WorkingModeDialog mode;
    IoAssignmentDialog io;
    AccessPointDialog ap;
    QDialog *d = dialog == QLatin1String("mode") ? static_cast<QDialog *>(&mode)
        : dialog == QLatin1String("io")          ? static_cast<QDialog *>(&io)
                                                 : static_cast<QDialog *>(&ap);
    // The keys go where the keyboard is when the dialog opens.
    QWidget *focused = nullptr;
    // Runs once the chosen dialog is shown. The widget holding focus when the first key is sent is
    // kept, to check where the keyboard starts.
    test::whenShown(d, [&] {
        for (int key : keys) {
            QWidget *at = d->focusWidget() ? d->focusWidget() : d;
            if (!focused)
                focused = at;
            QTest::keyClick(at, Qt::Key(key));
        }
    });
    QString got;
    if (dialog == QLatin1String("mode")) {
        got = QString::number(workingModeNumber(mode.choose(QStringLiteral("t"), current)));
        // Focus starts on the pressed tile, or on btn1 when no tile is pressed (current 0).
        QCOMPARE(focused, test::named<QWidget>(&mode, current ? qPrintable(QStringLiteral("btn%1").arg(current)) : "btn1"));
        QCOMPARE(mode.choice(), WorkingModeChoice(got.toInt()));
        QVERIFY(!test::named<QTimer>(&mode, "Timer1")->isActive()); // no choice comes after the close
    } else if (dialog == QLatin1String("io")) {
        QLineEdit field(QStringLiteral("D2-2-NC"));
        io.editSensor(&field);
        got = io.result() == QDialog::Accepted ? QStringLiteral("accepted") : QStringLiteral("rejected");
        // Neither Enter nor Escape with no edit changes the field's text.
        QCOMPARE(field.text(), QStringLiteral("D2-2-NC"));
    } else {
        const std::optional<AccessPoint> chosen = ap.choose();
        got = chosen ? QString::number(accessPointNumber(*chosen)) : QStringLiteral("none");
    }
    QCOMPARE(got, result);
}

void TestConfigPage::workingMode_data()
{
    QTest::addColumn<quint32>("serial");
    QTest::addColumn<int>("ap");
    // The number is cast straight to WorkingModeChoice, so 1, 2 and 3 are Контроль, Открыто and
    // Закрыто by the log texts. 0 means the chooser chose nothing.
    QTest::addColumn<int>("answer"); // the mode chosen (0: none)
    QTest::addColumn<QString>("log");
    QTest::newRow("ap 2, open") << kDoor2 << 2 << 2
                                << "Режим работы контроллера \"0012AB34\" ТД №2 изменен на \"Открыто\"";
    QTest::newRow("ap 1, closed") << kDoor2 << 1 << 3
                                  << "Режим работы контроллера \"0012AB34\" ТД №1 изменен на \"Закрыто\"";
    QTest::newRow("one point, control") << kDoor263 << 1 << 1
                                        << "Режим работы контроллера \"0012AB35\" изменен на \"Контроль\"";
    QTest::newRow("cancelled") << kDoor2 << 2 << 0 << "";
}

void TestConfigPage::workingMode()
{
    QFETCH(quint32, serial);
    QFETCH(int, ap);
    QFETCH(int, answer);
    QFETCH(QString, log);
    Fixture fx;
    QVERIFY(fx.start());
    // The simulator's current mode is 3, which the mode read must pass to the chooser as current.
    QVERIFY(fx.sim.command(QStringLiteral("set %1 ap=%2 wmode=3").arg(serialText(serial)).arg(ap)).startsWith("ok"));
    QVERIFY(fx.select(serial));
    fx.page->showAccessPoint(accessPointOf(ap));
    QString title;
    int current = -1;
    // Replaces the dialog. It records the title and current mode it is given and returns this
    // row's answer, which is read at call time, so later changes to answer take effect.
    fx.page->setModeChooser([&](const QString &t, int cur) {
        title = t;
        current = cur;
        return static_cast<WorkingModeChoice>(answer);
    });
    fx.sim.clearReceived();
    const int logLines = fx.log.lines.size();
    fx.page->changeWorkingMode();
    const QString prefix = ap == 2 ? QStringLiteral("200102") : QString();
    QCOMPARE(current, 3);
    QCOMPARE(title, test::DoorPageDriver(fx.page, 1).modeButton()->text());
    // Each change starts with "0E01" plus the prefix. When a mode is chosen, a set follows as
    // "0A01", the prefix, "0701" and the mode as two digits, for example "03" for Закрыто.
    QStringList expected{QStringLiteral("0E01") + prefix};
    if (answer)
        expected << QStringLiteral("0A01") + prefix + QStringLiteral("0701") + QStringLiteral("0%1").arg(answer);
    QCOMPARE(fx.payloads(kHub), expected);
    QCOMPARE(messages(fx.prompt), QString());
    if (answer) {
        QCOMPARE(fx.log.lines.last(), log);
        QVERIFY(fx.state(serial).contains(QStringLiteral("wmode%1=%2").arg(ap).arg(answer)));
    } else {
        QCOMPARE(fx.log.lines.size(), logLines);
    }

    // A failing set is reported; a silent mode read just opens the dialog with no tile pressed.
    fx.sim.command(QStringLiteral("errcode %1 5").arg(serialText(serial)));
    answer = 1;
    fx.page->changeWorkingMode();
    QCOMPARE(fx.prompt.lastText(), QStringLiteral("Ошибка №5"));
    // A silent device leaves the mode read unanswered. The chooser still opens, with 0 as current,
    // and no box is shown.
    fx.sim.command(QStringLiteral("silence %1 on").arg(serialText(serial)));
    fx.prompt.calls.clear();
    answer = 0;
    fx.page->changeWorkingMode();
    QCOMPARE(current, 0);
    QVERIFY(fx.prompt.calls.isEmpty());
}

void TestConfigPage::accessPointSwitch()
{
    Fixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.select(kDoor263));
    QVERIFY(!fx.page->selectorShown());

    // "No" sends nothing.
    fx.sim.clearReceived();
    // The scripted prompt answers "Нет" unless an answer is queued, so this question sends
    // nothing.
    fx.page->switchAccessPoints();
    QCOMPARE(fx.prompt.calls.last().kind, QStringLiteral("question"));
    QCOMPARE(fx.prompt.calls.last().title, QStringLiteral("Режим точек доступа"));
    QCOMPARE(fx.prompt.lastText(), QStringLiteral("Перевести контроллер в режим двух точек доступа?"));
    QVERIFY(fx.payloads(kHub).isEmpty());

    // Each queued Yes is taken by the next question.
    fx.prompt.answers.enqueue(Prompt::Answer::Yes);
    fx.page->switchAccessPoints();
    QCOMPARE(fx.payloads(kHub), QStringList{QStringLiteral("0F01210102")});
    QCOMPARE(fx.log.lines.last(), QStringLiteral("Контроллер 0012AB35 переведён в режим двух точек доступа"));
    QCOMPARE(int(fx.reg.selectedMode()), 2);
    // The page switches to selector mode from the command's success alone, without reading the
    // device table again.
    QVERIFY(fx.page->selectorShown()); // at once, without reading the device table again
    QCOMPARE(test::DoorPageDriver(fx.page, 1).modeButton()->text(), QStringLiteral("Изменить режим работы точки доступа"));
    QVERIFY(fx.state(kDoor263).contains(QStringLiteral("mode=2")));

    // Reading access point 2 now works on the device.
    fx.page->showAccessPoint(AccessPoint::Second);
    fx.page->readConfiguration();
    QCOMPARE(fx.log.lines.last(), QStringLiteral("Конфигурация успешно считана из контроллера \"0012AB35\" - ТД#2"));

    fx.prompt.answers.enqueue(Prompt::Answer::Yes);
    fx.page->switchAccessPoints();
    QCOMPARE(fx.prompt.lastText(), QStringLiteral("Перевести контроллер в режим одной точки доступа?"));
    QCOMPARE(fx.log.lines.last(), QStringLiteral("Контроллер 0012AB35 переведён в режим одной точки доступа"));
    QVERIFY(!fx.page->selectorShown());

    // A refused switch leaves everything as it was.
    fx.sim.command(QStringLiteral("errcode 0012AB35 3"));
    fx.prompt.answers.enqueue(Prompt::Answer::Yes);
    fx.page->switchAccessPoints();
    QCOMPARE(fx.prompt.lastText(), QStringLiteral("Ошибка №3"));
    QCOMPARE(int(fx.reg.selectedMode()), 1);
    QVERIFY(!fx.page->selectorShown());
}

void TestConfigPage::signal()
{
    Fixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.select(kDoor2));
    fx.sim.clearReceived();
    fx.page->giveSignal();
    // The hub's decoded payload list holds just "FE01". The last raw frame to the hub carries
    // "FD04" and the door's serial.
    QCOMPARE(fx.payloads(kHub), QStringList{QStringLiteral("FE01")});
    QVERIFY(fx.sim.received(kHub).last().contains(QStringLiteral("FD040012AB34")));
    QVERIFY(fx.prompt.calls.isEmpty());
    QVERIFY(fx.page->isEnabled());
}

// Offscreen pictures of both door pages for a look by eye; only with
// KESTA_SCREENSHOTS set to a folder.
void TestConfigPage::screenshots()
{
    const QString dir = qEnvironmentVariable("KESTA_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("KESTA_SCREENSHOTS not set");
    Fixture fx;
    QVERIFY(fx.startForPictures());
    QVERIFY(fx.select(kDirect));
    QVERIFY(grabbed(fx.page).save(dir + QStringLiteral("/door-one-ap.png")));
    QVERIFY(fx.select(kDoor2));
    QVERIFY(grabbed(fx.page).save(dir + QStringLiteral("/door-two-ap-1.png")));
    fx.page->showAccessPoint(AccessPoint::Second);
    QVERIFY(grabbed(fx.page).save(dir + QStringLiteral("/door-two-ap-2.png")));
    fx.page->showAccessPoint(AccessPoint::First);
    // Leaves a two-point ComboBox20 choice on kDoor2's first page, then selects kDirect and
    // chooses the turnstile there, outside two-point mode, where it is accepted.
    choose(test::DoorPageDriver(fx.page, 1).combo("ComboBox20"), 1);
    QVERIFY(fx.select(kDirect));
    choose(test::DoorPageDriver(fx.page, 1).combo("ComboBox1"), 2);
    QVERIFY(grabbed(fx.page).save(dir + QStringLiteral("/door-turnstile.png")));

    // Maximised on a wide screen: the fields keep a width one can read.
    fx.window.setFixedSize(1600, 900);
    fx.page->setGeometry(0, 0, 1592, 700);
    // Reads each page kind in turn, so the pictures show read values at that width.
    for (const auto &[serial, name] : {std::pair{kDoor2, "door"}, {kRadio, "radio"}, {kConv, "converter"}}) {
        QVERIFY(fx.select(serial));
        fx.page->readConfiguration();
        QVERIFY(grabbed(fx.page).save(dir + QStringLiteral("/%1-maximised.png").arg(QLatin1String(name))));
    }
}

QTEST_MAIN(TestConfigPage)
#include "tst_configpage.moc"
