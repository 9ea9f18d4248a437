// kestacan-cli keys read and keys write against the kestacan-sim process:
// round trips of a mixed key file, the commands the app would send, the
// access-point rules, refusals, device errors and unreadable files; a radio
// controller with a key memory per access point, files that yield no keys,
// and a write that stops after the erase as its adapter is unplugged (the
// other stops after the erase: tst_writestops).

#include "cp1251.h"
#include "keyfile.h"
#include "keyrows.h"
#include "keysite.h"
#include "keywriteplan.h"
#include "protocol.h"
#include "simprocess.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <sys/stat.h>

using namespace kesta;
using namespace kesta::keys;
using namespace kesta::test;

namespace {

// A key file as the app saves one and as people write them: notes, a type
// by name, a number with leading zeros, a line without a number, and keys
// of every type spread over the CRC groups.
QByteArray mixedFile()
{
    // The bytes are windows-1251, as the app saves them; the header-like line has no number, so it
    // is the one line a write reports as skipped (the 1 in roundTrip's summary), while the line
    // "0042;7" loads as key 42 of type 7.
    QByteArray f = cp1251::encode(QStringLiteral("0042;7;Мастер\r\n"
                                                 "555;Радиобрелок\r\n"
                                                 "777;1;склад\r\n"
                                                 "номер;тип;примечание\r\n"
                                                 "4294967295;10\r\n"
                                                 "900;3\r\n"
                                                 "901;9\r\n"));
    // Forty numbers with no type, so type 1; they step by 7919 from 100000, running from 100000 (i
    // = 0) to 408841 (i = 39).
    for (int i = 0; i < 40; ++i)
        f += QByteArray::number(100000 + i * 7919) + "\r\n";
    // Twenty-five keys of type 8, numbered 70000 up to 70744 (70000 + 24 * 31); with the lines of
    // type 9, 10 and the named one, they make the rows a non-radio device drops.
    for (int i = 0; i < 25; ++i)
        f += QByteArray::number(70000 + i * 31) + ";8\r\n";
    return f;
}

// What a device of `type` keeps of the file, as `keys read` prints it.
QString keptLines(const QByteArray &file, int type)
{
    // Loads the whole file the way the CLI does, then removes what the device refuses, so the
    // expectation comes from the same loader and not from a hand-written list.
    std::vector<KeyEntry> rows = loadKeyFile(file).rows.entries();
    // Type 1 is neither radio nor system, so every device keeps it; a Radio device loses types 2
    // to 7, and any other type loses 8 and up.
    std::erase_if(rows, [type](const KeyEntry &r) {
        const bool radio = r.type >= 8, system = r.type >= 2 && r.type <= 7;
        return type == proto::type::Radio ? system : radio;
    });
    // A stable sort keeps the load's order among rows of one number, so for a card and a fob of
    // the same number the order stays that of the file.
    std::stable_sort(rows.begin(), rows.end(), [](const KeyEntry &a, const KeyEntry &b) { return a.number < b.number; });
    QString out;
    for (const KeyEntry &r : rows)
        out += r.type == 1 ? QStringLiteral("%1\n").arg(r.number) : QStringLiteral("%1;%2\n").arg(r.number).arg(r.type);
    return out;
}

// A key file of the rows of a key-row description (keyrows.h).
QByteArray fileOf(const QString &description, quint64 first = 1000)
{
    // Turns the rows of the description into file lines, starting at number `first`; type 1 rows
    // get no type field, and each line ends in CR LF.
    QByteArray f;
    for (const KeyEntry &r : test::keyRows(description, first))
        f += QByteArray::number(r.number) + (r.type == 1 ? QByteArray() : ";" + QByteArray::number(r.type)) + "\r\n";
    return f;
}

// What keys write prints when it has run to its end.
QString writeSummary(int system, int systemRadio, int ordinary, int radio, int skipped, int dropped)
{
    // The arguments fill the slots in order: the four groups the controller acknowledged, then the
    // lines skipped and the rows dropped; stdout must equal this text exactly, trailing newline
    // included.
    return QStringLiteral("Записано ключей: системных ключей - %1, системных радиобрелоков - %2, обычных ключей - "
                          "%3, радиобрелоков - %4\nСтрок файла пропущено: %5, отброшено (типы, которые устройство "
                          "не принимает): %6\n")
        .arg(system)
        .arg(systemRadio)
        .arg(ordinary)
        .arg(radio)
        .arg(skipped)
        .arg(dropped);
}

// What the controller holds after a write stopped after the erase.
QString stoppedAfterErase(int system, int ordinary, int unconfirmed)
{
    // The two radio groups are fixed at zero here, since every case using this helper writes only
    // system keys or ordinary cards.
    const QString what = QStringLiteral("Запись ключей прервана после очистки памяти: контроллер подтвердил запись "
                                        "системных ключей - %1, системных радиобрелоков - 0, обычных ключей - %2, "
                                        "радиобрелоков - 0. Прежние ключи удалены, в памяти контроллера теперь только "
                                        "подтверждённые")
                             .arg(system)
                             .arg(ordinary);
    // A nonzero `unconfirmed` adds the size of the last command whose answer never came; for
    // example stoppedAfterErase(0, 12, 6) reports 12 cards confirmed and up to 6 more, while zero
    // just ends the sentence with a period.
    return what + (unconfirmed ? QStringLiteral(" и, возможно, ключи последней отправленной команды: %1.").arg(unconfirmed)
                               : QStringLiteral("."));
}

// A radio controller on its own adapter reporting two access points.
const QString kRadio2 = QStringLiteral("00C0FFE2");
// Appended to the key site in initTestCase, so the simulator also runs this controller and its own
// adapter for the keyMemories rows.
const char *kRadio2Line = "adapter 00C0FFE2 type=261 mode=2 fw=2.00 keys=20\n";

} // namespace

