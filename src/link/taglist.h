#pragma once
// The tag list of a packet as bytes: elements of tag (one byte), length (one
// byte) and value, one after the other. Reading follows the protocol's rules
// for damaged lists: a tag byte 0x00 is filler, a length byte 0x00 is skipped
// (the next byte is the length), and an element cut off by the end of the list
// does not count. Malformed input gives a value (empty, nullopt), never a
// failure. Copies share the bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace kesta {

class TagList
{
public:
    TagList() = default;
    explicit TagList(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }

    // A tag list given as HexText (either case): the bytes up to the first
    // character that is not a hex digit; an odd last digit is dropped.
    static TagList fromHex(QStringView hex);

    const QByteArray &bytes() const { return m_bytes; }
    // The bytes as uppercase HexText.
    QString toHex() const;
    bool isEmpty() const { return m_bytes.isEmpty(); }
    bool operator==(const TagList &other) const = default;

    // Calls visit(tag, value) for each complete element in list order until
    // it returns false. The value views the list's bytes.
    template <typename Visit>
    void forEach(Visit &&visit) const;

    bool contains(quint8 tag) const;
    // Value of the first element with this tag; empty when there is none.
    QByteArray value(quint8 tag) const;
    // Values of all elements with this tag, in list order.
    QList<QByteArray> values(quint8 tag) const;

    // The first element's value as a number, when it has exactly the size
    // the number needs.
    std::optional<quint8> u8(quint8 tag) const;
    std::optional<quint16> u16le(quint8 tag) const;
    std::optional<quint32> u32le(quint8 tag) const;
    // Most significant byte first: the serial of a routing element (0xFD).
    std::optional<quint32> u32be(quint8 tag) const;
    // The result code of an answer: tag 0x04, two bytes least significant
    // first (0: success); nullopt when the element is missing or has another size.
    std::optional<int> result() const;

    // Building a request. A value longer than 255 bytes does not fit an
    // element: append refuses it (false) and leaves the list as it was.
    bool append(quint8 tag, QByteArrayView value);
    void appendU8(quint8 tag, quint8 value);
    void appendU16le(quint8 tag, quint16 value);
    void appendU32le(quint8 tag, quint32 value);
    void appendU32be(quint8 tag, quint32 value);
    // The other list's elements after this one's.
    void append(const TagList &other) { m_bytes.append(other.m_bytes); }

private:
    std::optional<QByteArrayView> find(quint8 tag) const;

    QByteArray m_bytes;
};

template <typename Visit>
void TagList::forEach(Visit &&visit) const
{
    const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData());
    const qsizetype n = m_bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const quint8 tag = p[i++];
        if (tag == 0)
            continue;
        quint8 len = 0;
        while (len == 0 && i < n)
            len = p[i++];
        if (len == 0 || n - i < len)
            return;
        if (!visit(tag, QByteArrayView(p + i, len)))
            return;
        i += len;
    }
}

} // namespace kesta
