// Renaming the selected device: the refusals leave the names file as it was;
// a write that fails keeps the old file and does not rebuild.

#include "appcontext.h"
#include "busyguard.h"
#include "comexchange.h"
#include "devicerenamer.h"
#include "devicetreemodel.h"
#include "dvsnamesfile.h"
#include "scriptedprompt.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kesta;

namespace {

struct RecordingLog : SysLogSink
{
    QStringList lines;
    void addLine(const QString &text, SysColor) override { lines << text; }
};

// A hub with two door controllers, a converter adapter.
void addSite(DeviceRegistry &devices)
{
    auto hub = std::make_unique<Adapter>();
    hub->kind = Adapter::Kind::Hub;
    hub->serial = 0x00A1B2C3;
    hub->devices.push_back({0x0012AB34, 260, 0, true, std::nullopt, 0, hub->serial});
    hub->devices.push_back({0x0012AB35, 263, 0, true, std::nullopt, 0, hub->serial});
    devices.addAdapter(std::move(hub));
    auto conv = std::make_unique<Adapter>();
    conv->serial = 0x00C0FFEE;
    conv->type = 262;
    conv->devices.push_back({0x00C0FFEE, 262, 0, true, std::nullopt, 0, conv->serial});
    devices.addAdapter(std::move(conv));
}

// Returns the literal bytes "<missing>" when the file cannot be opened, so a path that never
// existed reads the same before and after a call, and the comparison still proves nothing was
// created there.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestRenamer : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the situation that sets up the selection or the file, the text the scripted
    // prompt returns, the expected Result, and the text of the last message box, where an empty
    // string means no message box ends the call.
    void refusals_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("input"); // "<cancel>" for a cancelled box
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        using R = DeviceRenamer::Result;
        const QString notApplicable = QStringLiteral("Операция не применима к выбранному устройству");
        QTest::newRow("nothing selected") << "none" << "" << int(R::NoSelection) << "Устройство не выбрано";
        QTest::newRow("converter") << "converter" << "" << int(R::NotApplicable) << notApplicable;
        QTest::newRow("hub entry") << "hub" << "" << int(R::NotApplicable) << notApplicable;
        QTest::newRow("cancelled") << "device" << "<cancel>" << int(R::Cancelled) << "";
        QTest::newRow("empty") << "device" << "" << int(R::InvalidName) << "Недопустимое имя контроллера!";
        // One character over the limit of 42 that the expected message names.
        QTest::newRow("43 letters") << "device" << QString(43, QLatin1Char('x')) << int(R::InvalidName)
                                    << "Имя контроллера не должно быть длиннее 42 символов";
        QTest::newRow("not windows-1251") << "device" << QStringLiteral("門") << int(R::InvalidName)
                                          << "Имя контроллера содержит символы, которые нельзя сохранить";
        QTest::newRow("blanks only") << "device" << "   " << int(R::InvalidName) << "Недопустимое имя контроллера!";
        QTest::newRow("tab") << "device" << "Вход\t2" << int(R::InvalidName) << "Недопустимый символ в имени";
        QTest::newRow("line feed") << "device" << "Вход\n2" << int(R::InvalidName) << "Недопустимый символ в имени";
        QTest::newRow("damaged file") << "damaged" << "Вход" << int(R::ReadFailed)
                                      << "Не удалось изменить имя контроллера!";
        QTest::newRow("write fails") << "unwritable" << "Вход" << int(R::WriteFailed)
                                     << "Не удалось изменить имя контроллера!";
    }
    void refusals()
    {
        QFETCH(QString, situation);
        QFETCH(QString, input);
        QFETCH(int, result);
        QFETCH(QString, message);

        // Each row gets a fresh folder whose names file names only 0x0012AB35, while the device
        // selected by default is 0x0012AB34.
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("dvsnames.db"));
        const DvsNamesFile file(path);
        QVERIFY(file.save({{0x0012AB35, QStringLiteral("Склад")}}));
        if (situation == QLatin1String("damaged")) {
            // A record whose length byte claims more than the file holds.
            QFile f(path);
            QVERIFY(f.open(QIODevice::Append));
            QByteArray bad(64, '\0');
            bad[4] = char(200);
            f.write(bad);
            f.write(file.encodeRecord({0x0012AB34, QStringLiteral("Дверь")}));
        }
        // The path is switched only after the file was saved, to a folder that was never made, so
        // the renamer's write there must fail and readAll gives "<missing>" both times.
        if (situation == QLatin1String("unwritable"))
            path = dir.filePath(QStringLiteral("missing-folder/dvsnames.db"));
        // Taken after the damage is appended, so the final comparison checks only what the renamer
        // itself did to the file.
        const QByteArray before = readAll(path);

        RecordingLog log;
        DeviceRegistry devices;
        addSite(devices);
        DeviceTreeModel reg(&devices, nullptr);
        // The lambda captures path by reference and reads it at every rebuild, so the redirected
        // path of the unwritable row is the one loaded.
        reg.setNamesLoader([&] { return DvsNamesFile(path).load(); });
        reg.rebuild();
        if (situation == QLatin1String("none"))
            QVERIFY(reg.select(-1));
        else if (situation == QLatin1String("converter"))
            QVERIFY(reg.select(3));
        else if (situation == QLatin1String("hub")) {
            // The selected device has gone: the hub entry ends up selected.
            devices.adapterAt(0).devices.resize(1);
            // Select the entry at index 2 while the hub holds one device, then empty the hub and
            // rebuild, so the selection falls back to index 0, the hub entry, which the renamer
            // must refuse.
            QVERIFY(reg.select(2));
            devices.adapterAt(0).devices.clear();
            reg.rebuild();
            QCOMPARE(reg.selectedIndex(), 0);
        } else
            QVERIFY(reg.select(1));

        // Exactly one answer is queued; std::nullopt is how the scripted prompt reports a
        // cancelled input box.
        ScriptedPrompt prompt;
        if (input == QLatin1String("<cancel>"))
            prompt.inputs.enqueue(std::nullopt);
        else
            prompt.inputs.enqueue(input);
        AppContext ctx;
        ctx.log = &log;
        ctx.tree = &reg;
        ctx.prompt = &prompt;
        // Created after the setup rebuilds, so it counts only the rebuilds that rename itself
        // triggers.
        QSignalSpy rebuilt(&reg, &DeviceTreeModel::rebuilt);

        QCOMPARE(int(DeviceRenamer::rename(ctx, path, kDefaultNamesPassphrase)), result);
        // When no prompt call was made, or the last call was not a message box (the cancelled row
        // ends on the input box), the expected message is the empty string.
        QCOMPARE(prompt.calls.isEmpty() || prompt.calls.last().kind != QLatin1String("message") ? QString()
                                                                                                  : prompt.lastText(),
                 message);
        // Every refusal message is shown with an empty title.
        if (!message.isEmpty())
            QCOMPARE(prompt.calls.last().title, QString());
        QCOMPARE(readAll(path), before);
        // No refusal, including a failed write, may rebuild the tree.
        QCOMPARE(rebuilt.count(), 0);
    }

    // With both devices named, the first rebuild leaves index 1 selected, showing the stored name
    // of 0x0012AB34; renaming must keep that index and rewrite only that record.
    void renamesInPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dvsnames.db"));
        // Records are saved with 0x0012AB35 first, and the load after the rename expects the same
        // order, so the rename replaces the name in place rather than moving the record.
        QVERIFY(DvsNamesFile(path).save({{0x0012AB35, QStringLiteral("Склад")}, {0x0012AB34, QStringLiteral("Дверь")}}));
        RecordingLog log;
        DeviceRegistry devices;
        addSite(devices);
        DeviceTreeModel reg(&devices, nullptr);
        reg.setNamesLoader([&] { return DvsNamesFile(path).load(); });
        reg.rebuild();
        QCOMPARE(reg.selectedEntry()->text, QStringLiteral("Дверь"));

        ScriptedPrompt prompt;
        prompt.inputs.enqueue(QStringLiteral("Главный вход"));
        AppContext ctx;
        ctx.log = &log;
        ctx.tree = &reg;
        ctx.prompt = &prompt;
        // The scripted input is accepted, so the call reports Renamed and the tree shows the new
        // name at once.
        QCOMPARE(DeviceRenamer::rename(ctx, path, kDefaultNamesPassphrase), DeviceRenamer::Result::Renamed);
        QCOMPARE(reg.selectedEntry()->text, QStringLiteral("Главный вход"));
        QCOMPARE(reg.selectedIndex(), 1);
        // Reading the file again shows two records, the first untouched and the second carrying
        // the new name.
        const auto names = DvsNamesFile(path).load();
        QCOMPARE(int(names.size()), 2);
        QCOMPARE(names[0].name, QStringLiteral("Склад"));
        QCOMPARE(names[1].name, QStringLiteral("Главный вход"));
    }
};

QTEST_MAIN(TestRenamer)
#include "tst_renamer.moc"
