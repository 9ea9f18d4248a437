// Key writes of kestacan-cli (keys write, site restore) that stop after the
// erase, against the kestacan-sim process with real signals and pipes: a
// first signal lets the memory be written to its end, a second stops it at
// once; a device error, a silent device and a reader of our output that
// goes away. Whatever stopped it, the message, the exit code, the summary
// or the restore's table and the controller's memory afterwards agree.

#include "simprocess.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kesta::test;

namespace {

const char *kSite = "hub 00A1B2C3 name=HUB fw=1.02\n"
                    "device 0012AB37 type=257 pn=1 keys=100\n";
const QString kHub = QStringLiteral("00A1B2C3");
const QString kDoor = QStringLiteral("0012AB37");

// The key file written and restored: 5 system keys and 300 cards spread over
// the CRC groups, some 70 commands after the erase.
constexpr int kSystemKeys = 5;
constexpr int kCards = 300;

QByteArray keyFile()
{
    QByteArray f;
    for (int i = 0; i < kSystemKeys; ++i)
        f += QByteArray::number(900 + i) + ';' + QByteArray::number(2 + i) + "\r\n";
    for (int i = 0; i < kCards; ++i)
        f += QByteArray::number(100000 + i * 7919) + "\r\n";
    return f;
}

// Keys acknowledged per group, as a stop after the erase states them, and
// the keys of the last command that may have been stored as well.
struct Held
{
    int system = 0;
    int systemRadio = 0;
    int ordinary = 0;
    int radio = 0;
    int unconfirmed = 0;
    int total() const { return system + systemRadio + ordinary + radio; }
};

const QRegularExpression kHeldCounts(QStringLiteral("системных ключей - (\\d+), системных радиобрелоков - (\\d+), "
                                                    "обычных ключей - (\\d+), радиобрелоков - (\\d+)"));

std::optional<Held> heldIn(const QString &text, const QString &prefix)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QRegularExpression::escape(prefix) + kHeldCounts.pattern()).match(text);
    if (!m.hasMatch())
        return std::nullopt;
    Held h{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), 0};
    const QRegularExpressionMatch last =
        QRegularExpression(QStringLiteral("ключи последней отправленной команды: (\\d+)")).match(text);
    if (last.hasMatch())
        h.unconfirmed = last.captured(1).toInt();
    return h;
}

// A number field ("total=") of the simulator's "keys SERIAL" line.
int field(const QString &line, const QString &name)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\b") + name + QStringLiteral("=(\\d+)")).match(line);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

int signalNumber(const QString &name)
{
    if (name == QLatin1String("TERM"))
        return SIGTERM;
    if (name == QLatin1String("INT"))
        return SIGINT;
    if (name == QLatin1String("HUP"))
        return SIGHUP;
    return 0;
}

} // namespace

class TestWriteStops : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void stops_data();
    void stops();

private:
    QStringList args(const QStringList &command) const;
    // Payloads the hub received since the last clear, without routing.
    QStringList sent();

    SimProcess m_sim;
    QTemporaryDir m_dir;
    QString m_cli;
    QString m_file;   // the key file
    QString m_backup; // a backup of the door holding the key file's keys
};

void TestWriteStops::initTestCase()
{
    m_cli = qEnvironmentVariable("KESTA_CLI");
    QVERIFY(!m_cli.isEmpty());
    QVERIFY(m_sim.start(QString::fromLatin1(kSite)));
    m_file = m_dir.filePath(QStringLiteral("keys.csv"));
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(keyFile());
    f.close();
    RunResult r = run(m_cli, args({QStringLiteral("keys"), QStringLiteral("write"), kDoor, m_file}));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    m_backup = m_dir.filePath(QStringLiteral("backup"));
    r = run(m_cli, args({QStringLiteral("site"), QStringLiteral("backup"), m_backup}));
    QVERIFY2(r.code == 0, qPrintable(r.err));
}

