// kestacan-cli in English and in Russian: the language comes from --lang,
// the setting [ui] language or the locale; in English its messages, usage and
// table headers hold no Cyrillic letter, and in Russian its output is the
// same whether chosen by --lang ru or by default.

#include "simprocess.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kesta::test;

namespace {

const char *kSite = R"(
hub 00A1B2C3 name=HUB fw=1.02 piece=1
device 0012AB34 type=260 mode=2 pn=1
device 0012AB35 type=263 mode=1 pn=2 keys=40
adapter 00C0FFEE type=262 mode=0 fw=2.00
)";

bool hasCyrillic(const QString &text)
{
    // Matches any character of the Unicode Cyrillic block U+0400 to U+04FF, so one Russian letter
    // anywhere is enough. The regex is static, so it is built once and shared by every call.
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(cyrillic);
}

} // namespace

// Each private slot is a Qt Test case, and each slot ending in _data fills the rows for the slot
// of the same name. All cases share the simulator, the temporary folder and the CLI path that
// initTestCase sets up, so initTestCase must succeed before any of them can run.
class TestCliLanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void commands_data();
    void commands();
    void languageSources_data();
    void languageSources();
    void systemTexts_data();
    void systemTexts();
    void badLanguage();
    void keyFilesAreTheSameInBothLanguages();
    void appHelpNamesTheLanguage_data();
    void appHelpNamesTheLanguage();

private:
    // Gives the arguments every CLI run against the simulated site needs. Their order before the
    // command lets the global options be parsed first.
    QStringList common() const;
    RunResult runIn(const QStringList &args, const QProcessEnvironment &env) const
    {
        // Runs the CLI binary with a 30000 ms limit. m_cli must already be set by initTestCase, or
        // every run has an empty program path.
        return run(m_cli, args, 30000, env);
    }
    // The tests' environment: Russian by locale (see tests/CMakeLists.txt).
    static QProcessEnvironment environment(const QString &lang = QStringLiteral("C.UTF-8"))
    {
        // Starts from the system environment so PATH and the build's own variables still reach the
        // child. Only the locale and home variables are then replaced.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL and LC_MESSAGES take precedence over LANG when a locale is resolved, so both are
        // removed to let the lang argument alone stand for the system locale.
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LANG"), lang);
        // Points the program's home at a folder that initTestCase creates empty, so no
        // kestacan.ini there picks a language. languageSources replaces this with a home of its
        // own.
        env.insert(QStringLiteral("KESTACAN_HOME"), QStringLiteral(KESTA_EMPTY_HOME));
        return env;
    }
    // Started once in initTestCase with kSite; its ports feed common() for every run that talks to
    // devices.
    SimProcess m_sim;
    // Lives for the whole test run and holds the backups, the names database and the key files
    // that the rows refer to by path.
    QTemporaryDir m_dir;
    QString m_cli;
};

void TestCliLanguage::initTestCase()
{
    // The CLI's path comes from KESTA_CLI; without it every case would run an empty program, so
    // the suite stops here.
    m_cli = QString::fromLocal8Bit(qgetenv("KESTA_CLI"));
    QVERIFY(!m_cli.isEmpty());
    // The simulator must be running before the backup below, because that backup reads the site
    // through its ports.
    QVERIFY(m_sim.start(kSite));
    QVERIFY(m_dir.isValid());
    // Creates the empty home that environment() points at, since that folder may not exist yet.
    QVERIFY(QDir().mkpath(QStringLiteral(KESTA_EMPTY_HOME)));
    // Backup folders for the site commands: the site as it is, a site.json
    // cut short, one with a value that is no JSON and one of a newer program.
    const RunResult backup = runIn(common() << "site" << "backup" << m_dir.filePath("site"), environment());
    QVERIFY2(backup.code == 0, qPrintable(backup.err));
    // Entries match the folders below by index: a site.json cut short, one with an invalid JSON
    // value, and one declaring format 3. The "newer" row expects format 3 to be refused, since the
    // program reads formats only up to 2.
    const QByteArray damaged[3] = {"{\"format\": 1, \"devices\": [", "{\"format\": 1, \"devices\": [tru]}",
                                   "{\"format\": 3}"};
    const QString folders[3] = {m_dir.filePath("damaged"), m_dir.filePath("illegal"), m_dir.filePath("newer")};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(QDir().mkpath(folders[i]));
        // Each QFile closes when it leaves scope at the end of its loop pass, so each file is
        // complete before any test reads it.
        QFile f(folders[i] + "/site.json");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(damaged[i]);
    }
}

