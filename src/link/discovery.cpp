/*
 * Finds adapters on serial ports and keeps the registry in step with them. A scan picks port names
 * by connection mode, skips ports already registered, then opens each remaining port, sends the
 * information request and registers the adapter the answer describes. Each registration or removal
 * triggers a rebuild: every hub whose table is stale has its table read, each door controller
 * behind it is asked for its access-point mode, and devicesChanged is emitted. The exchange can
 * only serve one wait at a time, so scans, refreshes and removals asked for while it is busy are
 * flagged or queued, and runDeferred replays them when the exchange reports idle. Once stop() is
 * called, probes, rebuilds after removals and removal signals stop.
 */
#include "discovery.h"

#include "hexcodec.h"
#include "logcategories.h"
#include "portlockfile.h"
#include "protocol.h"
#include "systemerror.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

#include <unistd.h>

namespace kesta {

namespace {

// An element's value read as a number, most significant byte first, as the
// devices' answers have always been read (the first eight bytes count).
quint64 numberOf(QByteArrayView value)
{
    // Example: bytes 01 02 give 0x0102. An empty value gives 0, and bytes after the eighth are
    // ignored.
    quint64 n = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(value.size(), 8); ++i)
        n = (n << 8) | quint8(value[i]);
    return n;
}

// The same, least significant byte first.
quint64 littleEndianNumberOf(QByteArrayView value)
{
    quint64 n = 0;
    // The loop starts at the last byte kept and works down to byte 0, so bytes 01 02 give 0x0201.
    for (qsizetype i = std::min<qsizetype>(value.size(), 8); i-- > 0;)
        n = (n << 8) | quint8(value[i]);
    return n;
}

} // namespace

Discovery::Discovery(ComExchange *exchange, DeviceRegistry *registry, PortEnumerator *ports, SysLogSink *log,
                     QObject *parent)
    : QObject(parent)
    , m_ex(exchange)
    , m_registry(registry)
    , m_enum(ports)
    , m_log(log)
{
    m_scanTimer.setInterval(kScanMs);
    connect(&m_scanTimer, &QTimer::timeout, this, &Discovery::scan);
    m_refreshTimer.setInterval(kRefreshMs);
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, &Discovery::refreshDeviceLists);

    // Each table notice restarts the single-shot timer, so a burst of notices less than kRefreshMs
    // apart leads to one refresh, kRefreshMs after the last notice.
    connect(m_ex, &ComExchange::deviceTableNotice, this, [this](quint32) {
        m_refreshTimer.stop();
        m_refreshTimer.start();
    });
    connect(m_ex, &ComExchange::portLost, this, &Discovery::onPortLost);
    // Queued, so runDeferred runs from the event loop after the exchange's idle emission has
    // returned.
    connect(m_ex, &ComExchange::idle, this, &Discovery::runDeferred, Qt::QueuedConnection);

    if (m_enum) {
        connect(m_enum, &PortEnumerator::portRemoved, this, [this](const QString &name) {
            // The removal runs with the scan timer stopped. The timer is restarted only if it was
            // running, and the restart begins a full interval.
            const bool wasRunning = m_scanTimer.isActive();
            m_scanTimer.stop();
            removePort(name);
            if (wasRunning)
                m_scanTimer.start();
        });
        connect(m_enum, &PortEnumerator::portAdded, this, [this](const QString &) {
            // A port that has just appeared gets kScanAfterArrivalMs before the next scan. scan()
            // puts kScanMs back afterwards.
            m_scanTimer.setInterval(kScanAfterArrivalMs);
            if (m_scanTimer.isActive())
                m_scanTimer.start();
        });
    }
}

void Discovery::setConnectMode(ConnectMode mode, const QString &portName)
{
    m_mode = mode;
    m_port = portName;
}

bool Discovery::isConnected(const QString &portName) const
{
    return m_registry->adapterOnPort(portName) != nullptr;
}

