/*
 * Keeps the program-wide list of key writes that are past their erase. Each Hold adds its write
 * under a fresh id and removes it by that id when it goes, and the Hold that empties the list
 * emits allEnded. writes and interruptedText read the list in the order the entries went in;
 * interruptedText skips an entry without progress or without text, and gives nullopt when no line
 * is left.
 */
#include "keywritesinhand.h"

#include <QCoreApplication>
#include <algorithm>

namespace kesta::ops {

KeyWritesInHand &KeyWritesInHand::instance()
{
    static KeyWritesInHand writes;
    return writes;
}

QList<KeyMemoryInHand> KeyWritesInHand::writes() const
{
    QList<KeyMemoryInHand> out;
    for (const auto &w : m_writes)
        out.append(w.second);
    return out;
}

std::optional<QString> KeyWritesInHand::interruptedText() const
{
    QStringList lines;
    for (const auto &w : m_writes)
        if (w.second.progress)
            if (const std::optional<QString> text = keys::interruptedWriteText(*w.second.progress))
                lines << *text;
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(QStringLiteral("\r\n"));
}

QString KeyWritesInHand::finishNotice(const KeyMemoryInHand &write)
{
    return QCoreApplication::translate("KeyWritesInHand",
                                       "Запись ключей в контроллер \"%1\"%2 будет дописана; повторный сигнал "
                                       "прервёт запись")
        .arg(write.deviceName, accessPointSuffix(write.ap));
}

KeyWritesInHand::Hold::Hold(const KeyMemoryInHand &write)
{
    KeyWritesInHand &all = instance();
    // Ids start at 1 and only grow, so two Holds on the same key memory each remove only their own
    // entry.
    m_id = ++all.m_nextId;
    all.m_writes.emplace_back(m_id, write);
}

KeyWritesInHand::Hold::~Hold()
{
    KeyWritesInHand &all = instance();
    std::erase_if(all.m_writes, [this](const auto &w) { return w.first == m_id; });
    // This fires every time the list becomes empty, whether or not finishing() is set.
    if (all.m_writes.empty())
        emit all.allEnded();
}

} // namespace kesta::ops
