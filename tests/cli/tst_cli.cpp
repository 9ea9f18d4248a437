// kestacan-cli as a whole program against kestacan-sim: results, exit codes
// and messages, special files in place of the names file and of ports, and
// the end of a run (adapters unplugged, SIGTERM).

#include "simprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace kesta::test;

namespace {

// The site the simulator serves: a hub with two devices behind it and a separate adapter; the
// tests use these serials throughout.
const char *kSite = R"(
hub 00A1B2C3 name=HUB fw=1.02 piece=1
device 0012AB34 type=260 mode=2 pn=1
device 0012AB35 type=263 mode=1 pn=2 keys=40
adapter 00C0FFEE type=262 mode=0 fw=2.00
)";

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lock file QSerialPort keeps for a port while it is open, wherever the
// system keeps them; "" when there is none.
QString lockFileOf(const QString &port)
{
    // The name is "LCK.." plus the path with "/dev/" cut off and every remaining "/" turned into
    // "_": /dev/pts/3 gives LCK..pts_3.
    QString name = port;
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name = QStringLiteral("LCK..") + name.replace(QLatin1Char('/'), QLatin1Char('_'));
    // The first of these folders that holds the name wins; the temp folder is tried last.
    for (const QString &dir : {QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
                               QStringLiteral("/var/spool/uucp"), QDir::tempPath()}) {
        const QString path = dir + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

// Makes a special file of this kind at path; false when the system refuses
// (a device node needs root).
bool makeSpecial(const QString &kind, const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    // Each kind makes its own sort of entry, and an unknown kind gives false.
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(p.constData(), 0600) == 0;
    if (kind == QLatin1String("device node")) // a null device of our own, never /dev/null itself
        return ::mknod(p.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (kind == QLatin1String("directory"))
        return QDir().mkdir(path);
    if (kind == QLatin1String("link to a fifo"))
        return ::mkfifo((p + ".fifo").constData(), 0600) == 0 && ::symlink((p + ".fifo").constData(), p.constData()) == 0;
    return false;
}

// stat follows links, so "link to a fifo" reports a fifo; if stat fails, the zeroed struct gives
// 0.
mode_t typeOf(const QString &path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & S_IFMT;
}

} // namespace

// QTest runs the private slots in the order they are declared, and each *_data slot fills the rows
// of the test with the same name.
class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void scanListsDevicesInTreeOrder();
    void scanWithoutAdapters_data();
    void scanWithoutAdapters();
    void scanWarnsOfUnansweredModeQuestion();
    void scanOfAHubWithoutDevices();
    void busyPortIsNotAPermissionProblem();
    void raw_data();
    void raw();
    void rawWithoutAnswer();
    void outcomes_data();
    void outcomes();
    void usageErrors_data();
    void usageErrors();
    void optionsAfterTheCommand();
    void namesRoundTrip();
    void namesRefused_data();
    void namesRefused();
    void namesFileNotARegularFile_data();
    void namesFileNotARegularFile();
    void namesFileKeepsModeOwnerAndLink();
    void namesFileWithTrailingBytes();
    void namesWithWrongPassphrase();
    void eventsEndWhenEveryAdapterHasGone();
    void terminationClosesPorts_data();
    void terminationClosesPorts();
    void appPortWithoutValue();

private:
    QStringList common() const;
    // The names file lives in m_dir, which all tests share; init removes it before each test.
    QString namesPath() const { return m_dir.filePath("dvsnames.db"); }
    // One simulator for the whole run, started in initTestCase; tests that unplug adapters or need
    // another site start their own.
    SimProcess m_sim;
    QTemporaryDir m_dir;
    QString m_cli;
};

void TestCli::initTestCase()
{
    // The program under test comes from KESTA_CLI; without it, setup fails at this check.
    m_cli = QString::fromLocal8Bit(qgetenv("KESTA_CLI"));
    QVERIFY(!m_cli.isEmpty());
    QVERIFY(m_sim.start(kSite));
    QVERIFY(m_dir.isValid());
}

void TestCli::init()
{
    // Each test begins without a names file, so scan prints serials in the name column.
    QFile::remove(namesPath());
}

QStringList TestCli::common() const
{
    // One --port per simulated port, plus the shared names file.
    QStringList a;
    for (const QString &p : m_sim.ports())
        a << "--port" << p;
    a << "--names" << namesPath();
    return a;
}

void TestCli::scanListsDevicesInTreeOrder()
{
    const RunResult r = run(m_cli, common() << "scan");
    QCOMPARE(r.code, 0);
    // Columns are serial, type, mode and name; with no names stored, the serial stands in the last
    // column. The types and modes are those in kSite.
    QCOMPARE(r.out, QString("0012AB34\t260\t2\t0012AB34\n"
                            "0012AB35\t263\t1\t0012AB35\n"
                            "00C0FFEE\t262\t0\t00C0FFEE\n"));
    QCOMPARE(r.err, QString());
}

void TestCli::scanWithoutAdapters_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing path") << "missing" << "нет такого порта";
    QTest::newRow("device node") << "/dev/null" << "не является последовательным портом";
    QTest::newRow("regular file") << "file" << "не является последовательным портом";
    QTest::newRow("fifo") << "fifo" << "не является последовательным портом";
    QTest::newRow("directory") << "directory" << "это папка, а не последовательный порт";
    QTest::newRow("silent adapter") << "silent" << "нет ответа";
}

