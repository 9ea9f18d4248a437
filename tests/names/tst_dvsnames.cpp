// Name cipher and dvsnames.db: reference texts, round trips, the record
// layout, damaged files, a file written by an independent implementation and
// atomic replacement.

#include "dvsnamesfile.h"
#include "namecipher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace kesta;

Q_DECLARE_METATYPE(std::vector<DeviceName>)

namespace {

// Fixture files sit in the dvsnames subfolder of the folder named by KESTA_FIXTURES.
QString fixture(const QString &name)
{
    return qEnvironmentVariable("KESTA_FIXTURES") + QStringLiteral("/dvsnames/") + name;
}

// A missing or unreadable file reads as empty bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fails the test unless every byte was written.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// Builds one 64-byte record: the serial little-endian in bytes 0 to 3, the length byte n at 4,
// then up to 59 bytes of text from offset 5 and zeros after. n is passed apart from the text so
// rows can forge a length that does not match; 5 + 59 keeps the copy inside the 64 bytes.
QByteArray rawRecord(quint32 sn, const QByteArray &text, int n)
{
    QByteArray r(64, '\0');
    qToLittleEndian<quint32>(sn, r.data());
    r[4] = char(n);
    std::copy_n(text.constData(), std::min<qsizetype>(text.size(), 59), r.data() + 5);
    return r;
}

// The longest name validateName accepts.
const QString k42 = QString(42, QChar(0x0416)); // 42 × "Ж"

} // namespace

class TestDvsNames : public QObject
{
    Q_OBJECT

private slots:
    void referenceText();
    void roundTrip_data();
    void roundTrip();
    void decodeRejectsNonBase64_data();
    void decodeRejectsNonBase64();
    void validateName_data();
    void validateName();
    void setNameKeepsOrder();
    void fileRoundTrip();
    void wrongPassphrase();
    void loadRecords_data();
    void loadRecords();
    void independentFile();
    void cutTextFromOlderFiles();
    void unstorableCharactersStayReadable();
    void failedWriteKeepsOldFile();
    void readOnlyFolderKeepsOldFile();
};

void TestDvsNames::referenceText()
{
    // With one argument MyEncode and MyDecode use the same built-in passphrase, and this pair must
    // stay stable.
    QCOMPARE(MyEncode(QStringLiteral("Door 1")), QStringLiteral("vHMyw6+w"));
    QCOMPARE(MyDecode(QStringLiteral("vHMyw6+w")), std::optional<QString>(QStringLiteral("Door 1")));
    // Another passphrase gives another text, and the right one is needed to read it back.
    const QString other = MyEncode(QStringLiteral("Door 1"), QStringLiteral("secret"));
    QVERIFY(other != QStringLiteral("vHMyw6+w"));
    QCOMPARE(MyDecode(other, QStringLiteral("secret")).value_or(QString()), QStringLiteral("Door 1"));
}

// The cipher text length follows four characters for every three name bytes, rounded up, at one
// byte per character: "Gate A-17" has 9 characters and gives 12, the 16-character Cyrillic name
// gives 24, 42 letters give 56, and an empty name gives none.
void TestDvsNames::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cipherChars");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("latin") << QStringLiteral("Gate A-17") << 12;
    QTest::newRow("cyrillic") << QStringLiteral("Проходная 2 этаж") << 24;
    QTest::newRow("cp1251 specials") << QStringLiteral("Ёё №5 «вход»") << 16;
    QTest::newRow("42 letters") << k42 << 56;
}

void TestDvsNames::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(int, cipherChars);
    const NameCipher c;
    // encode returns an optional, so its result is checked before use.
    const auto text = c.encode(name);
    QVERIFY(text);
    QCOMPARE(text->size(), cipherChars);
    QCOMPARE(c.decode(*text), std::optional<QString>(name));
}

// Any character outside the base64 alphabet, a "=" fill before the end, or more than two fill
// characters makes decode give nullopt.
void TestDvsNames::decodeRejectsNonBase64_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("star") << QStringLiteral("vHM*w6+w");
    QTest::newRow("blank") << QStringLiteral("vHMy w6+w");
    QTest::newRow("fill inside") << QStringLiteral("vH=yw6+w");
    QTest::newRow("three fills") << QStringLiteral("vHMyw===");
    QTest::newRow("non latin") << QStringLiteral("vHMyЖ6+w");
}

