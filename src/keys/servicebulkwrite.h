#pragma once
// The service page's bulk write without its widgets: checks the list, sorts
// the numbers in write order, sends them in the chosen command form, ends the
// write, and tells what was written, per CRC group. The caller supplies the
// exchange and its wait dialog through the hooks.

#include "servicecommands.h"
#include "syslog.h"
#include "taglist.h"

#include <QStringList>
#include <array>
#include <functional>

namespace kesta::keys {

struct BulkWriteOutcome
{
    int lines = 0;                 // lines of the list, skipped ones included
    int written = 0;               // keys the device confirmed
    std::array<int, 16> perGroup{}; // keys handled, by CRC group
    qint64 elapsedMs = 0;
    bool broken = false;           // the operator stopped it
    // "Операция прервана!…" or "Операция успешно завершена.…" with the counts.
    QString message() const;
};

class ServiceBulkWrite
{
public:
    // Sends one command (HexText payload) and returns the answer's tag list, "" for none.
    using Sender = std::function<TagList(const QString &command, int timeoutMs)>;
    struct Hooks
    {
        // Asked before every key; true stops the write.
        std::function<bool()> stopRequested;
        // At most once a second: the number of keys handled so far.
        std::function<void(int handled)> progress;
    };
    static constexpr int kProgressMs = 1000;

    // Lines that are not key numbers are logged as "CONTINUE " + line and
    // skipped; a failed command is logged as "ERROR: " + answer and the write
    // goes on. The closing command's answer is not examined.
    static BulkWriteOutcome run(const QStringList &lines, BulkForm form, const Sender &send, SysLogSink *log,
                                const Hooks &hooks = {});
};

} // namespace kesta::keys