void TestCli::scanWithoutAdapters()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // A fresh folder for each row; "port" inside it becomes the kind under test.
    QTemporaryDir dir;
    QString port = dir.filePath("port");
    if (kind == QLatin1String("missing")) {
        // A name in the fresh folder that is never created.
        port = dir.filePath("ttyACM9");
    } else if (kind == QLatin1String("/dev/null")) {
        // The system's own null device, which needs no root, unlike makeSpecial's device node.
        port = kind;
    } else if (kind == QLatin1String("file")) {
        // An empty regular file, left behind when f closes.
        QFile f(port);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("silent")) {
        // The adapter's real port, made mute through the simulator.
        port = m_sim.port("00C0FFEE");
        QCOMPARE(m_sim.command("silence 00C0FFEE on"), QString("ok"));
    } else {
        QVERIFY(makeSpecial(kind, port));
    }
    // Only this one port is given, so no adapter can be found.
    const RunResult r = run(m_cli, {"--port", port, "--names", namesPath(), "scan"});
    // Unsilenced before the checks, so a failing QCOMPARE does not leave the adapter mute for
    // later tests.
    if (kind == QLatin1String("silent"))
        QCOMPARE(m_sim.command("silence 00C0FFEE off"), QString("ok"));
    // Exit 3 means no adapters: nothing on stdout, a line naming the port and the reason, then the
    // summary line.
    QCOMPARE(r.code, 3);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QStringLiteral("Порт %1 пропущен: %2\nАдаптеры не найдены\n").arg(port, reason));
}

void TestCli::scanWarnsOfUnansweredModeQuestion()
{
    // The device cannot answer its mode question: it is still listed, with mode 0, a warning goes
    // to stderr, and the run succeeds.
    QCOMPARE(m_sim.command("silence 0012AB34 on"), QString("ok"));
    const RunResult r = run(m_cli, common() << "scan");
    QCOMPARE(m_sim.command("silence 0012AB34 off"), QString("ok"));
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.startsWith("0012AB34\t260\t0\t0012AB34\n0012AB35\t263\t1\t"));
    QCOMPARE(r.err, QString("Устройство s/n:0012AB34: нет ответа на запрос режима\n"));
}

void TestCli::scanOfAHubWithoutDevices()
{
    // An adapter answered: an empty list is a result, not "no adapters".
    SimProcess sim;
    // A simulator of its own with only a hub, so no device sits behind it.
    QVERIFY(sim.start("hub 00B0B0B0 fw=1.00\n"));
    const RunResult r = run(m_cli, {"--port", sim.port("00B0B0B0"), "--names", namesPath(), "scan"});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, QString());
    QCOMPARE(r.code, 0);
}

