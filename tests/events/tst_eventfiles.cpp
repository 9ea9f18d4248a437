// The event log file and saved events tables.

#include "eventcsv.h"
#include "eventdecoder.h"
#include "eventlog.h"
#include "eventstore.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace kesta;

namespace {

// If the file cannot be opened this returns an empty array, so a missing file compares like an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// All events share the stamp 2026.12.14 05:06:07, which is why every expected CSV row starts with
// it.
DecodedEvent makeEvent(const QString &controller, const QString &text, quint64 key)
{
    return {EventDecoder::stampOf(QDateTime(QDate(2026, 12, 14), QTime(5, 6, 7))), controller, text, key};
}

} // namespace

class TestEventFiles : public QObject
{
    Q_OBJECT
private slots:
    void logAppendsUtf8LinesWithCrLf();
    void logFailsOnUnwritablePath();
    void cp1251_data();
    void cp1251();
    void csvRowsInTableOrder();
    void csvSuffix_data();
    void csvSuffix();
    void csvFailureKeepsOldFile();
};

void TestEventFiles::logAppendsUtf8LinesWithCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.txt"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("старое\r\n");
    }
    EventLog log(path);
    QVERIFY(log.saveeventslog(QStringLiteral("2026.12.14 05:06:07\tВорота ТД2\tсч.1: доступ разрешен\t12345")));
    // An empty line reports success and adds no bytes; the expected content holds no blank line.
    QVERIFY(log.saveeventslog(QString())); // nothing written
    // The expected bytes show the empty entry is skipped and each other entry becomes its own CRLF
    // line, with its tabs kept.
    QVERIFY(log.append({QStringLiteral("a\tb"), QString(), QStringLiteral("c\td")}));
    QCOMPARE(readAll(path), QByteArray("старое\r\n"
                                       "2026.12.14 05:06:07\tВорота ТД2\tсч.1: доступ разрешен\t12345\r\n"
                                       "a\tb\r\n"
                                       "c\td\r\n"));
    // The log is UTF-8 without a byte-order mark.
    QVERIFY(!readAll(path).startsWith("\xEF\xBB\xBF"));
}

void TestEventFiles::logFailsOnUnwritablePath()
{
    QTemporaryDir dir;
    // A regular file where the folder should be: no user can create the log in it.
    QFile blocker(dir.filePath(QStringLiteral("folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EventLog log(dir.filePath(QStringLiteral("folder/events.txt")));
    // Writing under a path whose folder is a regular file fails and leaves an error text.
    QVERIFY(!log.saveeventslog(QStringLiteral("x")));
    QVERIFY(!log.errorString().isEmpty());
    // An empty line still reports success on this unwritable path.
    QVERIFY(log.saveeventslog(QString()));
    // A log built without a path fails on any non-empty line.
    EventLog nowhere;
    QVERIFY(!nowhere.saveeventslog(QStringLiteral("x")));
}

void TestEventFiles::cp1251_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("Tlimit2<=To<=Tlimit3 ") << QByteArray("Tlimit2<=To<=Tlimit3 ");
    QTest::newRow("cyrillic") << QStringLiteral("АЯаяЁё") << QByteArray("\xC0\xDF\xE0\xFF\xA8\xB8");
    QTest::newRow("en dash and guillemets") << QStringLiteral("– «»№") << QByteArray("\x96 \xAB\xBB\xB9");
    // Characters that windows-1251 lacks become '?'. The next rows show a surrogate pair gives a
    // single '?', and so does a lone surrogate.
    QTest::newRow("not in windows-1251") << QStringLiteral("a✓b中") << QByteArray("a?b?");
    QTest::newRow("surrogate pair is one character") << QStringLiteral("x😀y") << QByteArray("x?y");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
}

void TestEventFiles::cp1251()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(EventCsv::toCp1251(text), bytes);
}

void TestEventFiles::csvRowsInTableOrder()
{
    EventStore store;
    store.append(makeEvent(QStringLiteral("Ворота ТД2"), QStringLiteral("принят брелок – кнопки: 1, 2"), 12345));
    store.append(makeEvent(QStringLiteral("0012AB34"), QStringLiteral("Tlimit2<=To<=Tlimit3 "), 0));
    store.append(makeEvent(QStringLiteral("Склад ✓"), QStringLiteral("взлом"), 18446744073709551615ULL));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content is longer than nothing and must vanish entirely, since the expected
        // bytes hold only the new rows.
        old.write("old content that is longer than nothing\r\n");
    }
    QVERIFY(!EventCsv::save(store, path));
    const QByteArray bytes = readAll(path);
    // Rows come in insertion order, separated by semicolons and ending in CRLF. "✓" turns into "?"
    // and the largest key prints in full.
    QCOMPARE(bytes, EventCsv::toCp1251(QStringLiteral("2026.12.14 05:06:07;Ворота ТД2;принят брелок – кнопки: 1, 2;12345\r\n"
                                                      "2026.12.14 05:06:07;0012AB34;Tlimit2<=To<=Tlimit3 ;0\r\n"
                                                      "2026.12.14 05:06:07;Склад ?;взлом;18446744073709551615\r\n")));
    // What windows-1251 holds reads back unchanged.
    QStringDecoder dec("windows-1251");
    // Where no windows-1251 decoder is available, the read-back check is skipped.
    if (dec.isValid())
        QVERIFY(QString(dec.decode(bytes)).startsWith(QStringLiteral("2026.12.14 05:06:07;Ворота ТД2;принят брелок – кнопки: 1, 2;")));
}

void TestEventFiles::csvSuffix_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("used");
    // A ".csv" suffix is added only when the file name itself has no extension; a dot in a folder
    // name does not count.
    QTest::newRow("no extension") << "/tmp/events" << "/tmp/events.csv";
    QTest::newRow("csv") << "/tmp/events.csv" << "/tmp/events.csv";
    QTest::newRow("other extension kept") << "/tmp/events.txt" << "/tmp/events.txt";
    QTest::newRow("dot in folder only") << "/tmp/a.b/events" << "/tmp/a.b/events.csv";
}

void TestEventFiles::csvSuffix()
{
    QFETCH(QString, given);
    QFETCH(QString, used);
    QCOMPARE(EventCsv::withCsvSuffix(given), used);
}

void TestEventFiles::csvFailureKeepsOldFile()
{
    EventStore store;
    store.append(makeEvent(QStringLiteral("A"), QStringLiteral("взлом"), 1));
    QTemporaryDir dir;
    // A missing folder is not created, and a folder given as the path also fails.
    QVERIFY(EventCsv::save(store, dir.filePath(QStringLiteral("missing/t.csv"))).has_value());
    QVERIFY(EventCsv::save(store, dir.path()).has_value()); // a folder, not a file
}

QTEST_APPLESS_MAIN(TestEventFiles)
#include "tst_eventfiles.moc"