void Discovery::scan()
{
    // The exchange is waiting on a request; runDeferred replays this scan when it goes idle.
    if (m_ex->isBusy()) {
        m_scanDeferred = true;
        return;
    }
    if (m_scanTimer.interval() < kScanMs)
        m_scanTimer.setInterval(kScanMs);
    // The timer is stopped while the ports are probed and restarted afterwards, so the next scan
    // counts from the end of this one, not from its start.
    const bool wasActive = m_scanTimer.isActive();
    m_scanTimer.stop();

    QStringList names;
    switch (m_mode) {
    case ConnectMode::Auto:
        if (m_enum)
            names = m_enum->adapterPorts();
        break;
    case ConnectMode::FromList:
    case ConnectMode::Manual:
        // The two list-based modes probe only the one chosen port. A blank name means nothing is
        // probed.
        if (!m_port.trimmed().isEmpty())
            names << m_port.trimmed();
        break;
    }
    probePorts(names);

    if (wasActive)
        m_scanTimer.start();
}

int Discovery::probePorts(const QStringList &names)
{
    int registered = 0;
    for (const QString &name : names) {
        // Each probe waits on the exchange, and stop() may be called during that wait, so the flag
        // is checked before each port.
        if (m_closing)
            break;
        // isConnected is evaluated first, so a port that already carries an adapter is never
        // reopened.
        if (!isConnected(name) && probe(name))
            ++registered;
    }
    return registered;
}

bool Discovery::probe(const QString &portName)
{
    LinkPort *port = openPort(portName);
    if (!port)
        return false;
    // The exchange's wait can let the port be deleted. The guard tells whether the port still
    // exists before it is dropped.
    QPointer<LinkPort> guard(port);
    const std::optional<TagList> info = askInformation(port, portName);
    if (!info) {
        if (guard)
            dropPort(port);
        return false;
    }
    std::unique_ptr<Adapter> adapter = adapterFromAnswer(portName, *info);
    if (!adapter) {
        dropPort(port);
        return false;
    }
    registerAdapter(std::move(adapter), port, *info);
    return true;
}

SerialLinkPort *Discovery::openPort(const QString &portName)
{
    auto *port = new SerialLinkPort(portName);
    // The port is attached with serial 0 because the adapter's serial is not yet known;
    // registerAdapter sets it once the answer has given it.
    m_ex->attachPort(port, 0);
    if (!port->open()) {
        passOver(portName, openFailureText(portName, port->error(), port->errorString()));
        m_ex->detachPort(port);
        delete port;
        return nullptr;
    }
    qCDebug(logDiscovery).noquote() << "probing" << portName;
    return port;
}

std::optional<TagList> Discovery::askInformation(LinkPort *port, const QString &portName)
{
    // The request goes to route 0 on this one port, so whatever adapter sits there answers.
    Request r = Request::forCommand(QString(proto::cmd::DeviceInfo), kProbeMs, 0);
    r.match = AnswerMatch::Information;
    r.port = port;
    const QPointer<LinkPort> guard(port);
    RequestResult result = m_ex->send(r);
    // A port that was deleted or closed during the wait counts as lost, whatever result the
    // exchange returned.
    if (!guard || !guard->isOpen())
        result = RequestFailure::PortLost;
    if (!result.ok()) {
        const RequestFailure why = *result.failure();
        passOver(portName, why == RequestFailure::PortLost  ? tr("порт закрылся во время опроса")
                           : why == RequestFailure::NotSent ? tr("не удалось передать запрос")
                                                            : tr("нет ответа"));
        return std::nullopt;
    }
    return result.answer();
}

void Discovery::dropPort(LinkPort *port)
{
    m_ex->detachPort(port);
    port->close();
    delete port;
}