void TestDvsNames::decodeRejectsNonBase64()
{
    QFETCH(QString, text);
    QVERIFY(!MyDecode(text).has_value());
}

// The rows show the rules: empty or blank-only names are invalid, more than 42 characters is too
// long, characters with no windows-1251 form cannot be stored, and control characters are refused;
// other blanks are kept.
void TestDvsNames::validateName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QString() << QStringLiteral("Недопустимое имя контроллера!");
    QTest::newRow("42 cyrillic") << k42 << QString();
    QTest::newRow("43 latin") << QString(43, QLatin1Char('A'))
                              << QStringLiteral("Имя контроллера не должно быть длиннее 42 символов");
    QTest::newRow("snowman") << QStringLiteral("Door ☃") << QStringLiteral("Имя контроллера содержит символы, которые нельзя сохранить");
    QTest::newRow("cjk") << QStringLiteral("门") << QStringLiteral("Имя контроллера содержит символы, которые нельзя сохранить");
    // The emoji is refused like the other characters that windows-1251 lacks.
    QTest::newRow("surrogate pair") << QStringLiteral("Door 😀") << QStringLiteral("Имя контроллера содержит символы, которые нельзя сохранить");
    // All of these have windows-1251 bytes above 0x7F and are accepted.
    QTest::newRow("upper half of windows-1251") << QStringLiteral("Ёё№€‰«»") << QString();
    // Blanks only, and control characters that would break every line of
    // TAB-separated output, are refused.
    const QString invalid = QStringLiteral("Недопустимое имя контроллера!");
    const QString badChar = QStringLiteral("Недопустимый символ в имени");
    QTest::newRow("spaces only") << QStringLiteral("   ") << invalid;
    QTest::newRow("tab only") << QStringLiteral("\t") << invalid;
    QTest::newRow("tab") << QStringLiteral("Door\t1") << badChar;
    QTest::newRow("line feed") << QStringLiteral("Door 1\n0012AB35") << badChar;
    QTest::newRow("carriage return") << QStringLiteral("Door\r") << badChar;
    QTest::newRow("escape") << QStringLiteral("\x1b[31mDoor") << badChar;
    QTest::newRow("DEL") << QStringLiteral("Door\x7f") << badChar;
    QTest::newRow("inner blanks") << QStringLiteral(" Door  1 ") << QString();
}

// A name that reached the table without the rename's check (no windows-1251
// form for some characters) is written with "?" in their place, and the
// record still reads back as a name, not as damage.
void TestDvsNames::unstorableCharactersStayReadable()
{
    // parse and encodeRecord work on bytes, so the path is never opened.
    const DvsNamesFile file(QStringLiteral("unused"));
    const DvsNamesFile::LoadResult r = file.parse(file.encodeRecord({0x0012AB34, QStringLiteral("Дверь ☃")}));
    QVERIFY2(!r.problem, qPrintable(r.problem.value_or(QString())));
    QCOMPARE(r.names.size(), std::size_t(1));
    QCOMPARE(r.names.front().name, QStringLiteral("Дверь ?"));
}

void TestDvsNames::validateName()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    // An accepted name gives nullopt, which value_or turns into the empty error column.
    QCOMPARE(DvsNamesFile::validateName(name).value_or(QString()), error);
}

// setName changes an existing serial's name in place and appends an unknown serial at the end; a
// 70-character name is not refused but is cut to 60 characters.
void TestDvsNames::setNameKeepsOrder()
{
    std::vector<DeviceName> t{{1, QStringLiteral("a")}, {2, QStringLiteral("b")}, {3, QStringLiteral("c")}};
    DvsNamesFile::setName(t, 2, QStringLiteral("второй"));
    DvsNamesFile::setName(t, 9, QString(70, QLatin1Char('x')));
    QCOMPARE(t.size(), size_t(4));
    QCOMPARE(t[1].sn, 2u);
    QCOMPARE(t[1].name, QStringLiteral("второй"));
    QCOMPARE(t[2].name, QStringLiteral("c"));
    QCOMPARE(t[3].sn, 9u);
    QCOMPARE(t[3].name.size(), 60);
}

