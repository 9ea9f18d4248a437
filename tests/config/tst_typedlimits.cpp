// Numbers typed into the configuration pages past a field's limits: the
// field shows the nearest limit at once (above the maximum) or when it is
// left (below the minimum), and the record written to the simulated device
// carries that value. Every kind of number field of the pages is covered:
// the converter's counts, the radio page's times and the door page's number
// and time.

#include "configpage.h"
#include "configpagefixture.h"
#include "pagedriver.h"
#include "converterpageview.h"
#include "doorpageview.h"
#include "radiopageview.h"
#include "simharness.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTest>

using namespace kesta;

namespace {

const quint32 kConv = 0x00C0FFEE;
const quint32 kRadio = 0x0012AB38;
const quint32 kDoor = 0x0012AB35;

// "Wiegand заданной длины без CRC", L = 26: N at most 26, S at most 25.
const QString kConverterRecord =
    QStringLiteral("0101021A0200001A01") + QString(48, QLatin1Char('0'));

} // namespace

class TestTypedLimits : public QObject
{
    Q_OBJECT
private slots:
    void typedPastTheLimit_data();
    void typedPastTheLimit();
};

void TestTypedLimits::typedPastTheLimit_data()
{
    QTest::addColumn<quint32>("device");
    QTest::addColumn<int>("radioFormat"); // -1: not a radio controller
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownWhileTyping");
    QTest::addColumn<QString>("shownAfterEnter");
    QTest::addColumn<int>("recordAt"); // hex characters into the record
    QTest::addColumn<QString>("recordPart");

    // Converter: N (byte 8), L (byte 4).
    QTest::newRow("converter N 30, maximum 26")
        << kConv << -1 << "AdvSpinEdit4" << "30" << "26" << "26" << 14 << "1A";
    QTest::newRow("converter L 99, maximum 66")
        << kConv << -1 << "AdvSpinEdit2" << "99" << "66" << "66" << 6 << "42";
    QTest::newRow("converter L 3, minimum 24, on leaving")
        << kConv << -1 << "AdvSpinEdit2" << "3" << "3" << "24" << 6 << "18";
    // Radio controller: the barrier's opening pulse (bytes 5-8) and a relay's
    // pulse length (bytes 5-8), in tenths of a second.
    QTest::newRow("radio time 700 s, maximum 600.0")
        << kRadio << 2 << "barrier1_open_time" << "700" << "600.0" << "600.0" << 8 << "70170000";
    QTest::newRow("radio relay time 1234 s stops at 600.0")
        << kRadio << 0 << "relay1_time" << "1234" << "600.0" << "600.0" << 8 << "70170000";
    QTest::newRow("radio time typed with a comma")
        << kRadio << 2 << "barrier1_open_time" << "59,9" << "59,9" << "59.9" << 8 << "57020000";
    // Door controller: the fire group (byte 22) and the lock pulse (bytes 13-16).
    QTest::newRow("door fire group 300, maximum 255")
        << kDoor << -1 << "AdvSpinEdit1" << "300" << "255" << "255" << 42 << "FF";
    QTest::newRow("door pulse 6001 s stops at 600.0")
        << kDoor << -1 << "ASpinEdit3" << "6001" << "600.0" << "600.0" << 24 << "70170000";
}

void TestTypedLimits::typedPastTheLimit()
{
    QFETCH(quint32, device);
    QFETCH(int, radioFormat);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shownWhileTyping);
    QFETCH(QString, shownAfterEnter);
    QFETCH(int, recordAt);
    QFETCH(QString, recordPart);

    test::ConfigPageFixture fx(sim::SimHarness::demoSite());
    QVERIFY(fx.start());
    fx.window.show();
    if (device == kConv)
        QVERIFY(fx.sim.command(QStringLiteral("set 00C0FFEE record=") + kConverterRecord).startsWith(QLatin1String("ok")));
    QVERIFY(fx.select(device));
    fx.page->readConfiguration();
    if (radioFormat >= 0) {
        auto *formats = test::widgetNamed<QComboBox>(fx.page, QStringLiteral("ComboBox30"));
        formats->setCurrentIndex(radioFormat);
        emit formats->activated(radioFormat);
    }
    QSpinBox *box = fx.page->findChild<QSpinBox *>(field);
    QVERIFY(box);
    QVERIFY(box->isEnabled());
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, typed);
    // No keystroke lost: what was typed past the limit shows as the limit.
    QCOMPARE(box->text(), shownWhileTyping);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), shownAfterEnter);

    fx.sim.clearReceived();
    fx.write();
    QCOMPARE(fx.prompt.calls.size(), 1); // the write's question only
    QCOMPARE(fx.record(device).mid(recordAt, recordPart.size()), recordPart);
}

QTEST_MAIN(TestTypedLimits)
#include "tst_typedlimits.moc"
