// config, mode, ap and signal: the configuration page's device operations.

#include "clicore.h"
#include "configprotocol.h"
#include "doorform.h"
#include "doorrecord.h"
#include "hexcodec.h"
#include "protocol.h"
#include "recordformat.h"

namespace kesta::cli {
namespace {

using namespace configproto;

// Positional words and the value of --ap (0 when not given, -1 when bad).
struct Args
{
    QStringList words;
    int ap = 0;
};

Args splitArgs(const QStringList &args)
{
    Args a;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--ap")) {
            if (i + 1 >= args.size() || a.ap != 0) {
                a.ap = -1;
                break;
            }
            const QString v = args.at(++i);
            a.ap = v == QLatin1String("1") ? 1 : v == QLatin1String("2") ? 2 : -1;
            if (a.ap < 0)
                break;
        } else {
            a.words << args.at(i);
        }
    }
    return a;
}

int fail(CliCore &core, const QString &text, int code)
{
    core.err() << text << '\n';
    core.err().flush();
    return code;
}

// The device, connected and selected, with its type and access-point mode.
struct Target
{
    quint32 serial = 0;
    quint16 type = 0;
    int apMode = 0;
};

std::optional<Target> connect(CliCore &core, const QString &serialText, int *rc)
{
    const std::optional<quint32> sn = core.parseSerial(serialText);
    if (!sn) {
        *rc = ExitUsage;
        return std::nullopt;
    }
    core.connectAdapters();
    const std::optional<DeviceInfo> d = core.knowsDevice(*sn) ? core.registry().find(*sn) : std::nullopt;
    if (!d) {
        *rc = ExitNoAnswer;
        return std::nullopt;
    }
    return Target{*sn, d->type, d->mode};
}

// Whether access point 2 is meant; refuses a missing or impossible --ap.
std::optional<bool> accessPoint(CliCore &core, const Target &t, int ap, int *rc)
{
    const bool twoAp = door::isTwoAp(t.apMode) && proto::isDoorController(t.type);
    if (twoAp && ap == 0) {
        core.err() << "Контроллер " << serialhex(t.serial)
                   << " работает в режиме двух точек доступа: укажите --ap 1 или --ap 2\n";
        *rc = ExitUsage;
        return std::nullopt;
    }
    if (ap == 2 && !twoAp) {
        core.err() << "Контроллер " << serialhex(t.serial) << " не работает в режиме двух точек доступа\n";
        *rc = ExitUsage;
        return std::nullopt;
    }
    return ap == 2;
}

// Exit code and message of a failed outcome (no answer is reported by send()).
int report(CliCore &core, const Outcome &o)
{
    switch (o.status) {
    case Outcome::Status::Ok:
        return ExitOk;
    case Outcome::Status::NoAnswer:
        return ExitNoAnswer;
    case Outcome::Status::BadAnswer:
    case Outcome::Status::DeviceError:
        return fail(core, o.message(), ExitDeviceError);
    }
    return ExitDeviceError;
}

int runConfig(CliCore &core, const QStringList &args)
{
    const Args a = splitArgs(args);
    if (a.ap < 0 || a.words.isEmpty())
        return ExitUsage;
    const QString sub = a.words.first();
    const bool write = sub == QLatin1String("write");
    if ((sub != QLatin1String("read") && !write) || a.words.size() != (write ? 3 : 2))
        return ExitUsage;
    const QString record = write ? a.words.at(2).trimmed().toUpper() : QString();
    if (write && (record.isEmpty() || !ishextext(record)))
        return fail(core, QStringLiteral("Некорректная запись: ") + a.words.at(2), ExitUsage);

    int rc = ExitOk;
    const std::optional<Target> t = connect(core, a.words.at(1), &rc);
    if (!t)
        return rc;
    const std::optional<bool> ap2 = accessPoint(core, *t, a.ap, &rc);
    if (!ap2)
        return rc;

    if (!write) {
        const QString answer = core.send(readCommand(*ap2), t->serial);
        const Outcome o = parseReadAnswer(answer, t->type);
        if (!o.ok())
            return report(core, o);
        core.out() << o.value << '\n';
        core.out().flush();
        return ExitOk;
    }

    const RecordFormat &tag = recordFormat(t->type);
    if (record.size() != tag.hexChars())
        return fail(core,
                    QStringLiteral("Запись для устройства типа %1 должна содержать %2 шестнадцатеричных символов")
                        .arg(t->type)
                        .arg(tag.hexChars()),
                    ExitUsage);
    if (tag.tag == proto::tag::DoorRecord && door::isTwoAp(t->apMode)) {
        const std::optional<DoorRecord> r = DoorRecord::fromHex(record);
        if (r && r->lock == door::kTurnstile + 1)
            return fail(core, door::kTurnstileRefusedOnWrite, ExitDeviceError);
    }
    const QString answer = core.send(writeCommand(*ap2, writeHeaderFor(t->type, record.size()) + record), t->serial);
    return report(core, parseResultAnswer(answer));
}