void TestCli::busyPortIsNotAPermissionProblem()
{
    // Another program holds the converter's port (and its lock file).
    const QString port = m_sim.port("00C0FFEE");
    // Opening the port here takes it and its lock file; it is closed after the run.
    QSerialPort holder(port);
    QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
    const RunResult r = run(m_cli, {"--port", port, "--names", namesPath(), "scan"});
    holder.close();
    QCOMPARE(r.code, 3);
    // Exit 3, as for other unusable ports, but with its own reason.
    QCOMPARE(r.err, QStringLiteral("Порт %1 пропущен: порт занят другой программой\nАдаптеры не найдены\n").arg(port));
}

void TestCli::raw_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    // Each row holds the arguments after common(), the exit code and stdout; answers are compared
    // as text, one frame per line.
    QTest::newRow("device behind the hub") << QStringList{"raw", "0012AB35", "0e01"} << 0 << "FD040012AB35070101\n";
    // The information answers, which the receive path otherwise keeps for discovery.
    QTest::newRow("FF01 to the hub") << QStringList{"raw", "00A1B2C3", "FF01"} << 0
                                     << "FF020301FA1048554200000000000000000000000000FC04312E3032FD0400A1B2C3\n";
    QTest::newRow("FF01 to a device behind the hub") << QStringList{"raw", "0012AB34", "FF01"} << 0
                                                     << "FD040012AB34210102FF020401FC04312E3030\n";
    QTest::newRow("FF01 to an adapter") << QStringList{"raw", "00C0FFEE", "FF01"} << 0
                                        << "FF020601FC04322E3030FD0400C0FFEE\n";
    // A streamed answer: every piece on its own line, then the closing answer (no tags).
    QTest::newRow("0D01 to the hub") << QStringList{"raw", "00A1B2C3", "0D01"} << 0
                                     << "0C0901000401000012AB34\n0C0902000701000012AB35\n\n";
    // A serial not in kSite: exit 3, nothing on stdout, and raw checks that the error names the
    // serial.
    QTest::newRow("unknown device") << QStringList{"raw", "01020304", "0101"} << 3 << "";
}

void TestCli::raw()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    const RunResult r = run(m_cli, common() << args);
    QCOMPARE(r.code, code);
    QCOMPARE(r.out, out);
    if (code == 3)
        QVERIFY(r.err.contains("01020304"));
}

void TestCli::rawWithoutAnswer()
{
    QCOMPARE(m_sim.command("silence 0012AB34 on"), QString("ok"));
    // 200 ms keeps the wait for the mute device short.
    const RunResult r = run(m_cli, common() << "--timeout" << "200" << "raw" << "0012AB34" << "0E01");
    QCOMPARE(m_sim.command("silence 0012AB34 off"), QString("ok"));
    QCOMPARE(r.code, 3);
    QCOMPARE(r.err.trimmed(), QString("Команда не выполнена"));

    // A key read: every key block on a line, then the final answer.
    const RunResult keys = run(m_cli, common() << "raw" << "0012AB35" << "05010101FE");
    QCOMPARE(keys.code, 0);
    // Empty lines are skipped, so only answer lines are counted.
    const QStringList lines = keys.out.split('\n', Qt::SkipEmptyParts);
    // At least two key blocks plus the final answer.
    QVERIFY2(lines.size() >= 3, qPrintable(keys.out));
    QCOMPARE(lines.last(), QString("04020000"));
    for (int i = 0; i + 1 < lines.size(); ++i)
        QVERIFY(lines.at(i).startsWith("06") || lines.at(i).startsWith("08"));
}

