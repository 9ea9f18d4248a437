/*
 * Holds the command table, a log sink that writes to stderr, and CliCore, which every command
 * shares for one run. The constructor builds the link session, then the configuration operations
 * over that link's exchange and registry, then reads the settings and starts watching for signals.
 * A command usually calls connectTo before any device operation, and turns a failed operation into
 * text and an exit code through report and exitCodeOf. onInterrupt decides how a signal ends the
 * run, depending on m_onInterrupt and on key writes still in hand. The destructor tears things
 * down in reverse order of construction.
 */
#include "clicore.h"
#include "clitext.h"

#include "appsettings.h"
#include "atomicfilewriter.h"
#include "hexcodec.h"
#include "keywritesinhand.h"
#include "standardoutput.h"
#include "terminationwatcher.h"
#include "visibletext.h"

#include <cstdio>
#include <unistd.h>

namespace kesta::cli {

std::vector<CliCommand> &commands()
{
    // A function-local static, so the CliRegistrar objects in other files can push to it during
    // their static initialisation whatever order those files are initialised in.
    static std::vector<CliCommand> table;
    return table;
}

void StderrLog::addLine(const QString &text, SysColor colour)
{
    // Without --verbose only warning lines reach stderr; a White line is dropped.
    if (!verbose && colour != SysColor::Warning)
        return;
    QTextStream err(stderr);
    err << visibleLines(text) << '\n';
}

CliCore::CliCore(const CliOptions &opt)
    : m_opt(opt)
    , m_out(&StandardOutput::instance())
    , m_err(stderr)
{
    m_log.verbose = opt.verbose;
    // An empty --port list is passed as nullopt rather than as an empty list.
    m_link = std::make_unique<LinkSession>(&m_log, opt.ports.isEmpty() ? std::nullopt : std::optional(opt.ports));
    // Built after the link because it keeps pointers to the link's exchange and registry.
    m_config = std::make_unique<ops::ConfigOperations>(&m_link->exchange(), &m_link->registry());
    m_config->setTimeout(opt.timeout);

    const AppSettings settings;
    // A --names file takes precedence over the one in the settings.
    m_namesPath = opt.namesFile.isEmpty() ? settings.namesPath() : opt.namesFile;
    m_passphrase = settings.passphrase();
    for (const QString &problem : settings.problems())
        m_err << visibleLines(problem) << '\n';
    m_err.flush();

    m_signals = std::make_unique<TerminationWatcher>();
    QObject::connect(m_signals.get(), &TerminationWatcher::received, [this](int signo) { onInterrupt(signo); });
}

CliCore::~CliCore()
{
    // The watcher goes first, so no signal can reach onInterrupt, which closes ports through
    // m_link, while the core is being torn down. The configuration operations are released before
    // the link whose exchange and registry they point to.
    m_signals.reset();
    m_link->stop();
    m_config.reset();
    m_link.reset();
}

void CliCore::connectAdapters()
{
    m_link->connectAdapters();
}

bool CliCore::startListening(bool &stopped)
{
    // stopped is captured by reference, so the caller must keep it alive until the handler is
    // replaced. The handler is set before connecting, so a signal that comes during the probe
    // already stops the wait.
    setInterruptHandler([this, &stopped](int) {
        stopped = true;
        exchange().matcher().wake();
    });
    // What arrives while the adapters are being connected counts too.
    connectAdapters();
    // A signal during the probe counts as success even with no adapters, so the caller ends the
    // way it would after a signal.
    if (registry().adapterCount() > 0 || stopped)
        return true;
    // Cleared so the handler no longer refers to the caller's stopped once false is returned.
    setInterruptHandler({});
    m_err << CliText::tr("Адаптеры не найдены") << '\n';
    m_err.flush();
    return false;
}

std::optional<quint32> CliCore::parseSerial(const QString &text)
{
    // Takes 1 to 8 hex digits: "12AB" is accepted, while "" and "123456789" are refused.
    if (text.isEmpty() || text.size() > 8 || !isHexText(text)) {
        m_err << CliText::tr("Некорректный серийный номер: %1").arg(text) << '\n';
        m_err.flush();
        return std::nullopt;
    }
    return quint32(numberFromHex(text) & 0xFFFFFFFF);
}

bool CliCore::knowsDevice(quint32 serial)
{
    if (m_link->registry().adapterReaching(serial))
        return true;
    m_err << CliText::tr("Устройство s/n:%1 не найдено").arg(serialText(serial)) << '\n';
    m_err.flush();
    return false;
}

// *rc is written only on failure, so the caller sets it to ExitOk first; rc must not be null.
std::optional<quint32> CliCore::connectTo(const QString &serialText, int *rc)
{
    const std::optional<quint32> sn = parseSerial(serialText);
    if (!sn) {
        *rc = ExitUsage;
        return std::nullopt;
    }
    // Adapters are probed only after the serial has parsed, so a usage error touches no port.
    connectAdapters();
    if (!knowsDevice(*sn)) {
        *rc = ExitNoAnswer;
        return std::nullopt;
    }
    return sn;
}

DeviceNames CliCore::loadNames() const
{
    // Reads the names file on every call, through names().
    return DeviceNames(names().list().names);
}

void CliCore::closePorts()
{
    m_link->close();
}

void CliCore::onInterrupt(int signo)
{
    ops::KeyWritesInHand &inHand = ops::KeyWritesInHand::instance();
    // Only the first signal is recorded, so exitCode reports it even after a second one.
    const bool first = m_signal == 0;
    if (first)
        m_signal = signo;
    // Only the first signal during a key write leaves the ports open; a second signal, or any
    // signal with no write in hand, closes them.
    if (first && inHand.any()) {
        // Stopped now, the controller would keep part of its keys: the
        // memory in hand is written to its end, and nothing after it starts.
        inHand.requestFinish();
        // Below a progress line, not at its end.
        if (::isatty(STDERR_FILENO))
            m_err << '\n';
        for (const ops::KeyMemoryInHand &w : inHand.writes())
            m_err << ops::KeyWritesInHand::finishNotice(w) << '\n';
        m_err.flush();
    } else {
        closePorts();
    }
    if (m_onInterrupt) {
        m_onInterrupt(signo);
        return;
    }
    // A write past its erase fails at once on its closed port and says so.
    if (inHand.any())
        return;
    // In the middle of an operation: nothing of it is to be trusted any more.
    m_out.flush();
    m_err.flush();
    std::fflush(nullptr);
    ::_exit(128 + signo);
}

int CliCore::fail(const QString &text, int code)
{
    m_err << visibleLines(text) << '\n';
    m_err.flush();
    return code;
}

int CliCore::unexpectedArgument(const QString &arg)
{
    // A lone "-" is reported as an extra argument, not as an option.
    if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1)
        return usageError(CliText::tr("Неизвестный параметр: %1").arg(arg));
    return usageError(CliText::tr("Лишний аргумент: %1").arg(arg));
}

