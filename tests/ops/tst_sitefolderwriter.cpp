// The backup folder's temporary folder: a target name as long as a file
// name may be is written all the same (the temporary name is cut short, in
// UTF-8 between two characters); a longer one is refused before anything
// is made; the leftovers of a killed backup go with the next backup into the
// same folder once an hour old, while a running writer's folder, a folder
// of another name and a link stay.

#include "sitefolderwriter.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>

using namespace kesta::ops;

#define VERIFY_DONE(expr)                                                                                              \
    do {                                                                                                               \
        const std::optional<QString> failure = (expr);                                                                 \
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));                                                   \
    } while (false)

namespace {

// Sets a folder's modification time hours ago.
bool age(const QString &path, int hours)
{
    const struct timespec when[2] = {{time(nullptr) - hours * 3600, 0}, {time(nullptr) - hours * 3600, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), when, AT_SYMLINK_NOFOLLOW) == 0;
}

bool makeFolder(const QString &path, const QByteArray &file = "x")
{
    QFile f(path + QStringLiteral("/keys/0012AB34.csv"));
    return QDir().mkpath(path + QStringLiteral("/keys")) && f.open(QIODevice::WriteOnly) && f.write(file) == file.size();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

} // namespace

class TestSiteFolderWriter : public QObject
{
    Q_OBJECT
private slots:
    void longNames_data();
    void longNames();
    void nameTooLong();
    void staleTemporaries();
};

void TestSiteFolderWriter::longNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << QStringLiteral("office-2026-12-14");
    QTest::newRow("the longest, Latin") << QString(NAME_MAX, u'a');
    // Cut where the limit falls into a character of two, three or four bytes.
    QTest::newRow("Cyrillic") << QStringLiteral("b") + QString(124, u'ж') + u'z';
    QTest::newRow("three-byte characters") << QString(83, QChar(0x263A)) + QStringLiteral("ab");
    QString faces = QStringLiteral("a");
    for (int i = 0; i < 62; ++i)
        faces += QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("four-byte characters") << faces;
}

void TestSiteFolderWriter::longNames()
{
    QFETCH(QString, name);
    QVERIFY(QFile::encodeName(name).size() <= NAME_MAX);
    // The temporary name: ours, within the limit, still UTF-8, as much of the name as fits.
    const QByteArray pattern = SiteFolderWriter::temporaryPattern(QFile::encodeName(name));
    QVERIFY2(pattern.size() <= NAME_MAX, pattern.constData());
    QVERIFY(pattern.startsWith('.') && pattern.endsWith(".tmpXXXXXX"));
    QVERIFY(QFile::encodeName(name).startsWith(pattern.mid(1, pattern.size() - 11)));
    QVERIFY(pattern.size() >= NAME_MAX - 3 || pattern.size() == QFile::encodeName(name).size() + 11);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(pattern);
    QVERIFY(!utf8.hasError());

    QTemporaryDir parent;
    const QString target = parent.filePath(name);
    SiteFolderWriter writer(target);
    VERIFY_DONE(writer.open());
    VERIFY_DONE(writer.write(QStringLiteral("site.json"), QByteArray("{}")));
    VERIFY_DONE(writer.commit());
    QCOMPARE(entries(parent.path()), QStringList{name});
    QFile written(target + QStringLiteral("/site.json"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("{}"));
}

void TestSiteFolderWriter::nameTooLong()
{
    QTemporaryDir parent;
    const QString target = parent.filePath(QString(NAME_MAX + 1, u'a'));
    const std::optional<QString> why = SiteFolderWriter::checkTarget(target);
    QVERIFY(why);
    QVERIFY2(why->contains(QStringLiteral("Слишком длинное имя файла")), qPrintable(*why));
    SiteFolderWriter writer(target);
    QVERIFY(writer.open());
    QCOMPARE(entries(parent.path()), QStringList());
}

void TestSiteFolderWriter::staleTemporaries()
{
    QTemporaryDir parent;
    const QString p = parent.path();
    // Left by a killed backup two hours ago, and one of a minute ago.
    QVERIFY(makeFolder(p + QStringLiteral("/.office.tmpAbC123")));
    QVERIFY(age(p + QStringLiteral("/.office.tmpAbC123"), 2));
    QVERIFY(makeFolder(p + QStringLiteral("/.office.tmpXyZ789")));
    // Not ours by name; a link to a folder of that name (what it points to stays too).
    QVERIFY(makeFolder(p + QStringLiteral("/.office.tmp12")));
    QVERIFY(age(p + QStringLiteral("/.office.tmp12"), 2));
    QVERIFY(makeFolder(p + QStringLiteral("/kept")));
    QVERIFY(QFile::link(p + QStringLiteral("/kept"), p + QStringLiteral("/.link.tmpLnK000")));
    QVERIFY(age(p + QStringLiteral("/.link.tmpLnK000"), 2));
    // A backup that is running for hours: its writer holds its folder.
    SiteFolderWriter running(p + QStringLiteral("/running"));
    VERIFY_DONE(running.open());
    VERIFY_DONE(running.write(QStringLiteral("keys/0012AB34.csv"), QByteArray("1\r\n")));
    QTRY_VERIFY(QFile::exists(running.temporary() + QStringLiteral("/keys/0012AB34.csv")));
    QVERIFY(age(running.temporary(), 3));

    SiteFolderWriter next(p + QStringLiteral("/office"));
    VERIFY_DONE(next.open());
    VERIFY_DONE(next.write(QStringLiteral("site.json"), QByteArray("{}")));
    VERIFY_DONE(next.commit());

    QStringList left = entries(p);
    left.removeOne(QFileInfo(running.temporary()).fileName());
    QCOMPARE(left, (QStringList{QStringLiteral(".link.tmpLnK000"), QStringLiteral(".office.tmp12"),
                                QStringLiteral(".office.tmpXyZ789"), QStringLiteral("kept"), QStringLiteral("office")}));
    QVERIFY(QFile::exists(p + QStringLiteral("/kept/keys/0012AB34.csv")));
    VERIFY_DONE(running.commit());
    QVERIFY(QFile::exists(p + QStringLiteral("/running/keys/0012AB34.csv")));
}

QTEST_GUILESS_MAIN(TestSiteFolderWriter)
#include "tst_sitefolderwriter.moc"
