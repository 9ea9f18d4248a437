// System message log: line format, colours, the limit and the note of the
// lines that went, the view's drawing, scrolling and copying.

#include "syseventview.h"
#include "syslogmodel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QtTest>

using namespace kesta;

namespace {

// A log in a strip of 300 x 103 pixels, on screen.
struct ShownLog
{
    // The model is attached before the first resize and show, so the view is never shown without a
    // log; each test using this still waits for the window to be exposed before it reads any
    // geometry.
    ShownLog()
    {
        v.setLog(&m);
        v.resize(300, 103);
        v.show();
    }
    // Members are destroyed in reverse order, so v goes before m and the view never outlives the
    // model it points to.
    SysLogModel m;
    SysEventView v;
};

} // namespace

// Each slot builds its own model and, where needed, its own view, so no state carries over between
// tests or data rows.
class TestSysLog : public QObject
{
    Q_OBJECT

private slots:
    // Read together, the rows fix the stamp format: day and month have two digits, the hour has
    // none added, and exactly midnight drops the time. One millisecond later, the stamp shows
    // "0:00:00" again.
    void stamp_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("line");
        QTest::newRow("morning") << QDateTime(QDate(2025, 12, 13), QTime(9, 5, 41))
                                 << "[13.12.2025 9:05:41] Программа запущена";
        QTest::newRow("afternoon") << QDateTime(QDate(2025, 1, 2), QTime(17, 30, 0))
                                   << "[02.01.2025 17:30:00] Программа запущена";
        QTest::newRow("midnight") << QDateTime(QDate(2025, 12, 14), QTime(0, 0, 0))
                                  << "[14.12.2025] Программа запущена";
        QTest::newRow("just after midnight") << QDateTime(QDate(2025, 12, 14), QTime(0, 0, 0, 1))
                                             << "[14.12.2025 0:00:00] Программа запущена";
        QTest::newRow("one second past") << QDateTime(QDate(2025, 12, 14), QTime(0, 0, 1))
                                         << "[14.12.2025 0:00:01] Программа запущена";
    }
    void stamp()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, line);
        SysLogModel m;
        // A fixed clock makes the stamp depend only on the data row and not on when the test runs.
        m.setClock([when] { return when; });
        // The spy checks that one addLine inserts exactly one row, with no extra note row or
        // reset.
        QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
        m.addLine(QStringLiteral("Программа запущена"), SysColor::White);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.data(m.index(0), Qt::DisplayRole).toString(), line);
    }

    // White lines get a white background and Warning lines light red with black text. Row 5 of a
    // two-row model must give an invalid QVariant rather than a colour.
    void colours()
    {
        SysLogModel m;
        m.addLine(QStringLiteral("a"), SysColor::White);
        m.addLine(QStringLiteral("b"), SysColor::Warning);
        QCOMPARE(m.data(m.index(0), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
        QCOMPARE(m.data(m.index(1), Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xB9, 0xB9));
        QCOMPARE(m.data(m.index(1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        QCOMPARE(m.lineColour(1), SysColor::Warning);
        QVERIFY(!m.data(m.index(5), Qt::DisplayRole).isValid());
    }

    // A selected warning line keeps its light red background.
    void selectionNotHighlighted()
    {
        SysLogModel m;
        SysEventView v;
        v.setLog(&m);
        v.resize(400, 103);
        m.addLine(QStringLiteral("warn"), SysColor::Warning);
        m.addLine(QStringLiteral("plain"), SysColor::White);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // Rows are laid out at the model's fixed line height, so visualRect heights below can be
        // compared to kLineHeight.
        QCOMPARE(v.sizeHintForRow(0), SysEventView::kLineHeight);

        // Selecting row 0 must not repaint it in the style's highlight. The pixel near its right
        // edge at the vertical centre must still be the warning colour, and the unselected row
        // stays white.
        v.setCurrentIndex(m.index(0));
        QVERIFY(v.selectionModel()->isSelected(m.index(0)));
        const QImage img = v.viewport()->grab().toImage();
        const QRect r0 = v.visualRect(m.index(0));
        const QRect r1 = v.visualRect(m.index(1));
        QCOMPARE(r0.height(), SysEventView::kLineHeight);
        QCOMPARE(QColor(img.pixel(r0.right() - 3, r0.center().y())), QColor(0xFF, 0xB9, 0xB9));
        QCOMPARE(QColor(img.pixel(r1.right() - 3, r1.center().y())), QColor(Qt::white));
    }

    // With 200 lines in a 103-pixel strip, the view must have scrolled to the bottom.
    void scrollsToNewest()
    {
        ShownLog log;
        QVERIFY(QTest::qWaitForWindowExposed(&log.v));
        SysLogModel &m = log.m;
        SysEventView &v = log.v;
        for (int i = 0; i < 200; ++i)
            m.addLine(QStringLiteral("line %1").arg(i), SysColor::White);
        // This lets the view handle pending layout and scroll work before its geometry is read.
        QCoreApplication::processEvents();
        const QRect last = v.visualRect(m.index(199));
        QVERIFY(v.viewport()->rect().contains(last));
        QCOMPARE(v.verticalScrollBar()->value(), v.verticalScrollBar()->maximum());
    }

    // A line wider than the strip: its tooltip is the whole line, and the
    // strip scrolls sideways far enough to show its end, also when shorter
    // lines come after it.
    void longLinesShowWhole()
    {
        ShownLog log;
        QVERIFY(QTest::qWaitForWindowExposed(&log.v));
        SysLogModel &m = log.m;
        SysEventView &v = log.v;
        m.addLine(QStringLiteral("short"), SysColor::White);
        const QString text = QStringLiteral("Добавлено новых ключей в таблицу: 1250, изменено ключей: 17, "
                                            "пропущено строк файла: 3");
        m.addLine(text, SysColor::White);
        m.addLine(QStringLiteral("short again"), SysColor::White);
        // lineText includes the time stamp, so the tooltip must match the stamped line, not the
        // bare text that was added.
        const QString whole = m.lineText(1);
        QCOMPARE(v.model()->index(1, 0).data(Qt::ToolTipRole).toString(), whole);
        // The horizontal scrollbar maximum plus the viewport width is the content width the user
        // can scroll over. It must reach the width of the whole stamped line in the view's font.
        const int needed = v.fontMetrics().horizontalAdvance(whole);
        QVERIFY(needed > v.viewport()->width());
        // This polls because the width may be updated later; the message shows how far the strip
        // scrolls against what is needed.
        QTRY_VERIFY2(v.horizontalScrollBar()->maximum() + v.viewport()->width() >= needed,
                     qPrintable(QStringLiteral("scrolls to %1 of %2 px")
                                    .arg(v.horizontalScrollBar()->maximum() + v.viewport()->width())
                                    .arg(needed)));
        // The short lines that follow keep the width.
        for (int i = 0; i < 20; ++i)
            m.addLine(QStringLiteral("line %1").arg(i), SysColor::White);
        QCoreApplication::processEvents();
        // The wait gives any deferred relayout after the short lines a chance to shrink the width,
        // which the next check must not see.
        QTest::qWait(50);
        QVERIFY(v.horizontalScrollBar()->maximum() + v.viewport()->width() >= needed);
    }

    // A line longer than the others but narrower than the strip is drawn
    // whole, however short the lines around it.
    void fittingLineDrawnWhole()
    {
        ShownLog log;
        // Widening to 600 pixels lets the long line fit inside the viewport, so any clipping can
        // only come from the view.
        log.v.resize(600, 103);
        QVERIFY(QTest::qWaitForWindowExposed(&log.v));
        log.m.addLine(QStringLiteral("a"), SysColor::White);
        log.m.addLine(QStringLiteral("Устройство s/n:0012AB34 (fw: 1.02) подключено"), SysColor::Warning);
        log.m.addLine(QStringLiteral("b"), SysColor::White);
        QTest::qWait(50);
        const QString whole = log.m.lineText(1);
        const int end = log.v.fontMetrics().horizontalAdvance(whole);
        // Ink is counted only from 10 pixels past the end of the shorter following line to the
        // long line's end. Dark pixels there mean row 1 is not cut to its neighbours' width.
        const int start = log.v.fontMetrics().horizontalAdvance(log.m.lineText(2)) + 10;
        // This makes sure the line ends at least 10 pixels inside the viewport.
        QVERIFY(end < log.v.viewport()->width() - 10);
        const QImage img = log.v.viewport()->grab().toImage();
        const QRect row = log.v.visualRect(log.m.index(1));
        int inked = 0;
        for (int x = start; x < end; ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                if (qGray(img.pixel(x, y)) < 100)
                    ++inked;
        // More than 20 pixels with gray below 100 are taken to be drawn text.
        QVERIFY2(inked > 20, qPrintable(QStringLiteral("%1 dark pixels").arg(inked)));
        // The colour runs to the strip's edge.
        QCOMPARE(QColor(img.pixel(log.v.viewport()->width() - 3, row.center().y())),
                 SysLogModel::toColor(SysColor::Warning));
    }

    // Past its limit the log keeps the newest lines; the first row says how
    // many went. The model's signals stay consistent on every path (the
    // tester fails the test on the first one that is not).
    void limit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("lowerTo"); // 0: the limit stays
        QTest::addColumn<int>("dropped");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("under the limit") << 5 << 3 << 0 << 0 << "line 0";
        QTest::newRow("at the limit") << 3 << 3 << 0 << 0 << "line 0";
        QTest::newRow("one over") << 3 << 4 << 0 << 1 << "line 1";
        QTest::newRow("far over") << 3 << 1000 << 0 << 997 << "line 997";
        QTest::newRow("one line kept") << 1 << 5 << 0 << 4 << "line 4";
        QTest::newRow("limit lowered") << 100 << 10 << 4 << 6 << "line 6";
        QTest::newRow("lowered past the note") << 4 << 10 << 2 << 8 << "line 8";
    }
    void limit()
    {
        QFETCH(int, limit);
        QFETCH(int, added);
        QFETCH(int, lowerTo);
        QFETCH(int, dropped);
        QFETCH(QString, firstLine);
        SysLogModel m;
        // The tester follows every insert and remove signal the model emits and fails the running
        // test on the first inconsistency.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setClock([] { return QDateTime(QDate(2025, 12, 13), QTime(9, 5, 41)); });
        m.setLimit(limit);
        for (int i = 0; i < added; ++i)
            m.addLine(QStringLiteral("line %1").arg(i), i % 2 ? SysColor::Warning : SysColor::White);
        if (lowerTo)
            m.setLimit(lowerTo);
        // limit() is read after any lowering. For "one over", 3 of 4 lines are kept, and rowCount
        // is 4 with the note.
        const int kept = std::min(added, m.limit());
        QCOMPARE(m.dropped(), qint64(dropped));
        QCOMPARE(m.rowCount(), kept + (dropped ? 1 : 0));
        // When anything was dropped, row 0 is the note and the oldest kept line moves to row 1.
        const int first = dropped ? 1 : 0;
        QCOMPARE(m.lineText(first), QStringLiteral("[13.12.2025 9:05:41] ") + firstLine);
        QCOMPARE(m.lineText(m.rowCount() - 1), QStringLiteral("[13.12.2025 9:05:41] line %1").arg(added - 1));
        QCOMPARE(m.lineColour(m.rowCount() - 1), (added - 1) % 2 ? SysColor::Warning : SysColor::White);
        if (dropped) {
            // The note gives the total dropped and the current limit, for example 6 and 4 for
            // "limit lowered", and is always White.
            QCOMPARE(m.lineText(0), QStringLiteral("Старые сообщения удалены: %1 (журнал хранит последние %2)")
                                        .arg(dropped)
                                        .arg(m.limit()));
            QCOMPARE(m.lineColour(0), SysColor::White);
        }
    }

    // A log at its limit still follows the newest line, and its strip
    // scrolls over no more than the lines kept.
    void viewFollowsALogAtItsLimit()
    {
        ShownLog log;
        // The limit is set before any line arrives. After 500 lines, 50 are kept plus the note,
        // giving 51 rows.
        log.m.setLimit(50);
        QVERIFY(QTest::qWaitForWindowExposed(&log.v));
        for (int i = 0; i < 500; ++i)
            log.m.addLine(QStringLiteral("line %1").arg(i), SysColor::White);
        QCoreApplication::processEvents();
        QCOMPARE(log.m.rowCount(), 51);
        QScrollBar *bar = log.v.verticalScrollBar();
        QCOMPARE(bar->value(), bar->maximum());
        // The vertical range stays below the 51 rows kept, so the 450 dropped lines leave no
        // scroll space behind.
        QVERIFY(bar->maximum() < 51);
        const QModelIndex newest = log.m.index(50);
        QVERIFY(log.v.viewport()->rect().contains(log.v.visualRect(newest)));
        // Hit-testing the newest row's centre must return that row, so the view's geometry agrees
        // with the model after removals at the top.
        QCOMPARE(log.v.indexAt(log.v.visualRect(newest).center()), newest);
        QVERIFY(log.m.lineText(50).endsWith(QStringLiteral("line 499")));
    }

    void copy()
    {
        SysLogModel m;
        m.setClock([] { return QDateTime(QDate(2025, 12, 13), QTime(9, 5, 41)); });
        SysEventView v;
        v.setLog(&m);
        m.addLine(QStringLiteral("first"), SysColor::White);
        m.addLine(QStringLiteral("second"), SysColor::Warning);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));

        QClipboard *cb = QApplication::clipboard();
        // Seeding the clipboard shows whether any action wrote to it.
        cb->setText(QStringLiteral("untouched"));
        // Nothing selected: neither Ctrl+C nor a double-click copies anything.
        v.selectionModel()->clearSelection();
        QTest::keyClick(&v, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(cb->text(), QStringLiteral("untouched"));
        // With nothing selected, copySelected reports failure instead of copying an empty string.
        QVERIFY(!v.copySelected());

        // Making row 1 current selects it, so Ctrl+C copies its full stamped text.
        v.setCurrentIndex(m.index(1));
        QTest::keyClick(&v, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(cb->text(), QStringLiteral("[13.12.2025 9:05:41] second"));

        const QPoint p = v.visualRect(m.index(0)).center();
        // The single click selects row 0 first; the double-click then replaces the clipboard with
        // that row's stamped line.
        QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(cb->text(), QStringLiteral("[13.12.2025 9:05:41] first"));
    }
};

// This creates the application object and runs every private slot, calling each _data function
// before its test.
QTEST_MAIN(TestSysLog)
#include "tst_syslog.moc"
