#pragma once
// Texts of the events that devices report. The wording is what sites already
// have in their event logs, so it stays exactly as it is (typos included).

#include "protocol.h"

#include <QString>

namespace kesta {

// Device type of radio and barrier controllers: they speak of vehicles
// ("въезд"/"выезд"/"проезд") instead of people ("вход"/"выход"/"проход").
inline constexpr qint64 kVehicleType = proto::type::Radio;

// Text of the event with this code ("NNCC": number, then class, both hex
// bytes) reported by a device of this type code.
QString eventtext(const QString &code, qint64 type);

// The same for an already split code; the returned text lives as long as the
// program (hot path of the decoder: no allocation).
const QString &eventtext(int number, int cls, bool vehicle);

// The texts above are what the event log and the CSV store, in Russian
// whatever the interface language. The text the interface shows for a stored
// one: the same event in the interface language; a text that is no event text
// is shown as it is, its control characters made visible.
QString shownEventText(const QString &stored);

// The suffix " ТД2" the controller of an event at access point 2 has in the
// log, and the controller shown for a stored one (the suffix in the interface
// language, the name's control characters made visible).
const QString &point2Suffix();
QString shownController(const QString &stored);

} // namespace kesta
