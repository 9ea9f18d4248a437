#include "recordformat.h"

#include "doorform.h"
#include "hexcodec.h"
#include "protocol.h"

namespace kesta {

QString RecordFormat::header(qsizetype chars) const
{
    return bytehex(tag) + bytehex(quint8(chars / 2));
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
    static const RecordFormat door{proto::tag::DoorRecord, proto::DoorRecordBytes,
                                   [](const QString &record, int apMode) -> std::optional<QString> {
                                       const std::optional<DoorRecord> r = DoorRecord::fromHex(record);
                                       return r ? door::checkTurnstileRule(*r, door::isTwoAp(apMode))
                                                : std::nullopt;
                                   }};
    static const RecordFormat converter{proto::tag::ConverterRecord, proto::ConverterRecordBytes, {}};
    static const RecordFormat radio{proto::tag::RadioRecord, proto::RadioRecordBytes, {}, proto::RadioShortRecordBytes};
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