void TestWriteStops::init()
{
    for (const QString &line : {QStringLiteral("keyfault 0012AB37 off"), QStringLiteral("silence 0012AB37 off"),
                                QStringLiteral("keys 0012AB37 fill 100"), QStringLiteral("delay 00A1B2C3 20"),
                                QStringLiteral("clear")})
        QCOMPARE(m_sim.command(line), QStringLiteral("ok"));
}

QStringList TestWriteStops::args(const QStringList &command) const
{
    return QStringList{QStringLiteral("--port"), m_sim.port(kHub), QStringLiteral("--names"),
                       m_dir.filePath(QStringLiteral("dvsnames.db"))}
           + command;
}

QStringList TestWriteStops::sent()
{
    QStringList frames;
    m_sim.command(QStringLiteral("received ") + kHub, &frames);
    QStringList out;
    for (const QString &f : frames) {
        QString p = f.mid(4, f.size() - 6);
        if (p.mid(4, 4) == QLatin1String("FD04"))
            p.remove(4, 12);
        out << p;
    }
    return out;
}

void TestWriteStops::stops_data()
{
    QTest::addColumn<QString>("command");   // "write": keys write; "restore": site restore
    QTest::addColumn<QStringList>("setup"); // simulator commands
    // What is done to the running program, each once a frame starting PREFIX
    // has arrived (N of them since the step before, default 1): "SIG@PREFIX*N"
    // sends SIGTERM, SIGINT or SIGHUP; "PIPE@PREFIX" ends the reader of its
    // standard output (and error, with "PIPE+ERR", under --verbose).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("err"); // in stderr, in this order; "@port": the hub's port
    // "full": the file's keys were written; "held": the memory holds what the
    // message says (the keys acknowledged, and maybe the last command's);
    // "untouched": not erased, as before.
    QTest::addColumn<QString>("memory");

    const QString write = QStringLiteral("write");
    const QString restore = QStringLiteral("restore");
    const QString notice = QStringLiteral("Запись ключей в контроллер \"0012AB37\" будет дописана; повторный сигнал "
                                          "прервёт запись");
    const QString stopped = QStringLiteral("Запись ключей прервана после очистки памяти: контроллер подтвердил запись ");
    const QString closed = QStringLiteral("Порт @port закрыт");

    QTest::newRow("keys write, SIGTERM after the erase: written to its end")
        << write << QStringList() << QStringList{"TERM@0701"} << 128 + SIGTERM << QStringList{notice} << "full";
    QTest::newRow("keys write, SIGINT then SIGTERM: stopped at the second")
        << write << QStringList() << QStringList{"INT@0701", "TERM@0B0108*3"} << 128 + SIGINT
        << QStringList{notice, closed, stopped} << "held";
    QTest::newRow("keys write, two signals while the erase is unanswered")
        << write << QStringList{"keyfault 0012AB37 silence erase 1"} << QStringList{"TERM@0701", "TERM@0701"}
        << 128 + SIGTERM
        << QStringList{notice, closed,
                       "Запись ключей прервана во время очистки памяти: память контроллера, возможно, уже очищена."}
        << "untouched";
    QTest::newRow("keys write, device error")
        << write << QStringList{"keyfault 0012AB37 error batch 20 9"} << QStringList() << 1
        << QStringList{"Ошибка записи обычных ключей. Код ошибки: 9", stopped} << "held";
    QTest::newRow("keys write, silence")
        << write << QStringList{"keyfault 0012AB37 silence batch 20"} << QStringList() << 3
        << QStringList{"Некорректный ответ", stopped, "ключи последней отправленной команды: "} << "held";
    QTest::newRow("keys write --verbose, its output's reader gone after the erase")
        << write << QStringList() << QStringList{"PIPE+ERR@0701"} << 1 << QStringList() << "full";

    QTest::newRow("site restore, SIGTERM after the erase: written to its end")
        << restore << QStringList() << QStringList{"TERM@0701"} << 128 + SIGTERM
        << QStringList{notice, "[1/1] 0012AB37: готово"} << "full";
    QTest::newRow("site restore, SIGHUP then SIGINT: stopped at the second")
        << restore << QStringList() << QStringList{"HUP@0701", "INT@0B0108*3"} << 128 + SIGHUP
        << QStringList{notice, "[1/1] 0012AB37: ошибка: запись ключей: Порт @port закрыт " + stopped} << "held";
    QTest::newRow("site restore, SIGTERM before the erase: stopped at once")
        << restore << QStringList{"silence 0012AB37 on"} << QStringList{"TERM@0201"} << 128 + SIGTERM
        << QStringList{"[1/1] 0012AB37: ошибка: запись конфигурации: Команда не выполнена"} << "untouched";
    QTest::newRow("site restore, device error")
        << restore << QStringList{"keyfault 0012AB37 error batch 20 9"} << QStringList() << 1
        << QStringList{"0012AB37: ошибка: запись ключей: Ошибка записи обычных ключей. Код ошибки: 9 Ключей "
                       "записано: не более ",
                       stopped}
        << "held";
    QTest::newRow("site restore, silence")
        << restore << QStringList{"keyfault 0012AB37 silence batch 20"} << QStringList() << 1
        << QStringList{"0012AB37: ошибка: запись ключей: Некорректный ответ " + stopped} << "held";
    QTest::newRow("site restore, its output's reader gone after the erase")
        << restore << QStringList() << QStringList{"PIPE@0701"} << 1
        << QStringList{"[1/1] 0012AB37: готово", "Ошибка записи в стандартный вывод: "} << "full";
}

