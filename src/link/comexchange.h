#pragma once
// The command exchange: routes a request to the adapter that reaches its
// device, writes it, and has the request matcher wait for the answer; sorts
// every frame that arrives on any adapter port into an answer, an
// information answer, a key block, an event or a hub's device-table notice.
//
// Everything runs on the thread that owns this object.

#include "deviceregistry.h"
#include "frameassembler.h"
#include "linkport.h"
#include "requestmatcher.h"
#include "syslog.h"
#include "taglist.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QTimer>

namespace kesta {

enum class TraceDir { Tx, Rx };

class ComExchange : public QObject
{
    Q_OBJECT
public:
    using AnswerSink = RequestMatcher::AnswerSink;

    // Commands are routed to the adapters the registry holds.
    ComExchange(DeviceRegistry *registry, SysLogSink *log, QObject *parent = nullptr);
    ~ComExchange() override;

    DeviceRegistry &registry() const { return *m_registry; }
    RequestMatcher &matcher() { return m_matcher; }

    // Sends a request and waits for its answer. A request with a port goes
    // there as it is (a probe of a port not registered yet); any other is
    // routed to the adapter that reaches its target (through a hub with the
    // routing element). Serial 0 names no device: nothing is sent (the
    // caller resolves "the selected device" before it calls). every: see
    // sendEachAnswer.
    RequestResult send(const Request &request, const AnswerSink *every = nullptr);

    // Sends a command (HexText payload) to the device with this serial and
    // returns the answer's tag list, empty when nothing was sent or no
    // matching answer came in time.
    TagList sendCommand(const QString &text, int timeout, quint32 serial);

    // The same exchange for a raw command: every answer to it goes to each as
    // it comes, one call per answer — the answer of an ordinary command, every
    // piece of a streamed one (device table, key read) and its closing answer
    // (a closing answer without tag list gives an empty list). Information answers
    // (FF01), which otherwise go to discovery's probes, come here too while
    // it waits, and a hub's information answer, which names the hub, counts
    // as the hub's own. Key blocks go to each, not to keyBlockReceived. True
    // when the last answer came; false when nothing was sent or the answer
    // (or the stream's next piece) did not come in time.
    bool sendEachAnswer(const QString &text, int timeout, quint32 serial, const AnswerSink &each);

    // Start/stop sorting the bytes of a port. adapterSerial is 0 until the
    // adapter is registered.
    void attachPort(LinkPort *port, quint32 adapterSerial = 0);
    void setAdapterSerial(LinkPort *port, quint32 adapterSerial);
    void detachPort(LinkPort *port);

    // True while any request (exchange or discovery probe) waits.
    bool isBusy() const { return m_matcher.isBusy(); }

    void trace(const QString &text, const QString &label, TraceDir dir);
    void setTraceEnabled(bool tx, bool rx)
    {
        m_traceTx = tx;
        m_traceRx = rx;
    }

    // Sorting of already cut bytes, as if read from port (used by tests and fuzzers).
    void sortBytes(LinkPort *port, const QByteArray &bytes);

    SysLogSink *log() const { return m_log; }

signals:
    void traced(const QString &text, const QString &label, kesta::TraceDir dir);
    // One event's tag list and its time of arrival.
    void eventReceived(const kesta::TagList &tagList, const QDateTime &arrival);
    // The content of one key-block answer while a key read waits.
    void keyBlockReceived(const kesta::TagList &content);
    // A hub reported that its device table changed; its table is marked stale already.
    void deviceTableNotice(quint32 hubSerial);
    // An open port failed (adapter unplugged); the port is closed already.
    void portLost(kesta::LinkPort *port);
    // The outermost wait has ended.
    void idle();

private:
    struct PortCtx
    {
        quint32 serial = 0;
        FrameAssembler assembler;
        QTimer *staleTimer = nullptr; // owned by the port
    };
    // Receive path for one port; connected to the port's readyRead.
    void readPort(LinkPort *port);
    void expireStale(LinkPort *port);
    void onPortError(LinkPort *port);
    void sortFrame(LinkPort *port, PortCtx &ctx, const RxFrame &frame);
    // A probe: the request goes to the port as it is.
    RequestResult sendOnPort(const Request &request);

    DeviceRegistry *m_registry;
    SysLogSink *m_log;
    RequestMatcher m_matcher;
    QHash<LinkPort *, PortCtx> m_ctx;
    bool m_traceTx = false;
    bool m_traceRx = false;
};

} // namespace kesta
