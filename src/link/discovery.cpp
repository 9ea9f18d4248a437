#include "discovery.h"

#include "hexcodec.h"
#include "logcategories.h"
#include "portlockfile.h"
#include "protocol.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

#include <unistd.h>

namespace kesta {

Discovery::Discovery(ComExchange *exchange, PortEnumerator *ports, SysLogSink *log, QObject *parent)
    : QObject(parent)
    , m_ex(exchange)
    , m_enum(ports)
    , m_log(log)
{
    m_scanTimer.setInterval(kScanMs);
    connect(&m_scanTimer, &QTimer::timeout, this, &Discovery::scan);
    m_refreshTimer.setInterval(kRefreshMs);
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, &Discovery::refreshDeviceLists);

    connect(m_ex, &ComExchange::deviceTableNotice, this, [this](quint32) {
        m_refreshTimer.stop();
        m_refreshTimer.start();
    });
    connect(m_ex, &ComExchange::portLost, this, &Discovery::onPortLost);
    connect(m_ex, &ComExchange::idle, this, &Discovery::runDeferred, Qt::QueuedConnection);

    if (m_enum) {
        connect(m_enum, &PortEnumerator::portRemoved, this, [this](const QString &name) {
            const bool wasRunning = m_scanTimer.isActive();
            m_scanTimer.stop();
            removePort(name);
            if (wasRunning)
                m_scanTimer.start();
        });
        connect(m_enum, &PortEnumerator::portAdded, this, [this](const QString &) {
            m_scanTimer.setInterval(kScanAfterArrivalMs);
            if (m_scanTimer.isActive())
                m_scanTimer.start();
        });
    }
}

void Discovery::setConnectMode(ConnectMode mode, const QString &portname)
{
    m_mode = mode;
    m_port = portname;
}

bool Discovery::iscomconnect(const QString &portname) const
{
    return m_ex->ports().indexOfPort(portname) >= 0;
}

void Discovery::scan()
{
    if (m_ex->isBusy()) {
        m_scanDeferred = true;
        return;
    }
    if (m_scanTimer.interval() < kScanMs)
        m_scanTimer.setInterval(kScanMs);
    const bool wasActive = m_scanTimer.isActive();
    m_scanTimer.stop();

    QStringList names;
    switch (m_mode) {
    case ConnectMode::Auto:
        if (m_enum)
            names = m_enum->EnumPorts2();
        break;
    case ConnectMode::FromList:
    case ConnectMode::Manual:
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
        if (m_closing)
            break;
        if (iscomconnect(name))
            continue;

        auto *port = new QSerialPort(name);
        port->setBaudRate(115200);
        port->setDataBits(QSerialPort::Data8);
        port->setParity(QSerialPort::NoParity);
        port->setStopBits(QSerialPort::OneStop);
        port->setFlowControl(QSerialPort::NoFlowControl);
        m_ex->attachPort(port, 0);
        m_ex->infoanswer.clear();
        if (!port->open(QIODevice::ReadWrite)) {
            passOver(name, openFailureText(name, port->error(), port->errorString()));
            m_ex->detachPort(port);
            delete port;
            continue;
        }
        qCDebug(logDiscovery).noquote() << "probing" << name;
        onAfterOpen(port);
        QPointer<QSerialPort> guard(port);
        m_ex->waitUntil([&] { return !m_ex->infoanswer.isEmpty() || !guard || !guard->isOpen(); }, kProbeMs);
        const QString info = m_ex->infoanswer;
        m_ex->infoanswer.clear();
        if (!guard || !guard->isOpen() || info.isEmpty() || info == QLatin1String("error")) {
            passOver(name, !guard || !guard->isOpen()        ? QStringLiteral("порт закрылся во время опроса")
                           : info == QLatin1String("error") ? QStringLiteral("не удалось передать запрос")
                                                            : QStringLiteral("нет ответа"));
            m_ex->detachPort(port);
            if (guard) {
                port->close();
                delete port;
            }
            continue;
        }
        m_ex->tracepacket(info, QString(), TraceDir::Rx);

        QString modeText = tagValueText(proto::tag::ApMode, info, true);
        if (modeText.isEmpty())
            modeText = QStringLiteral("00");
        const QString typeText = reverseHexBytes(tagValueText(proto::tag::TypeOrData, info, true));
        const int type = typeText.size() == 4 && isHexText(typeText) ? int(numberFromHex(typeText)) : -1;

        auto rec = std::make_unique<TComConnect>();
        rec->portname = name;
        if (type == proto::type::Hub) {
            rec->hubmode = 1;
            rec->updatetable = 1;
            rec->devcount = 0;
        } else if (proto::isDeviceAdapter(type)) {
            rec->hubmode = 0;
            rec->updatetable = 0;
            rec->devcount = 1;
        } else {
            passOver(name, type < 0 ? QStringLiteral("ответ не от адаптера")
                                    : QStringLiteral("устройство типа %1 не является адаптером").arg(type));
            m_ex->detachPort(port);
            port->close();
            delete port;
            continue;
        }
        m_passedOver.remove(name);
        rec->mode = quint8(numberFromHex(modeText));
        rec->tip = quint16(type);

        QString nameText = tagValueText(proto::tag::AdapterName, info, true);
        if (nameText.size() == 32) {
            nameText = cp1251TextFromHex(nameText);
            if (!nameText.isEmpty())
                nameText = QStringLiteral(" - ") + nameText;
        }
        QString fw = tagValueText(proto::tag::Firmware, info, true);
        if (fw.size() == 8) {
            QString chars;
            for (int i = 0; i < 8; i += 2)
                chars += QChar(ushort(numberFromHex(fw.mid(i, 2)) & 0xFF));
            fw = chars;
        }
        rec->serial = quint32(numberFromHex(tagValueText(proto::tag::Route, info, true)));
        if (rec->hubmode == 0)
            rec->devsn[0] = rec->serial;
        rec->com = port;
        m_ex->setAdapterSerial(port, rec->serial);
        const quint32 serial = rec->serial;
        qCDebug(logDiscovery).noquote() << name << "is adapter" << serialText(serial) << "type" << type
                                        << (type == proto::type::Hub ? "(hub)" : "(direct)");
        m_ex->ports().append(std::move(rec));
        ++registered;

        emit adapterCountChanged(m_ex->ports().count());
        if (m_log)
            m_log->AddSysEvent(QStringLiteral("Устройство s/n:") + serialText(serial) + QStringLiteral(" (fw: ")
                                   + fw.trimmed() + nameText + QStringLiteral(") подключено на ") + name,
                               SysColor::White);
        rebuild();
        emit adapterRegistered(serial);
    }
    return registered;
}

