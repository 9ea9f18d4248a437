// kestacan-cli: the app's device operations for scripts.

#include "clicore.h"
#include "appsettings.h"
#include "argumentencoding.h"
#include "clitext.h"
#include "interfacelanguage.h"
#include "kestaversion.h"
#include "standardoutput.h"
#include "systemerror.h"
#include "translationloader.h"

#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace kesta::cli;

// A command's usage lines in the interface language (registered before the
// catalogue was installed, so translated here).
static QString usageOf(const CliCommand &c)
{
    return QCoreApplication::translate("CliText", c.usage.toUtf8().constData());
}

static void usage(QTextStream &s)
{
    s << CliText::tr("Использование: kestacan-cli [--port NAME]... [--timeout MS] [--names FILE] [--verbose] "
                     "[--lang ru|en] COMMAND ...\n"
                     "\n"
                     "  --port NAME    adapter port to use (repeatable); without it adapters are found by their USB ids\n"
                     "  --timeout MS   time-out of one exchange (default 2000)\n"
                     "  --names FILE   device-names file (dvsnames.db) for the device names\n"
                     "  --verbose      print the system messages (adapters found, lists updated)\n"
                     "  --lang ru|en   the language of messages and output (Russian or English)\n"
                     "  --version      print the version and exit\n"
                     "Options may stand before or after the command; \"--\" ends them (for a name that begins with "
                     "\"-\").\n"
                     "\nCommands:\n");
    auto cmds = commands();
    std::sort(cmds.begin(), cmds.end(), [](const CliCommand &a, const CliCommand &b) { return a.name < b.name; });
    for (const CliCommand &c : cmds)
        s << "  " << usageOf(c) << '\n';
    s << CliText::tr("\nExit codes: 0 success; 1 the device answered with an error or a refusal stopped the operation\n"
                     "(also a record outside its page's limits, or output that could not be written);\n"
                     "2 usage error (also a name that can't be stored, a record of the wrong length or not hex);\n"
                     "3 no answer, unknown device, no adapter found\n"
                     "(scan, events, overview) or every adapter gone (events). Ended by SIGTERM, SIGINT or SIGHUP: "
                     "128 + the\n"
                     "signal's number (events, overview: 0); the ports are closed first, but a key memory being\n"
                     "written after its erase is finished first (a second signal stops it at once).\n");
    s.flush();
}

// Standard output is checked when the program ends, as the core utilities
// do: output lost to a full disk or a failing device is no success. Exit 1
// (or the command's own failure) with the reason on stderr.
static int closeStdout(int rc)
{
    StandardOutput &out = StandardOutput::instance();
    int error = out.failure();
    // Nothing writes through stdio, but a library might have.
    errno = 0;
    if (!error && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        error = errno ? errno : EIO;
    if (!error)
        error = out.closeDescriptor();
    if (error == 0)
        return rc;
    const QByteArray text = (CliText::tr("Ошибка записи в стандартный вывод: %1") + QLatin1Char('\n'))
                                .arg(kesta::systemErrorText(error))
                                .toUtf8();
    std::fputs(text.constData(), stderr);
    return rc == ExitOk ? int(ExitDeviceError) : rc;
}

static int run(const QCoreApplication &app, kesta::TranslationLoader &translations, int argc, char **argv)
{
    QTextStream err(stderr);
    QTextStream out(&StandardOutput::instance());

    CliOptions opt;
    QString name;      // the command
    QStringList rest;  // its arguments
    bool optionsEnded = false;
    const QStringList args = app.arguments().mid(1);

    // The language first: every message below is in it. A --lang that is
    // no language is reported in the language chosen without it.
    QString languageError;
    const std::optional<QString> languageOption = kesta::InterfaceLanguage::optionValue(args, &languageError);
    const kesta::InterfaceLanguage::Choice language = kesta::InterfaceLanguage::choose(
        languageOption, kesta::AppSettings().language(), kesta::InterfaceLanguage::systemLocale());
    // Russian is what the texts are written in; Qt's own texts play no part here.
    if (language.code != kesta::InterfaceLanguage::kRussian && !translations.load(language.code))
        err << translations.errorString() << '\n';
    if (!languageError.isEmpty()) {
        // Told again, now in the language chosen.
        kesta::InterfaceLanguage::optionValue(args, &languageError);
        err << languageError << '\n';
        return ExitUsage;
    }
    // A name that is not UTF-8 would name another file or device.
    if (const std::optional<QString> problem = kesta::argumentEncodingProblem(argc, argv)) {
        err << *problem << '\n';
        return ExitUsage;
    }
    auto missingValue = [&](const QString &option) {
        err << CliText::tr("Параметр %1 требует значение").arg(option) << '\n';
        return int(ExitUsage);
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool isOption = !optionsEnded && a.startsWith(QLatin1Char('-')) && a.size() > 1;
        if (!isOption) {
            if (name.isEmpty())
                name = a;
            else
                rest << a;
            continue;
        }
        // The global options, anywhere on the line; "--opt=value" or "--opt value".
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        const QString key = a.startsWith(QLatin1String("--")) && eq > 0 ? a.left(eq) : a;
        std::optional<QString> inlineValue;
        if (key != a)
            inlineValue = a.mid(eq + 1);
        auto value = [&](QString &dst) {
            if (inlineValue) {
                dst = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size())
                return false;
            dst = args.at(++i);
            return true;
        };
        if (a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            usage(out);
            out << '\n' << kesta::InterfaceLanguage::help(language) << '\n';
            return ExitOk;
        } else if (a == QLatin1String("--version")) {
            out << "kestacan-cli " << kesta::kVersion << '\n';
            return ExitOk;
        } else if (key == QLatin1String("--port")) {
            QString p;
            if (!value(p) || p.isEmpty())
                return missingValue(key);
            opt.ports << p;
        } else if (key == QLatin1String("--lang")) {
            QString checked; // read before the loop
            value(checked);
        } else if (key == QLatin1String("--timeout")) {
            QString t;
            if (!value(t))
                return missingValue(key);
            bool ok = false;
            opt.timeout = t.toInt(&ok);
            if (!ok || opt.timeout <= 0) {
                err << CliText::tr("Некорректный тайм-аут: %1").arg(t) << '\n';
                return ExitUsage;
            }
        } else if (key == QLatin1String("--names")) {
            if (!value(opt.namesFile) || opt.namesFile.isEmpty())
                return missingValue(key);
        } else if (a == QLatin1String("--verbose")) {
            opt.verbose = true;
        } else if (!name.isEmpty()) {
            rest << a; // the command's own option (--ap, --count, ...)
        } else {
            err << CliText::tr("Неизвестный параметр: %1").arg(a) << '\n';
            usage(err);
            return ExitUsage;
        }
    }
    if (name.isEmpty()) {
        usage(err);
        return ExitUsage;
    }
    for (const CliCommand &c : commands()) {
        if (c.name != name)
            continue;
        CliCore core(opt);
        const int rc = c.run(core, rest);
        if (rc == ExitUsage && core.usageWanted())
            err << CliText::tr("Использование: kestacan-cli %1").arg(usageOf(c)) << '\n';
        return rc;
    }
    err << CliText::tr("Неизвестная команда: %1").arg(name) << '\n';
    usage(err);
    return ExitUsage;
}

int main(int argc, char **argv)
{
    // A reader of our output that goes away (| head) must not end a device
    // write half-way: the failed write is remembered and reported at the end.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    // Installed until the end: closeStdout's message is translated too.
    kesta::TranslationLoader translations;
    // Every stream on standard output is gone (flushed) when run returns.
    return closeStdout(run(app, translations, argc, argv));
}
