// kestacan-cli: the app's device operations for scripts.

#include "clicore.h"
#include "kestaversion.h"

#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>

using namespace kesta::cli;

static void usage(QTextStream &s)
{
    s << "Использование: kestacan-cli [--port NAME]... [--timeout MS] [--names FILE] [--verbose] COMMAND ...\n"
         "\n"
         "  --port NAME    adapter port to use (repeatable); without it adapters are found by their USB ids\n"
         "  --timeout MS   time-out of one exchange (default 2000)\n"
         "  --names FILE   device-names file (dvsnames.db) for the device names\n"
         "  --verbose      print the system messages (adapters found, lists updated)\n"
         "  --version      print the version and exit\n"
         "\nCommands:\n";
    auto cmds = commands();
    std::sort(cmds.begin(), cmds.end(), [](const CliCommand &a, const CliCommand &b) { return a.name < b.name; });
    for (const CliCommand &c : cmds)
        s << "  " << c.usage << '\n';
    s << "\nExit codes: 0 success; 1 the device answered with an error or a refusal stopped the operation;\n"
         "2 usage error; 3 no answer or unknown device.\n";
    s.flush();
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);

    CliOptions opt;
    QStringList rest;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        auto value = [&](QString &dst) {
            if (i + 1 >= args.size())
                return false;
            dst = args.at(++i);
            return true;
        };
        if (!rest.isEmpty()) {
            rest << a;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            usage(out);
            return ExitOk;
        } else if (a == QLatin1String("--version")) {
            out << "kestacan-cli " << kesta::kVersion << '\n';
            return ExitOk;
        } else if (a == QLatin1String("--port")) {
            QString p;
            if (!value(p)) {
                usage(err);
                return ExitUsage;
            }
            opt.ports << p;
        } else if (a == QLatin1String("--timeout")) {
            QString t;
            bool ok = false;
            if (value(t))
                opt.timeout = t.toInt(&ok);
            if (!ok || opt.timeout <= 0) {
                err << "Некорректный тайм-аут: " << t << '\n';
                return ExitUsage;
            }
        } else if (a == QLatin1String("--names")) {
            if (!value(opt.namesFile)) {
                usage(err);
                return ExitUsage;
            }
        } else if (a == QLatin1String("--verbose")) {
            opt.verbose = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            err << "Неизвестный параметр: " << a << '\n';
            return ExitUsage;
        } else {
            rest << a;
        }
    }
    if (rest.isEmpty()) {
        usage(err);
        return ExitUsage;
    }
    const QString name = rest.takeFirst();
    for (const CliCommand &c : commands()) {
        if (c.name != name)
            continue;
        CliCore core(opt);
        const int rc = c.run(core, rest);
        if (rc == ExitUsage)
            err << "Использование: kestacan-cli " << c.usage << '\n';
        return rc;
    }
    err << "Неизвестная команда: " << name << '\n';
    usage(err);
    return ExitUsage;
}
