#pragma once
// The plan of a key-memory write: from the table's rows to the commands that
// replace a controller's key memory, or to the refusal that stops the write
// before anything is sent.
//
// Rows fall into four groups by type: system keys (2–7) and system radio fobs
// (9, 10) are written one command each, in table order; ordinary keys (1 and
// any other code) and radio fobs (8) in batches of one CRC group, sorted by
// group and then by the number's bytes as sent. The erase comes first; each
// batch group ends with a closing command.

#include "accesspoint.h"
#include "keyentry.h"

#include <QString>
#include <optional>
#include <vector>

namespace kesta::keys {

enum class KeyCommandKind {
    Erase,
    SystemKey,
    SystemRadioFob,
    KeyBatch,
    KeyBatchClose,
    RadioBatch,
    RadioBatchClose,
};

struct KeyCommand
{
    KeyCommandKind kind = KeyCommandKind::Erase;
    QString text;        // HexText payload for the exchange
    int timeoutMs = 0;
    int keyCount = 0;    // keys it writes: 1 for a single key, n for a batch, 0 otherwise
    int crcGroup = -1;   // batches: the CRC group of all their keys
    quint64 number = 0;  // single keys: the key's number
    QString logBefore;   // white log line before the command is sent ("" for none)
    QString logAfter;    // white log line after it succeeded ("" for none)
};

// Limits of a key memory.
struct KeyMemoryLimits
{
    int ordinary = 0;  // ordinary keys in all
    int perGroup = 0;  // places per CRC group
    int overflow = 0;  // shared overflow places
    static constexpr int kSystemKeys = 100;
    static constexpr int kSystemRadioFobs = 100;

    // The whole controller, or the memory of one access point (an access
    // point was chosen, also access point 1).
    static KeyMemoryLimits forAccessPoint(AccessPoint ap);
};

// Why a write stops before anything is sent, and what the operator is told.
struct KeyPlanRefusal
{
    enum class Reason {
        NotApplicable, // the device takes no keys (a converter)
        KeyTable,      // the table does not fit the key memory, or holds a key it can't take
    };
    Reason reason = Reason::KeyTable;
    QString text;
};

struct KeyWritePlan
{
    AccessPoint ap = AccessPoint::Whole; // the key memory written
    QString deviceName;                  // as the log lines name the device
    // What the operator is told before the write when keys of types the
    // device does not take are dropped; the write goes on.
    std::optional<QString> dropNotice;
    int dropped = 0;
    // The refusal that stops the write before anything is sent.
    std::optional<KeyPlanRefusal> refusal;

    std::vector<KeyCommand> commands; // empty when refused
    int progressMaximum = 0;          // records to write, all groups
    int systemKeys = 0;
    int systemRadioFobs = 0;
    int ordinaryKeys = 0;
    int radioFobs = 0;

    bool refused() const { return refusal.has_value(); }
};

// Batch sizes: without the access-point prefix, and with it.
inline constexpr int kKeyBatch = 6;
inline constexpr int kKeyBatchWithPrefix = 5;
inline constexpr int kRadioBatch = 13;
inline constexpr int kRadioBatchWithPrefix = 12;

inline constexpr int kEraseTimeoutMs = 5000;
inline constexpr int kWriteTimeoutMs = 2000;

// The line logged before the rows are counted and planned.
QString countingKeysLogLine();

// Plans the write of `rows` (table order) to a device of `deviceType` through
// `ap`; `deviceName` goes into the log lines.
KeyWritePlan planKeyWrite(const std::vector<KeyEntry> &rows, int deviceType, AccessPoint ap,
                          const QString &deviceName);

} // namespace kesta::keys
