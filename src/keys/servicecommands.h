#pragma once
// Commands of the service key tools, which talk to the selected device's key
// memory directly: bulk writes in three command forms, one key written or
// erased, the whole memory erased. Numbers travel as 8 bytes, least
// significant first.

#include "taglist.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kesta::keys {

// Command forms of the bulk write, in the order of their list.
enum class BulkForm {
    TypeAndNumber,  // "[0x06]+0x01+0x02": "0601" + type element + number element, one key a command
    TypeNumber,     // "[0x06]+0x06": "0601" + one type-and-number element, one key a command
    Batch,          // "[0x0B]+0x08": "0B01" + a run of up to 7 numbers of one CRC group
};
// Command forms of the single write.
enum class SingleForm {
    TypeAndNumber,  // "0x01+0x02"
    TypeNumber,     // "0x06"
};

namespace servicecmd {

inline constexpr int kTimeoutMs = 2000;
inline constexpr int kEraseAllTimeoutMs = 5000;
// Numbers in one batch of the batch form (the batch is sent once it holds
// more than 48 bytes).
inline constexpr int kBatchKeys = 7;

// The forms as the page lists them.
QStringList bulkFormNames();    // "[0x06]+0x01+0x02", "[0x06]+0x06", "[0x0B]+0x08"
QStringList singleFormNames();  // "0x01+0x02", "0x06"
// Key types as the page lists them: "0x01" … "0x07" (the type is the
// position plus one); the erase list adds "0xFF", which names no type.
QStringList typeNames(bool withAnyType);

// One key of a bulk write in form TypeAndNumber or TypeNumber (type 1).
QString bulkKeyCommand(BulkForm form, quint64 number);
// One batch of the batch form: "0B0108", the length in bytes, the numbers.
QString batchCommand(const std::vector<quint64> &numbers);
// The command that ends a bulk write: "0B01" for the batch form, else "0601".
QString bulkCloseCommand(BulkForm form);
// A single key, with "090101" (check before writing) when checkFirst.
QString singleWriteCommand(SingleForm form, quint8 type, quint64 number, bool checkFirst);
// Erases a single key: "0C010208" + number, then "0101" + type unless no type is given.
QString singleEraseCommand(quint64 number, std::optional<quint8> type);
// Erases the whole key memory.
QString eraseAllCommand();

// A write succeeded when the answer's result (tag 0x04) is exactly four hex
// characters and reads 0; other elements, such as the routing element of a
// device behind a hub, do not matter.
bool writeSucceeded(const TagList &answer);

} // namespace servicecmd
} // namespace kesta::keys
