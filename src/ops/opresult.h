#pragma once
// What a device operation gives back: its value, or why it failed. Failures
// are values; the caller turns them into a message box and a log line (the
// pages) or a message and an exit code (the command-line tool).

#include <QString>
#include <optional>
#include <variant>

namespace kesta::ops {

enum class Failure {
    NoAnswer,    // nothing sent, or no matching answer in time: "Команда не выполнена"
    BadAnswer,   // an answer without the expected value: "Некорректный ответ"
    DeviceError, // the device answered with a result code other than 0: "Ошибка №N"
    Refused,     // a rule stopped the operation before anything was sent
};

// Why an operation was refused.
enum class Refusal {
    None,
    NotApplicable,        // the operation does not apply to this device
    AccessPointRequired,  // a two-access-point controller: which access point?
    NoSecondAccessPoint,  // access point 2 of a controller without two
    BadRecord,            // a record of the wrong length, or not HexText
    RecordRule,           // the record's own rule (a turnstile in two-access-point mode)
    InvalidName,          // a device name that can't be stored
    NamesFileDamaged,     // writing the names file now would lose names
    NamesFileNotWritten,  // the names file could not be replaced
    NoDevice,             // no device was chosen
    KeyTable,             // the key table does not fit the key memory, or holds a key it can't take
    Busy,                 // another key-memory read or write is running
    BadCommand,           // a typed raw command that is empty, odd-length or not hex digits
    BackupFolder,         // a site backup folder that exists already, can't be written or can't be read
    Ending,               // the program is ending: nothing new is started
};

struct OpError
{
    Failure failure = Failure::NoAnswer;
    int code = 0;                      // DeviceError: the device's result code
    Refusal refusal = Refusal::None;   // Refused: why
    QString message;                   // what the operator is told: always for Refused; for
                                       // other failures when the standard text says too little
    QString detail;                    // Refused: the reason behind it, for the log ("" when none)

    static OpError noAnswer() { return make(Failure::NoAnswer); }
    static OpError badAnswer() { return make(Failure::BadAnswer); }
    static OpError deviceError(int code)
    {
        OpError e = make(Failure::DeviceError);
        e.code = code;
        return e;
    }
    static OpError refused(Refusal why, QString message, QString detail = {})
    {
        OpError e = make(Failure::Refused);
        e.refusal = why;
        e.message = std::move(message);
        e.detail = std::move(detail);
        return e;
    }

private:
    static OpError make(Failure f)
    {
        OpError e;
        e.failure = f;
        return e;
    }
};

// The text of a failure: its own message when it has one (every refusal
// does), else the standard "Команда не выполнена", "Некорректный ответ" or
// "Ошибка №" and the code.
QString errorText(const OpError &e);

// The standard texts asked before an operation.
QString noDeviceText();      // "Устройство не выбрано"
QString notApplicableText(); // "Операция не применима к выбранному устройству"

template <class T>
class OpResult
{
public:
    OpResult(T value)
        : m_v(std::move(value))
    {
    }
    OpResult(OpError error)
        : m_v(std::move(error))
    {
    }
    bool ok() const { return m_v.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T &value() const { return std::get<0>(m_v); }
    const T &operator*() const { return value(); }
    const T *operator->() const { return &value(); }
    const OpError &error() const { return std::get<1>(m_v); }

private:
    std::variant<T, OpError> m_v;
};

template <>
class OpResult<void>
{
public:
    OpResult() = default;
    OpResult(OpError error)
        : m_error(std::move(error))
    {
    }
    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }
    const OpError &error() const { return *m_error; }

private:
    std::optional<OpError> m_error;
};

using OpStatus = OpResult<void>;

} // namespace kesta::ops
