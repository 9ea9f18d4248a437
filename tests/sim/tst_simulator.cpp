// The simulator itself, seen from the serial line: plain POSIX reads and
// writes on the slave side of its pseudo-terminals, no application code.

#include "simharness.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using kesta::sim::SimHarness;

namespace {

// Serials of the two adapters in kSite; each adapter gets one pseudo-terminal.
constexpr quint32 kHub = 0x00A1B2C3;
constexpr quint32 kConv = 0x00C0FFEE;

// One hub with three devices behind it and one adapter with none; 0012AB34 runs two access points,
// and 0012AB36 is type 257.
const char *const kSite = R"(# test site
hub 00A1B2C3 name=HUB fw=1.02
device 0012AB34 type=260 mode=2 pn=1
device 0012AB35 type=263 mode=1 pn=2
device 0012AB36 type=257
adapter 00C0FFEE type=262 fw=2.00 name=CONV
)";

// Uppercase hex, the form that frameOf and the harness's received() use.
QString hexOf(const QByteArray &b) { return QString::fromLatin1(b.toHex().toUpper()); }

// "23" + length + payload + "24"
QString frameOf(const QString &payload)
{
    // The length byte counts the whole frame, payload plus start, length and end bytes: FE01 gives
    // 2 + 3 = 5 and the frame 2305FE0124.
    return (QStringLiteral("23") + QStringLiteral("%1").arg(payload.size() / 2 + 3, 2, 16, QLatin1Char('0'))
            + payload + QStringLiteral("24"))
        .toUpper();
}

// The application's end of one adapter port.
class Line
{
public:
    explicit Line(const QString &path)
    {
        // Opens without making this the controlling terminal and without blocking; raw mode lets
        // frame bytes pass unaltered, and the flush drops anything queued before the test starts.
        m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd >= 0) {
            termios tio {};
            tcgetattr(m_fd, &tio);
            cfmakeraw(&tio);
            tcsetattr(m_fd, TCSANOW, &tio);
            tcflush(m_fd, TCIOFLUSH);
        }
    }
    ~Line()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }

    void send(const QString &hex)
    {
        const QByteArray b = QByteArray::fromHex(hex.toLatin1());
        // A partial write fails the test.
        QCOMPARE(::write(m_fd, b.constData(), size_t(b.size())), ssize_t(b.size()));
    }

    // One read() worth of bytes, waiting up to `ms`; empty on time-out.
    QByteArray readOnce(int ms)
    {
        // poll returns 0 on time-out and a negative value on error, and both give an empty result,
        // as does a read of 0 bytes.
        pollfd p {m_fd, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0)
            return {};
        char buf[4096];
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        return n > 0 ? QByteArray(buf, int(n)) : QByteArray();
    }

    // Whole frames, as HexText, until `count` frames came or `ms` passed
    // without a byte.
    QStringList frames(int count, int ms = 1000)
    {
        QStringList out;
        while (out.size() < count) {
            // Byte 1 of a buffered frame is its full length, so a frame is taken only once all of
            // it has arrived; bytes after it stay in m_buf.
            while (m_buf.size() >= 2 && m_buf.size() >= quint8(m_buf[1])) {
                const int len = quint8(m_buf[1]);
                // A buffer that does not start with 0x23, or that gives a length under 3, ends the
                // call with the whole buffer marked bad.
                if (m_buf[0] != 0x23 || len < 3)
                    return out << QStringLiteral("bad:") + hexOf(m_buf);
                out << hexOf(m_buf.left(len));
                m_buf.remove(0, len);
                // Stops at `count` even with more frames buffered; those stay for the next call.
                if (out.size() == count)
                    return out;
            }
            const QByteArray more = readOnce(ms);
            // A read that times out ends the wait, and the frames found so far are returned.
            if (more.isEmpty())
                break;
            m_buf += more;
        }
        return out;
    }

    // Frames the payload, writes it and collects `answers` frames, waiting up to `ms` for each
    // read.
    QStringList exchange(const QString &payload, int answers = 1, int ms = 1000)
    {
        send(frameOf(payload));
        return frames(answers, ms);
    }

    // The other end of the line is gone: poll reports a hang-up and the
    // read fails or ends.
    bool hungUp(int ms)
    {
        pollfd p {m_fd, POLLIN, 0};
        // Requires both a hang-up or error flag from poll and a read that fails or returns 0.
        if (poll(&p, 1, ms) <= 0 || !(p.revents & (POLLHUP | POLLERR)))
            return false;
        char c;
        return ::read(m_fd, &c, 1) <= 0;
    }

    // Nothing arrives within `ms`.
    bool quiet(int ms) { return m_buf.isEmpty() && readOnce(ms).isEmpty(); }

