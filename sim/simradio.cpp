// Writes of a radio receiver / barrier controller's record: the full 40-byte
// record, or the 39-byte record the application writes when no format is
// chosen, which replaces bytes 0-38 and leaves the last byte (automatic
// enrolment of fobs) as it was.

#include "simdevice.h"

namespace kesta::sim {

namespace {
constexpr quint8 kTagRecordRadio = 0x23;
constexpr int kShortRadioRecordSize = SimDevice::kRadioRecordSize - 1;
} // namespace

QByteArray SimDevice::storeRadioRecord(const QList<SimTag> &tags)
{
    if (m_malformed)
        return {};
    if (m_errorCode != 0)
        return result(m_errorCode);
    const auto rec = packet::find(tags, kTagRecordRadio);
    if (!rec || (rec->size() != kRadioRecordSize && rec->size() != kShortRadioRecordSize))
        return result(BadData);
    m_records[0].replace(0, rec->size(), *rec);
    return result(Ok);
}

} // namespace kesta::sim
