/*
 * Builds three record formats (door, converter, radio) as function-local statics and returns one
 * by device type, with every type that is not listed getting the door format. Each entry joins its
 * tag and length from the protocol constants with a refusal rule, a field description and a byte
 * layout. header and writableChars derive the write framing and the length messages from tag,
 * bytes and shortBytes.
 */
#include "recordformat.h"

#include "convertertext.h"
#include "doorform.h"
#include "hexcodec.h"
#include "protocol.h"
#include "radioform.h"
#include "recordlimits.h"

#include <QCoreApplication>

namespace kesta {

// The length byte counts bytes, not hex characters: a record of 44 characters gets a length of 22.
QString RecordFormat::header(qsizetype chars) const
{
    return byteText(tag) + byteText(quint8(chars / 2));
}

QString RecordFormat::writableChars() const
{
    // With no shorter length, only the full length is given. A format with a short record lists
    // both lengths.
    if (!shortBytes)
        return QString::number(hexChars());
    return QCoreApplication::translate("RecordFormat", "%1 или %2").arg(hexChars()).arg(2 * shortBytes);
}

const RecordFormat &recordFormat(quint16 deviceType)
{
    // Each format is built once, on the first call, and the returned references stay valid for the
    // rest of the program.
    static const RecordFormat door{
        proto::tag::DoorRecord, proto::DoorRecordBytes,
        [](const QString &record, int apMode) -> std::optional<QString> {
            // Limits are checked first. The turnstile rule then runs only on a record that parses,
            // so a record that does not parse is not refused here.
            if (std::optional<QString> why = door::checkRecordLimits(record))
                return why;
            const std::optional<DoorRecord> r = DoorRecord::fromHex(record);
            return r ? door::checkTurnstileRule(*r, door::isTwoAp(apMode)) : std::nullopt;
        },
        door::describeDoorFields, [](const QString &) { return door::recordLimits(); }};
    // A record outside the converter page's limits is not written; what the
    // page writes always passes.
    static const RecordFormat converter{
        proto::tag::ConverterRecord, proto::ConverterRecordBytes,
        [](const QString &record, int) { return validateConverterRecord(record); },
        [](const QString &record, quint16, int, bool) { return describeConverterFields(record); },
        [](const QString &) { return converterLayout(); }};
    // Door and radio records outside their pages' limits are not written
    // either; the pages' own writes stay within them.
    static const RecordFormat radio{proto::tag::RadioRecord, proto::RadioRecordBytes,
                                    [](const QString &record, int) { return radio::checkRecordLimits(record); },
                                    [](const QString &record, quint16, int, bool) {
                                        return radio::describeRadioFields(record);
                                    },
                                    [](const QString &record) {
                                        // The layout follows the format byte in the first two hex
                                        // characters, because the time labels depend on it.
                                        return radio::recordLimits(quint8(numberFromHex(record.left(2))));
                                    },
                                    proto::RadioShortRecordBytes};
    switch (deviceType) {
    case proto::type::Converter:
        return converter;
    case proto::type::Radio:
        return radio;
    // Any type not listed gets the door format, whether the type is known or not.
    default:
        return door;
    }
}

} // namespace kesta
