/*
 * Simulates one USB–CAN adapter, a hub or a direct device, on a pseudo-terminal. plug opens the
 * pty master and keeps the slave open itself. The read notifier feeds bytes into m_input,
 * consumeInput cuts them into start/length/end frames, and handleFrame routes each frame to a bus
 * device or to the adapter's own SimDevice and queues the answer. Outgoing bytes go through
 * enqueue into m_out, kept in order of due time. pump moves due items into m_pending and
 * flushPending writes them; the write notifier and the pump timer take over when the pty is full
 * or the next item is not yet due. closeFds clears all this shared state, so unplug and
 * destruction drop queued output and unfinished input.
 */
#include "simadapter.h"

#include "simpacket.h"
#include "simrecorder.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace kesta::sim {

using namespace packet;

namespace {
// Command codes for the info request and the device table.
constexpr quint8 kCmdInfo = 0xFF;
constexpr quint8 kCmdDeviceTable = 0x0D;
// The routing element is tag 0xFD with four bytes: a big-endian serial.
constexpr quint8 kTagRouting = 0xFD;
constexpr quint8 kTagTableEntry = 0x0C;
// Upper limit, checked before each append, on how many bulk bytes pump joins into one write.
constexpr int kMaxWrite = 16 * 1024;
} // namespace

// Single-shot and precise because pump re-arms the timer for the exact time the next queued item
// is due. Every due time is measured on m_clock, which starts here.
SimAdapter::SimAdapter(const SimAdapterSpec &spec, SimRecorder *recorder, QObject *parent)
    : QObject(parent), m_hub(spec.hub), m_self(spec.self), m_piece(spec.piece), m_recorder(recorder)
{
    for (const SimDeviceSpec &d : spec.devices)
        m_devices.push_back(std::make_unique<SimDevice>(d));
    m_pumpTimer.setSingleShot(true);
    m_pumpTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pumpTimer, &QTimer::timeout, this, &SimAdapter::pump);
    m_clock.start();
}

SimAdapter::~SimAdapter()
{
    closeFds();
}

// Does nothing if the pty is already open. Any step that fails records the step's name with
// strerror and closes whatever was opened so far. grantpt and unlockpt must come before the slave
// name is used.
bool SimAdapter::plug(QString *error)
{
    if (m_master >= 0)
        return true;
    auto fail = [&](const char *what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(strerror(errno)));
        closeFds();
        return false;
    };
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return fail("posix_openpt");
    if (grantpt(m_master) != 0)
        return fail("grantpt");
    if (unlockpt(m_master) != 0)
        return fail("unlockpt");
    char name[128] = {};
    if (ptsname_r(m_master, name, sizeof name) != 0)
        return fail("ptsname");
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    // Non-blocking, so the read loop ends at EAGAIN and a full pty makes writes fail with EAGAIN
    // instead of stalling the event loop.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // The simulator keeps the slave side open itself: the master then never
    // sees a hang-up when the application closes its port, and the raw line
    // settings stay in place between the application's opens.
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0)
        return fail("open slave");
    termios tio {};
    if (tcgetattr(m_slave, &tio) != 0)
        return fail("tcgetattr");
    // Raw mode turns off echo and line editing, so frame bytes pass through unchanged. The speed
    // matters only to programs that query it.
    cfmakeraw(&tio);
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    if (tcsetattr(m_slave, TCSANOW, &tio) != 0)
        return fail("tcsetattr");
    m_path = QString::fromLocal8Bit(name);
    m_input.clear();
    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &SimAdapter::onReadable);
    // Disabled until a write hits EAGAIN; an enabled write notifier on a writable pty would keep
    // firing.
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &SimAdapter::onWritable);
    if (m_recorder)
        m_recorder->setPort(serial(), m_path);
    return true;
}

void SimAdapter::unplug()
{
    closeFds();
}

// Deletes the notifiers before closing the descriptor they watch. The queue byte count is reset
// together with the queues. A second call finds nothing left to close.
void SimAdapter::closeFds()
{
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    m_pumpTimer.stop();
    m_out.clear();
    m_pending.clear();
    m_queuedBytes = 0;
    m_input.clear();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
}

// Checks the adapter's own device first, then the bus devices; returns null for an unknown serial.
// Routed frames in handleFrame search only the bus devices.
SimDevice *SimAdapter::device(quint32 serial)
{
    if (serial == m_self.serial())
        return &m_self;
    for (auto &d : m_devices)
        if (d->serial() == serial)
            return d.get();
    return nullptr;
}

