// site backup, restore and diff: a whole site's configuration and keys in
// one folder, through the site operations of the operations library.

#include "clicore.h"
#include "clitext.h"
#include "hexcodec.h"
#include "kestaversion.h"
#include "sitebackup.h"
#include "sitediff.h"
#include "sitefile.h"
#include "siterestore.h"
#include "visibletext.h"

namespace kesta::cli {
namespace {

// The site command line, split: the operation, the folder and the options, with the first usage
// error found.
struct Args
{
    // The first word (backup, restore or diff), empty when none was given.
    QString sub;
    // The second word, the backup folder.
    QString dir;
    // The serials given with --only, in the order given, each at most once.
    QList<quint32> only;
    // The old serial of each --map mapped to its new one.
    QHash<quint32, quint32> map;
    bool noKeys = false;
    bool dryRun = false;
    QString error; // a usage error ("" when none)
};

// Arguments are read in order until the first error. After that, the words and the combinations
// are checked, and only the first problem is kept in error.
Args splitArgs(const QStringList &args)
{
    Args a;
    // Accepts 1 to 8 characters that isHexText accepts and reads them with numberFromHex. Anything
    // else records the error, which ends the loop on its next test.
    auto serial = [&](const QString &text) -> std::optional<quint32> {
        if (text.isEmpty() || text.size() > 8 || !isHexText(text)) {
            a.error = CliText::tr("Некорректный серийный номер: %1").arg(text);
            return std::nullopt;
        }
        return quint32(numberFromHex(text));
    };
    QStringList words;
    // Kept so that the --only check after the loop can name the offending --map argument as it was
    // typed.
    QList<std::pair<quint32, QString>> maps; // each --map's old serial and its argument, in order
    for (qsizetype i = 0; i < args.size() && a.error.isEmpty(); ++i) {
        const QString &w = args.at(i);
        const bool takesValue = w == QLatin1String("--only") || w == QLatin1String("--map");
        // An --only or --map that is the last word has no value.
        if (takesValue && i + 1 >= args.size()) {
            a.error = CliText::tr("Параметр %1 требует значение").arg(w);
        } else if (w == QLatin1String("--only")) {
            // A repeated --only serial is ignored, so "--only 1A --only 1A" keeps one entry.
            if (const std::optional<quint32> s = serial(args.at(++i)); s && !a.only.contains(*s))
                a.only.append(*s);
        } else if (w == QLatin1String("--map")) {
            // Exactly one '=' is needed: "A=B=C" splits into three parts and stops the loop at
            // once.
            const QStringList pair = args.at(++i).split(QLatin1Char('='));
            if (pair.size() != 2) {
                a.error = CliText::tr("Параметр --map ждёт СТАРЫЙ=НОВЫЙ: %1").arg(args.at(i));
                break;
            }
            const std::optional<quint32> from = serial(pair.at(0));
            // The new serial is parsed only when the old one is valid, so the error names the
            // first bad half.
            const std::optional<quint32> to = from ? serial(pair.at(1)) : std::nullopt;
            if (from && to) {
                // An old serial mapped twice records the error, and the loop stops on its next
                // test.
                if (a.map.contains(*from))
                    a.error = CliText::tr("Устройство %1 указано в --map дважды").arg(serialText(*from));
                a.map.insert(*from, *to);
                maps.append({*from, args.at(i)});
            }
        } else if (w == QLatin1String("--no-keys")) {
            a.noKeys = true;
        } else if (w == QLatin1String("--dry-run")) {
            a.dryRun = true;
        } else if (w.startsWith(QLatin1Char('-')) && w.size() > 1) {
            a.error = CliText::tr("Неизвестный параметр: %1").arg(w);
        } else {
            words << w;
        }
    }
    if (!a.error.isEmpty())
        return a;
    // At most the operation and the folder; the third word is the one reported.
    if (words.size() > 2) {
        a.error = CliText::tr("Лишний аргумент: %1").arg(words.at(2));
        return a;
    }
    // value() returns an empty string for a missing word, so a missing operation or folder is
    // caught by the checks below.
    a.sub = words.value(0);
    a.dir = words.value(1);
    const bool restore = a.sub == QLatin1String("restore");
    // The first failing check decides the message. --map and --dry-run are refused outside
    // restore, while --only and --no-keys pass for all three operations.
    if (a.sub.isEmpty()) {
        a.error = CliText::tr("Не указана операция: backup, restore или diff");
    } else if (!restore && a.sub != QLatin1String("backup") && a.sub != QLatin1String("diff")) {
        a.error = CliText::tr("Неизвестная операция: %1 (допустимо backup, restore или diff)").arg(a.sub);
    } else if (a.dir.isEmpty()) {
        a.error = CliText::tr("Не указана папка резервной копии");
    } else if (!restore && !a.map.isEmpty()) {
        a.error = CliText::tr("Параметр --map только для site restore");
    } else if (!restore && a.dryRun) {
        a.error = CliText::tr("Параметр --dry-run только для site restore");
    } else if (!a.only.isEmpty()) {
        // A replacement for a device that --only leaves out would do nothing.
        for (const auto &[from, text] : maps)
            if (!a.only.contains(from)) {
                // The first --map, in command-line order, whose old serial is not among the --only
                // serials.
                a.error = CliText::tr("Параметр --map %1: устройства %2 нет среди --only").arg(text, serialText(from));
                break;
            }
    }
    return a;
}

// Every site operation gets the same core connection, registry, log, names path, passphrase and
// time-out.
ops::SiteLink siteLink(CliCore &core)
{
    return {&core.exchange(), &core.registry(), &core.log(), core.namesPath(), core.passphrase(), core.timeout()};
}

// Type 0 is shown as a dash.
QString typeText(quint16 type)
{
    return type ? QString::number(type) : QStringLiteral("—");
}

using ops::resultText;

// A table with a header, columns padded to their widest cell, two blanks apart.
void printTable(CliCore &core, const QList<QStringList> &rows)
{
    // One width per column, taken from the longest cell in any row. For example, cells of 5 and 3
    // characters give a width of 5, and the cell is padded to 7.
    QList<qsizetype> widths;
    for (const QStringList &row : rows)
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (widths.size() <= c)
                widths.append(0);
            widths[c] = std::max(widths.at(c), row.at(c).size());
        }
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? row.at(c).leftJustified(widths.at(c) + 2) : row.at(c);
        core.out() << line << '\n';
    }
    core.out().flush();
}