std::unique_ptr<Adapter> Discovery::adapterFromAnswer(const QString &portName, const TagList &info)
{
    const std::optional<quint16> typeValue = info.u16le(proto::tag::TypeOrData);
    // A missing type tag becomes -1, which below is reported as an answer not from an adapter.
    const int type = typeValue ? int(*typeValue) : -1;

    auto adapter = std::make_unique<Adapter>();
    adapter->portName = portName;
    if (type == proto::type::Hub) {
        adapter->kind = Adapter::Kind::Hub;
        // A new hub starts stale, so the rebuild after its registration reads its device table.
        adapter->tableStale = true;
    } else if (proto::isDeviceAdapter(type)) {
        adapter->kind = Adapter::Kind::Direct;
    } else {
        passOver(portName, type < 0 ? tr("ответ не от адаптера")
                                    : tr("устройство типа %1 не является адаптером").arg(type));
        return nullptr;
    }
    adapter->mode = quint8(numberOf(info.value(proto::tag::ApMode)) & 0xFF);
    adapter->type = quint16(type);
    // Four characters; any other size is shown as its bytes.
    const QByteArray fw = info.value(proto::tag::Firmware);
    adapter->firmware = (fw.size() == 4 ? QString::fromLatin1(fw) : hexFromBytes(fw)).trimmed();
    adapter->serial = quint32(numberOf(info.value(proto::tag::Route)));
    // A direct adapter is its own single device: it is entered with its own serial, type and mode,
    // and its own serial as the adapter serial.
    if (!adapter->isHub())
        adapter->devices.push_back({adapter->serial, adapter->type, adapter->mode, true, std::nullopt, 0, adapter->serial});
    return adapter;
}

void Discovery::registerAdapter(std::unique_ptr<Adapter> adapter, LinkPort *port, const TagList &info)
{
    const QString name = adapter->portName;
    // The adapter's earlier passed-over message is forgotten, so a later failure on this port is
    // logged again.
    m_passedOver.remove(name);
    // Sixteen windows-1251 bytes padded with zeros; any other size is shown as its bytes.
    const QByteArray nameBytes = info.value(proto::tag::AdapterName);
    QString nameText;
    // A 16-byte name is decoded and, when not empty, appended after " - ". Any other size is
    // appended as hex with no separator.
    if (nameBytes.size() == 16) {
        nameText = cp1251TextFromHex(hexFromBytes(nameBytes));
        if (!nameText.isEmpty())
            nameText = QStringLiteral(" - ") + nameText;
    } else {
        nameText = hexFromBytes(nameBytes);
    }
    adapter->port = port;
    // The exchange learns which serial this port carries, so it can route requests to the adapter.
    m_ex->setAdapterSerial(port, adapter->serial);
    // The serial and firmware are copied before addAdapter takes ownership and leaves the pointer
    // empty.
    const quint32 serial = adapter->serial;
    const QString fw = adapter->firmware;
    qCDebug(logDiscovery).noquote() << name << "is adapter" << serialText(serial) << "type" << adapter->type
                                    << (adapter->isHub() ? "(hub)" : "(direct)");
    m_registry->addAdapter(std::move(adapter));

    emit adapterCountChanged(m_registry->adapterCount());
    if (m_log)
        m_log->addLine(tr("Устройство s/n:%1 (fw: %2) подключено на %3").arg(serialText(serial), fw + nameText, name),
                           SysColor::White);
    // The rebuild reads a new hub's table before adapterRegistered is emitted, so listeners find
    // the device lists already rebuilt.
    rebuild();
    emit adapterRegistered(serial);
}

