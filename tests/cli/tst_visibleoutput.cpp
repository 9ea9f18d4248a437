// Text from outside on the terminal: a device name or a stored reason in a
// backup's site.json, an adapter's own name and firmware, the path of a
// names file — each with escape sequences, BEL, CR, NUL, C1 controls or a
// line break — comes out of kestacan-cli with its control characters made
// visible (site diff, site restore --dry-run, scan --verbose, overview, names
// list): no control byte but line feed and TAB reaches standard output or
// error.

#include "simprocess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kesta::test;

namespace {

struct RawResult
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// The control characters in bytes of UTF-8 text: C0 (but LF and TAB), DEL,
// C1 (as UTF-8: C2 80 to C2 9F) and the bidirectional overrides (E2 80 AE ...).
QStringList controlsIn(const QByteArray &bytes)
{
    QStringList found;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint8 b = quint8(bytes.at(i));
        const quint8 next = i + 1 < bytes.size() ? quint8(bytes.at(i + 1)) : 0;
        const quint8 third = i + 2 < bytes.size() ? quint8(bytes.at(i + 2)) : 0;
        if ((b < 0x20 && b != '\n' && b != '\t') || b == 0x7F || (b == 0xC2 && next >= 0x80 && next <= 0x9F)
            || (b == 0xE2 && next == 0x80 && third >= 0xAA && third <= 0xAE))
            found << QStringLiteral("byte %1: %2").arg(i).arg(bytes.mid(i, 3).toHex(' '));
    }
    return found;
}

// Each outside text and how the terminal must show it.
struct Hostile
{
    const char *tag;
    QString text;
    QString shown;
    bool adapterName; // fits an adapter's name (16 windows-1251 bytes, no NUL)
};

const std::vector<Hostile> &hostileTexts()
{
    static const std::vector<Hostile> all = {
        {"title sequence", QStringLiteral("\x1b]0;pwned\x07"), QStringLiteral("␛]0;pwned␇"), true},
        {"colours", QStringLiteral("\x1b[31mRED\x1b[0m"), QStringLiteral("␛[31mRED␛[0m"), true},
        {"carriage return", QStringLiteral("ok\rFAKE готово"), QStringLiteral("ok␍FAKE готово"), true},
        {"BEL and DEL", QStringLiteral("\x07\x7fx"), QStringLiteral("␇␡x"), true},
        {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("a␀b"), false},
        {"C1 controls", QString(QChar(0x9B)) + QStringLiteral("2J") + QChar(0x85), QStringLiteral("<U+009B>2J<U+0085>"),
         false},
        {"right-to-left override", QString(QChar(0x202E)) + QStringLiteral("gpj.exe"), QStringLiteral("<U+202E>gpj.exe"),
         false},
        {"fake line", QStringLiteral("x\n[2/2] 0012AB36: готово"), QStringLiteral("x␊[2/2] 0012AB36: готово"), false},
    };
    return all;
}

QString adapterSerial(size_t i)
{
    return QStringLiteral("00C0FF%1").arg(i + 1, 2, 16, QLatin1Char('0')).toUpper();
}

QJsonObject readJson(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to + QStringLiteral("/keys")))
        return false;
    for (const QString &sub : {QString(), QStringLiteral("/keys")})
        for (const QString &f : QDir(from + sub).entryList(QDir::Files))
            if (!QFile::copy(from + sub + u'/' + f, to + sub + u'/' + f))
                return false;
    return true;
}

} // namespace

class TestVisibleOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void backupTexts_data();
    void backupTexts();
    void deviceTexts_data() { backupTexts_data(); }
    void deviceTexts();
    void namesFilePath_data() { backupTexts_data(); }
    void namesFilePath();

private:
    RawResult cli(const QStringList &args, const QString &names = {}) const;

    SimProcess m_sim;
    QTemporaryDir m_dir;
    QString m_backup;
    RawResult m_scan;
    RawResult m_overview;
};

