#include "keyoperations.h"

#include "comexchange.h"
#include "deviceregistry.h"
#include "keymemorytransfer.h"
#include "keywriteplan.h"
#include "protocol.h"

namespace kesta::ops {

using keys::KeyTransferStatus;

namespace {

const QString kErrorTitle = QStringLiteral("Ошибка");

// The failure of a transfer that did not end with Done, with the text of
// its box.
OpError failureOf(KeyTransferStatus status, const std::optional<keys::KeyMessage> &box, int code = 0)
{
    OpError e;
    switch (status) {
    case KeyTransferStatus::NoAnswer: e = OpError::noAnswer(); break;
    case KeyTransferStatus::BadAnswer: e = OpError::badAnswer(); break;
    case KeyTransferStatus::DeviceError: e = OpError::deviceError(code); break;
    case KeyTransferStatus::Refused: e = OpError::refused(Refusal::KeyTable, {}); break;
    case KeyTransferStatus::Busy:
        return OpError::refused(Refusal::Busy, QStringLiteral("Чтение или запись ключей уже выполняется"));
    case KeyTransferStatus::Done: break;
    }
    if (box)
        e.message = box->text;
    return e;
}

} // namespace

KeyOperations::KeyOperations(ComExchange *exchange, DeviceRegistry *devices, SysLogSink *log, QObject *parent)
    : QObject(parent)
    , m_devices(devices)
    , m_log(log ? log : exchange ? exchange->log() : nullptr)
{
    if (!exchange)
        return;
    m_transfer = std::make_unique<keys::KeyMemoryTransfer>(*exchange, m_log);
    connect(m_transfer.get(), &keys::KeyMemoryTransfer::progress, this, &KeyOperations::progress);
    connect(m_transfer.get(), &keys::KeyMemoryTransfer::reportedError, this, &KeyOperations::notice);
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

std::optional<QString> KeyOperations::interruptedWriteText() const
{
    if (!isRunning())
        return std::nullopt;
    return keys::interruptedWriteText(m_transfer->writeProgress());
}

std::optional<OpError> KeyOperations::checkDevice(std::optional<quint32> serial) const
{
    if (!serial)
        return OpError::refused(Refusal::NoDevice, noDeviceText());
    const std::optional<DeviceInfo> d = m_devices ? m_devices->find(*serial) : std::nullopt;
    if (!d || d->type == proto::type::Converter)
        return OpError::refused(Refusal::NotApplicable, notApplicableText());
    return std::nullopt;
}

OpResult<AccessPoint> KeyOperations::keyMemory(quint32 serial, AccessPoint ap) const
{
    const DeviceInfo d = device(serial);
    if (std::optional<OpError> refusal = checkKeyAccessPoint(serial, d, ap))
        return *refusal;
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
    keys::KeyReadResult r = m_transfer->read(serial, ap, deviceName);
    if (!r.ok())
        return failureOf(r.status, r.error, r.code);
    return std::move(r.keys);
}

OpResult<KeyOperations::WriteReport> KeyOperations::write(quint32 serial, AccessPoint ap,
                                                          const std::vector<keys::KeyEntry> &rows,
                                                          const QString &deviceName)
{
    if (std::optional<OpError> refusal = checkTarget(serial, ap))
        return *refusal;
    if (isRunning())
        return failureOf(KeyTransferStatus::Busy, std::nullopt);
    m_lastWrite = {};
    if (m_log)
        m_log->AddSysEvent(keys::countingKeysLogLine(), SysColor::White);
    const keys::KeyWritePlan plan = keys::planKeyWrite(rows, device(serial).type, ap, deviceName);
    m_lastWrite.dropped = plan.dropped;
    if (plan.dropNotice)
        emit notice(*plan.dropNotice);
    if (plan.refused())
        return failureOf(KeyTransferStatus::Refused, plan.refusal);
    if (!m_transfer)
        return OpError::noAnswer();
    const keys::KeyWriteResult w = m_transfer->write(plan, serial);
    m_lastWrite.erased = w.erased;
    m_lastWrite.written = w.written;
    m_lastWrite.acknowledged = w.acknowledged;
    m_lastWrite.commandsSent = w.commandsSent;
    if (w.status != KeyTransferStatus::Done)
        return failureOf(w.status, w.error, w.code);
    m_lastWrite.reported = w.reported;
    return m_lastWrite;
}

keys::KeyMessage KeyOperations::messageOf(const OpError &e)
{
    if (e.failure != Failure::Refused)
        return {errorText(e), kErrorTitle};
    switch (e.refusal) {
    case Refusal::KeyTable:
    case Refusal::Busy:
        return {errorText(e), kErrorTitle};
    default:
        return {errorText(e), QString()};
    }
}

} // namespace kesta::ops
