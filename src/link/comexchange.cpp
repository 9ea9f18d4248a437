#include "comexchange.h"

#include "hexcodec.h"
#include "logcategories.h"
#include "protocol.h"

#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>

#include <cerrno>
#include <unistd.h>

namespace kesta {

ComExchange::ComExchange(SysLogSink *log, QObject *parent)
    : QObject(parent)
    , m_log(log)
{
    m_waitTimer.setSingleShot(true);
}

ComExchange::~ComExchange()
{
    m_ports.clear();
}

void ComExchange::attachPort(QSerialPort *port, quint32 adapterSerial)
{
    PortCtx &ctx = m_ctx[port];
    ctx.serial = adapterSerial;
    ctx.staleTimer = new QTimer(port);
    ctx.staleTimer->setSingleShot(true);
    ctx.staleTimer->setInterval(int(FrameAssembler::kStaleMs));
    connect(ctx.staleTimer, &QTimer::timeout, this, [this, port] { expireStale(port); });
    connect(port, &QSerialPort::readyRead, this, [this, port] { onRxChar(port); });
    connect(port, &QSerialPort::errorOccurred, this,
            [this, port](QSerialPort::SerialPortError e) { onPortError(port, int(e)); });
    connect(port, &QObject::destroyed, this, [this, port] { m_ctx.remove(port); });
}

void ComExchange::setAdapterSerial(QSerialPort *port, quint32 adapterSerial)
{
    m_ctx[port].serial = adapterSerial;
}

void ComExchange::detachPort(QSerialPort *port)
{
    if (!port)
        return;
    disconnect(port, nullptr, this, nullptr);
    auto it = m_ctx.find(port);
    if (it != m_ctx.end()) {
        if (it->staleTimer) {
            it->staleTimer->disconnect(this);
            it->staleTimer->stop();
        }
        m_ctx.erase(it);
    }
}

void ComExchange::expireStale(QSerialPort *port)
{
    auto it = m_ctx.find(port);
    if (it == m_ctx.end() || !it->assembler.hasPending())
        return;
    // The timer may fire late when this thread was busy; bytes that came
    // meanwhile are still waiting in the port and complete the frame.
    if (port->isOpen()) {
        port->waitForReadyRead(0);
        onRxChar(port);
        it = m_ctx.find(port);
        if (it == m_ctx.end())
            return;
    }
    if (it->assembler.hasPending() && !it->staleTimer->isActive())
        it->assembler.expirePending();
}

void ComExchange::setWatch(quint32 adapterSerial, quint8 firstByte)
{
    m_watchSerial = adapterSerial;
    m_watchFirst = firstByte;
    m_watchSet = true;
    watchanswer.clear();
}

void ComExchange::clearWatch()
{
    m_watchSet = false;
    m_watchSerial = 0;
    m_watchFirst = 0;
    watchanswer.clear();
}

void ComExchange::tracepacket(const QString &text, const QString &label, TraceDir dir)
{
    if ((dir == TraceDir::Tx && m_traceTx) || (dir == TraceDir::Rx && m_traceRx))
        emit traced(text, label, dir);
}

void ComExchange::pumpUntilWoken(qint64 maxMs)
{
    QEventLoop loop;
    // The outermost wait reuses one timer; a nested wait has its own.
    std::optional<QTimer> own;
    QTimer *timer = &m_waitTimer;
    if (m_waitTimer.isActive() || m_pumping) {
        own.emplace();
        own->setSingleShot(true);
        timer = &*own;
    }
    const bool outer = timer == &m_waitTimer;
    if (outer)
        m_pumping = true;
    const QMetaObject::Connection c1 = connect(timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QMetaObject::Connection c2 = connect(this, &ComExchange::woken, &loop, &QEventLoop::quit);
    timer->start(int(maxMs));
    loop.exec();
    timer->stop();
    disconnect(c1);
    disconnect(c2);
    if (outer)
        m_pumping = false;
}

bool ComExchange::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    ++m_waitDepth;
    while (!done()) {
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0)
            break;
        pumpUntilWoken(left);
    }
    const bool ok = done();
    if (--m_waitDepth == 0)
        emit idle();
    return ok;
}

QString ComExchange::SendToComPort(const QString &text, int timeout, quint32 serial)
{
    return transact(text, timeout, serial, nullptr, nullptr);
}

