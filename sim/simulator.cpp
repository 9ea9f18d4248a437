/*
 * Runs a simulated site of serial adapters and drives it from a one-line text command language.
 * load builds one SimAdapter per site entry, registers it with the recorder and plugs it. command
 * splits a line into words and hands it to a cmd* handler, which answers "ok" or "error: " plus a
 * reason; multi-line answers end with a line "ok". Devices are found by serial number across all
 * adapters, and events are built by SimAdapter::eventPayload and written through the adapter that
 * owns the device. Two timers add traffic without commands: one for random events and one that
 * paces rate-based streams every 5 ms.
 */
#include "simulator.h"

#include "simadapter.h"
#include "simdevice.h"
#include "simkeycontrol.h"
#include "simpacket.h"
#include "simrecorder.h"

namespace kesta::sim {

using namespace packet;

namespace {

// Every handler answers through these two helpers, so a reply either equals "ok" or starts with
// "error: ".
QString ok() { return QStringLiteral("ok"); }
QString err(const QString &msg) { return QStringLiteral("error: ") + msg; }

// Only the exact lowercase words are accepted; "On" or "1" give nullopt, and the callers turn that
// into a usage or "expected on or off" error.
std::optional<bool> onOff(const QString &w)
{
    if (w == u"on")
        return true;
    if (w == u"off")
        return false;
    return std::nullopt;
}

// The text must be exactly four characters read as hex, so "201" is refused while "0201" gives
// 0x0201; four hex digits always fit in 16 bits, so the cast loses nothing.
std::optional<quint16> eventCode(const QString &w)
{
    if (w.size() != 4)
        return std::nullopt;
    bool okay = false;
    const uint v = w.toUInt(&okay, 16);
    if (!okay)
        return std::nullopt;
    return quint16(v);
}

// Decimal with an inclusive upper bound, e.g. number("256", 255) is nullopt; zero passes, and
// callers that cannot use zero reject it themselves.
std::optional<uint> number(const QString &w, uint max)
{
    bool okay = false;
    const uint v = w.toUInt(&okay, 10);
    if (!okay || v > max)
        return std::nullopt;
    return v;
}

QString onOffText(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

} // namespace

// The event timer is only connected here and starts when setEventInterval gets a positive
// interval. The 5 ms precise stream timer is started and stopped by cmdStream, depending on
// whether any stream exists.
Simulator::Simulator(SimRecorder *recorder, QObject *parent) : QObject(parent), m_recorder(recorder)
{
    connect(&m_eventTimer, &QTimer::timeout, this, &Simulator::randomEvent);
    m_streamTimer.setInterval(5);
    m_streamTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_streamTimer, &QTimer::timeout, this, &Simulator::streamTick);
}

Simulator::~Simulator() = default;

// Any adapters from an earlier load are dropped first, so a second call replaces the site. Each
// adapter is registered with the recorder before it is plugged. The first adapter that cannot be
// plugged drops every adapter built so far and makes the call return false; the message is written
// only when error is given.
bool Simulator::load(const SimSite &site, QString *error)
{
    m_adapters.clear();
    for (const SimAdapterSpec &spec : site.adapters) {
        m_recorder->addAdapter(spec.self.serial);
        auto a = std::make_unique<SimAdapter>(spec, m_recorder, this);
        QString why;
        if (!a->plug(&why)) {
            if (error)
                *error = QStringLiteral("cannot open a pseudo-terminal for %1: %2")
                             .arg(serialText(spec.self.serial), why);
            m_adapters.clear();
            return false;
        }
        m_adapters.push_back(std::move(a));
    }
    return true;
}

// The text uses the format that SimSite::parse reads; the adjacent string literals on the adapter
// line are joined by the language into one record value.
QString Simulator::demoSite()
{
    return QStringLiteral(
        "# Demo site: one hub with six controllers behind it and one converter\n"
        "# that is an adapter of its own.\n"
        "hub 00A1B2C3 name=HUB fw=1.02\n"
        "device 0012AB34 type=260 mode=2 pn=1 keys=300   # door controller, two access points\n"
        "device 0012AB35 type=263 mode=1 pn=2 keys=250   # door controller, one access point\n"
        "device 0012AB36 type=263 mode=2 pn=2 keys=200   # door controller, two access points\n"
        "device 0012AB37 type=257 pn=1 keys=400          # door controller without modes\n"
        "device 0012AB38 type=261 pn=1 keys=300          # radio receiver / barrier controller: barrier\n"
        "# Barrier with traffic lights: loops on Sens 1 and Sens 2, photocell on I/O 1 (NC).\n"
        "device 0012AB39 type=261 pn=2 keys=150 object=0102 "
        "record=04011A010A0000000A000000C80000000A0000000A00000001010224FFFFFF818284850100000001\n"
        "# Reader converter typing to a PC: Wiegand 26 with CRC, decimal 1+2, prefix\n"
        "# LEFT SHIFT + K E Y :, separator -, suffix Enter.\n"
        "adapter 00C0FFEE type=262 fw=2.00 name=CONV "
        "record=0101061A0100001803" "02000E081C330000" "00002D0000000000" "0000280000000000\n");
}

// Adapters are searched in load order, and the first one whose device(serial) answers wins.
// Without a match an empty Found is returned, which callers detect through its device or adapter
// pointer.
Simulator::Found Simulator::find(quint32 serial) const
{
    for (const auto &a : m_adapters)
        if (SimDevice *d = a->device(serial))
            return {a.get(), d};
    return {};
}

// Any serial on an adapter resolves to that adapter, its own serial or that of a device behind it.
// Callers that need the hub itself compare the serial with a->serial(). error is written without a
// null check, so callers must pass a string.
SimAdapter *Simulator::adapterOf(const QString &word, QString *error) const
{
    quint32 serial = 0;
    if (!SimSite::parseSerial(word, &serial)) {
        *error = QStringLiteral("bad serial number \"%1\"").arg(word);
        return nullptr;
    }
    const Found f = find(serial);
    if (!f.adapter) {
        *error = QStringLiteral("unknown serial number %1").arg(serialText(serial));
        return nullptr;
    }
    return f.adapter;
}

// On an unknown serial the empty Found from find is returned and the message is set, so callers
// only need to test f.device.
Simulator::Found Simulator::deviceOf(const QString &word, QString *error) const
{
    quint32 serial = 0;
    if (!SimSite::parseSerial(word, &serial)) {
        *error = QStringLiteral("bad serial number \"%1\"").arg(word);
        return {};
    }
    const Found f = find(serial);
    if (!f.device)
        *error = QStringLiteral("unknown serial number %1").arg(serialText(serial));
    return f;
}

// The first word picks the handler by exact, case-sensitive match. keys and keyfault resolve their
// device here and pass the whole word list to keyControl; w.value(1) stays in range when the
// serial is missing, and the failed parse then reports a bad serial number.
QString Simulator::command(const QString &line)
{
    const QStringList w = SimSite::words(line);
    if (w.isEmpty())
        return err(QStringLiteral("empty command"));
    const QString &c = w[0];
    if (c == u"event")
        return cmdEvent(w);
    if (c == u"notice")
        return cmdNotice(w);
    if (c == u"add")
        return cmdAdd(w);
    if (c == u"remove")
        return cmdRemove(w);
    if (c == u"burst")
        return cmdBurst(w);
    if (c == u"stream")
        return cmdStream(w);
    if (c == u"state")
        return cmdState(w);
    if (c == u"set")
        return cmdSet(w);
    if (c == u"list")
        return cmdList();
    if (c == u"unplug" || c == u"replug" || c == u"garbage" || c == u"frame" || c == u"split"
        || c == u"delay" || c == u"received")
        return cmdAdapterFault(w);
    if (c == u"silence" || c == u"errcode" || c == u"malformed")
        return cmdDeviceFault(w);
    if (c == u"keys" || c == u"keyfault") {
        QString why;
        const Found f = deviceOf(w.value(1), &why);
        return f.device ? keyControl(*f.device, w) : err(why);
    }
    if (c == u"clear") {
        m_recorder->clear();
        return ok();
    }
    // Accepts 1 to 3600000 ms; zero is rejected, so only the word off stops automatic events.
    if (c == u"autoevents") {
        if (w.size() != 2)
            return err(QStringLiteral("usage: autoevents MS|off"));
        if (w[1] == u"off") {
            setEventInterval(0);
            return ok();
        }
        const auto ms = number(w[1], 3600000);
        if (!ms || *ms == 0)
            return err(QStringLiteral("bad interval \"%1\"").arg(w[1]));
        setEventInterval(int(*ms));
        return ok();
    }
    // The reply is still ok; whoever listens to quitRequested decides when to stop.
    if (c == u"quit") {
        emit quitRequested();
        return ok();
    }
    return err(QStringLiteral("unknown command \"%1\"").arg(c));
}

// When no type is given, the device's own type goes into the payload. The bulk flag is passed on
// to sendFrame, and its result is returned so cmdBurst can stop once the output queue refuses a
// frame.
bool Simulator::sendEvent(const Found &f, quint16 code, std::optional<quint64> key,
                          std::optional<quint8> ap, std::optional<quint16> type, bool bulk)
{
    return f.adapter->sendFrame(
        SimAdapter::eventPayload(f.device->serial(), code, key, ap, type.value_or(f.device->type())),
        bulk);
}

// Options after the code may come in any order, and a repeated option overwrites the earlier one.
// All syntax is checked before the plugged test, so a typo is reported even while the adapter is
// unplugged.
QString Simulator::cmdEvent(const QStringList &w)
{
    if (w.size() < 3)
        return err(QStringLiteral("usage: event SERIAL CODE [key=HEX] [ap=N] [type=N]"));
    QString why;
    const Found f = deviceOf(w[1], &why);
    if (!f.device)
        return err(why);
    const auto code = eventCode(w[2]);
    if (!code)
        return err(QStringLiteral("bad event code \"%1\" (four hex digits)").arg(w[2]));
    std::optional<quint64> key;
    std::optional<quint8> ap;
    std::optional<quint16> type;
    for (int i = 3; i < w.size(); ++i) {
        // "key=0A" gives k "key" and v "0A"; a word without '=' gives an empty v, which then fails
        // to parse for key, ap and type.
        const QString k = w[i].section(u'=', 0, 0), v = w[i].section(u'=', 1);
        if (k == u"key") {
            bool okay = false;
            const quint64 n = v.toULongLong(&okay, 16);
            // The length test also refuses forms that still parse but have more than 16 digits,
            // such as seventeen zeros.
            if (!okay || v.size() > 16)
                return err(QStringLiteral("bad key \"%1\" (up to 16 hex digits)").arg(v));
            key = n;
        } else if (k == u"ap") {
            const auto n = number(v, 255);
            if (!n)
                return err(QStringLiteral("bad access point \"%1\"").arg(v));
            ap = quint8(*n);
        } else if (k == u"type") {
            const auto n = number(v, 0xFFFF);
            if (!n)
                return err(QStringLiteral("bad type \"%1\"").arg(v));
            type = quint16(*n);
        } else {
            return err(QStringLiteral("unknown option \"%1\"").arg(w[i]));
        }
    }
    if (!f.adapter->isPlugged())
        return err(QStringLiteral("adapter %1 is unplugged").arg(serialText(f.adapter->serial())));
    sendEvent(f, *code, key, ap, type, false);
    return ok();
}

// The event comes from the hub's own serial with type 259 and carries no key or access point;
// cmdAdd and cmdRemove send it after the hub's table has changed.
void Simulator::sendNotice(SimAdapter *hub)
{
    hub->sendFrame(SimAdapter::eventPayload(hub->serial(), 0x0113, std::nullopt, std::nullopt, 259));
}

// adapterOf would also accept a device behind the hub, so the serial comparison makes sure the
// word names the hub itself. The second parseSerial cannot fail, because adapterOf already parsed
// the same word.
QString Simulator::cmdNotice(const QStringList &w)
{
    if (w.size() != 2)
        return err(QStringLiteral("usage: notice HUBSERIAL"));
    QString why;
    SimAdapter *a = adapterOf(w[1], &why);
    if (!a)
        return err(why);
    quint32 serial = 0;
    SimSite::parseSerial(w[1], &serial);
    if (!a->isHub() || serial != a->serial())
        return err(QStringLiteral("%1 is not a hub").arg(serialText(serial)));
    if (!a->isPlugged())
        return err(QStringLiteral("adapter %1 is unplugged").arg(serialText(serial)));
    sendNotice(a);
    return ok();
}

// A bare fifth word is taken as the mode, e.g. "add 00A1B2C3 00112233 263 1 keys=100" sets mode 1
// and then keys 100. The serial must be unused anywhere on the site, not only behind this hub.
QString Simulator::cmdAdd(const QStringList &w)
{
    if (w.size() < 4)
        return err(QStringLiteral("usage: add HUB SERIAL TYPE [MODE] [key=value ...]"));
    QString why;
    SimAdapter *hub = adapterOf(w[1], &why);
    if (!hub)
        return err(why);
    quint32 hubSerial = 0;
    SimSite::parseSerial(w[1], &hubSerial);
    if (!hub->isHub() || hubSerial != hub->serial())
        return err(QStringLiteral("%1 is not a hub").arg(serialText(hubSerial)));
    SimDeviceSpec dev;
    if (!SimSite::parseSerial(w[2], &dev.serial))
        return err(QStringLiteral("bad serial number \"%1\"").arg(w[2]));
    if (find(dev.serial).device)
        return err(QStringLiteral("serial number %1 is already in use").arg(serialText(dev.serial)));
    if (!SimSite::applyDeviceKey(dev, QStringLiteral("type"), w[3], &why))
        return err(why);
    if (dev.type == 259)
        return err(QStringLiteral("a hub cannot sit behind a hub"));
    // The type's default mode is set before the options are read, so an explicit mode given as a
    // bare word or as mode=N overrides it.
    dev.mode = SimSite::defaultMode(dev.type);
    for (int i = 4; i < w.size(); ++i) {
        const int eq = w[i].indexOf(u'=');
        // eq < 0 only at i == 4 means the bare mode form; "=5" (eq == 0) and bare words after the
        // fifth position are refused by the check below.
        const QString key = eq < 0 && i == 4 ? QStringLiteral("mode") : w[i].left(eq);
        const QString value = eq < 0 && i == 4 ? w[i] : w[i].mid(eq + 1);
        if (eq == 0 || (eq < 0 && i != 4))
            return err(QStringLiteral("expected key=value, got \"%1\"").arg(w[i]));
        if (!SimSite::applyDeviceKey(dev, key, value, &why))
            return err(why);
    }
    // addDevice may refuse, for example when the table is full, with its reason in why. The
    // table-change notice is sent only while the hub's port is plugged.
    if (!hub->addDevice(dev, &why))
        return err(why);
    // The hub tells the application that its table changed.
    if (hub->isPlugged())
        sendNotice(hub);
    return ok();
}

// The hub's own serial cannot be removed. Streams for the removed serial are dropped, so a later
// add with the same serial does not pick up the old stream.
QString Simulator::cmdRemove(const QStringList &w)
{
    if (w.size() != 3)
        return err(QStringLiteral("usage: remove HUB SERIAL"));
    QString why;
    SimAdapter *hub = adapterOf(w[1], &why);
    if (!hub)
        return err(why);
    quint32 hubSerial = 0, serial = 0;
    SimSite::parseSerial(w[1], &hubSerial);
    if (!hub->isHub() || hubSerial != hub->serial())
        return err(QStringLiteral("%1 is not a hub").arg(serialText(hubSerial)));
    if (!SimSite::parseSerial(w[2], &serial))
        return err(QStringLiteral("bad serial number \"%1\"").arg(w[2]));
    if (serial == hubSerial || !hub->removeDevice(serial))
        return err(QStringLiteral("%1 is not behind hub %2").arg(serialText(serial), serialText(hubSerial)));
    std::erase_if(m_streams, [serial](const Stream &s) { return s.serial == serial; });
    if (hub->isPlugged())
        sendNotice(hub);
    return ok();
}

QString Simulator::cmdBurst(const QStringList &w)
{
    if (w.size() < 3 || w.size() > 4)
        return err(QStringLiteral("usage: burst SERIAL N [CODE]"));
    QString why;
    const Found f = deviceOf(w[1], &why);
    if (!f.device)
        return err(why);
    const auto n = number(w[2], 10000000);
    if (!n)
        return err(QStringLiteral("bad count \"%1\"").arg(w[2]));
    const auto code = w.size() == 4 ? eventCode(w[3]) : std::optional<quint16>(0x0201);
    if (!code)
        return err(QStringLiteral("bad event code \"%1\" (four hex digits)").arg(w[3]));
    if (!f.adapter->isPlugged())
        return err(QStringLiteral("adapter %1 is unplugged").arg(serialText(f.adapter->serial())));
    uint sent = 0;
    for (; sent < *n; ++sent)
        if (!sendEvent(f, *code, quint64(sent) + 1, std::nullopt, std::nullopt, true))
            break;
    f.adapter->flush();
    // A partial burst stays queued and flushed; the error only reports how many events made it.
    if (sent < *n)
        return err(QStringLiteral("output queue full: %1 of %2 events queued").arg(sent).arg(*n));
    return ok();
}

// Any stream already running for the device is removed first, so both "off" and a new rate replace
// it. The rate is 1 to 1,000,000 events per second. Afterwards the timer runs exactly while at
// least one stream exists.
QString Simulator::cmdStream(const QStringList &w)
{
    if (w.size() < 3 || w.size() > 4)
        return err(QStringLiteral("usage: stream SERIAL RATE [CODE] | stream SERIAL off"));
    QString why;
    const Found f = deviceOf(w[1], &why);
    if (!f.device)
        return err(why);
    const quint32 serial = f.device->serial();
    std::erase_if(m_streams, [serial](const Stream &s) { return s.serial == serial; });
    if (w[2] != u"off") {
        const auto rate = number(w[2], 1000000);
        if (!rate || *rate == 0)
            return err(QStringLiteral("bad rate \"%1\" (events per second)").arg(w[2]));
        const auto code = w.size() == 4 ? eventCode(w[3]) : std::optional<quint16>(0x0201);
        if (!code)
            return err(QStringLiteral("bad event code \"%1\" (four hex digits)").arg(w[3]));
        Stream s;
        s.serial = serial;
        s.code = *code;
        s.rate = *rate;
        s.clock.start();
        m_streams.push_back(s);
    }
    if (m_streams.empty())
        m_streamTimer.stop();
    else if (!m_streamTimer.isActive())
        m_streamTimer.start();
    return ok();
}

// Each stream works out how many events are due from its own clock: rate 1000 and 250 ms elapsed
// give due 250, and with sent at 240 it sends min(10, 101) = 10 events. Keys continue from sent+1.
// A missing device or an unplugged adapter skips the stream without advancing sent; when it comes
// back, the catch-up cap below applies.
void Simulator::streamTick()
{
    for (Stream &s : m_streams) {
        const Found f = find(s.serial);
        if (!f.device || !f.adapter->isPlugged())
            continue;
        const qint64 due = qint64(s.rate * double(s.clock.elapsed()) / 1000.0);
        // After a stall, catch up by at most a tenth of a second of events.
        const qint64 n = std::min<qint64>(due - s.sent, qint64(s.rate / 10) + 1);
        for (qint64 i = 0; i < n; ++i)
            sendEvent(f, s.code, quint64(s.sent + i) + 1, std::nullopt, std::nullopt, true);
        // Skips the backlog beyond a tenth of a second: rate 1000, 5000 ms elapsed and sent 0 give
        // n = 101 and sent = max(101, 4900) = 4900. Since n is at most due - sent, sent never
        // passes due and n never goes negative.
        s.sent = std::max(s.sent + n, due - qint64(s.rate / 10));
        f.adapter->flush();
    }
}

// Zero or a negative value stops the timer; a positive one restarts it with the new period.
void Simulator::setEventInterval(int ms)
{
    if (ms <= 0) {
        m_eventTimer.stop();
        return;
    }
    m_eventTimer.start(ms);
}

// Candidates come only from plugged adapters: every device behind an adapter, plus the adapter's
// own device unless it is a hub. One is picked uniformly, then a code is drawn from the table for
// its kind. Kinds other than Radio and Converter use the door table. Entries listed twice are
// twice as likely, e.g. 0x0201 is drawn 2 times in 17 from the door table.
void Simulator::randomEvent()
{
    std::vector<Found> devs;
    for (const auto &a : m_adapters) {
        if (!a->isPlugged())
            continue;
        if (!a->isHub())
            devs.push_back({a.get(), &a->self()});
        for (const auto &d : a->devices())
            devs.push_back({a.get(), d.get()});
    }
    if (devs.empty())
        return;
    // bounded(n) gives 0 to n-1, so the index stays inside devs, which is known not to be empty
    // here.
    const Found f = devs[m_random.bounded(int(devs.size()))];
    static const quint64 keys[] = {0x00A1B2C3ull, 0x0034F5E1ull, 0x00C0DE42ull, 0x12345678ull,
                                   0x0000BEEFull, 0x00777001ull};
    const quint64 key = keys[m_random.bounded(int(std::size(keys)))];
    struct Pick
    {
        quint16 code;
        bool withKey;
    };
    // Codes: event number in the first byte, event class in the second.
    static const Pick door[] = {
        {0x0201, true},  {0x0201, true},  {0x0202, true}, {0x0101, true}, {0x0B01, true},
        {0x0901, true},  {0x0A02, true},  {0x0200, false}, {0x0100, false}, {0x0400, false},
        {0x0500, false}, {0x0600, false}, {0x0210, false}, {0x0310, false}, {0x0410, false},
        {0x0114, false}, {0x0214, false}};
    static const Pick radio[] = {
        {0x0F03, true},  {0x0E03, true},  {0x1103, true},  {0x1300, true}, {0x1100, true},
        {0x0700, false}, {0x0800, false}, {0x0500, false}, {0x0600, false}, {0x0210, false}};
    static const Pick converter[] = {{0x0B01, true}, {0x0B02, true}, {0x0C01, false}, {0x0D01, false}};
    // Every switch branch overwrites this value.
    Pick p {0x0100, false};
    switch (f.device->kind()) {
    case SimDeviceKind::Radio: p = radio[m_random.bounded(int(std::size(radio)))]; break;
    case SimDeviceKind::Converter: p = converter[m_random.bounded(int(std::size(converter)))]; break;
    default: p = door[m_random.bounded(int(std::size(door)))]; break;
    }
    std::optional<quint8> ap;
    // Only two-access-point doors get an access point, 1 or 2 at random.
    if (f.device->kind() == SimDeviceKind::Door && f.device->mode() == 2)
        ap = quint8(1 + m_random.bounded(2));
    sendEvent(f, p.code, p.withKey ? std::optional<quint64>(key) : std::nullopt, ap, std::nullopt, false);
}

// The adapter is resolved from any serial on it, so a device serial behind a hub acts on the hub's
// adapter. received lists what the recorder holds for that adapter, followed by ok. replug answers
// with the port path so the port can be opened again.
QString Simulator::cmdAdapterFault(const QStringList &w)
{
    const QString &c = w[0];
    if (w.size() < 2)
        return err(QStringLiteral("serial number missing"));
    QString why;
    SimAdapter *a = adapterOf(w[1], &why);
    if (!a)
        return err(why);
    if (c == u"received") {
        QStringList lines = m_recorder->received(a->serial());
        lines << ok();
        return lines.join(u'\n');
    }
    if (c == u"unplug") {
        a->unplug();
        return ok();
    }
    if (c == u"replug") {
        if (!a->plug(&why))
            return err(why);
        return QStringLiteral("port %1 %2\nok").arg(serialText(a->serial()), a->portPath());
    }
    if (c == u"split") {
        // "split A on" uses a 5 ms pause; a fourth word sets 0 to 10000 ms; more words are
        // refused.
        const auto on = w.size() >= 3 ? onOff(w[2]) : std::nullopt;
        const auto pause = w.size() == 4 ? number(w[3], 10000) : std::optional<uint>(5);
        if (!on || !pause || w.size() > 4)
            return err(QStringLiteral("usage: split ADAPTER on|off [PAUSE_MS]"));
        a->setSplit(*on, int(*pause));
        return ok();
    }
    // The delay is 0 to 600000 ms; any count of words other than three is refused.
    if (c == u"delay") {
        const auto ms = w.size() == 3 ? number(w[2], 600000) : std::nullopt;
        if (!ms)
            return err(QStringLiteral("usage: delay ADAPTER MS"));
        a->setDelay(int(*ms));
        return ok();
    }
    // garbage / frame
    if (w.size() != 3)
        return err(QStringLiteral("usage: %1 ADAPTER HEX").arg(c));
    // Empty or unparsable hex is refused before the plugged test. garbage writes the bytes as they
    // are, while frame sends them as a payload through sendFrame.
    const auto bytes = fromHex(w[2]);
    if (!bytes || bytes->isEmpty())
        return err(QStringLiteral("bad hex text \"%1\"").arg(w[2]));
    if (!a->isPlugged())
        return err(QStringLiteral("adapter %1 is unplugged").arg(serialText(a->serial())));
    if (c == u"garbage") {
        a->writeRaw(*bytes);
    } else {
        if (bytes->size() < 2 || bytes->size() > kMaxPayload)
            return err(QStringLiteral("a payload holds 2 to %1 bytes").arg(kMaxPayload));
        a->sendFrame(*bytes);
    }
    return ok();
}

// errcode takes 0 to 65535 and is stored on the device. malformed always acts on the single
// device, whereas silence acts on the whole adapter when the serial is the adapter's own.
QString Simulator::cmdDeviceFault(const QStringList &w)
{
    const QString &c = w[0];
    if (w.size() != 3)
        return err(QStringLiteral("usage: %1 SERIAL %2").arg(c, c == u"errcode" ? QStringLiteral("N")
                                                                               : QStringLiteral("on|off")));
    QString why;
    const Found f = deviceOf(w[1], &why);
    if (!f.device)
        return err(why);
    if (c == u"errcode") {
        const auto n = number(w[2], 0xFFFF);
        if (!n)
            return err(QStringLiteral("bad result code \"%1\" (0 to 65535)").arg(w[2]));
        f.device->setErrorCode(quint16(*n));
        return ok();
    }
    const auto on = onOff(w[2]);
    if (!on)
        return err(QStringLiteral("expected on or off, got \"%1\"").arg(w[2]));
    if (c == u"malformed") {
        f.device->setMalformed(*on);
    } else if (f.device == &f.adapter->self()) {
        f.adapter->setSilent(*on); // the whole adapter, with everything behind it
    } else {
        f.device->setSilent(*on);  // one device on the bus
    }
    return ok();
}

// A hub prints its line with the device count, then one line per device tagged with hub=; any
// other adapter prints one line from its own device. The answer ends with ok.
QString Simulator::cmdList() const
{
    QStringList lines;
    for (const auto &a : m_adapters) {
        const QString port = QStringLiteral("port=%1 state=%2")
                                 .arg(a->portPath(), a->isPlugged() ? QStringLiteral("plugged")
                                                                    : QStringLiteral("unplugged"));
        if (a->isHub()) {
            lines << QStringLiteral("hub %1 type=259 %2 devices=%3")
                         .arg(serialText(a->serial()), port)
                         .arg(a->devices().size());
            for (const auto &d : a->devices())
                lines << QStringLiteral("device %1 hub=%2").arg(d->describe(), serialText(a->serial()));
        } else {
            lines << QStringLiteral("adapter %1 %2").arg(a->self().describe(), port);
        }
    }
    lines << ok();
    return lines.join(u'\n');
}

// Which fields are printed depends on the kind: wmode2 and record2 only for doors, record1 for
// every kind but a hub, object only for radio devices. The extra adapter line is added only when
// the serial is the adapter's own, as for a hub or a standalone converter.
QString Simulator::cmdState(const QStringList &w)
{
    if (w.size() != 2)
        return err(QStringLiteral("usage: state SERIAL"));
    QString why;
    const Found f = deviceOf(w[1], &why);
    if (!f.device)
        return err(why);
    const SimDevice &d = *f.device;
    QStringList lines;
    QString s = QStringLiteral("state %1 wmode1=%2").arg(d.describe()).arg(d.workingMode(1));
    if (d.kind() == SimDeviceKind::Door)
        s += QStringLiteral(" wmode2=%1").arg(d.workingMode(2));
    if (d.kind() != SimDeviceKind::Hub)
        s += QStringLiteral(" record1=%1").arg(toHex(d.record(1)));
    if (d.kind() == SimDeviceKind::Door)
        s += QStringLiteral(" record2=%1").arg(toHex(d.record(2)));
    if (d.kind() == SimDeviceKind::Radio)
        s += QStringLiteral(" object=%1").arg(toHex(d.spec().object));
    s += QStringLiteral(" errcode=%1 malformed=%2 silence=%3")
             .arg(d.errorCode())
             .arg(onOffText(d.malformed()), onOffText(d.silent()));
    lines << s;
    if (f.device == &f.adapter->self())
        lines << QStringLiteral("adapter %1 port=%2 state=%3 split=%4 delay=%5 silence=%6")
                     .arg(serialText(f.adapter->serial()), f.adapter->portPath(),
                          f.adapter->isPlugged() ? QStringLiteral("plugged") : QStringLiteral("unplugged"),
                          onOffText(f.adapter->split()))
                     .arg(f.adapter->delay())
                     .arg(onOffText(f.adapter->silent()));
    lines << ok();
    return lines.join(u'\n');
}

// The first pass finds the access point (1 or 2, default 1) anywhere on the line, so "set X
// record=.. ap=2" still targets access point 2; the last ap= wins. The second pass applies
// settings left to right. An error stops at that word, and settings already applied stay in
// effect. mode does not depend on the access point.
QString Simulator::cmdSet(const QStringList &w)
{
    if (w.size() < 3)
        return err(QStringLiteral("usage: set SERIAL [ap=N] record=HEX|wmode=N|mode=N ..."));
    QString why;
    const Found f = deviceOf(w[1], &why);
    if (!f.device)
        return err(why);
    int ap = 1;
    for (int i = 2; i < w.size(); ++i)
        if (w[i].startsWith(u"ap=")) {
            const auto n = number(w[i].mid(3), 2);
            if (!n || *n == 0)
                return err(QStringLiteral("bad access point \"%1\"").arg(w[i]));
            ap = int(*n);
        }
    for (int i = 2; i < w.size(); ++i) {
        // A word without '=' such as "record" gives an empty v; for record, wmode and mode the
        // device setter or number() then decides whether it is accepted.
        const QString k = w[i].section(u'=', 0, 0), v = w[i].section(u'=', 1);
        if (k == u"ap")
            continue;
        if (k == u"record") {
            const auto bytes = fromHex(v);
            if (!bytes || !f.device->setRecord(ap, *bytes))
                return err(QStringLiteral("bad record for this device \"%1\"").arg(v));
        } else if (k == u"wmode") {
            const auto n = number(v, 3);
            if (!n || !f.device->setWorkingMode(ap, quint8(*n)))
                return err(QStringLiteral("bad working mode \"%1\" (1, 2 or 3)").arg(v));
        } else if (k == u"mode") {
            const auto n = number(v, 2);
            if (!n || !f.device->setMode(quint8(*n)))
                return err(QStringLiteral("bad access-point mode \"%1\" (0, 1 or 2)").arg(v));
        } else {
            return err(QStringLiteral("unknown setting \"%1\"").arg(w[i]));
        }
    }
    return ok();
}

} // namespace kesta::sim
