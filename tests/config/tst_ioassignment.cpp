// Assignment codes of controller lines: the numeric codes, parsing and
// building a code, and the assignment dialog (TForm8) driven through its
// openers.

#include "ioassignment.h"
#include "ioassignmentdialog.h"
#include "pagedriver.h"
#include "scriptedprompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace kesta;

// Checks the mapping between numeric assignment codes and their texts, the split of a code into an
// IoAssignment and back, and the assignment dialog. The pure functions are tested through
// data-driven rows. The dialog is driven by openField, which puts a code into a QLineEdit, calls
// one of the dialog's openers, runs a scripted step while the modal dialog is shown and reads the
// field afterwards. A ScriptedPrompt records each message the dialog raises, so a test can require
// none or exactly one. One dialog object may be opened several times, and the values in its lists
// carry over between openings.
Q_DECLARE_METATYPE(IoLineKind)
Q_DECLARE_METATYPE(IoAssignment)

namespace {

// Builds the expected parse result in the order output, place, action, passage, contact. For
// example, assignment(false, 2, 0, 1, 1) is what "D2-2-NC" gives: place 2, passage index 1 for
// passage 2, and contact 1 for NC.
IoAssignment assignment(bool output, int place, int action, int passage, int contact)
{
    IoAssignment a;
    a.output = output;
    a.place = place;
    a.action = action;
    a.passage = passage;
    a.contact = contact;
    return a;
}

// Opens the dialog through `open` on a field holding `code`; `whileOpen`
// runs while it is shown (and may close it). Returns the field's text after.
struct Run
{
    // The field text after the opener returns; it still holds the original code when the dialog is
    // cancelled or refuses the code.
    QString text;
    // Stays -1 until QDialog::finished reports a result, and stays -1 if the dialog never
    // finishes.
    int result = -1;
    // Set only when the five-second guard had to reject the dialog, so a hang can be told apart
    // from an ordinary rejection.
    bool timedOut = false;
};

// The opener is expected to block in the dialog's own event loop, so the zero-time single shot
// fires inside that loop after the dialog is shown. The Tag property carries the line number that
// appears in the window title; for example, tag 4 gives "Настройка I/O #4".
Run openField(IoAssignmentDialog &dlg, void (IoAssignmentDialog::*open)(QLineEdit *), int tag, const QString &code,
              const std::function<void()> &whileOpen)
{
    QLineEdit field;
    field.setProperty("Tag", tag);
    field.setText(code);
    Run run;
    // whileOpen runs only if the dialog is visible, so an opener that refuses the code without
    // showing the dialog skips the scripted step.
    QTimer::singleShot(0, &dlg, [&] {
        if (whileOpen && dlg.isVisible())
            whileOpen();
    });
    // Rejects the dialog after 5000 ms if the script never closes it, so a stuck dialog cannot
    // block the whole run.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dlg, [&] {
        run.timedOut = true;
        dlg.reject();
    });
    guard.start(5000);
    // Single-shot, so repeated openings of one dialog do not pile up handlers that write into an
    // earlier Run.
    QObject::connect(&dlg, &QDialog::finished, &dlg, [&](int r) { run.result = r; }, Qt::SingleShotConnection);
    (dlg.*open)(&field);
    // Read after the opener returns. The tests below show that the dialog writes the confirmed
    // code into the field on acceptance and leaves the field alone on rejection.
    run.text = field.text();
    return run;
}

} // namespace

class TestIoAssignment : public QObject
{
    Q_OBJECT
private slots:
    void skudModeIdx_data();
    void skudModeIdx();
    void skudModeText_data();
    void skudModeText();
    void everyCodeBothWays();
    void parseAndCompose_data();
    void parseAndCompose();
    void sensorDialog();
    void passageSketch();
    void ioLineDialog();
    void relayWithTooFewParts();
    void notUsed();
    void cancelKeepsTheField();
};

