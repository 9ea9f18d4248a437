// The keys page and the service page in English, on the simulated key site:
// no Russian word in what they show or ask, while the key files they write
// and read are the same bytes as in Russian (type names stay Russian there).

#include "busyguard.h"
#include "hexcodec.h"
#include "keyfile.h"
#include "keysite.h"
#include "keyspage.h"
#include "keytablemodel.h"
#include "keytablepanel.h"
#include "keytablewidgets.h"
#include "keytypes.h"
#include "scriptedprompt.h"
#include "servicepage.h"
#include "showntexts.h"
#include "simcontext.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kesta;
using namespace kesta::keys;
using kesta::test::English;

namespace {

using Answer = Prompt::Answer;

// One key of every type, with notes, as a table holds them.
std::vector<KeyEntry> everyType()
{
    std::vector<KeyEntry> rows;
    for (quint8 t = kFirstKeyType; t <= kLastKeyType; ++t)
        rows.push_back({1000u + t, t, QStringLiteral("note %1").arg(t)});
    return rows;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Fixture
{
    Fixture()
        : link(QString::fromLatin1(test::kKeySite))
    {
    }

    bool start()
    {
        if (!link.start() || link.registered != link.sim.ports().size())
            return false;
        link.reg.rebuild();
        ctx = test::linkContext(link);
        ctx.prompt = &prompt;
        ctx.busy = &busy;
        return true;
    }
    template <class Page>
    Page *show()
    {
        auto *p = new Page(ctx);
        page.reset(p);
        busy.setPageArea(p);
        p->resize(681, 527); // the page area of the main window at its default size
        p->show();
        return QTest::qWaitForWindowExposed(p) ? p : nullptr;
    }
    void select(quint32 serial)
    {
        const std::vector<DeviceEntry> &e = link.reg.entries();
        for (int i = 0; i < int(e.size()); ++i)
            if (e[size_t(i)].data == serial)
                QVERIFY(link.reg.select(i));
    }
    bool holdKeys(quint32 serial, const QString &words)
    {
        const QString keys = QStringLiteral("keys ") + serialText(serial);
        return link.sim.command(keys + QStringLiteral(" erase")) == QLatin1String("ok")
               && link.sim.command(keys + QStringLiteral(" add ") + words) == QLatin1String("ok");
    }

    test::SimLink link;
    ScriptedPrompt prompt;
    BusyState busy;
    AppContext ctx;
    QTemporaryDir dir;
    std::unique_ptr<QWidget> page;
};

} // namespace

class TestKeysEnglish : public QObject
{
    Q_OBJECT
private slots:
    void pageTexts_data();
    void pageTexts();
    void keysPageAsksInEnglish();
    void keyFilesAreTheSameInBothLanguages();
};

void TestKeysEnglish::pageTexts_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<quint32>("device"); // selected; 0: none
    QTest::newRow("keys page, door controller") << "keys" << test::kKeyDoor;
    QTest::newRow("keys page, radio controller") << "keys" << test::kKeyRadio;
    QTest::newRow("keys page, nothing selected") << "keys" << 0u;
    QTest::newRow("service page, door controller") << "service" << test::kKeyDoor;
    QTest::newRow("service page, nothing selected") << "service" << 0u;
}

