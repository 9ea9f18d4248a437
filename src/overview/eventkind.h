#pragma once
// The four kinds of event the site overview counts: passages, refusals
// (unknown key or fob), alarms (forced door, fire) and everything else.

#include <QString>
#include <array>

namespace kesta {

enum class EventKind { Passage, Refusal, Alarm, Other };

inline constexpr int kEventKinds = 4;

// The kind of the event with this number and class (the two bytes of its code).
EventKind eventKind(int number, int cls);

// The kind's name as the chart's legend shows it.
QString eventKindName(EventKind kind);

} // namespace kesta
