// Key files: the loader's rules line by line, the writer's fields, a
// save -> load round trip, and the streamed load of a file: the same rows
// and refusals as from memory (its line length and line count limits
// included), the digest of the bytes read, never blocked on a FIFO.

#include "cp1251.h"
#include "keyfile.h"
#include "keytypes.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace kesta;
using namespace kesta::keys;

namespace {

// "number|type|note" per row.
QStringList rowsOf(const KeyStore &s)
{
    // Rows in store order; numberText keeps a spelling such as "007" as it was read.
    QStringList out;
    for (qsizetype i = 0; i < s.size(); ++i)
        out << s.numberText(i) + QLatin1Char('|') + QString::number(s.type(i)) + QLatin1Char('|') + s.note(i);
    return out;
}

QByteArray ansi(const QString &text)
{
    // windows-1251 bytes, the encoding the loader falls back to when a file is not valid UTF-8.
    return cp1251::encode(text);
}

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// The UTF-8 byte-order mark, put before files to check that the loader skips it and reports UTF-8.
const QByteArray kBom("\xEF\xBB\xBF");

} // namespace

// Each *_data slot fills the columns that the slot of the same name reads with QFETCH.
class TestKeyFile : public QObject
{
    Q_OBJECT
private slots:
    void loader_data();
    void loader();
    void encodingsAndNotes_data();
    void encodingsAndNotes();
    void lineLimit_data();
    void lineLimit();
    void streamedLikeInMemory_data();
    void streamedLikeInMemory();
    void streamedRefusesOtherFiles();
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
    // Compared through value_or(0), so a refused line is counted from 1.
    QTest::addColumn<int>("badLine"); // 0: none

    // "007" and "7" have one value, so the second line is a duplicate and the first spelling
    // stays.
    QTest::newRow("7 and 007 are one card, the first spelling kept")
        << QByteArray("007\r\n7\r\n") << QStringList{"007|1|"} << 0;
    // The type name gives type 8, so "15;8" repeats that key and is dropped, while type 2 of the
    // same number stays as a row of its own.
    QTest::newRow("a fob and a card share a number")
        << ansi("15;Радиобрелок\r\n15;8\r\n15;2;x\r\n") << QStringList{"15|8|", "15|2|x"} << 0;
    // A zero number (written "0" or "000"), text, an empty line and an empty number field are each
    // skipped without refusing the file; "5" with no type field gets type 1.
    QTest::newRow("0, abc and empty lines skipped")
        << QByteArray("0;2\r\nabc\r\n\r\n5\r\n000\r\n;7\r\n;;\r\n") << QStringList{"5|1|"} << 0;
    QTest::newRow("four fields stop the file")
        << QByteArray("1\r\n2;3;note\r\n5;3;note;x\r\n6\r\n") << QStringList{} << 3;
    QTest::newRow("three semicolons, nothing else") << QByteArray(";;;") << QStringList{} << 1;
    // Sorted by numeric value: "0007;2" and "7;9" tie at 7, keep file order and are both kept.
    QTest::newRow("sorted by value, ties in file order")
        << QByteArray("30\r\n0007;2\r\n100\r\n7;9\r\n2\r\n") << QStringList{"2|1|", "0007|2|", "7|9|", "30|1|", "100|1|"}
        << 0;
    // A blank at either end, a sign, a hex prefix and an exponent each make the line skipped, not
    // refused.
    QTest::newRow("plain digits only")
        << QByteArray(" 7\r\n+8\r\n0x10\r\n9 \r\n-1\r\n1e3\r\n11\r\n") << QStringList{"11|1|"} << 0;
    // 2^64 and a larger 20-digit number are skipped; the largest 64-bit value is kept.
    QTest::newRow("64-bit range")
        << QByteArray("18446744073709551616\r\n18446744073709551615;7\r\n99999999999999999999\r\n")
        << QStringList{"18446744073709551615|7|"} << 0;
    // Type 8 uses only 4 bytes for its group, yet the file keeps the full number.
    QTest::newRow("radio number beyond 32 bits kept") << QByteArray("5000000000;8") << QStringList{"5000000000|8|"}
                                                      << 0;
    // LF line ends and a last line without any end are both read.
    QTest::newRow("LF lines, last without end")
        << QByteArray("3;9\n4;10;note") << QStringList{"3|9|", "4|10|note"} << 0;
    // The note bytes are not valid UTF-8, so the file is read as windows-1251 and the note comes
    // back as written in the row.
    QTest::newRow("notes in windows-1251") << QByteArray("77;7;\xCE\xF5\xF0\xE0\xED\xE0 \xB9" "5\r\n")
                                           << QStringList{"77|7|Охрана №5"} << 0;
    // An empty type field gives type 1 and the third field is still taken as the note.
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
    // ok() holds exactly when no line was refused.
    QCOMPARE(load.ok(), badLine == 0);
    QCOMPARE(rowsOf(load.rows), rows);
}

