// "Резервная копия объекта" in the running application on a simulated site:
// opened with one click, a backup with its progress and results, a compare
// that finds a change (its details in the pane under the table) and one
// that could not read a device, a restore onto a replacement controller
// chosen in the dialog (one question first, "Нет" by default), a restore of
// only the ticked devices of the backup, a stop after the device in hand, a
// long folder name shortened, the keys Escape and Enter, a names file that
// can't be read said and the backup marked incomplete, and the results
// copied as a table; and the whole dialog in English.

#include "backupdevicesmodel.h"
#include "interfacelanguage.h"
#include "shellfixture.h"
#include "sitebackupdialog.h"
#include "siteresultsmodel.h"
#include "translationloader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolButton>

#include <sys/stat.h>

using namespace kesta;
using namespace kesta::test;

namespace {

// A few keys in the 263's memory so that key files are part of it.
const QString kKeys = QStringLiteral("keys 0012AB35 add 1001 1002 1003 2000000001");

QStringList column(const QAbstractItemModel &m, int c, int role = Qt::DisplayRole)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.index(r, c).data(role).toString();
    return out;
}

QString keyCount(sim::SimHarness &sim, const QString &serial)
{
    const QString reply = sim.command(QStringLiteral("keys ") + serial);
    const qsizetype at = reply.indexOf(QStringLiteral("total="));
    return at < 0 ? reply : reply.mid(at + 6).section(QLatin1Char(' '), 0, 0);
}

} // namespace

class TestSiteBackupDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<sim::SimHarness> sim;
    QTemporaryDir work;

    void scan(Shell &s)
    {
        s.w()->discovery().scan();
        QTRY_COMPARE(s.w()->deviceTree().count(), 6);
    }
    // The dialog, opened as the operator does: the button beside the page tabs.
    SiteBackupDialog *open(Shell &s)
    {
        auto *button = s.w()->findChild<QToolButton *>(QStringLiteral("siteBackupButton"));
        if (!button)
            return nullptr;
        button->click();
        return s.w()->siteBackupDialog();
    }
    static void press(SiteBackupDialog *d, const char *name)
    {
        d->findChild<QPushButton *>(QLatin1String(name))->click();
    }
    static QString status(SiteBackupDialog *d)
    {
        return d->findChild<QLabel *>(QStringLiteral("statusLabel"))->text();
    }
    static QString details(SiteBackupDialog *d)
    {
        return d->findChild<QPlainTextEdit *>(QStringLiteral("detailsPane"))->toPlainText();
    }
    // The working mode the simulator holds for a device.
    QString workingMode(const QString &serial) const
    {
        const QString state = sim->command(QStringLiteral("state ") + serial);
        const qsizetype at = state.indexOf(QStringLiteral("wmode1="));
        return at < 0 ? state : state.mid(at + 7).section(QLatin1Char(' '), 0, 0);
    }

