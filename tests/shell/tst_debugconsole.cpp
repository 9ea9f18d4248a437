// The debug console: the packet markup and its renderer as plain functions,
// and the window on a simulated site — trace lines while it shows, the
// command line, Send with its checks, the line limit and saving the trace.

#include "shellfixture.h"

#include "configpage.h"
#include "debugconsole.h"
#include "devicetreemodel.h"
#include "eventfeed.h"
#include "eventspage.h"
#include "markuprenderer.h"
#include "packetmarkup.h"
#include "servicepage.h"
#include "traceview.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>

using namespace kesta;
using namespace kesta::test;

namespace {

// The colours the renderer is expected to give for clred, clblue and for a colour name it does not
// know; each check compares QColor values exactly.
const QColor kRed(0xFF, 0, 0);
const QColor kBlue(0, 0, 0xFF);
const QColor kBlack(0, 0, 0);

// A part of the console, found by its object name.
template <class T>
T *part(const QWidget *console, const char *name)
{
    // Searches every level of the console's children and returns null when no child has that type
    // and name, so these names must match the console's own object names.
    return console->findChild<T *>(QLatin1String(name));
}

// Builds an expected run: the text plus its style as bold, underline and an optional colour, where
// no colour stands for the default text colour.
StyledRun run(const char *text, bool bold = false, bool underline = false, std::optional<QColor> colour = {})
{
    return {QString::fromUtf8(text), {bold, underline, colour}};
}
// Bytes marked by the packet markup are always bold; in each marked pair the first byte is also
// underlined and the second is not.
StyledRun red(const char *text, bool underline) { return run(text, true, underline, kRed); }
StyledRun blue(const char *text, bool underline) { return run(text, true, underline, kBlue); }

// A fresh TextStyle on each call, so no bold, underline or colour left open by an earlier line
// leaks into this one; styleCarriesToTheNextLine checks the opposite case.
QList<StyledRun> renderLine(const QString &markup)
{
    TextStyle style;
    return MarkupRenderer::render(markup, style);
}

// The runs of one line of the view.
QList<StyledRun> viewRuns(TraceView *view, int line)
{
    // Line indexes count from the oldest line the view still keeps.
    return view->log().runs(line);
}

QStringList viewLines(TraceView *view)
{
    // Flushes first so lines still gathered for the next batch are in the text. Each line ends
    // with a newline, so splitting leaves one empty string at the end; dropping it also turns an
    // empty trace into an empty list rather than one blank line.
    view->flush();
    QStringList lines = view->traceText().split(QLatin1Char('\n'));
    lines.removeLast(); // after the last line's "\n"
    return lines;
}

} // namespace

// Needed so renderer_data can declare a QList<StyledRun> column and QFETCH can read it back.
Q_DECLARE_METATYPE(QList<kesta::StyledRun>)

class TestDebugConsole : public QObject
{
    Q_OBJECT

    std::unique_ptr<sim::SimHarness> sim;

    // The app on the site, scanned, with the console open and `serial` selected.
    struct Open
    {
        // Declared before c because members are built in declaration order, and c is read from
        // s.app, so s must exist first.
        Shell s;
        DebugConsole *c;
        explicit Open(const QStringList &ports)
            : s(ports)
            , c(s.app->debugConsole())
        {
        }
    };

