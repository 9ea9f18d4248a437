// names list / names set: the device-names file without the app, through the
// same names service as the app's rename.

#include "clicore.h"
#include "hexcodec.h"
#include "visibletext.h"

namespace kesta::cli {
namespace {

// Dispatches on the first word. "list" and "set" share the names service built on the next line,
// and anything else ends with the usage exit code.
int runNames(CliCore &core, const QStringList &args)
{
    if (args.isEmpty())
        return ExitUsage;
    const ops::NamesService names = core.names();
    // "list" takes no argument: the first extra word is the one reported.
    if (args.at(0) == QLatin1String("list") && args.size() > 1)
        return core.unexpectedArgument(args.at(1));
    if (args.at(0) == QLatin1String("list")) {
        // The names that could be read are printed before any load problem is reported, so a
        // damaged file still lists what it gave, then exits 1.
        const DvsNamesFile::LoadResult r = names.list();
        for (const DeviceName &n : r.names)
            core.out() << serialText(n.sn) << '\t' << visibleText(n.name) << '\n';
        core.out().flush();
        if (r.problem)
            return core.fail(visibleText(*r.problem), ExitDeviceError);
        return ExitOk;
    }
    // "set" takes exactly SERIAL and NAME. A fourth word is reported, and fewer than three words
    // fall through to the usage exit code.
    if (args.at(0) == QLatin1String("set") && args.size() > 3)
        return core.unexpectedArgument(args.at(3));
    if (args.at(0) == QLatin1String("set") && args.size() == 3) {
        const std::optional<quint32> sn = core.parseSerial(args.at(1));
        if (!sn)
            return ExitUsage;
        // The exit code follows from the result of the same rename the app uses.
        return core.report(names.rename(*sn, args.at(2)));
    }
    return ExitUsage;
}

CliRegistrar namesCmd({QStringLiteral("names"),
                       QStringLiteral("names list | names set SERIAL NAME   device names (dvsnames.db); "
                                      "\"--\" before a NAME that begins with \"-\""), runNames});

} // namespace
} // namespace kesta::cli
