// The converter page and the keyboard sequence editor: reading a converter of
// the demo site into the page, the page's rules on its widgets, composing a
// sequence in TForm7 and writing it, typed keyboard fields, and the editor's
// own controls.

#include "appsettings.h"
#include "busyguard.h"
#include "configpage.h"
#include "converterpageview.h"
#include "deviceregistry.h"
#include "onscreenkeyboard.h"
#include "scriptedprompt.h"
#include "sequenceeditordialog.h"
#include "configpagefixture.h"
#include "pagedriver.h"
#include "simsite.h"
#include "whenshown.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kesta;
using kesta::test::whenShown;

namespace {

// The id of the demo site's converter: the fixture selects it, and the tests read its stored
// record and the traffic it received under it.
const quint32 kConv = 0x00C0FFEE;
// The demo converter's record: Wiegand 26 with CRC, decimal 1+2, prefix
// LEFT SHIFT + K E Y :, separator "-", suffix Enter.
const QString kDemoRecord =
    QStringLiteral("0101061A0100001803" "02000E081C330000" "00002D0000000000" "0000280000000000");

// The settings file, written before the page reads it.
struct Settings
{
    // typing: the settings allow typing into the keyboard fields.
    explicit Settings(bool typing)
    {
        // Without typing no ini file is written, so AppSettings finds no settings and the keyboard
        // fields stay read-only, as readShowsTheRecord checks on Edit8.
        if (typing) {
            QFile ini(dir.filePath(QStringLiteral("kestacan.ini")));
            if (ini.open(QIODevice::WriteOnly))
                ini.write("[main]\neditprefixenable=1\n");
        }
        // The temporary directory is a member and already exists when this body runs, so
        // AppSettings reads the file written just above.
        settings = std::make_unique<AppSettings>(dir.path());
    }
    // Declared before settings, so the directory is made before AppSettings and removed after it,
    // since members are destroyed in reverse order.
    QTemporaryDir dir;
    std::unique_ptr<AppSettings> settings;
};

// Settings is the first base, so its AppSettings exists when ConfigPageFixture receives
// settings.get(), and it is destroyed only after that base.
struct Fixture : Settings, test::ConfigPageFixture
{
    explicit Fixture(bool typing = false)
        : Settings(typing)
        , ConfigPageFixture(sim::SimHarness::demoSite(), settings.get())
    {
        // The converter tab is looked up by its object name; every test reaches the converter's
        // widgets through this view.
        view = test::widgetNamed<ConverterPageView>(page, QStringLiteral("TabSheet8"));
        // The field buttons of the view open this fixture's editor, so the tests drive and inspect
        // that same dialog.
        view->setSequenceEditor(&editor);
    }
    // Starts the site and selects the converter.
    bool ready()
    {
        // On a failed start the caller reports sim.errorString(), as readShowsTheRecord does.
        if (!start())
            return false;
        window.show();
        // Selecting kConv brings up the converter page; readShowsTheRecord checks right after that
        // the view is the page shown.
        return select(kConv);
    }
    // The record the simulated converter holds.
    QString record() { return ConfigPageFixture::record(kConv); }