int CliCore::checkOutputFile(const QString &path, const QString &failurePrefix)
{
    if (const std::optional<QString> why = AtomicFileWriter::checkTarget(path))
        return fail(failurePrefix + *why, ExitDeviceError);
    if (const int links = AtomicFileWriter::otherLinks(path); links > 0)
        warn(CliText::tr("Файл \"%1\" имеет другие жёсткие ссылки (%2): он будет заменён новым файлом, "
                         "а они сохранят прежнее содержимое")
                 .arg(path, QString::number(links)));
    return ExitOk;
}

bool CliCore::takeAccessPoint(const QStringList &args, qsizetype *i, int *ap, QString *error)
{
    // A second --ap is checked before a missing value, so "--ap 1 --ap" reports the duplicate.
    if (*i + 1 >= args.size() || *ap != 0) {
        *error = *ap != 0 ? CliText::tr("Параметр --ap задан дважды")
                          : CliText::tr("Параметр --ap требует значение: 1 или 2");
        return false;
    }
    const QString v = args.at(++*i);
    *ap = v == QLatin1String("1") ? 1 : v == QLatin1String("2") ? 2 : 0;
    if (*ap == 0) {
        *error = CliText::tr("Некорректная точка доступа: %1 (допустимо 1 или 2)").arg(v);
        return false;
    }
    return true;
}

int CliCore::exitCodeOf(const ops::OpError &e)
{
    using ops::Refusal;
    // Checked before the refusal, so an error with no answer gives 3 whatever its refusal is.
    if (e.failure == ops::Failure::NoAnswer)
        return ExitNoAnswer;
    switch (e.refusal) {
    case Refusal::AccessPointRequired:
    case Refusal::NoSecondAccessPoint:
    case Refusal::BadRecord:
    case Refusal::InvalidName:
    case Refusal::BadCommand:
        return ExitUsage;
    default:
        return ExitDeviceError;
    }
}

int CliCore::report(const ops::OpError &e)
{
    using ops::Refusal;
    QString text = ops::errorText(e);
    switch (e.refusal) {
    case Refusal::AccessPointRequired:
        text += CliText::tr(": укажите --ap 1 или --ap 2");
        break;
    case Refusal::BadRecord:
        // The text for a bad record already says what is wrong, so the usage line is left out;
        // exitCodeOf still returns ExitUsage.
        m_usageWanted = false;
        break;
    case Refusal::NamesFileDamaged:
        // For a damaged names file the detail comes first, on a line of its own.
        text = e.detail + QLatin1Char('\n') + text;
        break;
    case Refusal::NamesFileNotWritten:
        if (!e.detail.isEmpty())
            text += QLatin1Char('\n') + e.detail;
        break;
    default:
        break;
    }
    return fail(text, exitCodeOf(e));
}

} // namespace kesta::cli
