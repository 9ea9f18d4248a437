/*
 * Matches incoming frames to the request that waits for them. await loops: it takes queued answers
 * through takeAnswers (or, for an information request, the tag list offerInformation stored). It
 * stops on an answer, a lost port or the time-out, and otherwise runs the event loop through
 * pumpUntilWoken until wake or a timer ends it. Waits can nest: await saves and restores the
 * raw-command byte and the information port around each wait, and m_waitDepth lets idle fire only
 * when the outermost wait ends.
 */
#include "requestmatcher.h"

#include "hexcodec.h"
#include "linkport.h"
#include "logcategories.h"
#include "protocol.h"

#include <QEventLoop>

#include <algorithm>
#include <limits>

namespace kesta {

Request Request::forCommand(QByteArray payload, int timeoutMs, quint32 target)
{
    Request r;
    r.target = target;
    r.payload = std::move(payload);
    r.timeoutMs = timeoutMs;
    // The device table comes in pieces; a key read sends key blocks before its answer.
    if (r.command() == proto::DeviceTableByte)
        r.match = AnswerMatch::Pieces;
    else if (r.command() == proto::ReadKeysByte)
        r.match = AnswerMatch::KeyBlocks;
    // Only the multi-frame kinds restart the time-out on each frame, so a long table or key list
    // is not cut off by one time-out for the whole exchange.
    r.piecesRefreshTimer = r.match != AnswerMatch::Single;
    return r;
}

Request Request::forCommand(QStringView payloadHex, int timeoutMs, quint32 target)
{
    // TagList::fromHex turns the HexText into bytes; the byte overload then chooses the match
    // kind.
    return forCommand(TagList::fromHex(payloadHex).bytes(), timeoutMs, target);
}

RequestMatcher::RequestMatcher(QObject *parent)
    : QObject(parent)
{
    m_waitTimer.setSingleShot(true);
}

bool RequestMatcher::offerInformation(const LinkPort *port, const QByteArray &chunk)
{
    // Only a wait on that same port takes the chunk; false tells the receive path that nobody did.
    if (!m_informationPort || m_informationPort != port)
        return false;
    // Past start byte, length, command code and sub-code; whatever else came
    // in the chunk is read on as part of the list.
    m_information = TagList(chunk.mid(4));
    return true;
}

void RequestMatcher::pumpUntilWoken(qint64 maxMs)
{
    QEventLoop loop;
    // The outermost wait reuses one timer; a nested wait has its own.
    std::optional<QTimer> own;
    QTimer *timer = &m_waitTimer;
    // A running timer, or a wait already pumping, belongs to an outer wait; restarting that timer
    // would change the outer wait's time-out, so this wait uses one of its own.
    if (m_waitTimer.isActive() || m_pumping) {
        own.emplace();
        own->setSingleShot(true);
        timer = &*own;
    }
    // Only the outermost wait sets and clears m_pumping, so a nested wait that ends does not clear
    // it while the outer one still runs.
    const bool outer = timer == &m_waitTimer;
    if (outer)
        m_pumping = true;
    const QMetaObject::Connection c1 = connect(timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QMetaObject::Connection c2 = connect(this, &RequestMatcher::woken, &loop, &QEventLoop::quit);
    timer->start(int(maxMs));
    loop.exec();
    timer->stop();
    // Disconnecting keeps the shared timer and the woken signal from gathering one more connection
    // per wait.
    disconnect(c1);
    disconnect(c2);
    if (outer)
        m_pumping = false;
}

bool RequestMatcher::takeAnswers(const Request &request, const QString &expectedSender, bool hubItself,
                                 const AnswerSink *every, TagList &answer, QByteArray &pieces,
                                 QElapsedTimer &clock, qint64 &start)
{
    const QString sn = serialText(request.target);
    const quint8 cmd = request.command();
    // Every queued answer is taken out and reported through answerTaken, matched or not; answers
    // this request does not match are dropped, not kept.
    while (std::optional<QByteArray> entry = m_answers.takeFirst()) {
        // The first two payload bytes are command code and sub-code; the tags follow.
        const QByteArray tags = entry->mid(2);
        // The routing element's value as text, cut or padded to a serial's eight digits.
        QString sender = hexFromBytes(TagList(tags).value(proto::tag::Route));
        // Example: an answer without a routing element gives an empty text, padded to "00000000",
        // the sender expected from a hub itself.
        while (sender.size() < 8)
            sender += QLatin1Char('0');
        emit answerTaken(*entry, sender);
        if (quint8(entry->at(0)) != cmd)
            continue;
        // A hub's information answer carries its own serial.
        if (sender != expectedSender && !(every && hubItself && sender == sn))
            continue;
        TagList content(tags);
        if (request.match == AnswerMatch::KeyBlocks) {
            QByteArray block = tags;
            // The routing element (tag FD, length 04, four serial bytes: six bytes) is skipped so
            // that the block's own tag comes first.
            if (!block.isEmpty() && quint8(block.at(0)) == proto::tag::Route)
                block = block.mid(6);
            // Key blocks carry tags x6, x8 and xD.
            const int kind = block.isEmpty() ? -1 : quint8(block.at(0)) & 0x0F;
            content = TagList(block);
            if (kind == 0x6 || kind == 0x8 || kind == 0xD) {
                if (every)
                    (*every)(content);
                else
                    emit keyBlock(content);
                if (request.piecesRefreshTimer)
                    start = clock.elapsed();
                continue;
            }
        } else if (request.match == AnswerMatch::Pieces) {
            // Each answer with tags is one piece of the table; an answer without tags closes it.
            if (!content.isEmpty()) {
                if (every)
                    (*every)(content);
                else
                    pieces += content.bytes();
                if (request.piecesRefreshTimer)
                    start = clock.elapsed();
                continue;
            }
            // No pieces: one filler byte, so that an empty table is an answer.
            if (!every)
                content = TagList(pieces.isEmpty() ? QByteArray(1, '\0') : pieces);
        }
        // With a sink, the closing answer goes to it even when empty and ends the wait; without
        // one, an empty answer is passed over and the search goes on.
        answer = content;
        if (every) {
            (*every)(content);
            return true;
        }
        if (!answer.isEmpty())
            return true;
    }
    return false;
}

RequestResult RequestMatcher::await(const Request &request, LinkPort *port, bool hubItself, const AnswerSink *every)
{
    // A QPointer, so a port deleted while the event loop runs reads as null and ends the wait as
    // PortLost instead of being used.
    const QPointer<LinkPort> target(port);
    const QString expectedSender = hubItself ? QStringLiteral("00000000") : serialText(request.target);
    const bool information = request.match == AnswerMatch::Information;
    TagList answer;
    QByteArray pieces;
    QElapsedTimer clock;
    clock.start();
    qint64 start = 0;
    std::optional<RequestFailure> failure;

    // The outer wait's raw-command byte and information port are saved here and restored below, so
    // a nested await leaves the outer one's state as it was.
    const std::optional<quint8> outerEvery = m_everyAnswerCommand;
    const QPointer<LinkPort> outerInformationPort = m_informationPort;
    if (every)
        m_everyAnswerCommand = request.command();
    if (information) {
        m_informationPort = port;
        // Dropping any stored information answer first, so one left from an earlier wait is not
        // taken as this one's.
        m_information.reset();
    }
    ++m_waitDepth;
    for (;;) {
        bool done = false;
        if (information) {
            done = m_information.has_value();
            if (done)
                answer = *m_information;
        } else {
            done = takeAnswers(request, expectedSender, hubItself, every, answer, pieces, clock, start);
        }
        if (done)
            break;
        if (!target || !target->isOpen()) {
            failure = RequestFailure::PortLost;
            break;
        }
        // Example: timeoutMs 2000, start moved to 1500 by a piece, elapsed 2300: 2000 − (2300 −
        // 1500) leaves 1200 ms.
        const qint64 left = request.timeoutMs - (clock.elapsed() - start);
        if (left <= 0) {
            failure = RequestFailure::TimedOut;
            break;
        }
        pumpUntilWoken(left);
    }
    m_everyAnswerCommand = outerEvery;
    if (information) {
        m_informationPort = outerInformationPort;
        m_information.reset();
    }
    if (failure && !information)
        qCDebug(logLink).noquote() << "no answer from" << serialText(request.target) << "to"
                                   << byteText(request.command()) << "within" << request.timeoutMs << "ms"
                                   << (*failure == RequestFailure::PortLost ? "(port lost)" : "");
    if (--m_waitDepth == 0)
        emit idle();
    if (failure)
        return *failure;
    return answer;
}

bool RequestMatcher::runUntil(const std::function<bool()> &done, qint64 timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer); // a coarse timer may end the wait up to 5% early
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &RequestMatcher::woken, &loop, &QEventLoop::quit);
    while (!done()) {
        // A negative timeout leaves the timer off, so only woken ends each pass of the loop.
        if (timeoutMs >= 0) {
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0)
                break;
            // A timer waits at most INT_MAX ms: a longer wait starts it again.
            timer.start(int(std::min<qint64>(left, std::numeric_limits<int>::max())));
        }
        // Each pass re-checks done(); for a wait longer than INT_MAX ms, the timer ends a pass
        // early and is started again for the time that is left.
        loop.exec();
    }
    // done() is asked once more, so a condition met just as the time ran out still counts.
    return done();
}

} // namespace kesta
