// The radio receiver / barrier controller page (TabSheet9): its controls and
// rules through the widgets, and read and write through the configuration
// page against the simulator.

#include "busyguard.h"
#include "configpage.h"
#include "hexcodec.h"
#include "radiopageview.h"
#include "scriptedprompt.h"
#include "configpagefixture.h"
#include "pagedriver.h"
#include "tenthsspinbox.h"
#include "wheelguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

using namespace kesta;

namespace {

const quint32 kHub = 0x00A1B2C3;
const quint32 kRadio = 0x0012AB38;
const quint32 kDoor = 0x0012AB34;

const char *kSite = R"(
hub 00A1B2C3 name=HUB fw=1.02
device 0012AB34 type=260 mode=1 pn=1
device 0012AB38 type=261 pn=1 object=0457
)";

const QString kDefault = radio::kDefaultRecord;
const QString kTimes = QStringLiteral("0A0000000A000000C80000000A0000000A000000");
// Barrier with lights: loop 1 on Sens 1 NC, loop 2 not used, photocell on
// I/O 2, level mode on relay 2, lights on I/O 1 and relay 4, fob buttons 2
// and 4, Wiegand of fixed length 34 without CRC check, guard interval 2.5 s.
const QString kLights = QStringLiteral("04022202" "0A0000000A000000C800000019000000" "0A000000" "01"
                                       "21FF8404FFFF" "FF83FF85" "0A000000" "01");

struct Fixture : test::ConfigPageFixture
{
    Fixture()
        : ConfigPageFixture(QString::fromLatin1(kSite))
    {
        view = test::widgetNamed<RadioPageView>(page, QStringLiteral("TabSheet9"));
    }
    QString record() { return ConfigPageFixture::record(kRadio); }
    bool setRecord(const QString &hex)
    {
        return sim.command(QStringLiteral("set %1 record=%2").arg(serialText(kRadio), hex)).startsWith(QLatin1String("ok"));
    }
    // Payloads the hub got since the last clear, without framing and routing.
    QStringList payloads() const { return SimLink::payloads(kHub); }
    template <typename T = QWidget>
    T *w(const char *name) const
    {
        T *c = view->findChild<T *>(QLatin1String(name));
        if (!c)
            qWarning("no control %s", name);
        return c;
    }

    RadioPageView *view = nullptr;
};

void choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The panel of a format.
QScrollArea *panelOf(const RadioPageView *v, RadioFormat f)
{
    static const char *const names[] = {"RelayPanel", "ReaderPanel", "BarrierPanel", "BarrierLightsPanel",
                                        "BarrierGatePanel"};
    return test::widgetNamed<QScrollArea>(v, QLatin1String(names[int(f)]));
}

// Names of the panels that are not hidden.
QStringList shownPanels(const RadioPageView *v)
{
    QStringList out;
    for (int f = 0; f < 5; ++f)
        if (!panelOf(v, RadioFormat(f))->isHidden())
            out << panelOf(v, RadioFormat(f))->objectName();
    return out;
}

// The format list, the standard-settings link and the working-mode button of the page.
QComboBox *formatListOf(const RadioPageView *v)
{
    return test::widgetNamed<QComboBox>(v, QStringLiteral("ComboBox30"));
}
QLabel *defaultsLinkOf(const RadioPageView *v)
{
    return test::widgetNamed<QLabel>(v, QStringLiteral("Label86"));
}
QPushButton *modeButtonOf(const RadioPageView *v)
{
    return test::widgetNamed<QPushButton>(v, QStringLiteral("Button25"));
}

QString labelOf(const RadioPageView *v, const char *control)
{
    const QLabel *l = v->findChild<QLabel *>(QLatin1String(control) + QStringLiteral("_label"));
    return l ? l->text() : QStringLiteral("<no label>");
}

// One notch of the mouse wheel down over the middle of a widget, as the
// window system delivers it: the widget first, then its parents until one
// takes it.
void wheelDown(QWidget *w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(w, &e); // sendEvent would take it as the program's own: no parents
}

// What a field shows: a list's choice, a number field's text.
QString shownValue(const QWidget *w)
{
    if (const auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    return static_cast<const QAbstractSpinBox *>(w)->text();
}

} // namespace

