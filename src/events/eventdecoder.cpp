/*
 * Decodes one event frame's tag list into a DecodedEvent. readFields collects the first value of
 * each tag that matters. stampOf turns the arrival time into local whole seconds, and writeTime or
 * timeText formats those seconds back. keyNumber reads the key bytes as an unsigned number. decode
 * combines these with the optional name lookup and eventtext.
 */
#include "eventdecoder.h"

#include "eventtext.h"
#include "hexcodec.h"
#include "protocol.h"

#include <QDate>

#include <algorithm>

namespace kesta {

EventDecoder::EventDecoder(NameLookup names)
    : m_names(std::move(names))
{
}

EventDecoder::Fields EventDecoder::readFields(const TagList &tags)
{
    Fields f;
    // One flag per tag makes a later element with the same tag leave the first value in place.
    bool have05 = false, have02 = false, haveFD = false, have20 = false, haveFF = false;
    tags.forEach([&](quint8 tag, QByteArrayView value) {
        QByteArray *slot = nullptr;
        switch (tag) {
        case proto::tag::EventCode: if (!have05) { have05 = true; slot = &f.code; } break;
        case proto::tag::Number: if (!have02) { have02 = true; slot = &f.key; } break;
        case proto::tag::Route: if (!haveFD) { haveFD = true; slot = &f.serial; } break;
        case proto::tag::AccessPoint: if (!have20) { have20 = true; slot = &f.point; } break;
        case proto::tag::TypeOrData: if (!haveFF) { haveFF = true; slot = &f.type; } break;
        default: break;
        }
        if (slot)
            *slot = value.toByteArray();
        return true;
    });
    return f;
}

qint64 EventDecoder::stampOf(const QDateTime &arrival)
{
    const QDateTime local = arrival.toLocalTime();
    // Milliseconds are truncated to whole seconds. Because the stamp counts Julian days, stamps
    // from different days still sort in time order.
    return local.date().toJulianDay() * 86400 + local.time().msecsSinceStartOfDay() / 1000;
}

void EventDecoder::writeTime(qint64 stamp, char16_t *out)
{
    qint64 day = stamp / 86400;
    // A negative stamp gives a negative remainder. It is moved into 0..86399 and the day is
    // lowered by one, so -1 becomes 23:59:59 of the previous day.
    qint64 secs = stamp % 86400;
    if (secs < 0) {
        secs += 86400;
        --day;
    }
    int y = 0, m = 0, d = 0;
    QDate::fromJulianDay(day).getDate(&y, &m, &d);
    const auto two = [&](int v, int at) {
        out[at] = char16_t('0' + v / 10 % 10);
        out[at + 1] = char16_t('0' + v % 10);
    };
    // The year is clamped to four digits so the text is always 19 characters. For 10:42:05, secs
    // is 38525, which gives hour 38525/3600 = 10, minute 642 % 60 = 42 and second 5.
    const int yy = std::clamp(y, 0, 9999);
    out[0] = char16_t('0' + yy / 1000);
    out[1] = char16_t('0' + yy / 100 % 10);
    two(yy % 100, 2);
    out[4] = '.';
    two(m, 5);
    out[7] = '.';
    two(d, 8);
    out[10] = ' ';
    two(int(secs / 3600), 11);
    out[13] = ':';
    two(int(secs / 60 % 60), 14);
    out[16] = ':';
    two(int(secs % 60), 17);
}

QString EventDecoder::timeText(qint64 stamp)
{
    QString s(19, Qt::Uninitialized);
    writeTime(stamp, reinterpret_cast<char16_t *>(s.data()));
    return s;
}

quint64 EventDecoder::keyNumber(QByteArrayView key)
{
    quint64 n = 0;
    // The loop walks from the last byte down, so the last byte ends up most significant: bytes 01
    // 02 give 0x0201 = 513. At most the last eight bytes are read, so nothing overflows 64 bits.
    for (qsizetype i = key.size() - 1; i >= std::max<qsizetype>(0, key.size() - 8); --i)
        n = n << 8 | quint8(key[i]);
    return n;
}

DecodedEvent EventDecoder::decode(const TagList &tags, const QDateTime &arrival) const
{
    const Fields f = readFields(tags);
    DecodedEvent ev;
    ev.stamp = stampOf(arrival);
    const QString serial = hexFromBytes(f.serial);
    // Without a lookup the controller is shown as its serial in hex.
    ev.controller = m_names ? m_names(serial) : serial;
    // The suffix is added only when the access point value is exactly the single byte 0x02.
    if (f.point == QByteArrayView("\x02", 1))
        ev.controller += point2Suffix();
    // The first code byte is the event number and the second is its class; either one missing
    // counts as 0, which eventtext turns into the unknown-event text.
    const int number = f.code.size() > 0 ? quint8(f.code[0]) : 0;
    const int cls = f.code.size() > 1 ? quint8(f.code[1]) : 0;
    ev.text = eventtext(number, cls, typeCode(f.type) == kVehicleType);
    ev.key = keyNumber(f.key);
    return ev;
}

} // namespace kesta