void TestCli::outcomes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("before"); // simulator control line, undone after
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // Any command that does not apply to the hub gets exit 1 and this text.
    const QString notApplicable = QStringLiteral("Операция не применима к выбранному устройству\n");
    const QString doorRecord = QStringLiteral("020103011A010301020301010A0000001E0000000200");
    // Exit codes in these rows: 0 for done, 1 for an error result or a command that does not
    // apply, 3 for no answer.
    QTest::newRow("signal") << QStringList{"signal", "0012AB34"} << "" << 0 << "" << "";
    QTest::newRow("signal, the hub") << QStringList{"signal", "00A1B2C3"} << "" << 0 << "" << "";
    QTest::newRow("signal, no answer") << QStringList{"--timeout", "200", "signal", "0012AB34"}
                                       << "silence 0012AB34" << 3 << "" << "Команда не выполнена\n";
    // errcode makes the device answer with code 5, which the program reports as "Ошибка №5".
    QTest::newRow("signal, error result") << QStringList{"signal", "0012AB34"} << "errcode 0012AB34 5" << 1 << ""
                                          << "Ошибка №5\n";
    QTest::newRow("mode get") << QStringList{"mode", "get", "0012AB35"} << "" << 0 << "1\n" << "";
    QTest::newRow("mode get, error result") << QStringList{"mode", "get", "00C0FFEE"} << "" << 1 << ""
                                            << "Ошибка №1\n";
    QTest::newRow("config read, the hub") << QStringList{"config", "read", "00A1B2C3"} << "" << 1 << "" << notApplicable;
    QTest::newRow("config write, the hub") << QStringList{"config", "write", "00A1B2C3", doorRecord} << "" << 1 << ""
                                           << notApplicable;
    QTest::newRow("mode get, the hub") << QStringList{"mode", "get", "00A1B2C3"} << "" << 1 << "" << notApplicable;
    QTest::newRow("mode set, the hub") << QStringList{"mode", "set", "00A1B2C3", "2"} << "" << 1 << "" << notApplicable;
    QTest::newRow("ap set, the hub") << QStringList{"ap", "set", "00A1B2C3", "2"} << "" << 1 << "" << notApplicable;
}

void TestCli::outcomes()
{
    QFETCH(QStringList, args);
    QFETCH(QString, before);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    if (!before.isEmpty())
        QCOMPARE(m_sim.command(before + (before.startsWith("silence") ? " on" : "")), QString("ok"));
    const RunResult r = run(m_cli, common() << args);
    // Undone after the run: "silence 0012AB34" gets " off", and "errcode 0012AB34 5" is cut to its
    // first two words and sent as "errcode 0012AB34 0".
    if (before.startsWith("silence"))
        QCOMPARE(m_sim.command(before + " off"), QString("ok"));
    else if (before.startsWith("errcode"))
        QCOMPARE(m_sim.command(before.section(' ', 0, 1) + " 0"), QString("ok"));
    // QCOMPARE stops at the first mismatch, and out and err are checked first, so a wrong run
    // reports its messages and not only its exit code.
    QCOMPARE(r.out, out);
    QCOMPARE(r.err, err);
    QCOMPARE(r.code, code);
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message"); // the first line on stderr ("" : not checked)
    QTest::newRow("no command") << QStringList{} << "";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << "Неизвестная команда: frobnicate";
    QTest::newRow("unknown option") << QStringList{"-x"} << "Неизвестный параметр: -x";
    QTest::newRow("unknown option after the command") << QStringList{"scan", "-x"} << "Неизвестный параметр: -x";
    QTest::newRow("odd hex") << QStringList{"raw", "0012AB34", "010"} << "error: incorrect string";
    QTest::newRow("not hex") << QStringList{"raw", "0012AB34", "01ZZ"} << "error: incorrect string";
    QTest::newRow("one byte") << QStringList{"raw", "0012AB34", "01"} << "error: incorrect string";
    // 494 'A' characters, which is 247 bytes once read as hex.
    QTest::newRow("longer than a frame takes")
        << QStringList{"raw", "0012AB34", QString(2 * 247, u'A')} << "error: incorrect string";
    QTest::newRow("bad serial") << QStringList{"raw", "12345678A", "0101"} << "Некорректный серийный номер: 12345678A";
    QTest::newRow("missing value") << QStringList{"--timeout"} << "Параметр --timeout требует значение";
    QTest::newRow("--port without value") << QStringList{"scan", "--port"} << "Параметр --port требует значение";
    QTest::newRow("bad timeout") << QStringList{"--timeout", "soon", "scan"} << "Некорректный тайм-аут: soon";
    QTest::newRow("--ap 3") << QStringList{"config", "read", "0012AB34", "--ap", "3"}
                            << "Некорректная точка доступа: 3 (допустимо 1 или 2)";
    QTest::newRow("--count without value") << QStringList{"events", "--count"} << "Параметр --count требует значение";
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // The port does not exist; every row must still end with exit 2 and some text on stderr.
    const RunResult r = run(m_cli, QStringList{"--port", "/nonexistent"} << args);
    QCOMPARE(r.code, 2);
    QVERIFY(!r.err.isEmpty());
    // Only the first line of stderr is compared; more lines may follow.
    if (!message.isEmpty())
        QCOMPARE(r.err.section('\n', 0, 0), message);
}