class TestRadioPage : public QObject
{
    Q_OBJECT
private slots:
    void controls();
    void formatChoice_data();
    void formatChoice();
    void fieldRules();
    void readShowsTheRecord();
    void editAndWrite();
    void refusedWriteSendsNothing_data();
    void refusedWriteSendsNothing();
    void noFormatWritesTheShortRecord();
    void badReadLeavesThePage();
    void modeButton();
    void wheelOverFields_data();
    void wheelOverFields();
    void screenshots();
};

// Checks the page as built, before any read. The mode button must be the same object whether
// looked up from the page or the view, and it starts enabled because the first format shown is the
// barrier.
void TestRadioPage::controls()
{
    Fixture fx;
    RadioPageView *v = fx.view;
    QVERIFY(v);
    QCOMPARE(v->objectName(), QStringLiteral("TabSheet9"));
    QCOMPARE(test::widgetNamed<QPushButton>(fx.page, QStringLiteral("Button25")), modeButtonOf(v));
    QCOMPARE(modeButtonOf(v)->text(), QStringLiteral("Получить и изменить режим работы контроллера"));
    QCOMPARE(formatListOf(v)->currentText(), QStringLiteral("Шлагбаум"));
    QCOMPARE(formatListOf(v)->count(), 5);
    QCOMPARE(formatListOf(v)->itemText(4), QStringLiteral("Шлюз из шлагбаумов"));
    QVERIFY(defaultsLinkOf(v)->text().contains(QStringLiteral("Показать стандартные настройки")));
    // Only the barrier panel is visible at start, matching the format list's initial choice of
    // "Шлагбаум".
    QCOMPARE(shownPanels(v), QStringList{QStringLiteral("BarrierPanel")});
    // Before any read: first items, times 0, lengths 26; length and CRC disabled.
    QCOMPARE(fx.w<QComboBox>("barrier1_safe_input")->currentText(), QStringLiteral("не используется"));
    QCOMPARE(fx.w<QComboBox>("barrier3_safe1_input")->currentText(), QStringLiteral("Sens 1"));
    QCOMPARE(fx.w<QComboBox>("barrier2_light1")->currentText(), QStringLiteral("не используется"));
    QCOMPARE(fx.w<QSpinBox>("barrier1_open_time")->value(), 0);
    // All four Wiegand length fields share the start value 26, and each stays disabled until a
    // fixed-length Wiegand format is chosen.
    for (const char *len : {"AdvSpinEdit5", "barrier1_wiegand_len", "barrier2_wiegand_len", "barrier3_wiegand_len"}) {
        QCOMPARE(fx.w<QSpinBox>(len)->value(), 26);
        QVERIFY2(!fx.w(len)->isEnabled(), len);
    }
    for (const char *crc : {"ComboBox32", "barrier1_wiegand_CRC", "barrier2_wiegand_CRC", "barrier3_wiegand_CRC"})
        QVERIFY2(!fx.w(crc)->isEnabled(), crc);
    QVERIFY(fx.w("barrier1_safe_time")->isEnabled());
    QVERIFY(modeButtonOf(v)->isEnabled());

    // Every field of every panel, by its name.
    for (const char *name :
         {"RelayPanel", "ReaderPanel", "BarrierPanel", "BarrierLightsPanel", "BarrierGatePanel", "CheckBox3",
          "relay1_mode", "relay4_time", "relay2_bt3", "ComboBox31", "ComboBox37", "radio_input1",
          "radio_input2_mode", "barrier1_safe_inputmode", "barrier1_mode", "barrier1_output2",
          "barrier1_waitclose_time", "barrier1_wiegand", "barrier1_bt4", "barrier2_loop1_input",
          "barrier2_loop2_inputmode", "barrier2_light2", "barrier3_safe2_inputmode", "barrier31_mode",
          "barrier32_output2", "barrier3_safe_time", "barrier3_waitclose_time", "barrier3_loop3_input",
          "barrier3_loop3_inputmode", "barrier3_light1", "barrier3_bt1"})
        QVERIFY2(fx.w(name), name);
    // The sluice's wait-before-close exists but is not shown.
    QVERIFY(fx.w("barrier3_waitclose_time")->isHidden());
    // Labels and items as the page shows them.
    QCOMPARE(labelOf(v, "ComboBox37"), QStringLiteral("Добавлять код кнопки в посылку Wiegand: "));
    QCOMPARE(labelOf(v, "barrier3_safe1_input"), QStringLiteral("Стрела 1 опущена полностью:"));
    QCOMPARE(labelOf(v, "barrier31_output1"), QStringLiteral("Выход открытия шлагбаума 1:"));
    QCOMPARE(labelOf(v, "relay2_time"), QStringLiteral("Длительность импульса (сек.):"));
    QCOMPARE(fx.w<QComboBox>("radio_input1_mode")->itemText(1), QStringLiteral("норм-замкнутый (NC)"));
    QCOMPARE(fx.w<QComboBox>("barrier2_light2")->itemText(8), QStringLiteral("Реле 4"));
    QCOMPARE(fx.w<QComboBox>("ComboBox37")->itemText(4), QStringLiteral("8 бит в конце"));
    QCOMPARE(fx.w<QCheckBox>("CheckBox3")->text(), QStringLiteral("Автозапись брелоков"));
    QCOMPARE(fx.w<QCheckBox>("relay1_bt2")->text(), QStringLiteral("кнопка 2"));
    QStringList groups;
    // Group titles are sorted first so the comparison does not depend on the order of the group
    // boxes in the panel.
    for (const QGroupBox *g : panelOf(v, RadioFormat::Gate)->findChildren<QGroupBox *>())
        groups << g->title();
    groups.sort();
    QCOMPARE(groups, (QStringList{"Вход Wiegand", "Датчики положения стрелы", "Индукционные петли",
                                  "Кнопки на брелоке", "Светофоры", "Шлагбаумы"}));
}

