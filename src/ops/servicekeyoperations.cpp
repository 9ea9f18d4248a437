/*
 * Sends service key commands built by servicecmd straight to a device named by serial, and pairs
 * each answer with the status its result tag gives. Single commands go through command. writeList
 * hands ServiceBulkWrite::run a send function bound to the serial, so the bulk write's own loop,
 * notes and hooks drive the sends. A null exchange yields an empty answer, which then goes through
 * resultOf like any other.
 */
#include "servicekeyoperations.h"

#include "answeroutcome.h"
#include "comexchange.h"
#include "configprotocol.h"

namespace kesta::ops {

using namespace keys;

ServiceKeyOperations::ServiceKeyOperations(ComExchange *exchange)
    : m_ex(exchange)
{
}

OpStatus ServiceKeyOperations::resultOf(const TagList &answer)
{
    return statusOf(configproto::parseResultAnswer(answer));
}

ServiceKeyOperations::Reply ServiceKeyOperations::command(quint32 serial, const QString &payload, int timeout) const
{
    Reply r;
    r.answer = m_ex ? m_ex->sendCommand(payload, timeout, serial) : TagList();
    r.status = resultOf(r.answer);
    return r;
}

BulkWriteOutcome ServiceKeyOperations::writeList(quint32 serial, const QStringList &lines, BulkForm form,
                                                 SysLogSink *notes, const ServiceBulkWrite::Hooks &hooks) const
{
    // The lambda captures this, so run must finish while this object lives; the send function is
    // not kept after writeList returns.
    const auto send = [this, serial](const QString &payload, int timeout) {
        return m_ex ? m_ex->sendCommand(payload, timeout, serial) : TagList();
    };
    return ServiceBulkWrite::run(lines, form, send, notes, hooks);
}

ServiceKeyOperations::Reply ServiceKeyOperations::writeKey(quint32 serial, SingleForm form, quint8 type,
                                                           quint64 number, bool checkFirst) const
{
    return command(serial, servicecmd::singleWriteCommand(form, type, number, checkFirst), servicecmd::kTimeoutMs);
}

ServiceKeyOperations::Reply ServiceKeyOperations::eraseKey(quint32 serial, quint64 number,
                                                           std::optional<quint8> type) const
{
    return command(serial, servicecmd::singleEraseCommand(number, type), servicecmd::kTimeoutMs);
}

ServiceKeyOperations::Reply ServiceKeyOperations::eraseAll(quint32 serial) const
{
    // Erasing all waits kEraseAllTimeoutMs rather than the kTimeoutMs of the single-key commands.
    return command(serial, servicecmd::eraseAllCommand(), servicecmd::kEraseAllTimeoutMs);
}

} // namespace kesta::ops
