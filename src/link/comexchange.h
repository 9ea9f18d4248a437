#pragma once
// The command exchange: sends one command to one device and waits for the
// matching answer, and sorts every frame that arrives on any adapter port into
// an answer, a device information answer or an event.
//
// Everything runs on the thread that owns this object. Waits keep the event
// loop running and are woken as soon as something is received.

#include "answerqueue.h"
#include "frameassembler.h"
#include "linkport.h"
#include "syslog.h"
#include "deviceregistry.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

namespace kesta {

enum class TraceDir { Tx, Rx };

class ComExchange : public QObject
{
    Q_OBJECT
public:
    // Takes the content of one key-block answer.
    using KeyBlockHook = std::function<void(const QString &content)>;
    // Takes the tag list of one event and its time of arrival.
    using EventHook = std::function<void(const QString &tagList, const QDateTime &arrival)>;

    // Commands are routed to the adapters the registry holds.
    ComExchange(DeviceRegistry *registry, SysLogSink *log, QObject *parent = nullptr);
    ~ComExchange() override;

    DeviceRegistry &registry() const { return *m_registry; }
    AnswerQueue &queue() { return m_queue; }

    void setKeyBlockHook(KeyBlockHook h) { m_keyBlock = std::move(h); }
    void setEventHook(EventHook h) { m_event = std::move(h); }

    // Sends a command (HexText payload) to the device with this serial and
    // returns the answer's tag list, or "" when nothing was sent or no
    // matching answer came in time. Serial 0 names no device: nothing is sent
    // (the caller resolves "the selected device" before it calls).
    QString SendToComPort(const QString &text, int timeout, quint32 serial);

    // Takes one answer's tag list (without command and sub-code).
    using AnswerSink = std::function<void(const QString &tagList)>;
    // The same exchange for a raw command: every answer to it goes to each as
    // it comes, one call per answer — the answer of an ordinary command, every
    // piece of a streamed one (device table, key read) and its closing answer
    // (a closing answer without tag list gives ""). Answers that the receive
    // path otherwise keeps for discovery (FF01, the information request) come
    // here too while it waits, and a hub's information answer, which names
    // the hub, counts as the hub's own. Key blocks go to each, not to the
    // key-block hook. True when the last answer came; false when nothing was
    // sent or the answer (or the stream's next piece) did not come in time.
    bool sendEachAnswer(const QString &text, int timeout, quint32 serial, const AnswerSink &each);

    // Start/stop sorting the bytes of a port. adapterSerial is 0 until the
    // adapter is registered.
    void attachPort(LinkPort *port, quint32 adapterSerial = 0);
    void setAdapterSerial(LinkPort *port, quint32 adapterSerial);
    void detachPort(LinkPort *port);

    // Runs the event loop until done() holds or timeoutMs has passed; woken by
    // every received frame and every lost port. Returns done().
    bool waitUntil(const std::function<bool()> &done, int timeoutMs);
    // True while any wait (exchange or discovery probe) is in progress.
    bool isBusy() const { return m_waitDepth > 0; }

    // Discovery's slots.
    QString infoanswer;
    QString watchanswer;
    void setWatch(quint32 adapterSerial, quint8 firstByte);
    void clearWatch();

    void tracepacket(const QString &text, const QString &label, TraceDir dir);
    void setTraceEnabled(bool tx, bool rx)
    {
        m_traceTx = tx;
        m_traceRx = rx;
    }

    // Receive path for one port; connected to the port's readyRead.
    void onRxChar(LinkPort *port);
    // Sorting of already cut bytes, as if read from port (used by tests and fuzzers).
    void sortBytes(LinkPort *port, const QByteArray &bytes);

    SysLogSink *log() const { return m_log; }

signals:
    void traced(const QString &text, const QString &label, kesta::TraceDir dir);
    // A hub reported that its device table changed; its table is marked stale already.
    void deviceTableNotice(quint32 hubSerial);
    // An open port failed (adapter unplugged); the port is closed already.
    void portLost(LinkPort *port);
    // The outermost wait has ended.
    void idle();
    void woken();

private:
    struct PortCtx
    {
        quint32 serial = 0;
        FrameAssembler assembler;
        QTimer *staleTimer = nullptr; // owned by the port
    };
    void expireStale(LinkPort *port);
    // Runs the event loop until something is received or maxMs has passed.
    void pumpUntilWoken(qint64 maxMs);
    void onPortError(LinkPort *port);
    void sortFrame(PortCtx &ctx, const RxFrame &frame);
    // SendToComPort, or sendEachAnswer when each is set; *complete tells
    // whether the (last) answer came.
    QString transact(const QString &text, int timeout, quint32 serial, const AnswerSink *each, bool *complete);

    DeviceRegistry *m_registry;
    SysLogSink *m_log;
    AnswerQueue m_queue;
    QHash<LinkPort *, PortCtx> m_ctx;
    KeyBlockHook m_keyBlock;
    EventHook m_event;
    int m_waitDepth = 0;
    QTimer m_waitTimer;    // time-out of the outermost wait
    bool m_pumping = false;
    bool m_watchSet = false;
    // While a raw command waits: its command byte, whose answers all go to
    // the answer queue.
    std::optional<quint8> m_rawCommand;
    quint32 m_watchSerial = 0;
    quint8 m_watchFirst = 0;
    bool m_traceTx = false;
    bool m_traceRx = false;
};

} // namespace kesta
