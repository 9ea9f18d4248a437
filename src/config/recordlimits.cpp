/*
 * Tables of the allowed values for door and radio record bytes, and a checker that walks such a
 * table over raw bytes. Each table entry gives a field's first byte, its width, its label and
 * either an inclusive range or the line-code set. checkFieldLimits reads each field little-endian
 * and reports the first field that breaks its rule. The door and radio check functions turn the
 * hex text into bytes, pick the table and run the checker. Labels come from the translated page
 * labels at the time of each call.
 */
#include "recordlimits.h"

#include "doorrecord.h"
#include "hexcodec.h"
#include "radiorecord.h"

#include <QCoreApplication>
#include <QStringBuilder>

namespace kesta {

namespace {

using Kind = FieldLimit::Kind;

QString withoutColon(const QString &label)
{
    // Labels are stored without their colon so that fieldName can quote them in its message.
    return label.endsWith(QLatin1Char(':')) ? label.chopped(1) : label;
}

quint32 valueAt(const QByteArray &bytes, const FieldLimit &f)
{
    // The value is read little-endian: the loop starts at the field's last byte and shifts earlier
    // bytes in below it. Bytes 0A 00 00 00 give 10.
    quint32 v = 0;
    for (int i = f.width - 1; i >= 0; --i)
        v = v << 8 | quint8(bytes.at(f.first - 1 + i));
    return v;
}

QString numberText(quint32 v, Kind kind)
{
    // A tenths value is shown raw and then, in brackets, as seconds with a decimal comma.
    if (kind != Kind::Tenths)
        return QString::number(v);
    return QCoreApplication::translate("RecordLimits", "%1 (%2 с)").arg(v).arg(formatTenths(v, QLatin1Char(',')));
}

// A list byte: the code of one of its items (item position + 1).
FieldLimit list(int byte, const QString &label, const QStringList &items)
{
    // Codes start at 1, so 0 is refused. A list of three items allows 1 to 3.
    return {byte, 1, withoutColon(label), 1, quint32(items.size()), Kind::Number};
}

FieldLimit tenths(int first, const QString &label)
{
    return {first, 4, withoutColon(label), 0, quint32(kTenthsMax), Kind::Tenths};
}

QByteArray recordBytes(const QString &hex)
{
    // An odd length or a non-hex character gives no bytes, and each check then lets the text
    // through unchecked.
    if (hex.size() % 2 != 0 || !isHexText(hex))
        return {};
    return bytesFromHex(hex);
}

} // namespace

QString fieldName(const FieldLimit &f)
{
    // One byte is named by its number and a wider field by its range: first 13 with width 4 gives
    // 13-16.
    return f.width == 1 ? QCoreApplication::translate("RecordLimits", "Байт %1 (\"%2\")").arg(f.first).arg(f.label)
                        : QCoreApplication::translate("RecordLimits", "Байты %1-%2 (\"%3\")")
                              .arg(f.first)
                              .arg(f.first + f.width - 1)
                              .arg(f.label);
}

std::optional<QString> checkFieldLimits(const QByteArray &bytes, const QList<FieldLimit> &limits)
{
    for (const FieldLimit &f : limits) {
        // A field that runs past the end is skipped, so a short radio record is checked without
        // byte 40.
        if (f.first - 1 + f.width > bytes.size())
            continue;
        const quint32 v = valueAt(bytes, f);
        // Code fields ignore min and max; only isLineCode decides whether the value is allowed.
        if (f.kind == Kind::Codes) {
            if (radio::isLineCode(quint8(v)))
                continue;
            return QCoreApplication::translate("RecordLimits",
                                               "%1: значение %2 не является кодом линии (допустимы 01-05, 21-25, "
                                               "81-88, FF).")
                .arg(fieldName(f), byteText(quint8(v)));
        }
        // Both bounds are inclusive, and the first broken field ends the check.
        if (v >= f.min && v <= f.max)
            continue;
        return QCoreApplication::translate("RecordLimits", "%1: значение %2 вне пределов от %3 до %4.")
            .arg(fieldName(f), numberText(v, f.kind), numberText(f.min, f.kind), numberText(f.max, f.kind));
    }
    return std::nullopt;
}

namespace door {

QList<FieldLimit> recordLimits()
{
    using namespace dooritems;
    // Built at each call: the labels are in the interface language.
    const QList<FieldLimit> limits{
        list(1, doorlabels::lock(), lockTypes()),
        list(2, doorlabels::sound(), soundModes()),
        list(3, doorlabels::extSound(), soundModes()),
        list(4, doorlabels::reader(), readerModes()),
        {5, 1, withoutColon(doorlabels::wiegandLength()), quint32(kWiegandMin), quint32(kWiegandMax), Kind::Number},
        list(6, doorlabels::crc(), crcModes()),
        list(7, doorlabels::reed(), contactModes()),
        list(8, doorlabels::exitButton(), contactModes()),
        list(9, doorlabels::extLight(), lightModes()),
        list(10, doorlabels::fireInput(), contactModes()),
        list(11, doorlabels::autoAdd(), autoAddModes()),
        list(12, doorlabels::orientation(), orientations()),
        tenths(13, doorlabels::pulse()),
        tenths(17, doorlabels::closeWait()),
        // Never shown on the page, which writes back what it read: 0 (no
        // size the list knows) included.
        {21, 1, withoutColon(doorlabels::keySize()), 0, quint32(keySizes().size()), Kind::Number},
        {22, 1, withoutColon(doorlabels::fireGroup()), 0, quint32(kFireGroupMax), Kind::Number},
    };
    return limits;
}

int itemCount(int byte)
{
    // The counts do not depend on the language of the labels: built once.
    static const QList<FieldLimit> limits = recordLimits();
    // Returns max for the field that starts at this byte, and 0 for a byte inside a wider field or
    // outside the table. Byte 13 gives the tenths maximum; byte 14 gives 0.
    for (const FieldLimit &f : limits)
        if (f.first == byte)
            return int(f.max);
    return 0;
}

std::optional<QString> checkRecordLimits(const QString &hex)
{
    const QByteArray bytes = recordBytes(hex);
    // Only a record of exactly the door length is checked; text of any other length passes here.
    if (bytes.size() != DoorRecord::kBytes)
        return std::nullopt;
    return checkFieldLimits(bytes, recordLimits());
}

} // namespace door

namespace radio {

bool isLineCode(quint8 code)
{
    // Clearing bit 5 folds the normally-closed codes 21-25 onto the input codes 01-05. A code of
    // 20 becomes 00 and is refused.
    const quint8 input = code & quint8(~0x20);
    return code == 0xFF || (input >= 0x01 && input <= 0x05) || (code >= 0x81 && code <= 0x88);
}

QList<FieldLimit> recordLimits(quint8 formatCode)
{
    using namespace radioitems;
    QList<FieldLimit> limits{
        list(1, radiolabels::format(), formats()),
        list(2, radiolabels::type(), wiegandTypes()),
        {3, 1, withoutColon(radiolabels::wiegandLength()), quint32(kWiegandMin), quint32(kWiegandMax), Kind::Number},
        list(4, radiolabels::wiegandCrc(), crcChecks()),
    };
    // The five times as the format's panel names them.
    QStringList times;
    // The format byte holds the list position plus one. The relay format names only four times, so
    // the fifth time keeps its numbered label. Formats above the reader name all five times. Any
    // other code, including an invalid one, leaves all five numbered.
    if (formatCode == quint8(RadioFormat::Relay) + 1) {
        for (int n = 1; n <= 4; ++n)
            times << radiolabels::relayGroup(n) % u": " % radiolabels::pulseLength();
    } else if (formatCode > quint8(RadioFormat::Reader) + 1) {
        times << radiolabels::openPulse() << radiolabels::closePulse() << radiolabels::waitPass()
              << radiolabels::guardInterval() << radiolabels::waitClose();
    }
    for (int n = 0; n < 5; ++n)
        limits << tenths(5 + 4 * n,
                         n < times.size() ? times.at(n)
                                          : QCoreApplication::translate("RecordLimits", "время %1").arg(n + 1));
    limits << list(25, radiolabels::buttonCode().trimmed(), buttonCodes());
    const QStringList lines = inputsB() + outputs();
    // Line bytes run on from byte 26: one byte per item of inputsB(), then one per item of
    // outputs(). Their min and max are not used, because Kind::Codes decides.
    for (int n = 0; n < lines.size(); ++n)
        limits << FieldLimit{26 + n, 1, lines.at(n), 0, 0, Kind::Codes};
    // Relay mode (10: trigger) and fob buttons (bits 0-3) of each relay.
    for (int n = 1; n <= 4; ++n)
        limits << FieldLimit{35 + n, 1, radiolabels::relayGroup(n), 0, 0x1F, Kind::Number};
    // The last byte allows only 1 or 2.
    limits << FieldLimit{40, 1, radiolabels::autoEnrol(), 1, 2, Kind::Number};
    return limits;
}

std::optional<QString> checkRecordLimits(const QString &hex)
{
    const QByteArray bytes = recordBytes(hex);
    if (bytes.isEmpty())
        return std::nullopt;
    // The first byte, the format code, chooses the time labels. A record of any non-empty length
    // is checked up to its end.
    return checkFieldLimits(bytes, recordLimits(quint8(bytes.at(0))));
}

} // namespace radio

} // namespace kesta
