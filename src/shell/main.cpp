// kestacan: commissioning tool for access-control devices on a CAN bus.

#include "appsettings.h"
#include "argumentencoding.h"
#include "demosite.h"
#include "interfacelanguage.h"
#include "kestaapp.h"
#include "kestaversion.h"
#include "mainwindow.h"
#include "terminationwatcher.h"
#include "translationloader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstring>

using namespace kesta;

namespace {

// Printed by --help, and after an unknown argument or a bad language option.
const char *kUsage =
    "Usage: kestacan [--demo] [--port NAME]... [--service] [--lang ru|en]\n"
    "\n"
    "Commissioning tool for access-control devices on a CAN bus, reached through\n"
    "USB-CAN adapters (USB 0483:5740, 0483:5744) that show up as serial ports.\n"
    "\n"
    "Options:\n"
    "  --demo           start the simulator's demo site (kestacan-sim --demo, found\n"
    "                   next to this program or on PATH) and work with its ports\n"
    "  --port NAME      scan this serial port instead of looking for adapters\n"
    "                   (may be given more than once, e.g. --port /dev/ttyACM0)\n"
    "  --service        open on the service key page (the hidden tab \"*Ключи*\",\n"
    "                   \"*Keys*\" in English)\n"
    "  --lang ru|en     the interface language (Russian or English)\n"
    "  --exit-when-shown  quit as soon as the main window is shown and print the\n"
    "                   time it took (start-up measurement)\n"
    "  --version        print the version and exit\n"
    "  -h, --help       show this text\n"
    "\n"
    "Engineer tools: eight double-clicks on the third (rightmost) panel of the\n"
    "status bar open the debug console, which shows every packet sent and\n"
    "received (coloured by command, tag and length) and sends a typed command to\n"
    "the selected device. Its \"Сервис\" (\"Service\") button, like --service,\n"
    "shows the service key page: a list of key numbers with a generator, written\n"
    "to the selected device in one of three command forms, single keys written\n"
    "or erased, and the whole key memory erased.\n"
    "\n"
    "Adapters need read/write access to their serial port. The kestacan package\n"
    "installs the udev rule 60-kestacan.rules that grants it. Built from sources,\n"
    "cmake --install puts the rule into PREFIX/lib/udev/rules.d; udev reads only\n"
    "/etc/udev/rules.d and /usr/lib/udev/rules.d, so with a prefix other than /usr\n"
    "copy it to /etc/udev/rules.d. Without the rule, add the user to the dialout\n"
    "group.\n";

// Scans the raw argv before any Qt application exists, so --version and --help work without a
// display. Only exact matches count, at any position: "--version=1" does not match.
bool hasArg(int argc, char **argv, const char *a, const char *b = nullptr)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], a) == 0 || (b && std::strcmp(argv[i], b) == 0))
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // A reader of our output that goes away must not end a device write half-way.
    std::signal(SIGPIPE, SIG_IGN);
    // Started at once, so the time printed by --exit-when-shown covers the whole start-up.
    QElapsedTimer sinceStart;
    sinceStart.start();

    // Checked before --help, so with both given only the version is printed.
    if (hasArg(argc, argv, "--version")) {
        std::printf("kestacan %s\n", kVersion);
        return 0;
    }
    if (hasArg(argc, argv, "--help", "-h")) {
        // A core application is enough for the help text: it needs the arguments and settings but
        // no windows.
        QCoreApplication core(argc, argv);
        QTextStream out(stdout);
        QString languageError;
        const std::optional<QString> language =
            InterfaceLanguage::optionValue(core.arguments().mid(1), &languageError);
        if (!languageError.isEmpty()) {
            std::fprintf(stderr, "kestacan: %s\n", qPrintable(languageError));
            // Exit code 2 marks a command-line error, here as for every other bad argument below.
            return 2;
        }
        const AppSettings settings;
        out << kUsage << "\n";
        // The language and the paragraph about files, wrapped at about 78 columns.
        auto paragraph = [&out](const QString &text) {
            QString line;
            for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                // A word goes to a new line when the current line plus a space plus the word would
                // pass 78. A 75-character line and a 3-letter word make 79, so the line is printed
                // first. A single word longer than 78 stays whole on a line of its own.
                if (!line.isEmpty() && line.size() + 1 + word.size() > 78) {
                    out << line << "\n";
                    line.clear();
                }
                line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
            }
            if (!line.isEmpty())
                out << line << "\n";
        };
        // The language used comes from the --lang value, the saved setting and the system locale.
        paragraph(InterfaceLanguage::help(
            InterfaceLanguage::choose(language, settings.language(), InterfaceLanguage::systemLocale())));
        out << "\n";
        paragraph(settings.filesHelp());
        return 0;
    }

    // From here on a display is needed, since windows are created.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestacan"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kestacan/kestacan.png")));
    QString languageError;
    const std::optional<QString> languageOption =
        InterfaceLanguage::optionValue(app.arguments().mid(1), &languageError);
    const InterfaceLanguage::Choice language = InterfaceLanguage::choose(
        languageOption, AppSettings().language(), InterfaceLanguage::systemLocale());
    // Qt's own texts (file dialogs, standard buttons, context menus) and ours
    // in the interface language; without Qt's catalogue its texts stay English.
    TranslationLoader translations;
    // A missing catalogue is only reported; the program goes on with untranslated texts.
    if (!translations.load(language.code))
        std::fprintf(stderr, "kestacan: %s\n", qPrintable(translations.errorString()));
    // The error text from the first call was produced before the catalogues were loaded. Calling
    // again gives it in the chosen language before exiting with 2.
    if (!languageError.isEmpty()) {
        // Told again, now in the language chosen without the option.
        InterfaceLanguage::optionValue(app.arguments().mid(1), &languageError);
        std::fprintf(stderr, "kestacan: %s\n\n%s", qPrintable(languageError), kUsage);
        return 2;
    }

    if (const std::optional<QString> problem = argumentEncodingProblem(argc, argv)) {
        std::fprintf(stderr, "kestacan: %s\n", qPrintable(*problem));
        return 2;
    }

    MainWindow::Options options;
    QStringList ports;
    bool demo = false;
    bool exitWhenShown = false;
    // The program name plus every argument except the language option, so the loop below never
    // sees --lang or its value.
    const QStringList args = QStringList{app.arguments().value(0)} + InterfaceLanguage::withoutOption(app.arguments().mid(1));
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--demo")) {
            demo = true;
        } else if (a == QLatin1String("--port") || a.startsWith(QLatin1String("--port="))) {
            // For "--port=NAME", mid(7) drops the 7 characters of "--port=". A bare "--port" as
            // the last argument, or "--port=" with nothing after it, gives an empty name and an
            // error.
            const QString name = a == QLatin1String("--port") ? (i + 1 < args.size() ? args[++i] : QString()) : a.mid(7);
            if (name.isEmpty()) {
                std::fprintf(stderr, "kestacan: --port needs a port name, e.g. --port /dev/ttyACM0\n");
                return 2;
            }
            ports << name;
        } else if (a == QLatin1String("--service")) {
            options.servicePage = true;
        } else if (a == QLatin1String("--exit-when-shown")) {
            exitWhenShown = true;
        } else {
            std::fprintf(stderr, "kestacan: unknown argument %s\n\n%s", qPrintable(a), kUsage);
            return 2;
        }
    }

    // Declared outside the windows' block, so the simulator outlives the windows that use its
    // ports.
    DemoSite site;
    if (demo) {
        const QString sim = DemoSite::findSimulator(QCoreApplication::applicationDirPath(), QString());
        if (sim.isEmpty()) {
            std::fprintf(stderr, "kestacan: kestacan-sim not found next to the program or on PATH\n");
            return 1;
        }
        if (!site.start(sim, {QStringLiteral("--demo")})) {
            std::fprintf(stderr, "kestacan: the demo site did not start: %s\n", qPrintable(site.errorString()));
            return 1;
        }
        // The simulator's ports are added after any --port names.
        ports << site.ports();
    }
    // Only a given port list replaces the default adapter search; otherwise options.ports is left
    // untouched.
    if (demo || !ports.isEmpty())
        options.ports = ports;

    int rc = 0;
    {
        // The windows' block ends before site.stop, so the ports are closed before the simulator
        // goes away.
        KestaApp windows(std::move(options));
        MainWindow *main = windows.mainWindow();
        // What the settings could not use goes to stderr as well as the log.
        for (const QString &problem : main->settings().problems())
            std::fprintf(stderr, "kestacan: %s\n", qPrintable(problem));
        // SIGTERM, SIGINT, SIGHUP: close the ports (their lock files go with
        // them) and end, also from inside a wait or a dialog; a key memory
        // written past its erase is finished first, unless a second signal comes.
        QObject::connect(main, &MainWindow::endNow, &app, [main] {
            // A key write stopped after its erase: say what the controller holds.
            if (const std::optional<QString> interrupted = main->closePorts())
                std::fprintf(stderr, "kestacan: %s\n", qPrintable(*interrupted));
            // exit(), not quit(): a window that refuses to close (an operation
            // running) must not keep the program alive.
            QCoreApplication::exit(0);
        });
        // A termination signal asks the main window to end. The notices about key writes still to
        // finish go to stderr, and endNow follows once they are done.
        TerminationWatcher terminate;
        QObject::connect(&terminate, &TerminationWatcher::received, main, [main] {
            for (const QString &notice : main->requestEnd())
                std::fprintf(stderr, "kestacan: %s\n", qPrintable(notice));
        });
        // The main window queues its own start-up work only during show(), so this timer, queued
        // first, runs before it.
        if (exitWhenShown) {
            // Queued before show(), so it runs before the start-up checks.
            QTimer::singleShot(0, &app, [&] {
                // Milliseconds since main began.
                std::printf("shown %lld\n", static_cast<long long>(sinceStart.elapsed()));
                std::fflush(stdout);
                main->shutDown();
                QCoreApplication::quit();
            });
        }
        main->show();
        // The exit code of the event loop becomes the program's exit code.
        rc = app.exec();
    }
    site.stop();
    return rc;
}