// Text to code. Each leading IN- or OUT- is dropped, so "IN-OUT-D1-1-NO" still gives 2. Matching
// is case sensitive. Unknown text, the empty text and a passage beyond 2 all give 255. "NONE" maps
// to 11, the lowest code whose text is NONE.
void TestIoAssignment::skudModeIdx_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("code");
    QTest::newRow("IN- open button 2") << "IN-OPENBTN-2-NO" << 8;
    QTest::newRow("close 2 NC") << "CLOSE-2-NC" << 53;
    QTest::newRow("not used") << "не используется" << 255;
    QTest::newRow("NONE: the first of them") << "NONE" << 11;
    QTest::newRow("D0-1-NO") << "D0-1-NO" << 1;
    QTest::newRow("D2-2-NO") << "D2-2-NO" << 6;
    QTest::newRow("close button 2") << "CLOSEBTN-2-NO" << 10;
    QTest::newRow("OUT- open 1") << "OUT-OPEN-1-NO" << 16;
    QTest::newRow("traffic light 2 of passage 2, NC") << "OUT-STOP2-2-NC" << 55;
    QTest::newRow("D0-1-NC") << "IN-D0-1-NC" << 33;
    QTest::newRow("every IN- and OUT- removed") << "IN-OUT-D1-1-NO" << 2;
    QTest::newRow("case matters") << "d0-1-no" << 255;
    QTest::newRow("empty") << "" << 255;
    QTest::newRow("passage 3") << "D0-3-NO" << 255;
}

void TestIoAssignment::skudModeIdx()
{
    QFETCH(QString, mode);
    QFETCH(int, code);
    QCOMPARE(int(getSkudModeIdx(mode)), code);
}

// Code to text. With addio set, the text gets IN- or OUT- by the kind of code: 7 gives
// IN-OPENBTN-1-NO and 17 gives OUT-CLOSE-1-NO. Codes 0, 56 and 255 give "не используется" whatever
// addio is. Code 11 is NONE and is prefixed as an output, while 32 and 43 show as plain NONE.
void TestIoAssignment::skudModeText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("addio");
    QTest::addColumn<QString>("text");
    QTest::newRow("7 with IN-") << 7 << true << "IN-OPENBTN-1-NO";
    QTest::newRow("17 with OUT-") << 17 << true << "OUT-CLOSE-1-NO";
    QTest::newRow("40 without") << 40 << false << "OPENBTN-2-NC";
    QTest::newRow("0") << 0 << true << "не используется";
    QTest::newRow("56") << 56 << false << "не используется";
    QTest::newRow("255") << 255 << true << "не используется";
    QTest::newRow("11: NONE is an output") << 11 << true << "OUT-NONE";
    QTest::newRow("32") << 32 << false << "NONE";
    QTest::newRow("33 with IN-") << 33 << true << "IN-D0-1-NC";
    QTest::newRow("42 with IN-") << 42 << true << "IN-CLOSEBTN-2-NC";
    QTest::newRow("43") << 43 << false << "NONE";
    QTest::newRow("48") << 48 << true << "OUT-OPEN-1-NC";
    QTest::newRow("55") << 55 << false << "STOP2-2-NC";
    QTest::newRow("6") << 6 << false << "D2-2-NO";
    QTest::newRow("23") << 23 << false << "STOP2-2-NO";
}

void TestIoAssignment::skudModeText()
{
    QFETCH(int, code);
    QFETCH(bool, addio);
    QFETCH(QString, text);
    QCOMPARE(getSkudModeText(quint8(code), addio), text);
}

// Every code from 1 to 55 whose text is not NONE must map back to itself, both with and without
// the IN-/OUT- prefix. The NONE codes are skipped because NONE maps back only to 11.
void TestIoAssignment::everyCodeBothWays()
{
    int functions = 0;
    for (int code = 1; code <= 55; ++code) {
        const QString text = getSkudModeText(quint8(code), false);
        if (text == QLatin1String("NONE"))
            continue;
        ++functions;
        QCOMPARE(int(getSkudModeIdx(text)), code);
        QCOMPARE(int(getSkudModeIdx(getSkudModeText(quint8(code), true))), code);
    }
    // Exactly 36 codes carry a function, so any change to the code table changes this count.
    QCOMPARE(functions, 2 * (10 + 8));
}