void TestWriteStops::stops()
{
    QFETCH(QString, command);
    QFETCH(QStringList, setup);
    QFETCH(QStringList, steps);
    QFETCH(int, code);
    QFETCH(QStringList, err);
    QFETCH(QString, memory);
    for (const QString &line : setup)
        QCOMPARE(m_sim.command(line), QStringLiteral("ok"));
    const bool writing = command == QLatin1String("write");
    QStringList cmd = writing ? QStringList{QStringLiteral("keys"), QStringLiteral("write"), kDoor, m_file}
                              : QStringList{QStringLiteral("site"), QStringLiteral("restore"), m_backup};

    // A reader of the program's output that the test can end: a FIFO.
    const bool piped = !steps.filter(QStringLiteral("PIPE")).isEmpty();
    const bool pipedErr = !steps.filter(QStringLiteral("PIPE+ERR")).isEmpty();
    const QString fifo = m_dir.filePath(QStringLiteral("out.fifo"));
    int reader = -1;
    QProcess p;
    if (piped) {
        ::unlink(QFile::encodeName(fifo).constData());
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Not inherited: the program must not be a reader of its own output.
        reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        p.setStandardOutputFile(fifo);
        if (pipedErr) {
            p.setStandardErrorFile(fifo);
            cmd << QStringLiteral("--verbose");
        }
    }
    p.start(m_cli, args(cmd));
    QVERIFY(p.waitForStarted());
    QByteArray errBytes;
    qsizetype mark = 0; // frames received when the step before was done
    for (const QString &step : steps) {
        const QString what = step.section(u'@', 0, 0);
        const QString prefix = step.section(u'@', 1).section(u'*', 0, 0);
        const bool counted = step.contains(u'*');
        const qsizetype from = counted ? mark : 0;
        const qsizetype count = counted ? step.section(u'*', 1).toInt() : 1;
        QTRY_VERIFY_WITH_TIMEOUT(sent().mid(from).filter(QRegularExpression(u'^' + prefix)).size() >= count, 20000);
        mark = sent().size();
        if (what.startsWith(QLatin1String("PIPE"))) {
            ::close(reader);
            reader = -1;
        } else {
            QCOMPARE(::kill(pid_t(p.processId()), signalNumber(what)), 0);
            // Taken before the next one is sent: two pending signals of a
            // kind would be delivered as one.
            if (&step != &steps.last())
                QTRY_VERIFY_WITH_TIMEOUT((errBytes += p.readAllStandardError()).contains("будет дописана"), 20000);
        }
    }
    QVERIFY(p.waitForFinished(60000));
    if (reader >= 0)
        ::close(reader);
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QString out = piped ? QString() : QString::fromUtf8(p.readAllStandardOutput());
    const QString stderrText = pipedErr ? QString() : QString::fromUtf8(errBytes + p.readAllStandardError());
    QStringList line;
    QCOMPARE(m_sim.command(QStringLiteral("keys ") + kDoor, &line), QStringLiteral("ok"));
    const QString held = line.value(0);
    const QStringList frames = sent();
    m_sim.command(QStringLiteral("keyfault 0012AB37 off"));
    m_sim.command(QStringLiteral("silence 0012AB37 off"));

    QVERIFY2(p.exitCode() == code, qPrintable(QString::number(p.exitCode()) + u'\n' + stderrText + out));
    qsizetype at = 0;
    for (QString e : err) {
        e.replace(QStringLiteral("@port"), m_sim.port(kHub));
        at = stderrText.indexOf(e, at);
        QVERIFY2(at >= 0, qPrintable(e + QStringLiteral("\n---\n") + stderrText));
    }

    // The table's key column (restore) or the summary's counts (keys write).
    const QRegularExpressionMatch row =
        QRegularExpression(QStringLiteral("^0012AB37 +0012AB37 +257 +\\d+ +(\\d+) "), QRegularExpression::MultilineOption)
            .match(out);
    const std::optional<Held> summary = heldIn(out, QStringLiteral("Записано ключей: "));
    if (memory == QLatin1String("untouched")) {
        QCOMPARE(field(held, QStringLiteral("total")), 100);
        QVERIFY(!out.contains(QStringLiteral("Записано ключей")));
        if (!writing)
            QCOMPARE(frames.filter(QRegularExpression(QStringLiteral("^0701"))).size(), 0);
        return;
    }
    if (memory == QLatin1String("full")) {
        QCOMPARE(field(held, QStringLiteral("system")), kSystemKeys);
        QCOMPARE(field(held, QStringLiteral("ordinary")), kCards);
        QVERIFY(!stderrText.contains(QStringLiteral("прервана")));
        if (!piped && writing) {
            QVERIFY2(summary, qPrintable(out));
            QCOMPARE(summary->total(), kSystemKeys + kCards);
        }
        if (!piped && !writing)
            QCOMPARE(row.captured(1).toInt(), kSystemKeys + kCards);
        return;
    }
    // Stopped part-way: what the message says is what the controller holds,
    // and the summary or the table count the same.
    const std::optional<Held> said = heldIn(stderrText, QStringLiteral("контроллер подтвердил запись "));
    QVERIFY2(said, qPrintable(stderrText));
    QVERIFY(said->total() > 0 && said->total() < kSystemKeys + kCards);
    QCOMPARE(field(held, QStringLiteral("system")), said->system);
    const int total = field(held, QStringLiteral("total"));
    QVERIFY2(total >= said->total() && total <= said->total() + said->unconfirmed,
             qPrintable(held + QStringLiteral("\n") + stderrText));
    if (writing) {
        QVERIFY2(summary, qPrintable(out));
        QCOMPARE(summary->total(), said->total());
        QCOMPARE(summary->ordinary, said->ordinary);
    } else {
        QVERIFY2(row.hasMatch(), qPrintable(out));
        QCOMPARE(row.captured(1).toInt(), said->total());
    }
}

QTEST_GUILESS_MAIN(TestWriteStops)
#include "tst_writestops.moc"
