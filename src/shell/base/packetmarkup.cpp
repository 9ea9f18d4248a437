#include "packetmarkup.h"

#include "hexcodec.h"

namespace kesta {

namespace {
const QLatin1StringView kRedOn{"<font color=\"clred\"><b><u>"};
const QLatin1StringView kBlueOn{"<font color=\"clblue\"><b><u>"};
const QLatin1StringView kUnderlineOff{"</u>"};
const QLatin1StringView kBoldColourOff{"</b></font>"};

// Value of a one- or two-character hex text; -1 when empty or not hex.
int lengthValue(QStringView text)
{
    if (text.isEmpty())
        return -1;
    int v = 0;
    for (QChar c : text) {
        const int d = hexdigit(c);
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}
} // namespace

QString packetMarkup(const QString &packet)
{
    const QStringView t(packet);
    // Bytes are two characters each; a text that is not whole bytes is no packet.
    if (t.size() % 2 != 0)
        return packet;
    QString out;
    out.reserve(packet.size() * 6 + 64);
    out += kRedOn;
    out += t.mid(0, 2);
    out += kUnderlineOff;
    out += t.mid(2, 2);
    out += kBoldColourOff;
    qsizetype p = 4;
    while (p + 1 < t.size()) {
        out += kBlueOn;
        out += t.mid(p, 2);
        out += kUnderlineOff;
        const int n = lengthValue(t.mid(p + 2, 2));
        if (n < 0)
            return packet;
        out += byteText(quint8(n));
        out += kBoldColourOff;
        out += t.mid(p + 4, 2 * n);
        p += 2 * qsizetype(n) + 4;
    }
    return out;
}

QString traceLineMarkup(const QString &packet, const QString &label, TraceDir dir)
{
    return (dir == TraceDir::Tx ? QLatin1String("TX[") : QLatin1String("RX[")) + label + QLatin1String("] ")
        + packetMarkup(packet);
}

} // namespace kesta
