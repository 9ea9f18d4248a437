#include "opresult.h"

#include "configprotocol.h"

#include <QCoreApplication>

namespace kesta::ops {

QString errorText(const OpError &e)
{
    if (!e.message.isEmpty())
        return e.message;
    switch (e.failure) {
    case Failure::NoAnswer:
        return QCoreApplication::translate("OpError", "Команда не выполнена");
    case Failure::BadAnswer:
        return QCoreApplication::translate("OpError", "Некорректный ответ");
    case Failure::DeviceError:
        return QCoreApplication::translate("OpError", "Ошибка №%1").arg(e.code);
    case Failure::Refused:
        return e.message;
    }
    return {};
}

QString noDeviceText()
{
    return QCoreApplication::translate("OpError", "Устройство не выбрано");
}

QString notApplicableText()
{
    return QCoreApplication::translate("OpError", "Операция не применима к выбранному устройству");
}

} // namespace kesta::ops
