#include "keywriteprogress.h"

#include "hexcodec.h"

#include <QCoreApplication>

namespace kesta::keys {

QString acknowledgedKeysText(const KeyGroupCounts &counts)
{
    return QCoreApplication::translate("KeyWriteProgress",
                                       "системных ключей - %1, системных радиобрелоков - %2, обычных ключей - %3, "
                                       "радиобрелоков - %4")
        .arg(counts.systemKeys)
        .arg(counts.systemRadioFobs)
        .arg(counts.ordinaryKeys)
        .arg(counts.radioFobs);
}

std::optional<QString> interruptedWriteText(const KeyWriteProgress &progress)
{
    if (progress.erased && progress.unconfirmed > 0)
        return QCoreApplication::translate(
                   "KeyWriteProgress",
                   "Запись ключей прервана после очистки памяти: контроллер подтвердил запись "
                   "%1. Прежние ключи удалены, в памяти контроллера теперь только подтверждённые "
                   "и, возможно, ключи последней отправленной команды: %2.")
            .arg(acknowledgedKeysText(progress.acknowledged))
            .arg(progress.unconfirmed);
    if (progress.erased)
        return QCoreApplication::translate(
                   "KeyWriteProgress",
                   "Запись ключей прервана после очистки памяти: контроллер подтвердил запись "
                   "%1. Прежние ключи удалены, в памяти контроллера теперь только подтверждённые.")
            .arg(acknowledgedKeysText(progress.acknowledged));
    if (progress.eraseSent)
        return QCoreApplication::translate("KeyWriteProgress",
                                           "Запись ключей прервана во время очистки памяти: память контроллера, "
                                           "возможно, уже очищена.");
    return std::nullopt;
}

QString adapterLostText(const QString &portName, quint32 adapterSerial)
{
    if (adapterSerial != 0)
        return QCoreApplication::translate("KeyWriteProgress", "Адаптер отключён: порт %1 (адаптер s/n:%2)")
            .arg(portName, serialText(adapterSerial));
    return QCoreApplication::translate("KeyWriteProgress", "Адаптер отключён: порт %1").arg(portName);
}

QString portClosedText(const QString &portName)
{
    return QCoreApplication::translate("KeyWriteProgress", "Порт %1 закрыт").arg(portName);
}

} // namespace kesta::keys
