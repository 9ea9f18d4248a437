// Event texts for every code the devices send, for door controllers and for
// radio and barrier controllers (which speak of vehicles).

#include "eventtext.h"

#include <QTest>

using namespace kesta;

class TestEventText : public QObject
{
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void splitCodeMatchesText();
    void storedTextsShown();
};

// Each row gives an event code and the expected text for door controllers and for type 261; both
// repeats the text in both columns, and pair gives each its own.
void TestEventText::text_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("door");  // any type but 261
    QTest::addColumn<QString>("radio"); // type 261

    const auto both = [](const char *name, const char *code, const QString &text) {
        QTest::newRow(name) << QString::fromLatin1(code) << text << text;
    };
    const auto pair = [](const char *name, const char *code, const QString &door, const QString &radio) {
        QTest::newRow(name) << QString::fromLatin1(code) << door << radio;
    };

    // Class 0.
    both("0/0", "0000", "неизвестное событие");
    both("0/1", "0100", "нажата кнопка");
    both("0/2", "0200", "взлом");
    both("0/3", "0300", "пожарная тревога");
    pair("0/4", "0400", "проход", "проезд");
    pair("0/5", "0500", "вход", "въезд");
    pair("0/6", "0600", "выход", "выезд");
    pair("0/7", "0700", "вход по пульту", "въезд по пульту");
    pair("0/8", "0800", "выход по пульту", "выезд по пульту");
    pair("0/9", "0900", "нажата кнопка «вход»", "нажата кнопка «въезд»");
    pair("0/10", "0A00", "нажата кнопка «выход»", "нажата кнопка «выезд»");
    both("0/11 unlisted", "0B00", "неизвестное событие");
    both("0/10h unlisted", "1000", "неизвестное событие");
    both("0/20h unlisted", "2000", "неизвестное событие");
    both("0/FFh unlisted", "FF00", "неизвестное событие");
    // Fob buttons: bits 0..3 of the number, in ascending order.
    const char *buttons[] = {"1", "2", "1, 2", "3", "1, 3", "2, 3", "1, 2, 3", "4",
                             "1, 4", "2, 4", "1, 2, 4", "3, 4", "1, 3, 4", "2, 3, 4", "1, 2, 3, 4"};
    // The low four bits of n are the pressed buttons, and n - 0x11 indexes the table. For example,
    // 0x13 gives code "1300", bits 0011 and "1, 2".
    for (int n = 0x11; n <= 0x1F; ++n) {
        const QByteArray name = "fob " + QByteArray::number(n, 16);
        const QByteArray code = QByteArray::number(n, 16).toUpper() + "00";
        both(name.constData(), code.constData(),
             QStringLiteral("принят брелок – кнопки: ") + QLatin1String(buttons[n - 0x11]));
    }

    // Classes 1 and 2: the reader's number, then the ending.
    struct Ending { int n; QString door; QString radio; };
    // An empty radio text means type 261 shows the same text as door controllers.
    const QList<Ending> endings = {
        {1, ": неизвестный ключ", {}},
        {2, ": доступ разрешен", {}},
        {3, ": системная карта «контроль»", {}},
        {4, ": системная карта «открыто»", {}},
        {5, ": системная карта «закрыто»", {}},
        {6, ": системная карта «контроль/открыто»", {}},
        {7, ": системная карта «контроль/зарыто»", {}},
        {8, ": мастер-карта", {}},
        {9, ": вход", ": въезд"},
        {10, ": выход", ": выезд"},
        {11, ": поднесена карта", {}},
        {12, ": ошибка CRC Wiegand", {}},
        {13, ": ошибка CRC Dallas", {}},
        {14, ": неизвестный брелок", {}},
        {15, ": доступ разрешен (брелок)", {}},
        {16, ": мастер-брелок", {}},
        {17, ": брелок принят", {}},
        {18, ": зафиксирована копия брелока", {}},
        {19, ": системный брелок", {}},
    };
    for (int reader = 1; reader <= 2; ++reader) {
        for (const Ending &e : endings) {
            const QByteArray name = "reader " + QByteArray::number(reader) + "/" + QByteArray::number(e.n);
            // The number is two hex digits and the reader two decimal digits, which are the same
            // as hex for readers 1 and 2. For example, reader 2 with ending 11 gives "0B02".
            const QString code = QStringLiteral("%1%2").arg(e.n, 2, 16, QLatin1Char('0')).arg(reader, 2, 10, QLatin1Char('0')).toUpper();
            const QString prefix = QStringLiteral("сч.") + QString::number(reader);
            QTest::newRow(name.constData()) << code << prefix + e.door << prefix + (e.radio.isEmpty() ? e.door : e.radio);
        }
        // Numbers 0 and 0x14 fall outside the 1 to 19 that have texts.
        both(reader == 1 ? "reader 1/0" : "reader 2/0", reader == 1 ? "0001" : "0002", "неизвестное событие");
        both(reader == 1 ? "reader 1/20" : "reader 2/20", reader == 1 ? "1401" : "1402", "неизвестное событие");
    }

    // Class 3: radio fob events without reader number, numbers 14..19 only.
    for (const Ending &e : endings) {
        const QByteArray name = "class 3/" + QByteArray::number(e.n);
        const QString code = QStringLiteral("%1").arg(e.n, 2, 16, QLatin1Char('0')).toUpper() + QStringLiteral("03");
        // mid(2) drops the leading ": ", since class 3 has no reader prefix. For example, ending
        // 14 gives "неизвестный брелок", and endings below 14 are unknown.
        const QString text = e.n >= 14 ? e.door.mid(2) : QStringLiteral("неизвестное событие");
        QTest::newRow(name.constData()) << code << text << text;
    }

    // Classes 10, 11, 12 and 14 hex.
    both("mode 1", "0110", "включён");
    both("mode 2", "0210", "переведён в режим контроль");
    both("mode 3", "0310", "переведён в режим открыт");
    both("mode 4", "0410", "переведён в режим закрыт");
    both("mode 5", "0510", "режим не изменился");
    both("mode 6", "0610", "неизвестное событие");
    both("memory 1", "0111", "записана мастер-карта");
    both("memory 2", "0211", "записана обычная карта");
    both("memory 3", "0311", "записан мастер-брелок");
    both("memory 4", "0411", "записан обычный брелок");
    both("memory 5", "0511", "удалён обычный брелок");
    both("memory 0", "0011", "неизвестное событие");
    both("temperature 1", "0112", "Tlimit1<=To<Tlimit2");
    both("temperature 2 (trailing blank)", "0212", "Tlimit2<=To<=Tlimit3 ");
    both("temperature 3", "0312", "To<Tlimit1 или To>Tlimit3");
    both("temperature 4", "0412", "неизвестное событие");
    both("contact 1", "0114", "геркон замкнут на землю");
    both("contact 2", "0214", "геркон «свободен»");
    both("contact 3", "0314", "неизвестное событие");

    // Other classes and malformed codes.
    both("class 4", "0104", "неизвестное событие");
    both("class 13 hex", "0113", "неизвестное событие");
    both("class 15 hex", "0115", "неизвестное событие");
    // A class byte of 0A is decimal 10, which has no texts of its own.
    both("class 0x0A is not 10 hex", "010A", "неизвестное событие");
    both("empty code", "", "неизвестное событие");
    pair("lower case", "0a00", "нажата кнопка «выход»", "нажата кнопка «выезд»");
    both("not hex", "ZZ00", "неизвестное событие");
    // A one-byte code is read as the number with class 0, so "02" gives the same text as "0200".
    both("one byte", "02", "взлом");
}

