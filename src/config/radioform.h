#pragma once
// State of the radio/barrier page (TabSheet9) as plain data, and the rules
// that keep it consistent: which format panel shows, which fields are
// enabled, which labels change and which choices reset others. The page's
// widgets only mirror this state.

#include "radiorecord.h"
#include "recordfields.h"

#include <QString>
#include <array>
#include <optional>

namespace kesta {

struct RadioForm
{
    // The controls of one barrier panel (barrier1_ / barrier2_) the rules change.
    struct BarrierState
    {
        bool wiegandDetail = false; // length and CRC fields with their labels
        bool safeEnabled = true;    // guard interval with its label, photocell contact
        bool pulseEnabled = true;   // both pulse times with their labels
        bool closeOutputVisible = true;
        QString openOutputLabel = radiolabels::openOutput();
        std::array<bool, 2> loopModeEnabled{true, true}; // barrier with lights only
    };
    struct GateState
    {
        bool wiegandDetail = false;
        bool pulseEnabled = true;   // shared by both barriers
        std::array<bool, 2> closeOutputVisible{true, true};
        std::array<QString, 2> openOutputLabel{radiolabels::gateOpenOutput(1), radiolabels::gateOpenOutput(2)};
    };

    RadioSettings s;
    std::optional<RadioFormat> panel = RadioFormat::Barrier; // the one panel shown; none without a format
    bool modeEnabled = true;                     // the working-mode button
    bool readerWiegandDetail = false;            // the reader's Wiegand length and CRC check, with their labels
    std::array<bool, 2> readerLoopModeEnabled{true, true}; // loop1Contact, loop2Contact
    std::array<bool, 4> relayTimeEnabled{true, true, true, true};
    BarrierState barrier;
    BarrierState lightsBarrier;
    GateState gate;
};

namespace radio {

// The page before anything was read: every choice at its first item (the
// format "Шлагбаум"), times 0, Wiegand lengths 26, flags off; the Wiegand
// length and CRC fields disabled, everything else enabled.
RadioForm initialForm();

// Format rule: exactly the panel of the format shows; the working-mode button
// only for the barrier formats. No format: no panel, the button as it was.
void formatRule(RadioForm &f);
// Wiegand type rule: the reader's type list (Reader), barrier1_wiegand (Barrier), barrier2_wiegand
// (BarrierLights), barrier3_wiegand (Gate).
void wiegandRule(RadioForm &f, RadioFormat panel);
// relay1_mode … relay4_mode (relay 0-3): "триггера" greys the pulse length.
void relayModeRule(RadioForm &f, int relay);
// barrier1_safe_input (Barrier), barrier2_safe_input (BarrierLights).
void photocellRule(RadioForm &f, RadioFormat panel);
// barrier2_loop1_input, barrier2_loop2_input.
void loopRule(RadioForm &f);
// loop1Line (loop 0), loop2Line (loop 1): a line taken by the other
// loop is released there.
void readerLoopRule(RadioForm &f, int loop);
// barrier1_mode (Barrier), barrier2_mode (BarrierLights).
void barrierModeRule(RadioForm &f, RadioFormat panel);
// barrier31_mode (0), barrier32_mode (1).
void sluiceModeRule(RadioForm &f, int barrier);

// Every rule once, as after decoding a record.
void refresh(RadioForm &f);
// A record (80 hex digits) into the page; false (page unchanged) otherwise.
bool decode(RadioForm &f, const QString &hex);
// "Показать стандартные настройки": the default record into the page.
void showStandardSettings(RadioForm &f);
// The element to write, or the refusal.
EncodeResult encode(const RadioForm &f);

// The record as the page shows it after a read, with the page's labels and
// item texts: one "label: value" line ("group / label: value" inside a
// group) per field the record's format uses. Empty when the text is not 80
// hex digits.
RecordFields describeRadioFields(const QString &hex);
inline QStringList describeRadioRecord(const QString &hex)
{
    return fieldLines(describeRadioFields(hex));
}

} // namespace radio
} // namespace kesta