// Each row maps a format index to the one panel it must show, and says whether the working-mode
// button applies. Only the three barrier formats, 2 to 4, enable it.
void TestRadioPage::formatChoice_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("modeButton");
    QTest::newRow("Радиореле") << 0 << "RelayPanel" << false;
    QTest::newRow("Радиосчитыватель") << 1 << "ReaderPanel" << false;
    QTest::newRow("Шлагбаум") << 2 << "BarrierPanel" << true;
    QTest::newRow("Шлагбаум с индикацией") << 3 << "BarrierLightsPanel" << true;
    QTest::newRow("Шлюз из шлагбаумов") << 4 << "BarrierGatePanel" << true;
}

void TestRadioPage::formatChoice()
{
    QFETCH(int, format);
    QFETCH(QString, panel);
    QFETCH(bool, modeButton);
    Fixture fx;
    // These sizes leave the sluice panel taller than its viewport, so it has a scroll range to
    // reset.
    fx.window.resize(685, 678);
    fx.page->resize(677, 480);
    fx.window.show();
    test::widgetNamed<QTabWidget>(fx.page, QStringLiteral("PageControl2"))->setCurrentWidget(fx.view);
    // Scrolled down on the barrier panel first: a barrier panel is shown from its top.
    QScrollArea *before = panelOf(fx.view, RadioFormat::Gate);
    // The sluice panel is chosen and then scrolled to the bottom. Row 4 chooses the sluice again,
    // so it checks that every choice resets the scroll position, not only a change of panel.
    choose(formatListOf(fx.view), 4);
    before->verticalScrollBar()->setValue(before->verticalScrollBar()->maximum());
    choose(formatListOf(fx.view), format);
    QCOMPARE(shownPanels(fx.view), QStringList{panel});
    QCOMPARE(modeButtonOf(fx.view)->isEnabled(), modeButton);
    // The scroll check covers the barrier formats, index 2 and up.
    if (format >= 2)
        QCOMPARE(panelOf(fx.view, RadioFormat(format))->verticalScrollBar()->value(), 0);
}

