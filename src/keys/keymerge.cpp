#include "keymerge.h"

#include <algorithm>
#include <unordered_set>

namespace kesta::keys {

namespace {

constexpr quint8 kOrdinaryType = 1;
constexpr quint8 kLastType = 10;

size_t distinctNumbers(const std::vector<KeyEntry> &rows)
{
    std::unordered_set<quint64> seen;
    seen.reserve(rows.size());
    for (const KeyEntry &r : rows)
        seen.insert(r.number);
    return seen.size();
}

} // namespace

KeyMergeResult mergeReadKeys(const TAkeyList &controller, const std::vector<KeyEntry> &table,
                             KeyReadMode mode)
{
    KeyMergeResult res;
    res.read = int(controller.size());
    const bool merging = mode == KeyReadMode::Merging;
    if (controller.empty()) {
        res.tableReplaced = !merging;
        return res;
    }

    std::vector<Akey> list;
    list.reserve(controller.size() + (merging ? table.size() : 0));
    for (Akey k : controller) {
        if (k.crc < kOrdinaryType || k.crc > kLastType) {
            k.crc = kOrdinaryType;
            ++res.unknownTypes;
        }
        list.push_back(k);
    }
    if (merging)
        for (const KeyEntry &r : table)
            list.push_back(Akey{r.type, r.number});
    std::stable_sort(list.begin(), list.end(), [](const Akey &a, const Akey &b) { return a.id < b.id; });

    if (merging) {
        // Each neighbouring pair compares the types as read: the earlier key
        // of a pair is changed only after the pair was compared.
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            if (list[i].id != list[i + 1].id)
                continue;
            ++res.duplicates;
            if (list[i].crc != list[i + 1].crc) {
                ++res.typeConflicts;
                list[i].crc = kOrdinaryType;
            }
        }
    }

    res.rows.reserve(list.size() - size_t(res.duplicates));
    for (size_t i = 0; i < list.size(); ++i) {
        if (merging && i > 0 && list[i].id == list[i - 1].id)
            continue;
        res.rows.push_back(KeyEntry{list[i].id, list[i].crc, QString()});
    }
    // The keys that are new to the table. With a table free of repeated
    // numbers this is the number read less the duplicates.
    res.added = merging ? int(res.rows.size() - distinctNumbers(table)) : res.read;
    return res;
}

QStringList KeyMergeResult::logLines(const QString &deviceName, const QString &suffix) const
{
    QStringList lines;
    // Names are joined in, never put through arg(): a name may hold "%1".
    lines << QStringLiteral("Ключи в кол-ве ") + QString::number(read) + QStringLiteral(" считаны из контроллера \"")
                 + deviceName + QLatin1Char('"') + suffix + QStringLiteral(". Добавлено новых ключей в таблицу: ")
                 + QString::number(added);
    if (typeConflicts > 0)
        lines << QStringLiteral("Дубликатов ключей разного типа: %1. Ключам присвоен тип \"обычный ключ\"")
                     .arg(typeConflicts);
    if (unknownTypes > 0)
        lines << QStringLiteral("Ключей неизвестного типа: %1. Ключам присвоен тип \"обычный ключ\"")
                     .arg(unknownTypes);
    return lines;
}

} // namespace kesta::keys
