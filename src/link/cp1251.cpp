/*
 * Converts between UTF-16 text and windows-1251 bytes, one byte per UTF-16 unit. ASCII passes
 * through unchanged and the Cyrillic block is found by arithmetic. The other 64 high bytes go
 * through the kHigh table, which encoding searches linearly.
 */
#include "cp1251.h"

#include <array>

namespace kesta::cp1251 {

namespace {

// Unicode code points of windows-1251 bytes 0x80..0xBF; 0xC0..0xFF are
// U+0410..U+044F (А..я). 0x98 is unassigned and kept as U+0098.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// The byte of a UTF-16 unit, or -1 when windows-1251 has none for it (a
// surrogate never has one).
int encodeOne(char16_t c)
{
    if (c < 0x80)
        return c;
    // Example: U+0411 gives 0xC0 + 1 = 0xC1.
    if (c >= 0x0410 && c <= 0x044F)
        return 0xC0 + (c - 0x0410);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return int(0x80 + i);
    return -1;
}

char16_t decodeOne(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b >= 0xC0)
        return char16_t(0x0410 + (b - 0xC0));
    return kHigh[b - 0x80];
}

} // namespace

void append(QByteArray &out, QStringView text)
{
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // The pair's low half is skipped, and the high half, which has no byte, yields the single
        // "?".
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
            ++i;
        const int b = encodeOne(c);
        out += b < 0 ? '?' : char(b);
    }
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    append(out, text);
    return out;
}

std::optional<QByteArray> encodeExact(QStringView text)
{
    // The buffer is sized up front because each UTF-16 unit gives exactly one byte; any surrogate
    // fails the whole text.
    QByteArray out(text.size(), Qt::Uninitialized);
    const char16_t *s = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = encodeOne(s[i]);
        if (b < 0)
            return std::nullopt;
        out[i] = char(b);
    }
    return out;
}

void appendDecoded(QString &out, QByteArrayView bytes)
{
    const qsizetype start = out.size();
    // The string is grown first and the new units are written straight into its buffer; since each
    // byte gives one unit, the sizes match.
    out.resize(start + bytes.size());
    char16_t *d = reinterpret_cast<char16_t *>(out.data()) + start;
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = decodeOne(s[i]);
}

QString decode(QByteArrayView bytes)
{
    QString out;
    appendDecoded(out, bytes);
    return out;
}

} // namespace kesta::cp1251