// Walks the enable, hide and relabel rules tied to list choices. Each step builds on the settings
// the previous steps left behind.
void TestRadioPage::fieldRules()
{
    Fixture fx;
    // Standard settings from the radio relay switch the page to the barrier.
    choose(formatListOf(fx.view), 0);
    // The link text is ignored here; activating the link loads the standard settings, and it also
    // moves the format from the relay back to the barrier.
    emit defaultsLinkOf(fx.view)->linkActivated(QStringLiteral("#"));
    QCOMPARE(formatListOf(fx.view)->currentText(), QStringLiteral("Шлагбаум"));
    QCOMPARE(shownPanels(fx.view), QStringList{QStringLiteral("BarrierPanel")});
    // The expected text is built with the view's own decimal point, so the check passes in any
    // locale.
    QCOMPARE(fx.w<QSpinBox>("barrier1_wait_time")->text(), QStringLiteral("20") + fx.view->locale().decimalPoint() + "0");

    // Reader: loop 1 takes loop 2's line; "не используется" greys loop 1's contact.
    choose(fx.w<QComboBox>("radio_input1"), 2);
    QCOMPARE(fx.w<QComboBox>("radio_input2")->currentText(), QStringLiteral("не используется"));
    QVERIFY(!fx.w("radio_input2_mode")->isEnabled());
    QVERIFY(fx.w("radio_input1_mode")->isEnabled());
    choose(fx.w<QComboBox>("radio_input1"), 0);
    QVERIFY(!fx.w("radio_input1_mode")->isEnabled());

    // Relay 3 in trigger mode greys its pulse length, which is still written as time 3.
    choose(formatListOf(fx.view), 0);
    // The time is set before trigger mode disables the field. The record must still carry this
    // value.
    fx.w<QSpinBox>("relay3_time")->setValue(45);
    choose(fx.w<QComboBox>("relay3_mode"), 1);
    QVERIFY(!fx.w("relay3_time")->isEnabled());
    QVERIFY(!fx.view->findChild<QLabel *>(QStringLiteral("relay3_time_label"))->isEnabled());
    QVERIFY(fx.w("relay2_time")->isEnabled());
    // encodeRecord returns an empty result when the form is refused. The mid call skips 28 hex
    // digits (14 bytes) and reads the next 4 bytes, where 45 appears little-endian as 2D000000.
    QCOMPARE(fx.view->encodeRecord(&fx.prompt)->mid(4 + 2 * 12, 8), QStringLiteral("2D000000"));

    // Sluice: barrier 1 level hides its close output and relabels its open
    // output; the pulse times stay enabled while barrier 2 pulses.
    choose(fx.w<QComboBox>("barrier31_mode"), 1);
    QVERIFY(fx.w("barrier31_output2")->isHidden());
    QVERIFY(!fx.w("barrier32_output2")->isHidden());
    QCOMPARE(labelOf(fx.view, "barrier31_output1"), QStringLiteral("Выход"));
    QVERIFY(fx.w("barrier3_open_time")->isEnabled());
    choose(fx.w<QComboBox>("barrier32_mode"), 1);
    QVERIFY(!fx.w("barrier3_open_time")->isEnabled());
    QVERIFY(!fx.w("barrier3_close_time")->isEnabled());
    QCOMPARE(labelOf(fx.view, "barrier32_output1"), QStringLiteral("Выход"));

    // Barrier in level mode: the close output is hidden and no longer refused.
    choose(formatListOf(fx.view), 2);
    // Output index 0 on the close output duplicates the open output, so while the barrier is in
    // pulse mode encodeRecord refuses the form.
    choose(fx.w<QComboBox>("barrier1_output2"), 0);
    QVERIFY(!fx.view->encodeRecord(&fx.prompt));
    choose(fx.w<QComboBox>("barrier1_mode"), 1);
    QVERIFY(fx.w("barrier1_output2")->isHidden());
    QVERIFY(!fx.w("barrier1_open_time")->isEnabled());
    QCOMPARE(labelOf(fx.view, "barrier1_output1"), QStringLiteral("Выход"));
    QVERIFY(fx.view->encodeRecord(&fx.prompt));

    // Photocell not used greys the guard interval and the contact.
    choose(fx.w<QComboBox>("barrier2_safe_input"), 0);
    QVERIFY(!fx.w("barrier2_safe_time")->isEnabled() && !fx.w("barrier2_safe_inputmode")->isEnabled());
    // Any real input re-enables both fields; index 5 is one such input.
    choose(fx.w<QComboBox>("barrier2_safe_input"), 5);
    QVERIFY(fx.w("barrier2_safe_time")->isEnabled() && fx.w("barrier2_safe_inputmode")->isEnabled());
    choose(fx.w<QComboBox>("barrier2_loop2_input"), 0);
    QVERIFY(!fx.w("barrier2_loop2_inputmode")->isEnabled());

    // Wiegand of fixed length enables length and CRC; automatic disables them, keeping the values.
    choose(fx.w<QComboBox>("barrier3_wiegand"), 1);
    QVERIFY(fx.w("barrier3_wiegand_len")->isEnabled() && fx.w("barrier3_wiegand_CRC")->isEnabled());
    // The length is changed while enabled so the next step can show it survives being disabled.
    fx.w<QSpinBox>("barrier3_wiegand_len")->setValue(42);
    choose(fx.w<QComboBox>("barrier3_wiegand"), 0);
    QVERIFY(!fx.w("barrier3_wiegand_len")->isEnabled() && !fx.w("barrier3_wiegand_CRC")->isEnabled());
    QCOMPARE(fx.w<QSpinBox>("barrier3_wiegand_len")->value(), 42);
    // The form's settings keep the disabled field's value too, not just the widget.
    QCOMPARE(fx.view->form().s.gate.wiegandLen, 42);
}