// Only a hub takes devices, and at most SimSite::kMaxDevicesPerHub of them.
bool SimAdapter::addDevice(const SimDeviceSpec &spec, QString *error)
{
    if (!m_hub) {
        *error = QStringLiteral("%1 is not a hub").arg(serialText(serial()));
        return false;
    }
    if (int(m_devices.size()) >= SimSite::kMaxDevicesPerHub) {
        *error = QStringLiteral("hub %1 is full").arg(serialText(serial()));
        return false;
    }
    m_devices.push_back(std::make_unique<SimDevice>(spec));
    return true;
}

bool SimAdapter::removeDevice(quint32 serial)
{
    // Removes the first device with that serial; returns false if there is none.
    for (auto it = m_devices.begin(); it != m_devices.end(); ++it) {
        if ((*it)->serial() == serial) {
            m_devices.erase(it);
            return true;
        }
    }
    return false;
}

// ---- receiving -------------------------------------------------------------

void SimAdapter::onReadable()
{
    char buf[4096];
    // Read once, so every chunk read in this wake-up is judged against the same time.
    const qint64 now = m_clock.elapsed();
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            // An unfinished frame that waited too long is given up, so one
            // lost byte cannot swallow the frames after it.
            if (!m_input.isEmpty() && now - m_inputSince > kStaleInputMs)
                m_input.clear();
            if (m_input.isEmpty())
                m_inputSince = now;
            m_input.append(buf, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: all read; EIO cannot happen while the slave is held open
    }
    consumeInput();
}

// A frame is kStart, a length byte that counts the whole frame, the payload, and kEnd at index
// len-1. For example, len 5 holds start, length, command, sub-code, end. A bad length or a missing
// end drops just the first byte, so a start byte further on can begin the next frame.
void SimAdapter::consumeInput()
{
    while (!m_input.isEmpty()) {
        // Skips ahead to the next start byte, or drops everything if there is none.
        if (m_input[0] != kStart) {
            const int next = m_input.indexOf(kStart);
            m_input.remove(0, next < 0 ? m_input.size() : next);
            continue;
        }
        // Waits for more bytes: the length, or the rest of the frame.
        if (m_input.size() < 2)
            break;
        const int len = quint8(m_input[1]);
        if (len < 5) { // not even a command code and sub-code: resynchronise
            m_input.remove(0, 1);
            continue;
        }
        if (m_input.size() < len)
            break;
        if (m_input[len - 1] != kEnd) {
            m_input.remove(0, 1);
            continue;
        }
        const QByteArray frame = m_input.left(len);
        m_input.remove(0, len);
        // Restarts the stale-input timer so bytes left over from a following frame are timed from
        // now.
        m_inputSince = m_clock.elapsed();
        handleFrame(frame);
        // If the line was closed while the frame was handled, m_input was cleared with it and
        // reading stops.
        if (m_master < 0) // unplugged meanwhile
            return;
    }
}