// Labels, buttons, tooltips, combo items (the types of the selected
// device's list and the filter), headers, cells and the counter.
void TestKeysEnglish::pageTexts()
{
    QFETCH(QString, page);
    QFETCH(quint32, device);
    English en;
    QVERIFY(en.ok);
    Fixture f;
    QVERIFY(f.start());
    if (device)
        f.select(device);
    QWidget *w = nullptr;
    if (page == QLatin1String("keys")) {
        auto *p = f.show<KeysPage>();
        QVERIFY(p);
        p->keyTable()->setRows(everyType());
        p->keyTable()->refreshCount();
        QCOMPARE(p->keyTable()->model()->index(7, KeyTableModel::ColType).data().toString(),
                 QStringLiteral("Radio fob"));
        w = p;
    } else {
        w = f.show<ServicePage>();
        QVERIFY(w);
    }
    if (device)
        f.select(device); // the pages follow the selection
    const QStringList texts = test::shownTexts(w);
    QVERIFY(texts.size() > 10);
    const QStringList russian = test::cyrillicTexts(texts);
    QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
    // Nothing cut off at the size the page has in the main window (685x678).
    QVERIFY2(w->minimumSizeHint().width() <= 681, qPrintable(QString::number(w->minimumSizeHint().width())));
    const QStringList cut = test::cutTexts(w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    test::screenshot(w, QStringLiteral("trkeys-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',')));
}

// The questions of a read and a write, and the read's log line (the
// refusals come from the key operations, which speak for themselves).
void TestKeysEnglish::keysPageAsksInEnglish()
{
    English en;
    QVERIFY(en.ok);
    Fixture f;
    QVERIFY(f.start());
    auto *p = f.show<KeysPage>();
    QVERIFY(p);
    const test::KeyTableWidgets ui(p->keyTable());
    f.select(test::kKeyDoor);
    QVERIFY(f.holdKeys(test::kKeyDoor, QStringLiteral("101 102 103 104 105 200:2 300:7")));
    QTest::mouseClick(ui.readButton(), Qt::LeftButton);
    QTRY_COMPARE(p->keyTable()->model()->total(), 7);
    f.prompt.answers.enqueue(Answer::Cancel);
    QTest::mouseClick(ui.readButton(), Qt::LeftButton); // clear or merge?
    QTest::mouseClick(ui.writeButton(), Qt::LeftButton); // No
    QCOMPARE(f.prompt.calls.size(), 2);
    const QString asked = test::promptTexts(f.prompt);
    QVERIFY2(!test::hasCyrillic(asked), qPrintable(asked));
    QVERIFY2(asked.contains(QStringLiteral("press \"No\"")), qPrintable(asked));
    const QString log = f.link.log.lines.join(QLatin1Char('\n'));
    QVERIFY2(log.contains(QStringLiteral("7 keys read from controller")), qPrintable(log));
}

// A key file saved from the table, in Russian and in English: the same
// bytes, the types by their Russian names where the file has names; and a
// file with Russian type names loads the same in English.
void TestKeysEnglish::keyFilesAreTheSameInBothLanguages()
{
    QByteArray files[2];
    QStringList loaded[2];
    for (int english = 0; english < 2; ++english) {
        std::unique_ptr<English> en;
        if (english) {
            en = std::make_unique<English>();
            QVERIFY(en->ok);
        }
        Fixture f;
        QVERIFY(f.start());
        auto *p = f.show<KeysPage>();
        QVERIFY(p);
        f.select(test::kKeyDoor);
        QVERIFY(f.holdKeys(test::kKeyDoor, QStringLiteral("11 22 33 44 55 66 77 88 99 110 121 132 143 154 165 176 187 198 209 "
                                                           "220 200:2 300:4 400:7")));
        const test::KeyTableWidgets ui(p->keyTable());
        QTest::mouseClick(ui.readButton(), Qt::LeftButton);
        QTRY_COMPARE(p->keyTable()->model()->total(), 23);
        std::vector<KeyEntry> rows = p->keyTable()->keys();
        for (const KeyEntry &e : everyType())
            rows.push_back(e);
        p->keyTable()->setRows(rows);
        const QString path = f.dir.filePath(QStringLiteral("keys.csv"));
        f.prompt.files.enqueue(path);
        QTest::mouseClick(ui.saveFileButton(), Qt::LeftButton);
        files[english] = readAll(path);

        // Type names as a file from a Russian run may have them.
        QFile named(f.dir.filePath(QStringLiteral("named.csv")));
        QVERIFY(named.open(QIODevice::WriteOnly));
        for (int t = kFirstKeyType; t <= kLastKeyType; ++t)
            named.write(QByteArray::number(500 + t) + ';' + keyTypeName(t).toUtf8() + ";\r\n");
        named.close();
        f.prompt.answers.enqueue(Answer::Yes);
        f.prompt.files.enqueue(named.fileName());
        QTest::mouseClick(ui.loadFileButton(), Qt::LeftButton);
        for (const KeyEntry &e : p->keyTable()->keys())
            loaded[english] << QStringLiteral("%1:%2").arg(e.number).arg(e.type);
    }
    QVERIFY(files[0].size() > 200);
    QCOMPARE(files[1], files[0]);
    QCOMPARE(loaded[0].size(), kLastKeyType);
    QCOMPARE(loaded[0].first(), QStringLiteral("501:1"));
    QCOMPARE(loaded[0].last(), QStringLiteral("510:10"));
    QCOMPARE(loaded[1], loaded[0]);
}

QTEST_MAIN(TestKeysEnglish)
#include "tst_keysenglish.moc"