    ConverterPageView *view = nullptr;
    // Held by value and handed to the view by address, so after each close the tests can still
    // read its title, display row and result.
    SequenceEditorDialog editor;
};

// Texts of the keys in the editor's display row, left to right.
QStringList shownKeys(const SequenceEditorDialog &d)
{
    // Only direct children of KeyBoard3 are taken, so labels nested deeper are not counted as
    // keys.
    QList<QLabel *> keys = test::named<QWidget>(&d, "KeyBoard3")->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    // Child order need not follow the row's layout; sorting by x gives the keys as the row shows
    // them, left to right.
    std::sort(keys.begin(), keys.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
    QStringList out;
    for (QLabel *k : keys)
        out << k->text();
    return out;
}

// Shift swaps the keyboards: AdvKeyBoard2 is the one shown while LEFT SHIFT is ticked
// (editorComposing checks this), AdvKeyBoard1 otherwise.
OnScreenKeyboard *visibleKeyboard(const SequenceEditorDialog &d)
{
    return test::named<OnScreenKeyboard>(&d, "AdvKeyBoard2")->isVisible() ? test::named<OnScreenKeyboard>(&d, "AdvKeyBoard2") : test::named<OnScreenKeyboard>(&d, "AdvKeyBoard1");
}

// Clicks each key by its decimal code on whichever keyboard is visible, looked up anew per code;
// e.g. {4, 5, 40} gives a, b, Enter, stored as 04 05 28 in hex.
void press(const SequenceEditorDialog &d, std::initializer_list<int> codes)
{
    for (int code : codes)
        QTest::mouseClick(visibleKeyboard(d)->key(quint8(code)), Qt::LeftButton);
}

// setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick; emitting
// it as well makes handlers connected to activated run as they would for a choice from the list.
void choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

// Each slot builds its own Fixture or dialog, so no state carries from one test to the next.
class TestConverterPage : public QObject
{
    Q_OBJECT
private slots:
    void readShowsTheRecord();
    void rulesOnTheWidgets();
    void composePrefixAndWrite();
    void cancelKeepsTheField();
    void editorTakesTheKeyboard_data();
    void editorTakesTheKeyboard();
    void typedFields();
    void refusedFieldSendsNothing();
    void editorOpening_data();
    void editorOpening();
    void editorComposing();
    void siteRecordKey();
    void screenshots();
};

void TestConverterPage::readShowsTheRecord()
{
    Fixture fx;
    QVERIFY2(fx.ready(), qPrintable(fx.sim.errorString()));
    QCOMPARE(test::shownPage(fx.page), fx.view);
    QCOMPARE(fx.view->objectName(), QStringLiteral("TabSheet8"));
    // The controls start with the standard settings.
    QCOMPARE(test::named<QComboBox>(fx.view, "ComboBox26")->currentText(), QStringLiteral("Wiegand авто"));
    // In the automatic mode the length is not set by hand, so AdvSpinEdit2 stays disabled until a
    // read or a choice enables it.
    QVERIFY(!test::named<QSpinBox>(fx.view, "AdvSpinEdit2")->isEnabled());
    // No typing setting was written, so the prefix can be changed only through the editor.
    QVERIFY(test::named<QLineEdit>(fx.view, "Edit8")->isReadOnly());

    // Reading fills every control from the converter's record; the log's last line names the
    // selected entry.
    fx.page->readConfiguration();
    QCOMPARE(fx.log.lines.last(), QStringLiteral("Конфигурация успешно считана из контроллера \"")
                                      + fx.reg.selectedEntry()->text + QStringLiteral("\""));
    ConverterPageView *v = fx.view;
    QCOMPARE(test::named<QComboBox>(v, "ComboBox24")->currentText(), QStringLiteral("Wiegand+Dallas → Клавиатура"));
    QCOMPARE(test::named<QComboBox>(v, "ComboBox25")->currentText(), QStringLiteral("включена"));
    QCOMPARE(test::named<QComboBox>(v, "ComboBox26")->currentText(), QStringLiteral("Wiegand заданной длины с CRC"));
    // With length 26 and CRC on, the shift's maximum is 23 and the count's is 24, and the count
    // starts at that maximum; rulesOnTheWidgets shows how these move.
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit2")->value(), 26);
    QVERIFY(test::named<QSpinBox>(v, "AdvSpinEdit2")->isEnabled());
    QCOMPARE(test::named<QComboBox>(v, "ComboBox27")->currentText(), QStringLiteral("включена"));
    QVERIFY(test::named<QComboBox>(v, "ComboBox27")->isEnabled());
    QCOMPARE(test::named<QComboBox>(v, "ComboBox28")->currentText(), QStringLiteral("прямой"));
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit3")->value(), 0);
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit3")->maximum(), 23);
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit4")->value(), 24);
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit4")->maximum(), 24);
    QCOMPARE(test::named<QComboBox>(v, "ComboBox29")->currentText(), QStringLiteral("Десятичный 1+2"));
    // The three fields show the last 48 digits of kDemoRecord in 16-digit pieces: prefix,
    // separator, suffix.
    QCOMPARE(test::named<QLineEdit>(v, "Edit8")->text(), QStringLiteral("02000E081C330000"));
    QCOMPARE(test::named<QLineEdit>(v, "edit9")->text(), QStringLiteral("00002D0000000000"));
    QCOMPARE(test::named<QLineEdit>(v, "edit10")->text(), QStringLiteral("0000280000000000"));
    // Beside the digits, the keys by name.
    QCOMPARE(test::named<QLabel>(v, "Edit8Keys")->text(), QStringLiteral("LEFT SHIFT + K, E, Y, :"));
    QCOMPARE(test::named<QLabel>(v, "edit9Keys")->text(), QStringLiteral("-"));
    QCOMPARE(test::named<QLabel>(v, "edit10Keys")->text(), QStringLiteral("↵"));

    // Labels as the page shows them.
    QStringList labels;
    // findChildren searches recursively, so labels inside nested widgets count too.
    for (QLabel *l : v->findChildren<QLabel *>())
        labels << l->text();
    for (const char *label : {"Направление преобразования:", "Полная длина Wiegand:", "Кол-во бит для сдвига вправо:",
                              "Кол-во значащих бит после сдвига:", "Разделитель для формата 1+2:", "Суффикс:"})
        QVERIFY2(labels.contains(QString::fromUtf8(label)), label);

    // A write sends the record as read.
    fx.sim.clearReceived();
    // Written unchanged, the record must come back identical to kDemoRecord, so a read followed by
    // a write is a round trip.
    fx.write();
    QCOMPARE(fx.record(), kDemoRecord);
    QCOMPARE(fx.log.lines.last(), QStringLiteral("Конфигурация успешно записана в контроллер \"")
                                      + fx.reg.selectedEntry()->text + QStringLiteral("\""));
}

void TestConverterPage::rulesOnTheWidgets()
{
    Fixture fx;
    QVERIFY(fx.ready());
    ConverterPageView *v = fx.view;
    // Index 1, the fixed length with CRC, enables both the length and the CRC choice.
    choose(test::named<QComboBox>(v, "ComboBox26"), 1); // "Wiegand заданной длины с CRC"
    QVERIFY(test::named<QSpinBox>(v, "AdvSpinEdit2")->isEnabled() && test::named<QComboBox>(v, "ComboBox27")->isEnabled());
    test::named<QSpinBox>(v, "AdvSpinEdit2")->setValue(26);
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit3")->maximum(), 23);
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit4")->maximum(), 24);
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit4")->value(), 24);
    // Raising the shift from 0 to 1 pulls the count from 24 down to 23, so shift plus count stays
    // within the count's maximum of 24.
    test::named<QSpinBox>(v, "AdvSpinEdit3")->setValue(1);
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit4")->value(), 23);
    choose(test::named<QComboBox>(v, "ComboBox27"), 1); // CRC off: maxima up by two, values kept
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit3")->maximum(), 25);
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit4")->maximum(), 26);
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit3")->value(), 1);
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit4")->value(), 23);
    choose(test::named<QComboBox>(v, "ComboBox26"), 2); // "без CRC": the check is off and fixed
    QVERIFY(!test::named<QComboBox>(v, "ComboBox27")->isEnabled());
    QCOMPARE(test::named<QComboBox>(v, "ComboBox27")->currentText(), QStringLiteral("отключена"));
    choose(test::named<QComboBox>(v, "ComboBox26"), 3); // keypad: L 66, CRC on, both fixed
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit2")->value(), 66);
    QVERIFY(!test::named<QSpinBox>(v, "AdvSpinEdit2")->isEnabled() && !test::named<QComboBox>(v, "ComboBox27")->isEnabled());
    QCOMPARE(test::named<QComboBox>(v, "ComboBox27")->currentText(), QStringLiteral("включена"));

    // "Показать стандартные настройки".
    emit test::named<QLabel>(v, "Label71")->linkActivated(QStringLiteral("#"));
    // Restoring the standard settings returns to the automatic mode with a count of 64.
    QCOMPARE(test::named<QComboBox>(v, "ComboBox26")->currentText(), QStringLiteral("Wiegand авто"));
    QCOMPARE(test::named<QSpinBox>(v, "AdvSpinEdit4")->value(), 64);
    fx.write();
    // The standard record ends in 48 zeros: prefix, separator and suffix are all empty.
    QCOMPARE(fx.record(), QStringLiteral("010101420200004001") + QString(48, QLatin1Char('0')));
}

void TestConverterPage::composePrefixAndWrite()
{
    Fixture fx;
    QVERIFY(fx.ready());
    fx.page->readConfiguration();
    SequenceEditorDialog &d = fx.editor;
    QString title;
    QStringList opened;
    bool shiftOnOpen = false;
    // The editor's steps are registered with whenShown before the click that opens it, so they run
    // while it is open; what they capture is checked once the click returns.
    whenShown(&d, [&] {
        title = d.windowTitle();
        opened = shownKeys(d);
        // The prefix read from the record carries LEFT SHIFT, so the editor opens with the box
        // ticked and the shifted keyboard shown, and its row names only K E Y : without the
        // modifier.
        shiftOnOpen = test::named<QCheckBox>(&d, "CheckBox1")->isChecked() && test::named<OnScreenKeyboard>(&d, "AdvKeyBoard2")->isVisible();
        QTest::mouseClick(test::named<QPushButton>(&d, "Button3"), Qt::LeftButton);   // "Очистить"
        QTest::mouseClick(test::named<QCheckBox>(&d, "CheckBox1"), Qt::LeftButton); // LEFT SHIFT off
        press(d, {4, 5, 40});                           // a b Enter
        QTest::mouseClick(test::named<QPushButton>(&d, "Button2"), Qt::LeftButton);   // "Применить"
    });
    QTest::mouseClick(test::named<QToolButton>(fx.view, "Edit8Btn"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Префикс"));
    QVERIFY(shiftOnOpen);
    QCOMPARE(opened, (QStringList{"K", "E", "Y", ":"}));
    // With Shift off the modifier is 00; codes 4, 5 and 40 become 04, 05 and 28 in hex, packed
    // from the third byte and padded with zeros to 16 digits.
    QCOMPARE(test::named<QLineEdit>(fx.view, "Edit8")->text(), QStringLiteral("0000040528000000"));
    QCOMPARE(test::named<QLabel>(fx.view, "Edit8Keys")->text(), QStringLiteral("a, b, ↵"));

    // The suffix gets Shift and a digit: "!".
    whenShown(&d, [&] {
        QTest::mouseClick(test::named<QPushButton>(&d, "Button3"), Qt::LeftButton);
        QTest::mouseClick(test::named<QCheckBox>(&d, "CheckBox1"), Qt::LeftButton);
        // With Shift ticked, key 30 shows "!" and is stored as 02 00 1E.
        press(d, {30});
        QTest::mouseClick(test::named<QPushButton>(&d, "Button2"), Qt::LeftButton);
    });
    QTest::mouseClick(test::named<QToolButton>(fx.view, "edit10Btn"), Qt::LeftButton);
    QCOMPARE(d.windowTitle(), QStringLiteral("Суффикс"));
    QCOMPARE(test::named<QLineEdit>(fx.view, "edit10")->text(), QStringLiteral("02001E0000000000"));

    fx.sim.clearReceived();
    fx.write();
    // Only prefix and suffix changed; the first 18 digits and the separator come through as read.
    QCOMPARE(fx.record(), QStringLiteral("0101061A0100001803" "0000040528000000" "00002D0000000000" "02001E0000000000"));
}

void TestConverterPage::cancelKeepsTheField()
{
    Fixture fx;
    QVERIFY(fx.ready());
    fx.page->readConfiguration();
    SequenceEditorDialog &d = fx.editor;
    QStringList composed;
    // Pressing a after the stored "-" shows both keys in the row, yet Отмена leaves the field's
    // text as it was.
    whenShown(&d, [&] {
        press(d, {4});
        composed = shownKeys(d);
        QTest::mouseClick(test::named<QPushButton>(&d, "Button1"), Qt::LeftButton); // "Отмена"
    });
    QTest::mouseClick(test::named<QToolButton>(fx.view, "edit9Btn"), Qt::LeftButton);
    QCOMPARE(composed, (QStringList{"-", "a"}));
    QCOMPARE(d.windowTitle(), QStringLiteral("Разделитель для формата 1+2"));
    QCOMPARE(test::named<QLineEdit>(fx.view, "edit9")->text(), QStringLiteral("00002D0000000000"));
    // Closing by the close box is handled like Отмена: the separator keeps its text.
    whenShown(&d, [&] { d.close(); }); // the window's close box
    QTest::mouseClick(test::named<QToolButton>(fx.view, "edit9Btn"), Qt::LeftButton);
    QCOMPARE(test::named<QLineEdit>(fx.view, "edit9")->text(), QStringLiteral("00002D0000000000"));
}

// Each row starts from the suffix read from the record, ↵ stored as 28; in the first row Backspace
// drops ↵, and a, space, 1, Home, End give 04 05 2C 1E 4A 4D, so Home and End are stored as keys
// rather than moving anything.
void TestConverterPage::editorTakesTheKeyboard_data()
{
    QTest::addColumn<QString>("typed");  // characters; "\b" Backspace, "\x01" Home, "\x04" End
    QTest::addColumn<int>("closeKey");   // Enter or Escape
    QTest::addColumn<QString>("suffix"); // the field afterwards (it holds ↵ before)
    QTest::newRow("letters, a blank, a digit, Home and End")
        << "\bab 1\x01\x04" << int(Qt::Key_Return) << "000004052C1E4A4D";
    // Capitals and ":" typed on the real keyboard are stored as their unshifted keys 0E 08 1C 33,
    // and the modifier stays 00.
    QTest::newRow("Shift's characters are their keys") << "\bKEY:" << int(Qt::Key_Enter) << "00000E081C330000";
    QTest::newRow("Backspace, then a key") << "\b\b-" << int(Qt::Key_Return) << "00002D0000000000";
    // ж matches no key, so only a adds 04 after the stored 28.
    QTest::newRow("what no key types is passed over") << "жa" << int(Qt::Key_Return) << "0000280400000000";
    // After the stored 28, the digits 1 to 5 fill the remaining five slots as 1E to 22; 6 and 7
    // find no room.
    QTest::newRow("a seventh key") << "1234567" << int(Qt::Key_Return) << "0000281E1F202122";
    QTest::newRow("Escape keeps the field") << "\ba" << int(Qt::Key_Escape) << "0000280000000000";
}

void TestConverterPage::editorTakesTheKeyboard()
{
    QFETCH(QString, typed);
    QFETCH(int, closeKey);
    QFETCH(QString, suffix);
    Fixture fx;
    QVERIFY(fx.ready());
    fx.page->readConfiguration();
    SequenceEditorDialog &d = fx.editor;
    bool focused = false;
    whenShown(&d, [&] {
        QWidget *keys = test::named<QWidget>(&d, "KeyBoard3");
        focused = d.focusWidget() == keys;
        // ASCII characters go through keyClicks, which derives the key from the character.
        for (const QChar c : typed) {
            if (c == u'\b')
                QTest::keyClick(keys, Qt::Key_Backspace);
            else if (c == u'\x01')
                QTest::keyClick(keys, Qt::Key_Home);
            else if (c == u'\x04')
                QTest::keyClick(keys, Qt::Key_End);
            else if (c.unicode() >= 0x80) // another layout's letter
                QTest::sendKeyEvent(QTest::Click, keys, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
            else
                QTest::keyClicks(keys, QString(c));
        }
        // Enter or Return applies and closes, Escape closes without applying; in each case the
        // dialog ends hidden, as checked below.
        QTest::keyClick(keys, Qt::Key(closeKey));
    });
    QTest::mouseClick(test::named<QToolButton>(fx.view, "edit10Btn"), Qt::LeftButton);
    QVERIFY(focused); // typed keys land in the display row at once
    QVERIFY(!d.isVisible());
    QCOMPARE(test::named<QLineEdit>(fx.view, "edit10")->text(), suffix);
}

void TestConverterPage::typedFields()
{
    // Fixture(true) writes editprefixenable=1, which makes the keyboard fields editable.
    Fixture fx(true);
    QVERIFY(fx.ready());
    fx.page->readConfiguration();
    QLineEdit *e = test::named<QLineEdit>(fx.view, "Edit8");
    QVERIFY(!e->isReadOnly());
    e->clear();
    QTest::keyClicks(e, QStringLiteral("0g2"));
    QCOMPARE(e->text(), QStringLiteral("02")); // hex digits only
    QCOMPARE(test::named<QLabel>(fx.view, "Edit8Keys")->text(), QString()); // not a sequence yet
    test::named<QLineEdit>(fx.view, "edit9")->clear();
    QTest::keyClicks(test::named<QLineEdit>(fx.view, "edit9"), QStringLiteral("00002d"));
    // The write pads the typed fields with zeros to 16 digits and upper-cases them; before
    // sending, a question lists the old and new prefix with their key names.
    fx.write();
    // Filled up with "0" to 16 digits, in the record and in the fields; the
    // question before the write lists the prefix filled up (the separator
    // comes out as it was).
    QCOMPARE(fx.lastQuestion()->rows,
             (QList<QStringList>{{QStringLiteral("Префикс:"), QStringLiteral("02000E081C330000 (LEFT SHIFT + K, E, Y, :)"),
                                  QStringLiteral("0200000000000000 (LEFT SHIFT)")}}));
    QCOMPARE(fx.record(), QStringLiteral("0101061A0100001803" "0200000000000000" "00002D0000000000" "0000280000000000"));
    // After the write the field shows the padded text, and its label names LEFT SHIFT alone, since
    // modifier 02 comes with no keys.
    QCOMPARE(e->text(), QStringLiteral("0200000000000000"));
    QCOMPARE(test::named<QLabel>(fx.view, "Edit8Keys")->text(), QStringLiteral("LEFT SHIFT"));
    QCOMPARE(test::named<QLineEdit>(fx.view, "edit9")->text(), QStringLiteral("00002D0000000000"));
}

void TestConverterPage::refusedFieldSendsNothing()
{
    Fixture fx(true);
    QVERIFY(fx.ready());
    fx.page->readConfiguration();
    // A text that is not 16 hex digits stops the whole write before anything is sent.
    test::named<QLineEdit>(fx.view, "edit10")->setText(QStringLiteral("0x28")); // not through the keyboard's validator
    fx.sim.clearReceived();
    fx.write();
    QCOMPARE(fx.prompt.lastText(), QStringLiteral("Поле \"Суффикс\" должно содержать ровно 16 шестнадцатеричных цифр "
                                                  "(0-9, A-F). Конфигурация не записана."));
    // Nothing reached kConv, so the converter still holds the demo record.
    QVERIFY(fx.sim.received(kConv).isEmpty());
    QCOMPARE(fx.record(), kDemoRecord);
    // The field the message names has the focus.
    QCOMPARE(fx.window.focusWidget(), test::named<QLineEdit>(fx.view, "edit10"));
}

void TestConverterPage::editorOpening_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("applied");
    QTest::newRow("Shift, A B C") << "0200040506000000" << true << QStringList{"A", "B", "C"} << "0200040506000000";
    // A zero slot between keys is dropped on apply, so 04 00 04 comes back packed as 04 04.
    QTest::newRow("a 00 a") << "0000040004000000" << false << QStringList{"a", "a"} << "0000040400000000";
    // A code the row does not name is shown by its hex value after 0x and applied unchanged.
    QTest::newRow("stored code 31") << "0000310000000000" << false << QStringList{"0x31"} << "0000310000000000";
    // Modifier 01 is neither shown nor kept: the box stays unticked and apply writes 00.
    QTest::newRow("modifier 01") << "0100040000000000" << false << QStringList{"a"} << "0000040000000000";
    // A text shorter than 16 digits opens as an empty sequence and applies as 16 zeros.
    QTest::newRow("short text") << "0200" << false << QStringList{} << "0000000000000000";
}

void TestConverterPage::editorOpening()
{
    QFETCH(QString, code);
    QFETCH(bool, shift);
    QFETCH(QStringList, keys);
    QFETCH(QString, applied);
    SequenceEditorDialog d;
    QCOMPARE(d.objectName(), QStringLiteral("TForm7"));
    QCOMPARE(d.size(), QSize(540, 440));
    // The first argument is the field index, which the applied signal carries back, 1 here.
    d.setField(1, code);
    d.show();
    QCOMPARE(test::named<QCheckBox>(&d, "CheckBox1")->isChecked(), shift);
    QCOMPARE(test::named<OnScreenKeyboard>(&d, "AdvKeyBoard2")->isVisible(), shift);
    QCOMPARE(test::named<OnScreenKeyboard>(&d, "AdvKeyBoard1")->isVisible(), !shift);
    QCOMPARE(shownKeys(d), keys);
    QSignalSpy applied_(&d, &SequenceEditorDialog::applied);
    QTest::mouseClick(test::named<QPushButton>(&d, "Button2"), Qt::LeftButton);
    // result() holds the applied text, always 16 digits in these rows.
    QCOMPARE(*d.result(), applied);
    QCOMPARE(applied_.size(), 1);
    QCOMPARE(applied_.first().at(0).toInt(), 1);
    QVERIFY(!d.isVisible());
}

void TestConverterPage::editorComposing()
{
    SequenceEditorDialog d;
    // An empty text opens with no keys and Shift off.
    d.setField(0, QString());
    d.show();
    press(d, {30, 31});
    QCOMPARE(shownKeys(d), (QStringList{"1", "2"}));
    // Ticking LEFT SHIFT renames the keys and swaps the keyboards; the codes stay.
    QTest::mouseClick(test::named<QCheckBox>(&d, "CheckBox1"), Qt::LeftButton);
    QCOMPARE(shownKeys(d), (QStringList{"!", "@"}));
    QVERIFY(test::named<OnScreenKeyboard>(&d, "AdvKeyBoard2")->isVisible() && !test::named<OnScreenKeyboard>(&d, "AdvKeyBoard1")->isVisible());
    QCOMPARE(test::named<OnScreenKeyboard>(&d, "AdvKeyBoard2")->key(30)->text(), QStringLiteral("!"));
    QCOMPARE(test::named<OnScreenKeyboard>(&d, "AdvKeyBoard1")->key(36)->text(), QStringLiteral("7"));
    // Button texts treat & as a mnemonic marker, so "&&" is how a literal & appears on key 36.
    QCOMPARE(test::named<OnScreenKeyboard>(&d, "AdvKeyBoard2")->key(36)->text(), QStringLiteral("&&"));
    press(d, {4, 44, 41, 42});
    // Key 44 shows an empty label, 41 shows Esc and 42 shows ←.
    QCOMPARE(shownKeys(d), (QStringList{"!", "@", "A", "", "Esc", "←"}));
    press(d, {77}); // a seventh key is ignored
    QCOMPARE(shownKeys(d).size(), 6);
    // Edit1 shows only the key codes, without the modifier, the byte after it, or padding.
    QCOMPARE(test::named<QLineEdit>(&d, "Edit1")->text(), QStringLiteral("1E1F042C292A"));
    // The display row shows keys 40 by 40 from x = 5 and takes no clicks.
    const QList<QLabel *> shown = test::named<QWidget>(&d, "KeyBoard3")->findChildren<QLabel *>();
    QVERIFY(std::all_of(shown.begin(), shown.end(), [](QLabel *k) {
        return k->y() == 5 && (k->x() - 5) % 40 == 0 && k->size() == QSize(40, 40);
    }));
    // The row is built from labels, not buttons, so clicking it adds or removes nothing.
    QVERIFY(test::named<QWidget>(&d, "KeyBoard3")->findChildren<QAbstractButton *>().isEmpty());
    QTest::mouseClick(test::named<QPushButton>(&d, "Button2"), Qt::LeftButton);
    // Apply puts 02 for LEFT SHIFT and 00 before the six codes, which fill every slot, so no
    // padding is needed.
    QCOMPARE(*d.result(), QStringLiteral("02001E1F042C292A"));
    // "Очистить" empties the row.
    d.setField(0, QStringLiteral("0000040000000000"));
    d.show();
    QCOMPARE(shownKeys(d), QStringList{"a"});
    // Очистить clears the keys; the loaded text had modifier 00, so apply then gives 16 zeros.
    QTest::mouseClick(test::named<QPushButton>(&d, "Button3"), Qt::LeftButton);
    QVERIFY(shownKeys(d).isEmpty());
    QTest::mouseClick(test::named<QPushButton>(&d, "Button2"), Qt::LeftButton);
    QCOMPARE(*d.result(), QStringLiteral("0000000000000000"));
}

void TestConverterPage::siteRecordKey()
{
    QString error;
    // 33 bytes are 66 hex digits, the length of kDemoRecord; a two-byte record is refused.
    QVERIFY(!sim::SimSite::parse(QStringLiteral("adapter 00C0FFEE type=262 record=0101"), &error));
    QCOMPARE(error, QStringLiteral("line 1: record of 2 bytes, type 262 keeps 33"));
    // A hub line reports type 259, which keeps no record at all.
    QVERIFY(!sim::SimSite::parse(QStringLiteral("hub 00A1B2C3 record=00"), &error));
    QCOMPARE(error, QStringLiteral("line 1: type 259 keeps no record"));
    QVERIFY(!sim::SimSite::parse(QStringLiteral("adapter 00C0FFEE type=262 record=XYZ"), &error));
    QCOMPARE(error, QStringLiteral("line 1: bad record \"XYZ\""));
    // The demo site parses, and its last adapter holds kDemoRecord, the record the fixture reads
    // through kConv.
    const auto site = sim::SimSite::parse(sim::SimHarness::demoSite(), &error);
    QVERIFY(site);
    QCOMPARE(site->adapters.last().self.record.toHex().toUpper(), kDemoRecord.toLatin1());
}

void TestConverterPage::screenshots()
{
    // Skipped unless KESTA_SCREENSHOTS names a directory; both images are saved there.
    const QString dir = qEnvironmentVariable("KESTA_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("KESTA_SCREENSHOTS not set");
    Fixture fx;
    // Sized like the main window, so the image shows the page at its usual size.
    fx.sizeLikeMainWindow();
    QVERIFY(fx.ready());
    fx.page->readConfiguration();
    // qWait runs the event loop briefly so pending layout and painting happen before grab.
    QTest::qWait(20);
    QVERIFY(fx.page->grab().save(dir + QStringLiteral("/converter.png")));
    // Loading Edit8's text makes the editor show the prefix read from the record.
    fx.editor.setField(0, test::named<QLineEdit>(fx.view, "Edit8")->text());
    fx.editor.show();
    QTest::qWait(20);
    QVERIFY(fx.editor.grab().save(dir + QStringLiteral("/sequence-editor.png")));
}

QTEST_MAIN(TestConverterPage)
#include "tst_converterpage.moc"