void TestKeyFile::encodingsAndNotes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<int>("duplicates");
    QTest::addColumn<QStringList>("unknown"); // "line:text" of lines read as type 1, all of them

    // The second field holds type names and only the third is a note; named lists the expected
    // rows by number.
    const QString names = QStringLiteral("77;Мастер-карта\r\n15;Радиобрелок;Подъезд №2\r\n16;Системный ключ «Открыто»\r\n");
    const QStringList named{"15|8|Подъезд №2", "16|3|", "77|7|"};
    QTest::newRow("UTF-8 with a byte-order mark") << kBom + utf8(names) << named << true << 0 << QStringList{};
    QTest::newRow("UTF-8 without a mark") << utf8(names) << named << true << 0 << QStringList{};
    QTest::newRow("windows-1251") << ansi(names) << named << false << 0 << QStringList{};
    // With a mark even an ASCII-only file counts as UTF-8, and the mark does not spoil the first
    // line's number.
    QTest::newRow("mark, ASCII only, first line kept")
        << kBom + "5;2\r\n6\r\n" << QStringList{"5|2|", "6|1|"} << true << 0 << QStringList{};
    QTest::newRow("UTF-8 note, LF lines") << utf8(QStringLiteral("5;1;Ёлка ✓\n")) << QStringList{"5|1|Ёлка ✓"} << true
                                          << 0 << QStringList{};
    // One byte that is not UTF-8 makes the whole file windows-1251.
    QTest::newRow("UTF-8 name beside a windows-1251 note")
        << ansi(QStringLiteral("1;;Ёж\r\n")) + "2;" + utf8(QStringLiteral("Радиобрелок")) + "\r\n"
        << QStringList{"1|1|Ёж", "2|1|"} << false << 0
        << QStringList{QStringLiteral("2:") + cp1251::decode(utf8(QStringLiteral("Радиобрелок")))};
    QTest::newRow("type texts that name no type")
        << utf8(QStringLiteral("3;Мастер карта\r\n4;1\r\n5;Обычный ключ\r\n6;0\r\n7;\r\n8;11;x\r\nabc;zz\r\n"
                               "9;a\x1b[2Jb\r\n"))
        << QStringList{"3|1|", "4|1|", "5|1|", "6|1|", "7|1|", "8|1|x", "9|1|"} << true << 0
        << QStringList{"1:Мастер карта", "4:0", "6:11", "8:a?[2Jb"};
    // The long text is listed as its first 40 characters and an ellipsis; ASCII without a mark is
    // reported as not UTF-8.
    QTest::newRow("a long type text is cut")
        << QByteArray("1;") + QByteArray(100, 'x') << QStringList{"1|1|"} << false << 0
        << QStringList{"1:" + QString(40, u'x') + u'…'};
    // The rows show types 1 and 2 of one number counting as one key, as do 10 and 9, while the two
    // pairs stay apart: the first line of each is kept and two lines are dropped.
    QTest::newRow("7 and 007, a later spelling dropped")
        << QByteArray("7;1;a\r\n007;2\r\n0007;10\r\n7;9\r\n") << QStringList{"7|1|a", "0007|10|"} << false << 2
        << QStringList{};
    // Three of the five lines repeat a key already read and are dropped; the name and the code of
    // one type match each other.
    QTest::newRow("card 15 and fob 15, later lines of each dropped")
        << utf8(QStringLiteral("15;Радиобрелок\r\n15;1\r\n15;8\r\n015\r\n15;Мастер-радиобрелок\r\n"))
        << QStringList{"15|8|", "15|1|"} << true << 3 << QStringList{};
}

void TestKeyFile::encodingsAndNotes()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    QFETCH(bool, utf8);
    QFETCH(int, duplicates);
    QFETCH(QStringList, unknown);
    const KeyFileLoad load = loadKeyFile(file);
    QVERIFY(load.ok());
    QCOMPARE(rowsOf(load.rows), rows);
    QCOMPARE(load.utf8, utf8);
    QCOMPARE(load.duplicates, qsizetype(duplicates));
    // unknownTypes counts the same lines that unknownTypeLines lists.
    QCOMPARE(load.unknownTypes, qsizetype(unknown.size()));
    QStringList listed;
    for (const KeyFileLoad::UnknownType &u : load.unknownTypeLines)
        listed << QString::number(u.line) + u':' + u.text;
    QCOMPARE(listed, unknown);
    // The same load from bytes the loader may free.
    const KeyFileLoad moved = loadKeyFile(QByteArray(file));
    QCOMPARE(rowsOf(moved.rows), rows);
    QCOMPARE(moved.duplicates, load.duplicates);
}

