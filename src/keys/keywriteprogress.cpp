#include "keywriteprogress.h"

#include "hexcodec.h"

namespace kesta::keys {

QString acknowledgedKeysText(const KeyGroupCounts &counts)
{
    return QStringLiteral("системных ключей - %1, системных радиобрелоков - %2, обычных ключей - %3, "
                          "радиобрелоков - %4")
        .arg(counts.systemKeys)
        .arg(counts.systemRadioFobs)
        .arg(counts.ordinaryKeys)
        .arg(counts.radioFobs);
}

std::optional<QString> interruptedWriteText(const KeyWriteProgress &progress)
{
    if (progress.erased)
        return QStringLiteral("Запись ключей прервана после очистки памяти: контроллер подтвердил запись ")
               + acknowledgedKeysText(progress.acknowledged)
               + QStringLiteral(". Прежние ключи удалены, в памяти контроллера теперь только подтверждённые "
                                "(и, возможно, ключи последней отправленной команды).");
    if (progress.eraseSent)
        return QStringLiteral("Запись ключей прервана во время очистки памяти: память контроллера, возможно, "
                              "уже очищена.");
    return std::nullopt;
}

QString adapterLostText(const QString &portName, quint32 adapterSerial)
{
    QString text = QStringLiteral("Адаптер отключён: порт ") + portName;
    if (adapterSerial != 0)
        text += QStringLiteral(" (адаптер s/n:") + serialText(adapterSerial) + QLatin1Char(')');
    return text;
}

} // namespace kesta::keys