// One progress line on stderr for each device as it is done with, and the
// end of the run when the program is asked to stop: the devices after the
// one in hand are not started (the ports are closed already, unless a key
// memory written past its erase is being finished).
class Progress
{
public:
    // Each finished device prints a line such as "[3/10] 1A2B → 1A2C "Gate": result". The index
    // counts from 0, hence the + 1.
    Progress(CliCore &core, ops::SiteOperation &op)
        : m_core(core)
    {
        QObject::connect(&op, &ops::SiteOperation::deviceFinished, &op,
                         [this](const ops::SiteDeviceResult &r, int index, int count) {
                             QString line = QStringLiteral("[%1/%2] %3").arg(index + 1).arg(count).arg(serialText(r.serial));
                             if (r.target != r.serial)
                                 line += QStringLiteral(" → ") + serialText(r.target);
                             if (!r.name.isEmpty())
                                 line += QStringLiteral(" \"") + r.name + QLatin1Char('"');
                             m_core.err() << line << QStringLiteral(": ") << resultText(r) << '\n';
                             m_core.err().flush();
                         });
        // The handler holds the operation by reference. The destructor clears it, and each run
        // function declares its Progress after its operation, so the handler never outlives it.
        core.setInterruptHandler([&op](int) { op.requestStop(); });
    }
    ~Progress() { m_core.setInterruptHandler({}); }
    // The exit code: 128 + the signal's number once one ended the run.
    int exitCode(int code) const { return m_core.exitCode(code); }

private:
    // The core the progress lines are written to, and whose interrupt handler is cleared on
    // destruction.
    CliCore &m_core;
};

// Adapters registered, or the exit code 3 with the message printed.
bool connectSite(CliCore &core)
{
    // Adapters are looked for only here, after the arguments and the backup have been checked.
    core.connectAdapters();
    if (core.registry().adapterCount() > 0)
        return true;
    core.fail(CliText::tr("Адаптеры не найдены"), ExitNoAnswer);
    return false;
}