QStringList TestCliLanguage::common() const
{
    // For ports P1 and P2 this gives "--port P1 --port P2 --names <dir>/dvsnames.db". Keeping the
    // names database in m_dir keeps a test run from touching any other names file.
    QStringList a;
    for (const QString &p : m_sim.ports())
        a << "--port" << p;
    a << "--names" << m_dir.filePath("dvsnames.db");
    return a;
}

void TestCliLanguage::commands_data()
{
    QTest::addColumn<QStringList>("args");
    // The exit codes the rows expect are 0 on success, 2 for usage errors, 1 when the key file
    // cannot be opened, and 3 for a device that is not on the site.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("english"); // the first line of stderr in English ("": not checked)
    // This file is never created, so the "keys file missing" row fails to open it.
    const QString keyFile = m_dir.filePath("missing.txt");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "";
    QTest::newRow("no command") << QStringList{} << 2 << "Usage: kestacan-cli [--port NAME]... [--timeout MS] "
                                                         "[--names FILE] [--verbose] [--lang ru|en] COMMAND ...";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "Unknown command: frobnicate";
    QTest::newRow("unknown option") << QStringList{"-x"} << 2 << "Unknown option: -x";
    QTest::newRow("unknown option of a command") << QStringList{"scan", "-x"} << 2 << "Unknown option: -x";
    QTest::newRow("extra argument") << QStringList{"scan", "now"} << 2 << "Unexpected argument: now";
    QTest::newRow("bad serial") << QStringList{"raw", "12345678A", "0101"} << 2 << "Invalid serial number: 12345678A";
    QTest::newRow("missing value") << QStringList{"--timeout"} << 2 << "Option --timeout needs a value";
    QTest::newRow("bad timeout") << QStringList{"--timeout", "soon", "scan"} << 2 << "Invalid time-out: soon";
    QTest::newRow("--ap 3") << QStringList{"config", "read", "0012AB34", "--ap", "3"} << 2
                            << "Invalid access point: 3 (1 or 2 allowed)";
    QTest::newRow("mode usage") << QStringList{"mode", "get"} << 2
                                << "Usage: kestacan-cli mode get SERIAL [--ap 1|2]    print the working mode: 1 Normal, "
                                   "2 Unlocked, 3 Locked, 0 unknown (an error result exits 1)";
    QTest::newRow("bad mode") << QStringList{"mode", "set", "0012AB34", "7"} << 2 << "Invalid working mode: 7";
    QTest::newRow("bad access point count") << QStringList{"ap", "set", "0012AB34", "5"} << 2
                                            << "Invalid number of access points: 5";
    QTest::newRow("events --count twice") << QStringList{"events", "--count", "1", "--count", "2"} << 2
                                          << "Option --count given twice";
    QTest::newRow("events bad count") << QStringList{"events", "--count", "none"} << 2 << "Invalid number of events: none";
    QTest::newRow("overview bad time") << QStringList{"overview", "--seconds", "x"} << 2 << "Invalid time: x";
    QTest::newRow("keys -o without file") << QStringList{"keys", "read", "0012AB35", "-o"} << 2
                                          << "Option -o needs a value";
    // Only the prefix is compared, because the system's own error text follows the colon.
    // systemTexts checks that text in each language.
    QTest::newRow("keys file missing") << QStringList{"keys", "write", "0012AB35", keyFile} << 1
                                       << "Could not open the file \"" + keyFile + "\": ";
    QTest::newRow("site --map for backup") << QStringList{"site", "backup", m_dir.filePath("b"), "--map", "1=2"} << 2
                                           << "Option --map is only for site restore";
    QTest::newRow("site --map twice") << QStringList{"site", "restore", m_dir.filePath("b"), "--map", "1=2", "--map", "1=3"}
                                      << 2 << "Device 00000001 named twice in --map";
    // Through the simulator.
    QTest::newRow("a port passed over") << QStringList{"--port", m_dir.filePath("ttyACM9"), "scan"} << 0
                                        << "Port " + m_dir.filePath("ttyACM9") + " skipped: no such port";
    QTest::newRow("a folder passed over") << QStringList{"--port", m_dir.path(), "scan"} << 0
                                          << "Port " + m_dir.path() + " skipped: this is a folder, not a serial port";
    QTest::newRow("unknown device") << QStringList{"mode", "get", "0012AB36"} << 3 << "Device s/n:0012AB36 not found";
    QTest::newRow("scan") << QStringList{"scan"} << 0 << "";
    QTest::newRow("raw") << QStringList{"raw", "0012AB34", "FF01"} << 0 << "";
    QTest::newRow("raw to an unknown device") << QStringList{"raw", "0012AB36", "FF01"} << 3
                                              << "Device s/n:0012AB36 not found";
    QTest::newRow("invalid name") << QStringList{"names", "set", "0012AB34", " "} << 2 << "Invalid controller name!";
    // Three hundred characters is over the limit. Only the start of the message is compared,
    // because the limit's number follows it.
    QTest::newRow("name too long") << QStringList{"names", "set", "0012AB34", QString(300, 'x')} << 2
                                   << "The controller name must not be longer than";
    QTest::newRow("site without operation") << QStringList{"site"} << 2 << "No operation given: backup, restore or diff";
    QTest::newRow("site unknown operation") << QStringList{"site", "frobnicate", "x"} << 2
                                            << "Unknown operation: frobnicate (backup, restore or diff allowed)";
    QTest::newRow("site backup without folder") << QStringList{"site", "backup", ""} << 2 << "No backup folder given";
    // --only limits the restore to 0012AB35, so a --map entry for 0012AB36 names a device outside
    // that set and is refused.
    QTest::newRow("site --map outside --only")
        << QStringList{"site", "restore", m_dir.filePath("site"), "--only", "0012AB35", "--map", "0012AB36=0012AB45"} << 2
        << "Option --map 0012AB36=0012AB45: device 0012AB36 is not among --only";
    QTest::newRow("site diff") << QStringList{"site", "diff", m_dir.filePath("site")} << 0 << "";
    // (The converter: the working modes' names are the configuration's texts.)
    QTest::newRow("site restore --dry-run")
        << QStringList{"site", "restore", m_dir.filePath("site"), "--dry-run", "--only", "00C0FFEE"} << 0 << "";
    // This succeeds as a usage error only because initTestCase already wrote the "site" folder.
    QTest::newRow("site backup into a folder that exists")
        << QStringList{"site", "backup", m_dir.filePath("site")} << 2
        << "Backup not saved: \"" + m_dir.filePath("site") + "\" already exists: a backup is written only to a new folder";
    QTest::newRow("site diff without a backup") << QStringList{"site", "diff", m_dir.filePath("none")} << 2
                                                << "Backup folder \"" + m_dir.filePath("none") + "\" not found";
    QTest::newRow("site restore of a damaged backup") << QStringList{"site", "restore", m_dir.filePath("damaged")} << 2
                                                      << "The file site.json is damaged: ";
    QTest::newRow("site diff of a newer backup") << QStringList{"site", "diff", m_dir.filePath("newer")} << 2
                                                 << "The backup is in format 3; this program reads formats up to 2";
    QTest::newRow("mode get") << QStringList{"mode", "get", "0012AB35"} << 0 << "";
    QTest::newRow("keys read") << QStringList{"keys", "read", "0012AB35"} << 0 << "";
    // The key file is written while the rows are built, before commands runs. If it cannot be
    // opened nothing is written, and the "keys write" row then fails on its exit code.
    const QString named = m_dir.filePath("named-keys.txt");
    QFile keys(named);
    if (keys.open(QIODevice::WriteOnly))
        keys.write("7;1\r\n8;Phantom\r\n9;\xD0\xE0\xE4\xE8\xEE\xE1\xF0\xE5\xEB\xEE\xEA\r\n"); // the last: "Радиобрелок"
    // Exit 0 with a warning: the line whose type is unknown is reported on stderr, not treated as
    // fatal.
    QTest::newRow("keys write") << QStringList{"keys", "write", "0012AB35", named} << 0
                                << "Line 2: type \"Phantom\" not found";
    QTest::newRow("overview") << QStringList{"overview", "--seconds", "1"} << 0 << "";
}