int runMode(CliCore &core, const QStringList &args)
{
    const Args a = splitArgs(args);
    if (a.ap < 0 || a.words.isEmpty())
        return ExitUsage;
    const QString sub = a.words.first();
    const bool set = sub == QLatin1String("set");
    if ((sub != QLatin1String("get") && !set) || a.words.size() != (set ? 3 : 2))
        return ExitUsage;
    int mode = 0;
    if (set) {
        const QString m = a.words.at(2);
        mode = m == QLatin1String("1") ? 1 : m == QLatin1String("2") ? 2 : m == QLatin1String("3") ? 3 : 0;
        if (!mode)
            return fail(core, QStringLiteral("Некорректный режим работы: ") + m, ExitUsage);
    }
    int rc = ExitOk;
    const std::optional<Target> t = connect(core, a.words.at(1), &rc);
    if (!t)
        return rc;
    const std::optional<bool> ap2 = accessPoint(core, *t, a.ap, &rc);
    if (!ap2)
        return rc;
    if (!set) {
        const QString answer = core.send(modeReadCommand(*ap2), t->serial);
        if (answer.isEmpty())
            return ExitNoAnswer;
        core.out() << parseModeAnswer(answer) << '\n';
        core.out().flush();
        return ExitOk;
    }
    const QString answer = core.send(modeSetCommand(*ap2, mode), t->serial);
    return report(core, parseResultAnswer(answer));
}

int runAp(CliCore &core, const QStringList &args)
{
    if (args.size() != 3 || args.at(0) != QLatin1String("set"))
        return ExitUsage;
    const QString n = args.at(2);
    if (n != QLatin1String("1") && n != QLatin1String("2"))
        return fail(core, QStringLiteral("Некорректное количество точек доступа: ") + n, ExitUsage);
    const int points = n.toInt();
    int rc = ExitOk;
    const std::optional<Target> t = connect(core, args.at(1), &rc);
    if (!t)
        return rc;
    if (t->apMode == 0 || !proto::isDoorController(t->type))
        return fail(core, kNotApplicableText, ExitDeviceError);
    const QString answer = core.send(apSwitchCommand(points), t->serial);
    rc = report(core, parseResultAnswer(answer));
    if (rc == ExitOk)
        core.log().AddSysEvent(QStringLiteral("Контроллер ") + serialhex(t->serial)
                                   + (points == 2 ? QStringLiteral(" переведён в режим двух точек доступа")
                                                  : QStringLiteral(" переведён в режим одной точки доступа")),
                               SysColor::White);
    return rc;
}

int runSignal(CliCore &core, const QStringList &args)
{
    if (args.size() != 1)
        return ExitUsage;
    const std::optional<quint32> sn = core.parseSerial(args.at(0));
    if (!sn)
        return ExitUsage;
    core.connectAdapters();
    // A device, or an adapter itself (hub or converter).
    if (!core.exchange().ports().findBySerial(*sn) && !core.knowsDevice(*sn))
        return ExitNoAnswer;
    // The signal's answer is not examined.
    core.exchange().SendToComPort(signalCommand(), kSignalTimeoutMs, *sn);
    return ExitOk;
}

CliRegistrar configCmd({QStringLiteral("config"),
                        QStringLiteral("config read SERIAL [--ap 1|2]  print the configuration record (HexText)\n"
                                       "  config write SERIAL HEX [--ap 1|2]  write a configuration record"),
                        runConfig});
CliRegistrar modeCmd({QStringLiteral("mode"),
                      QStringLiteral("mode get SERIAL [--ap 1|2]    print the working mode: 1 Контроль, 2 Открыто, "
                                     "3 Закрыто, 0 unknown\n"
                                     "  mode set SERIAL 1|2|3 [--ap 1|2]  set the working mode"),
                      runMode});
CliRegistrar apCmd({QStringLiteral("ap"),
                    QStringLiteral("ap set SERIAL 1|2             switch a door controller to one or two access points"),
                    runAp});
CliRegistrar signalCmd({QStringLiteral("signal"),
                        QStringLiteral("signal SERIAL                 light and sound signal of a device or adapter"),
                        runSignal});

} // namespace
} // namespace kesta::cli