RawResult TestVisibleOutput::cli(const QStringList &args, const QString &names) const
{
    QStringList all;
    for (const QString &p : m_sim.ports())
        all << QStringLiteral("--port") << p;
    all << QStringLiteral("--names") << (names.isEmpty() ? m_dir.filePath(QStringLiteral("dvsnames.db")) : names);
    QProcess p;
    p.start(QString::fromLocal8Bit(qgetenv("KESTA_CLI")), all + args);
    RawResult r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

void TestVisibleOutput::initTestCase()
{
    QVERIFY(!qEnvironmentVariableIsEmpty("KESTA_CLI"));
    // A hub with two door controllers, and an adapter for each outside
    // text that fits an adapter's name; the last one's firmware clears the
    // screen.
    QString site = QStringLiteral("hub 00A1B2C3 name=HUB fw=1.02\n"
                                  "device 0012AB34 type=260 mode=1 pn=1 keys=3\n"
                                  "device 0012AB35 type=263 mode=1 pn=2 keys=2\n");
    for (size_t i = 0; i < hostileTexts().size(); ++i)
        if (hostileTexts()[i].adapterName)
            site += QStringLiteral("adapter %1 type=257 name=\"%2\" fw=%3\n")
                        .arg(adapterSerial(i), hostileTexts()[i].text, QStringLiteral("\x1b[2J"));
    QVERIFY(m_sim.start(site));
    QCOMPARE(cli({QStringLiteral("names"), QStringLiteral("set"), QStringLiteral("0012AB35"), QStringLiteral("Склад")}).code,
             0);
    m_backup = m_dir.filePath(QStringLiteral("backup"));
    const RawResult backup = cli({QStringLiteral("site"), QStringLiteral("backup"), m_backup, QStringLiteral("--only"),
                                  QStringLiteral("0012AB34"), QStringLiteral("--only"), QStringLiteral("0012AB35")});
    QVERIFY2(backup.code == 0, backup.err.constData());
    m_scan = cli({QStringLiteral("--verbose"), QStringLiteral("scan")});
    QVERIFY2(m_scan.code == 0, m_scan.err.constData());
    m_overview = cli({QStringLiteral("overview"), QStringLiteral("--seconds"), QStringLiteral("1")});
    QVERIFY2(m_overview.code == 0, m_overview.err.constData());
}

void TestVisibleOutput::backupTexts_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < hostileTexts().size(); ++i)
        QTest::newRow(hostileTexts()[i].tag) << int(i);
}