void TestCliLanguage::commands()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, english);

    // Placing --lang before common() and the command checks it as a global option. Every run, with
    // or without an expected message, must carry no Cyrillic on either stream.
    const RunResult en = runIn(QStringList{"--lang", "en"} << common() << args, environment());
    QCOMPARE(en.code, code);
    QVERIFY2(!hasCyrillic(en.out), qPrintable(en.out));
    QVERIFY2(!hasCyrillic(en.err), qPrintable(en.err));
    if (!english.isEmpty())
        QVERIFY2(en.err.section('\n', 0, 0).startsWith(english), qPrintable(en.err));

    // Russian: the same with --lang ru as without it (the tests' default).
    const RunResult ru = runIn(common() << args, environment());
    // The locale is English here, so only --lang=ru can make this run Russian. This also covers
    // the form of the option that uses "=".
    const RunResult chosen = runIn(QStringList{"--lang=ru"} << common() << args, environment(QStringLiteral("en_US.UTF-8")));
    QCOMPARE(ru.code, code);
    QCOMPARE(chosen.code, code);
    // --help ends with the language and where it came from.
    QCOMPARE(chosen.out.section(QStringLiteral("\nLanguage: "), 0, 0), ru.out.section(QStringLiteral("\nLanguage: "), 0, 0));
    QCOMPARE(chosen.err, ru.err);
    if (!english.isEmpty())
        QVERIFY2(hasCyrillic(ru.err.section('\n', 0, 0)), qPrintable(ru.err));
}

