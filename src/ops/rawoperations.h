#pragma once
// The raw family: a command an engineer types as hex digits (the debug
// console's command line, kestacan-cli raw), sent to a device as it stands.
// Each call names the device by its serial number; nothing here asks the
// operator.

#include "comexchange.h"
#include "opresult.h"

#include <QString>
#include <optional>

namespace kesta::ops {

class RawOperations
{
public:
    // exchange may be null: every exchange then fails as unanswered.
    explicit RawOperations(ComExchange *exchange);

    // The refusal of a typed command (already trimmed): "error: empty string"
    // when there is none, "error: incorrect string" for an odd number of
    // characters or anything but hex digits. The callers add their own
    // length limits.
    static std::optional<OpError> checkCommand(const QString &hex);

    // Sends the command and gives back the answer's tag list; no answer in
    // time is NoAnswer.
    OpResult<QString> send(quint32 serial, const QString &hex, int timeoutMs) const;
    // Sends the command and hands every answer to `each` as it comes (each
    // piece of a streamed answer, see ComExchange::sendEachAnswer); NoAnswer
    // when the answer, or the stream's next piece, did not come in time.
    OpStatus sendEach(quint32 serial, const QString &hex, int timeoutMs, const ComExchange::AnswerSink &each) const;

private:
    ComExchange *m_ex;
};

} // namespace kesta::ops
