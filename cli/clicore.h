#pragma once
// The device link set up for one command-line run: the same exchange,
// discovery, registry and operations the app uses, with ports given by
// --port or found by their USB ids. Only what a command needs is done: the
// adapters are probed when it works on devices, the names file is read when
// it prints names.

#include "clicommand.h"
#include "devicenames.h"
#include "linksession.h"
#include "operations.h"

#include <QTextStream>
#include <functional>
#include <memory>
#include <optional>

namespace kesta {
class TerminationWatcher;
}

namespace kesta::cli {

class StderrLog : public SysLogSink
{
public:
    bool verbose = false;
    void addLine(const QString &text, SysColor colour) override;
};

struct CliOptions
{
    QStringList ports;   // --port, repeatable
    int timeout = 2000;  // --timeout MS
    QString namesFile;   // --names FILE
    bool verbose = false;
};

class CliCore
{
public:
    explicit CliCore(const CliOptions &opt);
    ~CliCore();

    // Registers every adapter that answers (reads hub tables and modes).
    void connectAdapters();

    // Parses a serial number (1 to 8 hex digits); prints the usage error itself.
    std::optional<quint32> parseSerial(const QString &text);
    // A device that discovery has found; prints "not found" itself.
    bool knowsDevice(quint32 serial);
    // parseSerial, connectAdapters and knowsDevice in turn: the serial of a
    // device that discovery has found, or nullopt with the exit code in *rc.
    std::optional<quint32> connectTo(const QString &serialText, int *rc);
    // The operator's names, read from the names file now (only the commands
    // that print names need them).
    DeviceNames loadNames() const;

    // Prints why an operation failed (its standard text, on stderr) and
    // returns exitCodeOf(e).
    int report(const ops::OpError &e);
    // ExitOk for a success, else report().
    int report(const ops::OpStatus &s) { return s.ok() ? int(ExitOk) : report(s.error()); }
    // The exit code of a failed operation: 3 when nothing answered; 2 for
    // input the operation can't take (an access point or record the device
    // can't take, a name that can't be stored); 1 for a device error, a bad
    // answer or any other refusal (the operation does not apply to the
    // device, the names file is damaged or can't be written).
    static int exitCodeOf(const ops::OpError &e);

    // False once a reason was printed that says all a usage error needs (a
    // record of the wrong length or with a character that is not a hex
    // digit): main then leaves out the command's usage line.
    bool usageWanted() const { return m_usageWanted; }
    // A usage error whose message says all (an unreadable input file).
    void suppressUsage() { m_usageWanted = false; }

    // Prints text on stderr and returns code; usageError returns ExitUsage
    // (main then prints the command's usage line).
    int fail(const QString &text, int code);
    // A line on stderr that does not end the command.
    void warn(const QString &text) { fail(text, ExitOk); }
    int usageError(const QString &text) { return fail(text, ExitUsage); }
    // The usage error of an argument a command does not take: "Неизвестный
    // параметр: -x" for an option, "Лишний аргумент: x" otherwise.
    int unexpectedArgument(const QString &arg);
    // An output file (-o) checked before anything is read: a path that is
    // not a regular file, a link refused or a file the user may not write
    // (as cp) prints failurePrefix and the reason and returns
    // ExitDeviceError. When the file has other hard links, says on stderr
    // that it is replaced (they keep the old contents). ExitOk otherwise.
    int checkOutputFile(const QString &path, const QString &failurePrefix);
    // The option "--ap 1|2" of the commands on a device: args.at(*i) is
    // "--ap"; *i moves to its value and *ap (0 while not given) takes it.
    // False, with the usage message in *error, for a missing value, a second
    // --ap or a value other than 1 or 2.
    static bool takeAccessPoint(const QStringList &args, qsizetype *i, int *ap, QString *error);

    // SIGTERM, SIGINT and SIGHUP close every port at once (their lock files
    // go with them). Without a handler the run then ends with 128 + the
    // signal's number; a command that waits for the operator's end (events)
    // sets one and ends by itself.
    // While a key memory is written past its erase (ops::KeyWritesInHand),
    // the first signal closes nothing: the notice goes to stderr, the write
    // runs to its end and nothing is started after it; a second signal
    // closes the ports, and the write stops at once and says so. Either
    // way the command ends by itself, with exitCode().
    void setInterruptHandler(std::function<void(int signo)> handler) { m_onInterrupt = std::move(handler); }
    // The exit code of a command that ends by itself after a signal: 128 +
    // the number of the first signal; rc while none came.
    int exitCode(int rc) const { return m_signal ? 128 + m_signal : rc; }
    // For the commands that listen until the operator ends them (events,
    // overview): a signal sets stopped and wakes the wait; then the adapters
    // are connected. False, with "Адаптеры не найдены" printed and the
    // handler gone, when none answered (and no signal came meanwhile).
    bool startListening(bool &stopped);
    void closePorts();

    int timeout() const { return m_opt.timeout; }
    const CliOptions &options() const { return m_opt; }
    ComExchange &exchange() { return m_link->exchange(); }
    Discovery &discovery() { return m_link->discovery(); }
    DeviceRegistry &registry() { return m_link->registry(); }
    // The configuration operations, with the time-out of --timeout.
    const ops::ConfigOperations &config() const { return *m_config; }
    ops::NamesService names() const { return {m_namesPath, m_passphrase}; }
    StderrLog &log() { return m_log; }
    // The names file of this run: --names, or the app's own.
    QString namesPath() const { return m_namesPath; }
    QString passphrase() const { return m_passphrase; }

    QTextStream &out() { return m_out; }
    QTextStream &err() { return m_err; }

private:
    void onInterrupt(int signo);

    CliOptions m_opt;
    std::unique_ptr<TerminationWatcher> m_signals;
    std::function<void(int)> m_onInterrupt;
    int m_signal = 0; // the first signal that asked the run to end
    QString m_namesPath;
    QString m_passphrase;
    StderrLog m_log;
    std::unique_ptr<LinkSession> m_link;
    std::unique_ptr<ops::ConfigOperations> m_config;
    QTextStream m_out;
    QTextStream m_err;
    bool m_usageWanted = true;
};

} // namespace kesta::cli
