#pragma once
// Turns the tag list of one event frame and its time of arrival into the
// four texts of an events-table row: when, which controller, what, which key.
// Keeps no state besides the name lookup.

#include "decodedevent.h"
#include "taglist.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace kesta {

class EventDecoder
{
public:
    // The operator's name for a serial given as HexText (the serial text
    // itself when it has none), e.g. DeviceTreeModel::nameOrSerialText.
    using NameLookup = std::function<QString(const QString &serialHex)>;

    // The elements of an event that decoding reads; each is the value of
    // the first complete element with its tag, empty when absent.
    struct Fields
    {
        QByteArray code;   // 0x05
        QByteArray key;    // 0x02
        QByteArray serial; // 0xFD
        QByteArray point;  // 0x20
        QByteArray type;   // 0xFF
    };

    explicit EventDecoder(NameLookup names = {});
    void setNameLookup(NameLookup names) { m_names = std::move(names); }

    DecodedEvent decode(const TagList &tags, const QDateTime &arrival) const;

    // One pass over the tag list; the same values TagList::value gives per tag.
    static Fields readFields(const TagList &tags);

    static qint64 stampOf(const QDateTime &arrival);
    // "yyyy.MM.dd HH:mm:ss".
    static QString timeText(qint64 stamp);
    // Writes the 19 characters of timeText into out.
    static void writeTime(qint64 stamp, char16_t *out);
    // Tag 0x02: least significant byte first, unsigned; of a value longer
    // than eight bytes the last eight count.
    static quint64 keyNumber(QByteArrayView key);
    static QString keyText(quint64 key) { return QString::number(key); }
    // Device type from tag 0xFF (least significant byte first).
    static qint64 typeCode(QByteArrayView type) { return qint64(keyNumber(type)); }

private:
    NameLookup m_names;
};

} // namespace kesta
