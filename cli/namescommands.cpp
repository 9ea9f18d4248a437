// names list / names set: the device-names file without the app.

#include "clicore.h"
#include "dvsnamesfile.h"
#include "hexcodec.h"

namespace kesta::cli {
namespace {

int runNames(CliCore &core, const QStringList &args)
{
    if (args.isEmpty())
        return ExitUsage;
    const DvsNamesFile file(core.namesPath(), core.passphrase());
    if (args.at(0) == QLatin1String("list") && args.size() == 1) {
        const DvsNamesFile::LoadResult r = file.loadChecked();
        for (const dvsname &n : r.names)
            core.out() << serialhex(n.sn) << '\t' << n.name << '\n';
        core.out().flush();
        if (r.problem) {
            core.err() << *r.problem << '\n';
            return ExitDeviceError;
        }
        return ExitOk;
    }
    if (args.at(0) == QLatin1String("set") && args.size() == 3) {
        const std::optional<quint32> sn = core.parseSerial(args.at(1));
        if (!sn)
            return ExitUsage;
        const QString name = args.at(2);
        if (const std::optional<QString> why = DvsNamesFile::validateName(name)) {
            core.err() << *why << '\n';
            return ExitDeviceError;
        }
        const DvsNamesFile::LoadResult r = file.loadChecked();
        if (r.problem) {
            // Writing now would drop the names after the damaged record.
            core.err() << *r.problem << '\n' << "Не удалось изменить имя контроллера!\n";
            return ExitDeviceError;
        }
        std::vector<dvsname> table = r.names;
        DvsNamesFile::setName(table, *sn, name);
        QString error;
        if (!file.save(table, &error)) {
            core.err() << "Не удалось изменить имя контроллера!\n";
            if (!error.isEmpty())
                core.err() << error << '\n';
            return ExitDeviceError;
        }
        return ExitOk;
    }
    return ExitUsage;
}

CliRegistrar namesCmd({QStringLiteral("names"),
                       QStringLiteral("names list | names set SERIAL NAME   device names (dvsnames.db)"), runNames});

} // namespace
} // namespace kesta::cli