// Each row gives a code, the assignment parse must produce, and the text compose returns for it
// unchanged. Fallbacks show in the back column. An unknown place becomes index 0 and an unknown
// contact becomes NC, so "XX-2-N" returns as "D0-2-NC". A passage that is not a number becomes
// passage 1, while passage 3 has no list item, gives index -1 and composes as 0. For I/O lines,
// any direction except IN, including lower-case "in", is an output.
void TestIoAssignment::parseAndCompose_data()
{
    QTest::addColumn<IoLineKind>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<IoAssignment>("shown");
    QTest::addColumn<QString>("back"); // what confirming without a change gives
    QTest::newRow("sensor D2-2-NC") << IoLineKind::Sensor << "D2-2-NC" << assignment(false, 2, 0, 1, 1) << "D2-2-NC";
    QTest::newRow("sensor close button") << IoLineKind::Sensor << "CLOSEBTN-1-NO" << assignment(false, 4, 0, 0, 0)
                                         << "CLOSEBTN-1-NO";
    QTest::newRow("sensor: unknown place and contact fall back")
        << IoLineKind::Sensor << "XX-2-N" << assignment(false, 0, 0, 1, 1) << "D0-2-NC";
    QTest::newRow("sensor: passage not a number is 1") << IoLineKind::Sensor << "D1-x-NO" << assignment(false, 1, 0, 0, 0)
                                                        << "D1-1-NO";
    QTest::newRow("sensor: passage 3 has no item") << IoLineKind::Sensor << "D1-3-NO" << assignment(false, 1, 0, -1, 0)
                                                   << "D1-0-NO";
    QTest::newRow("I/O output traffic light 1")
        << IoLineKind::InOut << "OUT-STOP1-1-NO" << assignment(true, 0, 2, 0, 0) << "OUT-STOP1-1-NO";
    QTest::newRow("I/O input open button") << IoLineKind::InOut << "IN-OPENBTN-2-NC" << assignment(false, 3, 0, 1, 1)
                                           << "IN-OPENBTN-2-NC";
    QTest::newRow("I/O: anything but IN is an output")
        << IoLineKind::InOut << "in-CLOSE-2-NO" << assignment(true, 0, 1, 1, 0) << "OUT-CLOSE-2-NO";
    QTest::newRow("relay STOP2-2-NC") << IoLineKind::Relay << "STOP2-2-NC" << assignment(false, 0, 3, 1, 1)
                                      << "STOP2-2-NC";
    QTest::newRow("relay: unknown action is OPEN") << IoLineKind::Relay << "SHUT-1-NO" << assignment(false, 0, 0, 0, 0)
                                                   << "OPEN-1-NO";
}

void TestIoAssignment::parseAndCompose()
{
    QFETCH(IoLineKind, kind);
    QFETCH(QString, code);
    QFETCH(IoAssignment, shown);
    QFETCH(QString, back);
    // Every row, even one with unknown content, has the right number of parts and so must parse.
    const std::optional<IoAssignment> a = ioassign::parse(kind, code);
    QVERIFY(a);
    QVERIFY(*a == shown);
    QCOMPARE(ioassign::compose(kind, *a), back);
    // The wrong number of parts for this kind of line.
    QVERIFY(!ioassign::parse(kind, code + QStringLiteral("-X")));
    QVERIFY(!ioassign::parse(kind, code.section(QLatin1Char('-'), 1)));
    // "не используется" for every kind.
    QVERIFY(!ioassign::parse(kind, ioassign::unusedText())->used);
    // Clearing used makes compose give the unused text whatever the other fields hold.
    IoAssignment unused = *a;
    unused.used = false;
    QCOMPARE(ioassign::compose(kind, unused), QStringLiteral("не используется"));
}

