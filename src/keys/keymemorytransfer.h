#pragma once
// Runs key-memory reads and planned writes against one controller through the
// command exchange: no widgets and no questions. The caller turns the results
// into message boxes or exit codes.
//
// Both calls return when the transfer has ended; the exchange keeps the event
// loop running meanwhile, so progress and log lines reach the window while it
// works. Log lines go to the system log sink (white).

#include "comexchange.h"
#include "accesspoint.h"
#include "keyaccesspoint.h"
#include "keyentry.h"
#include "keywriteplan.h"
#include "keywriteprogress.h"

#include <QList>
#include <QObject>
#include <optional>

namespace kesta::keys {

enum class KeyTransferStatus {
    Done,        // the transfer ran to its end (a write may still carry reported errors)
    Refused,     // the plan refused the write; nothing was sent
    NoAnswer,    // a command got no answer in time, or the adapter went away (portLost)
    BadAnswer,   // an answer without a proper result code
    DeviceError, // the controller answered with a result other than 0
    Busy,        // another read or write is running on this object; nothing was sent
};

struct KeyReadResult
{
    KeyTransferStatus status = KeyTransferStatus::Done;
    std::optional<KeyMessage> error; // the error box, when the read failed
    int code = 0;                    // DeviceError: the controller's result code
    TAkeyList keys;                  // crc = type code, id = number; empty when it failed
    bool ok() const { return status == KeyTransferStatus::Done; }
};

struct KeyWriteResult
{
    KeyTransferStatus status = KeyTransferStatus::Done;
    std::optional<KeyMessage> error; // the box of the error that stopped the write
    int code = 0;                    // DeviceError: the controller's result code
    QList<KeyMessage> reported;      // closing-command errors, reported and skipped
    bool erased = false;             // the erase was acknowledged: the old keys are gone
    int written = 0;                 // keys acknowledged, all groups
    KeyGroupCounts acknowledged;     // ... per group
    bool portLost = false;           // the adapter's port failed while the write waited
    int commandsSent = 0;
    // Fully written: ran to the end with no error reported.
    bool ok() const { return status == KeyTransferStatus::Done && reported.isEmpty(); }
};

class KeyMemoryTransfer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kReadTimeoutMs = 5000;
    static constexpr int kReadMaximum = 15000;      // progress maximum for the whole controller
    static constexpr int kReadMaximumAp = 7500;     // ... for one access point

    // `log` may be null: then the exchange's own log is used.
    explicit KeyMemoryTransfer(ComExchange &exchange, SysLogSink *log = nullptr, QObject *parent = nullptr);

    // Reads the whole key memory of the device `serial` (or of one of its
    // access points). While it runs, the exchange's key-block hook is this
    // object's; it is cleared afterwards.
    KeyReadResult read(quint32 serial, AccessPoint ap, const QString &deviceName);

    // Sends a plan's commands to the device `serial` in order. A refused plan
    // sends nothing.
    KeyWriteResult write(const KeyWritePlan &plan, quint32 serial);

    bool isRunning() const { return m_running; }
    // How far the running write (or the last one) has got.
    const KeyWriteProgress &writeProgress() const { return m_progress; }

signals:
    // Keys received (read) or written (write) so far, and the maximum.
    void progress(int position, int maximum);
    // An error that is reported while the write goes on (a closing command
    // answered with a result other than 0).
    void reportedError(const kesta::keys::KeyMessage &message);

private:
    void logLine(const QString &text);

    ComExchange &m_ex;
    SysLogSink *m_log;
    bool m_running = false;
    KeyWriteProgress m_progress;
};

} // namespace kesta::keys
