#pragma once
// Runs key-memory reads and planned writes against one controller through the
// command exchange: no widgets and no questions. Failures are OpErrors with
// the text the operator is told; the caller chooses how to show them (a
// message box, a line and an exit code).
//
// Both calls return when the transfer has ended; the exchange keeps the event
// loop running meanwhile, so progress and log lines reach the window while it
// works. Log lines go to the system log sink (white).

#include "accesspoint.h"
#include "comexchange.h"
#include "keyentry.h"
#include "keywriteplan.h"
#include "keywriteprogress.h"
#include "opresult.h"

#include <QList>
#include <QObject>

namespace kesta::ops {

// What a key write did: when it ran to its end, and, through lastWrite(), how
// far one got that stopped.
struct KeyWriteReport
{
    bool erased = false;               // the erase was acknowledged: the old keys are gone
    int written = 0;                   // keys the controller acknowledged, all groups
    keys::KeyGroupCounts acknowledged; // ... per group
    int dropped = 0;                   // rows of types the device does not take
    int commandsSent = 0;
    bool portLost = false;             // the adapter's port failed while the write waited
    // Closing commands answered with an error: reported and skipped.
    QList<OpError> reported;
    bool complete() const { return reported.isEmpty(); }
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
    // access points): crc = type code, id = number. While it runs, the
    // exchange's key-block hook is this object's; it is cleared afterwards.
    OpResult<keys::TAkeyList> read(quint32 serial, AccessPoint ap, const QString &deviceName);

    // Sends a plan's commands to the device `serial` in order. A refused plan
    // sends nothing, and so does any plan once the program is ending
    // (KeyWritesInHand::finishing). From the erase on the write is one of
    // KeyWritesInHand's. A write that stops after the erase says what the
    // memory holds now; one that ran to its end may still carry reported
    // errors (see KeyWriteReport::complete).
    OpResult<KeyWriteReport> write(const keys::KeyWritePlan &plan, quint32 serial);

    bool isRunning() const { return m_running; }
    // How far the running write (or the last one) has got.
    const keys::KeyWriteProgress &writeProgress() const { return m_progress; }
    // What the last write did, also one that stopped (nothing reported then).
    const KeyWriteReport &lastWrite() const { return m_lastWrite; }

    // The refusal of a call while another read or write runs.
    static OpError busyError();
    // The refusal of a write while the program is ending (KeyWritesInHand::finishing).
    static OpError endingError();
    // The refusal of a plan that stops the write before anything is sent.
    static OpError refusalOf(const keys::KeyPlanRefusal &refusal);

signals:
    // Keys received (read) or written (write) so far, and the maximum.
    void progress(int position, int maximum);
    // An error that is reported while the write goes on (a closing command
    // answered with a result other than 0).
    void reportedError(const kesta::ops::OpError &error);

private:
    void logLine(const QString &text);

    ComExchange &m_ex;
    SysLogSink *m_log;
    bool m_running = false;
    keys::KeyWriteProgress m_progress;
    KeyWriteReport m_lastWrite;
};

} // namespace kesta::ops
