// overview: listen to the site for a while, then print every device with its
// counts, as the overview page shows them, TAB-separated.

#include "clicore.h"
#include "clitext.h"
#include "overviewsource.h"
#include "siteoverviewmodel.h"

namespace kesta::cli {
namespace {

constexpr double kDefaultSeconds = 60;

int runOverview(CliCore &core, const QStringList &args)
{
    double seconds = kDefaultSeconds;
    bool secondsGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a != QLatin1String("--seconds"))
            return core.unexpectedArgument(a);
        if (secondsGiven)
            return core.usageError(CliText::tr("Параметр %1 задан дважды").arg(a));
        if (i + 1 >= args.size())
            return core.usageError(CliText::tr("Параметр %1 требует значение").arg(a));
        const QString v = args.at(++i);
        bool ok = false;
        seconds = v.toDouble(&ok);
        if (!ok || !(seconds > 0) || seconds > kMaxListenSeconds) {
            core.err() << CliText::tr("Некорректное время: %1 (секунд больше 0 и не больше %2)")
                              .arg(v, QString::number(kMaxListenSeconds))
                       << '\n';
            return ExitUsage;
        }
        secondsGiven = true;
    }

    // Built before the adapters are connected: every device found is a row,
    // and events that arrive meanwhile count too.
    SiteOverviewModel model(&core.registry());
    DeviceNames names = core.loadNames();
    QObject::connect(&core.discovery(), &Discovery::devicesChanged, &model, [&] { names = core.loadNames(); });
    model.setNameLookup([&names](quint32 serial) { return names.nameFor(serial); });
    feedFromExchange(core.exchange(), model);

    RequestMatcher &waits = core.exchange().matcher();
    bool done = false;
    // SIGTERM or SIGINT end the listening early; the table is still printed.
    if (!core.startListening(done))
        return ExitNoAnswer;
    waits.runUntil([&] { return done; }, qint64(seconds * 1000.0));
    core.setInterruptHandler({});

    QTextStream &out = core.out();
    for (const QString &line : model.tsvLines())
        out << line << '\n';
    out.flush();
    return ExitOk;
}

CliRegistrar overviewCmd({QStringLiteral("overview"),
                          QStringLiteral("overview [--seconds N]  listen N seconds (default 60), then print every device: "
                                         "serial, name, type, port, access points, working mode, firmware, last event "
                                         "time and text, events in the last minute and hour, per minute over the hour, "
                                         "link (TAB-separated, a header line first)"),
                          runOverview});

} // namespace
} // namespace kesta::cli
