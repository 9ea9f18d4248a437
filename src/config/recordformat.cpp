#include "recordformat.h"

#include "convertertext.h"
#include "doorform.h"
#include "hexcodec.h"
#include "protocol.h"
#include "radioform.h"
#include "recordlimits.h"

namespace kesta {

QString RecordFormat::header(qsizetype chars) const
{
    return byteText(tag) + byteText(quint8(chars / 2));
}

QString RecordFormat::writableChars() const
{
    QString text = QString::number(hexChars());
    if (shortBytes)
        text += QStringLiteral(" или ") + QString::number(2 * shortBytes);
    return text;
}

const RecordFormat &recordFormat(quint16 deviceType)
{
    static const RecordFormat door{
        proto::tag::DoorRecord, proto::DoorRecordBytes,
        [](const QString &record, int apMode) -> std::optional<QString> {
            if (std::optional<QString> why = door::checkRecordLimits(record))
                return why;
            const std::optional<DoorRecord> r = DoorRecord::fromHex(record);
            return r ? door::checkTurnstileRule(*r, door::isTwoAp(apMode)) : std::nullopt;
        },
        door::describeDoorRecord};
    // A record outside the converter page's limits is not written; what the
    // page writes always passes.
    static const RecordFormat converter{
        proto::tag::ConverterRecord, proto::ConverterRecordBytes,
        [](const QString &record, int) { return validateConverterRecord(record); },
        [](const QString &record, quint16, int, bool) { return describeConverterRecord(record); }};
    // Door and radio records outside their pages' limits are not written
    // either; the pages' own writes stay within them.
    static const RecordFormat radio{proto::tag::RadioRecord, proto::RadioRecordBytes,
                                    [](const QString &record, int) { return radio::checkRecordLimits(record); },
                                    [](const QString &record, quint16, int, bool) {
                                        return radio::describeRadioRecord(record);
                                    },
                                    proto::RadioShortRecordBytes};
    switch (deviceType) {
    case proto::type::Converter:
        return converter;
    case proto::type::Radio:
        return radio;
    default:
        return door;
    }
}

} // namespace kesta