void TestKeyFile::lineLimit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("tooLong");
    // kMaxKeyFileLines lines of "1": all but the first are duplicates, so one row and limit minus
    // one duplicates.
    const QByteArray full = QByteArray("1\r\n").repeated(kMaxKeyFileLines);
    QTest::newRow("at the limit") << full << false;
    QTest::newRow("at the limit, last line without an end") << full.chopped(2) << false;
    // One more line, even an empty one after the last line end, sets tooManyLines, and the refused
    // load has no rows and no duplicates.
    QTest::newRow("one line past, without an end") << full + "2" << true;
    QTest::newRow("one blank line past") << full + "\n" << true;
}

void TestKeyFile::lineLimit()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, tooLong);
    QCOMPARE(keyFileTooLong(file), tooLong);
    const KeyFileLoad load = loadKeyFile(file);
    QCOMPARE(load.tooManyLines, tooLong);
    QCOMPARE(load.ok(), !tooLong);
    QCOMPARE(load.rows.size(), qsizetype(tooLong ? 0 : 1));
    QCOMPARE(load.duplicates, tooLong ? qsizetype(0) : kMaxKeyFileLines - 1);
}

void TestKeyFile::streamedLikeInMemory_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("longLine"); // 0: none

    // "5;1;" plus limit minus 4 bytes makes a line of exactly kMaxKeyFileLineBytes bytes, its end
    // not counted; one more 'n' puts it past the limit.
    const QByteArray line = QByteArray("5;1;") + QByteArray(kMaxKeyFileLineBytes - 4, 'n');
    QTest::newRow("names, notes, duplicates, unknown types")
        << ansi(QStringLiteral("77;Мастер-карта\r\n007;2;Охрана\r\n7\r\n15;8\r\nabc\r\n\r\n3;99\r\n")) << 0;
    // The run of blanks puts the rest past the first piece read, so the encoding must still be
    // decided over the whole file as in memory.
    QTest::newRow("UTF-8 decided by the whole file")
        << utf8(QStringLiteral("1;Радиобрелок\r\n")) + QByteArray(70000, ' ') + "\r\n2;;Ёж\r\n" << 0;
    // The last line's byte is not valid UTF-8, so the whole file turns windows-1251 though the
    // first piece looked like UTF-8.
    QTest::newRow("UTF-8 that fails after the first piece")
        << utf8(QStringLiteral("1;Радиобрелок\r\n")) + QByteArray(70000, ' ') + "\r\n2;;\xC0\r\n" << 0;
    QTest::newRow("byte-order mark") << kBom + utf8(QStringLiteral("5;Мастер-карта\n6")) << 0;
    QTest::newRow("a line across pieces") << QByteArray(65530, ' ') + "\r\n1234567890;3;x\r\n" << 0;
    QTest::newRow("a line at the limit, CR LF") << line + "\r\n6\r\n" << 0;
    QTest::newRow("a line at the limit after the mark") << kBom + line << 0;
    // longLine is the number of the long line, 2 here and in the next row.
    QTest::newRow("a line past the limit") << "1\r\n" + line + "n\r\n2\r\n" << 2;
    QTest::newRow("a last line past the limit") << "1\n" + line + "n" << 2;
    QTest::newRow("four fields") << QByteArray("1\r\n2;3;x;y\r\n") << 0;
    // Too many lines is its own refusal: longLine stays 0.
    QTest::newRow("too many lines") << QByteArray("1\n").repeated(kMaxKeyFileLines) + "2" << 0;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestKeyFile::streamedLikeInMemory()
{
    QFETCH(QByteArray, file);
    QFETCH(int, longLine);
    // The bytes are written to a file, streamed back through readKeyFile and compared field by
    // field with loadKeyFile over the same bytes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keys.csv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();

    const KeyFileLoad memory = loadKeyFile(file);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const KeyFileLoad streamed = readKeyFile(path, &digest);
    QCOMPARE(memory.longLine.value_or(0), qsizetype(longLine));
    QCOMPARE(streamed.longLine, memory.longLine);
    QCOMPARE(streamed.ok(), memory.ok());
    QCOMPARE(streamed.badLine, memory.badLine);
    QCOMPARE(streamed.tooManyLines, memory.tooManyLines);
    QCOMPARE(streamed.utf8, memory.utf8);
    QCOMPARE(rowsOf(streamed.rows), rowsOf(memory.rows));
    QCOMPARE(streamed.filledLines, memory.filledLines);
    QCOMPARE(streamed.duplicates, memory.duplicates);
    QCOMPARE(streamed.unknownTypes, memory.unknownTypes);
    // On success the digest must be SHA-256 of the whole file, so the stream fed every byte, once
    // and in order.
    if (streamed.ok())
        QCOMPARE(digest.result(), QCryptographicHash::hash(file, QCryptographicHash::Sha256));
    // A line past the limit leaves no rows at all.
    if (longLine)
        QVERIFY(streamed.rows.isEmpty());
}