QString Discovery::openFailureText(const QString &portName, int error, const QString &errorString)
{
    // A bare name is a device in /dev, as for the serial port itself.
    const QString path = portName.startsWith(QLatin1Char('/')) ? portName : QStringLiteral("/dev/") + portName;
    if (QFileInfo(path).isDir())
        return tr("это папка, а не последовательный порт");
    switch (QSerialPort::SerialPortError(error)) {
    case QSerialPort::PermissionError:
        // Qt says "permission" also when another program holds the port
        // (its lock file, or exclusive use): the device node tells them apart.
        if (::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0) {
            // A lock file left by a killed run of another user (root) that
            // we may not remove blocks the port with no program holding it.
            if (const std::optional<QString> stale = stalePortLockText(path))
                return *stale;
            return tr("порт занят другой программой");
        }
        return tr("нет доступа: добавьте пользователя в группу dialout "
                  "или установите правило udev для адаптеров (см. README)");
    case QSerialPort::DeviceNotFoundError:
        return tr("нет такого порта");

    case QSerialPort::UnsupportedOperationError:
        return tr("не является последовательным портом");
    default:
        return tr("не удалось открыть: %1").arg(serialPortErrorText(QSerialPort::SerialPortError(error), errorString));
    }
}

void Discovery::passOver(const QString &portName, const QString &why)
{
    const QString text = tr("Порт %1 пропущен: %2").arg(portName, why);
    qCDebug(logDiscovery).noquote() << portName << "passed over:" << why;
    // Once per port and reason: a scan every few seconds must not flood the log.
    if (m_passedOver.value(portName) == text)
        return;
    m_passedOver.insert(portName, text);
    if (m_log)
        m_log->addLine(text, SysColor::Warning);
}

void Discovery::readDeviceTable(const Adapter &hub)
{
    // Only hubs have a table; any other adapter is ignored.
    if (!hub.isHub())
        return;
    const quint32 hubSerial = hub.serial;
    // Nothing is reached through the hub while its table is read.
    m_registry->setDeviceTable(hubSerial, {});
    const TagList answer = m_ex->sendCommand(proto::cmd::DeviceTable, kTableMs, hubSerial);
    // The hub may have gone while the exchange waited; without an answer its
    // table stays stale.
    if (!m_registry->adapter(hubSerial) || answer.isEmpty())
        return;
    m_registry->setTableStale(hubSerial, false);
    const QList<QByteArray> entries = answer.values(proto::tag::DeviceEntry);
    // Entries beyond kMaxHubDevices are ignored.
    const int n = std::min<int>(int(entries.size()), kMaxHubDevices);
    qCDebug(logDiscovery).noquote() << "hub" << serialText(hubSerial) << "lists" << n << "devices";
    std::vector<Device> devices;
    for (int i = 0; i < n; ++i) {
        // Table byte, one byte, type (two bytes, least significant first),
        // one byte, serial (four bytes, most significant first).
        const QByteArrayView e(entries.at(i));
        Device d;
        // Example: an entry of nine bytes b0 b1 t0 t1 b4 s0 s1 s2 s3 gives table byte b0, type
        // t1·256+t0 and serial s0s1s2s3. A shorter entry has its missing fields read as 0, or only
        // in part.
        d.hubTableByte = quint8(numberOf(e.sliced(0, std::min<qsizetype>(e.size(), 1))));
        d.type = quint16(littleEndianNumberOf(e.size() > 2 ? e.sliced(2, std::min<qsizetype>(e.size() - 2, 2))
                                                           : QByteArrayView()));
        d.serial = quint32(numberOf(e.size() > 5 ? e.sliced(5, std::min<qsizetype>(e.size() - 5, 4))
                                                 : QByteArrayView()));
        d.accessPointMode = 0;
        // Devices without access-point modes count as answered with mode 0. The others stay
        // unanswered until askAccessPointMode records the result.
        d.modeAnswered = !proto::reportsAccessPointMode(d.type);
        d.adapterSerial = hubSerial;
        devices.push_back(d);
    }
    m_registry->setDeviceTable(hubSerial, devices);
    for (const Device &d : devices) {
        // Each mode question waits on the exchange, so the hub is looked up again before every
        // question.
        if (!m_registry->adapter(hubSerial))
            return;
        if (proto::reportsAccessPointMode(d.type))
            askAccessPointMode(hubSerial, d.serial);
    }
}