// Drives the CLI binary as a separate process against one simulator process shared by every case,
// so keys, faults and unplugged adapters carry over from row to row unless a case resets them.
class TestKeysCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void usage_data();
    void usage();
    void converterRefused();
    void fileLines_data();
    void fileLines();
    void unreadableFile_data();
    void unreadableFile();
    void failures_data();
    void failures();
    void keyMemories_data();
    void keyMemories();

private:
    // Runs the CLI with the port arguments first and the case's arguments after; the result holds
    // the exit code, stdout and stderr.
    RunResult cli(const QStringList &args);
    // Builds one "--port PORT" pair per adapter, in the map's serial order, so every run sees
    // every adapter.
    QStringList portArgs() const;
    // Plugs every adapter back in that a case unplugged (new ports).
    void replugAll();
    // Files are named per case and overwritten on each row, so rows never read a file left by
    // another.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void writeFile(const QString &p, const QByteArray &bytes)
    {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Payloads the hub got since the last clear that are not discovery's,
    // without framing and routing element.
    QStringList keyCommands();

    // Started once in initTestCase; the "clear" command resets what the adapters received, so
    // keyCommands sees only the run that follows.
    SimProcess m_sim;
    QMap<QString, QString> m_ports; // adapter serial -> its port now
    // Path of the CLI binary, taken from the KESTA_CLI environment variable.
    QString m_cli;
    QTemporaryDir m_dir;
};

// Fails the whole run when KESTA_CLI is unset, since no case can start the CLI without it.
void TestKeysCli::initTestCase()
{
    m_cli = qEnvironmentVariable("KESTA_CLI");
    QVERIFY(!m_cli.isEmpty());
    QVERIFY(m_sim.start(QString::fromLatin1(kKeySite) + QString::fromLatin1(kRadio2Line)));
    // Records each adapter's current port; replugAll updates an entry when a case has unplugged
    // that adapter.
    for (const char *serial : {"00A1B2C3", "00C0FFEE", "00C0FFE1", "00C0FFE2"})
        m_ports.insert(QString::fromLatin1(serial), m_sim.port(QString::fromLatin1(serial)));
}

QStringList TestKeysCli::portArgs() const
{
    QStringList a;
    // Iterating a QMap yields the values, that is the ports, in key order.
    for (const QString &p : m_ports)
        a << QStringLiteral("--port") << p;
    return a;
}

RunResult TestKeysCli::cli(const QStringList &args)
{
    // The CLI waits for the run to end here; keyMemories starts its own QProcess instead.
    return run(m_cli, portArgs() + args);
}

// Field 1 of each "list" line is the adapter serial, the same key m_ports uses.
void TestKeysCli::replugAll()
{
    QStringList lines;
    m_sim.command(QStringLiteral("list"), &lines);
    for (const QString &l : lines) {
        const QStringList f = l.split(u' ');
        // Lines too short to hold a serial and adapters still plugged in are left alone.
        if (f.size() < 2 || !l.contains(QLatin1String("state=unplugged")))
            continue;
        QStringList port;
        // A replug must answer "ok" with exactly one line, whose fields from the third onward are
        // the new port; storing it lets later runs reach the adapter again.
        QCOMPARE(m_sim.command(QStringLiteral("replug ") + f.at(1), &port), QStringLiteral("ok"));
        QCOMPARE(port.size(), 1);
        m_ports.insert(f.at(1), port.first().section(u' ', 2));
    }
}