// The sketch beside the fields: D0 lies under the boom, D1 before and D2
// after it, each name at its loop, and no name or loop on the lane line.
void TestIoAssignment::passageSketch()
{
    IoAssignmentDialog dlg; // brings the sketch's resource
    // isValid fails if the resource is absent or the file does not parse, which stops the test
    // before any bounds are read.
    QSvgRenderer svg(QStringLiteral(":/kestacan/config/passage.svg"));
    QVERIFY(svg.isValid());
    // Returns an element's bounds by id in the SVG's own units. A missing id gives an empty
    // rectangle and a warning, and the width checks below then fail.
    const auto at = [&](const char *id) {
        const QRectF r = svg.boundsOnElement(QLatin1String(id));
        if (r.isEmpty() && r.width() <= 0)
            qWarning("no element %s", id);
        return r;
    };
    const QRectF boom = at("boom");
    const QRectF lane = at("lane");
    QVERIFY(boom.width() > 0 && lane.width() > 0);
    // Listed left to right along the lane: D1, D0, D2.
    const char *loops[] = {"loop-d1", "loop-d0", "loop-d2"};
    const char *labels[] = {"label-d1", "label-d0", "label-d2"};
    for (int i = 0; i < 3; ++i) {
        const QRectF loop = at(loops[i]);
        const QRectF label = at(labels[i]);
        QVERIFY2(label.width() > 0, labels[i]);
        // The name stands at its own loop.
        QVERIFY2(label.center().x() > loop.left() && label.center().x() < loop.right(), labels[i]);
        // Nothing of the sensors crosses the lane line.
        QVERIFY2(!label.intersects(lane), labels[i]);
        QVERIFY2(!loop.intersects(lane), loops[i]);
    }
    // D1 before the boom, D0 under it, D2 after it.
    QVERIFY(at("loop-d1").right() < boom.left());
    // D0's loop must reach past both ends of the boom, with its centre within 2 units of the
    // boom's centre; its label may be off by up to 4.
    QVERIFY(at("loop-d0").left() < boom.left() && at("loop-d0").right() > boom.right());
    QVERIFY(qAbs(at("loop-d0").center().x() - boom.center().x()) < 2);
    QVERIFY(qAbs(at("label-d0").center().x() - boom.center().x()) < 4);
    QVERIFY(at("loop-d2").left() > boom.right());
    // The names of the traffic lights do not run into each other or the post.
    QVERIFY(!at("label-light1").intersects(at("post")));
    QVERIFY(!at("label-light2").intersects(at("post")));
    // Light 1's label must end to the left of where light 2's label begins.
    QVERIFY(at("label-light1").right() < at("label-light2").left());

    // A picture by eye (KESTA_SHOT=folder): the dialog with the sketch.
    if (const QString dir = qEnvironmentVariable("KESTA_SHOT"); !dir.isEmpty()) {
        // Runs only when KESTA_SHOT names a folder: the dialog is sized to its contents and
        // grabbed into io-assignment.png there for a check by eye.
        dlg.adjustSize();
        QVERIFY(dlg.grab().save(dir + QStringLiteral("/io-assignment.png")));
    }
}

