/*
 * Keeps the door page consistent as plain functions over DoorForm. Reading goes through decodeAp1
 * or decodeAp2: lock and lock rule first, then bytes 3 and 9 (as two separate lists or as a kind
 * list with one detail list), then the common and tail fields, and the reader rule last. Writing
 * goes through recordOf and encode, which put the door tag and the byte count before the record
 * hex. selectPage has to run first, because decoding reads the visible and enabled flags it sets.
 * On a shared output, byte 3 = 4 and byte 9 = 3 mark the unused side.
 */
#include "doorform.h"

#include "hexcodec.h"
#include "protocol.h"
#include "recordlimits.h"

#include <algorithm>

namespace kesta::door {

namespace {

const QString kOut3 = QStringLiteral("OUT3");
const QString kOut4 = QStringLiteral("OUT4");

// Labels of bytes 3 and 9 for one output shared by sound and light.
void setSharedLabels(DoorForm &f, const QString &outputs)
{
    f.extSoundLabel = doorlabels::sharedSound(outputs);
    f.extLightLabel = doorlabels::sharedLight(outputs);
}

void setSeparateLabels(DoorForm &f)
{
    f.extSoundLabel = doorlabels::extSound();
    f.extLightLabel = doorlabels::extLight();
}

// Codes 1 to count become indices 0 to count - 1; 0 and any larger code mean no selection. With
// count 3, code 2 gives index 1 and code 4 gives -1.
void setChoice(ChoiceState &c, quint32 value, int count)
{
    c.index = (value >= 1 && value <= quint32(count)) ? int(value) - 1 : -1;
}

// This is the inverse of setChoice: no selection is written as code 0.
quint8 codeOf(const ChoiceState &c)
{
    return c.index >= 0 ? quint8(c.index + 1) : quint8(0);
}

int clamp(qint64 v, int lo, int hi)
{
    // Clamping is done in 64 bits before narrowing, so a large unsigned value such as a 32-bit
    // time cannot wrap negative when it becomes int.
    return int(std::clamp<qint64>(v, lo, hi));
}

// Kind and detail lists from bytes 3 and 9.
void decodeShared(DoorForm &f, quint8 extSound, quint8 extLight)
{
    // Byte 3 takes precedence: any value other than 4 makes the kind "sound", even if byte 9 holds
    // a light code. Bytes (4, 1) give kind 1 with lightDetail index 0, and (4, 3) give "unused".
    // The other details are not hidden here; callers do that first.
    if (extSound != 4) {
        f.kind.index = 0;
        f.soundDetail.visible = true;
        setChoice(f.soundDetail, extSound, 3);
    } else if (extLight != 3) {
        f.kind.index = 1;
        f.lightDetail.visible = true;
        setChoice(f.lightDetail, extLight, 2);
    } else {
        f.kind.index = 2;
        f.unusedDetail.visible = true;
    }
}

void hideIndication(DoorForm &f)
{
    f.extSound.visible = false;
    f.kind.visible = false;
    f.extLight.visible = false;
    f.soundDetail.visible = false;
    f.lightDetail.visible = false;
    f.unusedDetail.visible = false;
}

// Fields the two pages decode alike, from byte 4 on (except byte 10).
void decodeCommon(DoorForm &f, const DoorRecord &r)
{
    setChoice(f.reader, r.reader, itemCount(4));
    // An out-of-range Wiegand length is pulled to the nearest limit, not left unselected.
    f.wiegandLen.value = clamp(r.wiegandLen, kWiegandMin, kWiegandMax);
    setChoice(f.crc, r.crc, itemCount(6));
    setChoice(f.reed, r.reed, itemCount(7));
    setChoice(f.exitButton, r.exitButton, itemCount(8));
}

void decodeTail(DoorForm &f, const DoorRecord &r)
{
    setChoice(f.autoAdd, r.autoAdd, itemCount(11));
    // When orientation is hidden (two-access-point mode), the record's byte 12 is ignored and the
    // page keeps what selectPage set.
    if (f.orientation.visible)
        setChoice(f.orientation, r.orientation, itemCount(12));
    f.pulse.value = clamp(r.pulse, 0, kTenthsMax);
    f.closeWait.value = clamp(r.closeWait, 0, kTenthsMax);
    setChoice(f.keySize, r.keySize, itemCount(21));
    // A short record has no fire group, so the page keeps its current value.
    if (r.fireGroup)
        f.fireGroup.value = clamp(*r.fireGroup, 0, kFireGroupMax);
}

EncodeResult encode(const DoorForm &f, bool twoAp, bool shared, bool second)
{
    const DoorRecord r = recordOf(f, shared, second);
    if (std::optional<QString> refusal = checkTurnstileRule(r, twoAp))
        return {std::nullopt, *refusal, QStringLiteral("ComboBox1")};
    // The text is the door tag byte, the record length byte, then the record bytes.
    return {byteText(proto::tag::DoorRecord) + byteText(quint8(DoorRecord::kBytes)) + r.toHex(), {}, {}};
}

} // namespace

DoorForm initialAp1()
{
    DoorForm f;
    // The default record is decoded as a single-access-point page, so separate sound and light
    // lists are shown.
    decodeAp1(f, *DoorRecord::fromHex(DoorRecord::kDefaultHex), false);
    return f;
}

DoorForm initialAp2()
{
    DoorForm f;
    f.second = true;
    f.fireInput.visible = false;
    hideIndication(f);
    f.kind.visible = true;
    setSharedLabels(f, kOut4);
    // extSound is hidden above, so this decode takes the shared path. The kind is then forced to
    // sound with its first detail, whatever the default bytes held.
    decodeAp2(f, *DoorRecord::fromHex(DoorRecord::kDefaultHex));
    f.kind.index = 0;
    applyIndicationKindRule(f);
    f.soundDetail.index = 0;
    return f;
}

std::optional<QString> applyLockRule(DoorForm &f, bool twoAp)
{
    std::optional<QString> msg;
    // A turnstile in two-access-point mode falls back to electromechanical, and the message is
    // returned for the caller to show.
    if (f.lock.index == kTurnstile && twoAp) {
        f.lock.index = kElectromechanical;
        msg = turnstileRefusedOnChange();
    }
    // Only access point 1 refills the indication, and it does so from the default record, so every
    // lock change resets those lists.
    if (!f.second)
        fillIndication(f, *DoorRecord::fromHex(DoorRecord::kDefaultHex), twoAp);
    return msg;
}

void applyReaderRule(DoorForm &f)
{
    // Index 1 is "Wiegand заданной длины", the only reader mode with a Wiegand length and a CRC
    // setting.
    const bool fixedLength = f.reader.index == 1;
    f.wiegandLen.enabled = fixedLength;
    f.crc.enabled = fixedLength;
}

void applyIndicationKindRule(DoorForm &f)
{
    f.soundDetail.visible = f.kind.index == 0;
    f.lightDetail.visible = f.kind.index == 1;
    f.unusedDetail.visible = f.kind.index == 2;
}

std::optional<QString> checkTurnstileRule(const DoorRecord &r, bool twoAp)
{
    // The record holds the code (index + 1), so a turnstile is code 3 here.
    if (r.lock == kTurnstile + 1 && twoAp)
        return turnstileRefusedOnWrite();
    return std::nullopt;
}

void fillIndication(DoorForm &f, const DoorRecord &r, bool twoAp)
{
    hideIndication(f);
    const bool turnstile = f.lock.index == kTurnstile;
    // A turnstile, or two access points, leaves one output for both sound and light. A turnstile
    // uses OUT3/OUT4; two-point mode uses OUT3 for this page.
    if (turnstile || twoAp) {
        // One output for sound or light: a turnstile drives OUT3 and OUT4 together.
        setSharedLabels(f, turnstile ? kOut3 + QLatin1Char('/') + kOut4 : kOut3);
        f.kind.visible = true;
        decodeShared(f, r.extSound, r.extLight);
        if (f.kind.index == 0)
            f.soundDetail.enabled = !turnstile;
    } else {
        setSeparateLabels(f);
        f.extSound.visible = true;
        f.extLight.visible = true;
        setChoice(f.extSound, r.extSound, itemCount(3));
        setChoice(f.extLight, r.extLight, itemCount(9));
    }
}

QStringList decodeAp1(DoorForm &f, const DoorRecord &r, bool twoAp)
{
    QStringList messages;
    setChoice(f.lock, r.lock, itemCount(1));
    // The lock rule runs before the indication is read, because it may change lock.index, and
    // fillIndication below depends on it. Its reset from the default record is then overwritten
    // with this record's bytes.
    if (auto m = applyLockRule(f, twoAp))
        messages << *m;
    // A disabled sound list keeps the "без звука" index that selectPage set.
    if (f.sound.enabled)
        setChoice(f.sound, r.sound, itemCount(2));
    fillIndication(f, r, twoAp);
    decodeCommon(f, r);
    setChoice(f.fireInput, r.fireInput, itemCount(10));
    decodeTail(f, r);
    // The reader rule runs last, once the reader index is known.
    applyReaderRule(f);
    return messages;
}

QStringList decodeAp2(DoorForm &f, const DoorRecord &r)
{
    setChoice(f.lock, r.lock, itemCount(1));
    if (f.sound.enabled)
        setChoice(f.sound, r.sound, itemCount(2));
    // The path depends on extSound.visible as set by selectPage. The page of access point 2 has no
    // lock rule, so it never returns messages.
    if (f.extSound.visible) {
        setChoice(f.extSound, r.extSound, itemCount(3));
        setChoice(f.extLight, r.extLight, itemCount(9));
    } else {
        f.soundDetail.visible = false;
        f.lightDetail.visible = false;
        f.unusedDetail.visible = false;
        decodeShared(f, r.extSound, r.extLight);
    }
    decodeCommon(f, r);
    decodeTail(f, r);
    applyReaderRule(f);
    return {};
}

DoorRecord recordOf(const DoorForm &f, bool sharedOutput, bool secondPoint)
{
    DoorRecord r;
    r.lock = codeOf(f.lock);
    r.sound = codeOf(f.sound);
    if (sharedOutput) {
        // This mirrors decodeShared: sound writes 3 to byte 9, light writes 4 to byte 3, unused
        // writes both markers, and no kind writes 0 to both.
        switch (f.kind.index) {
        case 0:
            r.extSound = codeOf(f.soundDetail);
            r.extLight = 3;
            break;
        case 1:
            r.extSound = 4;
            r.extLight = codeOf(f.lightDetail);
            break;
        case 2:
            r.extSound = 4;
            r.extLight = 3;
            break;
        default:
            r.extSound = 0;
            r.extLight = 0;
        }
    } else {
        r.extSound = codeOf(f.extSound);
        r.extLight = codeOf(f.extLight);
    }
    r.reader = codeOf(f.reader);
    r.wiegandLen = quint8(clamp(f.wiegandLen.value, kWiegandMin, kWiegandMax));
    r.crc = codeOf(f.crc);
    r.reed = codeOf(f.reed);
    r.exitButton = codeOf(f.exitButton);
    // Access point 2 has no fire input of its own and always writes code 3, the third item of the
    // contact list.
    r.fireInput = secondPoint ? quint8(3) : codeOf(f.fireInput);
    r.autoAdd = codeOf(f.autoAdd);
    r.orientation = codeOf(f.orientation);
    r.pulse = quint32(clamp(f.pulse.value, 0, kTenthsMax));
    r.closeWait = quint32(clamp(f.closeWait.value, 0, kTenthsMax));
    r.keySize = codeOf(f.keySize);
    // The fire group is always written, even when the decoded record had none.
    r.fireGroup = quint8(clamp(f.fireGroup.value, 0, kFireGroupMax));
    return r;
}

EncodeResult encodeAp1(const DoorForm &f, bool twoAp)
{
    // The shared layout matches fillIndication's choice: two access points or a turnstile.
    return encode(f, twoAp, twoAp || f.lock.index == kTurnstile, false);
}

EncodeResult encodeAp2(const DoorForm &f, bool twoAp)
{
    return encode(f, twoAp, true, true);
}

PageChoice selectPage(quint16 type, int apMode, DoorForm &ap1, DoorForm &ap2)
{
    PageChoice pc;
    // A device that is not a door controller only picks the converter or radio page; the door
    // forms stay unchanged.
    if (!proto::isDoorController(type)) {
        pc.page = type == proto::type::Converter ? PageChoice::Page::Converter : PageChoice::Page::Radio;
        return pc;
    }
    pc.page = PageChoice::Page::DoorAp1;
    pc.apButtonEnabled = apMode > 0;
    DoorForm *pages[] = {&ap1, &ap2};
    // In two-point mode, both pages get a shared output with "sound, first detail", and
    // orientation is replaced by a disabled "не определена". Sound is fixed to "без звука" and can
    // be changed only on DoorApSound. Access point 1 is labelled OUT3 and access point 2 OUT4.
    if (proto::worksWithTwoAccessPoints(type, apMode)) {
        pc.selectorVisible = true;
        pc.modeButtonText = doorlabels::accessPointMode();
        for (DoorForm *f : pages) {
            f->sound.index = kNoSound;
            f->sound.enabled = type == proto::type::DoorApSound;
            f->orientation.visible = false;
            f->undefinedOrientation.visible = true;
            f->undefinedOrientation.enabled = false;
            hideIndication(*f);
            f->kind.visible = true;
            f->kind.index = 0;
            f->soundDetail.visible = true;
            f->soundDetail.enabled = true;
            f->soundDetail.index = 0;
        }
        setSharedLabels(ap1, kOut3);
        setSharedLabels(ap2, kOut4);
    } else {
        pc.modeButtonText = doorlabels::controllerMode();
        for (DoorForm *f : pages) {
            // Access-point mode 1 also forces "без звука", editable only on DoorApSound; other
            // modes leave the sound list as it was but enabled.
            if (apMode == 1) {
                f->sound.index = kNoSound;
                f->sound.enabled = type == proto::type::DoorApSound;
            } else {
                f->sound.enabled = true;
            }
            f->orientation.visible = true;
            f->undefinedOrientation.visible = false;
            setSeparateLabels(*f);
            hideIndication(*f);
            f->extSound.visible = true;
            f->extSound.index = 0;
            f->extLight.visible = true;
            // The separate lists start at sound item 1 and light item 2.
            f->extLight.index = 1;
        }
    }
    return pc;
}

} // namespace kesta::door
