// Atomic replacement: only regular files are replaced, a link's target is
// replaced and the link kept, the old file's mode, owner and group stay.

#include "atomicfilewriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace kesta;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::optional<QString> replace(const QString &path, const QByteArray &bytes)
{
    AtomicFileWriter w(path);
    if (!w.open() || !w.write(bytes))
        return w.errorString();
    return w.commit();
}

struct stat statOf(const QString &path, bool follow = true)
{
    struct stat st = {};
    const QByteArray p = QFile::encodeName(path);
    if (follow)
        ::stat(p.constData(), &st);
    else
        ::lstat(p.constData(), &st);
    return st;
}

} // namespace

class TestAtomicFileWriter : public QObject
{
    Q_OBJECT
private slots:
    void keepsModeOwnerAndGroup_data();
    void keepsModeOwnerAndGroup();
    void newFileFollowsUmask();
    void replacesTheTargetOfALink();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void cancelledWriteLeavesNothing();
};

void TestAtomicFileWriter::keepsModeOwnerAndGroup_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::newRow("0600") << 0600 << false;
    QTest::newRow("0640") << 0640 << false;
    QTest::newRow("0664") << 0664 << false;
    QTest::newRow("0640, another owner") << 0640 << true;
}

void TestAtomicFileWriter::keepsModeOwnerAndGroup()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    if (otherOwner && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dvsnames.db"));
    QVERIFY(!replace(path, "old"));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    const uid_t uid = otherOwner ? 4321 : ::geteuid();
    const gid_t gid = otherOwner ? 4322 : ::getegid();
    if (otherOwner)
        QCOMPARE(::chown(QFile::encodeName(path).constData(), uid, gid), 0);
    const ino_t before = statOf(path).st_ino;

    QVERIFY(!replace(path, "new"));
    QCOMPARE(readAll(path), QByteArray("new"));
    const struct stat st = statOf(path);
    QVERIFY(st.st_ino != before); // replaced, not written in place
    QCOMPARE(int(st.st_mode & 07777), mode);
    QCOMPARE(st.st_uid, uid);
    QCOMPARE(st.st_gid, gid);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("dvsnames.db")});
}

void TestAtomicFileWriter::newFileFollowsUmask()
{
    QTemporaryDir dir;
    const mode_t old = ::umask(027);
    const std::optional<QString> err = replace(dir.filePath(QStringLiteral("a.csv")), "x");
    ::umask(old);
    QVERIFY(!err);
    QCOMPARE(int(statOf(dir.filePath(QStringLiteral("a.csv"))).st_mode & 0777), 0640);
}

void TestAtomicFileWriter::replacesTheTargetOfALink()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/dvsnames.db"));
    QVERIFY(!replace(target, "old"));
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    // A relative link, through a second link: both stay links.
    const QString link1 = dir.filePath(QStringLiteral("link1"));
    const QString link2 = dir.filePath(QStringLiteral("link2"));
    QCOMPARE(::symlink("real/dvsnames.db", QFile::encodeName(link1).constData()), 0);
    QCOMPARE(::symlink("link1", QFile::encodeName(link2).constData()), 0);

    QVERIFY(!replace(link2, "new"));
    QCOMPARE(readAll(target), QByteArray("new"));
    QVERIFY(S_ISLNK(statOf(link1, false).st_mode));
    QVERIFY(S_ISLNK(statOf(link2, false).st_mode));
    QCOMPARE(int(statOf(target).st_mode & 07777), 0600);

    // A link whose target does not exist yet: the target is created.
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    QCOMPARE(::symlink("real/later.db", QFile::encodeName(dangling).constData()), 0);
    QVERIFY(!replace(dangling, "later"));
    QVERIFY(S_ISLNK(statOf(dangling, false).st_mode));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("real/later.db"))), QByteArray("later"));
}

void TestAtomicFileWriter::refusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("device node") << "device";
    QTest::newRow("directory") << "directory";
    QTest::newRow("link to a fifo") << "link";
}

void TestAtomicFileWriter::refusesWhatIsNotARegularFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("special"));
    const QByteArray p = QFile::encodeName(path);
    mode_t type = S_IFIFO;
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(p.constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        // A null device of our own: a fault here must not replace /dev/null.
        if (::mknod(p.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
        type = S_IFCHR;
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("special")));
        type = S_IFDIR;
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
        QCOMPARE(::symlink("fifo", p.constData()), 0);
    }
    AtomicFileWriter w(path);
    QVERIFY(!w.open());
    QVERIFY2(w.errorString().contains(QStringLiteral("не является обычным файлом")), qPrintable(w.errorString()));
    QVERIFY(!w.write("x"));
    QVERIFY(w.commit());
    QCOMPARE(statOf(path).st_mode & S_IFMT, type);
    // Nothing was created beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(),
             kind == QLatin1String("link") ? 2 : 1);
}

void TestAtomicFileWriter::cancelledWriteLeavesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keys.csv"));
    QVERIFY(!replace(path, "old"));
    {
        AtomicFileWriter w(path);
        QVERIFY(w.open());
        QVERIFY(w.write("half"));
        // Destroyed without commit: the temporary file goes, the old file stays.
    }
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keys.csv")});
}

QTEST_APPLESS_MAIN(TestAtomicFileWriter)
#include "tst_atomicfilewriter.moc"