// Each record takes 64 bytes whatever the name length, and records load in the order they were
// saved.
void TestDvsNames::fileRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dvsnames.db"));
    const DvsNamesFile file(path);
    const std::vector<DeviceName> table{{0x0012AB34, QStringLiteral("Door 1")}, {0xFFFFFFFF, k42}, {7, QStringLiteral("Склад")}};
    QVERIFY(file.save(table));
    QCOMPARE(QFileInfo(path).size(), qint64(3 * 64));
    const auto r = file.loadChecked();
    QVERIFY(!r.problem);
    QCOMPARE(r.names.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        QCOMPARE(r.names[i].sn, table[i].sn);
        QCOMPARE(r.names[i].name, table[i].name);
    }
    // Record layout: serial little-endian, length, text, zero fill.
    const QByteArray bytes = readAll(path);
    // 34 AB 12 00 is 0x0012AB34 little-endian, 08 is the text length, then come the eight cipher
    // characters; 4 + 1 + 8 leaves 51 zero bytes.
    QCOMPARE(bytes.left(13), QByteArray("\x34\xAB\x12\x00\x08vHMyw6+w", 13));
    QCOMPARE(bytes.mid(13, 51), QByteArray(51, '\0'));
}

void TestDvsNames::wrongPassphrase()
{
    // The file says nothing about its passphrase: another one deciphers to
    // bytes that are mostly control characters, which marks the record.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dvsnames.db"));
    QVERIFY(DvsNamesFile(path).save({{0x0012AB34, QStringLiteral("Door 1")}, {7, QStringLiteral("Склад")}}));
    // The wrong passphrase still yields names, each passing isReadableName, together with a
    // problem that points to the passphrase setting.
    const auto r = DvsNamesFile(path, QStringLiteral("wrong")).loadChecked();
    QVERIFY(r.problem);
    QVERIFY2(r.problem->contains(QStringLiteral("имя не расшифровано: проверьте параметр passphrase")),
             qPrintable(*r.problem));
    for (const DeviceName &n : r.names)
        QVERIFY(DvsNamesFile::isReadableName(n.name));
    // The file is intact: the right passphrase still reads both records.
    QCOMPARE(DvsNamesFile(path).loadChecked().names.size(), size_t(2));
}

// Each row gives file content, the names expected and whether a problem is reported. A damaged
// record ends the reading, so nothing after it is returned, not even whole good records.
void TestDvsNames::loadRecords_data()
{
    const NameCipher c;
    const QByteArray door = c.encode(QStringLiteral("Door 1"))->toLatin1();
    const QByteArray sklad = c.encode(QStringLiteral("Склад"))->toLatin1();
    const QByteArray r1 = rawRecord(1, door, door.size());
    const QByteArray r2 = rawRecord(2, sklad, sklad.size());

    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("empty file") << QByteArray() << QStringList() << false;
    // 128 bytes are exactly two records.
    QTest::newRow("128 bytes") << r1 + r2 << QStringList{"Door 1", "Склад"} << false;
    // Bytes after the last whole record are a damaged record, however few.
    QTest::newRow("one stray byte") << r1 + r2 + "\x01" << QStringList{"Door 1", "Склад"} << true;
    // 64 + 63 bytes: the second record lacks one byte, so only the first is read.
    QTest::newRow("63 stray bytes") << r1 + r2.left(63) << QStringList{"Door 1"} << true;
    QTest::newRow("short last record") << r1 + r2.left(30) << QStringList{"Door 1"} << true;
    // A length byte of 61 marks the record as damaged and hides r2 after it.
    QTest::newRow("length above 60") << r1 + rawRecord(2, sklad, 61) + r2 << QStringList{"Door 1"} << true;
    QTest::newRow("not base64") << r1 + rawRecord(2, "ab*d", 4) + r2 << QStringList{"Door 1"} << true;
    QTest::newRow("damaged first") << rawRecord(2, "ab*d", 4) + r1 << QStringList() << true;
    // A record of zeros, with length 0, reads as an empty name and not as damage.
    QTest::newRow("zero record") << QByteArray(64, '\0') + r1 << QStringList{"", "Door 1"} << false;
}

