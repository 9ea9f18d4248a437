#pragma once
// The key-memory family of device operations: read the whole key memory of a
// controller (or of one of its access points), and replace it with the keys
// of a table. The keys page and the command-line tool both run them; nothing
// here asks the operator.
//
// Unlike the other families these operations write the system log (the
// lines the operator follows a long read or write by: "Считываем ключи…",
// "Удаляем все ключи…", "Выполнено…") and report how far they got through
// `progress`. What the operator is told while the operation goes on (keys
// the device does not take, a closing command's error) comes through
// `keysDropped` and `reportedError`.

#include "accesspointrules.h"
#include "accesspoint.h"
#include "keyentry.h"
#include "keymemorytransfer.h"
#include "keywriteprogress.h"
#include "opresult.h"

#include <QList>
#include <QObject>
#include <memory>
#include <optional>
#include <vector>

namespace kesta {

class ComExchange;
class DeviceRegistry;
class SysLogSink;

namespace ops {

class KeyOperations : public QObject
{
    Q_OBJECT
public:
    // What a write did that ran to its end.
    using WriteReport = KeyWriteReport;

    // exchange may be null: every exchange then fails as unanswered. log may
    // be null: the exchange's own log is used.
    KeyOperations(ComExchange *exchange, DeviceRegistry *devices, SysLogSink *log = nullptr,
                  QObject *parent = nullptr);
    ~KeyOperations() override;

    // What the registry knows of a device (type and mode 0 when it knows nothing).
    DeviceInfo device(quint32 serial) const;

    // The refusal of a key-memory operation on `serial` (nullopt: no device
    // was chosen): "Устройство не выбрано", or "Операция не применима к
    // выбранному устройству" for a converter and for anything that is not a
    // device the registry knows. nullopt when the operation may go on.
    std::optional<OpError> checkDevice(std::optional<quint32> serial) const;

    // The key memory that an access point given by number (the command
    // line's --ap) addresses, by the access-point rule: a controller with two
    // access points must be told which, access point 2 exists only there,
    // and elsewhere the key memory is the whole controller's (the app asks no
    // question there either).
    OpResult<AccessPoint> keyMemory(quint32 serial, AccessPoint ap) const;

    // Reads the key memory: the keys in the order they came, crc = type code.
    // Logs "Считываем ключи из контроллера …"; progress runs from 0 through
    // the keys received to the maximum (15000, or 7500 for an access point).
    OpResult<keys::TAkeyList> read(quint32 serial, AccessPoint ap, const QString &deviceName);

    // Replaces the key memory with `rows` (table order): logs "Подсчитываем
    // ключи для загрузки", plans (drops, limits, batches), then erases and
    // writes. A refusal comes before anything is sent; an error after the
    // erase says how far the write got. Progress: keys written of the plan's.
    OpResult<WriteReport> write(quint32 serial, AccessPoint ap, const std::vector<keys::KeyEntry> &rows,
                                const QString &deviceName);

    bool isRunning() const;
    // How far the last write got, also one that failed (erased, keys
    // acknowledged, rows dropped; nothing reported).
    const WriteReport &lastWrite() const { return m_lastWrite; }

signals:
    void progress(int position, int maximum);
    // Keys of types the device does not take are dropped from a write (it
    // goes on): what the operator is told.
    void keysDropped(const QString &text);
    // A closing command answered with an error: reported, and the write goes on.
    void reportedError(const kesta::ops::OpError &error);

private:
    std::optional<OpError> checkTarget(quint32 serial, AccessPoint ap) const;

    DeviceRegistry *m_devices;
    SysLogSink *m_log;
    std::unique_ptr<KeyMemoryTransfer> m_transfer;
    WriteReport m_lastWrite;
};

} // namespace ops
} // namespace kesta
