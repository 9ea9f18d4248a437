// The wait dialog: elapsed and remaining times by the rate so far (driven by
// an injected clock), "Прервать", and closing only through stopWait.

#include "waitdialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace kesta;

namespace {

template <class T>
T *part(const WaitDialog &dlg, const char *name)
{
    return dlg.findChild<T *>(QLatin1String(name));
}

} // namespace

class TestWaitDialog : public QObject
{
    Q_OBJECT

private slots:
    void remaining_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<QString>("remaining");
        QTest::newRow("rate 4/s, 60 left") << 100 << 40 << 10 << "00:10" << "00:15";
        QTest::newRow("rate 0") << 100 << 3 << 10 << "00:10" << "???";
        QTest::newRow("first 4 seconds") << 100 << 40 << 4 << "00:04" << "???";
        QTest::newRow("5 s is enough") << 100 << 40 << 5 << "00:05" << "00:07";
        QTest::newRow("4 percent done") << 1000 << 40 << 10 << "00:10" << "???";
        QTest::newRow("5 percent done") << 1000 << 50 << 10 << "00:10" << "03:10";
        QTest::newRow("no end value") << 0 << 40 << 10 << "00:10" << "???";
        QTest::newRow("long run") << 10000 << 600 << 600 << "10:00" << "156:40";
    }
    void remaining()
    {
        QFETCH(int, max);
        QFETCH(int, position);
        QFETCH(int, seconds);
        QFETCH(QString, elapsed);
        QFETCH(QString, remaining);
        QWidget main;
        WaitDialog dlg;
        dlg.setMainWindow(&main);
        qint64 now = 1'000'000;
        dlg.setClock([&] { return now; });
        dlg.startWait(max, true);
        QCOMPARE(part<QLabel>(dlg, "Label3")->text(), QStringLiteral("00:00"));
        QCOMPARE(part<QLabel>(dlg, "Label5")->text(), QStringLiteral("???"));
        QVERIFY(part<QTimer>(dlg, "Timer1")->isActive());
        QCOMPARE(part<QTimer>(dlg, "Timer1")->interval(), 1000);
        now += seconds * 1000 + 999;
        part<QProgressBar>(dlg, "ProgressBar1")->setValue(position);
        dlg.onClockTick();
        QCOMPARE(part<QLabel>(dlg, "Label3")->text(), elapsed);
        QCOMPARE(part<QLabel>(dlg, "Label5")->text(), remaining);
        dlg.stopWait();
    }

    // Once shown, the remaining time keeps its last text while no estimate is possible.
    void remainingKeepsLastText()
    {
        WaitDialog dlg;
        qint64 now = 0;
        dlg.setClock([&] { return now; });
        dlg.startWait(100, false);
        now = 10'000;
        part<QProgressBar>(dlg, "ProgressBar1")->setValue(40);
        dlg.onClockTick();
        QCOMPARE(part<QLabel>(dlg, "Label5")->text(), QStringLiteral("00:15"));
        now = 100'000; // rate falls to 0
        dlg.onClockTick();
        QCOMPARE(part<QLabel>(dlg, "Label3")->text(), QStringLiteral("01:40"));
        QCOMPARE(part<QLabel>(dlg, "Label5")->text(), QStringLiteral("00:15"));
        dlg.stopWait();
    }

    void breakAndClose()
    {
        QWidget main;
        main.show();
        WaitDialog dlg;
        dlg.setMainWindow(&main);
        dlg.startWait(10, true);
        QVERIFY(dlg.isVisible());
        QVERIFY(!main.isEnabled());
        QVERIFY(!dlg.canClose());
        QVERIFY(!dlg.breakRequested());
        QVERIFY(part<QPushButton>(dlg, "Button1")->isEnabled());

        // Closing does not end it while the operation runs; Enter stops
        // nothing; Escape asks to stop as "Прервать" does, and the dialog
        // stays until the operation ends.
        QVERIFY(!dlg.close());
        part<QPushButton>(dlg, "Button1")->setFocus();
        QTest::keyClick(&dlg, Qt::Key_Return);
        QVERIFY(!dlg.breakRequested());
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.breakRequested());
        QVERIFY(!part<QPushButton>(dlg, "Button1")->isEnabled());
        dlg.stopWait();

        // "Прервать" clicked.
        dlg.startWait(10, true);
        QTest::mouseClick(part<QPushButton>(dlg, "Button1"), Qt::LeftButton);
        QVERIFY(dlg.breakRequested());
        QVERIFY(!part<QPushButton>(dlg, "Button1")->isEnabled());

        dlg.stopWait();
        QVERIFY(!dlg.isVisible());
        QVERIFY(main.isEnabled());
        QVERIFY(!part<QTimer>(dlg, "Timer1")->isActive());

        // "Прервать" disabled when the operation can't be broken; a new start clears the request.
        dlg.startWait(5, false);
        QVERIFY(!part<QPushButton>(dlg, "Button1")->isEnabled());
        QVERIFY(!dlg.breakRequested());
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.breakRequested());
        QVERIFY(dlg.isVisible());
        QCOMPARE(part<QProgressBar>(dlg, "ProgressBar1")->maximum(), 5);
        QCOMPARE(part<QProgressBar>(dlg, "ProgressBar1")->value(), 0);
        dlg.stopWait();
        dlg.stopWait(); // not showing: nothing happens
        QVERIFY(main.isEnabled());
    }

    // The device waited for stands under the text, asked at every start; the
    // line is hidden while no device is named.
    void namesTheDevice()
    {
        WaitDialog dlg;
        QString target = QStringLiteral("Устройство \"Ворота\" (0012AB38)");
        dlg.setTargetSource([&] { return target; });
        dlg.startWait(10, true);
        QCOMPARE(part<QLabel>(dlg, "targetLabel")->text(), target);
        QVERIFY(part<QLabel>(dlg, "targetLabel")->isVisible());
        const QLabel *title = nullptr;
        for (const QLabel *l : dlg.findChildren<QLabel *>())
            if (l->text() == QStringLiteral("Подождите, операция выполняется"))
                title = l;
        QVERIFY(title);
        QVERIFY(title->geometry().bottom() < part<QLabel>(dlg, "targetLabel")->geometry().top());
        // The whole name fits.
        QVERIFY(part<QLabel>(dlg, "targetLabel")->width() >= part<QLabel>(dlg, "targetLabel")->fontMetrics().horizontalAdvance(target));
        dlg.stopWait();
        target.clear();
        dlg.startWait(10, true);
        QVERIFY(!part<QLabel>(dlg, "targetLabel")->isVisible());
        dlg.stopWait();
    }
};

QTEST_MAIN(TestWaitDialog)
#include "tst_waitdialog.moc"