void SimAdapter::handleFrame(const QByteArray &frame)
{
    // Every frame is recorded, even while the adapter is silent.
    if (m_recorder)
        m_recorder->record(serial(), toHex(frame));
    if (m_silent)
        return;
    const QByteArray payload = frame.mid(2, frame.size() - 3);
    const quint8 cmd = quint8(payload[0]);
    const quint8 sub = quint8(payload[1]);
    QByteArray rest = payload.mid(2);
    std::optional<quint32> target;
    // A leading routing element chooses the target and is removed before the tags are parsed. FD
    // 04 00 A1 B2 C3 gives target 0x00A1B2C3.
    if (rest.size() >= 6 && quint8(rest[0]) == kTagRouting && rest[1] == 4) {
        target = (quint32(quint8(rest[2])) << 24) | (quint32(quint8(rest[3])) << 16)
                 | (quint32(quint8(rest[4])) << 8) | quint32(quint8(rest[5]));
        rest = rest.mid(6);
    }
    const QList<SimTag> tags = parseTags(rest);
    const QByteArray head = QByteArray(1, char(cmd)) + char(sub);

    // On a hub, for the info request the routing element comes first, followed by the info tags.
    // Key commands are tried before the device's general handler.
    if (m_hub && target) {
        // For a device on the bus behind this hub; an unknown serial is a
        // device that is not there, and nobody answers.
        SimDevice *dev = nullptr;
        for (auto &d : m_devices)
            if (d->serial() == *target)
                dev = d.get();
        if (!dev || dev->silent())
            return;
        const QByteArray routing = element(kTagRouting, be32(dev->serial()));
        if (cmd == kCmdInfo) {
            answer(head + routing + dev->infoTags());
            return;
        }
        if (const auto keys = dev->handleKeys(cmd, tags)) {
            answerKeys(head + routing, *keys);
            return;
        }
        if (const auto tagsOut = dev->handle(cmd, sub, tags))
            answer(head + routing + *tagsOut);
        return;
    }
    // A frame with no routing element is for this adapter.
    if (target && *target != serial())
        return; // a direct adapter only listens to its own serial
    if (cmd == kCmdInfo) {
        // In the adapter's own info answer the routing element comes after the info tags.
        if (!m_self.silent())
            answer(head + m_self.infoTags() + element(kTagRouting, be32(serial())));
        return;
    }
    // The hub itself answers the device table and its general commands. Key handling is not
    // offered here.
    if (m_hub) {
        // For the hub itself: its answers carry no routing element.
        if (cmd == kCmdDeviceTable) {
            if (!m_self.silent())
                sendDeviceTable(sub);
            return;
        }
        if (const auto tagsOut = m_self.handle(cmd, sub, tags))
            answer(head + *tagsOut);
        return;
    }
    if (const auto keys = m_self.handleKeys(cmd, tags)) {
        answerKeys(head + element(kTagRouting, be32(serial())), *keys);
        return;
    }
    if (const auto tagsOut = m_self.handle(cmd, sub, tags))
        answer(head + element(kTagRouting, be32(serial())) + *tagsOut);
}

// Unplugging is deferred because closeFds would delete the read notifier whose signal is being
// handled. Clearing m_input also ends consumeInput's loop. Answer i is due i×gapMs later: a 50 ms
// gap gives 0, 50 and 100 ms.
void SimAdapter::answerKeys(const QByteArray &head, const SimKeyReply &reply)
{
    if (reply.unplug) {
        // Not from inside the read notifier that is running now.
        m_input.clear();
        QTimer::singleShot(0, this, [this] { unplug(); });
        return;
    }
    for (qsizetype i = 0; i < reply.answers.size(); ++i)
        answer(head + reply.answers[i], int(i) * reply.gapMs);
}

// Each 9-byte entry is pn, 0, type (16-bit little-endian), 0, serial (big-endian). Entries go out
// m_piece per answer, then one answer without tags closes the table. Five devices with m_piece 2
// give answers of 2, 2 and 1 entries, then the closing one. With m_piece 0 or less the count never
// matches, so all entries go in one answer.
void SimAdapter::sendDeviceTable(quint8 sub)
{
    const QByteArray head = QByteArray(1, char(kCmdDeviceTable)) + char(sub);
    QByteArray piece = head;
    int inPiece = 0;
    for (const auto &d : m_devices) {
        QByteArray entry;
        entry.append(char(d->pn()));
        entry.append('\0');
        entry.append(le16(d->type()));
        entry.append('\0');
        entry.append(be32(d->serial()));
        piece += element(kTagTableEntry, entry);
        if (++inPiece == m_piece) {
            answer(piece);
            piece = head;
            inPiece = 0;
        }
    }
    if (inPiece > 0)
        answer(piece);
    answer(head); // the closing answer without tags
}

// ---- sending ---------------------------------------------------------------

QByteArray SimAdapter::eventPayload(quint32 serial, quint16 code, std::optional<quint64> key,
                                    std::optional<quint8> ap, quint16 type)
{
    // Command 0, sub-code 1, then the tags in order: routing, 0x05 code big-endian, optional 0x02
    // key, optional 0x20 access point, 0xFF type little-endian. A key above 0xFFFFFFFF, such as
    // 0x100000000, takes eight bytes instead of four.
    QByteArray p;
    p.append('\0');   // event
    p.append('\x01'); // sub-code
    p += element(kTagRouting, be32(serial));
    p += element(0x05, QByteArray(1, char(code >> 8)) + char(code & 0xFF));
    if (key)
        p += element(0x02, *key <= 0xFFFFFFFFull ? le32(quint32(*key)) : le64(*key));
    if (ap)
        p += element(0x20, QByteArray(1, char(*ap)));
    p += element(0xFF, le16(type));
    return p;
}

