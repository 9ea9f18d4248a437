// Atomic replacement: only regular files are replaced, a link's target is
// replaced and the link kept, the old file's mode, owner and group stay;
// another user's link in a sticky shared folder is not followed; a killed
// write leaves no temporary file, or one the next write removes.

#include "atomicfilewriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kesta;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns no value on success and an error text otherwise: the error from open or write, or else
// whatever commit returns, which holds a value only on failure.
std::optional<QString> replace(const QString &path, const QByteArray &bytes)
{
    AtomicFileWriter w(path);
    if (!w.open() || !w.write(bytes))
        return w.errorString();
    return w.commit();
}

// The stat result is not checked, so on failure the struct stays zeroed (inode 0, mode 0). With
// follow false, lstat describes a link itself rather than its target.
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

// Everything in a folder but the dot entries.
QStringList entriesOf(const QString &dir)
{
    // System also lists fifos, devices and dangling links, and Hidden lists dot-named files, so
    // any leftover temporary shows up; sorting by name keeps list comparisons stable.
    return QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A write to path in a child process killed (SIGKILL) after its bytes are
// written and before the commit; true when it died that way.
bool killedWrite(const QString &path, bool unnamed)
{
    // The child's SIGKILL skips the writer's destructor, as a real crash would, and leaves the
    // parent's test state alone. The unnamed setting is changed only in the child.
    const pid_t pid = ::fork();
    if (pid == 0) {
        AtomicFileWriter::setUnnamedTemporaries(unnamed);
        AtomicFileWriter w(path);
        if (w.open() && w.write("half"))
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    // A failed fork (-1) short-circuits before waitpid. A child that reached _exit(1) because open
    // or write failed exits normally, so this returns false.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool setAge(const QString &path, int seconds)
{
    // Access and modification times both go back by the given seconds; for example, 7200 makes the
    // file look two hours old.
    const timespec t[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    // AT_SYMLINK_NOFOLLOW dates a link itself rather than its target.
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, AT_SYMLINK_NOFOLLOW) == 0;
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
    void protectedSymlinks_data();
    void protectedSymlinks();
    void killedWriteLeavesNothing();
    void staleTemporaries_data();
    void staleTemporaries();
};

void TestAtomicFileWriter::keepsModeOwnerAndGroup_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::newRow("0600") << 0600 << false;
    QTest::newRow("0640") << 0640 << false;
    QTest::newRow("0664") << 0664 << false;
    // Only this row changes the owner, and it is skipped without root.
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
    // The first write creates the file; its mode and owner are then set by hand, so the second
    // write has to keep them.
    QVERIFY(!replace(path, "old"));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    // Without another owner, the test's own ids are expected, so the same comparisons hold for
    // every row.
    const uid_t uid = otherOwner ? 4321 : ::geteuid();
    const gid_t gid = otherOwner ? 4322 : ::getegid();
    if (otherOwner)
        QCOMPARE(::chown(QFile::encodeName(path).constData(), uid, gid), 0);
    // The inode before the write shows that the name now points to a new file rather than one
    // rewritten in place.
    const ino_t before = statOf(path).st_ino;

    QVERIFY(!replace(path, "new"));
    QCOMPARE(readAll(path), QByteArray("new"));
    const struct stat st = statOf(path);
    QVERIFY(st.st_ino != before); // replaced, not written in place
    // Masking with 07777 drops the file-type bits and keeps the permission bits together with the
    // setuid, setgid and sticky bits.
    QCOMPARE(int(st.st_mode & 07777), mode);
    QCOMPARE(st.st_uid, uid);
    QCOMPARE(st.st_gid, gid);
    // A single entry also proves that no temporary file, dot-named or not, was left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("dvsnames.db")});
}

void TestAtomicFileWriter::newFileFollowsUmask()
{
    QTemporaryDir dir;
    const mode_t old = ::umask(027);
    const std::optional<QString> err = replace(dir.filePath(QStringLiteral("a.csv")), "x");
    ::umask(old);
    QVERIFY(!err);
    // The umask 027 applied to the expected creation mode: 0666 & ~027 = 0640.
    QCOMPARE(int(statOf(dir.filePath(QStringLiteral("a.csv"))).st_mode & 0777), 0640);
}

void TestAtomicFileWriter::replacesTheTargetOfALink()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/dvsnames.db"));
    QVERIFY(!replace(target, "old"));
    // A mode that differs from the umask default, so the check at the end shows that the mode
    // passed through both links.
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    // A relative link, through a second link: both stay links.
    const QString link1 = dir.filePath(QStringLiteral("link1"));
    const QString link2 = dir.filePath(QStringLiteral("link2"));
    // Relative targets resolve against the link's folder: link2 -> link1 -> real/dvsnames.db.
    QCOMPARE(::symlink("real/dvsnames.db", QFile::encodeName(link1).constData()), 0);
    QCOMPARE(::symlink("link1", QFile::encodeName(link2).constData()), 0);

    QVERIFY(!replace(link2, "new"));
    QCOMPARE(readAll(target), QByteArray("new"));
    QVERIFY(S_ISLNK(statOf(link1, false).st_mode));
    QVERIFY(S_ISLNK(statOf(link2, false).st_mode));
    QCOMPARE(int(statOf(target).st_mode & 07777), 0600);

    // A link whose target does not exist yet: the target is created.
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    // The target does not exist yet, so the write has to create it through the link and leave the
    // link itself as it is.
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
    // The fifo is the default type; the link row uses it too, because statOf follows the link to
    // the fifo.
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
    // A failed open leaves the writer unusable: write fails and commit returns an error value.
    QVERIFY(!w.open());
    QVERIFY2(w.errorString().contains(QStringLiteral("не является обычным файлом")), qPrintable(w.errorString()));
    QVERIFY(!w.write("x"));
    QVERIFY(w.commit());
    // The special file is still of its original type, so it was not replaced by a regular file.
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
        // The inner scope ends the writer's life before the checks below.
        AtomicFileWriter w(path);
        QVERIFY(w.open());
        QVERIFY(w.write("half"));
        // Destroyed without commit: the temporary file goes, the old file stays.
    }
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keys.csv")});
}

