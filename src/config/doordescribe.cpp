// A door record in words: the labels of the door page with the values the
// page shows for it, for reading a configuration without the app.

#include "doorform.h"

namespace kesta::door {

namespace {

// The item a list shows (the light list's item keeps no trailing blank here).
QString itemOf(const ChoiceState &c, const QStringList &items)
{
    return c.index >= 0 && c.index < items.size() ? items.at(c.index).trimmed()
                                                  : QCoreApplication::translate("DoorDescribe", "не выбрано");
}

// Byte 9 in its place: the light list, or the detail list of the shared output.
QString lightText(const DoorForm &f)
{
    if (f.extLight.visible)
        return itemOf(f.extLight, dooritems::lightModes());
    if (f.soundDetail.visible)
        return itemOf(f.soundDetail, dooritems::soundDetails());
    if (f.lightDetail.visible)
        return itemOf(f.lightDetail, dooritems::lightDetails());
    return dooritems::indicationKinds().constLast(); // "не используется": no detail
}

QString timeText(const NumberState &n)
{
    return formatTenths(quint32(n.value)) + QLatin1Char(' ') + doorlabels::seconds();
}

} // namespace

RecordFields describeDoorFields(const QString &hex, quint16 type, int apMode, bool second)
{
    const std::optional<DoorRecord> r = DoorRecord::fromHex(hex);
    if (!r)
        return {};
    // Both pages as page selection prepares them for this controller, then
    // the record read into the page of its access point.
    DoorForm ap1 = initialAp1();
    DoorForm ap2 = initialAp2();
    selectPage(type, apMode, ap1, ap2);
    DoorForm &f = second ? ap2 : ap1;
    if (second)
        decodeAp2(f, *r);
    else
        decodeAp1(f, *r, isTwoAp(apMode));

    const QStringList sounds = dooritems::soundModes();
    const QStringList contacts = dooritems::contactModes();
    namespace L = doorlabels;
    return {
        {L::lock(), itemOf(f.lock, dooritems::lockTypes())},
        {L::sound(), itemOf(f.sound, sounds)},
        {f.extSoundLabel,
         f.extSound.visible ? itemOf(f.extSound, sounds) : itemOf(f.kind, dooritems::indicationKinds())},
        {L::reader(), itemOf(f.reader, dooritems::readerModes())},
        {L::wiegandLength(), QString::number(f.wiegandLen.value)},
        {L::crc(), itemOf(f.crc, dooritems::crcModes())},
        {L::reed(), itemOf(f.reed, contacts)},
        {L::exitButton(), itemOf(f.exitButton, contacts)},
        {f.extLightLabel, lightText(f)},
        {L::fireInput(), second ? L::fireInputOfAp1() : itemOf(f.fireInput, contacts)},
        {L::autoAdd(), itemOf(f.autoAdd, dooritems::autoAddModes())},
        {L::orientation(),
         f.orientation.visible ? itemOf(f.orientation, dooritems::orientations())
                               : dooritems::undefinedOrientation().constFirst()},
        {L::pulse(), timeText(f.pulse)},
        {L::closeWait(), timeText(f.closeWait)},
        {L::keySize(), itemOf(f.keySize, dooritems::keySizes())},
        {L::fireGroup(), QString::number(f.fireGroup.value)},
    };
}

} // namespace kesta::door
