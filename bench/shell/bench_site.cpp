// The site backup against the exchanges it is made of, and the window while
// the app's backup runs. A simulated hub with 16 door controllers of 2,000
// keys each.
//
//   site_backup_ms            one backup of the whole site (median of 3)
//   site_exchanges_ms         the sum, over every command the backup sent, of
//                             that command's own single-exchange p50
//   site_backup_vs_exchanges  the two side by side (target: at most 1.1)
//   site_backup_read_ms       of the backup, the time until its last device
//                             was read; the rest waits for the files to be
//                             on the disk (site_backup_disk_wait_ms)
//   site_backup_read_vs_exchanges  the reading part against the exchanges
//   site_backup_ui_stall_ms   the longest gap of a 1 ms UI timer while the
//                             backup runs from the "Резервная копия объекта"
//                             dialog (target: at most 50)

#include "appcontext.h"
#include "appsettings.h"
#include "benchsupport.h"
#include "scriptedprompt.h"
#include "sitebackup.h"
#include "sitebackupdialog.h"
#include "siteresultsmodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <vector>

using namespace kesta;
using namespace kesta::bench;

namespace {

constexpr int kControllers = 16;
constexpr int kKeys = 2000;
constexpr quint32 kHub = 0x00A1B2C3;
constexpr int kBackups = 5;
constexpr int kRepeats = 5;

QString siteText()
{
    QString site = QStringLiteral("hub 00A1B2C3 name=HUB fw=1.02\n");
    for (int i = 0; i < kControllers; ++i)
        site += QStringLiteral("device %1 type=260 mode=1 pn=1 keys=%2\n").arg(serialText(0x0012AC00 + quint32(i))).arg(kKeys);
    return site;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One command as the hub received it: its target and the payload without the
// routing element.
struct SentCommand
{
    quint32 target = 0;
    QString payload;
};

std::optional<SentCommand> commandOf(const QString &frameHex)
{
    const QByteArray frame = bytesFromHex(frameHex);
    if (frame.size() < 5)
        return std::nullopt;
    const QByteArray payload = frame.mid(2, frame.size() - 3);
    // Command code, sub-code, then the routing element FD 04 + serial.
    if (payload.size() < 8 || quint8(payload.at(2)) != 0xFD || quint8(payload.at(3)) != 4)
        return SentCommand{kHub, hexFromBytes(payload)};
    quint32 serial = 0;
    for (int i = 4; i < 8; ++i)
        serial = (serial << 8) | quint8(payload.at(i));
    return SentCommand{serial, hexFromBytes(payload.left(2) + payload.mid(8))};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    sim::SimHarness sim(siteText());
    if (!sim.start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    NullLog log;
    LinkSession session(&log, QStringList());
    session.givenPorts()->setPorts(sim.ports());
    if (session.connectAdapters() != 1 || session.registry().adapterAt(0).devices.size() != size_t(kControllers)) {
        std::fprintf(stderr, "the simulated hub did not answer with its %d controllers\n", kControllers);
        return 1;
    }
    QTemporaryDir work;
    AppSettings settings(work.path());
    ops::SiteLink link{&session.exchange(), &session.registry(), &log, settings.namesPath(), settings.passphrase(), 2000};

    // The backup, three times; the commands of the last one are kept.
    std::vector<double> backups;
    std::vector<double> reads;
    QStringList sent;
    for (int i = 0; i < kBackups; ++i) {
        sim.clearReceived();
        ops::SiteBackup backup(link);
        QElapsedTimer clock;
        clock.start();
        double lastRead = 0;
        QObject::connect(&backup, &ops::SiteOperation::deviceFinished,
                         [&](const ops::SiteDeviceResult &, int, int) { lastRead = double(clock.nsecsElapsed()) / 1e6; });
        const ops::OpResult<ops::SiteSnapshot> r =
            backup.run(work.filePath(QStringLiteral("backup-%1").arg(i)), ops::SiteBackup::Options{});
        backups.push_back(double(clock.nsecsElapsed()) / 1e6);
        reads.push_back(lastRead);
        if (!r || r->incomplete || backup.anyFailed()) {
            std::fprintf(stderr, "the backup failed: %s\n", r ? "a device was not read" : qPrintable(r.error().message));
            return 1;
        }
        sent = sim.received(kHub);
    }

    // Each of those commands alone: its p50 over a few exchanges.
    double exchanges = 0;
    const ComExchange::AnswerSink ignore = [](const TagList &) {};
    for (const QString &frame : sent) {
        const std::optional<SentCommand> c = commandOf(frame);
        if (!c)
            continue;
        std::vector<double> times;
        for (int i = 0; i < kRepeats; ++i) {
            QElapsedTimer clock;
            clock.start();
            if (!session.exchange().sendEachAnswer(c->payload, 5000, c->target, ignore)) {
                std::fprintf(stderr, "no answer to %s from %s\n", qPrintable(c->payload), qPrintable(serialText(c->target)));
                return 1;
            }
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        exchanges += median(times);
    }
    const double backupMs = median(backups);
    const double readMs = median(reads);
    metric("site_commands", double(sent.size()), 0);
    metric("site_backup_ms", backupMs);
    metric("site_exchanges_ms", exchanges);
    metric("site_backup_vs_exchanges", exchanges > 0 ? backupMs / exchanges : 0, 3);
    metric("site_backup_read_ms", readMs);
    metric("site_backup_disk_wait_ms", backupMs - readMs);
    metric("site_backup_read_vs_exchanges", exchanges > 0 ? readMs / exchanges : 0, 3);

    // The app's backup: the dialog on the same link, with the UI timer ticking.
    ScriptedPrompt prompt;
    AppContext ctx;
    ctx.log = &log;
    ctx.exchange = &session.exchange();
    ctx.discovery = &session.discovery();
    ctx.registry = &session.registry();
    ctx.prompt = &prompt;
    ctx.settings = &settings;
    SiteBackupDialog dialog(ctx);
    dialog.show();
    prompt.files << work.filePath(QStringLiteral("from-the-dialog"));
    StallMeter stall;
    stall.start();
    dialog.saveBackup();
    stall.stop();
    if (dialog.results().rowCount() != kControllers) {
        std::fprintf(stderr, "the dialog's backup listed %d devices\n", dialog.results().rowCount());
        return 1;
    }
    metric("site_backup_ui_stall_ms", stall.maxMs());
    return 0;
}
