// kestacan-cli output that can fail, against kestacan-sim: standard output
// on a full device, and the file of keys read -o (read-only, hard-linked, a
// link planted in a shared sticky folder).

#include "simprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kesta::test;

namespace {

// Site the simulator starts with: one hub and one device, serial 0012AB35, the device whose keys
// every command in these tests reads.
const char *kSite = R"(
hub 00A1B2C3 name=HUB fw=1.02
device 0012AB35 type=263 mode=1 pn=2 keys=40
)";

// User and group id that the child process drops to, and the owner given to the read-only file and
// the planted link. Only root can hand files to it or switch to it.
constexpr uid_t kNobody = 65534;

// An empty result means the file could not be opened, as well as an empty file. The checks below
// treat both the same.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the open succeeded and every byte was written. Truncate discards any earlier
// content at the path.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

class TestCliOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void standardOutput_data();
    void standardOutput();
    void outputFile_data();
    void outputFile();

private:
    // Runs the command line on the simulated site; stdout into outFile when
    // given; as the unprivileged user when asNobody.
    RunResult cli(const QStringList &args, const QString &outFile = {}, bool asNobody = false);
    // Started once in initTestCase and shared by every row. Its ports are passed to each command.
    SimProcess m_sim;
    // Holds the names file, the HOME and XDG folders, stdout.txt and one case folder per
    // outputFile row.
    QTemporaryDir m_dir;
    QString m_cli;
};

void TestCliOutput::initTestCase()
{
    // The command line under test comes from the environment. Without it, initTestCase fails and
    // no row runs.
    m_cli = QString::fromLocal8Bit(qgetenv("KESTA_CLI"));
    QVERIFY(!m_cli.isEmpty());
    QVERIFY(m_sim.start(QString::fromLatin1(kSite)));
    QVERIFY(m_dir.isValid());
    // Open to the unprivileged user too (its settings, names and key files).
    QCOMPARE(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777), 0);
}