QString Discovery::openFailureText(const QString &portname, int error, const QString &errorString)
{
    // A bare name is a device in /dev, as for the serial port itself.
    const QString path = portname.startsWith(QLatin1Char('/')) ? portname : QStringLiteral("/dev/") + portname;
    if (QFileInfo(path).isDir())
        return QStringLiteral("это папка, а не последовательный порт");
    switch (QSerialPort::SerialPortError(error)) {
    case QSerialPort::PermissionError:
        // Qt says "permission" also when another program holds the port
        // (its lock file, or exclusive use): the device node tells them apart.
        if (::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0) {
            // A lock file left by a killed run of another user (root) that
            // we may not remove blocks the port with no program holding it.
            if (const std::optional<QString> stale = stalePortLockText(path))
                return *stale;
            return QStringLiteral("порт занят другой программой");
        }
        return QStringLiteral("нет доступа: добавьте пользователя в группу dialout "
                              "или установите правило udev для адаптеров (см. README)");
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("нет такого порта");

    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("не является последовательным портом");
    default:
        return QStringLiteral("не удалось открыть: ") + errorString;
    }
}

void Discovery::passOver(const QString &portname, const QString &why)
{
    const QString text = QStringLiteral("Порт %1 пропущен: %2").arg(portname, why);
    qCDebug(logDiscovery).noquote() << portname << "passed over:" << why;
    // Once per port and reason: a scan every few seconds must not flood the log.
    if (m_passedOver.value(portname) == text)
        return;
    m_passedOver.insert(portname, text);
    if (m_log)
        m_log->AddSysEvent(text, SysColor::Warning);
}

void Discovery::onAfterOpen(QSerialPort *port)
{
    port->clear();
    const QString frame = frameFromPayload(proto::cmd::DeviceInfo);
    const bool ok = port->write(bytesFromHex(frame)) >= 0;
    port->flush();
    m_ex->tracepacket(frame, QString(), TraceDir::Tx);
    if (!ok)
        m_ex->infoanswer = QStringLiteral("error");
}