// Loads the lights record into the simulator, reads it and checks each control against the record
// described by kLights.
void TestRadioPage::readShowsTheRecord()
{
    Fixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.setRecord(kLights));
    QVERIFY(fx.select(kRadio));
    QCOMPARE(test::shownPage(fx.page), fx.view);
    fx.page->readConfiguration();
    // A successful read asks the operator nothing.
    QCOMPARE(fx.prompt.calls.size(), 0);
    QCOMPARE(fx.log.lines.last(),
             QStringLiteral("Конфигурация успешно считана из контроллера \"0012AB38\", код объекта: 0457"));
    QCOMPARE(formatListOf(fx.view)->currentText(), QStringLiteral("Шлагбаум с индикацией"));
    QCOMPARE(shownPanels(fx.view), QStringList{QStringLiteral("BarrierLightsPanel")});
    QVERIFY(modeButtonOf(fx.view)->isEnabled());
    QCOMPARE(fx.w<QComboBox>("barrier2_loop1_input")->currentText(), QStringLiteral("Sens 1"));
    QCOMPARE(fx.w<QComboBox>("barrier2_loop1_inputmode")->currentText(), QStringLiteral("норм-замкнутый (NC)"));
    QCOMPARE(fx.w<QComboBox>("barrier2_loop2_input")->currentText(), QStringLiteral("не используется"));
    QVERIFY(!fx.w("barrier2_loop2_inputmode")->isEnabled());
    QCOMPARE(fx.w<QComboBox>("barrier2_safe_input")->currentText(), QStringLiteral("I/O 2"));
    QCOMPARE(fx.w<QComboBox>("barrier2_mode")->currentText(), QStringLiteral("потенциальный"));
    QCOMPARE(fx.w<QComboBox>("barrier2_output1")->currentText(), QStringLiteral("Реле2"));
    QVERIFY(fx.w("barrier2_output2")->isHidden());
    QCOMPARE(fx.w<QComboBox>("barrier2_light1")->currentText(), QStringLiteral("I/O 1"));
    QCOMPARE(fx.w<QComboBox>("barrier2_light2")->currentText(), QStringLiteral("Реле 4"));
    QCOMPARE(fx.w<QComboBox>("barrier2_wiegand")->currentText(), QStringLiteral("Wiegand заданной длины"));
    QCOMPARE(fx.w<QSpinBox>("barrier2_wiegand_len")->value(), 34);
    QVERIFY(fx.w("barrier2_wiegand_len")->isEnabled());
    QCOMPARE(fx.w<QComboBox>("barrier2_wiegand_CRC")->currentText(), QStringLiteral("отключена"));
    // Time fields count tenths of a second, so the 2.5 s guard interval shows as 25.
    QCOMPARE(fx.w<QSpinBox>("barrier2_safe_time")->value(), 25);
    QVERIFY(!fx.w<QCheckBox>("barrier2_bt1")->isChecked() && fx.w<QCheckBox>("barrier2_bt2")->isChecked());
    // The other panels read the same bytes in their own meaning.
    QCOMPARE(fx.w<QSpinBox>("relay4_time")->value(), 25);
    QCOMPARE(fx.w<QComboBox>("radio_input1")->currentText(), QStringLiteral("Sens 1"));
    // Reading back what was read writes the same record.
    fx.sim.clearReceived();
    // Writing without edits must send exactly the bytes that were read, after the same prefix the
    // other writes use. The simulator then stores the record unchanged.
    fx.write();
    QCOMPARE(fx.payloads(), QStringList{QStringLiteral("02012328") + kLights});
    QCOMPARE(fx.record(), kLights);
}