void Discovery::askAccessPointMode(quint32 hubSerial, quint32 deviceSerial)
{
    Request r = Request::forCommand(QString(proto::cmd::DeviceInfo), kModeQuestionMs, deviceSerial);
    r.match = AnswerMatch::Information;
    const RequestResult result = m_ex->send(r);
    const Adapter *hub = m_registry->adapter(hubSerial);
    // The answer is dropped if the hub or the device left the registry during the wait.
    if (!hub || !hub->hasDevice(deviceSerial))
        return;
    // When the question failed, the mode comes from an empty answer and is recorded as unanswered.
    m_registry->setModeAnswer(deviceSerial,
                              quint8(numberOf(result.answer().value(proto::tag::ApMode)) & 0xFF),
                              result.ok());
}

void Discovery::readStaleTables()
{
    // A read lets other events run, which may remove adapters: walk by index.
    for (int i = 0; i < m_registry->adapterCount(); ++i) {
        const Adapter &a = m_registry->adapterAt(i);
        if (a.isHub() && a.tableStale)
            readDeviceTable(a);
    }
}

void Discovery::rebuild()
{
    readStaleTables();
    emit devicesChanged();
}

void Discovery::refreshDeviceLists()
{
    m_refreshTimer.stop();
    // A refresh asked for while the exchange is busy is remembered and replayed by runDeferred.
    if (m_ex->isBusy()) {
        m_refreshDeferred = true;
        return;
    }
    rebuild();
}

void Discovery::afterRemoval()
{
    // While closing, the count signal and the rebuild are skipped, and so are the table reads the
    // rebuild would start.
    if (m_closing)
        return;
    emit adapterCountChanged(m_registry->adapterCount());
    rebuild();
}

void Discovery::removePort(const QString &portName)
{
    // The name is queued, then processed at once unless the exchange is busy.
    m_pendingRemovals.append(portName);
    processRemovals();
}

void Discovery::onPortLost(LinkPort *port)
{
    const Adapter *a = m_registry->adapterOnPort(port);
    if (!a)
        return; // a probe in progress notices by itself
    m_pendingRemovals.append(a->portName);
    // Processing is queued to the event loop, after the exchange's portLost emission has returned.
    QMetaObject::invokeMethod(this, &Discovery::processRemovals, Qt::QueuedConnection);
}

void Discovery::removeRecordAt(int index)
{
    std::unique_ptr<Adapter> a = m_registry->takeAdapter(index);
    if (a->port)
        m_ex->detachPort(a->port);
    if (m_log)
        m_log->addLine(tr("Устройство s/n:%1 отключено от %2").arg(serialText(a->serial), a->portName),
                           SysColor::White);
}

void Discovery::processRemovals()
{
    // The queue is kept as it is; runDeferred empties it once the exchange is idle.
    if (m_ex->isBusy())
        return; // done when the exchange is idle again
    while (!m_pendingRemovals.isEmpty()) {
        const QString name = m_pendingRemovals.takeFirst();
        std::optional<quint32> removed;
        // The search runs from the last adapter, and at most one adapter is removed per queued
        // name. afterRemoval runs even when no adapter matched.
        for (int i = m_registry->adapterCount() - 1; i >= 0; --i) {
            if (m_registry->adapterAt(i).portName == name) {
                removed = m_registry->adapterAt(i).serial;
                removeRecordAt(i);
                break;
            }
        }
        afterRemoval();
        if (removed && !m_closing)
            emit adapterRemoved(*removed, name);
    }
}

void Discovery::runDeferred()
{
    // Removals go first, so the refresh and the scan that follow see the registry without the
    // adapters that have gone.
    if (m_ex->isBusy())
        return;
    processRemovals();
    if (m_refreshDeferred) {
        m_refreshDeferred = false;
        refreshDeviceLists();
    }
    if (m_scanDeferred) {
        m_scanDeferred = false;
        scan();
    }
}

} // namespace kesta