private:
    // Stays -1 when open failed; isOpen() reports this, and the destructor closes only a valid
    // descriptor.
    int m_fd = -1;
    // Bytes read but not yet returned as frames, kept between frames() calls.
    QByteArray m_buf;
};

} // namespace

class TestSimulator : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a fresh simulator and fresh lines, so modes, records and faults set in one
    // test do not carry over; kSite's two adapters give two ports.
    void init()
    {
        m_sim = std::make_unique<SimHarness>(QString::fromUtf8(kSite));
        QVERIFY2(m_sim->start(), qPrintable(m_sim->errorString()));
        QCOMPARE(m_sim->ports().size(), 2);
        m_hub = std::make_unique<Line>(m_sim->portOf(kHub));
        m_conv = std::make_unique<Line>(m_sim->portOf(kConv));
        QVERIFY(m_hub->isOpen() && m_conv->isOpen());
    }
    // The lines are closed before the simulator goes, the reverse of the order in init().
    void cleanup()
    {
        m_hub.reset();
        m_conv.reset();
        m_sim.reset();
    }

    // onHub picks the hub's line or the adapter's, and an empty expected list means no answer may
    // come.
    void answers_data()
    {
        QTest::addColumn<bool>("onHub");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("expected");
        const QString doorRecord = QStringLiteral("020103011A010301020301010A0000001E0000000200");
        // The name field is padded with zeros to 32 hex digits, 16 bytes, both for the hub here
        // and for the adapter below.
        QTest::newRow("hub information, no routing")
            << true << "FF01"
            << QStringList{frameOf("FF01FF020301FA10485542" + QString(26, u'0') + "FC04312E3032FD0400A1B2C3")};
        // Payloads with FD 04 and a serial are routed through the hub to that device, and the
        // answer carries the same serial.
        QTest::newRow("routed information, two access points")
            << true << "FF01FD040012AB34"
            << QStringList{frameOf("FF01FD040012AB34210102FF020401FC04312E3030")};
        QTest::newRow("routed information, type 257 without modes")
            << true << "FF01FD040012AB36" << QStringList{frameOf("FF01FD040012AB36FF020101FC04312E3030")};
        // A serial that no device has gets no answer within the 200 ms wait.
        QTest::newRow("device that is not on the bus stays silent") << true << "FF01FD0400000001" << QStringList{};
        QTest::newRow("direct adapter information")
            << false << "FF01"
            << QStringList{frameOf("FF01FF020601FA10434F4E56" + QString(24, u'0') + "FC04322E3030FD0400C0FFEE")};
        // Sent directly to the adapter, an answer carries the adapter's serial even when the
        // request had none, and a request with another serial gets silence.
        QTest::newRow("direct adapter answers with its own serial")
            << false << "0101"
            << QStringList{frameOf("0101FD0400C0FFEE2221010101420100004001" + QString(48, u'0'))};
        QTest::newRow("direct adapter ignores another serial") << false << "0101FD0400000001" << QStringList{};
        QTest::newRow("routed door record read, access point 1")
            << true << "0101FD040012AB34" << QStringList{frameOf("0101FD040012AB340316" + doorRecord)};
        // Access point 2 on 0012AB35, a mode 1 device, is answered with result 2 in place of a
        // record.
        QTest::newRow("access point 2 of a one-access-point controller")
            << true << "0101FD040012AB35200102" << QStringList{frameOf("0101FD040012AB3504020200")};
        QTest::newRow("signal to the hub itself") << true << "FE01" << QStringList{frameOf("FE0104020000")};
        // An unknown command is answered with result 1.
        QTest::newRow("unknown command to a device")
            << true << "7701FD040012AB34" << QStringList{frameOf("7701FD040012AB3404020100")};
        QTest::newRow("working mode read")
            << true << "0E01FD040012AB34200102" << QStringList{frameOf("0E01FD040012AB34070101")};
    }
    void answers()
    {
        QFETCH(bool, onHub);
        QFETCH(QString, payload);
        QFETCH(QStringList, expected);
        Line &line = onHub ? *m_hub : *m_conv;
        // Where no answer is due, a short wait shows that none comes.
        QCOMPARE(line.exchange(payload, qMax(1, int(expected.size())), expected.isEmpty() ? 200 : 1000),
                 expected);
        // After the expected frames nothing more may arrive.
        QVERIFY(line.quiet(50));
        // The simulator records each frame it received exactly as it was sent.
        QCOMPARE(m_sim->received(onHub ? kHub : kConv), QStringList{frameOf(payload)});
    }

    void deviceTableStreamsInPieces()
    {
        const QString e34 = "0C0901000401000012AB34", e35 = "0C0902000701000012AB35",
                      e36 = "0C0901000101000012AB36";
        // The three-device table comes in three frames: two entries, one entry, then an empty
        // frame that closes the table.
        QCOMPARE(m_hub->exchange("0D01", 3),
                 (QStringList{frameOf("0D01" + e34 + e35), frameOf("0D01" + e36), frameOf("0D01")}));

        // A change of the table is announced with the notice, then read anew.
        QCOMPARE(m_sim->command("add 00A1B2C3 0012AB40 263 2"), QStringLiteral("ok"));
        // Adding a device makes the hub send its notice unasked, and the new device answers at
        // once.
        QCOMPARE(m_hub->frames(1), QStringList{frameOf("0001FD0400A1B2C305020113FF020301")});
        QCOMPARE(m_hub->exchange("FF01FD040012AB40"), QStringList{frameOf("FF01FD040012AB40210102FF020701FC04312E3030")});
        // Each removal sends a notice too, four in all; after them the table is only the closing
        // frame, and removing a device a second time fails.
        for (const char *s : {"0012AB34", "0012AB35", "0012AB36", "0012AB40"})
            QCOMPARE(m_sim->command(QStringLiteral("remove 00A1B2C3 ") + s), QStringLiteral("ok"));
        QCOMPARE(m_hub->frames(4).size(), 4);
        QCOMPARE(m_hub->exchange("0D01"), QStringList{frameOf("0D01")});
        QVERIFY(m_hub->quiet(50));
        QVERIFY(m_sim->command("remove 00A1B2C3 0012AB34").startsWith("error: "));
    }

    void doorRecordBothAccessPoints()
    {
        // def is what access point 1 reads before any write; rec2 goes to access point 2 in
        // element 03 16, where 0x16 = 22 bytes.
        const QString def = "020103011A010301020301010A0000001E0000000200";
        const QString rec2 = "030204021B020202010302020B0000001F0000000107";
        // The write carries 20 01 02 for access point 2; reads without it go to access point 1,
        // which keeps def.
        QCOMPARE(m_hub->exchange("0201FD040012AB342001020316" + rec2),
                 QStringList{frameOf("0201FD040012AB3404020000")});
        QCOMPARE(m_hub->exchange("0101FD040012AB34200102"), QStringList{frameOf("0101FD040012AB340316" + rec2)});
        QCOMPARE(m_hub->exchange("0101FD040012AB34"), QStringList{frameOf("0101FD040012AB340316" + def)});

        // A record of the wrong size is refused and changes nothing.
        QCOMPARE(m_hub->exchange("0201FD040012AB340315" + def.left(42)),
                 QStringList{frameOf("0201FD040012AB3404020300")});
        // The 21-byte write with length 0x15 was answered 3, access point 1 still holds def, and
        // access point 2 still holds rec2.
        QCOMPARE(m_hub->exchange("0101FD040012AB34"), QStringList{frameOf("0101FD040012AB340316" + def)});
        QVERIFY(m_sim->command("state 0012AB34").contains("record2=" + rec2));

        // Result codes on demand; the write is not stored meanwhile.
        QCOMPARE(m_sim->command("errcode 0012AB34 256"), QStringLiteral("ok"));
        // errcode 256 goes out little-endian as 00 01 in every result until errcode 0, for the
        // record write and the mode write alike.
        QCOMPARE(m_hub->exchange("0201FD040012AB340316" + rec2), QStringList{frameOf("0201FD040012AB3404020001")});
        QCOMPARE(m_hub->exchange("0A01FD040012AB34070102"), QStringList{frameOf("0A01FD040012AB3404020001")});
        QCOMPARE(m_sim->command("errcode 0012AB34 0"), QStringLiteral("ok"));
        // The write of rec2 made while the error code was set was not stored, so access point 1
        // still reads def.
        QCOMPARE(m_hub->exchange("0101FD040012AB34"), QStringList{frameOf("0101FD040012AB340316" + def)});

        // Malformed answers: a record one byte short, no result element.
        QCOMPARE(m_sim->command("malformed 0012AB34 on"), QStringLiteral("ok"));
        // malformed sends a record one byte short, 21 bytes under length 0x15, and a write answer
        // with no result element.
        QCOMPARE(m_hub->exchange("0101FD040012AB34"), QStringList{frameOf("0101FD040012AB340315" + def.left(42))});
        QCOMPARE(m_hub->exchange("0201FD040012AB340316" + rec2), QStringList{frameOf("0201FD040012AB34")});
    }

    void workingModeAndAccessPoints()
    {
        // Mode 3 is written to access point 2 only, access point 1 keeps mode 1, and mode 4 is
        // refused with 3.
        QCOMPARE(m_hub->exchange("0A01FD040012AB342001020701" "03"), QStringList{frameOf("0A01FD040012AB3404020000")});
        QCOMPARE(m_hub->exchange("0E01FD040012AB34200102"), QStringList{frameOf("0E01FD040012AB34070103")});
        QCOMPARE(m_hub->exchange("0E01FD040012AB34"), QStringList{frameOf("0E01FD040012AB34070101")});
        QCOMPARE(m_hub->exchange("0A01FD040012AB34070104"), QStringList{frameOf("0A01FD040012AB3404020300")});

        // Switching to one access point changes what the device reports.
        QCOMPARE(m_hub->exchange("0F01FD040012AB34210101"), QStringList{frameOf("0F01FD040012AB3404020000")});
        // After 0F01 with 21 01 01 the information answer reports 21 01 01 instead of 21 01 02,
        // and reads for access point 2 are answered 2.
        QCOMPARE(m_hub->exchange("FF01FD040012AB34"), QStringList{frameOf("FF01FD040012AB34210101FF020401FC04312E3030")});
        QCOMPARE(m_hub->exchange("0101FD040012AB34200102"), QStringList{frameOf("0101FD040012AB3404020200")});
        // 0012AB36, type 257, refuses the switch with result 1 but answers FE01 with 0.
        QCOMPARE(m_hub->exchange("0F01FD040012AB36210102"), QStringList{frameOf("0F01FD040012AB3604020100")});
        QCOMPARE(m_hub->exchange("FE01FD040012AB36"), QStringList{frameOf("FE01FD040012AB3604020000")});
    }

    void events()
    {
        // key=3039 is hex and goes out as the four little-endian bytes 39 30 00 00, and ap=2 adds
        // 20 01 02.
        QCOMPARE(m_sim->command("event 0012AB34 0201 key=3039 ap=2"), QStringLiteral("ok"));
        QCOMPARE(m_hub->frames(1), QStringList{frameOf("0001FD040012AB34050202010204393000002001" "02FF020401")});
        // An event on the adapter goes out on the adapter's own line, not on the hub's.
        QCOMPARE(m_sim->command("event 00C0FFEE 0B01 type=261"), QStringLiteral("ok"));
        QCOMPARE(m_conv->frames(1), QStringList{frameOf("0001FD0400C0FFEE05020B01FF020501")});
        QCOMPARE(m_sim->command("notice 00A1B2C3"), QStringLiteral("ok"));
        QCOMPARE(m_hub->frames(1), QStringList{frameOf("0001FD0400A1B2C305020113FF020301")});

        // burst queues 2000 events at once, and all must arrive as whole frames with nothing after
        // them.
        QCOMPARE(m_sim->command("burst 0012AB35 2000 0400"), QStringLiteral("ok"));
        const QStringList burst = m_hub->frames(2000);
        QCOMPARE(burst.size(), 2000);
        // The last frame carries D0 07 00 00, which is 2000 read little-endian.
        QCOMPARE(burst.last(), frameOf("0001FD040012AB35050204000204D0070000FF020701"));
        QVERIFY(m_hub->quiet(50));

        // Bad commands: a three-digit code, an unknown serial, a non-hex key, notice to a device
        // instead of a hub, a non-numeric count and an unknown command.
        for (const char *bad : {"event 0012AB34 201", "event 12345678 0201", "event 0012AB34 0201 key=XYZ",
                                "notice 0012AB34", "burst 0012AB34 x", "bogus"})
            QVERIFY2(m_sim->command(bad).startsWith("error: "), bad);
    }

    void faults()
    {
        // Split: one frame in two writes with a pause between them.
        QCOMPARE(m_sim->command("split 00A1B2C3 on 40"), QStringLiteral("ok"));
        // The answer comes in two reads; the second is timed from the end of the first and must
        // take at least 20 ms of the 40 asked for.
        m_hub->send(frameOf("FE01"));
        const QByteArray first = m_hub->readOnce(1000);
        QElapsedTimer t;
        t.start();
        const QByteArray second = m_hub->readOnce(1000);
        QCOMPARE(hexOf(first + second), frameOf("FE0104020000"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        QVERIFY(t.elapsed() >= 20);
        QCOMPARE(m_sim->command("split 00A1B2C3 off"), QStringLiteral("ok"));

        // Delay: the answer comes late but whole; an event does not wait for it.
        QCOMPARE(m_sim->command("delay 00A1B2C3 400"), QStringLiteral("ok"));
        // While the 400 ms delay runs nothing arrives within 50 ms, and a notice raised meanwhile
        // arrives within 200 ms, ahead of the answer.
        m_hub->send(frameOf("FE01"));
        QVERIFY(m_hub->quiet(50));
        QCOMPARE(m_sim->command("notice 00A1B2C3"), QStringLiteral("ok"));
        QCOMPARE(m_hub->frames(1, 200), QStringList{frameOf("0001FD0400A1B2C305020113FF020301")});
        QCOMPARE(m_hub->frames(1), QStringList{frameOf("FE0104020000")});
        QCOMPARE(m_sim->command("delay 00A1B2C3 0"), QStringLiteral("ok"));

        // Garbage goes out as it is.
        QCOMPARE(m_sim->command("garbage 00A1B2C3 A5FF23"), QStringLiteral("ok"));
        // The bytes come out with no framing, so readOnce sees exactly them.
        QCOMPARE(hexOf(m_hub->readOnce(1000)), QStringLiteral("A5FF23"));

        // Silence: one device, then the whole adapter. Frames are still recorded.
        QCOMPARE(m_sim->command("silence 0012AB34 on"), QStringLiteral("ok"));
        // With 0012AB34 silenced, 0012AB35 behind the same hub still answers.
        QCOMPARE(m_hub->exchange("FF01FD040012AB35").size(), 1);
        m_hub->send(frameOf("FF01FD040012AB34"));
        QVERIFY(m_hub->quiet(100));
        QCOMPARE(m_sim->command("silence 00A1B2C3 on"), QStringLiteral("ok"));
        m_hub->send(frameOf("FF01"));
        QVERIFY(m_hub->quiet(100));
        // Five frames: the two FE01 from the split and delay steps, the two routed FF01 and the
        // last FF01, recorded even though unanswered.
        QCOMPARE(m_sim->received(kHub).size(), 5);
        QCOMPARE(m_sim->received(kHub).last(), frameOf("FF01"));

        // Unplug: the application's end of the line fails.
        QCOMPARE(m_sim->command("unplug 00A1B2C3"), QStringLiteral("ok"));
        // After unplug, events for devices behind that hub fail.
        QVERIFY(m_hub->hungUp(1000));
        QVERIFY(m_sim->command("event 0012AB34 0201").startsWith("error: "));
        // The other adapter keeps working.
        QCOMPARE(m_conv->exchange("FE01"), QStringList{frameOf("FE01FD0400C0FFEE04020000")});
    }

    void frameCutAcrossWritesIsReassembled()
    {
        // 0x0B = 11 bytes is the whole frame, spread over three writes; the first part alone gets
        // no answer within 20 ms.
        m_conv->send("230B0E01");
        QVERIFY(m_conv->quiet(20));
        m_conv->send("FD0400C0");
        m_conv->send("FFEE24");
        // The answer comes once the last byte arrives; the adapter answers this command with
        // result 1.
        QCOMPARE(m_conv->frames(1), QStringList{frameOf("0E01FD0400C0FFEE04020100")});
        // Noise before a frame is skipped, the frame still answered.
        m_conv->send("0000" + frameOf("FE01"));
        QCOMPARE(m_conv->frames(1), QStringList{frameOf("FE01FD0400C0FFEE04020000")});
        // received holds the reassembled frame as one entry and the second frame without the
        // leading noise.
        QCOMPARE(m_sim->received(kConv), (QStringList{"230B0E01FD0400C0FFEE24", frameOf("FE01")}));
        m_sim->clearReceived();
        QVERIFY(m_sim->received(kConv).isEmpty());
    }

    void invalidSites_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "# nothing\n" << "no adapters";
        QTest::newRow("device without hub") << "device 00000001 type=260\n" << "line 1";
        QTest::newRow("duplicate serial") << "hub 00000001\ndevice 00000001\n" << "line 2";
        QTest::newRow("bad serial") << "hub 1234567890\n" << "line 1";
        QTest::newRow("unknown key") << "hub 00000001\ndevice 00000002 colour=red\n" << "line 2";
        QTest::newRow("bad mode") << "adapter 00000001 type=260 mode=3\n" << "line 1";
        QTest::newRow("hub as adapter") << "adapter 00000001 type=259\n" << "line 1";
    }
    // Each row is a site that must not start, together with a piece of its error text.
    void invalidSites()
    {
        QFETCH(QString, site);
        QFETCH(QString, error);
        SimHarness h(site);
        QVERIFY(!h.start());
        QVERIFY2(h.errorString().contains(error), qPrintable(h.errorString()));
        // A failed start opens no ports.
        QVERIFY(h.ports().isEmpty());
    }

    // Runs the simulator executable named by KESTA_SIM, and is skipped when the variable is unset.
    void executable()
    {
        const QString sim = qEnvironmentVariable("KESTA_SIM");
        if (sim.isEmpty())
            QSKIP("KESTA_SIM is not set");
        QTemporaryDir dir;
        QFile site(dir.filePath("site.txt"));
        QVERIFY(site.open(QIODevice::WriteOnly));
        site.write(kSite);
        site.close();

        // Each pass starts a fresh process and ends it once with the quit command and once with
        // terminate(), which sends SIGTERM on Unix; both must exit normally with code 0.
        for (const bool bySignal : {false, true}) {
            QProcess p;
            p.start(sim, {site.fileName()});
            QVERIFY(p.waitForStarted());
            QStringList lines;
            // Output is read line by line until ready; before it come exactly the two port lines,
            // hub first.
            while (!lines.contains("ready") && p.waitForReadyRead(5000))
                while (p.canReadLine())
                    lines << QString::fromUtf8(p.readLine()).trimmed();
            QCOMPARE(lines.size(), 3);
            QVERIFY(lines[0].startsWith("port 00A1B2C3 /dev/"));
            QVERIFY(lines[1].startsWith("port 00C0FFEE /dev/"));
            {
                // The line is closed at the end of this block, before the commands below.
                Line hub(lines[0].section(u' ', 2));
                QCOMPARE(hub.exchange("FE01"), QStringList{frameOf("FE0104020000")});
            }
            // received prints each frame the hub got, then ok; the loop waits until ok has arrived
            // so that readAll gets the whole answer.
            p.write("received 00A1B2C3\n");
            QVERIFY(p.waitForReadyRead(5000));
            while (!p.canReadLine() || !QString::fromUtf8(p.peek(4096)).contains("ok\n"))
                QVERIFY(p.waitForReadyRead(5000));
            QCOMPARE(QString::fromUtf8(p.readAll()), QString(frameOf("FE01") + "\nok\n"));
            if (bySignal)
                p.terminate();
            else
                p.write("quit\n");
            QVERIFY(p.waitForFinished(5000));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 0);
        }
    }

private:
    // Created in init() and reset in cleanup(); m_hub and m_conv are the application's ends of the
    // hub's and the adapter's ports.
    std::unique_ptr<SimHarness> m_sim;
    std::unique_ptr<Line> m_hub;
    std::unique_ptr<Line> m_conv;
};

QTEST_GUILESS_MAIN(TestSimulator)
#include "tst_simulator.moc"
