#pragma once
// What the site operations (backup, restore, compare) share: the link they
// work through, the result of each device, progress signals and the stop.
//
// An operation is one call (run) that returns when it has ended. It talks to
// the devices through the device operations, whose waits keep the event
// loop running: a window that calls it from a slot keeps repainting and
// takes clicks, its progress bar follows the signals, and its stop button
// calls requestStop(): the device in hand is finished, the ones after it
// are listed as stopped, and run returns.

#include "accesspoint.h"
#include "keyentry.h"
#include "opresult.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kesta {

class ComExchange;
class DeviceRegistry;
class SysLogSink;

namespace ops {

class ConfigOperations;
class KeyOperations;

// The link of the run and the names file.
struct SiteLink
{
    ComExchange *exchange = nullptr;
    DeviceRegistry *devices = nullptr;
    SysLogSink *log = nullptr; // the key transfers' log lines; null: the exchange's log
    QString namesPath;         // dvsnames.db
    QString namesPassphrase;
    int timeoutMs = 2000;      // one configuration exchange
};

// What became of one device.
enum class SiteOutcome {
    Done,     // backup: read whole; restore: everything written (dry run: would be)
    Failed,   // a device error, no answer, a write that stopped
    Refused,  // restore: nothing sent to it (wrong type, damaged backup data ...)
    Missing,  // the device is not on the site
    Stopped,  // not reached: the operator stopped the operation
    Same,     // compare: the device is as in the backup
    Differs,  // compare: it differs (lines say how)
    New,      // compare: on the site, not in the backup
};

struct SiteDeviceResult
{
    quint32 serial = 0;   // as the backup has it (for a new device: its own)
    quint32 target = 0;   // the device on the site (restore with --map: the replacement)
    quint16 type = 0;
    QString name;
    SiteOutcome outcome = SiteOutcome::Done;
    int records = 0;      // records read (backup) or written (restore)
    int keys = -1;        // keys read or written; -1 when key memories were not part of it
    QString message;      // why it failed or was refused; "" otherwise
    // Restore (also a dry run): what is (would be) sent, one line a step.
    // Compare: the differences, one line each.
    QStringList lines;

    bool ok() const
    {
        return outcome == SiteOutcome::Done || outcome == SiteOutcome::Same;
    }
};

// The word for an outcome in the result tables: "готово", "ошибка" ...
QString outcomeText(SiteOutcome outcome);
// The result cell of a device: the outcome's word, then ": " and the
// message when there is one.
QString resultText(const SiteDeviceResult &result);

class SiteOperation : public QObject
{
    Q_OBJECT
public:
    explicit SiteOperation(const SiteLink &link, QObject *parent = nullptr);
    ~SiteOperation() override;

    const SiteLink &link() const { return m_link; }
    bool isRunning() const { return m_running; }
    // The results of the last run, one per device in the order worked on.
    // They are for showing: the control characters of their names, messages
    // and lines (a name or reason from a backup) are made visible, as in
    // deviceFinished.
    const QList<SiteDeviceResult> &results() const { return m_results; }
    // True when a result is not ok (ok(): done or the same).
    bool anyFailed() const;

    // Finishes the device in hand, then ends the run; the devices not reached
    // are listed with SiteOutcome::Stopped. Does nothing when nothing runs.
    void requestStop();
    bool stopRequested() const { return m_stop; }

signals:
    // A device is taken in hand: index 0..count-1 of the devices of the run.
    void deviceStarted(quint32 serial, int index, int count);
    // ... and done with.
    void deviceFinished(const kesta::ops::SiteDeviceResult &result, int index, int count);
    // A key memory being read or written: keys so far and the maximum.
    void keyProgress(int position, int maximum);
    // The run has ended (its results are in results()).
    void finished();

protected:
    ConfigOperations &config() const { return *m_config; }
    KeyOperations &keyOperations() const { return *m_keys; }
    // A key memory as it reads into the key table: sorted by number, types
    // outside 1..10 read as 1 (what a key file of it holds).
    OpResult<std::vector<keys::KeyEntry>> readKeyMemory(quint32 serial, AccessPoint ap, const QString &name);
    // The device's name in the names file ("" when it has none), as the
    // file was when the run began (or since reloadNames()).
    QString nameOf(quint32 serial) const;
    // Why the names file could not be read whole at that time (damaged,
    // unreadable, not a regular file); the names before the damage are
    // known. nullopt when it was read, or is missing (no names).
    const std::optional<QString> &namesProblem() const { return m_namesProblem; }
    // Reads the names file again (after the run changed it).
    void reloadNames();
    // " ТД#1", " ТД#2" or "" after a word that names a record, mode or memory.
    static QString pointText(AccessPoint ap);

    // For the run of a derived operation: begin() also reads the names file.
    void begin();
    void end();
    void add(const SiteDeviceResult &result, int index, int count);
    // Adds Stopped results for the devices from index on.
    void addStopped(const QList<SiteDeviceResult> &rest, int index, int count);

private:
    SiteLink m_link;
    std::unique_ptr<ConfigOperations> m_config;
    std::unique_ptr<KeyOperations> m_keys;
    bool m_running = false;
    bool m_stop = false;
    QList<SiteDeviceResult> m_results;
    QHash<quint32, QString> m_names; // serial -> the first name the file has for it
    std::optional<QString> m_namesProblem;
};

} // namespace ops
} // namespace kesta

Q_DECLARE_METATYPE(kesta::ops::SiteDeviceResult)