// Frames are gathered from 00A1B2C3, 00C0FFE1 and 00C0FFE2 only; traffic on 00C0FFEE is not
// collected, which is why the unplug row of keyMemories leaves "sent" empty.
QStringList TestKeysCli::keyCommands()
{
    QStringList frames;
    m_sim.command(QStringLiteral("received 00A1B2C3"), &frames);
    m_sim.command(QStringLiteral("received 00C0FFE1"), &frames);
    m_sim.command(QStringLiteral("received 00C0FFE2"), &frames);
    QStringList out;
    for (const QString &f : frames) {
        // Drops the first four and the last two characters of each frame; a 20-character frame
        // keeps characters 4 to 17.
        QString p = f.mid(4, f.size() - 6);
        // When the payload carries FD04 at offset 4, the 12 characters from offset 4 are removed,
        // so a command routed through a hub compares equal to the same command sent directly.
        if (p.mid(4, 4) == QLatin1String("FD04"))
            p.remove(4, 12);
        // Payloads starting with FF01 or 0D01 are discovery's and are left out, so only key
        // commands are compared.
        if (!p.startsWith(QLatin1String("FF01")) && !p.startsWith(QLatin1String("0D01")))
            out << p;
    }
    return out;
}

// Dropped counts follow keptLines' rule: 28 for the door devices, which refuse types 8 and up, and
// 2 for the radio controller, which refuses the lines of type 7 and 3.
void TestKeysCli::roundTrip_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("ap");
    QTest::addColumn<int>("dropped");
    QTest::newRow("door controller") << "0012AB37" << proto::type::Controller << QStringList{} << 28;
    QTest::newRow("radio controller") << "0012AB38" << proto::type::Radio << QStringList{} << 2;
    QTest::newRow("access point 2") << "0012AB34" << proto::type::DoorAp << QStringList{"--ap", "2"} << 28;
}

void TestKeysCli::roundTrip()
{
    QFETCH(QString, serial);
    QFETCH(int, type);
    QFETCH(QStringList, ap);
    QFETCH(int, dropped);
    const QByteArray file = mixedFile();
    const QString keyFile = path(QStringLiteral("mixed.csv"));
    writeFile(keyFile, file);
    // For the access-point row, point 1 is read before the write, so the end of the case can show
    // that writing point 2 left point 1 unchanged; for the other rows the value is empty and
    // unused.
    const QString otherPoint = ap.isEmpty() ? QString() : cli({"keys", "read", serial, "--ap", "1"}).out;

    // Resets the received frames, so keyCommands below sees only this write.
    m_sim.command(QStringLiteral("clear"));
    RunResult r = cli(QStringList{"keys", "write", serial, keyFile} + ap);
    QCOMPARE(r.code, 0);
    // Only the drop notice, and no progress: stderr is not a terminal.
    QCOMPARE(r.err, QStringLiteral("Обнаружены непподерживые данным устройство типы ключей.\n"
                                   "Данный ключи, в количестве %1, не будут загружены в устройство\n")
                        .arg(dropped));
    // The keys per group the controller acknowledged, the lines not taken
    // (the line without a number) and those dropped.
    const KeyWritePlan plan = planKeyWrite(loadKeyFile(file).rows.entries(), type, AccessPoint::Whole, {});
    // The counts come from a plan for the whole memory; the skipped count of 1 is the line without
    // a number.
    QCOMPARE(r.out, writeSummary(plan.systemKeys, plan.systemRadioFobs, plan.ordinaryKeys, plan.radioFobs, 1, dropped));
    // The commands the keys page sends for the same file.
    const AccessPoint memory = ap.isEmpty() ? AccessPoint::Whole : AccessPoint::Second;
    QStringList planned;
    for (const KeyCommand &c : planKeyWrite(loadKeyFile(file).rows.entries(), type, memory, {}).commands)
        planned << c.text;
    // An exact list comparison, so order, count and every byte of each payload must match what the
    // keys page would send.
    QCOMPARE(keyCommands(), planned);

    r = cli(QStringList{"keys", "read", serial} + ap);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, keptLines(file, type));
    // -o: the same keys as a key file (windows-1251, CR LF).
    const QString saved = path(QStringLiteral("saved.csv"));
    // With -o, stdout stays empty and the keys go only to the file.
    r = cli(QStringList{"keys", "read", serial, "-o", saved} + ap);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QString());
    QFile f(saved);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The saved lines hold only digits, semicolons and CR LF, so reading them as Latin-1 gives the
    // same text the windows-1251 encoding produced.
    QCOMPARE(QString::fromLatin1(f.readAll()), keptLines(file, type).replace(QLatin1String("\n"), QLatin1String("\r\n")));
    if (!ap.isEmpty())
        QCOMPARE(cli({"keys", "read", serial, "--ap", "1"}).out, otherPoint);
}