// The arguments are one --port per simulator port, then --names in the temporary folder, then the
// row's own arguments. HOME and the XDG folders point into the same folder, so whatever the
// command keeps there stays inside it.
RunResult TestCliOutput::cli(const QStringList &args, const QString &outFile, bool asNobody)
{
    QStringList a;
    for (const QString &p : m_sim.ports())
        a << QStringLiteral("--port") << p;
    a << QStringLiteral("--names") << m_dir.filePath(QStringLiteral("dvsnames.db"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    QProcess p;
    p.setProcessEnvironment(env);
    // Qt opens this file for the child in truncate mode, so rows that reuse stdout.txt do not add
    // to earlier output. With /dev/full, every write to stdout fails for lack of space.
    if (!outFile.isEmpty())
        p.setStandardOutputFile(outFile);
    if (asNobody)
        p.setChildProcessModifier([] {
            // If any call fails, the child exits with 99 and never runs the command. No row
            // expects that code, so the comparison fails.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(99);
        });
    p.start(m_cli, a + args);
    return waitForResult(p);
}

// Each command on /dev/full must end with code 1 and the write error. The value "file" is a marker
// that standardOutput turns into a real path.
void TestCliOutput::standardOutput_data()
{
    // The command, where its standard output goes, the exit code.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("code");
    const QStringList keys{"keys", "read", "0012AB35"};
    const QStringList config{"config", "read", "0012AB35"};
    const QStringList scan{"scan"};
    const QStringList version{"--version"};
    QTest::newRow("keys read, full device") << keys << "/dev/full" << 1;
    QTest::newRow("config read, full device") << config << "/dev/full" << 1;
    QTest::newRow("scan, full device") << scan << "/dev/full" << 1;
    QTest::newRow("--version, full device") << version << "/dev/full" << 1;
    QTest::newRow("keys read, a file") << keys << "file" << 0;
    QTest::newRow("scan, a file") << scan << "file" << 0;
}

void TestCliOutput::standardOutput()
{
    QFETCH(QStringList, args);
    QFETCH(QString, out);
    QFETCH(int, code);
    // "file" becomes stdout.txt in the shared folder. Any other value, /dev/full here, is used as
    // the path itself.
    const QString file = out == QLatin1String("file") ? m_dir.filePath(QStringLiteral("stdout.txt")) : out;
    const RunResult r = cli(args, file);
    QCOMPARE(r.code, code);
    if (code == 0) {
        QCOMPARE(r.err, QString());
        // A non-empty file shows that the command's output reached it.
        QVERIFY(!readAll(file).isEmpty());
    } else {
        // The whole stderr must be this one line, trailing newline included.
        QCOMPARE(r.err, QStringLiteral("Ошибка записи в стандартный вывод: На устройстве не осталось места\n"));
    }
}

// A row's target picks what outputFile sets up at the -o path. "new" matches no branch, so nothing
// is at the path beforehand.
void TestCliOutput::outputFile_data()
{
    // What stands at the -o path, who runs the command, the exit code, what
    // stderr holds, whether the file at the path then holds the keys, and
    // what the other name of the old file (a hard link, a link's target)
    // holds afterwards.
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QByteArray>("other");
    QTest::newRow("new file") << "new" << false << 0 << "" << true << QByteArray();
    QTest::newRow("read-only, its unprivileged owner")
        << "read-only" << true << 1 << "Не удалось сохранить ключи в файл: нет права на запись в файл" << false
        << QByteArray();
    // The same read-only file owned by nobody, but run as root: the row expects it replaced with
    // no message.
    QTest::newRow("read-only, root (as cp)") << "read-only" << false << 0 << "" << true << QByteArray();
    // The warning reports one other hard link. The path gets a new file while other.csv keeps the
    // old bytes.
    QTest::newRow("hard-linked") << "hard link" << false << 0
                                 << "имеет другие жёсткие ссылки (1): он будет заменён новым файлом, а они сохранят "
                                    "прежнее содержимое"
                                 << true << QByteArray("old\r\n");
    QTest::newRow("another user's link in a sticky folder")
        << "planted link" << false << 1
        << "Не удалось сохранить ключи в файл: символическая ссылка" << false << QByteArray("old\r\n");
}

void TestCliOutput::outputFile()
{
    QFETCH(QString, target);
    QFETCH(bool, asNobody);
    QFETCH(int, code);
    QFETCH(QString, err);
    QFETCH(bool, replaced);
    QFETCH(QByteArray, other);
    // Handing a file or link to nobody, and running as nobody, both need root. Without root, those
    // rows are skipped.
    if (::geteuid() != 0 && (asNobody || target == QLatin1String("planted link")))
        QSKIP("another user's file or link needs root");
    // A fresh folder per row inside the shared one, so no row sees another's files. Qt creates it
    // as 0700, which the next chmod opens to nobody.
    QTemporaryDir dir(m_dir.filePath(QStringLiteral("case-XXXXXX")));
    const QByteArray folder = QFile::encodeName(dir.path());
    QCOMPARE(::chmod(folder.constData(), 0777), 0);
    QString path = dir.filePath(QStringLiteral("keys.csv"));
    const QString otherName = dir.filePath(QStringLiteral("other.csv"));
    const QByteArray old("old\r\n");
    if (target == QLatin1String("read-only")) {
        QVERIFY(writeFile(path, old));
        // Owned by nobody and 0444. When nobody runs the command, the file is its own but has no
        // write permission.
        QCOMPARE(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    } else if (target == QLatin1String("hard link")) {
        QVERIFY(writeFile(path, old));
        // Both names refer to one inode. If other.csv still holds "old" afterwards, the path was
        // given a new file rather than written in place.
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(otherName).constData()), 0);
    } else if (target == QLatin1String("planted link")) {
        // Another user's link in a shared sticky folder to a 0600 file of root.
        QVERIFY(writeFile(otherName, old));
        QCOMPARE(::chmod(QFile::encodeName(otherName).constData(), 0600), 0);
        // The shared folder gets mode 01777: anyone may create in it, but only an entry's owner or
        // root may remove or rename it.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared")));
        QCOMPARE(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("shared"))).constData(), 01777), 0);
        path = dir.filePath(QStringLiteral("shared/keys.csv"));
        QCOMPARE(::symlink(QFile::encodeName(otherName).constData(), QFile::encodeName(path).constData()), 0);
        // lchown changes the owner of the link itself, not of the root-owned 0600 file it points
        // to.
        QCOMPARE(::lchown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
    }
    // The unprivileged child must open the simulator's ports too. Each port, or the file it links
    // to, is made readable and writable by all.
    if (asNobody)
        for (const QString &port : m_sim.ports())
            QCOMPARE(::chmod(QFile::encodeName(QFile::symLinkTarget(port).isEmpty() ? port : QFile::symLinkTarget(port))
                                 .constData(),
                             0666),
                     0);

    // Stdout is left unredirected here, because the keys go to the -o path.
    const RunResult r = cli({"keys", "read", "0012AB35", "-o", path}, {}, asNobody);
    QCOMPARE(r.code, code);
    // No expected message means stderr must be empty. Otherwise the message only has to appear
    // somewhere in it.
    if (err.isEmpty())
        QCOMPARE(r.err, QString());
    else
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
    const QByteArray now = readAll(path);
    // For "new", nothing was there before, so any content other than "old" counts as replaced.
    QCOMPARE(now != old, replaced);
    if (replaced) // the key file of the 40 keys
        QCOMPARE(now.count("\r\n"), 40);
    // An empty expectation means the row has no second name to check.
    if (!other.isEmpty())
        QCOMPARE(readAll(otherName), other);
}

// Provides main with a non-GUI application object.
QTEST_GUILESS_MAIN(TestCliOutput)
#include "tst_clioutput.moc"