void TestCli::optionsAfterTheCommand()
{
    // The command comes first, yet the options and ports after it are still read as options.
    QStringList args{"scan", "--verbose"};
    args << common();
    const RunResult r = run(m_cli, args);
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.startsWith("0012AB34\t260\t2\t"));
    // --verbose reports on stderr where the hub is connected.
    QVERIFY2(r.err.contains("подключено на " + m_sim.port("00A1B2C3")), qPrintable(r.err));
    // "--" ends the options: a name may begin with "-".
    QCOMPARE(run(m_cli, common() << "names" << "set" << "--" << "0012AB35" << "-Склад-").code, 0);
    // list shows the stored name exactly as given, leading dash included.
    QCOMPARE(run(m_cli, common() << "names" << "list").out, QStringLiteral("0012AB35\t-Склад-\n"));
}

void TestCli::namesRoundTrip()
{
    QCOMPARE(run(m_cli, common() << "names" << "set" << "0012AB35" << QStringLiteral("Дверь склада")).code, 0);
    QCOMPARE(run(m_cli, common() << "names" << "set" << "00C0FFEE" << "Reader").code, 0);
    // Setting 0012AB35 a second time replaces its name.
    QCOMPARE(run(m_cli, common() << "names" << "set" << "0012AB35" << QStringLiteral("Склад")).code, 0);
    const RunResult list = run(m_cli, common() << "names" << "list");
    QCOMPARE(list.code, 0);
    QCOMPARE(list.out, QStringLiteral("0012AB35\tСклад\n00C0FFEE\tReader\n")); // replaced in place
    const RunResult scan = run(m_cli, common() << "scan");
    // scan puts the stored name in the last column in place of the serial.
    QVERIFY(scan.out.contains(QStringLiteral("0012AB35\t263\t1\tСклад\n")));
}

void TestCli::namesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString badChar = QStringLiteral("Недопустимый символ в имени");
    QTest::newRow("tab") << QStringLiteral("Door\t1") << badChar;
    // Stored as it is, this name would make list print a second line that looks like an entry for
    // 00C0FFEE.
    QTest::newRow("line feed") << QStringLiteral("Door\n00C0FFEE\tfake") << badChar;
    QTest::newRow("carriage return") << QStringLiteral("Door\r") << badChar;
    QTest::newRow("C0") << QStringLiteral("Door\x01") << badChar;
    QTest::newRow("DEL") << QStringLiteral("Door\x7f") << badChar;
    QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("Недопустимое имя контроллера!");
    QTest::newRow("empty") << QString() << QStringLiteral("Недопустимое имя контроллера!");
    // 43 characters, one more than the 42 the message allows.
    QTest::newRow("too long") << QString(43, QLatin1Char('a'))
                              << QStringLiteral("Имя контроллера не должно быть длиннее 42 символов");
    QTest::newRow("not storable") << QStringLiteral("门")
                                  << QStringLiteral("Имя контроллера содержит символы, которые нельзя сохранить");
}

