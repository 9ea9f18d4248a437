#pragma once
// Requests to the devices and the wait for their answers: the one place in
// the program that waits for a device. A wait runs the event loop, so the
// window keeps repainting, and is woken by what comes in (an answer, a lost
// or closed port), never by polling.

#include "answerqueue.h"
#include "taglist.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <variant>

namespace kesta {

class LinkPort;

// How the answer to a request is told from the other frames that come.
enum class AnswerMatch {
    // The first answer with the request's command byte from the target.
    Single,
    // Pieces (the device table) until a closing answer without tags; the
    // answer is the pieces joined ("00" for none).
    Pieces,
    // Key blocks (each one signalled) until the closing answer.
    KeyBlocks,
    // The information answer (command FF) that comes on the port the request
    // went out on, whatever device sent it.
    Information,
};

struct Request
{
    quint32 target = 0;   // the device's serial (0: none, nothing is sent)
    QByteArray payload;   // command code, sub-code and tag list
    int timeoutMs = 0;
    AnswerMatch match = AnswerMatch::Single;
    // Each piece or key block starts the time-out anew.
    bool piecesRefreshTimer = false;
    // A port not registered yet (a probe): the request goes there as it is,
    // without routing, and target is unused.
    LinkPort *port = nullptr;

    // The request for a command as the protocol answers it: the device
    // table in pieces, a key read with key blocks, any other command once.
    static Request forCommand(QByteArray payload, int timeoutMs, quint32 target);
    // The same for a payload given as HexText (the commands as the protocol
    // tables and the operator write them).
    static Request forCommand(QStringView payloadHex, int timeoutMs, quint32 target);

    quint8 command() const { return payload.isEmpty() ? 0 : quint8(payload.at(0)); }
};

enum class RequestFailure {
    NotSent,  // no adapter reaches the target, or the port refused the frame
    TimedOut, // no (further) answer within the time-out
    PortLost, // the port failed or was closed during the wait
};

// The answer's tag list, or why there is none.
class RequestResult
{
public:
    RequestResult(TagList answer) : m_value(std::move(answer)) {}
    RequestResult(RequestFailure failure) : m_value(failure) {}

    bool ok() const { return std::holds_alternative<TagList>(m_value); }
    // The answer; empty on failure.
    TagList answer() const { return ok() ? std::get<TagList>(m_value) : TagList(); }
    std::optional<RequestFailure> failure() const
    {
        return ok() ? std::nullopt : std::optional<RequestFailure>(std::get<RequestFailure>(m_value));
    }

private:
    std::variant<TagList, RequestFailure> m_value;
};

class RequestMatcher : public QObject
{
    Q_OBJECT
public:
    // Takes one answer's tag list (without command and sub-code).
    using AnswerSink = std::function<void(const TagList &tagList)>;

    explicit RequestMatcher(QObject *parent = nullptr);

    // The receive path hands in every answer payload ...
    void offerAnswer(const QByteArray &payload) { m_answers.append(payload); }
    // ... and every information answer (the chunk it came in, from the start
    // of its frame); true when a waiting request on that port took it.
    bool offerInformation(const LinkPort *port, const QByteArray &chunk);
    // True while a raw command with this command byte waits: its answers,
    // information answers included, are all answers.
    bool wantsEveryAnswer(quint8 command) const { return m_everyAnswerCommand == command; }
    // Answers received before a request are no answers to it.
    void dropAnswers() { m_answers.clear(); }

    // Waits for the answer to a request just written to port. hubItself:
    // the target is a hub adapter, which answers without its serial. every:
    // each answer (piece, key block, closing answer) goes to it as it comes.
    RequestResult await(const Request &request, LinkPort *port, bool hubItself, const AnswerSink *every = nullptr);

    // Runs the event loop until done() holds or timeoutMs has passed (never,
    // when negative; any length, also beyond the 24.8 days of one timer), for
    // a caller that waits for the device signals rather than for an answer;
    // it does not count as a device wait. Returns done().
    bool runUntil(const std::function<bool()> &done, qint64 timeoutMs);

    // True while a request waits.
    bool isBusy() const { return m_waitDepth > 0; }

public slots:
    // Something came in or went away: the waits look again.
    void wake() { emit woken(); }

signals:
    // An answer was taken from the queue, with its sender (for the trace).
    void answerTaken(const QByteArray &payload, const QString &sender);
    void keyBlock(const kesta::TagList &content);
    // The outermost wait has ended.
    void idle();
    void woken();

private:
    // Runs the event loop until woken or maxMs has passed.
    void pumpUntilWoken(qint64 maxMs);
    // Takes the queued answers; true when the request is answered.
    bool takeAnswers(const Request &request, const QString &expectedSender, bool hubItself, const AnswerSink *every,
                     TagList &answer, QByteArray &pieces, QElapsedTimer &clock, qint64 &start);

    AnswerQueue m_answers;
    int m_waitDepth = 0;
    QTimer m_waitTimer; // time-out of the outermost wait
    bool m_pumping = false;
    // While a raw command waits: its command byte.
    std::optional<quint8> m_everyAnswerCommand;
    // While an information request waits: its port and the answer (the
    // tag list read from the answer's chunk).
    QPointer<LinkPort> m_informationPort;
    std::optional<TagList> m_information;
};

} // namespace kesta
