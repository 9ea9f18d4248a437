// scan and raw: the commands of the device link itself.

#include "clicore.h"
#include "clitext.h"
#include "hexcodec.h"
#include "visibletext.h"

namespace kesta::cli {
namespace {

int runScan(CliCore &core, const QStringList &args)
{
    if (!args.isEmpty())
        return core.unexpectedArgument(args.first());
    // Ports passed over are reported on stderr as they are probed.
    core.connectAdapters();
    const DeviceRegistry &site = core.registry();
    if (site.adapterCount() == 0)
        return core.fail(CliText::tr("Адаптеры не найдены"), ExitNoAnswer);
    for (int i = 0; i < site.adapterCount(); ++i)
        if (const Adapter &a = site.adapterAt(i); a.isHub() && a.tableStale)
            core.warn(CliText::tr("Концентратор s/n:%1: нет ответа на запрос списка устройств").arg(serialText(a.serial)));
    const DeviceNames names = core.loadNames();
    for (const DeviceNode &d : core.registry().nodes()) {
        if (!d.isDevice())
            continue;
        // The line stays (mode 0), but the operator is told the mode is unknown.
        if (!d.modeAnswered)
            core.warn(CliText::tr("Устройство s/n:%1: нет ответа на запрос режима").arg(serialText(d.serial)));
        core.out() << serialText(d.serial) << '\t' << d.type << '\t' << d.mode << '\t'
                   << visibleText(names.displayName(d.serial)) << '\n';
    }
    core.out().flush();
    return ExitOk;
}

int runRaw(CliCore &core, const QStringList &args)
{
    for (const QString &a : args)
        if (a.startsWith(QLatin1Char('-')))
            return core.unexpectedArgument(a);
    if (args.size() != 2)
        return args.size() > 2 ? core.unexpectedArgument(args.at(2)) : int(ExitUsage);
    const std::optional<quint32> sn = core.parseSerial(args.at(0));
    if (!sn)
        return ExitUsage;
    const ops::OpResult<QString> hex = ops::RawOperations::commandPayload(args.at(1).trimmed().toUpper());
    if (!hex)
        return core.usageError(hex.error().message);
    core.connectAdapters();
    if (!core.knowsDevice(*sn))
        return ExitNoAnswer;
    // Every answer on a line of its own, as it comes: a streamed answer's
    // pieces too, and the information answer of FF01.
    return core.report(ops::RawOperations(&core.exchange()).sendEach(*sn, *hex, core.timeout(), [&core](const QString &tags) {
        core.out() << tags << '\n';
        core.out().flush();
    }));
}

CliRegistrar scanCmd({QStringLiteral("scan"),
                      QStringLiteral("scan                      list every device: SERIAL TYPE MODE NAME"), runScan});
CliRegistrar rawCmd({QStringLiteral("raw"),
                     QStringLiteral("raw SERIAL HEX            send a payload, print each answer's tag list on a line "
                                    "(every piece of a streamed answer; its closing answer may be an empty line)"),
                     runRaw});

} // namespace
} // namespace kesta::cli
