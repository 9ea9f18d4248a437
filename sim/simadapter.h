#pragma once
// One simulated USB–CAN adapter on a pseudo-terminal: a hub with devices
// behind it, or a device of its own. It cuts the bytes the application
// writes into frames, records each frame, routes it to the addressed device
// and writes the answer back, one write per frame, straight from the
// notifier callback unless a fault (delay, split) asks for a pause.

#include "simdevice.h"
#include "simsite.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace kesta::sim {

class SimRecorder;

class SimAdapter : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kStaleInputMs = 100;
    static constexpr qint64 kMaxQueuedBytes = 64 * 1024 * 1024;

    SimAdapter(const SimAdapterSpec &spec, SimRecorder *recorder, QObject *parent = nullptr);
    ~SimAdapter() override;

    // Opens a new pseudo-terminal (again after unplug()).
    bool plug(QString *error);
    // Closes the pty master: the application sees the adapter vanish.
    void unplug();
    bool isPlugged() const { return m_master >= 0; }
    QString portPath() const { return m_path; }

    quint32 serial() const { return m_self.serial(); }
    bool isHub() const { return m_hub; }
    SimDevice &self() { return m_self; }
    const std::vector<std::unique_ptr<SimDevice>> &devices() const { return m_devices; }
    // The adapter's own device or a device behind the hub.
    SimDevice *device(quint32 serial);
    bool addDevice(const SimDeviceSpec &spec, QString *error);
    bool removeDevice(quint32 serial);

    // Unsolicited frame (event, notice). `bulk` frames may share one write
    // and wait for flush(). False when the output queue is full and the
    // frame was dropped.
    bool sendFrame(const QByteArray &payload, bool bulk = false);
    void flush() { pump(); }
    // Raw bytes, written ahead of anything still waiting for its time (but
    // never inside a frame that has started).
    void writeRaw(const QByteArray &bytes);

    static QByteArray eventPayload(quint32 serial, quint16 code, std::optional<quint64> key,
                                   std::optional<quint8> ap, quint16 type);

    // Faults.
    void setSplit(bool on, int pauseMs) { m_split = on; m_splitPauseMs = pauseMs; }
    bool split() const { return m_split; }
    void setDelay(int ms) { m_delayMs = ms; }
    int delay() const { return m_delayMs; }
    void setSilent(bool on) { m_silent = on; }
    bool silent() const { return m_silent; }
    qint64 queuedBytes() const { return m_queuedBytes; }

private:
    struct OutItem
    {
        QByteArray data;
        qint64 due = 0;
        bool bulk = false;
        bool continuation = false; // the rest of a frame whose start went ahead
    };

    void onReadable();
    void onWritable();
    void consumeInput();
    void handleFrame(const QByteArray &frame);
    // One answer frame; `laterMs` holds it back that much longer.
    void answer(const QByteArray &payload, int laterMs = 0);
    // Answers of a key command after `head` (command bytes and routing).
    void answerKeys(const QByteArray &head, const SimKeyReply &reply);
    void sendDeviceTable(quint8 sub);
    size_t enqueue(OutItem item); // returns the item's position
    void pump();
    bool flushPending();
    void closeFds();

    bool m_hub;
    SimDevice m_self;
    int m_piece;
    std::vector<std::unique_ptr<SimDevice>> m_devices;
    SimRecorder *m_recorder;

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QTimer m_pumpTimer;
    QElapsedTimer m_clock;

    QByteArray m_input;
    qint64 m_inputSince = 0;

    std::deque<OutItem> m_out;
    QByteArray m_pending;      // handed to write() but not yet accepted
    qint64 m_queuedBytes = 0;

    bool m_split = false;
    int m_splitPauseMs = 5;
    int m_delayMs = 0;
    bool m_silent = false;
};

} // namespace kesta::sim
