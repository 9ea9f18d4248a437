/*
 * Carries out key-memory control lines for one device. keyfault lines go straight to the key
 * store. keys lines pick an access point from an ap= word, then list, erase, refill or add keys in
 * that memory, or summarise it when no verb is given. The reply is any data lines followed by
 * "ok", or one error line.
 */
#include "simkeycontrol.h"

#include "simdevice.h"

namespace kesta::sim {

using namespace packet;

namespace {

QString err(const QString &msg) { return QStringLiteral("error: ") + msg; }

QString summary(const QString &serial, int ap, const SimKeyMemory &m, const QString &faults)
{
    return QStringLiteral("keys %1 ap=%2 total=%3 ordinary=%4 radio=%5 system=%6 sysradio=%7 faults=%8")
        .arg(serial)
        .arg(ap)
        .arg(m.total())
        .arg(m.ordinary().size())
        .arg(m.radio().size())
        .arg(m.system().size())
        .arg(m.systemRadio().size())
        .arg(faults);
}

// System keys come first with their own types, then ordinary keys shown as type 1 and radio keys
// as type 8.
QStringList listing(const SimKeyMemory &m)
{
    QStringList lines;
    for (const auto &k : m.system())
        lines << QStringLiteral("key %1 %2").arg(k.number).arg(k.type);
    for (const auto &k : m.systemRadio())
        lines << QStringLiteral("key %1 %2").arg(k.number).arg(k.type);
    for (quint64 n : m.ordinary())
        lines << QStringLiteral("key %1 1").arg(n);
    for (quint64 n : m.radio())
        lines << QStringLiteral("key %1 8").arg(n);
    return lines;
}

// "NUMBER" or "NUMBER:TYPE" into the memory; false with a reason.
bool addKey(SimKeyMemory &m, const QString &word, const SimKeyLimits &limits, QString *why)
{
    // For example, "123:8" gives number 123, type 8, and goes to the radio list, while "123" is
    // type 1. "123:", type 0 and type 11 are rejected.
    bool ok = false;
    const quint64 number = word.section(u':', 0, 0).toULongLong(&ok, 10);
    uint type = 1;
    if (ok && word.contains(u':'))
        type = word.section(u':', 1).toUInt(&ok, 10);
    if (!ok || type < 1 || type > 10) {
        *why = QStringLiteral("bad key \"%1\" (NUMBER or NUMBER:TYPE, type 1 to 10)").arg(word);
        return false;
    }
    bool stored = false;
    if (type == 1)
        stored = m.addOrdinary({number}, limits);
    else if (type == 8)
        stored = m.addRadio({number}, limits);
    else
        stored = m.addSystem(quint8(type), number, type >= 9, limits);
    if (!stored)
        *why = QStringLiteral("no room for key %1").arg(word);
    return stored;
}

} // namespace

QString keyControl(SimDevice &dev, const QStringList &w)
{
    const QString serial = serialText(dev.serial());
    if (dev.kind() != SimDeviceKind::Door && dev.kind() != SimDeviceKind::Radio)
        return err(QStringLiteral("%1 has no key memory").arg(serial));
    SimKeyStore &store = dev.keys();
    if (w[0] == u"keyfault") {
        QString why;
        if (!store.setFault(w.mid(2), &why))
            return err(why);
        return QStringLiteral("ok");
    }

    QStringList args = w.mid(2);
    int ap = 1;
    const int apCount = dev.keyMemories();
    // Each ap= word is checked against keyMemories() and removed; scanning backwards keeps indices
    // valid, and the leftmost word decides. For example, "list ap=2" leaves args ["list"] with ap
    // 2, which needs mode 2.
    for (qsizetype i = args.size() - 1; i >= 0; --i) {
        if (!args[i].startsWith(u"ap="))
            continue;
        ap = args[i].mid(3).toInt();
        if (ap < 1 || ap > apCount)
            return err(QStringLiteral("%1 has no access point \"%2\"").arg(serial, args[i].mid(3)));
        args.removeAt(i);
    }
    SimKeyMemory &m = store.memory(ap);
    const SimKeyLimits limits = dev.keysWholeController() ? SimKeyLimits::wholeController()
                                                          : SimKeyLimits::accessPoint();
    const QString verb = args.value(0);
    QStringList lines;
    if (verb.isEmpty()) {
        lines << summary(serial, ap, m, store.faultText());
    } else if (verb == u"list" && args.size() == 1) {
        lines << listing(m);
    } else if (verb == u"erase" && args.size() == 1) {
        m.erase();
    } else if (verb == u"fill" && args.size() == 2) {
        bool ok = false;
        const int n = args[1].toInt(&ok);
        if (!ok || n < 0 || n > 20000)
            return err(QStringLiteral("bad count \"%1\" (0 to 20000)").arg(args[1]));
        // fill replaces the memory, using the constructor's seed: serial 0x12AB34 at ap 1 gives
        // 0x12AB3401.
        m.erase();
        m.fill(n, quint64(dev.serial()) << 8 | quint64(ap), dev.kind() == SimDeviceKind::Radio, limits);
    } else if (verb == u"add" && args.size() >= 2) {
        // The first key that fails stops with an error, and the keys already added stay.
        for (qsizetype i = 1; i < args.size(); ++i) {
            QString why;
            if (!addKey(m, args[i], limits, &why))
                return err(why);
        }
    } else {
        // Unknown verbs and wrong argument counts, such as "list 5", get the usage line.
        return err(QStringLiteral("usage: keys SERIAL [list|erase|fill N|add NUMBER[:TYPE]...] [ap=N]"));
    }
    lines << QStringLiteral("ok");
    return lines.join(u'\n');
}

} // namespace kesta::sim