void TestAtomicFileWriter::protectedSymlinks_data()
{
    // The folder holding the link: its mode and owner; the link's owner
    // (-1: ours); whether the write follows it.
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("folderOwner");
    QTest::addColumn<int>("linkOwner");
    QTest::addColumn<bool>("follows");
    // Only this row expects a refusal: the folder is sticky and writable by all, and the link
    // belongs neither to us nor to the folder's owner.
    QTest::newRow("sticky shared folder, another user's link") << 01777 << -1 << 65534 << false;
    QTest::newRow("sticky shared folder, our own link") << 01777 << -1 << -1 << true;
    QTest::newRow("sticky shared folder, its owner's link") << 01777 << 65534 << 65534 << true;
    QTest::newRow("shared folder, not sticky") << 0777 << -1 << 65534 << true;
    QTest::newRow("sticky folder, not shared") << 01755 << -1 << 65534 << true;
}

void TestAtomicFileWriter::protectedSymlinks()
{
    QFETCH(int, folderMode);
    QFETCH(int, folderOwner);
    QFETCH(int, linkOwner);
    QFETCH(bool, follows);
    // Any row that hands the folder or the link to another uid needs root.
    if ((folderOwner >= 0 || linkOwner >= 0) && ::geteuid() != 0)
        QSKIP("giving a link to another user needs root");
    QTemporaryDir dir;
    // The file a planted link points to (root's 0600 file elsewhere).
    const QString victim = dir.filePath(QStringLiteral("victim"));
    QVERIFY(!replace(victim, "secret"));
    QCOMPARE(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
    const QString shared = dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    const QByteArray sharedName = QFile::encodeName(shared);
    QCOMPARE(::chmod(sharedName.constData(), mode_t(folderMode)), 0);
    if (folderOwner >= 0)
        QCOMPARE(::chown(sharedName.constData(), uid_t(folderOwner), gid_t(-1)), 0);
    const QString link = shared + QStringLiteral("/keys.csv");
    const QByteArray linkName = QFile::encodeName(link);
    QCOMPARE(::symlink(QFile::encodeName(victim).constData(), linkName.constData()), 0);
    if (linkOwner >= 0)
        QCOMPARE(::lchown(linkName.constData(), uid_t(linkOwner), gid_t(-1)), 0);

    const std::optional<QString> err = replace(link, "keys");
    QCOMPARE(!err, follows);
    // checkTarget alone, with nothing written, reports an error exactly for the refused row.
    QCOMPARE(AtomicFileWriter::checkTarget(link).has_value(), !follows);
    // A refused write leaves the victim's content as it was.
    QCOMPARE(readAll(victim), follows ? QByteArray("keys") : QByteArray("secret"));
    QVERIFY(S_ISLNK(statOf(link, false).st_mode));
    if (!follows)
        QVERIFY2(err->contains(QStringLiteral("принадлежит другому пользователю (uid 65534)")), qPrintable(*err));
    // Nothing was created in the shared folder.
    QCOMPARE(entriesOf(shared), QStringList{QStringLiteral("keys.csv")});
}

void TestAtomicFileWriter::killedWriteLeavesNothing()
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    // O_TMPFILE support depends on the file system, so a probe decides whether this test can run
    // here.
    const int probe = ::open(folder.constData(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0)
        QSKIP("the file system has no unnamed temporary files");
    ::close(probe);
    const QString path = dir.filePath(QStringLiteral("keys.csv"));
    QVERIFY(!replace(path, "old"));
    // With unnamed temporaries, the killed write's file never had a name, so the folder holds only
    // the target.
    QVERIFY(killedWrite(path, true));
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("keys.csv")});
    // The write after it goes through as ever.
    QVERIFY(!replace(path, "new"));
    QCOMPARE(readAll(path), QByteArray("new"));
    QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("keys.csv")});
}

