/*
 * Keeps a RadioForm in which s holds the decoded settings and the other members hold page state
 * derived from s: enabled flags, labels and visibility. Each rule recomputes one piece of that
 * state; readerLoopRule also edits s. decode replaces s and then runs refresh, which applies every
 * rule in a fixed order. encode reads only s, and showStandardSettings decodes the default record.
 */
#include "radioform.h"

namespace kesta::radio {

namespace {

bool namesLine(int index)
{
    // Positions above kUnused name an actual line; kUnused and anything below do not.
    return index > kUnused;
}

RadioForm::BarrierState &barrierState(RadioForm &f, RadioFormat panel)
{
    return panel == RadioFormat::BarrierLights ? f.lightsBarrier : f.barrier;
}

const RadioSettings::Barrier &barrierSettings(const RadioForm &f, RadioFormat panel)
{
    return panel == RadioFormat::BarrierLights ? f.s.lightsBarrier : f.s.barrier;
}

} // namespace

RadioForm initialForm()
{
    RadioForm f;
    formatRule(f);
    return f;
}

void formatRule(RadioForm &f)
{
    // An unknown format clears the panel but leaves modeEnabled as it was.
    if (f.s.format < int(RadioFormat::Relay) || f.s.format > int(RadioFormat::Gate)) {
        f.panel.reset();
        return;
    }
    f.panel = RadioFormat(f.s.format);
    // The mode is enabled for formats from Barrier through Gate in enum order.
    f.modeEnabled = f.s.format >= int(RadioFormat::Barrier);
}

void wiegandRule(RadioForm &f, RadioFormat panel)
{
    switch (panel) {
    case RadioFormat::Reader:
        // The Wiegand length and CRC details apply only to the fixed-length type, here and for
        // each panel below.
        f.readerWiegandDetail = f.s.wiegandType == kFixedLength;
        break;
    case RadioFormat::Barrier:
        f.barrier.wiegandDetail = f.s.barrier.wiegand == kFixedLength;
        break;
    case RadioFormat::BarrierLights:
        f.lightsBarrier.wiegandDetail = f.s.lightsBarrier.wiegand == kFixedLength;
        break;
    case RadioFormat::Gate:
        f.gate.wiegandDetail = f.s.gate.wiegand == kFixedLength;
        break;
    case RadioFormat::Relay:
        break;
    }
}

void relayModeRule(RadioForm &f, int relay)
{
    // Relay numbers outside 0-3 are ignored.
    if (relay < 0 || relay > 3)
        return;
    // The pulse time is enabled for every mode except trigger.
    f.relayTimeEnabled[size_t(relay)] = f.s.relay[size_t(relay)].mode != kTrigger;
}

void photocellRule(RadioForm &f, RadioFormat panel)
{
    barrierState(f, panel).safeEnabled = namesLine(barrierSettings(f, panel).photocellLine);
}

void loopRule(RadioForm &f)
{
    f.lightsBarrier.loopModeEnabled = {namesLine(f.s.lightsBarrier.loop1Line), namesLine(f.s.lightsBarrier.loop2Line)};
}

void readerLoopRule(RadioForm &f, int loop)
{
    if (loop < 0 || loop > 1)
        return;
    int &mine = loop == 0 ? f.s.loop1Line : f.s.loop2Line;
    int &other = loop == 0 ? f.s.loop2Line : f.s.loop1Line;
    if (namesLine(mine)) {
        f.readerLoopModeEnabled[size_t(loop)] = true;
        // Two loops may not share a line, so the other loop loses it and its mode is disabled.
        if (other == mine) {
            other = kUnused;
            f.readerLoopModeEnabled[size_t(1 - loop)] = false;
        }
    } else {
        f.readerLoopModeEnabled[size_t(loop)] = false;
    }
}

void barrierModeRule(RadioForm &f, RadioFormat panel)
{
    RadioForm::BarrierState &st = barrierState(f, panel);
    // Any mode other than level counts as pulse, which shows the close output and enables the
    // pulse time.
    const bool pulse = barrierSettings(f, panel).mode != kLevel;
    st.openOutputLabel = pulse ? radiolabels::openOutputPulse() : radiolabels::openOutputLevel();
    st.closeOutputVisible = pulse;
    st.pulseEnabled = pulse;
}

void sluiceModeRule(RadioForm &f, int barrier)
{
    if (barrier < 0 || barrier > 1)
        return;
    const bool pulse = f.s.gate.mode[size_t(barrier)] != kLevel;
    f.gate.openOutputLabel[size_t(barrier)] = pulse ? radiolabels::openOutputPulse() : radiolabels::openOutputLevel();
    f.gate.closeOutputVisible[size_t(barrier)] = pulse;
    // The shared pulse time stays enabled unless both barriers are in level mode.
    f.gate.pulseEnabled = !(f.s.gate.mode[0] == kLevel && f.s.gate.mode[1] == kLevel);
}

void refresh(RadioForm &f)
{
    readerLoopRule(f, 0);
    readerLoopRule(f, 1);
    for (int relay = 0; relay < 4; ++relay)
        relayModeRule(f, relay);
    photocellRule(f, RadioFormat::Barrier);
    barrierModeRule(f, RadioFormat::Barrier);
    wiegandRule(f, RadioFormat::Barrier);
    photocellRule(f, RadioFormat::BarrierLights);
    loopRule(f);
    barrierModeRule(f, RadioFormat::BarrierLights);
    wiegandRule(f, RadioFormat::BarrierLights);
    sluiceModeRule(f, 0);
    sluiceModeRule(f, 1);
    wiegandRule(f, RadioFormat::Gate);
    // formatRule runs after the panel rules so the shown panel follows the decoded format.
    formatRule(f);
    wiegandRule(f, RadioFormat::Reader);
}

bool decode(RadioForm &f, const QString &hex)
{
    std::optional<RadioSettings> s = settingsFromRecord(hex);
    // On a failed read, f is left unchanged.
    if (!s)
        return false;
    f.s = *s;
    refresh(f);
    return true;
}

void showStandardSettings(RadioForm &f)
{
    // The result is dropped; if the default record fails to decode, f stays as it was.
    decode(f, kDefaultRecord);
}

EncodeResult encode(const RadioForm &f)
{
    return config_guid_to_hex4(f.s);
}

} // namespace kesta::radio