private slots:
    void init()
    {
        sim = std::make_unique<sim::SimHarness>(QString::fromLatin1(kSite));
        QVERIFY2(sim->start(), qPrintable(sim->errorString()));
        QVERIFY(sim->command(kKeys).startsWith(QStringLiteral("ok")));
    }
    void cleanup() { sim.reset(); }

    void namesFileNotRead()
    {
        Shell s(sim->ports());
        const QString names = s.w()->settings().namesPath();
        QVERIFY(::mkfifo(QFile::encodeName(names).constData(), 0600) == 0);
        scan(s);
        SiteBackupDialog *d = open(s);
        QVERIFY(d);
        const QString dir = work.filePath(QStringLiteral("no-names"));
        s.prompt.files << dir;
        press(d, "saveButton");
        QCOMPARE(s.prompt.calls.last().icon, Prompt::Icon::Warning);
        QVERIFY2(s.prompt.calls.last().text.startsWith(QStringLiteral("Имена устройств не сохранены в копии: ")),
                 qPrintable(s.prompt.calls.last().text));
        QCOMPARE(status(d), QStringLiteral("Копия сохранена неполной (имена устройств не считаны): ") + dir);
        QFile json(dir + QStringLiteral("/site.json"));
        QVERIFY(json.open(QIODevice::ReadOnly));
        const QJsonObject site = QJsonDocument::fromJson(json.readAll()).object();
        QCOMPARE(site.value(QStringLiteral("complete")).toBool(), false);
        QCOMPARE(site.value(QStringLiteral("namesRead")).toBool(), false);
    }

    void backupCompareAndRestoreOntoAReplacement()
    {
        Shell s(sim->ports());
        scan(s);
        SiteBackupDialog *d = open(s);
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->windowTitle(), QStringLiteral("Резервная копия объекта"));

        // Backup: every device read, the folder complete.
        const QString dir = work.filePath(QStringLiteral("site-1"));
        s.prompt.files << dir;
        press(d, "saveButton");
        QCOMPARE(s.prompt.calls.last().kind, QStringLiteral("save"));
        const QStringList serials = column(d->results(), SiteResultsModel::Serial);
        QCOMPARE(serials.size(), 5);
        QVERIFY(serials.contains(QStringLiteral("0012AB35")));
        for (const QString &result : column(d->results(), SiteResultsModel::Result))
            QCOMPARE(result, QStringLiteral("готово"));
        QCOMPARE(status(d), QStringLiteral("Копия сохранена: ") + dir);
        auto *bar = d->findChild<QProgressBar *>(QStringLiteral("devicesBar"));
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(bar->maximum(), 5);
        QVERIFY(QFile::exists(dir + QStringLiteral("/site.json")));
        QVERIFY(QFile::exists(dir + QStringLiteral("/keys/0012AB35.csv")));
        QVERIFY(!d->isRunning());
        // The pages are usable again.
        QVERIFY(pagesOf(s.w())->isEnabled());
        // The new backup is the one in hand: its devices listed, all ticked.
        QCOMPARE(d->backupFolder(), dir);
        QCOMPARE(column(d->backupDevices(), BackupDevicesModel::Device, Qt::CheckStateRole),
                 QStringList(5, QString::number(Qt::Checked)));

        // Compare (the backup in hand, no folder asked): one key more on the
        // 263 is its only difference, shown in the details pane too.
        QVERIFY(sim->command(QStringLiteral("keys 0012AB35 add 777")).startsWith(QStringLiteral("ok")));
        const int beforeCompare = int(s.prompt.calls.size());
        press(d, "compareButton");
        QCOMPARE(s.prompt.calls.size(), beforeCompare);
        const QStringList results = column(d->results(), SiteResultsModel::Result);
        const int changed = int(column(d->results(), SiteResultsModel::Serial).indexOf(QStringLiteral("0012AB35")));
        QVERIFY(changed >= 0);
        QCOMPARE(results.at(changed), QStringLiteral("отличается"));
        QVERIFY2(column(d->results(), SiteResultsModel::Details).at(changed).contains(QStringLiteral("777")),
                 qPrintable(column(d->results(), SiteResultsModel::Details).at(changed)));
        QCOMPARE(results.count(QStringLiteral("совпадает")), 4);
        QCOMPARE(status(d), QStringLiteral("Отличаются устройств: 1"));
        // The differing device's details, one a line, under the table.
        const QStringList pane = details(d).split(QLatin1Char('\n'));
        QVERIFY2(pane.size() >= 2 && pane.first().startsWith(QStringLiteral("0012AB35")), qPrintable(details(d)));
        QCOMPARE(pane.first(), QStringLiteral("0012AB35: отличается"));
        QCOMPARE(pane.mid(1), d->results().results().at(changed).lines);

        // The 263 fails and a new one takes its place behind the hub.
        QVERIFY(sim->command(QStringLiteral("remove 00A1B2C3 0012AB35")).startsWith(QStringLiteral("ok")));
        QVERIFY(sim->command(QStringLiteral("add 00A1B2C3 0012AB45 263 1")).startsWith(QStringLiteral("ok")));
        QTRY_VERIFY(s.w()->devices().find(0x0012AB45).has_value());
        QTRY_VERIFY(!s.w()->devices().find(0x0012AB35).has_value());

        // Restore from a backup opened anew: the chooser offers the new 263
        // for the missing one, and one question names every device that is
        // overwritten, "Нет" its default.
        s.prompt.files << dir;
        press(d, "openButton");
        const int callsBefore = int(s.prompt.calls.size());
        s.prompt.choices << 1;
        s.prompt.answers << Prompt::Answer::Yes;
        press(d, "restoreButton");
        QList<ScriptedPrompt::Call> calls = s.prompt.calls.mid(callsBefore);
        QStringList kinds;
        for (const ScriptedPrompt::Call &c : calls)
            kinds << c.kind;
        QCOMPARE(kinds, (QStringList{QStringLiteral("choose"), QStringLiteral("question")}));
        QVERIFY2(calls.at(0).text.contains(QStringLiteral("0012AB35")) && calls.at(0).text.contains(QStringLiteral("0012AB45")),
                 qPrintable(calls.at(0).text));
        QVERIFY2(calls.at(1).text.contains(QStringLiteral("0012AB35 → 0012AB45 (замена)")), qPrintable(calls.at(1).text));
        QVERIFY(calls.at(1).text.contains(QStringLiteral("00D00D01")));
        QCOMPARE(calls.at(1).defaultAnswer, Prompt::Answer::No);
        const int replaced =
            int(column(d->results(), SiteResultsModel::Serial).indexOf(QStringLiteral("0012AB35 → 0012AB45")));
        QVERIFY2(replaced >= 0, qPrintable(column(d->results(), SiteResultsModel::Serial).join(QLatin1Char(','))));
        QCOMPARE(column(d->results(), SiteResultsModel::Result).at(replaced), QStringLiteral("готово"));
        QCOMPARE(status(d), QStringLiteral("Восстановлено устройств: 5 из 5"));
        // The replacement holds the backup's keys (not the one added later).
        QCOMPARE(keyCount(*sim, QStringLiteral("0012AB45")), QStringLiteral("4"));

        // The results as a table for a spreadsheet: header and a line a device.
        d->copyResults();
        const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 6);
        QVERIFY(lines.first().startsWith(QStringLiteral("Серийный номер\tТип\tИмя\tЗаписей\tКлючей\tРезультат")));
        QVERIFY(lines.at(replaced + 1).startsWith(QStringLiteral("0012AB35 → 0012AB45\t263\t")));
    }

    void refusalsLeaveTheSiteAlone()
    {
        Shell s(sim->ports());
        scan(s);
        SiteBackupDialog *d = open(s);
        QVERIFY(d);
        // An existing folder is never written into.
        const QString existing = work.filePath(QStringLiteral("taken"));
        QVERIFY(QDir().mkpath(existing));
        s.prompt.files << existing;
        press(d, "saveButton");
        QCOMPARE(s.prompt.calls.last().kind, QStringLiteral("message"));
        QCOMPARE(QDir(existing).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
        QCOMPARE(d->results().rowCount(), 0);
        // A folder without a readable site.json: told, nothing sent, no
        // backup in hand.
        sim->clearReceived();
        s.prompt.files << existing;
        press(d, "restoreButton");
        QCOMPARE(s.prompt.calls.last().kind, QStringLiteral("message"));
        QCOMPARE(sim->received(0x00A1B2C3), QStringList());
        QCOMPARE(d->backupFolder(), QString());
        // The restore question answered No: nothing sent either.
        const QString dir = work.filePath(QStringLiteral("site-2"));
        s.prompt.files << dir;
        press(d, "saveButton");
        sim->clearReceived();
        s.prompt.answers << Prompt::Answer::No;
        press(d, "restoreButton");
        QCOMPARE(s.prompt.calls.last().kind, QStringLiteral("question"));
        QCOMPARE(sim->received(0x00A1B2C3), QStringList());
        QCOMPARE(sim->received(0x00D00D01), QStringList());
        // Nothing ticked: told so, nothing asked or sent.
        for (quint32 serial : {0x0012AB34u, 0x0012AB35u, 0x0012AB36u, 0x00C0FFEEu, 0x00D00D01u})
            d->backupDevices().setChecked(serial, false);
        press(d, "restoreButton");
        QCOMPARE(s.prompt.calls.last().kind, QStringLiteral("message"));
        QCOMPARE(sim->received(0x00A1B2C3), QStringList());
    }

    // A compare marks what differs; "Только отличающиеся" ticks those, and a
    // restore writes only the ticked devices: a device unticked afterwards
    // keeps what the site has.
    void restoresOnlyTheTicked()
    {
        Shell s(sim->ports());
        scan(s);
        SiteBackupDialog *d = open(s);
        QVERIFY(d);
        s.prompt.files << work.filePath(QStringLiteral("ticked"));
        press(d, "saveButton");
        const QString wmode35 = workingMode(QStringLiteral("0012AB35"));
        const QString wmode36 = workingMode(QStringLiteral("0012AB36"));
        const QString changed35 = wmode35 == QStringLiteral("2") ? QStringLiteral("3") : QStringLiteral("2");
        const QString changed36 = wmode36 == QStringLiteral("2") ? QStringLiteral("3") : QStringLiteral("2");
        QVERIFY(sim->command(QStringLiteral("set 0012AB35 wmode=") + changed35).startsWith(QStringLiteral("ok")));
        QVERIFY(sim->command(QStringLiteral("set 0012AB36 wmode=") + changed36).startsWith(QStringLiteral("ok")));

        // The 260 does not answer during the compare: not known to differ,
        // it is neither counted nor ticked with the differing ones.
        auto *differing = d->findChild<QPushButton *>(QStringLiteral("differingDevicesButton"));
        QVERIFY(!differing->isEnabled()); // no compare yet
        QVERIFY(sim->command(QStringLiteral("silence 0012AB34 on")).startsWith(QStringLiteral("ok")));
        press(d, "compareButton");
        QVERIFY(sim->command(QStringLiteral("silence 0012AB34 off")).startsWith(QStringLiteral("ok")));
        const QStringList compared = column(d->backupDevices(), BackupDevicesModel::Compared);
        const QStringList devices = column(d->backupDevices(), BackupDevicesModel::Device);
        QCOMPARE(compared.count(QStringLiteral("отличается")), 2);
        QCOMPARE(compared.count(QStringLiteral("ошибка")), 1);
        QCOMPARE(compared.count(QStringLiteral("совпадает")), 2);
        QCOMPARE(status(d), QStringLiteral("Отличаются устройств: 2, не удалось сравнить: 1"));
        QVERIFY(differing->isEnabled());
        differing->click();
        QCOMPARE(d->backupDevices().checkedSerials(), (QList<quint32>{0x0012AB35, 0x0012AB36}));

        // The operator leaves the 257 as it is now.
        d->backupDevices().setChecked(0x0012AB36, false);
        s.prompt.answers << Prompt::Answer::Yes;
        press(d, "restoreButton");
        const ScriptedPrompt::Call question = s.prompt.calls.last();
        QCOMPARE(question.kind, QStringLiteral("question"));
        QVERIFY2(question.text.contains(QStringLiteral("0012AB35")) && !question.text.contains(QStringLiteral("0012AB36"))
                     && !question.text.contains(QStringLiteral("0012AB34")),
                 qPrintable(question.text));
        QCOMPARE(column(d->results(), SiteResultsModel::Serial), QStringList{QStringLiteral("0012AB35")});
        QCOMPARE(column(d->results(), SiteResultsModel::Result), QStringList{QStringLiteral("готово")});
        QCOMPARE(workingMode(QStringLiteral("0012AB35")), wmode35);
        QCOMPARE(workingMode(QStringLiteral("0012AB36")), changed36);

        // "Все" ticks the whole backup again.
        d->findChild<QPushButton *>(QStringLiteral("allDevicesButton"))->click();
        QVERIFY(d->backupDevices().allChecked());
        QCOMPARE(devices.size(), 5);
    }

    // A backup folder of a long name is shown shortened in the middle, the
    // whole name in its tooltip: the device list does not widen at the cost
    // of the results.
    void longFolderName()
    {
        Shell s(sim->ports());
        scan(s);
        SiteBackupDialog *d = open(s);
        QVERIFY(d);
        const QString dir = work.filePath(QStringLiteral("office-") + QString(160, QLatin1Char('x')));
        s.prompt.files << dir;
        press(d, "saveButton");
        QCOMPARE(d->backupFolder(), dir);
        auto *label = d->findChild<QLabel *>(QStringLiteral("backupLabel"));
        QVERIFY2(label->toolTip().contains(dir), qPrintable(label->toolTip()));
        QVERIFY2(label->text().contains(QChar(0x2026)) && label->text().endsWith(QLatin1Char(')')),
                 qPrintable(label->text()));
        auto *split = d->findChild<QSplitter *>(QStringLiteral("backupSplit"));
        QTRY_VERIFY2(split->sizes().first() < split->width() / 2, qPrintable(QString::number(split->sizes().first())));
    }

    // Escape closes the dialog (and only stops a run); Enter starts nothing.
    void keys()
    {
        Shell s(sim->ports());
        scan(s);
        SiteBackupDialog *d = open(s);
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        for (QPushButton *b : d->findChildren<QPushButton *>())
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
        QTest::keyClick(d, Qt::Key_Return);
        QVERIFY(d->isVisible());
        QCOMPARE(s.prompt.calls.size(), 0);
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
    }

    void inEnglish();

    void stopFinishesTheDeviceInHand()
    {
        Shell s(sim->ports());
        scan(s);
        SiteBackupDialog *d = open(s);
        QVERIFY(d);
        // Stop as soon as the first device is done.
        connect(&d->results(), &QAbstractItemModel::rowsInserted, d, [d] {
            if (d->results().rowCount() == 1) {
                QVERIFY(d->findChild<QPushButton *>(QStringLiteral("stopButton"))->isEnabled());
                // Closing the window while it works stops it the same way.
                d->close();
            }
        });
        const QString dir = work.filePath(QStringLiteral("stopped"));
        s.prompt.files << dir;
        press(d, "saveButton");
        const QStringList results = column(d->results(), SiteResultsModel::Result);
        QCOMPARE(results.size(), 5);
        QCOMPARE(results.first(), QStringLiteral("готово"));
        QVERIFY2(results.last() == QStringLiteral("остановлено"), qPrintable(results.join(QLatin1Char(','))));
        QVERIFY(!results.contains(QStringLiteral("ошибка")));
        QVERIFY(status(d).startsWith(QStringLiteral("Копия сохранена неполной")));
        QVERIFY(QFile::exists(dir + QStringLiteral("/site.json")));
        QVERIFY(d->isVisible()); // the close only stopped the run
        QVERIFY(!d->findChild<QPushButton *>(QStringLiteral("stopButton"))->isEnabled());
    }
};

