#pragma once
// Commands and answers of the configuration exchange, the working mode, the
// access-point count and the signal, as pure functions: commands as HexText,
// answers as tag lists. The operations library builds its operations from these.

#include "accesspoint.h"
#include "taglist.h"

#include <QCoreApplication>
#include <QString>
#include <optional>

namespace kesta::configproto {

inline constexpr int kTimeoutMs = 2000;
inline constexpr int kSignalTimeoutMs = 1000;

// The texts as written (Russian), for what files store; shownText() gives
// one in the interface language, for the operator.
inline constexpr char kTextContext[] = "ConfigProtocol";
inline const QString kNoAnswerText = QString::fromUtf8(QT_TRANSLATE_NOOP("ConfigProtocol", "Команда не выполнена"));
inline const QString kBadAnswerText = QString::fromUtf8(QT_TRANSLATE_NOOP("ConfigProtocol", "Некорректный ответ"));
inline const QString kDeviceErrorText = QString::fromUtf8(QT_TRANSLATE_NOOP("ConfigProtocol", "Ошибка №"));
inline const QString kErrorTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("ConfigProtocol", "Ошибка"));
inline const QString kNoDeviceText = QString::fromUtf8(QT_TRANSLATE_NOOP("ConfigProtocol", "Устройство не выбрано"));
inline const QString kNotApplicableText =
    QString::fromUtf8(QT_TRANSLATE_NOOP("ConfigProtocol", "Операция не применима к выбранному устройству"));
// One of the texts above in the interface language.
QString shownText(const QString &text);
// The device's error code as the operator is told it: "Ошибка №5".
QString deviceErrorText(int code);

// Element header of a record in a write: "0316", "2221" or "23" + length.
QString writeHeaderFor(quint16 type, int recordHexChars);
// The record carried by one such element (header, then exactly the number of
// bytes its length byte names), as the write operation takes it; nullopt for
// anything else.
std::optional<QString> recordOfElement(const QString &element);

// The commands for one access point: the second one's carry its prefix.
QString readCommand(AccessPoint ap);                          // "0101" [+ prefix]
QString writeCommand(AccessPoint ap, const QString &element); // "0201" [+ prefix] + element
QString modeReadCommand(AccessPoint ap);                      // "0E01" [+ prefix]
QString modeSetCommand(AccessPoint ap, int mode);             // "0A01" [+ prefix] + "0701" + mode
QString apSwitchCommand(int points);                         // "0F01210101" / "0F01210102"
QString signalCommand();                                     // "FE01"

// Outcome of one exchange as the operator is told about it.
struct Outcome
{
    enum class Status { Ok, NoAnswer, BadAnswer, DeviceError };
    Status status = Status::Ok;
    int code = 0;   // result code for DeviceError
    QString value;  // the record for a successful read
    bool ok() const { return status == Status::Ok; }
    // "Команда не выполнена", "Некорректный ответ" or "Ошибка №" + code.
    QString message() const;
};

// An empty answer is no answer.
// A read answer for a device of this type: the record of exactly the right
// length (as uppercase HexText), or the failure.
Outcome parseReadAnswer(const TagList &answer, quint16 type);
// A write-type answer: the tag-0x04 result code.
Outcome parseResultAnswer(const TagList &answer);
// The working mode of a mode-read answer: 1-3, or 0 for anything else.
int parseModeAnswer(const TagList &answer);

// Names of the working modes: 1 "Контроль", 2 "Открыто", 3 "Закрыто".
QString modeName(int mode);

} // namespace kesta::configproto
