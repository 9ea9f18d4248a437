// kestacan.ini values and where the program's files live.

#include "appsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kesta;

namespace {

// Writes kestacan.ini into dir, replacing any content. A failed QVERIFY here returns only from
// this helper, but the failure is still recorded.
void writeIni(const QString &dir, const QByteArray &text)
{
    QFile f(dir + QStringLiteral("/kestacan.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace

class TestAppSettings : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void values_data();
    void values();
    void neverWritesTheFile();
    void locations();
    void systemFolders_data();
    void systemFolders();
    void portableFolder();
    void problems();
    void logLines_data();
    void logLines();
};

// With no settings file every value is its default, and a folder given to the constructor counts
// as portable, with the settings, names and events files all inside it.
void TestAppSettings::defaults()
{
    QTemporaryDir dir;
    const AppSettings s(dir.path());
    QVERIFY(!s.sequenceTypingAllowed());
    QCOMPARE(s.passphrase(), QStringLiteral("ovm19450822pwd"));
    QCOMPARE(s.serverUnit(), QStringLiteral("TAVServer"));
    QCOMPARE(s.logLines(), 100'000);
    QVERIFY(s.portable());
    QCOMPARE(s.iniPath(), dir.filePath(QStringLiteral("kestacan.ini")));
    QCOMPARE(s.namesPath(), dir.filePath(QStringLiteral("dvsnames.db")));
    QCOMPARE(s.eventsPath(), dir.filePath(QStringLiteral("events.txt")));
    // The files help text shows the folder with native separators.
    QVERIFY(s.filesHelp().contains(QDir::toNativeSeparators(dir.path())));
}

// The columns give the expected sequence-typing switch, passphrase and server unit for each file
// content.
void TestAppSettings::values_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("editprefix");
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<QString>("unit");
    const QString pass = QStringLiteral("ovm19450822pwd");
    const QString unit = QStringLiteral("TAVServer");
    // Only the exact value 1 turns sequence typing on; "yes", "true" and "01" leave it off.
    QTest::newRow("1") << QByteArray("[main]\neditprefixenable=1\n") << true << pass << unit;
    QTest::newRow("yes") << QByteArray("[main]\neditprefixenable=yes\n") << false << pass << unit;
    QTest::newRow("true") << QByteArray("[main]\neditprefixenable=true\n") << false << pass << unit;
    QTest::newRow("01") << QByteArray("[main]\neditprefixenable=01\n") << false << pass << unit;
    QTest::newRow("0") << QByteArray("[main]\neditprefixenable=0\n") << false << pass << unit;
    // The key counts only in [main].
    QTest::newRow("other section") << QByteArray("[names]\neditprefixenable=1\n") << false << pass << unit;
    // Section and key names match in any case, and CRLF line ends are read.
    QTest::newRow("windows case, CRLF") << QByteArray("[Main]\r\nEditPrefixEnable=1\r\n") << true << pass << unit;
    // A comma stays part of the passphrase and does not split it.
    QTest::newRow("all three") << QByteArray("[main]\neditprefixenable=1\n[names]\npassphrase=s3cret,x\n[server]\nunit=tav.service\n")
                               << true << QStringLiteral("s3cret,x") << QStringLiteral("tav.service");
    // An empty unit keeps the default unit name.
    QTest::newRow("empty unit") << QByteArray("[server]\nunit=\n") << false << pass << unit;
}

void TestAppSettings::values()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, editprefix);
    QFETCH(QString, passphrase);
    QFETCH(QString, unit);
    QTemporaryDir dir;
    writeIni(dir.path(), ini);
    const AppSettings s(dir.path());
    QCOMPARE(s.sequenceTypingAllowed(), editprefix);
    QCOMPARE(s.passphrase(), passphrase);
    QCOMPARE(s.serverUnit(), unit);
}

void TestAppSettings::neverWritesTheFile()
{
    QTemporaryDir dir;
    // The comment, the blanks around "=" and the %41 in an unrelated section are all things a
    // settings writer could rewrite.
    const QByteArray text("; comment\n[Main]\nEditPrefixEnable = 1\n[other]\nx=%41\n");
    writeIni(dir.path(), text);
    { const AppSettings s(dir.path()); QVERIFY(s.sequenceTypingAllowed()); }
    // The file is read only after the settings object's scope has closed, so a write on
    // destruction would also show, and no other file may appear next to it.
    QFile f(dir.filePath(QStringLiteral("kestacan.ini")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), text);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kestacan.ini")});
}

// locate takes a home folder (empty for none), the program's folder and whether that folder is
// portable, and decides where the settings file and the data folder go.
void TestAppSettings::locations()
{
    QTemporaryDir home, program, xdg;
    // qgetenv gives a null array for an unset variable, which lets restore below unset it again
    // instead of setting it empty.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME"), oldData = qgetenv("XDG_DATA_HOME"), oldHome = qgetenv("KESTACAN_HOME");
    qputenv("XDG_CONFIG_HOME", xdg.filePath(QStringLiteral("cfg")).toUtf8());
    qputenv("XDG_DATA_HOME", xdg.filePath(QStringLiteral("data")).toUtf8());

    // A portable program folder: everything next to the program.
    auto l = AppSettings::locate(QString(), program.path(), true);
    QVERIFY(l.portable);
    QCOMPARE(l.iniPath, program.filePath(QStringLiteral("kestacan.ini")));
    QCOMPARE(l.dataDir, program.path());

    // Any other (installed): the user's folders; the data folder is made.
    l = AppSettings::locate(QString(), program.path(), false);
    QVERIFY(!l.portable);
    QCOMPARE(l.iniPath, xdg.filePath(QStringLiteral("cfg/kestacan/kestacan.ini")));
    QCOMPARE(l.dataDir, xdg.filePath(QStringLiteral("data/kestacan")));
    QVERIFY(QFileInfo(l.dataDir).isDir());

    // KESTACAN_HOME wins over both.
    l = AppSettings::locate(home.path(), program.path(), true);
    QCOMPARE(l.iniPath, home.filePath(QStringLiteral("kestacan.ini")));
    qputenv("KESTACAN_HOME", home.path().toUtf8());
    writeIni(home.path(), "[server]\nunit=fromhome\n");
    // The default constructor reads KESTACAN_HOME itself, so both the names file and the settings
    // come from that folder.
    const AppSettings s;
    QCOMPARE(s.namesPath(), home.filePath(QStringLiteral("dvsnames.db")));
    QCOMPARE(s.serverUnit(), QStringLiteral("fromhome"));

    auto restore = [](const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("XDG_CONFIG_HOME", oldConfig);
    restore("XDG_DATA_HOME", oldData);
    restore("KESTACAN_HOME", oldHome);
}

// A path counts as a system folder when it lies in /usr, /bin, /sbin or /opt, compared component
// by component: /usrx is not inside /usr, and /usr/../usr/bin counts once ".." is resolved.
void TestAppSettings::systemFolders_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<bool>("system");
    QTest::newRow("/usr/bin") << "/usr/bin" << true;
    QTest::newRow("/usr/local/bin") << "/usr/local/bin" << true;
    QTest::newRow("/bin") << "/bin" << true;
    QTest::newRow("/sbin") << "/sbin" << true;
    QTest::newRow("/opt/kestacan") << "/opt/kestacan" << true;
    QTest::newRow("/usr/../usr/bin") << "/usr/../usr/bin" << true;
    QTest::newRow("/usrx") << "/usrx" << false;
    QTest::newRow("/home/user/kestacan") << "/home/user/kestacan" << false;
    QTest::newRow("/media/user/STICK") << "/media/user/STICK" << false;
    QTest::newRow("/tmp") << "/tmp" << false;
}

void TestAppSettings::systemFolders()
{
    QFETCH(QString, dir);
    QFETCH(bool, system);
    QCOMPARE(AppSettings::isSystemFolder(dir), system);
}

// A portable folder must exist and must not be a system folder or lead to one through a link; as
// root, a folder owned by another user is also refused.
void TestAppSettings::portableFolder()
{
    // The installed program: never portable, not even for root, who may
    // write /usr/bin.
    QVERIFY(!AppSettings::isPortableFolder(QStringLiteral("/usr/bin")));
    QTemporaryDir mine;
    QVERIFY(AppSettings::isPortableFolder(mine.path()));
    QVERIFY(!AppSettings::isPortableFolder(mine.filePath(QStringLiteral("missing"))));
    // A link into a system folder is the system folder.
    const QString link = mine.filePath(QStringLiteral("bin"));
    QVERIFY(QFile::link(QStringLiteral("/usr/bin"), link));
    QVERIFY(!AppSettings::isPortableFolder(link));
    // Changing a folder's owner needs root, so the rest runs only then.
    if (::geteuid() != 0)
        return;
    // A folder someone else owns, writable for root: not a copy of ours.
    QTemporaryDir theirs;
    // uid and gid 4321 only need to differ from root's.
    QCOMPARE(::chown(QFile::encodeName(theirs.path()).constData(), 4321, 4321), 0);
    QVERIFY(!AppSettings::isPortableFolder(theirs.path()));
}

// locate reports a folder it cannot create as a problem text and does not fail: the text starts
// "Не удалось создать папку данных", then the folder path and ": ", then the reason.
void TestAppSettings::problems()
{
    QTemporaryDir dir;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // A plain file where the data folder's parent should be.
    const QString blocker = dir.filePath(QStringLiteral("data"));
    // An empty settings file renamed to "data" puts a plain file where a folder is needed.
    writeIni(dir.path(), "");
    QVERIFY(QFile::rename(dir.filePath(QStringLiteral("kestacan.ini")), blocker));
    qputenv("XDG_DATA_HOME", blocker.toUtf8());
    // The variable is restored right after the call, before any check can end the test.
    const AppSettings::Locations l = AppSettings::locate(QString(), QString(), false);
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
    QVERIFY(l.problem);
    QVERIFY2(l.problem->startsWith(QStringLiteral("Не удалось создать папку данных ") + blocker + QStringLiteral("/kestacan: ")),
             qPrintable(*l.problem));
    // The same for the folder KESTACAN_HOME names; one that can be made is made.
    const AppSettings::Locations h = AppSettings::locate(blocker + QStringLiteral("/home"), QString(), false);
    QVERIFY(h.problem);
    QVERIFY2(h.problem->startsWith(QStringLiteral("Не удалось создать папку данных ") + blocker + QStringLiteral("/home: ")),
             qPrintable(*h.problem));
    const QString fresh = dir.filePath(QStringLiteral("new/home"));
    // A home folder whose parent is missing too is made together with its parent.
    QVERIFY(!AppSettings::locate(fresh, QString(), false).problem);
    QVERIFY(QFileInfo(fresh).isDir());

    // A FIFO as the settings file: not read (nothing blocks), defaults kept, said so.
    QTemporaryDir home;
    // Opening a FIFO for reading waits until a writer opens it, so the file type must be checked
    // before any read.
    QCOMPARE(::mkfifo(QFile::encodeName(home.filePath(QStringLiteral("kestacan.ini"))).constData(), 0600), 0);
    const AppSettings s(home.path());
    QCOMPARE(s.passphrase(), AppSettings::kDefaultPassphrase);
    QCOMPARE(s.problems().size(), 1);
    QVERIFY2(s.problems().first().contains(QStringLiteral("не является обычным файлом")), qPrintable(s.problems().first()));
}

// [log] maxlines: a whole number within the bounds, else the default and a
// problem that names the value.
void TestAppSettings::logLines_data()
{
    // The accepted range is 100 to 10,000,000 inclusive; values outside it, or values that do not
    // parse, keep 100,000 and add exactly one problem. Key and section match in any case, and
    // blanks around the value are dropped.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("problem");
    QTest::newRow("set") << QByteArray("[log]\nmaxlines=250000\n") << 250'000 << false;
    QTest::newRow("any case, blanks") << QByteArray("[LOG]\nMaxLines = 5000 \n") << 5'000 << false;
    QTest::newRow("least") << QByteArray("[log]\nmaxlines=100\n") << 100 << false;
    QTest::newRow("most") << QByteArray("[log]\nmaxlines=10000000\n") << 10'000'000 << false;
    QTest::newRow("too small") << QByteArray("[log]\nmaxlines=99\n") << 100'000 << true;
    QTest::newRow("too big") << QByteArray("[log]\nmaxlines=10000001\n") << 100'000 << true;
    QTest::newRow("zero") << QByteArray("[log]\nmaxlines=0\n") << 100'000 << true;
    QTest::newRow("not a number") << QByteArray("[log]\nmaxlines=lots\n") << 100'000 << true;
    // The quotes and the inner blank make this no whole number.
    QTest::newRow("thousands separator") << QByteArray("[log]\nmaxlines=\"100 000\"\n") << 100'000 << true;
    // maxlines outside [log] is ignored and reports no problem.
    QTest::newRow("other section") << QByteArray("[main]\nmaxlines=500\n") << 100'000 << false;
}

void TestAppSettings::logLines()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, lines);
    QFETCH(bool, problem);
    QTemporaryDir dir;
    writeIni(dir.path(), ini);
    const AppSettings s(dir.path());
    QCOMPARE(s.logLines(), lines);
    // A problem, if any, must be the only one, and its text names the key as "[log] maxlines=".
    QCOMPARE(s.problems().size(), problem ? 1 : 0);
    if (problem)
        QVERIFY2(s.problems().first().startsWith(QStringLiteral("Размер журнала не распознан: [log] maxlines=")),
                 qPrintable(s.problems().first()));
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
