#pragma once
// What a device is, in words of the interface language: its type, its
// access points and its working mode, as the overview's columns, the device
// trees' tooltips and the backup dialog name them.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace kesta {

// "контроллер ТД (260)", "конвертер (262)" ...; the number alone for a type
// the program does not know; "" for 0 (none).
QString deviceTypeText(quint16 type);
// "1 ТД", "2 ТД", "—" for a device without access-point modes, "нет ответа"
// when the device did not answer the question.
QString accessPointsText(quint8 mode, bool answered);
// "Контроль", "Открыто", "Закрыто"; the number for another; "" when not known.
QString workingModeText(std::optional<quint8> mode);

} // namespace kesta
