/*
 * Checks and sends hex commands an engineer types. checkCommand judges the typed text, and
 * commandPayload appends the access-point element and holds the result to the frame limits. send
 * and sendEach pass a command to the exchange and log both the command and what came back. With a
 * null exchange, both send paths report NoAnswer.
 */
#include "rawoperations.h"

#include "hexcodec.h"
#include "logcategories.h"
#include "protocol.h"

namespace kesta::ops {

RawOperations::RawOperations(ComExchange *exchange)
    : m_ex(exchange)
{
}

std::optional<OpError> RawOperations::checkCommand(const QString &hex)
{
    if (hex.isEmpty())
        return OpError::refused(Refusal::BadCommand, QStringLiteral("error: empty string"));
    if (hex.size() % 2 != 0 || !isHexText(hex))
        return OpError::refused(Refusal::BadCommand, QStringLiteral("error: incorrect string"));
    return std::nullopt;
}

OpResult<QString> RawOperations::commandPayload(const QString &hex, AccessPoint ap)
{
    if (std::optional<OpError> refusal = checkCommand(hex))
        return *refusal;
    const QString payload = hex + accessPointPrefix(ap);
    // The limits count the payload after the element is appended, at two hex characters a byte: 4
    // characters alone are 2 bytes, the least allowed, and kMaxCommandBytes is 252 - 6 = 246
    // bytes, 492 characters.
    const qsizetype bytes = payload.size() / 2;
    if (bytes < kMinCommandBytes || bytes > kMaxCommandBytes)
        return OpError::refused(Refusal::BadCommand, QStringLiteral("error: incorrect string"));
    return payload;
}

OpResult<QString> RawOperations::send(quint32 serial, const QString &hex, int timeoutMs) const
{
    qCDebug(logOps).noquote() << "raw command" << hex << "to" << serialText(serial);
    // The answer as the operator reads it: HexText.
    const QString answer = m_ex ? m_ex->sendCommand(hex, timeoutMs, serial).toHex() : QString();
    qCDebug(logOps).noquote() << "raw answer from" << serialText(serial) << (answer.isEmpty() ? QStringLiteral("(none)") : answer);
    // An empty answer, which a null exchange also gives, counts as no answer.
    if (answer.isEmpty())
        return OpError::noAnswer();
    return answer;
}

OpStatus RawOperations::sendEach(quint32 serial, const QString &hex, int timeoutMs,
                                 const HexSink &each) const
{
    qCDebug(logOps).noquote() << "raw command" << hex << "to" << serialText(serial) << "(every answer)";
    const ComExchange::AnswerSink toHex = [&each](const TagList &tags) { each(tags.toHex()); };
    // A false return is NoAnswer even when some answers have already reached each.
    if (!m_ex || !m_ex->sendEachAnswer(hex, timeoutMs, serial, toHex)) {
        qCDebug(logOps).noquote() << "raw command to" << serialText(serial) << "not answered in full";
        return OpError::noAnswer();
    }
    qCDebug(logOps).noquote() << "raw command to" << serialText(serial) << "answered";
    return {};
}

} // namespace kesta::ops