void TestDvsNames::loadRecords()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, names);
    QFETCH(bool, damaged);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dvsnames.db"));
    writeAll(path, data);
    const auto r = DvsNamesFile(path).loadChecked();
    QStringList got;
    for (const DeviceName &n : r.names)
        got << n.name;
    QCOMPARE(got, names);
    QCOMPARE(r.problem.has_value(), damaged);

    // A file that does not exist gives no names and no problem, unlike a damaged one.
    const auto missing = DvsNamesFile(dir.filePath(QStringLiteral("none.db"))).loadChecked();
    QVERIFY(missing.names.empty() && !missing.problem);
}

// The fixture was written by other code; reading it and saving the result must give the same
// bytes, zero fill included.
void TestDvsNames::independentFile()
{
    const std::vector<DeviceName> expected{
        {0x0012AB34, QStringLiteral("Door 1")},
        {0x00C0FFEE, QStringLiteral("Проходная 2 этаж")},
        {0x7F000001, QStringLiteral("Шлагбаум №3 «въезд»")},
        {0xDEADBEEF, QString(42, QLatin1Char('A'))},
    };
    const QString path = fixture(QStringLiteral("independent.db"));
    const auto r = DvsNamesFile(path).loadChecked();
    QVERIFY(!r.problem);
    QCOMPARE(r.names.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(r.names[i].sn, expected[i].sn);
        QCOMPARE(r.names[i].name, expected[i].name);
    }
    // Written back, the table gives the same bytes.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("dvsnames.db"));
    QVERIFY(DvsNamesFile(copy).save(r.names));
    QCOMPARE(readAll(copy), readAll(path));
}

void TestDvsNames::cutTextFromOlderFiles()
{
    const QString path = fixture(QStringLiteral("cut.db"));
    const auto r = DvsNamesFile(path).loadChecked();
    QVERIFY(!r.problem);
    QCOMPARE(r.names.size(), size_t(2));
    // 59 of 60 characters: 44 of the 45 letters come back.
    QCOMPARE(r.names[0].name, QStringLiteral("Контроллер склада готовой продукции корпус 12").left(44));
    QCOMPARE(r.names[1].name, QStringLiteral("Склад"));
    // Saving the table again (another rename) keeps the name that was read.
    QTemporaryDir dir;
    const DvsNamesFile copy(dir.filePath(QStringLiteral("dvsnames.db")));
    QVERIFY(copy.save(r.names));
    // load gives the names without the problem report.
    const auto again = copy.load();
    QCOMPARE(again.size(), size_t(2));
    QCOMPARE(again[0].name, r.names[0].name);
}

// Saving must replace the file as a whole: when the write fails, the old file stays byte for byte
// and no other file is left in the folder.
void TestDvsNames::failedWriteKeepsOldFile()
{
    // Works as root too: the write fails on the file size limit.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dvsnames.db"));
    const DvsNamesFile file(path);
    QVERIFY(file.save({{1, QStringLiteral("Door 1")}, {2, QStringLiteral("Склад")}}));
    const QByteArray before = readAll(path);

    // 200 records of 64 bytes, 12,800 bytes in all, exceed the 1024-byte limit set below.
    std::vector<DeviceName> big;
    for (quint32 i = 0; i < 200; ++i)
        big.push_back({i, QStringLiteral("Контроллер %1").arg(i)});

    rlimit old{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; with the signal
    // ignored, the write fails with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    QString error;
    const bool ok = file.save(big, &error);
    // The limit and the handler are put back before any check, so a failing check does not leave
    // them in place.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("dvsnames.db")});
}

// Without write permission on the folder the save fails and the old content stays.
void TestDvsNames::readOnlyFolderKeepsOldFile()
{
    // Root is not held back by folder permissions, so the save cannot be made to fail this way as
    // root.
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dvsnames.db"));
    const DvsNamesFile file(path);
    QVERIFY(file.save({{1, QStringLiteral("Door 1")}}));
    const QByteArray before = readAll(path);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool ok = file.save({{1, QStringLiteral("Другое имя")}});
    // Write permission is given back so the temporary folder can be removed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!ok);
    QCOMPARE(readAll(path), before);
}

QTEST_GUILESS_MAIN(TestDvsNames)
#include "tst_dvsnames.moc"
