#pragma once
// How far a key write has got, as the controller acknowledged it, and the
// texts that tell the operator what its memory holds when the write stops
// half-way (the program ended by a signal, the adapter unplugged).

#include <QString>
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

} // namespace kesta::keys
