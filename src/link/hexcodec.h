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
// with_header: the packet is a whole frame ("23", length, command, sub-code, tags).
QString gettagvalue(quint8 tag, const QString &packet, bool with_header);
// Values of all elements with this tag, in packet order.
QStringList gettagvaluearray(quint8 tag, const QString &packet, bool with_header);

// "23" + length + payload + "24".
QString makeframe(const QString &payload);
QByteArray hextobytes(const QString &hex);
QString bytestohex(const QByteArray &bytes);
qint64 hextoint(const QString &text);
QString reversehex(const QString &hex);
quint8 bitstobyte(const QString &bits);
QString bytetobits(quint8 value);
// Bytes taken as windows-1251 characters, trailing zero characters removed.
QString hextoansi(const QString &hex);

// True when every character is a hex digit (either case).
bool ishextext(const QString &text);

// One byte as two uppercase hex digits.
QString bytehex(quint8 value);

// Serial number as exactly eight uppercase hex digits.
QString serialhex(quint32 serial);
// Fixed-width little-endian number as HexText (digits = 4, 8 or 16).
QString lehex(quint64 value, int digits);

} // namespace kesta