// The system's own texts of common errors speak the interface language too,
// whatever the locale (here C.UTF-8, in which the system speaks English).
void TestCliLanguage::systemTexts_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    QTest::newRow("missing key file") << QStringList{"keys", "write", "0012AB35", m_dir.filePath("missing.txt")}
                                      << "No such file or directory" << "Нет такого файла или папки";
    // The path runs through site/site.json, which is a file, so opening the names database fails
    // with "Not a directory".
    QTest::newRow("names file under a file") << QStringList{"--names", m_dir.filePath("site/site.json/dvsnames.db"), "names",
                                                            "list"}
                                             << "Not a directory" << "Часть пути не является папкой";
    // A 256-character name is over the 255-byte limit that common Linux file systems set on a
    // single name.
    QTest::newRow("backup folder name too long") << QStringList{"site", "backup", m_dir.filePath(QString(256, 'a'))}
                                                 << "File name too long" << "Слишком длинное имя файла";
    // These use the damaged and illegal folders from initTestCase; the texts expected are the JSON
    // parser's descriptions of each fault.
    QTest::newRow("site.json cut short") << QStringList{"site", "diff", m_dir.filePath("damaged")}
                                         << "unterminated array" << "массив не закрыт";
    QTest::newRow("site.json with a value that is no JSON") << QStringList{"site", "diff", m_dir.filePath("illegal")}
                                                            << "illegal value" << "недопустимое значение";
}

void TestCliLanguage::systemTexts()
{
    QFETCH(QStringList, args);
    QFETCH(QString, english);
    QFETCH(QString, russian);
    const RunResult en = runIn(QStringList{"--lang", "en"} << common() << args, environment());
    const RunResult ru = runIn(common() << args, environment());
    QVERIFY2(en.err.contains(english), qPrintable(en.err));
    QVERIFY2(ru.err.contains(russian), qPrintable(ru.err));
    // The English text must be gone from the Russian run. This shows the system message was
    // translated, not printed in English beside a Russian frame.
    QVERIFY2(!ru.err.contains(english), qPrintable(ru.err));
}

// Without --lang: the setting, then the locale.
void TestCliLanguage::languageSources_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("lang"); // LANG
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("source"); // as --help names it
    // C.UTF-8 is neither English nor Russian, so the language falls back to Russian and --help
    // calls it the default.
    QTest::newRow("nothing") << QByteArray() << "C.UTF-8" << false << "the default";
    QTest::newRow("English locale") << QByteArray() << "en_US.UTF-8" << true << "from the system locale";
    QTest::newRow("Russian locale") << QByteArray() << "ru_RU.UTF-8" << false << "from the system locale";
    QTest::newRow("setting en") << QByteArray("[ui]\nlanguage=en\n") << "C.UTF-8" << true
                                << "from [ui] language in kestacan.ini";
    // The section, key and value are in upper case and the locale is English, yet Russian is
    // expected. The setting is matched regardless of case and wins over the locale.
    QTest::newRow("setting ru over the locale") << QByteArray("[UI]\nLanguage=RU\n") << "en_GB.UTF-8" << false
                                                << "from [ui] language in kestacan.ini";
}

