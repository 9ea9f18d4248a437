#include "keymerge.h"

#include "keytypes.h"

#include <QCoreApplication>

#include <algorithm>
#include <unordered_set>

namespace kesta::keys {

namespace {

constexpr quint8 kOrdinaryType = kOrdinaryKey;
constexpr quint8 kLastType = kLastKeyType;

// Cards and system keys (1..7) are one family, radio fobs (8..10) the other:
// a card and a fob may share a number and are still two keys.
int familyOf(quint8 type)
{
    return isRadioType(type) ? 1 : 0;
}

bool sameKey(const Akey &a, const Akey &b)
{
    return a.id == b.id && familyOf(a.crc) == familyOf(b.crc);
}

// The plain type of a family: "Обычный ключ" for cards, "Радиобрелок" for fobs.
quint8 plainTypeOf(quint8 type)
{
    return isRadioType(type) ? kRadioFob : kOrdinaryType;
}

size_t distinctKeys(const std::vector<KeyEntry> &rows)
{
    std::unordered_set<quint64> seen[2];
    for (const KeyEntry &r : rows)
        seen[familyOf(r.type)].insert(r.number);
    return seen[0].size() + seen[1].size();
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
    // By number, and of one number the cards before the fobs.
    std::stable_sort(list.begin(), list.end(), [](const Akey &a, const Akey &b) {
        return a.id != b.id ? a.id < b.id : familyOf(a.crc) < familyOf(b.crc);
    });

    if (merging) {
        // Each neighbouring pair of one key compares the types as read: the
        // earlier key of a pair is changed only after the pair was compared.
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            if (!sameKey(list[i], list[i + 1]))
                continue;
            ++res.duplicates;
            if (list[i].crc != list[i + 1].crc) {
                if (isRadioType(list[i].crc))
                    ++res.radioTypeConflicts;
                else
                    ++res.typeConflicts;
                list[i].crc = plainTypeOf(list[i].crc);
            }
        }
    }

    res.rows.reserve(list.size() - size_t(res.duplicates));
    for (size_t i = 0; i < list.size(); ++i) {
        if (merging && i > 0 && sameKey(list[i], list[i - 1]))
            continue;
        res.rows.push_back(KeyEntry{list[i].id, list[i].crc, QString()});
    }
    // The keys that are new to the table. With a table free of repeated
    // keys this is the number read less the duplicates.
    res.added = merging ? int(res.rows.size() - distinctKeys(table)) : res.read;
    return res;
}

QStringList KeyMergeResult::logLines(const QString &deviceName, const QString &suffix) const
{
    QStringList lines;
    // One arg() with every value: a name may hold "%1", and that is not filled in again.
    lines << QCoreApplication::translate(
                 "KeyMerge", "Ключи в кол-ве %1 считаны из контроллера \"%2\"%3. Добавлено новых ключей в таблицу: %4")
                 .arg(QString::number(read), deviceName, suffix, QString::number(added));
    if (typeConflicts > 0)
        lines << QCoreApplication::translate("KeyMerge",
                                             "Дубликатов ключей разного типа: %1. Ключам присвоен тип \"обычный ключ\"")
                     .arg(typeConflicts);
    if (radioTypeConflicts > 0)
        lines << QCoreApplication::translate(
                     "KeyMerge",
                     "Дубликатов радиобрелоков разного типа: %1. Радиобрелокам присвоен тип \"Радиобрелок\"")
                     .arg(radioTypeConflicts);
    if (unknownTypes > 0)
        lines << QCoreApplication::translate("KeyMerge",
                                             "Ключей неизвестного типа: %1. Ключам присвоен тип \"обычный ключ\"")
                     .arg(unknownTypes);
    return lines;
}

} // namespace kesta::keys
