#pragma once
// The raw family: a command an engineer types as hex digits (the debug
// console's command line, kestacan-cli raw), sent to a device as it stands.
// Each call names the device by its serial number; nothing here asks the
// operator.

#include "accesspointrules.h"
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

    // Length limits of the payload sent, in bytes. A command code and its
    // sub-code at least. At most what one frame carries (its length byte
    // counts start, length and end byte too: 255 - 3 = 252) less the routing
    // element a hub adapter inserts (6 bytes), whatever adapter the device
    // sits behind.
    static constexpr int kFramePayloadBytes = 252;
    static constexpr int kRouteBytes = 6;
    static constexpr int kMinCommandBytes = 2;
    static constexpr int kMaxCommandBytes = kFramePayloadBytes - kRouteBytes;

    // The refusal of a typed command's text (already trimmed): "error: empty
    // string" when there is none, "error: incorrect string" for an odd
    // number of characters or anything but hex digits.
    static std::optional<OpError> checkCommand(const QString &hex);
    // The payload to send for a typed command to the access point `ap`: the
    // command checked as above, the access-point element appended for
    // access point 2, and the whole held to the length limits ("error:
    // incorrect string" outside them).
    static OpResult<QString> commandPayload(const QString &hex, AccessPoint ap = AccessPoint::Whole);

    // Takes one answer's tag list as HexText.
    using HexSink = std::function<void(const QString &tagsHex)>;

    // Sends the command and gives back the answer's tag list as HexText; no
    // answer in time is NoAnswer.
    OpResult<QString> send(quint32 serial, const QString &hex, int timeoutMs) const;
    // Sends the command and hands every answer to `each` as it comes (each
    // piece of a streamed answer, see ComExchange::sendEachAnswer); NoAnswer
    // when the answer, or the stream's next piece, did not come in time.
    OpStatus sendEach(quint32 serial, const QString &hex, int timeoutMs, const HexSink &each) const;

private:
    ComExchange *m_ex;
};

} // namespace kesta::ops