void TestKeysCli::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message"); // the first line on stderr
    // Rows that fail on the command's shape report this line, while rows that fail on a single
    // option name that option.
    const QString usageLine = QStringLiteral("Использование: kestacan-cli keys read SERIAL [--ap 1|2] [-o FILE]  print "
                                             "the keys as key-file lines (NUMBER or NUMBER;TYPE) by number;");
    // 0012AB34 runs two access points, so both read and write need --ap; 0012AB37 runs one, so
    // "--ap 2" is refused for it.
    QTest::newRow("two points, read without --ap")
        << QStringList{"keys", "read", "0012AB34"}
        << "Контроллер 0012AB34 работает в режиме двух точек доступа: укажите --ap 1 или --ap 2";
    QTest::newRow("two points, write without --ap")
        << QStringList{"keys", "write", "0012AB34", "@file"}
        << "Контроллер 0012AB34 работает в режиме двух точек доступа: укажите --ap 1 или --ap 2";
    QTest::newRow("--ap 2 without two points") << QStringList{"keys", "write", "0012AB37", "@file", "--ap", "2"}
                                               << "Контроллер 0012AB37 не работает в режиме двух точек доступа";
    QTest::newRow("--ap 3") << QStringList{"keys", "read", "0012AB37", "--ap", "3"}
                            << "Некорректная точка доступа: 3 (допустимо 1 или 2)";
    QTest::newRow("--ap twice") << QStringList{"keys", "read", "0012AB34", "--ap", "1", "--ap", "2"}
                                << "Параметр --ap задан дважды";
    QTest::newRow("--ap without a value") << QStringList{"keys", "read", "0012AB37", "--ap"}
                                          << "Параметр --ap требует значение: 1 или 2";
    QTest::newRow("-o without a file") << QStringList{"keys", "read", "0012AB37", "-o"}
                                       << "Параметр -o требует значение";
    QTest::newRow("-o twice") << QStringList{"keys", "read", "0012AB37", "-o", "a.csv", "-o", "b.csv"}
                              << "Параметр -o задан дважды";
    QTest::newRow("unknown option") << QStringList{"keys", "read", "0012AB37", "-x"} << "Неизвестный параметр: -x";
    // Options that belong only to read print the usage line on write, not "unknown parameter".
    QTest::newRow("-o on write") << QStringList{"keys", "write", "0012AB37", "@file", "-o", "x.csv"} << usageLine;
    QTest::newRow("write without a file") << QStringList{"keys", "write", "0012AB37"} << usageLine;
    QTest::newRow("unknown sub-command") << QStringList{"keys", "erase", "0012AB37"} << usageLine;
    QTest::newRow("bad serial") << QStringList{"keys", "read", "XYZ"} << "Некорректный серийный номер: XYZ";
}

// Every row must exit 2, print nothing on stdout and send no key command, whichever argument is
// wrong.
void TestKeysCli::usage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const QString keyFile = path(QStringLiteral("usage.csv"));
    // A valid two-key file, so the write rows fail only because of their arguments.
    writeFile(keyFile, "1\r\n2\r\n");
    args.replaceInStrings(QStringLiteral("@file"), keyFile);
    m_sim.command(QStringLiteral("clear"));
    const RunResult r = cli(args);
    QCOMPARE(r.code, 2);
    // Only the first stderr line is checked, since usage errors may go on to print more help.
    QCOMPARE(r.err.section(QLatin1Char('\n'), 0, 0), message);
    QCOMPARE(r.out, QString());
    QCOMPARE(keyCommands(), QStringList());
}

void TestKeysCli::converterRefused()
{
    const QString keyFile = path(QStringLiteral("conv.csv"));
    writeFile(keyFile, "1\r\n");
    m_sim.command(QStringLiteral("clear"));
    // Both read and write aimed at adapter 00C0FFE1 must end with exit 1 and the same refusal,
    // before any key command is sent.
    for (const QStringList &args : {QStringList{"keys", "read", "00C0FFE1"}, QStringList{"keys", "write", "00C0FFE1", keyFile}}) {
        const RunResult r = cli(args);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("Операция не применима к выбранному устройству\n"));
        QCOMPARE(r.out, QString());
    }
    QCOMPARE(keyCommands(), QStringList());
}