void Discovery::readdevicetable(TComConnect *rec)
{
    if (!rec || rec->hubmode != 1)
        return;
    rec->devcount = 0;
    const quint32 hubSerial = rec->serial;
    const QString answer = m_ex->SendToComPort(proto::cmd::DeviceTable, kTableMs, hubSerial);
    // The record may have gone while the exchange waited.
    rec = m_ex->ports().findBySerial(hubSerial);
    if (!rec || answer.isEmpty())
        return;
    rec->updatetable = 0;
    const QStringList entries = tagValueTexts(proto::tag::DeviceEntry, answer, false);
    const int n = std::min<int>(int(entries.size()), kMaxHubDevices);
    qCDebug(logDiscovery).noquote() << "hub" << serialText(hubSerial) << "lists" << n << "devices";
    rec->devcount = quint8(n);
    for (int i = 0; i < n; ++i) {
        const QString &e = entries.at(i);
        rec->devpn[i] = quint8(numberFromHex(e.mid(0, 2)) & 0xFF);
        rec->devti[i] = quint16(numberFromHex(reverseHexBytes(e.mid(4, 4))) & 0xFFFF);
        rec->devsn[i] = quint32(numberFromHex(e.mid(10, 8)) & 0xFFFFFFFF);
        rec->devmd[i] = 0;
        rec->devmdAnswered[i] = !proto::reportsAccessPointMode(rec->devti[i]);
    }
    for (int i = 0; i < n; ++i) {
        rec = m_ex->ports().findBySerial(hubSerial);
        if (!rec || i >= rec->devcount)
            return;
        if (!proto::reportsAccessPointMode(rec->devti[i]))
            continue;
        const quint32 dev = rec->devsn[i];
        QPointer<QSerialPort> port = rec->com;
        m_ex->setWatch(hubSerial, proto::InfoByte);
        const QString payload = QString(proto::cmd::DeviceInfo) + proto::RouteHeader + serialText(dev);
        bool ok = port && port->isOpen() && port->write(bytesFromHex(frameFromPayload(payload))) >= 0;
        if (ok) {
            port->flush();
            m_ex->tracepacket(payload, serialText(dev), TraceDir::Tx);
            m_ex->waitUntil([&] { return !m_ex->watchanswer.isEmpty() || !port || !port->isOpen(); },
                            kModeQuestionMs);
        }
        const QString got = m_ex->watchanswer;
        m_ex->clearWatch();
        rec = m_ex->ports().findBySerial(hubSerial);
        if (!rec || i >= rec->devcount)
            return;
        rec->devmd[i] = quint8(numberFromHex(tagValueText(proto::tag::ApMode, got, true)) & 0xFF);
        rec->devmdAnswered[i] = !got.isEmpty();
    }
}

void Discovery::readStaleTables()
{
    // A read lets other events run, which may remove records: walk by index.
    for (int i = 0; i < m_ex->ports().count(); ++i) {
        TComConnect *rec = m_ex->ports().at(i);
        if (rec->hubmode == 1 && rec->updatetable == 1)
            readdevicetable(rec);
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
    if (m_ex->isBusy()) {
        m_refreshDeferred = true;
        return;
    }
    rebuild();
}

void Discovery::afterRemoval()
{
    if (m_closing)
        return;
    emit adapterCountChanged(m_ex->ports().count());
    rebuild();
}

void Discovery::removePort(const QString &portname)
{
    m_pendingRemovals.append(portname);
    processRemovals();
}

void Discovery::onPortLost(QSerialPort *port)
{
    const int i = m_ex->ports().indexOfPort(port);
    if (i < 0)
        return; // a probe in progress notices by itself
    m_pendingRemovals.append(m_ex->ports().at(i)->portname);
    QMetaObject::invokeMethod(this, &Discovery::processRemovals, Qt::QueuedConnection);
}

void Discovery::removeRecordAt(int index)
{
    std::unique_ptr<TComConnect> rec = m_ex->ports().takeAt(index);
    if (rec->com)
        m_ex->detachPort(rec->com);
    if (m_log)
        m_log->AddSysEvent(QStringLiteral("Устройство s/n:") + serialText(rec->serial) + QStringLiteral(" отключено от ")
                               + rec->portname,
                           SysColor::White);
}

void Discovery::processRemovals()
{
    if (m_ex->isBusy())
        return; // done when the exchange is idle again
    while (!m_pendingRemovals.isEmpty()) {
        const QString name = m_pendingRemovals.takeFirst();
        std::optional<quint32> removed;
        for (int i = m_ex->ports().count() - 1; i >= 0; --i) {
            if (m_ex->ports().at(i)->portname == name) {
                removed = m_ex->ports().at(i)->serial;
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
