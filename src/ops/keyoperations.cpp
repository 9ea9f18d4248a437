/*
 * Serves key reads and writes for callers that name a device by its serial. It checks the registry
 * for the device and the access point, plans a write from table rows, and hands the work to one
 * owned KeyMemoryTransfer, whose progress and reported-error signals it forwards. Without an
 * exchange no transfer exists, and every call that passes the checks returns no answer.
 * m_lastWrite collects the plan's dropped count and what the transfer got done, also for a write
 * that stopped.
 */
#include "keyoperations.h"

#include "comexchange.h"
#include "deviceregistry.h"
#include "keymemorytransfer.h"
#include "keywriteplan.h"
#include "protocol.h"

namespace kesta::ops {

KeyOperations::KeyOperations(ComExchange *exchange, DeviceRegistry *devices, SysLogSink *log, QObject *parent)
    : QObject(parent)
    , m_devices(devices)
    , m_log(log ? log : exchange ? exchange->log() : nullptr)
{
    // With no exchange there is no transfer, and isRunning then stays false.
    if (!exchange)
        return;
    m_transfer = std::make_unique<KeyMemoryTransfer>(*exchange, m_log);
    connect(m_transfer.get(), &KeyMemoryTransfer::progress, this, &KeyOperations::progress);
    connect(m_transfer.get(), &KeyMemoryTransfer::reportedError, this, &KeyOperations::reportedError);
}

KeyOperations::~KeyOperations() = default;

DeviceInfo KeyOperations::device(quint32 serial) const
{
    const std::optional<DeviceInfo> d = m_devices ? m_devices->find(serial) : std::nullopt;
    return d.value_or(DeviceInfo{});
}

bool KeyOperations::isRunning() const
{
    return m_transfer && m_transfer->isRunning();
}

std::optional<OpError> KeyOperations::checkDevice(std::optional<quint32> serial) const
{
    if (!serial)
        return OpError::refused(Refusal::NoDevice, noDeviceText());
    const std::optional<DeviceInfo> d = m_devices ? m_devices->find(*serial) : std::nullopt;
    // An unregistered serial or a converter has no key memory and is refused as not applicable.
    if (!d || d->type == proto::type::Converter)
        return OpError::refused(Refusal::NotApplicable, notApplicableText());
    return std::nullopt;
}

OpResult<AccessPoint> KeyOperations::keyMemory(quint32 serial, AccessPoint ap) const
{
    const DeviceInfo d = device(serial);
    if (std::optional<OpError> refusal = checkKeyAccessPoint(serial, d, ap))
        return *refusal;
    // A controller with one shared key memory is always addressed as a whole, whatever access
    // point was asked for.
    if (!hasKeyMemoryPerAccessPoint(d))
        return AccessPoint::Whole;
    return ap;
}

std::optional<OpError> KeyOperations::checkTarget(quint32 serial, AccessPoint ap) const
{
    if (std::optional<OpError> refusal = checkDevice(serial))
        return refusal;
    return checkKeyAccessPoint(serial, device(serial), ap);
}

OpResult<keys::TAkeyList> KeyOperations::read(quint32 serial, AccessPoint ap, const QString &deviceName)
{
    if (std::optional<OpError> refusal = checkTarget(serial, ap))
        return *refusal;
    if (!m_transfer)
        return OpError::noAnswer();
    return m_transfer->read(serial, ap, deviceName);
}

OpResult<KeyOperations::WriteReport> KeyOperations::write(quint32 serial, AccessPoint ap,
                                                          const std::vector<keys::KeyEntry> &rows,
                                                          const QString &deviceName)
{
    if (std::optional<OpError> refusal = checkTarget(serial, ap))
        return *refusal;
    // The busy check comes after the target checks but before planning, so nothing is logged or
    // planned while a transfer runs.
    if (isRunning())
        return KeyMemoryTransfer::busyError();
    m_lastWrite = {};
    if (m_log)
        m_log->addLine(keys::countingKeysLogLine(), SysColor::White);
    const keys::KeyWritePlan plan = keys::planKeyWrite(rows, device(serial).type, ap, deviceName);
    m_lastWrite.dropped = plan.dropped;
    // Dropped rows are announced before any refusal, so the operator hears of them even when the
    // plan stops the write.
    if (plan.dropNotice)
        emit keysDropped(*plan.dropNotice);
    if (plan.refusal)
        return KeyMemoryTransfer::refusalOf(*plan.refusal);
    if (!m_transfer)
        return OpError::noAnswer();
    const OpResult<KeyWriteReport> w = m_transfer->write(plan, serial);
    // The counts are copied from lastWrite(), which keeps them even for a write that stopped,
    // while the result w carries only the error then.
    const KeyWriteReport &done = m_transfer->lastWrite();
    m_lastWrite.erased = done.erased;
    m_lastWrite.written = done.written;
    m_lastWrite.acknowledged = done.acknowledged;
    m_lastWrite.commandsSent = done.commandsSent;
    if (!w.ok())
        return w.error();
    // Reported closing-command errors are carried over only when the write ran to its end.
    m_lastWrite.reported = w->reported;
    return m_lastWrite;
}

} // namespace kesta::ops
