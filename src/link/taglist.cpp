/*
 * Implements reading and building of a TagList. Every lookup walks the elements through the
 * header's forEach. find stops at the first element with the tag, while values collects all of
 * them. Number readers accept only a value of exactly the number's size and assemble its bytes in
 * the requested order. The appenders encode numbers into small arrays and pass them through
 * append, which enforces the one-byte length limit.
 */
#include "taglist.h"

#include "hexcodec.h"
#include "protocol.h"

namespace kesta {

namespace {

// Folds bytes into n from the most significant one. For little-endian, i=0 reads the last byte:
// value 34 12 gives 0x12, then 0x1234. A missing element or wrong size gives nullopt.
template <typename Number>
std::optional<Number> numberOf(std::optional<QByteArrayView> v, bool littleEndian)
{
    if (!v || v->size() != qsizetype(sizeof(Number)))
        return std::nullopt;
    quint64 n = 0;
    for (qsizetype i = 0; i < v->size(); ++i) {
        const qsizetype at = littleEndian ? v->size() - 1 - i : i;
        n = (n << 8) | quint8(v->at(at));
    }
    return Number(n);
}

} // namespace

TagList TagList::fromHex(QStringView hex)
{
    // Integer division drops an odd last digit. For example, "ABC" gives one byte.
    QByteArray bytes(hex.size() / 2, Qt::Uninitialized);
    qsizetype n = 0;
    for (; n < bytes.size(); ++n) {
        const int hi = hexdigit(hex[2 * n]);
        const int lo = hexdigit(hex[2 * n + 1]);
        // Stops at the first non-hex pair and truncate keeps only the bytes decoded so far. For
        // example, "0A1G" gives the single byte 0x0A.
        if (hi < 0 || lo < 0)
            break;
        bytes[n] = char(hi * 16 + lo);
    }
    bytes.truncate(n);
    return TagList(std::move(bytes));
}

QString TagList::toHex() const
{
    return QString::fromLatin1(m_bytes.toHex().toUpper());
}

std::optional<QByteArrayView> TagList::find(quint8 tag) const
{
    std::optional<QByteArrayView> found;
    forEach([&](quint8 t, QByteArrayView v) {
        if (t != tag)
            return true;
        found = v;
        // Returning false ends forEach, so the first matching element is the one found.
        return false;
    });
    return found;
}

bool TagList::contains(quint8 tag) const
{
    return find(tag).has_value();
}

QByteArray TagList::value(quint8 tag) const
{
    const std::optional<QByteArrayView> v = find(tag);
    return v ? v->toByteArray() : QByteArray();
}

QList<QByteArray> TagList::values(quint8 tag) const
{
    QList<QByteArray> out;
    forEach([&](quint8 t, QByteArrayView v) {
        if (t == tag)
            out.append(v.toByteArray());
        return true;
    });
    return out;
}

std::optional<quint8> TagList::u8(quint8 tag) const
{
    return numberOf<quint8>(find(tag), true);
}

std::optional<quint16> TagList::u16le(quint8 tag) const
{
    return numberOf<quint16>(find(tag), true);
}

std::optional<quint32> TagList::u32le(quint8 tag) const
{
    return numberOf<quint32>(find(tag), true);
}

std::optional<quint32> TagList::u32be(quint8 tag) const
{
    return numberOf<quint32>(find(tag), false);
}

std::optional<int> TagList::result() const
{
    const std::optional<quint16> code = u16le(proto::tag::Result);
    return code ? std::optional<int>(*code) : std::nullopt;
}

bool TagList::append(quint8 tag, QByteArrayView value)
{
    // The length is stored in one byte, so only 0 to 255 fits. Nothing is appended on refusal.
    if (value.size() > 0xFF)
        return false;
    m_bytes.append(char(tag)).append(char(value.size())).append(value);
    return true;
}

void TagList::appendU8(quint8 tag, quint8 value)
{
    const char v[1] = {char(value)};
    // The return value of append can be ignored here and in the other appenders, because their
    // values of at most 4 bytes always fit.
    append(tag, QByteArrayView(v, 1));
}

void TagList::appendU16le(quint8 tag, quint16 value)
{
    // Least significant byte first: 0x1234 becomes 34 12.
    const char v[2] = {char(value & 0xFF), char(value >> 8)};
    append(tag, QByteArrayView(v, 2));
}

void TagList::appendU32le(quint8 tag, quint32 value)
{
    const char v[4] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF), char(value >> 24)};
    append(tag, QByteArrayView(v, 4));
}

void TagList::appendU32be(quint8 tag, quint32 value)
{
    const char v[4] = {char(value >> 24), char((value >> 16) & 0xFF), char((value >> 8) & 0xFF), char(value & 0xFF)};
    append(tag, QByteArrayView(v, 4));
}

} // namespace kesta
