#pragma once
// The command table of kestacan-cli. Each command file registers its
// commands with a static CliRegistrar; they all share one CliCore.

#include <QStringList>
#include <functional>
#include <vector>

namespace kesta::cli {

class CliCore;

enum ExitCode : int {
    ExitOk = 0,
    ExitDeviceError = 1, // the device answered with an error, or a refusal stopped the operation
    ExitUsage = 2,
    ExitNoAnswer = 3,    // no answer, or unknown device
};

// The longest --seconds of the commands that listen (events, overview): a year.
constexpr int kMaxListenSeconds = 365 * 24 * 3600;

struct CliCommand
{
    QString name;  // first word on the command line
    QString usage; // one or more lines for --help
    // args: the words after the command name; global options already removed.
    std::function<int(CliCore &core, const QStringList &args)> run;
};

std::vector<CliCommand> &commands();

struct CliRegistrar
{
    explicit CliRegistrar(CliCommand c) { commands().push_back(std::move(c)); }
};

} // namespace kesta::cli