    // Searches the flat entry list for the entry whose data equals the serial and returns what the
    // model's select gives; returns false when no entry carries that serial.
    bool select(Shell &s, quint32 serial)
    {
        DeviceTreeModel &reg = s.w()->deviceTree();
        for (int i = 0; i < reg.count(); ++i)
            if (reg.entries()[size_t(i)].data == serial)
                return reg.select(i);
        return false;
    }
    void scanAndOpen(Open &o)
    {
        // The simulated site yields six entries; waiting for that count means discovery has
        // finished before the console opens.
        o.s.w()->discovery().scan();
        QTRY_COMPARE(o.s.w()->deviceTree().count(), 6);
        o.c->show();
        QVERIFY(QTest::qWaitForWindowExposed(o.c));
        // Cleared only after the window is shown, since the console collects trace lines while it
        // is shown.
        o.c->clearTrace(); // discovery's lines are not part of these tests
    }
    // An event from the door controller, waited for until it reached the
    // events table: whatever it traces has been traced by then.
    void eventArrives(Open &o)
    {
        // The spy is made before the command, so a row appended quickly is still caught.
        QSignalSpy rows(o.s.w()->eventsPage->feed(), &EventFeed::rowsAppended);
        sim->command(QStringLiteral("event 0012AB34 0201 key=3039"));
        QTRY_VERIFY(!rows.isEmpty());
    }
    void typeAndSend(DebugConsole *c, const QString &text)
    {
        // Cleared first so the keys do not add to text left by an earlier send; keyClicks go
        // through the edit's own key handling, so they are filtered as the typing test shows.
        part<QLineEdit>(c, "Edit1")->clear();
        QTest::keyClicks(part<QLineEdit>(c, "Edit1"), text);
        part<QPushButton>(c, "Button2")->click();
    }

private slots:
    void init()
    {
        // A fresh simulator for each test function, torn down in cleanup, so no device state or
        // received frames carry over between tests.
        sim = std::make_unique<sim::SimHarness>(QString::fromLatin1(kSite));
        QVERIFY2(sim->start(), qPrintable(sim->errorString()));
    }
    void cleanup() { sim.reset(); }

    void markup_data()
    {
        QTest::addColumn<QString>("packet");
        QTest::addColumn<QString>("expected");
        // Expected pieces: a packet's first two bytes are red and each later element's first two
        // bytes blue; in every marked pair only the first byte sits inside the u tag.
        const QString r = QStringLiteral("<font color=\"clred\"><b><u>");
        const QString b = QStringLiteral("<font color=\"clblue\"><b><u>");
        const QString u = QStringLiteral("</u>");
        const QString e = QStringLiteral("</b></font>");
        QTest::newRow("command alone") << "0D01" << r + "0D" + u + "01" + e;
        // Traced: head 01 01 in red, then element FD with length 04 in blue, then its four value
        // bytes 0012AB34 left plain.
        QTest::newRow("routed read") << "0101FD040012AB34" << r + "01" + u + "01" + e + b + "FD" + u + "04" + e + "0012AB34";
        QTest::newRow("information request frame") << "2305FF0124" << r + "23" + u + "05" + e + b + "FF" + u + "01" + e + "24";
        // Two elements: 20 of length 01 with value 02, then fd of length 04 whose value 00a1 holds
        // only two bytes; the hex keeps the case it was given in.
        QTest::newRow("two elements, lower case length")
            << "0101200102fd0400a1" << r + "01" + u + "01" + e + b + "20" + u + "01" + e + "02" + b + "fd" + u + "04" + e + "00a1";
        QTest::newRow("value cut off by the end") << "0101FD0400" << r + "01" + u + "01" + e + b + "FD" + u + "04" + e + "00";
        // A length that is not hex, a missing length or an odd number of digits leaves the whole
        // packet without markup.
        QTest::newRow("length not hex: unmarked") << "0101FDZZ0000" << "0101FDZZ0000";
        QTest::newRow("length missing: unmarked") << "0101FD" << "0101FD";
        QTest::newRow("odd length: unmarked") << "01010" << "01010";
    }
    void markup()
    {
        QFETCH(QString, packet);
        QFETCH(QString, expected);
        QCOMPARE(packetMarkup(packet), expected);
    }

    void traceLines()
    {
        // The routed read as the exchange traces it, and discovery's information request.
        QCOMPARE(renderLine(traceLineMarkup(QStringLiteral("0101FD040012AB34"), QStringLiteral("0012AB34"), TraceDir::Tx)),
                 (QList<StyledRun>{run("TX[0012AB34] "), red("01", true), red("01", false), blue("FD", true),
                                   blue("04", false), run("0012AB34")}));
        // Each trace line starts with the direction and the serial in brackets, with empty
        // brackets when no serial is given, followed by the rendered packet.
        QCOMPARE(renderLine(traceLineMarkup(QStringLiteral("2305FF0124"), QString(), TraceDir::Tx)),
                 (QList<StyledRun>{run("TX[] "), red("23", true), red("05", false), blue("FF", true),
                                   blue("01", false), run("24")}));
        // A malformed packet stays plain.
        QCOMPARE(renderLine(traceLineMarkup(QStringLiteral("23XY"), QStringLiteral("EVENT"), TraceDir::Rx)),
                 (QList<StyledRun>{run("RX[EVENT] "), red("23", true), red("XY", false)}));
        // In the line above, the two-byte head is still coloured although XY is not hex; here a
        // missing element length leaves the whole line plain, as in markup_data.
        QCOMPARE(renderLine(traceLineMarkup(QStringLiteral("0101FD"), QStringLiteral("EVENT"), TraceDir::Rx)),
                 (QList<StyledRun>{run("RX[EVENT] 0101FD")}));
    }

