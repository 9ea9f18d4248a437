/*
 * Parses a site description into SimSite: one line per hub, adapter or device, each with a hex
 * serial number and key=value settings. Lines are cut at '#', split into words with quote support,
 * checked for repeated serials and turned into SimDeviceSpec values. Hubs and adapters become
 * adapters of the site, and device lines attach to the most recent hub. The first problem ends
 * parsing with a line-numbered message.
 */
#include "simsite.h"

#include "simkeystore.h"
#include "simdevice.h"
#include "simpacket.h"

#include <QSet>

namespace kesta::sim {

bool SimSite::parseSerial(const QString &text, quint32 *serial)
{
    // At most eight hex digits, so every accepted value fits 32 bits; e.g. 1A2B gives 0x1A2B.
    if (text.isEmpty() || text.size() > 8)
        return false;
    bool ok = false;
    const uint v = text.toUInt(&ok, 16);
    if (!ok)
        return false;
    *serial = v;
    return true;
}

QStringList SimSite::words(const QString &line)
{
    QStringList out;
    QString cur;
    bool inQuote = false, have = false;
    for (QChar c : line) {
        // A quote toggles quoting and is itself dropped, so a"b c" gives the one word ab c, and ""
        // gives an empty word.
        if (c == u'"') {
            inQuote = !inQuote;
            have = true;
        } else if (c.isSpace() && !inQuote) {
            if (have)
                out << cur;
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have)
        out << cur;
    return out;
}

quint8 SimSite::defaultMode(quint16 type)
{
    // Types 260 and 263 start in mode 1, every other type in mode 0.
    return (type == 260 || type == 263) ? 1 : 0;
}

static bool parseNumber(const QString &text, uint max, uint *out)
{
    bool ok = false;
    // Hex needs the 0x prefix, otherwise the text is decimal; 0x10 and 16 give the same value, and
    // anything above max fails.
    const bool hex = text.startsWith(u"0x") || text.startsWith(u"0X");
    const uint v = hex ? text.mid(2).toUInt(&ok, 16) : text.toUInt(&ok, 10);
    if (!ok || v > max)
        return false;
    *out = v;
    return true;
}

bool SimSite::applyDeviceKey(SimDeviceSpec &dev, const QString &key, const QString &value,
                             QString *error)
{
    uint n = 0;
    if (key == u"type") {
        if (!parseNumber(value, 0xFFFF, &n)) {
            *error = QStringLiteral("bad type \"%1\"").arg(value);
            return false;
        }
        dev.type = quint16(n);
    } else if (key == u"mode") {
        if (!parseNumber(value, 2, &n)) {
            *error = QStringLiteral("bad mode \"%1\" (0, 1 or 2)").arg(value);
            return false;
        }
        dev.mode = quint8(n);
    } else if (key == u"pn") {
        if (!parseNumber(value, 255, &n)) {
            *error = QStringLiteral("bad pn \"%1\"").arg(value);
            return false;
        }
        dev.pn = quint8(n);
    } else if (key == u"name") {
        dev.name = value;
    } else if (key == u"fw") {
        dev.fw = value;
    } else if (key == u"wmode") {
        // wmode takes 1 to 3; 0 passes parseNumber but is refused.
        if (!parseNumber(value, 3, &n) || n == 0) {
            *error = QStringLiteral("bad wmode \"%1\" (1, 2 or 3)").arg(value);
            return false;
        }
        dev.wmode = quint8(n);
    } else if (key == u"record") {
        const auto bytes = packet::fromHex(value);
        if (!bytes || bytes->isEmpty()) {
            *error = QStringLiteral("bad record \"%1\"").arg(value);
            return false;
        }
        dev.record = *bytes;
    } else if (key == u"object") {
        const auto bytes = packet::fromHex(value);
        if (!bytes || bytes->isEmpty() || bytes->size() > 16) {
            *error = QStringLiteral("bad object code \"%1\"").arg(value);
            return false;
        }
        dev.object = *bytes;
    } else if (key == u"keys") {
        if (!parseNumber(value, 20000, &n)) {
            *error = QStringLiteral("bad keys \"%1\" (0 to 20000)").arg(value);
            return false;
        }
        dev.keys = int(n);
    } else if (key == u"keyfault") {
        // Each ';'-separated fault is parsed on a throwaway store only to check it; the raw text
        // is what the spec keeps.
        SimKeyStore check;
        for (const QString &fault : value.split(u';', Qt::SkipEmptyParts))
            if (!check.setFault(words(fault), error))
                return false;
        dev.keyFault = value;
    } else {
        *error = QStringLiteral("unknown key \"%1\"").arg(key);
        return false;
    }
    return true;
}

std::optional<SimSite> SimSite::parse(const QString &text, QString *error)
{
    SimSite site;
    QSet<quint32> serials;
    int lastHub = -1;
    const QStringList lines = text.split(u'\n');
    // error may be null; messages carry the 1-based line number.
    auto fail = [&](int lineNo, const QString &msg) -> std::optional<SimSite> {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(lineNo).arg(msg);
        return std::nullopt;
    };
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // '#' starts a comment anywhere, even inside quotes, since the line is cut before it is
        // split into words.
        const int hash = line.indexOf(u'#');
        if (hash >= 0)
            line.truncate(hash);
        const QStringList w = words(line);
        if (w.isEmpty())
            continue;
        const int lineNo = i + 1;
        const QString kind = w[0];
        if (kind != u"hub" && kind != u"device" && kind != u"adapter")
            return fail(lineNo, QStringLiteral("unknown line kind \"%1\"").arg(kind));
        if (w.size() < 2)
            return fail(lineNo, QStringLiteral("serial number missing"));
        SimDeviceSpec dev;
        if (!parseSerial(w[1], &dev.serial))
            return fail(lineNo, QStringLiteral("bad serial number \"%1\"").arg(w[1]));
        // Serials must be unique across hub, adapter and device lines alike.
        if (serials.contains(dev.serial))
            return fail(lineNo, QStringLiteral("serial number %1 used twice").arg(w[1]));
        serials.insert(dev.serial);
        // Hubs and adapters get a fixed type; device lines keep the type SimDeviceSpec starts with
        // unless a type key sets one.
        if (kind == u"hub")
            dev.type = 259;
        else if (kind == u"adapter")
            dev.type = 262;
        bool modeGiven = false;
        // A hub without piece= gets 2; the accepted range is 1 to 22.
        int piece = 2;
        for (int k = 2; k < w.size(); ++k) {
            const int eq = w[k].indexOf(u'=');
            if (eq <= 0)
                return fail(lineNo, QStringLiteral("expected key=value, got \"%1\"").arg(w[k]));
            const QString key = w[k].left(eq), value = w[k].mid(eq + 1);
            if (kind == u"hub" && key == u"piece") {
                uint n = 0;
                if (!parseNumber(value, 22, &n) || n == 0)
                    return fail(lineNo, QStringLiteral("bad piece \"%1\" (1 to 22)").arg(value));
                piece = int(n);
                continue;
            }
            // A hub's type is fixed, so type, mode and pn cannot be set on it.
            if (kind == u"hub" && (key == u"type" || key == u"mode" || key == u"pn"))
                return fail(lineNo, QStringLiteral("key \"%1\" does not apply to a hub").arg(key));
            if (kind == u"adapter" && key == u"pn")
                return fail(lineNo, QStringLiteral("key \"pn\" does not apply to an adapter"));
            QString err;
            if (!applyDeviceKey(dev, key, value, &err))
                return fail(lineNo, err);
            if (key == u"mode")
                modeGiven = true;
        }
        // The default mode is applied after all keys, so it follows a type given anywhere on the
        // line.
        if (!modeGiven)
            dev.mode = defaultMode(dev.type);
        // Record length is checked only after every key is read, so record= may come before type=.
        const int recordSize = SimDevice::recordSize(SimDevice::kindOf(dev.type));
        if (!dev.record.isEmpty() && recordSize == 0)
            return fail(lineNo, QStringLiteral("type %1 keeps no record").arg(dev.type));
        if (!dev.record.isEmpty() && dev.record.size() != recordSize)
            return fail(lineNo, QStringLiteral("record of %1 bytes, type %2 keeps %3")
                                    .arg(dev.record.size())
                                    .arg(dev.type)
                                    .arg(recordSize));
        if (kind == u"hub") {
            SimAdapterSpec a;
            a.hub = true;
            a.self = dev;
            a.piece = piece;
            // lastHub is an index into adapters; later appends do not move it, so device lines
            // attach to this hub even after an adapter line.
            lastHub = int(site.adapters.size());
            site.adapters.append(a);
        } else if (kind == u"adapter") {
            // An adapter line given type=259 is refused, since that type is declared with a hub
            // line.
            if (dev.type == 259)
                return fail(lineNo, QStringLiteral("a hub is declared with a \"hub\" line"));
            SimAdapterSpec a;
            a.self = dev;
            site.adapters.append(a);
        } else {
            if (lastHub < 0)
                return fail(lineNo, QStringLiteral("device line without a hub before it"));
            if (dev.type == 259)
                return fail(lineNo, QStringLiteral("a hub cannot sit behind a hub"));
            SimAdapterSpec &hub = site.adapters[lastHub];
            // Each hub accepts at most kMaxDevicesPerHub device lines.
            if (hub.devices.size() >= kMaxDevicesPerHub)
                return fail(lineNo, QStringLiteral("too many devices behind one hub"));
            hub.devices.append(dev);
        }
    }
    // A text holding only comments or blank lines reaches here and is refused.
    if (site.adapters.isEmpty()) {
        if (error)
            *error = QStringLiteral("the site has no adapters");
        return std::nullopt;
    }
    return site;
}

} // namespace kesta::sim
