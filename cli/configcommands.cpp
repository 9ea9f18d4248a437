// config, mode, ap and signal: the configuration page's device operations,
// through the same operations library.

#include "clicore.h"
#include "clitext.h"
#include "hexcodec.h"
#include "recordformat.h"

namespace kesta::cli {
namespace {

// Positional words and the value of --ap (0 when not given, -1 when bad;
// error then says why).
struct Args
{
    // Positional words in the order given, with the options taken out.
    QStringList words;
    int ap = 0;
    QString error;
};

// Stops at the first bad option, so later words are not collected. For example, ["read", "12AB",
// "--ap", "2"] gives words ["read", "12AB"] and ap 2.
Args splitArgs(const QStringList &args)
{
    Args a;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--ap")) {
            if (!CliCore::takeAccessPoint(args, &i, &a.ap, &a.error)) {
                a.ap = -1;
                break;
            }
        } else if (args.at(i).startsWith(QLatin1Char('-')) && args.at(i).size() > 1) {
            a.error = CliText::tr("Неизвестный параметр: %1").arg(args.at(i));
            a.ap = -1;
            break;
        } else {
            a.words << args.at(i);
        }
    }
    return a;
}

int runConfig(CliCore &core, const QStringList &args)
{
    const Args a = splitArgs(args);
    if (a.ap < 0)
        return core.usageError(a.error);
    // Returns ExitUsage without a message of its own.
    if (a.words.isEmpty())
        return ExitUsage;
    const QString sub = a.words.first();
    const bool write = sub == QLatin1String("write");
    const bool show = sub == QLatin1String("show");
    // read and show need two words (sub and serial); write needs three (sub, serial and hex).
    if ((sub != QLatin1String("read") && !write && !show) || a.words.size() != (write ? 3 : 2))
        return ExitUsage;
    const QString record = write ? a.words.at(2) : QString();
    // The record text is checked before any adapter is probed, so a bad record fails without
    // touching a port. Its report also clears usageWanted.
    if (write)
        if (const std::optional<ops::OpError> e = ops::ConfigOperations::checkRecordText(record))
            return core.report(*e);

    int rc = ExitOk;
    const std::optional<quint32> sn = core.connectTo(a.words.at(1), &rc);
    if (!sn)
        return rc;
    const AccessPoint ap = accessPointOf(a.ap);
    if (write)
        return core.report(core.config().write(*sn, ap, record));
    const ops::OpResult<ops::ConfigOperations::Record> r = core.config().read(*sn, ap);
    if (!r)
        return core.report(r.error());
    if (show) {
        // The record as the device's page shows it, one "label: value" line a field.
        const int apMode = core.config().device(*sn).mode;
        const QStringList lines =
            recordFormat(r->type).describe(r->value, r->type, apMode, ap == AccessPoint::Second);
        for (const QString &line : lines)
            core.out() << line << '\n';
    } else {
        // read prints the record's value exactly as it was returned.
        core.out() << r->value << '\n';
    }
    core.out().flush();
    return ExitOk;
}

int runMode(CliCore &core, const QStringList &args)
{
    const Args a = splitArgs(args);
    if (a.ap < 0)
        return core.usageError(a.error);
    if (a.words.isEmpty())
        return ExitUsage;
    const QString sub = a.words.first();
    const bool set = sub == QLatin1String("set");
    if ((sub != QLatin1String("get") && !set) || a.words.size() != (set ? 3 : 2))
        return ExitUsage;
    int mode = 0;
    if (set) {
        const QString m = a.words.at(2);
        // Only the exact texts "1", "2" and "3" are accepted; "4" or "01" gives 0 and becomes a
        // usage error.
        mode = m == QLatin1String("1") ? 1 : m == QLatin1String("2") ? 2 : m == QLatin1String("3") ? 3 : 0;
        if (!mode)
            return core.usageError(CliText::tr("Некорректный режим работы: %1").arg(m));
    }
    int rc = ExitOk;
    const std::optional<quint32> sn = core.connectTo(a.words.at(1), &rc);
    if (!sn)
        return rc;
    const AccessPoint ap = accessPointOf(a.ap);
    if (set)
        return core.report(core.config().setMode(*sn, ap, mode));
    const ops::OpResult<int> r = core.config().readMode(*sn, ap);
    if (!r)
        return core.report(r.error());
    core.out() << *r << '\n';
    core.out().flush();
    return ExitOk;
}

int runAp(CliCore &core, const QStringList &args)
{
    // Takes exactly three words, "set SERIAL N", with no options.
    if (args.size() != 3 || args.at(0) != QLatin1String("set"))
        return ExitUsage;
    const QString n = args.at(2);
    if (n != QLatin1String("1") && n != QLatin1String("2"))
        return core.usageError(CliText::tr("Некорректное количество точек доступа: %1").arg(n));
    // n is already known to be "1" or "2", so toInt cannot fail here.
    const int points = n.toInt();
    int rc = ExitOk;
    const std::optional<quint32> sn = core.connectTo(args.at(1), &rc);
    if (!sn)
        return rc;
    rc = core.report(core.config().setAccessPoints(*sn, points));
    // The switch is logged only on success, as a White line, so it reaches stderr only with
    // --verbose.
    if (rc == ExitOk)
        core.log().addLine(ops::ConfigOperations::accessPointsSwitchedText(*sn, points), SysColor::White);
    return rc;
}

int runSignal(CliCore &core, const QStringList &args)
{
    // Takes exactly one word, the serial.
    if (args.size() != 1)
        return ExitUsage;
    int rc = ExitOk;
    // A device, or an adapter itself (hub or converter).
    const std::optional<quint32> sn = core.connectTo(args.at(0), &rc);
    if (!sn)
        return rc;
    return core.report(core.config().signal(*sn));
}

// These registrars are namespace-scope objects, so their constructors add the commands to
// commands() before main runs.
CliRegistrar configCmd({QStringLiteral("config"),
                        QStringLiteral("config read SERIAL [--ap 1|2]  print the configuration record (HexText)\n"
                                       "  config show SERIAL [--ap 1|2]  print the configuration record decoded, one\n"
                                       "                                \"label: value\" line a field, as its page shows it\n"
                                       "  config write SERIAL HEX [--ap 1|2]  write a configuration record"),
                        runConfig});
// Marked with QT_TRANSLATE_NOOP so that the catalogue can translate this usage text when it is
// printed.
CliRegistrar modeCmd({QStringLiteral("mode"),
                      QString::fromUtf8(QT_TRANSLATE_NOOP(
                          "CliText", "mode get SERIAL [--ap 1|2]    print the working mode: 1 Контроль, 2 Открыто, "
                                     "3 Закрыто, 0 unknown (an error result exits 1)\n"
                                     "  mode set SERIAL 1|2|3 [--ap 1|2]  set the working mode")),
                      runMode});
CliRegistrar apCmd({QStringLiteral("ap"),
                    QStringLiteral("ap set SERIAL 1|2             switch a door controller to one or two access points"),
                    runAp});
CliRegistrar signalCmd({QStringLiteral("signal"),
                        QStringLiteral("signal SERIAL                 light and sound signal of a device or adapter"),
                        runSignal});

} // namespace
} // namespace kesta::cli