void TestCli::namesRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // A name is stored first, so the file exists and its bytes can be compared after the refused
    // change.
    QCOMPARE(run(m_cli, common() << "names" << "set" << "0012AB35" << "Склад").code, 0);
    const QByteArray before = readAll(namesPath());
    const RunResult r = run(m_cli, common() << "names" << "set" << "0012AB34" << name);
    // A refused name is a usage error: exit 2, the reason on the first line of stderr, and the
    // file unchanged.
    QCOMPARE(r.code, 2);
    QCOMPARE(r.err.section('\n', 0, 0), message);
    QCOMPARE(readAll(namesPath()), before);
}

void TestCli::namesFileNotARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("command");
    // Four kinds times two commands gives eight rows, named like "fifo, list".
    for (const char *kind : {"fifo", "device node", "directory", "link to a fifo"})
        for (const char *command : {"list", "set"})
            QTest::addRow("%s, %s", kind, command) << kind << command;
}

void TestCli::namesFileNotARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString path = dir.filePath("dvsnames.db");
    // A device node needs root; without it makeSpecial fails and the row is skipped.
    if (!makeSpecial(kind, path))
        QSKIP("this special file needs root");
    const mode_t type = typeOf(path);
    // No --port is given, so the names commands run without any ports.
    QStringList args{"--names", path, "names", command};
    // set also needs a serial and a name.
    if (command == QLatin1String("set"))
        args << "0012AB39" << "New";
    // A FIFO would block open() forever: the run must end on its own.
    const RunResult r = run(m_cli, args, 10000);
    // Exit 1 with nothing on stdout; set also reports that the name was not changed.
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(QStringLiteral("\"%1\" не является обычным файлом").arg(path)), qPrintable(r.err));
    if (command == QLatin1String("set"))
        QVERIFY(r.err.contains(QStringLiteral("Не удалось изменить имя контроллера!")));
    // The entry at path keeps its type and is not replaced by a regular file.
    QCOMPARE(typeOf(path), type);
}

