/*
 * Builds and reads the byte-level pieces the simulated devices exchange: frames around a payload,
 * tag-length-value elements, fixed-width integers and hex text. parseTags and find decode incoming
 * tag lists, and frame, element and the integer helpers build answers.
 */
#include "simpacket.h"

#include <cctype>

namespace kesta::sim::packet {

QByteArray frame(const QByteArray &payload)
{
    Q_ASSERT(payload.size() <= kMaxPayload);
    QByteArray out;
    out.reserve(payload.size() + 3);
    out.append(kStart);
    // The length byte counts the start, length and end bytes as well: a 252-byte payload gives
    // 255, the most one byte holds.
    out.append(char(payload.size() + 3));
    out.append(payload);
    out.append(kEnd);
    return out;
}

QByteArray element(quint8 tag, const QByteArray &value)
{
    Q_ASSERT(!value.isEmpty() && value.size() <= 255);
    QByteArray out;
    out.reserve(value.size() + 2);
    out.append(char(tag));
    out.append(char(value.size()));
    out.append(value);
    return out;
}

QList<SimTag> parseTags(const QByteArray &tags)
{
    QList<SimTag> out;
    int i = 0;
    while (i < tags.size()) {
        const quint8 tag = quint8(tags[i]);
        // A zero where a tag is expected is skipped one byte at a time.
        if (tag == 0) {
            ++i;
            continue;
        }
        if (i + 1 >= tags.size())
            break;
        const int len = quint8(tags[i + 1]);
        // For 04 02 00 only one value byte remains, so parsing stops and the element is dropped.
        if (i + 2 + len > tags.size())
            break;
        out.append(SimTag{tag, tags.mid(i + 2, len)});
        i += 2 + len;
    }
    return out;
}

// Only the first element with the tag is returned.
std::optional<QByteArray> find(const QList<SimTag> &tags, quint8 tag)
{
    for (const SimTag &t : tags)
        if (t.tag == tag)
            return t.value;
    return std::nullopt;
}

QByteArray be32(quint32 v)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((v >> (24 - 8 * i)) & 0xFF);
    return out;
}

static QByteArray le(quint64 v, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        out[i] = char((v >> (8 * i)) & 0xFF);
    return out;
}

QByteArray le16(quint16 v) { return le(v, 2); }
QByteArray le32(quint32 v) { return le(v, 4); }
QByteArray le64(quint64 v) { return le(v, 8); }

QString toHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

std::optional<QByteArray> fromHex(const QString &text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    // Each character is checked first because QByteArray::fromHex skips invalid characters instead
    // of failing; empty text passes and gives an empty array.
    for (QChar c : text)
        if (!isxdigit(c.toLatin1()))
            return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

QString serialText(quint32 serial)
{
    // Zero-padded on the left, e.g. 0x1A2B gives 00001A2B.
    return QString::number(serial, 16).toUpper().rightJustified(8, u'0');
}

} // namespace kesta::sim::packet