void TestKeysCli::fileLines_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("notes");  // the load's lines on stderr
    QTest::addColumn<QStringList>("memory"); // the controller's keys afterwards, sorted
    // The UTF-8 byte-order mark, put in front of one UTF-8 row to test that it is recognised.
    const QByteArray bom("\xEF\xBB\xBF");
    const QString door = QStringLiteral("0012AB37"), radio = QStringLiteral("0012AB38");
    const QString named = QStringLiteral("77;Мастер-карта;Пост №1\r\n78;Системный ключ «Контроль»\r\n");
    const QStringList namedKeys{"key 77 7", "key 78 2"};
    // "7" and "007" are the same number and type, so the second is a duplicate and memory holds
    // one key.
    QTest::newRow("7 and 007: one key") << door << QByteArray("7\r\n007\r\n")
                                        << QStringList{"Отброшено дубликатов номеров: 1"} << QStringList{"key 7 1"};
    // Duplicates count by number and type together: the fob 15;8 stays beside card 15, and only
    // "015;1", which repeats card 15, is dropped.
    QTest::newRow("a card and a fob with one number") << radio << QByteArray("15;8\r\n15\r\n015;1\r\n")
                                                      << QStringList{"Отброшено дубликатов номеров: 1"}
                                                      << QStringList{"key 15 1", "key 15 8"};
    QTest::newRow("UTF-8 with a mark, fob names")
        << radio << bom + QStringLiteral("15;Радиобрелок\r\n16;Мастер-радиобрелок;Охрана\r\n").toUtf8()
        << QStringList{} << QStringList{"key 15 8", "key 16 9"};
    QTest::newRow("UTF-8 without a mark, card names") << door << named.toUtf8() << QStringList{} << namedKeys;
    QTest::newRow("windows-1251, card names") << door << cp1251::encode(named) << QStringList{} << namedKeys;
    // A type name that matches nothing becomes an ordinary key with a note naming the file line (1
    // and 3 here); "6;1" names type 1 by number and gives no note.
    QTest::newRow("a type that names no type")
        << door << QStringLiteral("5;Карта\r\n6;1\r\n7;Мастер карта;x\r\n").toUtf8()
        << QStringList{"Строка 1: тип \"Карта\" не найден, ключ считан как обычный ключ",
                       "Строка 3: тип \"Мастер карта\" не найден, ключ считан как обычный ключ"}
        << QStringList{"key 5 1", "key 6 1", "key 7 1"};
}

void TestKeysCli::fileLines()
{
    QFETCH(QString, serial);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, notes);
    QFETCH(QStringList, memory);
    const QString keyFile = path(QStringLiteral("lines.csv"));
    writeFile(keyFile, file);
    const RunResult r = cli({"keys", "write", serial, keyFile});
    QCOMPARE(r.code, 0);
    QStringList loadNotes;
    // Only the load's own notes are kept, so the drop notice and any other stderr lines do not
    // affect the comparison.
    for (const QString &line : r.err.split(u'\n'))
        if (line.startsWith(u"Строка ") || line.startsWith(u"Отброшено дубликатов"))
            loadNotes << line;
    QVERIFY2(loadNotes == notes, qPrintable(r.err));
    QStringList lines;
    // The simulator lists the controller's memory; only its "key NUMBER TYPE" lines are kept and
    // sorted to match the expected list.
    QCOMPARE(m_sim.command(QStringLiteral("keys ") + serial + QStringLiteral(" list"), &lines), QStringLiteral("ok"));
    lines = lines.filter(QRegularExpression(QStringLiteral("^key ")));
    lines.sort();
    QCOMPARE(lines, memory);
}

void TestKeysCli::unreadableFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("err");
    QTest::newRow("missing") << "missing.csv" << "Не удалось открыть файл \"%1\": Нет такого файла или папки";
    QTest::newRow("fifo") << "fifo.csv" << "Не удалось открыть файл \"%1\": \"%1\" не является обычным файлом";
    QTest::newRow("four fields") << "four.csv"
                                 << "Ошибка чтения ключей из файла \"%1\": строка 2 содержит больше трёх полей";
    QTest::newRow("a million lines and one")
        << "long.csv"
        << "Файл \"%1\" содержит больше 1000000 строк: столько ключей не вмещает ни один контроллер. Файл не считан";
}