// Edits the default record as a radio relay and checks the exact bytes written, the confirmation
// question and the log. It then checks a typed decimal and a refused write.
void TestRadioPage::editAndWrite()
{
    Fixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.select(kRadio));
    fx.page->readConfiguration();
    // Radio relay: relay 2 in trigger mode operated by buttons 1 and 3, pulse
    // lengths 2.3 and 0.1 s, enrolment on.
    choose(formatListOf(fx.view), 0);
    // 23 tenths is 2.3 s. It is written little-endian as 17000000, the second group of the
    // expected record.
    fx.w<QSpinBox>("relay1_time")->setValue(23);
    fx.w<QSpinBox>("relay2_time")->setValue(1);
    choose(fx.w<QComboBox>("relay2_mode"), 1);
    fx.w<QCheckBox>("relay2_bt2")->setChecked(false);
    fx.w<QCheckBox>("relay2_bt1")->setChecked(true);
    fx.w<QCheckBox>("relay2_bt3")->setChecked(true);
    fx.w<QCheckBox>("relay4_bt4")->setChecked(false);
    fx.w<QCheckBox>("CheckBox3")->setChecked(true);
    fx.sim.clearReceived();
    fx.write();
    const QString expected = QStringLiteral("01011A01" "17000000" "01000000" "C8000000" "0A000000" "0A000000" "01"
                                            "0102FFFFFFFF" "81828485" "01150400" "02");
    QCOMPARE(fx.payloads(), QStringList{QStringLiteral("02012328") + expected});
    QCOMPARE(fx.record(), expected);
    // The one prompt is the confirmation before writing. Its first row is the format change as
    // label, value read and value to write.
    QCOMPARE(fx.prompt.calls.size(), 1); // the write's question
    QCOMPARE(fx.prompt.calls.first().rows.first(),
             (QStringList{QStringLiteral("Формат работы:"), QStringLiteral("Шлагбаум"),
                          QStringLiteral("Радиореле")}));
    QCOMPARE(fx.log.lines.last(), QStringLiteral("Конфигурация успешно записана в контроллер \"0012AB38\""));

    // A typed time with a comma.
    choose(formatListOf(fx.view), 2);
    auto *open = fx.w<QSpinBox>("barrier1_open_time");
    // selectAll makes the typed text replace the field's contents instead of being added to them.
    open->selectAll();
    QTest::keyClicks(open, QStringLiteral("2,3"));
    // The comma is accepted as the decimal separator here, giving 2.3 in the form.
    QCOMPARE(fx.view->form().s.barrier.openPulse, 2.3);
    fx.write();
    // The barrier's open pulse of 2.3 s is stored as 23, the same 17000000 the relay time produced
    // above.
    QCOMPARE(fx.record().left(16), QStringLiteral("03011A0117000000"));

    // The device refuses: reported, the page keeps the operator's values.
    fx.sim.command(QStringLiteral("errcode 0012AB38 4"));
    fx.write();
    QCOMPARE(fx.prompt.lastText(), QStringLiteral("Ошибка №4"));
    // After the refused write the format list still shows the barrier the operator chose.
    QCOMPARE(formatListOf(fx.view)->currentIndex(), 2);
}

// Each row names a format, list choices applied after the read, the expected refusal text, and the
// field that should end up visible and focused.
void TestRadioPage::refusedWriteSendsNothing_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("choices"); // "list=index", chosen before the write
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field"); // scrolled into view and focused
    const QString sens1 = QStringLiteral("Вход \"Sens 1\" можно использовать только один раз");
    // The default record already uses Sens 1 twice on the sluice, so no choices are needed to get
    // the refusal.
    QTest::newRow("sluice of the default record") << 4 << QStringList() << sens1 << "barrier3_safe2_input";
    // The first three choices clear the sensor clash; loop 3 is then set to index 0, which brings
    // the clash back on a field low in the panel.
    QTest::newRow("sluice, loop 3 at the bottom on the first sensor's input")
        << 4 << QStringList{"barrier3_safe2_input=1", "barrier3_loop1_input=2", "barrier3_loop2_input=3", "barrier3_loop3_input=0"}
        << sens1 << "barrier3_loop3_input";
    QTest::newRow("barrier with lights without loops")
        << 3 << QStringList{"barrier2_loop1_input=0", "barrier2_loop2_input=0"}
        << QStringLiteral("Для данного режима работы необходимо задействовать хотя бы одну петлю")
        << "barrier2_loop1_input";
    QTest::newRow("barrier, open and close on one relay")
        << 2 << QStringList{"barrier1_output2=0"}
        << QStringLiteral("Нельзя выбирать одинаковый выход на открытие и закрытие") << "barrier1_output2";
}