void TestKeyFile::streamedRefusesOtherFiles()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.csv"));
    // Opening a named pipe for reading blocks until a writer appears, so readKeyFile must refuse
    // it; a folder and a missing file are refused too, and keyFileLoadProblem reports the read
    // error.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {fifo, dir.path(), dir.filePath(QStringLiteral("none.csv"))}) {
        const KeyFileLoad load = readKeyFile(path);
        QVERIFY2(!load.readError.isEmpty() && !load.ok() && load.rows.isEmpty(), qPrintable(path));
        QCOMPARE(keyFileLoadProblem(load), load.readError);
    }
}

void TestKeyFile::typeFields_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("type");
    // Each code 2 to 10 is read from its digits and from its name as keyTypeName gives it, in
    // windows-1251.
    for (int code = 2; code <= 10; ++code) {
        QTest::addRow("code %d", code) << QByteArray::number(code) << code;
        QTest::addRow("name %d", code) << ansi(keyTypeName(code)) << code;
    }
    QTest::newRow("1") << QByteArray("1") << 1;
    QTest::newRow("ordinary name") << ansi(keyTypeName(1)) << 1;
    QTest::newRow("empty") << QByteArray() << 1;
    // A leading zero, 11, 0, a name in other case or with a blank, and a UTF-8 name where
    // windows-1251 is read each fall back to type 1.
    QTest::newRow("02") << QByteArray("02") << 1;
    QTest::newRow("11") << QByteArray("11") << 1;
    QTest::newRow("0") << QByteArray("0") << 1;
    QTest::newRow("name in other case") << ansi(QStringLiteral("радиобрелок")) << 1;
    QTest::newRow("name with a blank") << ansi(QStringLiteral("Радиобрелок ")) << 1;
    QTest::newRow("UTF-8 name in a windows-1251 file") << keyTypeName(8).toUtf8() << 1;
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
    // Type 1 without a note is written as the bare number; an empty note drops its field; each
    // line ends in CR LF.
    QTest::newRow("ordinary, no note") << "12345" << 1 << "" << QByteArray("12345\r\n");
    QTest::newRow("system, no note") << "5" << 3 << "" << QByteArray("5;3\r\n");
    QTest::newRow("ordinary with note") << "6" << 1 << "x" << QByteArray("6;1;x\r\n");
    QTest::newRow("master card with note") << "77" << 7 << "Охрана" << QByteArray("77;7;\xCE\xF5\xF0\xE0\xED\xE0\r\n");
    QTest::newRow("spelled number") << "007" << 10 << "" << QByteArray("007;10\r\n");
    // A character that windows-1251 lacks is written as '?'.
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
    // The spelling is passed only for a number with a leading zero; keyFileBytes must write the
    // same line as appendKeyFileLine.
    s.append(parseDecimal(number).value_or(0), quint8(type), note, number.startsWith(u'0') ? number : QString());
    QCOMPARE(keyFileBytes(s), line);
}

void TestKeyFile::roundTrip()
{
    KeyStore s;
    // One row of each type 1 to 10, then each with a note, then a spelled number and the largest
    // 32-bit and 64-bit numbers.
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
    // Type 1 without a note comes out as the bare number, as writerFields checks.
    QVERIFY(bytes.startsWith("1001\r\n1002;2\r\n"));
    QVERIFY(bytes.endsWith("\r\n"));
    QVERIFY(!bytes.contains("\n\n"));
    const KeyFileLoad load = loadKeyFile(bytes);
    QVERIFY(load.ok());
    // The rows were written in ascending order already, so they come back as they were.
    QCOMPARE(rowsOf(load.rows), rowsOf(s));
    // entries() also compares what rowsOf does not show.
    QCOMPARE(load.rows.entries(), s.entries());
}

void TestKeyFile::saveFailureLeavesFile()
{
    QTemporaryDir dir;
    KeyStore s;
    s.append(1, 1);
    // A folder that does not exist cannot be written to: the save returns a reason and leaves no
    // file behind.
    const std::optional<QString> why = saveKeyFile(s, dir.filePath(QStringLiteral("missing/keys.csv")));
    QVERIFY(why && !why->isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing/keys.csv"))));
}

// Only plain functions and files are tested, so no application object is created.
QTEST_APPLESS_MAIN(TestKeyFile)
#include "tst_keyfile.moc"