int runBackup(CliCore &core, const Args &a)
{
    // The folder is checked before any adapter is connected. suppressUsage keeps main from adding
    // the usage line to this exit 2.
    if (const std::optional<ops::OpError> refusal = ops::SiteBackup::checkTarget(a.dir)) {
        core.suppressUsage();
        return core.fail(refusal->message, ExitUsage);
    }
    if (!connectSite(core))
        return ExitNoAnswer;
    ops::SiteBackup backup(siteLink(core));
    const Progress progress(core, backup);
    ops::SiteBackup::Options options;
    options.only = a.only;
    options.keys = !a.noKeys;
    // Recorded in the backup together with the adapter ports found.
    options.program = QStringLiteral("kestacan-cli ") + QString::fromLatin1(kVersion);
    options.adapterPorts = core.discovery().enumerator()->adapterPorts();
    const ops::OpResult<ops::SiteSnapshot> r = backup.run(a.dir, options);
    // A failed run still goes through exitCode, so a signal that ended it gives 128 + its number.
    if (!r)
        return progress.exitCode(core.fail(r.error().message, ExitDeviceError));
    QList<QStringList> rows{{CliText::tr("Серийный номер"), CliText::tr("Тип"), CliText::tr("Имя"),
                             CliText::tr("Записей"), CliText::tr("Ключей"), CliText::tr("Результат")}};
    for (const ops::SiteDeviceResult &d : backup.results())
        rows.append({serialText(d.serial), typeText(d.type), d.name, QString::number(d.records),
                     d.keys < 0 ? QStringLiteral("—") : QString::number(d.keys), resultText(d)});
    printTable(core, rows);
    for (const ops::SiteHubEntry &h : r->hubs)
        if (h.failure)
            core.warn(CliText::tr("Концентратор s/n:%1: %2").arg(serialText(h.serial), ops::failureText(*h.failure)));
    if (const std::optional<QString> &names = backup.namesProblem())
        core.warn(CliText::tr("Имена устройств не сохранены в копии: %1").arg(*names));
    for (const QString &port : r->silentPorts)
        core.warn(CliText::tr("Порт %1: адаптер не ответил, его устройств нет в копии").arg(port));
    // The message says more when the device names were read.
    if (r->incomplete)
        core.warn(r->namesRead ? CliText::tr("Копия неполная: не все устройства считаны")
                               : CliText::tr("Копия неполная"));
    // Exit 1 when the copy is incomplete or any device failed, even if the table was printed.
    return progress.exitCode(r->incomplete || backup.anyFailed() ? ExitDeviceError : ExitOk);
}

// The backup's site.json, or exit code 2 with the reason printed.
std::optional<ops::SiteSnapshot> readBackup(CliCore &core, const Args &a, int *rc)
{
    // A damaged file gives exit 2 with its message on one line, and no usage line.
    ops::OpResult<ops::SiteSnapshot> r = ops::SiteFile::read(a.dir);
    if (!r) {
        core.suppressUsage();
        // One line, whatever the damaged file holds.
        *rc = core.fail(visibleText(r.error().message), ExitUsage);
        return std::nullopt;
    }
    // Each --only serial must be in the backup, checked before any adapter is connected.
    for (quint32 s : a.only)
        if (!r->device(s)) {
            *rc = core.fail(CliText::tr("Устройства %1 нет в копии").arg(serialText(s)), ExitUsage);
            return std::nullopt;
        }
    return r.value();
}