void TestRadioPage::refusedWriteSendsNothing()
{
    QFETCH(int, format);
    QFETCH(QStringList, choices);
    QFETCH(QString, message);
    QFETCH(QString, field);
    Fixture fx;
    QVERIFY(fx.startForPictures());
    QVERIFY(fx.select(kRadio));
    fx.page->readConfiguration();
    choose(formatListOf(fx.view), format);
    for (const QString &c : choices)
        choose(fx.w<QComboBox>(c.section(QLatin1Char('='), 0, 0).toLatin1().constData()),
               c.section(QLatin1Char('='), 1).toInt());
    QScrollArea *area = panelOf(fx.view, RadioFormat(format));
    // The panel is scrolled to the top and events are processed. Layout and scroll position then
    // settle before the visibility of the field is measured.
    area->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    // A widget counts as in view only if its whole rectangle, mapped into viewport coordinates,
    // fits inside the viewport.
    const auto inView = [&](const QWidget *w) {
        return area->viewport()->rect().contains(QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size()));
    };
    const bool shownBefore = inView(fx.w(field.toLatin1().constData()));
    // The settings and the log size are snapshots taken before the write. The refused write must
    // leave both unchanged, and it must send no payload.
    const RadioSettings before = fx.view->form().s;
    fx.sim.clearReceived();
    const int logLines = fx.log.lines.size();
    fx.write();
    QCOMPARE(fx.prompt.calls.size(), 1);
    QCOMPARE(fx.prompt.calls[0].kind, QStringLiteral("message"));
    QCOMPARE(fx.prompt.calls[0].title, QString());
    QCOMPARE(fx.prompt.calls[0].text, message);
    QCOMPARE(fx.payloads(), QStringList());
    QCOMPARE(fx.log.lines.size(), logLines);
    QVERIFY(fx.view->form().s == before);
    // The device still holds the default record, since nothing reached it.
    QCOMPARE(fx.record(), kDefault);
    // The field the refusal is about is in view and has the focus.
    auto *named = fx.w(field.toLatin1().constData());
    QVERIFY(named);
    QCOMPARE(fx.window.focusWidget(), named);
    QVERIFY(inView(named));
    // The loops at the bottom of the sluice were below the fold.
    if (field == QLatin1String("barrier3_loop3_input"))
        QVERIFY(!shownBefore && area->verticalScrollBar()->value() > 0);
}

// A first byte of 00 gives the record no format. The page then shows no panel and writes a record
// one byte shorter.
void TestRadioPage::noFormatWritesTheShortRecord()
{
    Fixture fx;
    QVERIFY(fx.start());
    // The record is the default with its first byte replaced by 00 and its last by 02. The middle
    // is hex digits 2 to 77 of the default.
    QVERIFY(fx.setRecord(QStringLiteral("00") + kDefault.mid(2, 76) + QStringLiteral("02")));
    QVERIFY(fx.select(kRadio));
    fx.page->readConfiguration();
    QCOMPARE(formatListOf(fx.view)->currentIndex(), -1);
    QCOMPARE(shownPanels(fx.view), QStringList());
    fx.sim.clearReceived();
    fx.write();
    // The short record is built from the same times as the default, but without the trailing byte
    // that the full records carry.
    const QString shortRecord = QStringLiteral("01011A01") + kTimes + QStringLiteral("01" "0203" "FFFFFFFFFFFFFFFF" "01010101");
    QCOMPARE(fx.payloads(), QStringList{QStringLiteral("02012327") + shortRecord});
    // The device takes the 39 bytes and keeps its last byte.
    QCOMPARE(fx.record(), shortRecord + QStringLiteral("02"));
    QCOMPARE(fx.log.lines.last(), QStringLiteral("Конфигурация успешно записана в контроллер \"0012AB38\""));
}

// A malformed reply must be reported and must not touch the page. The reader format chosen before
// the read stays, with its panel.
void TestRadioPage::badReadLeavesThePage()
{
    Fixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.select(kRadio));
    choose(formatListOf(fx.view), 1);
    // From here the simulator answers this device with malformed replies.
    fx.sim.command(QStringLiteral("malformed 0012AB38 on"));
    fx.page->readConfiguration();
    QCOMPARE(fx.prompt.lastText(), QStringLiteral("Некорректный ответ"));
    QCOMPARE(formatListOf(fx.view)->currentIndex(), 1);
    QCOMPARE(shownPanels(fx.view), QStringList{QStringLiteral("ReaderPanel")});
}