// Only type 261 gets the vehicle wording; types 0, 260 and 262 all get the door text.
void TestEventText::text()
{
    QFETCH(QString, code);
    QFETCH(QString, door);
    QFETCH(QString, radio);
    QCOMPARE(eventtext(code, 260), door);
    QCOMPARE(eventtext(code, 0), door);
    QCOMPARE(eventtext(code, 262), door);
    QCOMPARE(eventtext(code, 261), radio);
}

// Checks all 65536 number and class pairs. The flag true must match the type 261 text and false
// the text of another type, and no pair may give an empty text. The codes here are built in lower
// case, which the "lower case" row shows is accepted.
void TestEventText::splitCodeMatchesText()
{
    for (int cls = 0; cls < 256; ++cls)
        for (int number = 0; number < 256; ++number) {
            const QString code = QStringLiteral("%1%2").arg(number, 2, 16, QLatin1Char('0')).arg(cls, 2, 16, QLatin1Char('0'));
            QCOMPARE(eventtext(number, cls, true), eventtext(code, 261));
            QCOMPARE(eventtext(number, cls, false), eventtext(code, 259));
            QVERIFY(!eventtext(number, cls, false).isEmpty());
        }
}

// What the events table and the terminal show of a stored row: an event text
// in the interface language, a controller's name with its control
// characters made visible.
void TestEventText::storedTextsShown()
{
    // Plain text stays as it is, while ESC, BEL and CR are replaced by their visible
    // control-picture signs.
    QCOMPARE(shownEventText(QStringLiteral("взлом")), QStringLiteral("взлом"));
    QCOMPARE(shownEventText(QStringLiteral("x\x1b[2J")), QStringLiteral("x␛[2J"));
    QCOMPARE(shownController(QStringLiteral("Вход\x1b]0;x\x07")), QStringLiteral("Вход␛]0;x␇"));
    QCOMPARE(shownController(QStringLiteral("Вход\r ТД2")), QStringLiteral("Вход␍ ТД2"));
}

// No application object is created, since these tests use no widgets, clipboard or event loop.
QTEST_APPLESS_MAIN(TestEventText)
#include "tst_eventtext.moc"
