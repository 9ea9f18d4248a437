#pragma once
// The key memories this program is writing past their erase right now, and
// the request to let them finish and start nothing after them.
//
// Once its erase has gone out, a key write is best not cut short: the
// controller has lost its old keys and holds only what was written since.
// So a program that is asked to end (a signal) while such a write runs lets
// it run to its end and ends afterwards, and nothing that would come after
// it (the next key memory, a working mode, a name, the next device) is
// started. KeyMemoryTransfer::write holds a Hold from the moment it sends
// the erase until it returns, and does not begin while finishing() is set;
// an operation that has more to do after a write asks finishing() before
// it goes on.
//
//   KeyWritesInHand &inHand = KeyWritesInHand::instance();
//   if (inHand.any()) { inHand.requestFinish(); ... end when allEnded() comes }
//
// One for the whole program (every link of it): the request is the
// program's end, not one operation's.

#include "accesspoint.h"
#include "keywriteprogress.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace kesta::ops {

// One key memory being written past its erase.
struct KeyMemoryInHand
{
    quint32 serial = 0;
    AccessPoint ap = AccessPoint::Whole;
    QString deviceName;                              // as the write's log lines name it
    const keys::KeyWriteProgress *progress = nullptr; // how far it has got
};

class KeyWritesInHand : public QObject
{
    Q_OBJECT
public:
    static KeyWritesInHand &instance();

    // The writes past their erase now, in the order they got there.
    QList<KeyMemoryInHand> writes() const;
    bool any() const { return !m_writes.empty(); }

    // Lets the writes in hand run to their end and keeps anything new from
    // starting.
    void requestFinish() { m_finishing = true; }
    bool finishing() const { return m_finishing; }
    // Takes the request back (a program that carries on after all; tests).
    void clearFinish() { m_finishing = false; }

    // What the controllers hold if the writes in hand stop now
    // (keys::interruptedWriteText of each, a line each); nullopt when none runs.
    std::optional<QString> interruptedText() const;

    // What the operator is told when a write is let finish: "Запись ключей
    // в контроллер "NAME" - ТД#2 будет дописана; повторный сигнал прервёт
    // запись".
    static QString finishNotice(const KeyMemoryInHand &write);

    // Marks one write as past its erase while it lives.
    class Hold
    {
    public:
        explicit Hold(const KeyMemoryInHand &write);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        quint64 m_id;
    };

signals:
    // The last write in hand has ended (emitted as its Hold goes).
    void allEnded();

private:
    KeyWritesInHand() = default;

    std::vector<std::pair<quint64, KeyMemoryInHand>> m_writes;
    quint64 m_nextId = 0;
    bool m_finishing = false;
};

} // namespace kesta::ops