void TestAtomicFileWriter::staleTemporaries_data()
{
    // A leftover of a killed write with a named temporary file: its age,
    // owner (-1: ours), second name; whether the next write to the folder
    // removes it.
    QTest::addColumn<int>("age");
    QTest::addColumn<int>("owner");
    QTest::addColumn<bool>("hardLinked");
    QTest::addColumn<bool>("removed");
    // Only the first row is removed: ours, two hours old, with a single name. A younger file,
    // another user's file, or one with a second name stays.
    QTest::newRow("ours, two hours old") << 7200 << -1 << false << true;
    QTest::newRow("ours, ten minutes old") << 600 << -1 << false << false;
    QTest::newRow("another user's") << 7200 << 65534 << false << false;
    QTest::newRow("with a second name") << 7200 << -1 << true << false;
}

void TestAtomicFileWriter::staleTemporaries()
{
    QFETCH(int, age);
    QFETCH(int, owner);
    QFETCH(bool, hardLinked);
    QFETCH(bool, removed);
    if (owner >= 0 && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keys.csv"));
    QVERIFY(!replace(path, "old"));
    // With named temporaries the killed write leaves a file whose name contains "keys.csv.tmp".
    QVERIFY(killedWrite(path, false));
    QCOMPARE(readAll(path), QByteArray("old"));
    const QStringList left = entriesOf(dir.path()).filter(QStringLiteral("keys.csv.tmp"));
    QCOMPARE(left.size(), 1);
    const QString temp = dir.filePath(left.first());
    // The leftover is back-dated so that its age matches the row.
    QVERIFY(setAge(temp, age));
    if (owner >= 0)
        QCOMPARE(::chown(QFile::encodeName(temp).constData(), uid_t(owner), gid_t(-1)), 0);
    if (hardLinked)
        QCOMPARE(::link(QFile::encodeName(temp).constData(), QFile::encodeName(dir.filePath("kept")).constData()), 0);

    // The next write to the folder, of any file, with a named temporary file.
    AtomicFileWriter::setUnnamedTemporaries(false);
    // The write goes to a different file in the same folder, so any cleanup has to cover the whole
    // folder rather than one name.
    const std::optional<QString> err = replace(dir.filePath(QStringLiteral("events.csv")), "events");
    // Unnamed temporaries are switched back on before the QVERIFY that could end the test early.
    AtomicFileWriter::setUnnamedTemporaries(true);
    QVERIFY(!err);
    QCOMPARE(QFileInfo::exists(temp), !removed);
    // Removing the leftover does not touch the file it was meant to replace.
    QCOMPARE(readAll(path), QByteArray("old"));
}

// No application object is created; these tests run synchronous calls and a forked child, with no
// event loop.
QTEST_APPLESS_MAIN(TestAtomicFileWriter)
#include "tst_atomicfilewriter.moc"