void TestRadioPage::modeButton()
{
    Fixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.select(kRadio));
    int asked = 0;
    // The chooser counts its calls, and it picks "Открыто" only when the current mode reported is
    // 1; any other mode gives no change.
    fx.page->setModeChooser([&](const QString &, int current) {
        ++asked;
        return current == 1 ? WorkingModeChoice::Open : WorkingModeChoice::None;
    });
    fx.sim.clearReceived();
    QVERIFY(modeButtonOf(fx.view)->isEnabled());
    modeButtonOf(fx.view)->click();
    QCOMPARE(asked, 1);
    // One payload asks for the mode and one sets it. The chooser is asked once, between them.
    QCOMPARE(fx.payloads(), (QStringList{QStringLiteral("0E01"), QStringLiteral("0A01070102")}));
    QCOMPARE(fx.log.lines.last(), QStringLiteral("Режим работы контроллера \"0012AB38\" изменен на \"Открыто\""));
    // The radio formats have no working mode to change.
    choose(formatListOf(fx.view), 1);
    QVERIFY(!modeButtonOf(fx.view)->isEnabled());
    // Another device type shows its own page; the radio page keeps its values.
    QVERIFY(fx.select(kDoor));
    QCOMPARE(test::shownPage(fx.page), test::DoorPageDriver(fx.page, 1).page);
    QVERIFY(fx.select(kRadio));
    QCOMPARE(formatListOf(fx.view)->currentIndex(), 1);
}

// Rows pair a list or a time field with focus or no focus. Without focus the wheel must scroll the
// panel; with focus it must change the field.
void TestRadioPage::wheelOverFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("focused");
    QTest::newRow("time, no focus") << "barrier3_open_time" << false;
    QTest::newRow("list, no focus") << "barrier31_mode" << false;
    QTest::newRow("time, clicked into") << "barrier3_open_time" << true;
    QTest::newRow("list, reached by Tab") << "barrier31_mode" << true;
}

void TestRadioPage::wheelOverFields()
{
    QFETCH(QString, field);
    QFETCH(bool, focused);
    // The guard is installed on the application before the fixture builds its widgets.
    WheelGuard::install(qApp); // as the app does
    Fixture fx;
    QVERIFY(fx.startForPictures());
    QVERIFY(fx.select(kRadio));
    fx.page->readConfiguration();
    choose(formatListOf(fx.view), int(RadioFormat::Gate));
    QVERIFY(QTest::qWaitForWindowExposed(&fx.window));
    QScrollArea *area = panelOf(fx.view, RadioFormat::Gate);
    // Without a scroll range the no-focus rows could not tell scrolling apart from doing nothing.
    QVERIFY(area->verticalScrollBar()->maximum() > 0); // the sluice's panel scrolls at this size
    QWidget *w = fx.w(field.toLatin1().constData());
    // StrongFocus takes focus by click and Tab but not by wheel, which the last check relies on.
    QCOMPARE(w->focusPolicy(), Qt::StrongFocus);
    if (focused)
        w->setFocus(Qt::TabFocusReason);
    const QString before = shownValue(w);

    wheelDown(w);
    QCOMPARE(shownValue(w) != before, focused);
    QCOMPARE(area->verticalScrollBar()->value() > 0, !focused);
    QCOMPARE(w->hasFocus(), focused); // the wheel gives no focus
}

void TestRadioPage::screenshots()
{
    // Skipped unless the environment variable names the folder for the pictures.
    const QString dir = qEnvironmentVariable("KESTA_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("KESTA_SCREENSHOTS not set");
    Fixture fx;
    QVERIFY(fx.startForPictures());
    QVERIFY(fx.select(kRadio));
    fx.page->readConfiguration();
    const char *names[] = {"radio-relay", "radio-reader", "radio-barrier", "radio-barrier-lights", "radio-sluice"};
    for (int f = 0; f < 5; ++f) {
        choose(formatListOf(fx.view), f);
        // The short wait lets the newly shown panel paint before it is grabbed.
        QTest::qWait(20);
        QVERIFY(fx.page->grab().save(dir + QStringLiteral("/%1.png").arg(QLatin1String(names[f]))));
        const QScrollArea *area = panelOf(fx.view, RadioFormat(f));
        // Logs each panel's scroll range and the width its content needs against the width it has,
        // as a layout aid.
        qInfo("%s: scroll range %d, width needed %d of %d", names[f], area->verticalScrollBar()->maximum(),
              area->widget()->minimumSizeHint().width(), area->viewport()->width());
    }
}

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestRadioPage)
#include "tst_radiopage.moc"