int runRestore(CliCore &core, const Args &a)
{
    int rc = ExitOk;
    const std::optional<ops::SiteSnapshot> backup = readBackup(core, a, &rc);
    if (!backup)
        return rc;
    ops::SiteRestore::Options options;
    options.map = a.map;
    options.only = a.only;
    options.keys = !a.noKeys;
    options.dryRun = a.dryRun;
    // The options are checked against the backup before any port is opened.
    if (const std::optional<QString> why = ops::SiteRestore::checkOptions(*backup, options))
        return core.fail(*why, ExitUsage);
    if (!connectSite(core))
        return ExitNoAnswer;
    ops::SiteRestore restore(siteLink(core));
    // A device the operator named (--only, or a replacement of --map) must
    // be there: otherwise nothing is sent at all.
    for (const ops::SiteRestore::Target &t : restore.targets(*backup, options))
        if (!t.present && (a.only.contains(t.serial) || a.map.contains(t.serial)))
            return core.fail(CliText::tr("Устройство s/n:%1 не найдено").arg(serialText(t.target)), ExitNoAnswer);
    // Progress is attached only after the presence check, so a refusal above prints no progress
    // lines.
    const Progress progress(core, restore);
    restore.run(*backup, a.dir, options);
    // A dry run prints, for each device, what would be sent; the table below is printed as well.
    if (a.dryRun) {
        for (const ops::SiteDeviceResult &d : restore.results()) {
            core.out() << serialText(d.serial);
            if (d.target != d.serial)
                core.out() << QStringLiteral(" → ") << serialText(d.target);
            // A device that failed shows its result after the colon, and one that would succeed
            // lists its lines indented beneath.
            core.out() << ':' << (d.ok() ? QString() : QStringLiteral(" ") + resultText(d)) << '\n';
            if (d.ok())
                for (const QString &line : d.lines)
                    core.out() << "  " << line << '\n';
        }
        core.out() << CliText::tr("Ничего не отправлено (--dry-run)") << '\n';
    }
    // Unlike backup's table, this one has a column for the device written to, which differs from
    // the serial under --map.
    QList<QStringList> rows{{CliText::tr("Серийный номер"), CliText::tr("Устройство"), CliText::tr("Тип"),
                             CliText::tr("Имя"), CliText::tr("Записей"), CliText::tr("Ключей"),
                             CliText::tr("Результат")}};
    for (const ops::SiteDeviceResult &d : restore.results())
        rows.append({serialText(d.serial), serialText(d.target), typeText(d.type), d.name, QString::number(d.records),
                     d.keys < 0 ? QStringLiteral("—") : QString::number(d.keys), resultText(d)});
    printTable(core, rows);
    // Exit 1 when any device failed, or 128 + the signal's number after an interrupt.
    return progress.exitCode(restore.anyFailed() ? ExitDeviceError : ExitOk);
}

int runDiff(CliCore &core, const Args &a)
{
    int rc = ExitOk;
    const std::optional<ops::SiteSnapshot> backup = readBackup(core, a, &rc);
    if (!backup)
        return rc;
    if (!connectSite(core))
        return ExitNoAnswer;
    // Runs after the backup is read and the adapters are found, as restore does.
    ops::SiteDiff diff(siteLink(core));
    const Progress progress(core, diff);
    ops::SiteDiff::Options options;
    options.only = a.only;
    options.keys = !a.noKeys;
    diff.run(*backup, a.dir, options);
    for (const ops::SiteDeviceResult &d : diff.results()) {
        core.out() << serialText(d.serial);
        if (!d.name.isEmpty())
            core.out() << QStringLiteral(" \"") << d.name << '"';
        core.out() << QStringLiteral(": ") << resultText(d) << '\n';
        // Only a device whose outcome is Differs lists its differences beneath its line.
        if (d.outcome == ops::SiteOutcome::Differs)
            for (const QString &line : d.lines)
                core.out() << "  " << line << '\n';
    }
    core.out().flush();
    // The exit code comes from anyFailed, adjusted for a signal as in the other operations.
    return progress.exitCode(diff.anyFailed() ? ExitDeviceError : ExitOk);
}

int runSite(CliCore &core, const QStringList &args)
{
    // With no error, splitArgs leaves sub as backup, restore or diff, so anything that is not the
    // first two is diff.
    const Args a = splitArgs(args);
    if (!a.error.isEmpty())
        return core.usageError(a.error);
    if (a.sub == QLatin1String("backup"))
        return runBackup(core, a);
    if (a.sub == QLatin1String("restore"))
        return runRestore(core, a);
    return runDiff(core, a);
}

// The usage text is stored untranslated here; main translates it when it prints it.
CliRegistrar siteCmd(
    {QStringLiteral("site"),
     QStringLiteral("site backup DIR [--only SERIAL]... [--no-keys]  save every device's configuration, working\n"
                    "                                modes, name and keys into the new folder DIR (exit 1: not every\n"
                    "                                device read, the folder is marked incomplete)\n"
                    "  site restore DIR [--map OLD=NEW]... [--only SERIAL]... [--no-keys] [--dry-run]\n"
                    "                                write a backup back onto the site (--map: onto a replacement\n"
                    "                                device; --dry-run: print what would be sent, send nothing)\n"
                    "  site diff DIR [--only SERIAL]... [--no-keys]  compare the site with a backup (exit 1: they\n"
                    "                                differ)"),
     runSite});

} // namespace
} // namespace kesta::cli