    void renderer_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QList<StyledRun>>("runs");
        QTest::newRow("plain") << "abc" << QList<StyledRun>{run("abc")};
        // Bold and underline are flags, not a stack: </b> ends bold even though <u> was opened
        // after it, and underline lasts until </u>.
        QTest::newRow("nested and crossing")
            << "a<b>b<u>c</b>d</u>e"
            << QList<StyledRun>{run("a"), run("b", true), run("c", true, true), run("d", false, true), run("e")};
        // </font> returns to the default colour rather than to the outer red, so d has no colour.
        QTest::newRow("colour inside colour, /font back to default")
            << "<font color=\"clred\">r<font color=\"clblue\">b</font>d"
            << QList<StyledRun>{run("r", false, false, kRed), run("b", false, false, kBlue), run("d")};
        // A colour name the renderer does not know still opens a colour, and it is black.
        QTest::newRow("unknown colour is black") << "<font color=\"clnosuch\">x</font>y"
                                                 << QList<StyledRun>{run("x", false, false, kBlack), run("y")};
        // Tag names and colour names ignore case and blanks inside the brackets, and the cl prefix
        // is optional.
        QTest::newRow("name without cl, tags in capitals and blanks")
            << "< B ><FONT COLOR=\"Red\">x" << QList<StyledRun>{run("x", true, false, kRed)};
        // A < with no closing > ends the line: "<u" is dropped along with anything after it.
        QTest::newRow("missing > drops the rest") << "ab<b>c<u" << QList<StyledRun>{run("ab"), run("c", true)};
        // <i> is unknown and <font> without a colour changes nothing, so both tags are dropped and
        // the text joins into one run.
        QTest::newRow("unknown tags are dropped") << "a<i>b<font>c" << QList<StyledRun>{run("abc")};
        QTest::newRow("empty") << "" << QList<StyledRun>{};
    }
    void renderer()
    {
        QFETCH(QString, markup);
        QFETCH(QList<StyledRun>, runs);
        QCOMPARE(renderLine(markup), runs);
    }

    void styleCarriesToTheNextLine()
    {
        TextStyle style;
        // The same style object is passed to both calls, so the bold and green left open by the
        // first line still apply at the start of the second; clgreen gives 0, 128, 0.
        MarkupRenderer::render(QStringLiteral("<b><font color=\"clgreen\">x"), style);
        QCOMPARE(MarkupRenderer::render(QStringLiteral("y</b>z"), style),
                 (QList<StyledRun>{run("y", true, false, QColor(0, 0x80, 0)), run("z", false, false, QColor(0, 0x80, 0))}));
    }

    void window()
    {
        Shell s(sim->ports());
        DebugConsole *c = s.app->debugConsole();
        QCOMPARE(c->objectName(), QStringLiteral("TForm4"));
        QCOMPARE(c->windowTitle(), QStringLiteral("Debug"));
        // Size is checked before the window is shown; because the minimum and maximum sizes
        // differ, the window can be resized.
        QCOMPARE(c->size(), QSize(895, 299));
        QVERIFY(c->minimumSize() != c->maximumSize());
        QCOMPARE(part<QPushButton>(c, "Button1")->text(), QStringLiteral("Clear"));
        QCOMPARE(part<QPushButton>(c, "Button2")->text(), QStringLiteral("Send"));
        QVERIFY(part<QCheckBox>(c, "tx")->isChecked() && part<QCheckBox>(c, "rx")->isChecked());
        // Label1 reads 0x2303 while the edit is empty; the typing test shows it rising by one for
        // each complete byte typed.
        QCOMPARE(part<QLabel>(c, "Label1")->text(), QStringLiteral("0x2303"));
        QCOMPARE(part<QLabel>(c, "Label2")->text(), QStringLiteral("24"));
        QVERIFY(part<QLineEdit>(c, "Edit1")->text().isEmpty());
        c->show();
        QVERIFY(QTest::qWaitForWindowExposed(c));
        // The bar height and the positions are checked only after show, once the layout has placed
        // the bar below the trace view.
        QCOMPARE(part<QLineEdit>(c, "Edit1")->parentWidget()->height(), DebugConsole::kBarHeight);
        QVERIFY(part<TraceView>(c, "traceView")->geometry().bottom() < part<QLineEdit>(c, "Edit1")->parentWidget()->geometry().top());
        // The bar's controls from left to right.
        const QList<QWidget *> order{part<QPushButton>(c, "Button1"), part<QPushButton>(c, "ButtonSave"), part<QCheckBox>(c, "tx"), part<QCheckBox>(c, "rx"), part<QLabel>(c, "Label1"), part<QLineEdit>(c, "Edit1"), part<QLabel>(c, "Label2"), part<QPushButton>(c, "Button2"),
                                     part<QPushButton>(c, "ButtonService")};
        // Each right edge lies strictly before the next control's left edge, so the controls sit
        // in this order with no overlap; a failure prints the name of the control that is out of
        // place.
        for (int i = 1; i < order.size(); ++i)
            QVERIFY2(order[i - 1]->geometry().right() < order[i]->geometry().left(), qPrintable(order[i]->objectName()));
    }

    // The service page's tab is hidden; the console's "Сервис" button and
    // the start option --service show it and switch to it.
    void servicePage()
    {
        {
            // Inner scope, so this shell and its application are gone before a second application
            // is built from options.
            Shell s(sim->ports());
            QTabWidget *tabs = pagesOf(s.w());
            const int tab = tabs->indexOf(s.w()->servicePage);
            QCOMPARE(tabs->tabText(tab), QStringLiteral("*Ключи*"));
            QVERIFY(!tabs->isTabVisible(tab));
            QCOMPARE(tabs->currentIndex(), 0);
            DebugConsole *c = s.app->debugConsole();
            QCOMPARE(part<QPushButton>(c, "ButtonService")->text(), QStringLiteral("Сервис"));
            c->show();
            QVERIFY(QTest::qWaitForWindowExposed(c));
            part<QPushButton>(c, "ButtonService")->click();
            QVERIFY(tabs->isTabVisible(tab));
            QCOMPARE(tabs->currentIndex(), tab);
            QVERIFY(c->isVisible());
        }
        QTemporaryDir dir;
        ScriptedPrompt prompt;
        // Built by hand instead of through Shell so that servicePage can be set; with no ports and
        // no start scan, only the state of the pages at start is checked.
        MainWindow::Options o;
        o.ports = QStringList();
        o.services = std::make_unique<FakeServices>();
        o.prompt = &prompt;
        o.settingsDir = dir.path();
        o.startScan = false;
        o.servicePage = true;
        KestaApp app(std::move(o));
        QTabWidget *tabs = pagesOf(app.mainWindow());
        const int tab = tabs->indexOf(app.mainWindow()->servicePage);
        QVERIFY(tabs->isTabVisible(tab));
        QCOMPARE(tabs->currentIndex(), tab);
    }

    void typing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        // Each complete hex pair raises the label by one from 0x2303: two bytes give 0x2305, and
        // FE gives 0x2304, which the trailing odd digit leaves unchanged.
        QTest::newRow("0d01") << "0d01" << "0D01" << "0x2305";
        // x, g, - and the blank are swallowed, and lower-case hex is shown in capitals, which
        // leaves 01F2.
        QTest::newRow("other keys swallowed") << "0x1g-F 2" << "01F2" << "0x2305";
        QTest::newRow("odd length keeps the last label") << "FE0" << "FE0" << "0x2304";
        QTest::newRow("nothing typed") << "zz" << "" << "0x2303";
    }
    void typing()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, label);
        Shell s(sim->ports());
        DebugConsole *c = s.app->debugConsole();
        QTest::keyClicks(part<QLineEdit>(c, "Edit1"), keys);
        QCOMPARE(part<QLineEdit>(c, "Edit1")->text(), text);
        QCOMPARE(part<QLabel>(c, "Label1")->text(), label);
    }

    void sendToDeviceBehindHub()
    {
        Open o(sim->ports());
        scanAndOpen(o);
        QVERIFY(select(o.s, 0x0012AB35)); // one access point: no selector
        // The page area is disabled while the command waits.
        bool disabledDuringWait = false;
        // Runs for each traced line while the command is waiting and records whether the page area
        // is disabled at that moment; the console is the context object, so the connection ends
        // when the console does.
        connect(&o.s.w()->exchange(), &ComExchange::traced, o.c,
                [&] { disabledDuringWait = !pagesOf(o.s.w())->isEnabled(); });
        typeAndSend(o.c, QStringLiteral("0101"));
        QVERIFY(disabledDuringWait);
        QVERIFY(pagesOf(o.s.w())->isEnabled());
        // A successful send brings up no message box.
        QVERIFY(o.s.prompt.calls.isEmpty());
        const QStringList lines = viewLines(part<TraceView>(o.c, "traceView"));
        QCOMPARE(lines.size(), 2);
        // The console adds the route itself: element FD of length 04 holding the selected serial
        // follows the typed 0101.
        QCOMPARE(lines[0], QStringLiteral("TX[0012AB35] 0101FD040012AB35"));
        QVERIFY2(lines[1].startsWith(QStringLiteral("RX[0012AB35] 0101FD040012AB350316")), qPrintable(lines[1]));
        QCOMPARE(viewRuns(part<TraceView>(o.c, "traceView"), 0),
                 (QList<StyledRun>{run("TX[0012AB35] "), red("01", true), red("01", false), blue("FD", true),
                                   blue("04", false), run("0012AB35")}));
        // Runs 0 to 5 are the prefix, the two red head bytes, FD, 04 and the plain serial, so runs
        // 6 and 7 are the tag and length of the answer's next element.
        QCOMPARE(viewRuns(part<TraceView>(o.c, "traceView"), 1).at(6), blue("03", true));
        QCOMPARE(viewRuns(part<TraceView>(o.c, "traceView"), 1).at(7), blue("16", false));

        // Access point 2 chosen on the configuration page.
        QVERIFY(select(o.s, 0x0012AB34));
        QVERIFY(o.s.w()->configPage->selectorShown());
        o.s.w()->configPage->showAccessPoint(AccessPoint::Second);
        o.c->clearTrace();
        typeAndSend(o.c, QStringLiteral("0e01"));
        // With the second access point chosen, the frame also carries element 20 of length one
        // with value 02 after the route.
        QCOMPARE(viewLines(part<TraceView>(o.c, "traceView")),
                 (QStringList{QStringLiteral("TX[0012AB34] 0E01FD040012AB34200102"),
                              QStringLiteral("RX[0012AB34] 0E01FD040012AB34070101")}));

        // Runs only when KESTA_SHOT names a folder: after an event line (the third line), a
        // select-all and one more send, the console is painted and saved there as console.png.
        if (const QByteArray shot = qgetenv("KESTA_SHOT"); !shot.isEmpty()) {
            sim->command(QStringLiteral("event 0012AB34 0201 key=3039"));
            QTRY_COMPARE(viewLines(part<TraceView>(o.c, "traceView")).size(), 3);
            part<TraceView>(o.c, "traceView")->selectAll();
            typeAndSend(o.c, QStringLiteral("0101"));
            // flush and processEvents let the last batch and the repaint happen before the grab.
            part<TraceView>(o.c, "traceView")->flush();
            QCoreApplication::processEvents();
            o.c->grab().save(QString::fromLocal8Bit(shot) + QStringLiteral("/console.png"));
        }
    }

    void directionsAndClosing()
    {
        Open o(sim->ports());
        scanAndOpen(o);
        QVERIFY(select(o.s, 0x00C0FFEE));
        // With rx off, the answer to the send and the event both go unrecorded, and only the TX
        // line stays.
        part<QCheckBox>(o.c, "rx")->setChecked(false);
        typeAndSend(o.c, QStringLiteral("FE01"));
        eventArrives(o);
        QCOMPARE(viewLines(part<TraceView>(o.c, "traceView")), QStringList{QStringLiteral("TX[00C0FFEE] FE01")});

        part<QCheckBox>(o.c, "rx")->setChecked(true);
        part<QCheckBox>(o.c, "tx")->setChecked(false);
        sim->command(QStringLiteral("event 0012AB34 0201 key=3039"));
        // The event is traced as RX with EVENT in the brackets; with tx off, only this line is
        // added, which makes two.
        QTRY_COMPARE(viewLines(part<TraceView>(o.c, "traceView")).size(), 2);
        QVERIFY2(viewLines(part<TraceView>(o.c, "traceView")).last().startsWith(QStringLiteral("RX[EVENT] 23")),
                 qPrintable(viewLines(part<TraceView>(o.c, "traceView")).last()));
        part<QCheckBox>(o.c, "tx")->setChecked(true);

        // Closed: nothing is traced, and nothing shows up later for that time.
        o.c->close();
        // Sent directly through the exchange rather than the console; it must get an answer and
        // the event must reach the events table, so both really happen while the console is
        // closed.
        QVERIFY(!o.s.w()->exchange().sendCommand(QStringLiteral("FE01"), 2000, 0x00C0FFEE).isEmpty());
        eventArrives(o);
        o.c->show();
        QVERIFY(QTest::qWaitForWindowExposed(o.c));
        // Still the two lines from before closing, so nothing was stored while the console was
        // hidden and replayed when it was shown again.
        QCOMPARE(viewLines(part<TraceView>(o.c, "traceView")).size(), 2);
        o.c->clearTrace();
        QCOMPARE(part<TraceView>(o.c, "traceView")->lineCount(), 0);
    }

    void sendChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("serial");
        QTest::addColumn<QString>("simCommand");
        // For each row, the expected message box title and text joined by |; the title is empty
        // except in the no-answer row.
        QTest::addColumn<QString>("message"); // title|text
        QTest::newRow("empty") << "" << 0x0012AB35u << "" << "|error: empty string";
        QTest::newRow("odd") << "010" << 0x0012AB35u << "" << "|error: incorrect string";
        QTest::newRow("nothing selected") << "0101" << 0u << "" << "|Устройство не выбрано";
        // 494 hex digits, that is 247 bytes, are refused with the same message as an odd count of
        // digits.
        QTest::newRow("too long for one frame") << QString(2 * 247, u'A') << 0x0012AB35u << "" << "|error: incorrect string";
        // Only this row passes every check; the simulator is set silent for the device, so the
        // command goes out and the console reports that it failed.
        QTest::newRow("no answer") << "0101" << 0x0012AB35u << "silence 0012AB35 on" << "Ошибка|Команда не выполнена";
    }
    void sendChecks()
    {
        QFETCH(QString, text);
        QFETCH(quint32, serial);
        QFETCH(QString, simCommand);
        QFETCH(QString, message);
        Open o(sim->ports());
        scanAndOpen(o);
        // A serial of 0 selects entry -1, which leaves nothing selected for the nothing-selected
        // row.
        if (serial)
            QVERIFY(select(o.s, serial));
        else
            o.s.w()->deviceTree().select(-1);
        QCOMPARE(sim->command(QStringLiteral("clear")), QStringLiteral("ok"));
        if (!simCommand.isEmpty())
            QCOMPARE(sim->command(simCommand), QStringLiteral("ok"));
        typeAndSend(o.c, text);
        QCOMPARE(o.s.prompt.calls.size(), 1);
        QCOMPARE(o.s.prompt.calls[0].title + QLatin1Char('|') + o.s.prompt.calls[0].text, message);
        // Whether the checks fail or the device stays silent, the page area and Send are enabled
        // again afterwards.
        QVERIFY(pagesOf(o.s.w())->isEnabled());
        QVERIFY(part<QPushButton>(o.c, "Button2")->isEnabled());
        const bool sent = !simCommand.isEmpty();
        // A frame is received at 0x00A1B2C3 only in the row that has a simulator command, the one
        // whose text passes every check.
        QCOMPARE(sim->received(0x00A1B2C3).size(), sent ? 1 : 0);
    }

    void keepsTheNewestLines()
    {
        TraceView view;
        view.resize(400, 200);
        const int extra = 7;
        // Adds kMaxLines plus seven zero-padded six-digit numbers, so the oldest seven, 000000 to
        // 000006, must be dropped.
        for (int i = 0; i < TraceView::kMaxLines + extra; ++i)
            view.addTrace(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QString(), TraceDir::Rx);
        view.flush();
        QCOMPARE(view.lineCount(), TraceView::kMaxLines);
        QCOMPARE(view.log().plainText(0), QStringLiteral("RX[] 000007"));
        // The expected last line, 020006, is kMaxLines plus 6, so these checks hold only with
        // kMaxLines at 20000.
        QCOMPARE(view.log().plainText(TraceView::kMaxLines - 1), QStringLiteral("RX[] 020006"));
        // The view follows the newest line.
        QCOMPARE(view.firstVisibleLine() + view.visibleLines(), TraceView::kMaxLines);
        // The first visible line plus the visible count reaching the line count means the newest
        // line is on screen, and the scroll bar sits at its maximum.
        QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    }

    void linesArriveInBatches()
    {
        TraceView view;
        view.addTrace(QStringLiteral("FE01"), QStringLiteral("00C0FFEE"), TraceDir::Tx);
        view.addTrace(QStringLiteral("FE01FD0400C0FFEE04020000"), QStringLiteral("00C0FFEE"), TraceDir::Rx);
        // Both lines are gathered at first; QTRY then waits until a single update has shown both
        // of them.
        QCOMPARE(view.updates(), 0); // gathered, not shown yet
        QTRY_COMPARE(view.updates(), 1);
        QCOMPARE(view.lineCount(), 2);
        QCOMPARE(view.linesAdded(), 2);
    }

    void selectAndCopy()
    {
        TraceView view;
        view.resize(600, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (int i = 0; i < 5; ++i)
            view.addTrace(QStringLiteral("0%1").arg(i), QStringLiteral("L"), TraceDir::Tx);
        view.flush();
        const int h = view.viewport()->height() / view.visibleLines();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(10, h + h / 2));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 3 * h + h / 2));
        QCOMPARE(view.selectedText(), QStringLiteral("TX[L] 01\nTX[L] 02\nTX[L] 03\n"));
        // Ctrl+C copies the selection to the clipboard, and Ctrl+A then selects every line, which
        // is the whole trace text.
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), view.selectedText());
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(view.selectedText(), view.traceText());
        // Drawing styled lines, selected or not.
        QVERIFY(!view.grab().isNull());
    }

    void save()
    {
        Shell s(sim->ports());
        DebugConsole *c = s.app->debugConsole();
        part<TraceView>(c, "traceView")->addTrace(QStringLiteral("FE01"), QStringLiteral("00C0FFEE"), TraceDir::Tx);
        part<TraceView>(c, "traceView")->addTrace(QStringLiteral("FE01FD0400C0FFEE04020000"), QStringLiteral("00C0FFEE"), TraceDir::Rx);
        const QString path = s.dir.filePath(QStringLiteral("trace.txt"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // A longer file is already in place; the read-back must equal the trace exactly, so
            // the file must be replaced, not partly overwritten.
            old.write("old content that is longer than the new one ..........................................\n");
        }
        // The scripted prompt answers the save question with this path.
        s.prompt.files.enqueue(path);
        part<QPushButton>(c, "ButtonSave")->click();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QStringLiteral("TX[00C0FFEE] FE01\nRX[00C0FFEE] FE01FD0400C0FFEE04020000\n"));
        QCOMPARE(s.prompt.calls.size(), 1);
        QCOMPARE(s.prompt.calls[0].kind, QStringLiteral("save"));

        // A folder that does not exist: the error says so and nothing is written.
        const QString bad = s.dir.filePath(QStringLiteral("no/such/folder/trace.txt"));
        s.prompt.files.enqueue(bad);
        part<QPushButton>(c, "ButtonSave")->click();
        // This click brings two prompts: the save question and the error box.
        QCOMPARE(s.prompt.calls.size(), 3);
        QCOMPARE(s.prompt.calls.last().title, QStringLiteral("Ошибка"));
        QVERIFY2(s.prompt.lastText().startsWith(QStringLiteral("Не удалось сохранить трассировку в файл \"")),
                 qPrintable(s.prompt.lastText()));
        QVERIFY(!QFile::exists(bad));
        // Cancelled: nothing happens.
        part<QPushButton>(c, "ButtonSave")->click();
        // The queue of paths is empty now, so the save question is the only prompt and no error
        // follows it.
        QCOMPARE(s.prompt.calls.size(), 4);
    }
};

QTEST_MAIN(TestDebugConsole)
#include "tst_debugconsole.moc"