bool ComExchange::sendEachAnswer(const QString &text, int timeout, quint32 serial, const AnswerSink &each)
{
    bool complete = false;
    transact(text, timeout, serial, &each, &complete);
    return complete;
}

QString ComExchange::transact(const QString &text, int timeout, quint32 serial, const AnswerSink *each, bool *complete)
{
    QString answer;
    QString accumulator;
    if (complete)
        *complete = false;

    if (serial == 0)
        return {};

    const QString sn = serialText(serial);
    const QString directFrame = frameFromPayload(text);
    const QString routedPayload = text.size() == 4 ? text + proto::RouteHeader + sn
                                                   : text.left(4) + proto::RouteHeader + sn + text.mid(4);
    const QString routedFrame = frameFromPayload(routedPayload);
    const QString cmd = text.left(2).toUpper();
    // The device table comes in pieces; a key read sends key blocks before its answer.
    const bool accumulating = cmd == proto::cmd::DeviceTable.left(2);
    const bool keyMode = cmd == proto::cmd::ReadKeys.left(2);

    m_queue.clear();

    QString expectedSender = sn;
    bool hubItself = false;
    QPointer<QSerialPort> target;
    for (int i = 0; i < m_ports.count(); ++i) {
        TComConnect *rec = m_ports.at(i);
        QString frame;
        if (rec->hubmode == 1 && serial == rec->serial) {
            frame = directFrame;
            tracepacket(text, QStringLiteral("00000000"), TraceDir::Tx);
            expectedSender = QStringLiteral("00000000");
            hubItself = true;
        } else if (rec->hubmode == 1 && rec->hasDevice(serial)) {
            frame = routedFrame;
            tracepacket(routedPayload, sn, TraceDir::Tx);
        } else if (rec->hubmode == 0 && rec->hasDevice(serial)) {
            frame = directFrame;
            tracepacket(text, sn, TraceDir::Tx);
        } else {
            continue;
        }
        if (!rec->com || !rec->com->isOpen())
            return {};
        if (!writeFrame(rec->com, bytesFromHex(frame))) {
            qCDebug(logLink).noquote() << "TX" << rec->portname << frame << "refused by the port";
            return {};
        }
        qCDebug(logLink).noquote() << "TX" << rec->portname << frame;
        target = rec->com;
        break;
    }
    if (!target) {
        qCDebug(logLink).noquote() << "no adapter for" << sn;
        return {};
    }

    QElapsedTimer clock;
    clock.start();
    qint64 start = 0;
    bool done = false;

    // Nothing is sorted before the wait below runs the event loop.
    const std::optional<quint8> outerRaw = m_rawCommand;
    if (each)
        m_rawCommand = quint8(numberFromHex(cmd) & 0xFF);
    ++m_waitDepth;
    for (;;) {
        while (!done) {
            std::optional<QString> entry = m_queue.takeFirst();
            if (!entry)
                break;
            QString sender = tagValueText(proto::tag::Route, entry->mid(4), false);
            while (sender.size() < 8)
                sender += QLatin1Char('0');
            tracepacket(*entry, sender, TraceDir::Rx);
            if (entry->left(2).toUpper() != cmd)
                continue;
            // A hub's information answer carries its own serial.
            if (sender != expectedSender && !(each && hubItself && sender == sn))
                continue;
            QString content = entry->mid(4);
            if (keyMode) {
                if (content.startsWith(byteText(proto::tag::Route), Qt::CaseInsensitive))
                    content = content.mid(12);
                const QChar second = content.size() > 1 ? content.at(1).toUpper() : QChar();
                if (second == QLatin1Char('6') || second == QLatin1Char('8') || second == QLatin1Char('D')) {
                    if (each)
                        (*each)(content);
                    else if (m_keyBlock)
                        m_keyBlock(content);
                    start = clock.elapsed();
                    continue;
                }
            } else if (accumulating) {
                if (!content.isEmpty()) {
                    if (each)
                        (*each)(content);
                    else
                        accumulator += content;
                    start = clock.elapsed();
                    continue;
                }
                if (!each)
                    content = accumulator.isEmpty() ? QStringLiteral("00") : accumulator;
            }
            if (each) {
                (*each)(content);
                done = true;
            } else {
                answer = content;
                done = !answer.isEmpty();
            }
        }
        if (done)
            break;
        if (!target || !target->isOpen())
            break; // the adapter has gone
        const qint64 left = timeout - (clock.elapsed() - start);
        if (left <= 0)
            break;
        pumpUntilWoken(left);
    }
    m_rawCommand = outerRaw;
    if (!done)
        qCDebug(logLink).noquote() << "no answer from" << sn << "to" << cmd << "within" << timeout << "ms";
    if (complete)
        *complete = done;
    if (--m_waitDepth == 0)
        emit idle();
    return answer;
}

