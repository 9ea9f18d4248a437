/*
 * Turns a device's type code, access-point mode and working mode into interface-language text
 * through QCoreApplication::translate in the DeviceTexts context, so each text can be translated
 * at run time.
 */
#include "devicetexts.h"

#include "protocol.h"

#include <QCoreApplication>

namespace kesta {

QString deviceTypeText(quint16 type)
{
    switch (type) {
    // Type 0 means no type and gives an empty text, not "0".
    case 0: return QString();
    case proto::type::Controller: return QCoreApplication::translate("DeviceTexts", "контроллер (257)");
    case proto::type::Hub: return QCoreApplication::translate("DeviceTexts", "концентратор (259)");
    case proto::type::Radio: return QCoreApplication::translate("DeviceTexts", "радиоконтроллер (261)");
    case proto::type::Converter: return QCoreApplication::translate("DeviceTexts", "конвертер (262)");
    // Both door-controller types share one translatable text and differ only in the number filled
    // into it.
    case proto::type::DoorAp:
    case proto::type::DoorApSound:
        return QCoreApplication::translate("DeviceTexts", "контроллер ТД (%1)").arg(type);
    default: return QString::number(type);
    }
}

QString accessPointsText(quint8 mode, bool answered)
{
    // Silence comes before the mode: a device that did not answer shows the no-answer text
    // whatever mode holds.
    if (!answered)
        return QCoreApplication::translate("DeviceTexts", "нет ответа");
    switch (mode) {
    case 1: return QCoreApplication::translate("DeviceTexts", "1 ТД");
    case 2: return QCoreApplication::translate("DeviceTexts", "2 ТД");
    default: return QStringLiteral("—");
    }
}

QString workingModeText(std::optional<quint8> mode)
{
    // An empty optional means the working mode has not been read yet; a known value outside 1 to 3
    // still shows as its number.
    if (!mode)
        return QString();
    switch (*mode) {
    case 1: return QCoreApplication::translate("DeviceTexts", "Контроль");
    case 2: return QCoreApplication::translate("DeviceTexts", "Открыто");
    case 3: return QCoreApplication::translate("DeviceTexts", "Закрыто");
    default: return QString::number(*mode);
    }
}

} // namespace kesta
