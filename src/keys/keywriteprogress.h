#pragma once
// How far a key write has got, as the controller acknowledged it, and the
// texts that tell the operator what its memory holds when the write stops
// half-way (the program ended by a signal, the adapter unplugged).

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <optional>

namespace kesta::keys {

// Keys the controller acknowledged, per group of a write.
struct KeyGroupCounts
{
    int systemKeys = 0;
    int systemRadioFobs = 0;
    int ordinaryKeys = 0;
    int radioFobs = 0;
    int total() const { return systemKeys + systemRadioFobs + ordinaryKeys + radioFobs; }
    bool operator==(const KeyGroupCounts &) const = default;
};

struct KeyWriteProgress
{
    bool eraseSent = false; // the erase command went out
    bool erased = false;    // ... and was acknowledged: the old keys are gone
    KeyGroupCounts acknowledged;
    // Keys of the command in hand that the controller has not acknowledged:
    // it may have stored them when the answer never came (0 once it answered).
    int unconfirmed = 0;
};

// "системных ключей - 0, системных радиобрелоков - 0, обычных ключей - 50,
// радиобрелоков - 0"
QString acknowledgedKeysText(const KeyGroupCounts &counts);

// What a write that stops now leaves in the controller: "Запись ключей
// прервана после очистки памяти: …" with the keys acknowledged per group
// (and the unconfirmed ones of the last command) once the erase was
// acknowledged, a warning that the memory may be erased while the erase is
// unanswered, and nullopt before the erase (the memory is untouched).
std::optional<QString> interruptedWriteText(const KeyWriteProgress &progress);

// "Адаптер отключён: " and the port with the adapter's serial.
QString adapterLostText(const QString &portName, quint32 adapterSerial);
// "Порт … закрыт": the program closed the port while the write waited on it.
QString portClosedText(const QString &portName);

// How long a running key write still needs, from the rate at which the
// controller has acknowledged keys so far. The rate is measured from the
// first acknowledged keys on, so that the erase before them (seconds on a
// full memory) does not count, and an estimate is given once a second of
// writing has passed.
class KeyWriteEstimate
{
public:
    // Milliseconds of a steady clock; tests give their own.
    using Clock = std::function<qint64()>;
    static constexpr qint64 kFirstEstimateMs = 1000;

    explicit KeyWriteEstimate(Clock clock = {});

    // A write of `total` keys begins.
    void start(int total);
    // The controller has acknowledged `written` keys in all.
    void update(int written);

    int written() const { return m_written; }
    int total() const { return m_total; }
    // Whole seconds left (rounded up), as of the last update; nullopt before
    // the first estimate.
    std::optional<qint64> secondsLeft() const;
    // "записано 8000 из 15000, осталось ≈ 00:30"; without the time left
    // before the first estimate.
    QString text() const;

private:
    qint64 now() const { return m_clock ? m_clock() : m_timer.elapsed(); }

    Clock m_clock;
    QElapsedTimer m_timer;
    int m_total = 0;
    int m_written = 0;
    std::optional<qint64> m_firstAt; // when the first keys were acknowledged
    int m_firstWritten = 0;          // ... and how many
    qint64 m_lastAt = 0;
};

// A duration as the wait dialog shows it: "MM:SS", or "H:MM:SS" from an hour on.
QString durationText(qint64 seconds);

} // namespace kesta::keys