void TestCliLanguage::languageSources()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, lang);
    QFETCH(bool, english);
    QFETCH(QString, source);
    QTemporaryDir home;
    // An ini file is written even when it is empty, so every row runs with a home of its own and
    // none sees another row's settings.
    QFile f(home.filePath("kestacan.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(ini);
    f.close();
    QProcessEnvironment env = environment(lang);
    env.insert("KESTACAN_HOME", home.path());

    // An unknown command fails while arguments are parsed, with a known first line, and needs no
    // ports. That makes it a cheap probe of which language was chosen.
    const RunResult r = runIn({"frobnicate"}, env);
    QCOMPARE(r.code, 2);
    QCOMPARE(r.err.section('\n', 0, 0),
             english ? QStringLiteral("Unknown command: frobnicate") : QStringLiteral("Неизвестная команда: frobnicate"));
    const RunResult help = runIn({"--help"}, env);
    QCOMPARE(help.code, 0);
    // For example, the "English locale" row must contain "Language: en (from the system locale).".
    QVERIFY2(help.out.contains(QStringLiteral("Language: %1 (%2).").arg(english ? "en" : "ru", source)),
             qPrintable(help.out));
}

// A --lang that is no language is a usage error, told in the language
// chosen without it.
void TestCliLanguage::badLanguage()
{
    // Under C.UTF-8 the language without --lang is Russian, so the refusal of "de" is in Russian.
    // It is also the whole of stderr, exactly one line.
    const RunResult ru = runIn({"--lang", "de", "scan"}, environment());
    QCOMPARE(ru.code, 2);
    QCOMPARE(ru.err, QStringLiteral("Неизвестный язык: de (допустимо: ru, en)\n"));
    // --lang comes last with no value, after the command; the English locale makes the error
    // English.
    const RunResult en = runIn({"scan", "--lang"}, environment(QStringLiteral("en_US.UTF-8")));
    QCOMPARE(en.code, 2);
    QCOMPARE(en.err, QStringLiteral("Option --lang needs a value: ru, en\n"));
    QCOMPARE(en.out, QString());
}

// What a key file holds does not depend on the language: the file written
// with -o and the key-file lines on stdout are the same bytes.
void TestCliLanguage::keyFilesAreTheSameInBothLanguages()
{
    QByteArray files[2];
    QString lines[2];
    // Index 0 is Russian and index 1 is English, and the checks below compare the English run
    // against the Russian one.
    const QString languages[2] = {QStringLiteral("ru"), QStringLiteral("en")};
    for (int i = 0; i < 2; ++i) {
        const QString path = m_dir.filePath(QStringLiteral("keys-%1.txt").arg(languages[i]));
        // Each language writes to its own path, so the second run cannot simply reuse the first
        // file.
        const RunResult saved = runIn(QStringList{"--lang", languages[i]} << common() << "keys" << "read" << "0012AB35"
                                                                         << "-o" << path,
                                      environment());
        QCOMPARE(saved.code, 0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        files[i] = f.readAll();
        const RunResult printed =
            runIn(QStringList{"--lang", languages[i]} << common() << "keys" << "read" << "0012AB35", environment());
        QCOMPARE(printed.code, 0);
        lines[i] = printed.out;
    }
    // Checking for content first keeps two empty results from passing as equal.
    QVERIFY(!files[0].isEmpty());
    QCOMPARE(files[1], files[0]);
    QVERIFY(!lines[0].isEmpty());
    QCOMPARE(lines[1], lines[0]);
}

// kestacan --help: the language chosen by the same rule, and where it came from.
void TestCliLanguage::appHelpNamesTheLanguage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("line"); // in the text with its lines joined
    QTest::newRow("--lang en") << QStringList{"--lang", "en", "--help"} << "C.UTF-8" << 0 << "Language: en (from --lang).";
    QTest::newRow("--lang=ru over the locale") << QStringList{"--help", "--lang=ru"} << "en_US.UTF-8" << 0
                                               << "Language: ru (from --lang).";
    QTest::newRow("the locale") << QStringList{"-h"} << "en_US.UTF-8" << 0 << "Language: en (from the system locale).";
    QTest::newRow("the default") << QStringList{"-h"} << "C.UTF-8" << 0 << "Language: ru (the default).";
    QTest::newRow("no language") << QStringList{"--lang", "xx", "--help"} << "C.UTF-8" << 2 << "";
}

void TestCliLanguage::appHelpNamesTheLanguage()
{
    // The desktop program's path comes from KESTA_APP. When it is empty the app was not built and
    // the case is skipped, not failed.
    const QString app = QString::fromLocal8Bit(qgetenv("KESTA_APP"));
    if (app.isEmpty())
        QSKIP("the app is not built");
    QFETCH(QStringList, args);
    QFETCH(QString, lang);
    QFETCH(int, code);
    QFETCH(QString, line);
    // Calls run directly, not runIn, because this starts the app rather than the CLI and needs no
    // simulator ports.
    const RunResult r = run(app, args, 30000, environment(lang));
    QCOMPARE(r.code, code);
    // Newlines become spaces so a Language line broken across lines still matches. For example,
    // "Language: ru\n(the default)." becomes "Language: ru (the default).".
    const QString joined = QString(r.out).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!line.isEmpty())
        QVERIFY2(joined.contains(line), qPrintable(r.out));
    else
        QVERIFY2(r.err.contains(QStringLiteral("xx")), qPrintable(r.err));
}

QTEST_MAIN(TestCliLanguage)
#include "tst_clilanguage.moc"