// Every text of the dialog in English: its buttons, tooltips, bars, status,
// table headers and results, a stored reason shown by the compare too;
// site.json keeps the reason as facts, in no language.
void TestSiteBackupDialog::inEnglish()
{
    TranslationLoader english;
    QVERIFY(english.load(InterfaceLanguage::kEnglish));
    Shell s(sim->ports());
    scan(s);
    SiteBackupDialog *d = open(s);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("Site backup"));
    QVERIFY(sim->command(QStringLiteral("keyfault 0012AB35 silence read 1")).startsWith(QStringLiteral("ok")));
    const QString dir = work.filePath(QStringLiteral("english"));
    s.prompt.files << dir;
    press(d, "saveButton");
    sim->command(QStringLiteral("keyfault 0012AB35 off"));
    QCOMPARE(s.prompt.calls.last().title, QStringLiteral("New backup folder"));
    QCOMPARE(status(d), QStringLiteral("Backup saved incomplete (not every device was read): ") + dir);
    const int failed = int(column(d->results(), SiteResultsModel::Serial).indexOf(QStringLiteral("0012AB35")));
    QVERIFY(failed >= 0);
    QCOMPARE(column(d->results(), SiteResultsModel::Result).at(failed), QStringLiteral("error: reading keys: Command failed"));
    QFile json(dir + QStringLiteral("/site.json"));
    QVERIFY(json.open(QIODevice::ReadOnly));
    QList<QJsonObject> reasons;
    for (const QJsonValue &v : QJsonDocument::fromJson(json.readAll()).object().value(QStringLiteral("devices")).toArray())
        if (v.toObject().contains(QStringLiteral("error")))
            reasons << v.toObject().value(QStringLiteral("error")).toObject();
    QCOMPARE(reasons, (QList<QJsonObject>{{{QStringLiteral("step"), QStringLiteral("keys")},
                                           {QStringLiteral("kind"), QStringLiteral("noAnswer")}}}));

    press(d, "compareButton");
    QCOMPARE(column(d->results(), SiteResultsModel::Result).at(failed), QStringLiteral("differs"));
    QCOMPARE(column(d->results(), SiteResultsModel::Details).at(failed),
             QStringLiteral("not read in the backup: reading keys: Command failed"));
    QCOMPARE(status(d), QStringLiteral("Devices that differ: 1"));

    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    QStringList texts;
    for (int c = 0; c < SiteResultsModel::ColumnCount; ++c) {
        texts << d->results().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        texts << column(d->results(), c);
    }
    for (int c = 0; c < BackupDevicesModel::ColumnCount; ++c) {
        texts << d->backupDevices().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        texts << column(d->backupDevices(), c);
    }
    texts << details(d) << d->findChild<QPlainTextEdit *>(QStringLiteral("detailsPane"))->placeholderText();
    for (const QAbstractButton *b : d->findChildren<QAbstractButton *>())
        texts << b->text() << b->toolTip();
    for (const QProgressBar *bar : d->findChildren<QProgressBar *>())
        texts << bar->text();
    for (const QLabel *l : d->findChildren<QLabel *>())
        texts << l->text();
    for (const QString &t : texts)
        QVERIFY2(!t.contains(cyrillic), qPrintable(t));
}

QTEST_MAIN(TestSiteBackupDialog)
#include "tst_sitebackupdialog.moc"
