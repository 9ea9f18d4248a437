/*
 * Packets are held here as strings of hex digit pairs. walkTags reads one as tag, length, value
 * elements, skipping the eight-character head of start byte, length, command and sub-code when
 * withHeader is set. tagValueText stops at the first match, while tagValueTexts collects every
 * match. The remaining functions convert between this text, bytes, numbers and windows-1251 text.
 */
#include "hexcodec.h"

#include "cp1251.h"

#include <algorithm>

namespace kesta {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Byte at character position pos (two characters), read like numberFromHex does.
inline int byteAt(const QChar *text, qsizetype size, qsizetype pos)
{
    const int hi = hexdigit(text[pos]);
    const int lo = pos + 1 < size ? hexdigit(text[pos + 1]) : 0;
    // A missing last digit reads as 0, so a text ending in "A" gives 0xA0 there.
    return (hi * 16 + lo) & 0xFF;
}

// One pass over the packet; sink gets the value of each complete element
// with the wanted tag and says whether to go on.
template <typename Sink>
void walkTags(quint8 wanted, const QString &packet, bool withHeader, Sink &&sink)
{
    int tag = 0;
    int len = 0;
    int counter = 0;
    qsizetype valueStart = 0;
    const QChar *text = packet.constData();
    const qsizetype size = packet.size();
    for (qsizetype pos = withHeader ? 8 : 0; pos < size; pos += 2) {
        const int b = byteAt(text, size, pos);
        // A zero tag byte or zero length byte leaves the state as it was, so the next byte is read
        // as tag or length again. No element has an empty value, and an element cut off by the end
        // of the text is never reported.
        if (tag == 0) {
            tag = b;
            len = 0;
        } else if (len == 0) {
            len = b;
            counter = 0;
            valueStart = pos + 2;
        } else if (++counter == len) {
            // The last digit may be missing (an odd length): the value ends with the text.
            const qsizetype n = std::min<qsizetype>(qsizetype(len) * 2, size - valueStart);
            // Example without header: "0102abcd" gives tag 01 and length 2, with the value
            // starting at 4. The second value byte completes it, and "ABCD" goes to the sink.
            if (tag == wanted && !sink(QStringView(text + valueStart, n).toString().toUpper()))
                return;
            tag = 0;
        }
    }
}

} // namespace

QString tagValueText(quint8 tag, const QString &packet, bool withHeader)
{
    QString result;
    walkTags(tag, packet, withHeader, [&](QString v) {
        result = std::move(v);
        return false;
    });
    return result;
}

QStringList tagValueTexts(quint8 tag, const QString &packet, bool withHeader)
{
    QStringList result;
    walkTags(tag, packet, withHeader, [&](QString v) {
        result.append(std::move(v));
        return true;
    });
    return result;
}

QString frameFromPayload(const QString &payload)
{
    // The length counts payload bytes plus three, keeping the low eight bits. For example, payload
    // "0102" gives 5 and "23050102" followed by "24".
    const int len = int(payload.size() / 2 + 3) & 0xFF;
    QString out;
    out.reserve(payload.size() + 6);
    out += QLatin1String("23");
    out += QLatin1Char(kDigits[len >> 4]);
    out += QLatin1Char(kDigits[len & 15]);
    out += payload;
    out += QLatin1String("24");
    return out;
}

QByteArray bytesFromHex(const QString &hex)
{
    // Each pair read as numberFromHex reads it (a non-hex character counts as -1).
    QByteArray out(hex.size() / 2, Qt::Uninitialized);
    const QChar *s = hex.constData();
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char((hexdigit(s[2 * i]) * 16 + hexdigit(s[2 * i + 1])) & 0xFF);
    return out;
}

QString hexFromBytes(const QByteArray &bytes)
{
    QString out(bytes.size() * 2, Qt::Uninitialized);
    QChar *d = out.data();
    for (char c : bytes) {
        const auto b = quint8(c);
        *d++ = QLatin1Char(kDigits[b >> 4]);
        *d++ = QLatin1Char(kDigits[b & 15]);
    }
    return out;
}

qint64 numberFromHex(const QString &text)
{
    quint64 result = 0; // unsigned arithmetic; wraps exactly like signed 64-bit
    const qsizetype n = std::min<qsizetype>(text.size(), 16);
    for (qsizetype i = 0; i < n; ++i)
        result = result * 16 + quint64(qint64(hexdigit(text.at(i))));
    return qint64(result);
}

QString reverseHexBytes(const QString &hex)
{
    // Example: "ABC" becomes "0ABC", and its pairs reversed give "BC0A".
    const QString src = (hex.size() % 2) ? QLatin1Char('0') + hex : hex;
    QString out;
    out.reserve(src.size());
    for (qsizetype i = src.size() - 2; i >= 0; i -= 2)
        out += src.mid(i, 2);
    return out;
}

QString cp1251TextFromHex(const QString &hex)
{
    QString s = cp1251::decode(bytesFromHex(hex));
    // Only zeros at the end are removed; a zero inside the text stays.
    while (!s.isEmpty() && s.back() == QChar(0))
        s.chop(1);
    return s;
}

bool isHexText(const QString &text)
{
    for (QChar c : text)
        if (hexdigit(c) < 0)
            return false;
    return true;
}

QString byteText(quint8 value)
{
    const QChar out[2] = {QLatin1Char(kDigits[value >> 4]), QLatin1Char(kDigits[value & 15])};
    return QString(out, 2);
}

QString serialText(quint32 serial)
{
    QString out(8, Qt::Uninitialized);
    // Digits are filled from the right for all eight places, so 0x1F gives "0000001F".
    for (int i = 7; i >= 0; --i, serial >>= 4)
        out[i] = QLatin1Char(kDigits[serial & 15]);
    return out;
}

QString littleEndianText(quint64 value, int digits)
{
    // arg pads to the width but never shortens, so right() drops higher digits. With 4 digits,
    // 0x12345 gives "2345" and then "4523".
    QString be = QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper().right(digits);
    return reverseHexBytes(be);
}

} // namespace kesta
