#pragma once
// Packet codec: the HexText form of packets, frames and tag lists, and the
// small conversions every other part of the program uses on packet values.
// All functions are pure; none touches a port.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace kesta {

namespace detail {
// Digit values of the ASCII characters, -1 for those that are no hex digit.
inline constexpr auto kHexValue = [] {
    std::array<signed char, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[std::size_t(c)] = static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                                     : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                                            : -1);
    return t;
}();
} // namespace detail

// Value of one hex digit (either case), -1 for any other character.
inline int hexdigit(QChar c)
{
    const char16_t u = c.unicode();
    return u < 128 ? detail::kHexValue[u] : -1;
}

// Value (HexText) of the first element with this tag, or "" when there is none.
// withHeader: the packet is a whole frame ("23", length, command, sub-code, tags).
QString tagValueText(quint8 tag, const QString &packet, bool withHeader);
// Values of all elements with this tag, in packet order.
QStringList tagValueTexts(quint8 tag, const QString &packet, bool withHeader);

// The frame of a payload as HexText: "23" + length + payload + "24".
QString frameFromPayload(const QString &payload);
// Each pair of characters as one byte, read as numberFromHex reads digits; an
// odd last character is dropped.
QByteArray bytesFromHex(const QString &hex);
// Bytes as uppercase HexText.
QString hexFromBytes(const QByteArray &bytes);
// The first 16 characters as a signed 64-bit number, most significant digit
// first (sixteen F give -1); a character that is not a hex digit counts as -1.
qint64 numberFromHex(const QString &text);
// The byte pairs in reverse order (an odd text gets a leading "0" first): a
// little-endian value in the order numberFromHex reads.
QString reverseHexBytes(const QString &hex);
// Bytes taken as windows-1251 characters, trailing zero characters removed.
QString cp1251TextFromHex(const QString &hex);

// True when every character is a hex digit (either case).
bool isHexText(const QString &text);

// One byte as two uppercase hex digits.
QString byteText(quint8 value);

// Serial number as exactly eight uppercase hex digits.
QString serialText(quint32 serial);
// Fixed-width little-endian number as HexText (digits = 4, 8 or 16).
QString littleEndianText(quint64 value, int digits);

} // namespace kesta
