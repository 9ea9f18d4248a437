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

} // namespace kesta
