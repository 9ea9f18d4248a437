// events: print the events the devices report, one TAB-separated line each.

#include "clicore.h"
#include "clitext.h"
#include "eventdecoder.h"
#include "eventtext.h"
#include "hexcodec.h"

#include <QCoreApplication>
#include <QTimer>

namespace kesta::cli {
namespace {

int runEvents(CliCore &core, const QStringList &args)
{
    std::optional<qint64> count;
    std::optional<double> seconds;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a != QLatin1String("--count") && a != QLatin1String("--seconds"))
            return core.unexpectedArgument(a);
        if (i + 1 >= args.size())
            return core.usageError(CliText::tr("Параметр %1 требует значение").arg(a));
        const QString v = args.at(++i);
        bool ok = false;
        if (a == QLatin1String("--count") && !count) {
            const qint64 n = v.toLongLong(&ok);
            if (!ok || n <= 0) {
                core.err() << CliText::tr("Некорректное число событий: %1").arg(v) << '\n';
                return ExitUsage;
            }
            count = n;
        } else if (a == QLatin1String("--seconds") && !seconds) {
            const double s = v.toDouble(&ok);
            if (!ok || !(s > 0) || s > kMaxListenSeconds) {
                core.err() << CliText::tr("Некорректное время: %1 (секунд больше 0 и не больше %2)")
                                  .arg(v, QString::number(kMaxListenSeconds))
                           << '\n';
                return ExitUsage;
            }
            seconds = s;
        } else {
            return core.usageError(CliText::tr("Параметр %1 задан дважды").arg(a));
        }
    }

    // Lives as long as the run; the connections below go with it.
    QObject run;
    RequestMatcher &waits = core.exchange().matcher();
    qint64 printed = 0;
    bool done = false;
    // The names are read again whenever the adapters change, as in the app.
    DeviceNames names = core.loadNames();
    QObject::connect(&core.discovery(), &Discovery::devicesChanged, &run, [&] { names = core.loadNames(); });
    const EventDecoder decoder([&names](const QString &serialHex) { return names.nameOrSerialText(serialHex); });
    QTextStream &out = core.out();
    QObject::connect(&core.exchange(), &ComExchange::eventReceived, &run, [&](const TagList &tagList, const QDateTime &arrival) {
        if (done)
            return;
        const DecodedEvent ev = decoder.decode(tagList, arrival);
        // The texts in the interface language: the terminal is no event log.
        out << EventDecoder::timeText(ev.stamp) << '\t' << shownController(ev.controller) << '\t'
            << shownEventText(ev.text) << '\t' << EventDecoder::keyText(ev.key) << '\n';
        out.flush();
        if (count && ++printed >= *count) {
            done = true;
            waits.wake();
        }
    });
    // SIGTERM or SIGINT is how a run without --count or --seconds ends, even
    // while the adapters are still being connected: the ports are closed
    // already, the events printed stay a success.
    if (!core.startListening(done))
        return ExitNoAnswer;
    // An adapter that goes is reported at once; when the last one has gone
    // nothing more can come.
    QStringList lost;
    int rc = ExitOk;
    QObject::connect(&core.discovery(), &Discovery::adapterRemoved, &run,
                     [&](quint32 serial, const QString &portname) {
                         lost << portname;
                         // --verbose has printed the log's own line already.
                         if (!core.options().verbose)
                             core.warn(CliText::tr("Устройство s/n:%1 отключено от %2")
                                           .arg(serialText(serial), portname));
                         if (core.registry().adapterCount() == 0 && !done) {
                             core.warn(CliText::tr("Все адаптеры отключены: %1").arg(lost.join(QStringLiteral(", "))));
                             rc = ExitNoAnswer;
                             done = true;
                             waits.wake();
                         }
                     });
    waits.runUntil([&] { return done; }, seconds ? qint64(*seconds * 1000.0) : -1);
    core.setInterruptHandler({});
    return rc;
}

CliRegistrar eventsCmd({QStringLiteral("events"),
                        QStringLiteral("events [--count N] [--seconds S]  print events: TIME CONTROLLER TEXT KEY (TAB-separated); "
                                       "ends on SIGTERM or SIGINT (exit 0), or with exit 3 when every adapter has gone"),
                        runEvents});

} // namespace
} // namespace kesta::cli