// "missing.csv" is never created; the other three are built here so each reaches a different
// refusal.
void TestKeysCli::unreadableFile()
{
    QFETCH(QString, name);
    QFETCH(QString, err);
    const QString p = path(name);
    if (name == QLatin1String("fifo.csv"))
        QCOMPARE(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
    else if (name == QLatin1String("four.csv"))
        writeFile(p, "1\r\n2;3;note;x\r\n");
    else if (name == QLatin1String("long.csv"))
        writeFile(p, QByteArray("1\r\n").repeated(kMaxKeyFileLines + 1));
    m_sim.command(QStringLiteral("clear"));
    const RunResult r = cli({"keys", "write", "0012AB37", p});
    QCOMPARE(r.code, 1);
    // The path replaces every %1 in the expected message, so it appears quoted as the CLI prints
    // it.
    QCOMPARE(r.err.trimmed(), err.arg(p));
    // Not even the adapters were asked.
    QStringList frames;
    // The frames received on 00A1B2C3 since the clear must be empty.
    m_sim.command(QStringLiteral("received 00A1B2C3"), &frames);
    QCOMPARE(frames, QStringList());
}

void TestKeysCli::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("err");
    // Each expected value ends with a space, so "total=5 " would not match a line reading
    // "total=50 ".
    QTest::addColumn<QString>("memory"); // the "keys" line's counts afterwards, "" to skip
    QTest::addColumn<QString>("out"); // the summary once the memory was erased
    const QStringList write{"keys", "write", "0012AB37", "@file"};
    QByteArray systemKeys;
    // 101 system keys, one over the limit the message states; the write is refused before the
    // erase, so the 50 keys filled in first are all still there.
    for (int i = 1; i <= 101; ++i)
        systemKeys += QByteArray::number(i) + ";2\r\n";
    QByteArray cards;
    for (int i = 1; i <= 40; ++i)
        cards += QByteArray::number(i) + "\r\n";
    QTest::newRow("101 system keys: refused before the erase")
        << "" << write << systemKeys << 1
        << "Количество системных ключей не может превышать 100.\nТекущее количество системных ключей: 101"
        << "total=50 " << "";
    // Key 5 is confirmed before the fault hits key 6, so memory holds 1 key and stdout still
    // prints the summary of what was confirmed.
    QTest::newRow("error after the erase") << "keyfault 0012AB37 error single 2 6" << write << QByteArray("5;3\r\n6;4\r\n7\r\n")
                                           << 1 << "Ошибка записи системного ключа 6 Код ошибки: 6\nКлючей записано: 1\n"
                                                       + stoppedAfterErase(1, 0, 0)
                                           << "total=1 " << writeSummary(1, 0, 0, 0, 0, 0);
    // The fault lands on the closing command after all 40 cards were acknowledged, so the exit is
    // 1 but the summary and memory both show 40.
    QTest::newRow("closing command's error: reported, written") << "keyfault 0012AB37 error close 1 5" << write << cards
                                                                << 1 << "Ошибка записи обычных ключей. Код ошибки: 5"
                                                                << "total=40 " << writeSummary(0, 0, 40, 0, 0, 0);
    // With no answer to the first batch the CLI exits 3, memory ends empty after the erase, and
    // the 6 keys of the unanswered command are reported as possibly written.
    QTest::newRow("no answer to a batch") << "keyfault 0012AB37 silence batch 1" << write << fileOf("1@0*40") << 3
                                          << "Некорректный ответ\n" + stoppedAfterErase(0, 0, 6) << "total=0 "
                                          << writeSummary(0, 0, 0, 0, 0, 0);
    // Read faults leave stdout empty, so no partial key list is printed; the empty "memory" skips
    // the memory check.
    QTest::newRow("read error prints no keys") << "keyfault 0012AB37 error read 1 4"
                                               << QStringList{"keys", "read", "0012AB37"} << QByteArray() << 1
                                               << "Ошибка №4" << "" << "";
    QTest::newRow("silent device") << "silence 0012AB37 on" << QStringList{"keys", "read", "0012AB37"}
                                   << QByteArray() << 3 << "Команда не выполнена" << "" << "";
}

void TestKeysCli::failures()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, file);
    QFETCH(int, code);
    QFETCH(QString, err);
    QFETCH(QString, memory);
    QFETCH(QString, out);
    // Every row starts from a controller holding 50 keys, so "total=50 " shows nothing was erased,
    // and a smaller total shows the erase happened.
    QCOMPARE(m_sim.command(QStringLiteral("keys 0012AB37 fill 50")), QStringLiteral("ok"));
    const QString keyFile = path(QStringLiteral("failure.csv"));
    writeFile(keyFile, file);
    args.replaceInStrings(QStringLiteral("@file"), keyFile);
    // An empty fault installs nothing, as in the refused write.
    if (!fault.isEmpty())
        QCOMPARE(m_sim.command(fault), QStringLiteral("ok"));
    const RunResult r = cli(args);
    // Both faults are switched off right after the run and before any comparison, so a failing row
    // cannot leave a fault active for the next one.
    m_sim.command(QStringLiteral("keyfault 0012AB37 off"));
    m_sim.command(QStringLiteral("silence 0012AB37 off"));
    QCOMPARE(r.code, code);
    QCOMPARE(r.err.trimmed(), err);
    QCOMPARE(r.out, out);
    if (!memory.isEmpty()) {
        QStringList line;
        m_sim.command(QStringLiteral("keys 0012AB37"), &line);
        // value(0) gives an empty string when no reply line came, so the check fails instead of
        // indexing past the end.
        QVERIFY2(line.value(0).contains(memory), qPrintable(line.value(0)));
    }
}

