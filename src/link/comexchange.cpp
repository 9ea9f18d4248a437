/*
 * Moves commands and their answers between the program and the adapter ports. A request is either
 * written to the port it names or routed to the first adapter in the registry that reaches its
 * target, and RequestMatcher::await then runs the wait for its answer. Incoming bytes of each
 * attached port go through that port's FrameAssembler. Each complete frame is handed to the
 * matcher as an answer or information answer, or emitted as an event or a device-table notice.
 * Per-port state lives in m_ctx, keyed by the port pointer, and is dropped when the port is
 * detached or destroyed.
 */
#include "comexchange.h"

#include "frame.h"
#include "hexcodec.h"
#include "logcategories.h"
#include "protocol.h"

#include <QPointer>

namespace kesta {

ComExchange::ComExchange(DeviceRegistry *registry, SysLogSink *log, QObject *parent)
    : QObject(parent)
    , m_registry(registry)
    , m_log(log)
{
    connect(&m_matcher, &RequestMatcher::answerTaken, this,
            [this](const QByteArray &payload, const QString &sender) {
                // This check saves building hex text when receive tracing is off; trace checks the
                // same flag again.
                if (m_traceRx)
                    trace(hexFromBytes(payload), sender, TraceDir::Rx);
            });
    connect(&m_matcher, &RequestMatcher::keyBlock, this, &ComExchange::keyBlockReceived);
    connect(&m_matcher, &RequestMatcher::idle, this, &ComExchange::idle);
}

ComExchange::~ComExchange() = default;

void ComExchange::attachPort(LinkPort *port, quint32 adapterSerial)
{
    PortCtx &ctx = m_ctx[port];
    ctx.serial = adapterSerial;
    // The timer is parented to the port, so it goes when the port does. sortBytes restarts it
    // whenever a partial frame is left, so it fires kStaleMs after the last chunk that left one.
    ctx.staleTimer = new QTimer(port);
    ctx.staleTimer->setSingleShot(true);
    ctx.staleTimer->setInterval(int(FrameAssembler::kStaleMs));
    connect(ctx.staleTimer, &QTimer::timeout, this, [this, port] { expireStale(port); });
    connect(port, &LinkPort::readyRead, this, [this, port] { readPort(port); });
    connect(port, &LinkPort::errorOccurred, this, [this, port] { onPortError(port); });
    // A wait on a port that is closed ends at once.
    connect(port, &LinkPort::closed, &m_matcher, &RequestMatcher::wake);
    // Without this the hash would keep a key for a deleted port.
    connect(port, &QObject::destroyed, this, [this, port] { m_ctx.remove(port); });
}

void ComExchange::setAdapterSerial(LinkPort *port, quint32 adapterSerial)
{
    // operator[] also creates an entry for a port that was never attached; that entry has no stale
    // timer, which sortBytes allows for.
    m_ctx[port].serial = adapterSerial;
}

void ComExchange::detachPort(LinkPort *port)
{
    if (!port)
        return;
    // Both this object's and the matcher's connections to the port are cut, so nothing from it is
    // sorted and it wakes no wait after this.
    disconnect(port, nullptr, this, nullptr);
    disconnect(port, nullptr, &m_matcher, nullptr);
    auto it = m_ctx.find(port);
    if (it != m_ctx.end()) {
        if (it->staleTimer) {
            // The timer stays with the port that owns it; only its link to this object is cut, and
            // it is stopped.
            it->staleTimer->disconnect(this);
            it->staleTimer->stop();
        }
        m_ctx.erase(it);
    }
}

void ComExchange::expireStale(LinkPort *port)
{
    auto it = m_ctx.find(port);
    if (it == m_ctx.end() || !it->assembler.hasPending())
        return;
    // The timer may fire late when this thread was busy; bytes that came
    // meanwhile are still waiting in the port and complete the frame.
    if (port->isOpen()) {
        port->pollNow();
        readPort(port);
        // Sorting may emit signals whose receivers detach the port, so the entry is looked up
        // again instead of using the old iterator.
        it = m_ctx.find(port);
        if (it == m_ctx.end())
            return;
    }
    // A running timer means fresh bytes left a new partial frame, which then gets its full time;
    // expirePending runs only when a frame is still pending and no new chunk restarted the timer.
    if (it->assembler.hasPending() && !it->staleTimer->isActive())
        it->assembler.expirePending();
}

void ComExchange::trace(const QString &text, const QString &label, TraceDir dir)
{
    if ((dir == TraceDir::Tx && m_traceTx) || (dir == TraceDir::Rx && m_traceRx))
        emit traced(text, label, dir);
}

TagList ComExchange::sendCommand(const QString &text, int timeout, quint32 serial)
{
    return send(Request::forCommand(text, timeout, serial)).answer();
}

bool ComExchange::sendEachAnswer(const QString &text, int timeout, quint32 serial, const AnswerSink &each)
{
    return send(Request::forCommand(text, timeout, serial), &each).ok();
}

RequestResult ComExchange::sendOnPort(const Request &request)
{
    LinkPort *port = request.port;
    port->clear();
    const QByteArray frame = wireFromPayload(request.payload);
    const bool ok = port->write(frame);
    // The trace comes before the write result is checked, so a refused write still shows in the
    // trace.
    if (m_traceTx)
        trace(hexFromBytes(frame), QString(), TraceDir::Tx);
    if (!ok)
        return RequestFailure::NotSent;
    // Every probe waits with hubItself false.
    return m_matcher.await(request, port, false);
}

RequestResult ComExchange::send(const Request &request, const AnswerSink *every)
{
    if (request.port)
        return sendOnPort(request);
    const quint32 serial = request.target;
    if (serial == 0)
        return RequestFailure::NotSent;

    const QByteArray &payload = request.payload;
    const QString sn = serialText(serial);
    // Through a hub the routing element follows command code and sub-code.
    TagList route;
    route.appendU32be(proto::tag::Route, serial);
    // Example: a payload of command code, sub-code and tags T becomes command code, sub-code, the
    // route element carrying the serial, then T.
    const QByteArray routedPayload = payload.left(2) + route.bytes() + payload.mid(2);

    // Answers left over from earlier exchanges are dropped so they cannot be matched to this
    // request.
    m_matcher.dropAnswers();

    bool hubItself = false;
    LinkPort *target = nullptr;
    // Adapters are tried in registry order and the first one that matches decides. A target equal
    // to a hub's own serial gets the payload unrouted and a trace label of zeros.
    for (int i = 0; i < m_registry->adapterCount(); ++i) {
        const Adapter &a = m_registry->adapterAt(i);
        const QByteArray *sent = nullptr;
        if (a.isHub() && serial == a.serial) {
            sent = &payload;
            hubItself = true;
        } else if (a.isHub() && a.hasDevice(serial)) {
            sent = &routedPayload;
        } else if (!a.isHub() && a.hasDevice(serial)) {
            sent = &payload;
        } else {
            continue;
        }
        if (m_traceTx)
            trace(hexFromBytes(*sent), hubItself ? QStringLiteral("00000000") : sn, TraceDir::Tx);
        // If the matching adapter's port is missing or closed, the send ends here; no other
        // adapter is tried.
        if (!a.port || !a.port->isOpen())
            return RequestFailure::NotSent;
        const QByteArray frame = wireFromPayload(*sent);
        if (!a.port->write(frame)) {
            qCDebug(logLink).noquote() << "TX" << a.portName << hexFromBytes(frame) << "refused by the port";
            return RequestFailure::NotSent;
        }
        qCDebug(logLink).noquote() << "TX" << a.portName << hexFromBytes(frame);
        target = a.port;
        break;
    }
    if (!target) {
        qCDebug(logLink).noquote() << "no adapter for" << sn;
        return RequestFailure::NotSent;
    }
    // Nothing is sorted before the wait runs the event loop.
    return m_matcher.await(request, target, hubItself, every);
}

void ComExchange::readPort(LinkPort *port)
{
    auto it = m_ctx.find(port);
    if (it == m_ctx.end())
        return;
    // When the assembler declines the byte count available, nothing is read now and the bytes stay
    // in the port for a later read.
    if (!it->assembler.wantsRead(port->bytesAvailable()))
        return;
    const QByteArray bytes = port->readAll();
    if (!bytes.isEmpty())
        sortBytes(port, bytes);
}

void ComExchange::sortBytes(LinkPort *port, const QByteArray &bytes)
{
    auto it = m_ctx.find(port);
    if (it == m_ctx.end())
        return;
    const std::vector<RxFrame> frames = it->assembler.feed(bytes);
    // A port without a timer (an entry made by setAdapterSerial) skips this step.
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
    // Each frame gets the port through the guard, so a port destroyed while an earlier frame was
    // sorted arrives as null instead of dangling.
    const QPointer<LinkPort> guard(port);
    for (const RxFrame &f : frames)
        sortFrame(guard, ctx, f);
    // One wake after all frames lets waiting requests look at everything sorted in this batch.
    m_matcher.wake();
}

void ComExchange::sortFrame(LinkPort *port, PortCtx &ctx, const RxFrame &frame)
{
    const quint8 first = quint8(frame.payload.at(0));
    qCDebug(logLink).noquote() << "RX" << serialText(ctx.serial) << hexFromBytes(wireFromPayload(frame.payload));
    // When the matcher wants every answer of this kind (a sendEachAnswer waiting), an information
    // answer goes on to the checks below instead.
    if (first == proto::InfoByte && !m_matcher.wantsEveryAnswer(first)) {
        // Only a request waiting on this port wants it; a probe's answer
        // (the port has no adapter yet) shows in the trace as it came.
        if (m_matcher.offerInformation(port, frame.chunk) && ctx.serial == 0 && m_traceRx)
            trace(hexFromBytes(frame.chunk), QString(), TraceDir::Rx);
        return;
    }
    if (first != proto::EventByte) {
        m_matcher.offerAnswer(frame.payload);
        return;
    }
    const QDateTime arrival = QDateTime::currentDateTime();
    if (m_traceRx)
        trace(hexFromBytes(frame.chunk), QStringLiteral("EVENT"), TraceDir::Rx);
    // The tag list starts after the payload's first two bytes.
    const TagList tags(frame.payload.mid(2));
    if (tags.value(proto::tag::EventCode) == proto::DeviceTableNotice) {
        // A notice on a port whose adapter is not registered yet (serial 0) is dropped, since
        // there is no hub to mark.
        if (ctx.serial != 0) {
            if (m_log)
                m_log->addLine(tr("Обновлён список устройств RAV2IDI_%1").arg(serialText(ctx.serial)),
                                   SysColor::White);
            m_registry->setTableStale(ctx.serial, true);
            emit deviceTableNotice(ctx.serial);
        }
        return;
    }
    emit eventReceived(tags, arrival);
}

void ComExchange::onPortError(LinkPort *port)
{
    // Once the port is closed here, later errors from it are ignored, so a burst of errors gives
    // one portLost.
    if (!port->isOpen())
        return;
    port->close();
    auto it = m_ctx.find(port);
    // The partial frame is thrown away so that later bytes are not joined to it.
    if (it != m_ctx.end())
        it->assembler.reset();
    emit portLost(port);
    // Any wait on this port ends now instead of running to its timeout.
    m_matcher.wake();
}

} // namespace kesta
