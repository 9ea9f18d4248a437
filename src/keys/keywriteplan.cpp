/*
 * Turns the key table's rows into the command list of a key-memory write, or into a refusal that
 * carries no commands. planKeyWrite sorts the rows into four groups and drops the groups the
 * device type does not take. It then checks counts and radio number sizes against the limits.
 * Last, it sorts the batch groups and appends the erase, the single-key commands and the batches
 * with their closes, in that order. addSingles and addBatches append to the plan's command list
 * and attach a group's log lines to its first and last command; appendLe formats every number they
 * send.
 */
#include "keywriteplan.h"

#include "hexcodec.h"
#include "keycrc.h"
#include "protocol.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace kesta::keys {

namespace {

// Number of CRC groups; the per-group counters below are indexed by a key's crc, so every crc must
// be below this.
constexpr int kGroups = 16;
// Largest number that fits the 4 bytes a radio fob is sent in.
constexpr quint64 kMaxRadioNumber = 0xFFFFFFFFull;

enum class Group { System, SystemRadio, Radio, Ordinary };

// Type 1 and any code outside 2..10, 0 and 11 up included, count as ordinary keys.
Group groupOf(quint8 type)
{
    if (type >= 2 && type <= 7)
        return Group::System;
    if (type == 9 || type == 10)
        return Group::SystemRadio;
    if (type == 8)
        return Group::Radio;
    return Group::Ordinary;
}

// The number's `bytes` least significant bytes as HexText, least significant
// byte first (a write of 15,624 keys formats every number).
void appendLe(QString &out, quint64 value, int bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Each pass emits the low byte as two uppercase digits, high nibble first, then shifts it
    // away: 0x1234 with 2 bytes gives 3412; bytes above `bytes` are dropped without a check.
    for (int i = 0; i < bytes; ++i, value >>= 8) {
        out += QLatin1Char(kDigits[(value >> 4) & 15]);
        out += QLatin1Char(kDigits[value & 15]);
    }
}

KeyPlanRefusal tableRefusal(const QString &text)
{
    return {KeyPlanRefusal::Reason::KeyTable, text};
}

QString deviceText(const QString &deviceName, const QString &suffix)
{
    return QLatin1Char('"') + deviceName + QLatin1Char('"') + suffix;
}

// The sort is stable, so keys that compare equal keep table order; addBatches needs the keys of
// one CRC group next to each other.
void sortForWriting(std::vector<Akey> &keys)
{
    std::stable_sort(keys.begin(), keys.end(), [](const Akey &a, const Akey &b) {
        return keyWriteOrderLess(a.crc, a.id, b.crc, b.id);
    });
}

// Adds the batches of one group, sorted, then its closing command.
void addBatches(KeyWritePlan &plan, const std::vector<Akey> &keys, bool radio, const QString &prefix,
                const QString &logBefore, const QString &logAfter)
{
    // Bytes per number are 4 for radio fobs and 8 for keys; the access-point prefix shortens each
    // batch by one number (6 to 5, 13 to 12).
    const int width = radio ? 4 : 8;
    const int limit = radio ? (prefix.isEmpty() ? kRadioBatch : kRadioBatchWithPrefix)
                            : (prefix.isEmpty() ? kKeyBatch : kKeyBatchWithPrefix);
    const QString head = QString(proto::cmd::WriteKeyBatch) + prefix;
    const QString tag = byteText(radio ? proto::tag::KeyBlockD : proto::tag::KeyBlock8);
    auto send = [&](size_t from, size_t to) {
        KeyCommand c;
        c.kind = radio ? KeyCommandKind::RadioBatch : KeyCommandKind::KeyBatch;
        c.keyCount = int(to - from);
        c.crcGroup = keys[from].crc;
        c.timeoutMs = kWriteTimeoutMs;
        // Reserves room for the head, four more characters for the tag and length, and two digits
        // per byte of each number.
        c.text.reserve(head.size() + 4 + c.keyCount * width * 2);
        c.text += head;
        c.text += tag;
        // The length byte counts payload bytes, not keys: 6 keys of 8 bytes give 48 and 13 fobs of
        // 4 bytes give 52, so the largest batch still fits in a byte.
        c.text += byteText(quint8(c.keyCount * width));
        for (size_t i = from; i < to; ++i)
            appendLe(c.text, keys[i].id, width);
        // Only the group's first batch carries the opening log line; the close carries the closing
        // one.
        if (from == 0)
            c.logBefore = logBefore;
        plan.commands.push_back(std::move(c));
    };
    // A batch is cut when the CRC group changes or the batch reaches the limit. For example, 7
    // keys of group 3 and then 2 of group 5, with no prefix, give ordinary batches of 6, 1 and 2
    // keys. The pass at i == keys.size() sends the last run.
    size_t start = 0;
    for (size_t i = 1; i <= keys.size(); ++i) {
        const bool groupEnds = i == keys.size() || keys[i].crc != keys[start].crc;
        if (groupEnds || int(i - start) == limit) {
            send(start, i);
            start = i;
        }
    }
    // The close is the head alone, with no tag or numbers, and is appended even when keys is
    // empty.
    KeyCommand close;
    close.kind = radio ? KeyCommandKind::RadioBatchClose : KeyCommandKind::KeyBatchClose;
    close.text = head;
    close.timeoutMs = kWriteTimeoutMs;
    close.logAfter = logAfter;
    plan.commands.push_back(std::move(close));
}

void addSingles(KeyWritePlan &plan, const std::vector<KeyEntry> &keys, bool radio, const QString &prefix,
                const QString &logBefore, const QString &logAfter)
{
    // The length byte 9 or 5 covers the type byte plus the 8- or 4-byte number that follows it.
    const QString head = QString(proto::cmd::WriteSystemKey) + prefix + byteText(proto::tag::KeyBlock6)
                         + byteText(radio ? 5 : 9);
    for (size_t i = 0; i < keys.size(); ++i) {
        KeyCommand c;
        c.kind = radio ? KeyCommandKind::SystemRadioFob : KeyCommandKind::SystemKey;
        c.text = head + byteText(keys[i].type);
        appendLe(c.text, keys[i].number, radio ? 4 : 8);
        c.timeoutMs = kWriteTimeoutMs;
        c.keyCount = 1;
        c.number = keys[i].number;
        // With a single key, both log lines go on the same command.
        if (i == 0)
            c.logBefore = logBefore;
        if (i + 1 == keys.size())
            c.logAfter = logAfter;
        plan.commands.push_back(std::move(c));
    }
}

} // namespace