// Opens sensor 2 with "D2-2-NC" and confirms without a change. Only the sensor group is shown, the
// lists show the parsed code, the used box is ticked, and no message is raised.
void TestIoAssignment::sensorDialog()
{
    ScriptedPrompt prompt;
    IoAssignmentDialog dlg;
    dlg.setPrompt(&prompt);
    QCOMPARE(dlg.objectName(), QStringLiteral("TForm8"));
    QVERIFY(!test::named<QLabel>(&dlg, "Image1")->pixmap().isNull());
    QCOMPARE(test::named<QComboBox>(&dlg, "ComboBox3")->itemText(1), QStringLiteral("нормально-закрытый (N\u0421)"));
    const Run run = openField(dlg, &IoAssignmentDialog::editSensor, 2, QStringLiteral("D2-2-NC"), [&] {
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Настройка датчика Sens2"));
        QVERIFY(dlg.isModal());
        QVERIFY(test::named<QGroupBox>(&dlg, "GroupBox1")->isVisible() && !test::named<QGroupBox>(&dlg, "GroupBox2")->isVisible() && !test::named<QGroupBox>(&dlg, "GroupBox3")->isVisible());
        QCOMPARE(dlg.kind(), IoLineKind::Sensor);
        QCOMPARE(test::named<QComboBox>(&dlg, "ComboBox1")->currentText(), QStringLiteral("Д2"));
        QCOMPARE(test::named<QComboBox>(&dlg, "ComboBox2")->currentText(), QStringLiteral("проезд №2"));
        QCOMPARE(test::named<QComboBox>(&dlg, "ComboBox3")->currentText(), QStringLiteral("нормально-закрытый (NС)"));
        QVERIFY(test::named<QCheckBox>(&dlg, "CheckBox1")->isChecked() && test::named<QComboBox>(&dlg, "ComboBox1")->isEnabled());
        test::named<QPushButton>(&dlg, "Button1")->click();
    });
    QVERIFY(!run.timedOut);
    QCOMPARE(run.result, int(QDialog::Accepted));
    QCOMPARE(run.text, QStringLiteral("D2-2-NC"));
    // code() holds the last confirmed code, which matches the field.
    QCOMPARE(dlg.code(), QStringLiteral("D2-2-NC"));
    QVERIFY(prompt.calls.isEmpty());
}

// An output code opens with the action list (ComboBox5_2) in place of the place list. Switching
// the direction to input swaps the lists back and relabels the row.
void TestIoAssignment::ioLineDialog()
{
    IoAssignmentDialog dlg;
    const Run run = openField(dlg, &IoAssignmentDialog::editIoLine, 4, QStringLiteral("OUT-STOP1-1-NO"), [&] {
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Настройка I/O #4"));
        QVERIFY(test::named<QGroupBox>(&dlg, "GroupBox2")->isVisible() && !test::named<QGroupBox>(&dlg, "GroupBox1")->isVisible());
        QCOMPARE(test::named<QComboBox>(&dlg, "ComboBox4")->currentText(), QStringLiteral("Выход"));
        QCOMPARE(test::named<QLabel>(&dlg, "Label5")->text(), QStringLiteral("Действие:"));
        QVERIFY(test::named<QComboBox>(&dlg, "ComboBox5_2")->isVisible() && !test::named<QComboBox>(&dlg, "ComboBox5")->isVisible());
        QCOMPARE(test::named<QComboBox>(&dlg, "ComboBox5_2")->currentText(), QStringLiteral("Светофор-1"));
        // Switched to an input: the place list comes back.
        test::named<QComboBox>(&dlg, "ComboBox4")->setCurrentIndex(0);
        emit test::named<QComboBox>(&dlg, "ComboBox4")->activated(0);
        QCOMPARE(test::named<QLabel>(&dlg, "Label5")->text(), QStringLiteral("Расположение:"));
        QVERIFY(test::named<QComboBox>(&dlg, "ComboBox5")->isVisible() && !test::named<QComboBox>(&dlg, "ComboBox5_2")->isVisible());
        // Place index 1, passage index 1 and contact index 1 compose as D1, 2 and NC, which gives
        // "IN-D1-2-NC".
        test::named<QComboBox>(&dlg, "ComboBox5")->setCurrentIndex(1);
        test::named<QComboBox>(&dlg, "ComboBox6")->setCurrentIndex(1);
        test::named<QComboBox>(&dlg, "ComboBox7")->setCurrentIndex(1);
        test::named<QPushButton>(&dlg, "Button1")->click();
    });
    QCOMPARE(run.result, int(QDialog::Accepted));
    QCOMPARE(run.text, QStringLiteral("IN-D1-2-NC"));
}