bool ComExchange::writeFrame(QSerialPort *port, const QByteArray &bytes)
{
    // Straight to the device when nothing is queued in the port: the frame
    // leaves now, and no write notification has to come round the event loop.
    if (port->bytesToWrite() == 0 && port->handle() >= 0) {
        const ssize_t n = ::write(port->handle(), bytes.constData(), size_t(bytes.size()));
        if (n == bytes.size())
            return true;
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (n > 0)
            return port->write(bytes.constData() + n, bytes.size() - n) >= 0;
    }
    if (port->write(bytes) < 0)
        return false;
    port->flush();
    return true;
}

void ComExchange::onRxChar(QSerialPort *port)
{
    auto it = m_ctx.find(port);
    if (it == m_ctx.end())
        return;
    if (!it->assembler.wantsRead(port->bytesAvailable()))
        return;
    const QByteArray bytes = port->readAll();
    if (!bytes.isEmpty())
        sortBytes(port, bytes);
}

void ComExchange::sortBytes(QSerialPort *port, const QByteArray &bytes)
{
    auto it = m_ctx.find(port);
    if (it == m_ctx.end())
        return;
    const std::vector<RxFrame> frames = it->assembler.feed(bytes);
    if (it->staleTimer) {
        if (it->assembler.hasPending())
            it->staleTimer->start();
        else
            it->staleTimer->stop();
    }
    if (frames.empty())
        return;
    // Copy: sorting may call into other parts, which may detach ports.
    PortCtx ctx = *it;
    for (const RxFrame &f : frames)
        sortFrame(ctx, f);
    emit woken();
}

void ComExchange::sortFrame(PortCtx &ctx, const RxFrame &frame)
{
    const quint8 first = quint8(frame.payload.at(0));
    qCDebug(logLink).noquote() << "RX" << serialText(ctx.serial) << frameFromPayload(hexFromBytes(frame.payload));
    if (m_watchSet && ctx.serial == m_watchSerial && first == m_watchFirst) {
        watchanswer = hexFromBytes(frame.chunk);
        return;
    }
    if (first == proto::InfoByte && m_rawCommand != first) {
        infoanswer = hexFromBytes(frame.chunk);
        return;
    }
    if (first != proto::EventByte) {
        m_queue.append(hexFromBytes(frame.payload));
        return;
    }
    const QDateTime arrival = QDateTime::currentDateTime();
    if (m_traceRx)
        tracepacket(hexFromBytes(frame.chunk), QStringLiteral("EVENT"), TraceDir::Rx);
    const QString tags = hexFromBytes(frame.payload.mid(2));
    if (tagValueText(proto::tag::EventCode, tags, false) == proto::DeviceTableNotice) {
        if (ctx.serial != 0) {
            if (m_log)
                m_log->AddSysEvent(QStringLiteral("Обновлён список устройств RAV2IDI_") + serialText(ctx.serial),
                                   SysColor::White);
            for (const auto &rec : m_ports)
                if (rec->serial == ctx.serial)
                    rec->updatetable = 1;
            emit deviceTableNotice(ctx.serial);
        }
        return;
    }
    if (m_event)
        m_event(tags, arrival);
}

void ComExchange::onPortError(QSerialPort *port, int error)
{
    const auto e = QSerialPort::SerialPortError(error);
    if (e != QSerialPort::ReadError && e != QSerialPort::ResourceError && e != QSerialPort::WriteError)
        return;
    if (!port->isOpen())
        return;
    port->close();
    auto it = m_ctx.find(port);
    if (it != m_ctx.end())
        it->assembler.reset();
    emit portLost(port);
    emit woken();
}

} // namespace kesta