// Reads and writes of key memories, one shape: the simulator is set up, the
// command runs, and its exit code, stderr and stdout, the commands sent and
// the key memories afterwards are checked.
void TestKeysCli::keyMemories_data()
{
    QTest::addColumn<QStringList>("setup"); // simulator commands
    QTest::addColumn<QStringList>("args");  // "@file": the key file
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("err"); // its first lines; "@file", "@port": the file and the adapter's port
    QTest::addColumn<QString>("out");
    // For example "0701*0" requires that no command starting with 0701 was sent, and "0701*1"
    // requires exactly one.
    QTest::addColumn<QString>("sent");        // "PAYLOAD-PREFIX*COUNT": commands sent that start so
    // The part before "|" is passed to the simulator's "keys" command, and the first reply line
    // must contain the part after it.
    QTest::addColumn<QStringList>("memory"); // "keys ARGS|substring of the reply"
    const QString door = QStringLiteral("0012AB37");
    const QStringList fill50{"keys 0012AB37 fill 50"};
    const QStringList write{"keys", "write", door, "@file"};
    // "@file" is replaced with the file's path in keyMemories before the comparison.
    const QString noKeys = QStringLiteral("В файле \"@file\" нет ни одного ключа: память контроллера не очищена. "
                                          "Чтобы только очистить её, укажите --allow-empty");
    // Forty cards and thirty fobs, as the unplug and point-2 summaries count them (12 of 40
    // confirmed, 30 fobs written).
    const QByteArray cards = fileOf("1@0*40");
    const QByteArray fobs = fileOf("8@0*30");

    // A radio controller reporting two access points: a key memory each,
    // fobs 12 a batch with the prefix; system keys are dropped, the line
    // without a number is skipped, the blank one is not counted.
    QTest::newRow("radio controller, access point 2: write")
        << QStringList{"keys 00C0FFE2 fill 20", "keys 00C0FFE2 erase ap=2"}
        << QStringList{"keys", "write", kRadio2, "@file", "--ap", "2"}
        << fobs + "5\r\n\r\nномер\r\n6\r\n7;2\r\n" << 0
        << "Обнаружены непподерживые данным устройство типы ключей.\nДанный ключи, в количестве 1, не будут "
           "загружены в устройство"
        << writeSummary(0, 0, 2, 30, 1, 1) << "0B012001020D30*2"
        << QStringList{"00C0FFE2 ap=2|total=32 ordinary=2 radio=30 ", "00C0FFE2 ap=1|total=20 "};
    // The memory holds fob 7 and cards 7 and 9, and the read prints card 7 before fob 7; one
    // command with this prefix is sent.
    QTest::newRow("radio controller, access point 2: read, a card and a fob of one number")
        << QStringList{"keys 00C0FFE2 erase ap=2", "keys 00C0FFE2 add 7:8 7 9 ap=2"}
        << QStringList{"keys", "read", kRadio2, "--ap", "2"} << QByteArray() << 0 << "" << "7\n7;8\n9\n"
        << "05010101FE200102*1" << QStringList{};
    // Refused before anything is read: exit 2 and no command starting with 05.
    QTest::newRow("radio controller, two access points: --ap needed")
        << QStringList{} << QStringList{"keys", "read", kRadio2} << QByteArray() << 2
        << "Контроллер 00C0FFE2 работает в режиме двух точек доступа: укажите --ap 1 или --ap 2" << ""
        << "05*0" << QStringList{};
    // Behind a hub too: the radio controller is asked for its mode when the
    // hub's table is read.
    QTest::newRow("radio controller behind a hub, access point 2: read")
        << QStringList{"add 00A1B2C3 0012AB3A 261 2", "keys 0012AB3A erase ap=2", "keys 0012AB3A add 5:8 ap=2"}
        << QStringList{"keys", "read", "0012AB3A", "--ap", "2"} << QByteArray() << 0 << "" << "5;8\n"
        << "05010101FE200102*1" << QStringList{};

    // Files that yield no keys erase nothing, unless asked to.
    QTest::newRow("empty file") << fill50 << write << QByteArray() << 1 << noKeys << "" << "0701*0"
                                << QStringList{"0012AB37|total=50 "};
    // CR LF, a spaces-only line and a lone LF all count as blank, so the result matches the empty
    // file: exit 1 and 50 keys kept.
    QTest::newRow("blank lines only") << fill50 << write << QByteArray("\r\n\r\n  \r\n\n") << 1 << noKeys
                                      << "" << "0701*0" << QStringList{"0012AB37|total=50 "};
    // Bytes this row calls undecodable give no keys, so nothing is erased, the same as an empty
    // file.
    QTest::newRow("undecodable (UTF-16)")
        << fill50 << write << QByteArray::fromHex("FFFE310032000D000A0033000D000A00") << 1 << noKeys << ""
        << "0701*0" << QStringList{"0012AB37|total=50 "};
    // With --allow-empty the one 0701 command runs and memory ends at total=0, while the summary
    // reports zero of everything.
    QTest::newRow("empty file, --allow-empty: erased only")
        << fill50 << write + QStringList{"--allow-empty"} << QByteArray() << 0 << "" << writeSummary(0, 0, 0, 0, 0, 0)
        << "0701*1" << QStringList{"0012AB37|total=0 "};

    // The adapter goes away when the third batch arrives: it is named, and
    // the count is of the keys acknowledged.
    QTest::newRow("adapter unplugged during the write")
        << QStringList{"keyfault 00C0FFEE unplug batch 3"} << QStringList{"keys", "write", "00C0FFEE", "@file"}
        << cards << 3
        << "Адаптер отключён: порт @port (адаптер s/n:00C0FFEE)\n" + stoppedAfterErase(0, 12, 6)
        << writeSummary(0, 0, 12, 0, 0, 0) << ""
        << QStringList{"00C0FFEE|total=12 "};
}