void TestCli::namesFileKeepsModeOwnerAndLink()
{
    QCOMPARE(run(m_cli, common() << "names" << "set" << "0012AB35" << "Склад").code, 0);
    const QByteArray p = QFile::encodeName(namesPath());
    // A mode other than the default, to check that it survives the rewrite.
    QCOMPARE(::chmod(p.constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    // Only root can change the owner and group; otherwise only the mode is checked.
    if (root)
        QCOMPARE(::chown(p.constData(), 4321, 4322), 0);
    // Through a link: the link stays, the file behind it is replaced.
    const QString link = m_dir.filePath("names-link.db");
    // m_dir outlives each test, so a link left by an earlier run is removed first.
    QFile::remove(link);
    QVERIFY(QFile::link(namesPath(), link));

    const RunResult r = run(m_cli, {"--names", link, "names", "set", "0012AB34", "Door"});
    QCOMPARE(r.code, 0);
    QVERIFY(QFileInfo(link).isSymLink());
    struct stat st = {};
    QCOMPARE(::stat(p.constData(), &st), 0);
    // The file behind the link still has the permission bits set above.
    QCOMPARE(int(st.st_mode & 07777), 0640);
    if (root) {
        QCOMPARE(st.st_uid, uid_t(4321));
        QCOMPARE(st.st_gid, gid_t(4322));
    }
    // The new name comes after the existing one in list.
    QCOMPARE(run(m_cli, common() << "names" << "list").out, QStringLiteral("0012AB35\tСклад\n0012AB34\tDoor\n"));
}

void TestCli::namesFileWithTrailingBytes()
{
    QCOMPARE(run(m_cli, common() << "names" << "set" << "0012AB35" << "Склад").code, 0);
    {
        QFile f(namesPath());
        QVERIFY(f.open(QIODevice::Append));
        // One extra byte after the valid content.
        f.write("\x01", 1);
    }
    const QByteArray before = readAll(namesPath());
    const RunResult list = run(m_cli, common() << "names" << "list");
    // list prints the readable record and still exits 1, naming position 64 as the start of the
    // damaged record.
    QCOMPARE(list.code, 1);
    QCOMPARE(list.out, QStringLiteral("0012AB35\tСклад\n"));
    QVERIFY2(list.err.contains(QStringLiteral("повреждён (запись с позиции 64)")), qPrintable(list.err));
    const RunResult set = run(m_cli, common() << "names" << "set" << "0012AB34" << "Door");
    QCOMPARE(set.code, 1);
    QVERIFY(set.err.contains(QStringLiteral("Не удалось изменить имя контроллера!")));
    // set refuses, and the file stays byte for byte as it was.
    QCOMPARE(readAll(namesPath()), before);
}

void TestCli::namesWithWrongPassphrase()
{
    QCOMPARE(run(m_cli, common() << "names" << "set" << "0012AB35" << "Склад").code, 0);
    // A home folder whose kestacan.ini sets passphrase=wrong; KESTACAN_HOME points the program at
    // it.
    QTemporaryDir home;
    {
        QFile ini(home.filePath("kestacan.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[names]\npassphrase=wrong\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KESTACAN_HOME", home.path());
    // Run with a 30 s timeout in the changed environment: the name stored above cannot be read, so
    // the run exits 1 with no output and an error naming the passphrase parameter.
    const RunResult r = run(m_cli, {"--names", namesPath(), "names", "list"}, 30000, env);
    QCOMPARE(r.code, 1);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(QStringLiteral("имя не расшифровано: проверьте параметр passphrase")), qPrintable(r.err));
}

void TestCli::eventsEndWhenEveryAdapterHasGone()
{
    // A simulator of its own, because unplugging would take adapters away from m_sim for later
    // tests.
    SimProcess sim;
    QVERIFY(sim.start(kSite));
    const QString hub = sim.port("00A1B2C3");
    const QString conv = sim.port("00C0FFEE");
    QProcess cli;
    cli.start(m_cli, {"--port", hub, "--port", conv, "--names", namesPath(), "events"});
    QVERIFY(cli.waitForStarted());
    // Both lock files present means both ports are open.
    QTRY_VERIFY_WITH_TIMEOUT(!lockFileOf(hub).isEmpty() && !lockFileOf(conv).isEmpty(), 10000);
    QString err;
    // readAllStandardError drains the pipe, so the text is collected in err and checked as a
    // whole.
    auto readErr = [&] { return err += QString::fromUtf8(cli.readAllStandardError()); };
    // An event from a device, expected on stdout by the time the run ends.
    QCOMPARE(sim.command("event 0012AB34 0200"), QString("ok"));

    // One adapter goes: said at once (without --verbose), the run goes on.
    QCOMPARE(sim.command("unplug 00C0FFEE"), QString("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(readErr().contains("Устройство s/n:00C0FFEE отключено от " + conv), 10000);
    QCOMPARE(cli.state(), QProcess::Running);
    // The last one goes: the run ends with exit 3, naming the ports.
    QCOMPARE(sim.command("unplug 00A1B2C3"), QString("ok"));
    QVERIFY(cli.waitForFinished(10000));
    readErr();
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 3);
    // The last lines are the hub's unplug message, then the list of ports with the adapter's port
    // first.
    QVERIFY2(err.endsWith(QStringLiteral("Устройство s/n:00A1B2C3 отключено от %1\nВсе адаптеры отключены: %2, %1\n")
                              .arg(hub, conv)),
             qPrintable(err));
    QVERIFY(QString::fromUtf8(cli.readAllStandardOutput()).contains("0012AB34"));
    // The hub's lock file is gone, so its port was closed.
    QVERIFY(lockFileOf(hub).isEmpty());
}

void TestCli::terminationClosesPorts_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("signo");
    // code is the exit code expected after the signal.
    QTest::addColumn<int>("code");
    // false: the signal comes as soon as the port is open, while the
    // adapters are still being probed (the silent device's mode question
    // alone takes 200 ms).
    QTest::addColumn<bool>("settle");
    // events exits with 0 on SIGTERM and on SIGINT alike.
    QTest::newRow("events, SIGTERM") << "cli" << QStringList{"events"} << int(SIGTERM) << 0 << true;
    QTest::newRow("events, SIGINT") << "cli" << QStringList{"events"} << int(SIGINT) << 0 << true;
    QTest::newRow("events, SIGTERM while connecting") << "cli" << QStringList{"events"} << int(SIGTERM) << 0 << false;
    // In the middle of an exchange with a device that does not answer.
    QTest::newRow("raw waiting, SIGTERM") << "cli" << QStringList{"--timeout", "30000", "raw", "0012AB34", "0E01"}
                                          << int(SIGTERM) << 128 + SIGTERM << true;
    // The app rows run the program from KESTA_APP without --names and signal it as soon as the
    // port is open.
    QTest::newRow("app, SIGTERM") << "app" << QStringList{} << int(SIGTERM) << 0 << false;
    QTest::newRow("app, SIGINT") << "app" << QStringList{} << int(SIGINT) << 0 << false;
}

void TestCli::terminationClosesPorts()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, signo);
    QFETCH(int, code);
    QFETCH(bool, settle);
    const bool app = program == QLatin1String("app");
    // app rows use KESTA_APP and cli rows use KESTA_CLI.
    const QString exe = app ? QString::fromLocal8Bit(qgetenv("KESTA_APP")) : m_cli;
    if (exe.isEmpty())
        QSKIP("the app is not built");
    const QString hub = m_sim.port("00A1B2C3");
    // The hub's port must be free before the start, so the final check cannot be fooled by a
    // leftover lock.
    QVERIFY2(lockFileOf(hub).isEmpty(), qPrintable(lockFileOf(hub)));
    // The mute device keeps probing, and the raw exchange, going long enough for the signal to
    // arrive partway through.
    QCOMPARE(m_sim.command("silence 0012AB34 on"), QString("ok"));

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fresh KESTACAN_HOME and the offscreen platform, so the app runs without a display or an
    // existing ini.
    env.insert("KESTACAN_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(exe, QStringList{"--port", hub} << (app ? QStringList{} : QStringList{"--names", namesPath()}) << args);
    QVERIFY(p.waitForStarted());
    // The lock file appears once the port is open.
    QTRY_VERIFY_WITH_TIMEOUT(!lockFileOf(hub).isEmpty(), 15000);
    if (settle)
        QTest::qWait(300); // well into the exchange or the wait for events
    // Sent with kill so the exact signal of the row arrives; QProcess::terminate sends only
    // SIGTERM.
    QCOMPARE(::kill(pid_t(p.processId()), signo), 0);
    const bool finished = p.waitForFinished(10000);
    // Unsilenced before the checks, so a hung or failed run does not leave the device mute.
    QCOMPARE(m_sim.command("silence 0012AB34 off"), QString("ok"));
    QVERIFY(finished);
    // NormalExit means the program ended itself after the signal rather than being killed by it.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), code);
    // The lock file is gone, so the port was closed before the program exited.
    QVERIFY2(lockFileOf(hub).isEmpty(), qPrintable(lockFileOf(hub)));
}

void TestCli::appPortWithoutValue()
{
    const QString app = QString::fromLocal8Bit(qgetenv("KESTA_APP"));
    if (app.isEmpty())
        QSKIP("the app is not built");
    // --port with no value: exit 2, with the usage message at the end of stderr.
    const RunResult r = run(app, {"--port"});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.endsWith("kestacan: --port needs a port name, e.g. --port /dev/ttyACM0\n"), qPrintable(r.err));
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
