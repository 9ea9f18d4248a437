// Key files: the loader's rules line by line, the writer's fields, and a
// save -> load round trip.

#include "cp1251.h"
#include "keyfile.h"
#include "keytypes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kesta;
using namespace kesta::keys;

namespace {

// "number|type|note" per row.
QStringList rowsOf(const KeyStore &s)
{
    QStringList out;
    for (qsizetype i = 0; i < s.size(); ++i)
        out << s.numberText(i) + QLatin1Char('|') + QString::number(s.type(i)) + QLatin1Char('|') + s.note(i);
    return out;
}

QByteArray ansi(const QString &text)
{
    return cp1251::encode(text);
}

} // namespace

class TestKeyFile : public QObject
{
    Q_OBJECT
private slots:
    void loader_data();
    void loader();
    void typeFields_data();
    void typeFields();
    void writerFields_data();
    void writerFields();
    void roundTrip();
    void saveFailureLeavesFile();
};

void TestKeyFile::loader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("badLine"); // 0: none

    QTest::newRow("7 and 007 both load") << QByteArray("007\r\n7\r\n") << QStringList{"007|1|", "7|1|"} << 0;
    QTest::newRow("equal spelling is a duplicate")
        << ansi("15;Радиобрелок\r\n15;8\r\n15;2;x\r\n") << QStringList{"15|8|"} << 0;
    QTest::newRow("0, abc and empty lines skipped")
        << QByteArray("0;2\r\nabc\r\n\r\n5\r\n000\r\n;7\r\n;;\r\n") << QStringList{"5|1|"} << 0;
    QTest::newRow("four fields stop the file")
        << QByteArray("1\r\n2;3;note\r\n5;3;note;x\r\n6\r\n") << QStringList{} << 3;
    QTest::newRow("three semicolons, nothing else") << QByteArray(";;;") << QStringList{} << 1;
    QTest::newRow("sorted by value, ties in file order")
        << QByteArray("30\r\n0007;2\r\n100\r\n7;3\r\n2\r\n") << QStringList{"2|1|", "0007|2|", "7|3|", "30|1|", "100|1|"}
        << 0;
    QTest::newRow("plain digits only")
        << QByteArray(" 7\r\n+8\r\n0x10\r\n9 \r\n-1\r\n1e3\r\n11\r\n") << QStringList{"11|1|"} << 0;
    QTest::newRow("64-bit range")
        << QByteArray("18446744073709551616\r\n18446744073709551615;7\r\n99999999999999999999\r\n")
        << QStringList{"18446744073709551615|7|"} << 0;
    QTest::newRow("radio number beyond 32 bits kept") << QByteArray("5000000000;8") << QStringList{"5000000000|8|"}
                                                      << 0;
    QTest::newRow("LF lines, last without end")
        << QByteArray("3;9\n4;10;note") << QStringList{"3|9|", "4|10|note"} << 0;
    QTest::newRow("notes in windows-1251") << QByteArray("77;7;\xCE\xF5\xF0\xE0\xED\xE0 \xB9" "5\r\n")
                                           << QStringList{"77|7|Охрана №5"} << 0;
    QTest::newRow("empty type with a note") << QByteArray("8;;note\r\n9;\r\n") << QStringList{"8|1|note", "9|1|"} << 0;
    QTest::newRow("empty file") << QByteArray() << QStringList{} << 0;
    QTest::newRow("only line ends") << QByteArray("\r\n\n\r\n") << QStringList{} << 0;
}

void TestKeyFile::loader()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    QFETCH(int, badLine);
    const KeyFileLoad load = loadKeyFile(file);
    QCOMPARE(load.badLine.value_or(0), qsizetype(badLine));
    QCOMPARE(load.ok(), badLine == 0);
    QCOMPARE(rowsOf(load.rows), rows);
}

void TestKeyFile::typeFields_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("type");
    for (int code = 2; code <= 10; ++code) {
        QTest::addRow("code %d", code) << QByteArray::number(code) << code;
        QTest::addRow("name %d", code) << ansi(keyTypeName(code)) << code;
    }
    QTest::newRow("1") << QByteArray("1") << 1;
    QTest::newRow("ordinary name") << ansi(keyTypeName(1)) << 1;
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("02") << QByteArray("02") << 1;
    QTest::newRow("11") << QByteArray("11") << 1;
    QTest::newRow("0") << QByteArray("0") << 1;
    QTest::newRow("name in other case") << ansi(QStringLiteral("радиобрелок")) << 1;
    QTest::newRow("name with a blank") << ansi(QStringLiteral("Радиобрелок ")) << 1;
    QTest::newRow("name in UTF-8") << keyTypeName(8).toUtf8() << 1;
}

void TestKeyFile::typeFields()
{
    QFETCH(QByteArray, field);
    QFETCH(int, type);
    QCOMPARE(int(keyTypeOfField(field)), type);
}

void TestKeyFile::writerFields_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("ordinary, no note") << "12345" << 1 << "" << QByteArray("12345\r\n");
    QTest::newRow("system, no note") << "5" << 3 << "" << QByteArray("5;3\r\n");
    QTest::newRow("ordinary with note") << "6" << 1 << "x" << QByteArray("6;1;x\r\n");
    QTest::newRow("master card with note") << "77" << 7 << "Охрана" << QByteArray("77;7;\xCE\xF5\xF0\xE0\xED\xE0\r\n");
    QTest::newRow("spelled number") << "007" << 10 << "" << QByteArray("007;10\r\n");
    QTest::newRow("character outside windows-1251") << "8" << 8 << "a✓b" << QByteArray("8;8;a?b\r\n");
}

void TestKeyFile::writerFields()
{
    QFETCH(QString, number);
    QFETCH(int, type);
    QFETCH(QString, note);
    QFETCH(QByteArray, line);
    QByteArray out;
    appendKeyFileLine(out, number, type, note);
    QCOMPARE(out, line);
    KeyStore s;
    s.append(parseDecimal(number).value_or(0), quint8(type), note, number.startsWith(u'0') ? number : QString());
    QCOMPARE(keyFileBytes(s), line);
}

void TestKeyFile::roundTrip()
{
    KeyStore s;
    for (quint8 t = 1; t <= 10; ++t)
        s.append(1000 + t, t);
    for (quint8 t = 1; t <= 10; ++t)
        s.append(2000 + t, t, QStringLiteral("Примечание «%1» – дверь №%1").arg(t));
    s.append(3000, 1, {}, QStringLiteral("0003000"));
    s.append(4294967295u, 10, QStringLiteral("ёЁ"));
    s.append(18446744073709551615ull, 7, QStringLiteral(" spaces kept "));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keys.csv"));
    QCOMPARE(saveKeyFile(s, path), std::nullopt);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("1001\r\n1002;2\r\n"));
    QVERIFY(bytes.endsWith("\r\n"));
    QVERIFY(!bytes.contains("\n\n"));
    const KeyFileLoad load = loadKeyFile(bytes);
    QVERIFY(load.ok());
    // The rows were written in ascending order already, so they come back as they were.
    QCOMPARE(rowsOf(load.rows), rowsOf(s));
    QCOMPARE(load.rows.entries(), s.entries());
}

void TestKeyFile::saveFailureLeavesFile()
{
    QTemporaryDir dir;
    KeyStore s;
    s.append(1, 1);
    const std::optional<QString> why = saveKeyFile(s, dir.filePath(QStringLiteral("missing/keys.csv")));
    QVERIFY(why && !why->isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing/keys.csv"))));
}

QTEST_APPLESS_MAIN(TestKeyFile)
#include "tst_keyfile.moc"