// A relay code needs three parts, so "OPEN-1" is refused. The dialog is rejected with no scripted
// step, the field keeps its text, and exactly one message with an empty title is recorded. The
// title for relay 1 is still set.
void TestIoAssignment::relayWithTooFewParts()
{
    ScriptedPrompt prompt;
    IoAssignmentDialog dlg;
    dlg.setPrompt(&prompt);
    const Run run = openField(dlg, &IoAssignmentDialog::editRelay, 1, QStringLiteral("OPEN-1"), {});
    QVERIFY(!run.timedOut);
    QCOMPARE(run.result, int(QDialog::Rejected));
    QCOMPARE(run.text, QStringLiteral("OPEN-1"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Настройка реле #1"));
    QCOMPARE(prompt.calls.size(), 1);
    QCOMPARE(prompt.calls[0].kind, QStringLiteral("message"));
    QCOMPARE(prompt.calls[0].title, QString());
    QCOMPARE(prompt.calls[0].text, QStringLiteral("Ошибка конфигурации"));
    // A sensor code with four parts is as wrong.
    const Run sensor = openField(dlg, &IoAssignmentDialog::editSensor, 1, QStringLiteral("IN-D0-1-NO"), {});
    QCOMPARE(sensor.result, int(QDialog::Rejected));
    QCOMPARE(prompt.calls.size(), 2);
}

// Clearing CheckBox1 greys the three relay lists and makes the dialog write "не используется".
// Reopening the same dialog with that text leaves the box clear. Ticking it enables the lists,
// which still hold the previous code's values, so confirming gives back "CLOSE-2-NO".
void TestIoAssignment::notUsed()
{
    IoAssignmentDialog dlg;
    // Cleared "используется" gives "не используется".
    Run run = openField(dlg, &IoAssignmentDialog::editRelay, 3, QStringLiteral("CLOSE-2-NO"), [&] {
        QCOMPARE(test::named<QComboBox>(&dlg, "ComboBox8")->currentText(), QStringLiteral("Закрытие"));
        test::named<QCheckBox>(&dlg, "CheckBox1")->click();
        QVERIFY(!test::named<QComboBox>(&dlg, "ComboBox8")->isEnabled() && !test::named<QComboBox>(&dlg, "ComboBox9")->isEnabled() && !test::named<QComboBox>(&dlg, "ComboBox10")->isEnabled());
        test::named<QPushButton>(&dlg, "Button1")->click();
    });
    QCOMPARE(run.text, QStringLiteral("не используется"));
    // Opened with "не используется": the box is clear and the fields greyed;
    // ticking it again uses the lists as they stand.
    run = openField(dlg, &IoAssignmentDialog::editRelay, 3, QStringLiteral("не используется"), [&] {
        QVERIFY(!test::named<QCheckBox>(&dlg, "CheckBox1")->isChecked());
        QVERIFY(!test::named<QComboBox>(&dlg, "ComboBox8")->isEnabled());
        test::named<QCheckBox>(&dlg, "CheckBox1")->click();
        QVERIFY(test::named<QComboBox>(&dlg, "ComboBox8")->isEnabled());
        test::named<QPushButton>(&dlg, "Button1")->click();
    });
    QCOMPARE(run.text, QStringLiteral("CLOSE-2-NO"));
}

void TestIoAssignment::cancelKeepsTheField()
{
    IoAssignmentDialog dlg;
    // Button2 rejects the dialog, so the changed list is discarded and the field keeps "D0-1-NO".
    const Run run = openField(dlg, &IoAssignmentDialog::editSensor, 1, QStringLiteral("D0-1-NO"), [&] {
        test::named<QComboBox>(&dlg, "ComboBox1")->setCurrentIndex(3);
        test::named<QPushButton>(&dlg, "Button2")->click();
    });
    QCOMPARE(run.result, int(QDialog::Rejected));
    QCOMPARE(run.text, QStringLiteral("D0-1-NO"));
}

QTEST_MAIN(TestIoAssignment)
#include "tst_ioassignment.moc"