// For the whole memory, 16 groups of 868 places plus 1736 shared overflow places make the 15624
// total; any chosen access point gets half of each.
KeyMemoryLimits KeyMemoryLimits::forAccessPoint(AccessPoint ap)
{
    if (ap == AccessPoint::Whole)
        return {15624, 868, 1736};
    return {7812, 434, 868};
}

QString countingKeysLogLine()
{
    return QCoreApplication::translate("KeyWritePlan", "Подсчитываем ключи для загрузки");
}

KeyWritePlan planKeyWrite(const std::vector<KeyEntry> &rows, int deviceType, AccessPoint ap,
                          const QString &deviceName)
{
    KeyWritePlan plan;
    plan.ap = ap;
    plan.deviceName = deviceName;
    // Refused before any row is looked at, so the plan has no counts and no commands.
    if (deviceType == proto::type::Converter) {
        plan.refusal = KeyPlanRefusal{
            KeyPlanRefusal::Reason::NotApplicable,
            QCoreApplication::translate("KeyWritePlan", "Операция не применима к выбранному устройству")};
        return plan;
    }

    std::vector<KeyEntry> system, systemRadio;
    std::vector<Akey> ordinary, radio;
    // Pointers into rows, valid only during this call; they let the 4-byte check report numbers of
    // both radio groups in table order.
    std::vector<const KeyEntry *> radioRows; // every radio-type row, in table order
    for (const KeyEntry &r : rows) {
        switch (groupOf(r.type)) {
        case Group::System: system.push_back(r); break;
        case Group::SystemRadio: systemRadio.push_back(r); radioRows.push_back(&r); break;
        // The CRC group is taken over the bytes the number is sent in: 4 for radio fobs, 8 for
        // ordinary keys.
        case Group::Radio: radio.push_back(Akey{keyCrcGroup(r.number, 4), r.number}); radioRows.push_back(&r); break;
        case Group::Ordinary: ordinary.push_back(Akey{keyCrcGroup(r.number, 8), r.number}); break;
        }
    }

    // Set at most once per device branch, with the count of dropped rows; a refusal further down
    // can still come with it.
    auto dropNotice = [&](size_t count) {
        plan.dropped = int(count);
        plan.dropNotice = QCoreApplication::translate(
                              "KeyWritePlan",
                              "Обнаружены непподерживые данным устройство типы ключей.\r\nДанный ключи, в количестве "
                              "%1, не будут загружены в устройство")
                              .arg(count);
    };
    // A radio device keeps ordinary keys, radio fobs and system radio fobs and drops system keys;
    // any other device keeps ordinary and system keys and drops both radio groups.
    if (deviceType == proto::type::Radio) {
        if (!system.empty()) {
            dropNotice(system.size());
            system.clear();
        }
        if (systemRadio.size() > size_t(KeyMemoryLimits::kSystemRadioFobs)) {
            plan.refusal = tableRefusal(
                QCoreApplication::translate("KeyWritePlan",
                                            "Количество системных радиобрелоков не может превышать 100.\r\n"
                                            "Текущее количество системных радиобрелоков: %1")
                    .arg(systemRadio.size()));
            return plan;
        }
        // Radio numbers are sent in 4 bytes: a larger one (only a key file can
        // bring it) would leave the controller erased and half written.
        for (const KeyEntry *r : radioRows) {
            if (r->number > kMaxRadioNumber) {
                plan.refusal = tableRefusal(
                    QCoreApplication::translate(
                        "KeyWritePlan",
                        "Номер радиобрелока %1 больше 4294967295 и не может быть записан в контроллер.\r\n"
                        "Исправьте номер в таблице ключей; запись не выполнялась.")
                        .arg(r->number));
                return plan;
            }
        }
    } else {
        if (!radio.empty() || !systemRadio.empty()) {
            dropNotice(radio.size() + systemRadio.size());
            radio.clear();
            systemRadio.clear();
        }
        if (system.size() > size_t(KeyMemoryLimits::kSystemKeys)) {
            plan.refusal
                = tableRefusal(QCoreApplication::translate("KeyWritePlan",
                                                           "Количество системных ключей не может превышать 100.\r\n"
                                                           "Текущее количество системных ключей: %1")
                                   .arg(system.size()));
            return plan;
        }
    }

    const KeyMemoryLimits limits = KeyMemoryLimits::forAccessPoint(ap);
    // Counts are checked after the drops, so only rows that would be written count against the
    // limits.
    if (ordinary.size() > size_t(limits.ordinary)) {
        plan.refusal = tableRefusal(
            QCoreApplication::translate("KeyWritePlan", "Количество обычных ключей (%1) превысило допустимое значение.")
                .arg(ordinary.size()));
        return plan;
    }
    std::array<int, kGroups> perGroup{};
    for (const Akey &k : ordinary)
        ++perGroup[k.crc];
    // Keys beyond a group's own share spill into the shared overflow. With whole-memory limits,
    // one group of 1000 keys needs 132 overflow places, while two groups of 1800 need 1864 and are
    // refused against 1736.
    int overflow = 0;
    for (int n : perGroup)
        overflow += std::max(0, n - limits.perGroup);
    if (overflow > limits.overflow) {
        plan.refusal
            = tableRefusal(QCoreApplication::translate(
                               "KeyWritePlan", "Количество обычных ключей (%1) превысило допустимое значение по CRC.")
                               .arg(ordinary.size()));
        return plan;
    }
    // Only the batch groups are sorted; system keys and system fobs go out in table order.
    sortForWriting(ordinary);
    sortForWriting(radio);

    plan.systemKeys = int(system.size());
    plan.systemRadioFobs = int(systemRadio.size());
    plan.ordinaryKeys = int(ordinary.size());
    plan.radioFobs = int(radio.size());
    // One progress step per key, whichever command carries it.
    plan.progressMaximum = plan.systemKeys + plan.systemRadioFobs + plan.ordinaryKeys + plan.radioFobs;

    const QString prefix = accessPointPrefix(ap);
    const QString device = deviceText(deviceName, accessPointSuffix(ap));
    // Only a capacity guess: the batches at the smallest batch size, one command per system row,
    // up to two commands per CRC group, and a few more for the erase and closes.
    plan.commands.reserve(size_t(plan.progressMaximum / kKeyBatchWithPrefix + plan.systemKeys
                                 + plan.systemRadioFobs + kGroups * 2 + 3));

    // The erase always goes first and waits kEraseTimeoutMs instead of the write timeout used by
    // the other commands.
    KeyCommand erase;
    erase.kind = KeyCommandKind::Erase;
    erase.text = QString(proto::cmd::EraseKeys) + prefix;
    erase.timeoutMs = kEraseTimeoutMs;
    erase.logBefore = QCoreApplication::translate("KeyWritePlan", "Удаляем все ключи из контроллера %1").arg(device);
    erase.logAfter = QCoreApplication::translate("KeyWritePlan", "Выполнено");
    plan.commands.push_back(std::move(erase));

    // Groups follow in a fixed order: system keys, system radio fobs, ordinary batches, radio
    // batches. An empty group adds no commands, not even a close.
    if (!system.empty())
        addSingles(
            plan, system, false, prefix,
            QCoreApplication::translate("KeyWritePlan", "Записываем системные ключи в контроллер %1").arg(device),
            QCoreApplication::translate("KeyWritePlan", "Выполнено: записано системных ключей - %1")
                .arg(system.size()));
    if (!systemRadio.empty())
        addSingles(plan, systemRadio, true, prefix,
                   QCoreApplication::translate("KeyWritePlan", "Записываем системные радиобрелоки в контроллер %1")
                       .arg(device),
                   QCoreApplication::translate("KeyWritePlan", "Выполнено: записано системных радиобрелоков - %1")
                       .arg(systemRadio.size()));
    if (!ordinary.empty())
        addBatches(plan, ordinary, false, prefix,
                   QCoreApplication::translate("KeyWritePlan", "Записываем обычные ключи в контроллер %1").arg(device),
                   QCoreApplication::translate("KeyWritePlan", "Выполнено: записано обычных ключей - %1")
                       .arg(ordinary.size()));
    if (!radio.empty())
        addBatches(
            plan, radio, true, prefix,
            QCoreApplication::translate("KeyWritePlan", "Записываем радиобрелоки в контроллер %1").arg(device),
            QCoreApplication::translate("KeyWritePlan", "Выполнено: записано радиобрелоков - %1").arg(radio.size()));
    return plan;
}

} // namespace kesta::keys
