#pragma once
// The 33-byte configuration record of a reader converter, its HexText form,
// the reader-format table and the item lists and labels of its page.
// Plain data only: no widgets.

#include <QString>
#include <QStringList>
#include <optional>

namespace kesta {

struct ConverterRecord
{
    static constexpr int kBytes = 33;
    static constexpr int kHexChars = 66;
    static constexpr int kSequenceHexChars = 16;
    // Element header of the record in a write: tag 0x22, 33 bytes.
    static inline const QString kElementHeader = QStringLiteral("2221");
    // The standard settings ("Показать стандартные настройки").
    static inline const QString kDefaultHex =
        QStringLiteral("010101420100004001000000000000000000000000000000000000000000000000");

    // Choice fields hold the item position + 1, the byte order its position.
    quint8 direction = 1;   // byte 1
    quint8 sound = 1;       // byte 2, built-in sound indication
    quint8 format = 1;      // byte 3, reader format code (see the format table)
    quint8 length = 66;     // byte 4, total Wiegand length in bits
    quint8 crc = 1;         // byte 5, Wiegand CRC check
    quint8 byteOrder = 0;   // byte 6, 0 direct, 1 reverse
    quint8 shift = 0;       // byte 7, bits to shift right
    quint8 bits = 64;       // byte 8, significant bits after the shift; 0: all that remain
    quint8 output = 1;      // byte 9, keyboard output format
    // Bytes 10-17, 18-25, 26-33: keyboard sequences, 16 hex digits each.
    QString prefix = QStringLiteral("0000000000000000");
    QString separator = QStringLiteral("0000000000000000");
    QString suffix = QStringLiteral("0000000000000000");

    // Reads a record of exactly 66 hex digits; nullopt for anything else.
    static std::optional<ConverterRecord> fromHex(const QString &hex);
    // Bytes 1-9 of a text of 66 hex digits; the keyboard sequences are left
    // at their defaults.
    static ConverterRecord numbersOf(QStringView hex);
    // The 66-character record (keyboard sequences as they are held).
    QString toHex() const;

    bool operator==(const ConverterRecord &) const = default;
};

namespace converter {

// Positions of the reader formats in their list (the reader format list).
enum FormatPosition : int {
    kFormatAuto = 0,
    kFormatFixedCrc = 1,
    kFormatFixedNoCrc = 2,
    kFormatKeypad4 = 3,
    kFormatKeypad8 = 4,
};
// Byte 3 of a record -> list position: 2 -> 2, 4 -> 3, 5 -> 4, 6 -> 1, else 0.
int formatPositionOf(quint8 code);
// List position -> byte 3 as written: 01, 06, 02, 04, 05; 0 for no selection.
quint8 formatCodeOf(int position);
// True for the formats whose length and CRC check the record carries.
inline bool hasFixedLength(int position)
{
    return position == kFormatFixedCrc || position == kFormatFixedNoCrc;
}

inline constexpr int kLengthMin = 24;
inline constexpr int kLengthMax = 66;
inline constexpr int kCrcOn = 0;    // position of "включена"
inline constexpr int kCrcOff = 1;   // position of "отключена"
inline constexpr int kCrcBits = 2;  // CRC allowance when the check is on

} // namespace converter

// Item lists and labels of the converter page, exactly as the page shows them.
namespace converteritems {
QStringList directions();
QStringList soundModes();
QStringList formats();
QStringList crcModes();
QStringList byteOrders();
QStringList outputFormats();

// Labels in record order (byte 1 ... byte 9, prefix, separator, suffix).
QStringList labels();
// Titles of the keyboard sequence editor for the three fields (1 prefix,
// 2 separator, 3 suffix); also the fields' names in messages.
QString sequenceTitle(int tip);
} // namespace converteritems

} // namespace kesta