void TestKeysCli::keyMemories()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, file);
    QFETCH(int, code);
    QFETCH(QString, err);
    QFETCH(QString, out);
    QFETCH(QString, sent);
    QFETCH(QStringList, memory);
    const QString keyFile = path(QStringLiteral("memory.csv"));
    writeFile(keyFile, file);
    args.replaceInStrings(QStringLiteral("@file"), keyFile);
    // "@port" becomes 00C0FFEE's port as it is before the run; replugAll later moves the adapter
    // to a new port.
    err.replace(QStringLiteral("@file"), keyFile).replace(QStringLiteral("@port"), m_ports.value("00C0FFEE"));
    // Each setup command must answer "ok" before the run, so a row never runs against a
    // half-prepared simulator.
    for (const QString &line : setup)
        QCOMPARE(m_sim.command(line), QStringLiteral("ok"));
    // Cleared after setup, so only the CLI's own traffic is counted in "sent".
    m_sim.command(QStringLiteral("clear"));

    QProcess p;
    p.start(m_cli, portArgs() + args);
    QVERIFY(p.waitForStarted());
    // The run has 20 seconds to end; a hang fails the row instead of blocking the suite.
    QVERIFY(p.waitForFinished(20000));
    // Faults are switched off for every controller a row may have set one on, before anything is
    // compared.
    m_sim.command(QStringLiteral("keyfault 0012AB37 off"));
    m_sim.command(QStringLiteral("keyfault 00C0FFE2 off"));
    m_sim.command(QStringLiteral("keyfault 00C0FFEE off"));
    // Frames are collected before the replug, so the unplugged adapter's run is what gets
    // inspected.
    const QStringList commands = keyCommands();
    // Plugs unplugged adapters back in and records their new ports, so later rows and cases reach
    // them again.
    replugAll();

    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // Compares only as many stderr lines as the expectation holds: one newline in err means the
    // first two lines are compared, and none means only the first.
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()).trimmed().section(u'\n', 0, int(err.count(u'\n'))), err);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), out);
    QCOMPARE(p.exitCode(), code);
    // An empty "sent" skips the check, as in the unplug row, whose adapter's traffic keyCommands
    // does not collect.
    if (!sent.isEmpty()) {
        const QString prefix = sent.section(u'*', 0, 0);
        // The prefix is anchored at the start of each payload; the values given are hex digits,
        // which have no meaning in a pattern.
        QCOMPARE(commands.filter(QRegularExpression(QLatin1Char('^') + prefix)).size(), sent.section(u'*', 1).toInt());
    }
    // Each entry queries one memory, which for a two-point radio controller is chosen with "ap=N"
    // in the query.
    for (const QString &m : memory) {
        QStringList line;
        QCOMPARE(m_sim.command(QStringLiteral("keys ") + m.section(u'|', 0, 0), &line), QStringLiteral("ok"));
        QVERIFY2(line.value(0).contains(m.section(u'|', 1)), qPrintable(m + QStringLiteral(": ") + line.value(0)));
    }
}

// A test main with no GUI application, since this file only runs processes and compares text.
QTEST_GUILESS_MAIN(TestKeysCli)
#include "tst_keyscli.moc"
