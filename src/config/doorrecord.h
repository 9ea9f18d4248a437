#pragma once
// The 22-byte configuration record of a door controller (one per access
// point), its HexText form and the item lists of its choice fields.
// Plain data only: no widgets.

#include "protocol.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <optional>

namespace kesta {

struct DoorRecord
{
    static constexpr int kBytes = proto::DoorRecordBytes;
    static constexpr int kHexChars = 2 * kBytes;
    // Text of the record the "Показать стандартные настройки" links load.
    static const QString kDefaultHex;

    // Choice fields hold the item position + 1 (0: no selection).
    quint8 lock = 2;          // byte 1
    quint8 sound = 1;         // byte 2, built-in sound indication
    quint8 extSound = 3;      // byte 3
    quint8 reader = 1;        // byte 4
    quint8 wiegandLen = 26;   // byte 5, bits including CRC
    quint8 crc = 1;           // byte 6
    quint8 reed = 3;          // byte 7
    quint8 exitButton = 1;    // byte 8
    quint8 extLight = 2;      // byte 9
    quint8 fireInput = 3;     // byte 10
    quint8 autoAdd = 1;       // byte 11
    quint8 orientation = 1;   // byte 12
    quint32 pulse = 10;       // bytes 13-16, tenths of a second, LE
    quint32 closeWait = 30;   // bytes 17-20, tenths of a second, LE
    quint8 keySize = 2;       // byte 21
    // Byte 22; absent when the record was shorter than 44 characters.
    std::optional<quint8> fireGroup = quint8(0);

    // Reads a record of 42 or 44 hex characters (byte 22 is optional);
    // nullopt for any other length or a character that is not a hex digit.
    static std::optional<DoorRecord> fromHex(const QString &hex);
    // The 44-character record (byte 22 as 00 when absent).
    QString toHex() const;

    bool operator==(const DoorRecord &) const = default;
};

// Limits of the numeric fields as the pages offer them.
inline constexpr int kWiegandMin = 26;
inline constexpr int kWiegandMax = 66;
inline constexpr int kTenthsMax = 6000; // 600.0 s
inline constexpr int kFireGroupMax = 255;

// Operator text of a time in seconds ("2.3", "2,3", "600") as tenths of a
// second, truncated after the first decimal; computed on the decimal digits,
// so 2.3 is 23. nullopt for anything that is not a non-negative decimal.
std::optional<quint32> parseTenths(const QString &text);
// Tenths as seconds text with one decimal, e.g. 23 -> "2.3" (separator given).
QString formatTenths(quint32 tenths, QChar separator = QLatin1Char('.'));

// Item lists of the door pages, exactly as the lists show them.
namespace dooritems {
QStringList lockTypes();
QStringList soundModes();
QStringList readerModes();
QStringList crcModes();
QStringList contactModes();
QStringList lightModes();
QStringList autoAddModes();
QStringList orientations();
QStringList keySizes();
QStringList undefinedOrientation();
QStringList indicationKinds();
QStringList soundDetails();
QStringList lightDetails();
} // namespace dooritems

// Texts of the door pages that the pages, their rules and the record
// description share. Labels in record order.
namespace doorlabels {
inline QString lock() { return QCoreApplication::translate("DoorLabels", "Тип замка:"); }
inline QString sound() { return QCoreApplication::translate("DoorLabels", "Звуковая индикация встроенная:"); }
inline QString extSound() { return QCoreApplication::translate("DoorLabels", "Звуковая индикация внешняя:"); }
inline QString reader() { return QCoreApplication::translate("DoorLabels", "Режим считывателя:"); }
inline QString wiegandLength() { return QCoreApplication::translate("DoorLabels", "Длина Wiegand с учетом CRC:"); }
inline QString crc() { return QCoreApplication::translate("DoorLabels", "Проверка Wiegand CRC:"); }
inline QString reed() { return QCoreApplication::translate("DoorLabels", "Режим работы геркона:"); }
inline QString exitButton() { return QCoreApplication::translate("DoorLabels", "Режим работы внешней кнопки:"); }
inline QString extLight() { return QCoreApplication::translate("DoorLabels", "Световая индикация внешняя:"); }
inline QString fireInput() { return QCoreApplication::translate("DoorLabels", "Режим работы пожарного входа:"); }
inline QString autoAdd() { return QCoreApplication::translate("DoorLabels", "Режим автодобавления ключей:"); }
inline QString orientation() { return QCoreApplication::translate("DoorLabels", "Ориентация считывателей:"); }
inline QString pulse() { return QCoreApplication::translate("DoorLabels", "Длина управляющего импульса:"); }
inline QString closeWait() { return QCoreApplication::translate("DoorLabels", "Время ожидание закрытия:"); }
inline QString keySize() { return QCoreApplication::translate("DoorLabels", "Размер ключа:"); }
inline QString fireGroup() { return QCoreApplication::translate("DoorLabels", "Номер группы пожарной тревоги:"); }
// Unit of the two times.
inline QString seconds() { return QCoreApplication::translate("DoorLabels", "секунды"); }
// The working-mode button of a controller with two access points (both
// pages) and of one without.
inline QString accessPointMode()
{
    return QCoreApplication::translate("DoorLabels", "Изменить режим работы точки доступа");
}
inline QString controllerMode()
{
    return QCoreApplication::translate("DoorLabels", "Изменить режим работы контроллера");
}
// In place of the fire-alarm input on the page of access point 2.
inline QString fireInputOfAp1() { return QCoreApplication::translate("DoorLabels", "см. настройки точки доступа №1"); }
// Labels of bytes 3 and 9 when sound and light share one output; outputs:
// "OUT3", "OUT4" or "OUT3/OUT4".
QString sharedSound(const QString &outputs); // "Индикация внешняя (OUT3):"
QString sharedLight(const QString &outputs); // "Режим внешней индикации (OUT3):"
} // namespace doorlabels

} // namespace kesta
