#include "eventdecoder.h"

#include "eventtext.h"
#include "hexcodec.h"
#include "protocol.h"

#include <QDate>

namespace kesta {

namespace {

const QString kPoint2Suffix = QStringLiteral(" ТД2");

} // namespace

EventDecoder::EventDecoder(NameLookup names)
    : m_names(std::move(names))
{
}

EventDecoder::Fields EventDecoder::readFields(const QString &tagList)
{
    // Mirrors the tag reader: a tag byte 0 is filler, a length byte 0 is
    // skipped, an element cut off by the end of the text does not count, and
    // only the first complete element of each tag is taken.
    Fields f;
    bool have05 = false, have02 = false, haveFD = false, have20 = false, haveFF = false;
    const char16_t *s = reinterpret_cast<const char16_t *>(tagList.constData());
    const qsizetype size = tagList.size();
    int tag = 0, len = 0, counter = 0;
    qsizetype valueStart = 0;
    for (qsizetype pos = 0; pos < size; pos += 2) {
        const int hi = hexdigit(s[pos]);
        const int lo = pos + 1 < size ? hexdigit(s[pos + 1]) : 0;
        const int b = (hi * 16 + lo) & 0xFF;
        if (tag == 0) {
            tag = b;
            len = 0;
        } else if (len == 0) {
            len = b;
            counter = 0;
            valueStart = pos + 2;
        } else if (++counter == len) {
            QString *slot = nullptr;
            switch (tag) {
            case proto::tag::EventCode: if (!have05) { have05 = true; slot = &f.code; } break;
            case proto::tag::Number: if (!have02) { have02 = true; slot = &f.key; } break;
            case proto::tag::Route: if (!haveFD) { haveFD = true; slot = &f.serial; } break;
            case proto::tag::AccessPoint: if (!have20) { have20 = true; slot = &f.point; } break;
            case proto::tag::TypeOrData: if (!haveFF) { haveFF = true; slot = &f.type; } break;
            default: break;
            }
            if (slot)
                *slot = tagList.mid(valueStart, qsizetype(len) * 2).toUpper();
            tag = 0;
        }
    }
    return f;
}

qint64 EventDecoder::stampOf(const QDateTime &arrival)
{
    const QDateTime local = arrival.toLocalTime();
    return local.date().toJulianDay() * 86400 + local.time().msecsSinceStartOfDay() / 1000;
}

void EventDecoder::writeTime(qint64 stamp, char16_t *out)
{
    qint64 day = stamp / 86400;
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

quint64 EventDecoder::keyNumber(const QString &keyHex)
{
    return quint64(hextoint(reversehex(keyHex)));
}

qint64 EventDecoder::typeCode(const QString &typeHex)
{
    return hextoint(reversehex(typeHex));
}

DecodedEvent EventDecoder::decode(const QString &tagList, const QDateTime &arrival) const
{
    const Fields f = readFields(tagList);
    DecodedEvent ev;
    ev.stamp = stampOf(arrival);
    ev.controller = m_names ? m_names(f.serial) : f.serial;
    if (f.point == QLatin1String("02"))
        ev.controller += kPoint2Suffix;
    const int number = int(hextoint(f.code.mid(0, 2)));
    const int cls = int(hextoint(f.code.mid(2, 2)));
    ev.text = eventtext(number, cls, typeCode(f.type) == kVehicleType);
    ev.key = keyNumber(f.key);
    return ev;
}

} // namespace kesta
