#pragma once
// The service family of key operations: engineering tools that talk to a
// device's key memory directly, without the key table, the access-point
// prefix or the limits of a key-memory write. A list of numbers written in
// one of three command forms, one key written or erased, the whole memory
// erased. Each call names the device by its serial number and returns what
// the device answered; nothing here asks the operator.

#include "opresult.h"
#include "servicebulkwrite.h"
#include "servicecommands.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kesta {

class ComExchange;
class SysLogSink;

namespace ops {

class ServiceKeyOperations
{
public:
    // What a command got back: the answer's tag list (empty for none) and
    // what its result (tag 0x04 alone) means.
    struct Reply
    {
        TagList answer;
        OpStatus status;
        bool ok() const { return status.ok(); }
    };

    // exchange may be null: every exchange then fails as unanswered.
    explicit ServiceKeyOperations(ComExchange *exchange);

    // Writes the numbers of the list (one a line) in the chosen form and
    // ends the write. Lines that are not key numbers and refused commands
    // are noted in `notes` ("CONTINUE " + line, "ERROR: " + answer); hooks
    // report progress and ask whether to stop.
    keys::BulkWriteOutcome writeList(quint32 serial, const QStringList &lines, keys::BulkForm form, SysLogSink *notes,
                                     const keys::ServiceBulkWrite::Hooks &hooks = {}) const;
    // One key of type 1..7; checkFirst asks the device to refuse a number it holds already.
    Reply writeKey(quint32 serial, keys::SingleForm form, quint8 type, quint64 number, bool checkFirst) const;
    // One key; without a type, the number of whatever type it is stored as.
    Reply eraseKey(quint32 serial, quint64 number, std::optional<quint8> type) const;
    // The whole key memory.
    Reply eraseAll(quint32 serial) const;

    // The result of a write-type answer: none, not exactly four hex
    // characters in tag 0x04, a code other than 0, or success.
    static OpStatus resultOf(const TagList &answer);

private:
    Reply command(quint32 serial, const QString &payload, int timeout) const;

    ComExchange *m_ex;
};

} // namespace ops
} // namespace kesta