void SimAdapter::answer(const QByteArray &payload, int laterMs)
{
    const QByteArray f = frame(payload);
    // A due of 0 means send now, since any due not later than the clock is sent at once.
    const qint64 due = m_delayMs + laterMs > 0 ? m_clock.elapsed() + m_delayMs + laterMs : 0;
    // When split, the first half is placed by its due time and the second is inserted right after
    // it as a continuation, due a pause later. An 11-byte frame gives halves of 5 and 6 bytes. The
    // second half is added to m_queuedBytes by hand because it skips enqueue.
    if (m_split && f.size() > 1) {
        const int half = f.size() / 2;
        const size_t pos = enqueue({f.left(half), due, false, false});
        m_queuedBytes += f.size() - half;
        m_out.insert(m_out.begin() + qsizetype(pos + 1),
                     {f.mid(half), (due ? due : m_clock.elapsed()) + m_splitPauseMs, false, true});
    } else {
        enqueue({f, due, false, false});
    }
    pump();
}

// Fails when unplugged, or for bulk frames once the backlog passes kMaxQueuedBytes, so event
// bursts are dropped instead of growing the queue. Bulk frames are only queued here and go out on
// a later pump.
bool SimAdapter::sendFrame(const QByteArray &payload, bool bulk)
{
    if (m_master < 0)
        return false;
    if (bulk && m_queuedBytes > kMaxQueuedBytes)
        return false;
    enqueue({frame(payload), 0, bulk, false});
    if (!bulk)
        pump();
    return true;
}

// Sends bytes as given, without framing.
void SimAdapter::writeRaw(const QByteArray &bytes)
{
    if (m_master < 0 || bytes.isEmpty())
        return;
    enqueue({bytes, 0, false, false});
    pump();
}

// The new item goes after every item due no later than it, so equal dues keep arrival order. It is
// then moved past continuations so it never lands between the two halves of a split frame. With
// dues [0, 200, 300 continuation] and a new due of 250, the search stops at 2 and the item is
// moved to 3. The position is returned for answer's second half.
size_t SimAdapter::enqueue(OutItem item)
{
    m_queuedBytes += item.data.size();
    // Ordered by due time, so that an event or an undelayed answer does not
    // wait behind a delayed one; a frame cut in two is never interleaved.
    size_t pos = m_out.size();
    while (pos > 0 && m_out[pos - 1].due > item.due)
        --pos;
    while (pos < m_out.size() && m_out[pos].continuation)
        ++pos;
    m_out.insert(m_out.begin() + qsizetype(pos), std::move(item));
    return pos;
}

// A partial write removes only the bytes that went out. EAGAIN enables the write notifier and
// keeps the rest in m_pending. Returns true only when m_pending is empty.
bool SimAdapter::flushPending()
{
    while (!m_pending.isEmpty()) {
        const ssize_t n = ::write(m_master, m_pending.constData(), size_t(m_pending.size()));
        if (n > 0) {
            m_pending.remove(0, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            m_writeNotifier->setEnabled(true);
            return false;
        }
        // Any other error: the line is gone; drop what cannot be written.
        m_pending.clear();
    }
    return true;
}

// An unfinished write is completed before anything new is taken. Because m_out is ordered by due
// time, the first item that is not due ends the loop and arms the timer for the remaining
// milliseconds.
void SimAdapter::pump()
{
    if (m_master < 0)
        return;
    if (!flushPending())
        return;
    while (!m_out.empty()) {
        const qint64 now = m_clock.elapsed();
        OutItem &head = m_out.front();
        if (head.due > now) {
            m_pumpTimer.start(int(head.due - now));
            return;
        }
        m_pending = std::move(head.data);
        const bool bulk = head.bulk;
        // m_queuedBytes counts only bytes still in m_out, not those in m_pending.
        m_queuedBytes -= m_pending.size();
        m_out.pop_front();
        // Bulk frames (event bursts) go out together; answers one write each.
        while (bulk && !m_out.empty() && m_out.front().bulk && m_out.front().due <= now
               && m_pending.size() < kMaxWrite) {
            m_queuedBytes -= m_out.front().data.size();
            m_pending += m_out.front().data;
            m_out.pop_front();
        }
        if (!flushPending())
            return;
    }
}

void SimAdapter::onWritable()
{
    // Disabled first; flushPending enables it again if the pty fills up.
    m_writeNotifier->setEnabled(false);
    pump();
}

} // namespace kesta::sim
