// scan and raw: the commands of the device link itself.

#include "clicore.h"
#include "hexcodec.h"

namespace kesta::cli {
namespace {

int runScan(CliCore &core, const QStringList &args)
{
    if (!args.isEmpty())
        return ExitUsage;
    core.connectAdapters();
    const DeviceNames names = core.loadNames();
    for (const DeviceNode &d : core.registry().nodes()) {
        if (!d.isDevice())
            continue;
        core.out() << serialhex(d.serial) << '\t' << d.type << '\t' << d.mode << '\t' << names.displayName(d.serial)
                   << '\n';
    }
    core.out().flush();
    return ExitOk;
}

int runRaw(CliCore &core, const QStringList &args)
{
    if (args.size() != 2)
        return ExitUsage;
    const std::optional<quint32> sn = core.parseSerial(args.at(0));
    if (!sn)
        return ExitUsage;
    const QString hex = args.at(1).trimmed().toUpper();
    if (hex.isEmpty()) {
        core.err() << "error: empty string\n";
        return ExitUsage;
    }
    if (hex.size() % 2 || hex.size() < 4 || hex.size() > 2 * 240 || !ishextext(hex)) {
        core.err() << "error: incorrect string\n";
        return ExitUsage;
    }
    core.connectAdapters();
    if (!core.knowsDevice(*sn))
        return ExitNoAnswer;
    const QString answer = core.send(hex, *sn);
    if (answer.isEmpty())
        return ExitNoAnswer;
    core.out() << answer << '\n';
    core.out().flush();
    return ExitOk;
}

CliRegistrar scanCmd({QStringLiteral("scan"),
                      QStringLiteral("scan                      list every device: SERIAL TYPE MODE NAME"), runScan});
CliRegistrar rawCmd({QStringLiteral("raw"),
                     QStringLiteral("raw SERIAL HEX            send a payload, print the answer's tag list"), runRaw});

} // namespace
} // namespace kesta::cli