// A backup whose 0012AB35 is named with the text and whose 0012AB34 was not
// read for that reason: the name and the reason are shown, made visible, by
// the diff, the dry run and their progress lines.
void TestVisibleOutput::backupTexts()
{
    QFETCH(int, index);
    const Hostile &h = hostileTexts()[size_t(index)];
    const QString dir = m_dir.filePath(QStringLiteral("case%1").arg(index));
    QVERIFY(copyFolder(m_backup, dir));
    QJsonObject site = readJson(dir + QStringLiteral("/site.json"));
    QJsonArray devices = site.value(QStringLiteral("devices")).toArray();
    for (qsizetype i = 0; i < devices.size(); ++i) {
        QJsonObject d = devices.at(i).toObject();
        const QString serial = d.value(QStringLiteral("serial")).toString();
        if (serial == QLatin1String("0012AB35"))
            d.insert(QStringLiteral("name"), h.text);
        else // a reason of an older backup, kept as it was stored
            d.insert(QStringLiteral("error"),
                     QJsonObject{{QStringLiteral("kind"), QStringLiteral("other")}, {QStringLiteral("detail"), h.text}});
        devices[i] = d;
    }
    site.insert(QStringLiteral("devices"), devices);
    QFile f(dir + QStringLiteral("/site.json"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(site).toJson());
    f.close();

    const RawResult diff = cli({QStringLiteral("site"), QStringLiteral("diff"), dir});
    QCOMPARE(diff.code, 1);
    const QString diffOut = QString::fromUtf8(diff.out);
    QVERIFY2(diffOut.contains(QStringLiteral("0012AB35 \"%1\": отличается\n  имя: \"%1\" → \"Склад\"\n").arg(h.shown)),
             qPrintable(diffOut));
    QVERIFY2(diffOut.contains(QStringLiteral("в копии не считано: ") + h.shown), qPrintable(diffOut));

    const RawResult dryRun = cli({QStringLiteral("site"), QStringLiteral("restore"), dir, QStringLiteral("--dry-run")});
    QCOMPARE(dryRun.code, 1); // 0012AB34 is refused
    const QString dryOut = QString::fromUtf8(dryRun.out);
    // A name with control characters can't be stored: refused before anything is sent.
    QVERIFY2(dryOut.contains(QStringLiteral("0012AB35: отказ: имя \"%1\" не может быть сохранено").arg(h.shown)),
             qPrintable(dryOut));
    QVERIFY2(dryOut.contains(QStringLiteral("0012AB34: отказ: ")) && dryOut.contains(h.shown), qPrintable(dryOut));
    QVERIFY2(QString::fromUtf8(dryRun.err).contains(QStringLiteral("0012AB35 \"%1\": отказ").arg(h.shown)),
             dryRun.err.constData());

    for (const RawResult &r : {diff, dryRun}) {
        QVERIFY2(controlsIn(r.out).isEmpty(), qPrintable(controlsIn(r.out).join(u'\n')));
        QVERIFY2(controlsIn(r.err).isEmpty(), qPrintable(controlsIn(r.err).join(u'\n')));
    }
}

// An adapter's own name and firmware, as the log lines of scan --verbose
// and the overview's table show them.
void TestVisibleOutput::deviceTexts()
{
    QFETCH(int, index);
    const Hostile &h = hostileTexts()[size_t(index)];
    for (const RawResult &r : {m_scan, m_overview}) {
        QVERIFY2(controlsIn(r.out).isEmpty(), qPrintable(controlsIn(r.out).join(u'\n')));
        QVERIFY2(controlsIn(r.err).isEmpty(), qPrintable(controlsIn(r.err).join(u'\n')));
    }
    if (!h.adapterName)
        QSKIP("not an adapter's name");
    QVERIFY2(QString::fromUtf8(m_overview.out).contains(QRegularExpression(QStringLiteral("^%1\t.*\t␛\\[2J\t")
                                                                               .arg(adapterSerial(size_t(index))),
                                                                           QRegularExpression::MultilineOption)),
             m_overview.out.constData());
    QVERIFY2(QString::fromUtf8(m_scan.err)
                 .contains(QStringLiteral("Устройство s/n:%1 (fw: ␛[2J - %2) подключено на ")
                               .arg(adapterSerial(size_t(index)), h.shown)),
             m_scan.err.constData());
    QVERIFY2(QString::fromUtf8(m_scan.out).contains(adapterSerial(size_t(index)) + QStringLiteral("\t257\t0\t")),
             m_scan.out.constData());
}

// names list of a damaged names file in a folder named with the text: the
// message names the file.
void TestVisibleOutput::namesFilePath()
{
    QFETCH(int, index);
    const Hostile &h = hostileTexts()[size_t(index)];
    if (h.text.contains(QChar(0)))
        QSKIP("a file name holds no NUL");
    const QString folder = m_dir.filePath(QStringLiteral("names") + h.text);
    QVERIFY(QDir().mkpath(folder));
    const QString names = folder + QStringLiteral("/dvsnames.db");
    QFile damaged(names);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(70, 'x'));
    damaged.close();

    const RawResult r = cli({QStringLiteral("names"), QStringLiteral("list")}, names);
    QCOMPARE(r.code, 1);
    QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("names") + h.shown + QStringLiteral("/dvsnames.db")),
             r.err.constData());
    QVERIFY2(controlsIn(r.out).isEmpty(), qPrintable(controlsIn(r.out).join(u'\n')));
    QVERIFY2(controlsIn(r.err).isEmpty(), qPrintable(controlsIn(r.err).join(u'\n')));
}

QTEST_GUILESS_MAIN(TestVisibleOutput)
#include "tst_visibleoutput.moc"
