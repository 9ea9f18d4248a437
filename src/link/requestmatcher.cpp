#include "requestmatcher.h"

#include "hexcodec.h"
#include "linkport.h"
#include "logcategories.h"
#include "protocol.h"

#include <QEventLoop>

namespace kesta {

Request Request::forCommand(const QString &payload, int timeoutMs, quint32 target)
{
    const QString cmd = payload.left(2).toUpper();
    Request r;
    r.target = target;
    r.payload = payload;
    r.timeoutMs = timeoutMs;
    // The device table comes in pieces; a key read sends key blocks before its answer.
    if (cmd == proto::cmd::DeviceTable.left(2))
        r.match = AnswerMatch::Pieces;
    else if (cmd == proto::cmd::ReadKeys.left(2))
        r.match = AnswerMatch::KeyBlocks;
    r.piecesRefreshTimer = r.match != AnswerMatch::Single;
    return r;
}

RequestMatcher::RequestMatcher(QObject *parent)
    : QObject(parent)
{
    m_waitTimer.setSingleShot(true);
}

bool RequestMatcher::offerInformation(const LinkPort *port, const QString &chunk)
{
    if (!m_informationPort || m_informationPort != port)
        return false;
    m_information = chunk;
    return true;
}

void RequestMatcher::pumpUntilWoken(qint64 maxMs)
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
    const QMetaObject::Connection c2 = connect(this, &RequestMatcher::woken, &loop, &QEventLoop::quit);
    timer->start(int(maxMs));
    loop.exec();
    timer->stop();
    disconnect(c1);
    disconnect(c2);
    if (outer)
        m_pumping = false;
}

bool RequestMatcher::takeAnswers(const Request &request, const QString &expectedSender, bool hubItself,
                                 const AnswerSink *every, QString &answer, QString &pieces, QElapsedTimer &clock,
                                 qint64 &start)
{
    const QString sn = serialText(request.target);
    const QString cmd = request.payload.left(2).toUpper();
    while (std::optional<QString> entry = m_answers.takeFirst()) {
        QString sender = tagValueText(proto::tag::Route, entry->mid(4), false);
        while (sender.size() < 8)
            sender += QLatin1Char('0');
        emit answerTaken(*entry, sender);
        if (entry->left(2).toUpper() != cmd)
            continue;
        // A hub's information answer carries its own serial.
        if (sender != expectedSender && !(every && hubItself && sender == sn))
            continue;
        QString content = entry->mid(4);
        if (request.match == AnswerMatch::KeyBlocks) {
            if (content.startsWith(byteText(proto::tag::Route), Qt::CaseInsensitive))
                content = content.mid(12);
            const QChar second = content.size() > 1 ? content.at(1).toUpper() : QChar();
            if (second == QLatin1Char('6') || second == QLatin1Char('8') || second == QLatin1Char('D')) {
                if (every)
                    (*every)(content);
                else
                    emit keyBlock(content);
                if (request.piecesRefreshTimer)
                    start = clock.elapsed();
                continue;
            }
        } else if (request.match == AnswerMatch::Pieces) {
            if (!content.isEmpty()) {
                if (every)
                    (*every)(content);
                else
                    pieces += content;
                if (request.piecesRefreshTimer)
                    start = clock.elapsed();
                continue;
            }
            if (!every)
                content = pieces.isEmpty() ? QStringLiteral("00") : pieces;
        }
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
    const QPointer<LinkPort> target(port);
    const QString expectedSender = hubItself ? QStringLiteral("00000000") : serialText(request.target);
    const bool information = request.match == AnswerMatch::Information;
    QString answer;
    QString pieces;
    QElapsedTimer clock;
    clock.start();
    qint64 start = 0;
    std::optional<RequestFailure> failure;

    const std::optional<quint8> outerEvery = m_everyAnswerCommand;
    const QPointer<LinkPort> outerInformationPort = m_informationPort;
    if (every)
        m_everyAnswerCommand = quint8(numberFromHex(request.payload.left(2)) & 0xFF);
    if (information) {
        m_informationPort = port;
        m_information.clear();
    }
    ++m_waitDepth;
    for (;;) {
        bool done = false;
        if (information) {
            done = !m_information.isEmpty();
            answer = m_information;
        } else {
            done = takeAnswers(request, expectedSender, hubItself, every, answer, pieces, clock, start);
        }
        if (done)
            break;
        if (!target || !target->isOpen()) {
            failure = RequestFailure::PortLost;
            break;
        }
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
        m_information.clear();
    }
    if (failure && !information)
        qCDebug(logLink).noquote() << "no answer from" << serialText(request.target) << "to"
                                   << request.payload.left(2).toUpper() << "within" << request.timeoutMs << "ms"
                                   << (*failure == RequestFailure::PortLost ? "(port lost)" : "");
    if (--m_waitDepth == 0)
        emit idle();
    if (failure)
        return *failure;
    return answer;
}

bool RequestMatcher::runUntil(const std::function<bool()> &done, int timeoutMs)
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
        if (timeoutMs >= 0) {
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0)
                break;
            timer.start(int(left));
        }
        loop.exec();
    }
    return done();
}

} // namespace kesta
