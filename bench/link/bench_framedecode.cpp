// One 40-byte answer from the bytes read off the port to the typed values a
// consumer takes from it: the sender's serial (tag 0xFD), the door record
// (tag 0x03) and the result code (tag 0x04).
//
// frame_decode_ns: the frame read as bytes (Frame, TagList, typed values).
// frame_decode_hex_ns: the way through HexText (the payload turned into
// text, then one tag-reader walk per value), measured in the same run.

#include "benchutil.h"
#include "frame.h"
#include "hexcodec.h"
#include "protocol.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <cstdlib>

using namespace kesta;

namespace {

// 23 28 01 01 | FD 04 serial | 03 16 record | 04 02 00 00 | 00 | 24
QByteArray answerFrame()
{
    QByteArray f;
    f.append(char(0x23)).append(char(0x28)).append(char(0x01)).append(char(0x01));
    f.append(QByteArray::fromHex("FD040012AB07"));
    f.append(char(0x03)).append(char(0x16));
    for (int i = 0; i < proto::DoorRecordBytes; ++i)
        f.append(char(0x30 + i));
    f.append(QByteArray::fromHex("0402000000"));
    f.append(char(0x24));
    return f;
}

struct Decoded
{
    quint32 serial = 0;
    qsizetype recordSize = 0;
    int result = -1;
};

Decoded decodeThroughHex(const QByteArray &frame)
{
    // The payload between length byte and end byte, as text; the tag list
    // after command code and sub-code.
    const QString payload = hexFromBytes(frame.mid(2, frame.size() - 3));
    const QString tags = payload.mid(4);
    Decoded d;
    d.serial = quint32(numberFromHex(tagValueText(proto::tag::Route, tags, false)));
    d.recordSize = tagValueText(proto::tag::DoorRecord, tags, false).size() / 2;
    // The result code as the codec read it: four hex digits, low byte first.
    const QString result = tagValueText(proto::tag::Result, tags, false);
    d.result = result.size() == 4 && isHexText(result) ? int(numberFromHex(reverseHexBytes(result))) : -1;
    return d;
}

Decoded decodeAsBytes(const QByteArray &frame)
{
    const std::optional<Frame> f = Frame::fromWire(frame);
    if (!f)
        return {};
    const TagList &tags = f->tags();
    Decoded d;
    d.serial = tags.u32be(proto::tag::Route).value_or(0);
    d.recordSize = tags.value(proto::tag::DoorRecord).size();
    d.result = tags.result().value_or(-1);
    return d;
}

template <typename Decode>
double nsPerFrame(const QByteArray &frame, int rounds, Decode &&decode)
{
    quint64 sink = 0;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rounds; ++i) {
        const Decoded d = decode(frame);
        sink += d.serial + quint64(d.recordSize) + quint64(d.result);
    }
    const double ns = double(t.nsecsElapsed()) / rounds;
    if (sink != quint64(rounds) * (0x0012AB07u + quint64(proto::DoorRecordBytes)))
        std::fprintf(stderr, "frame decoding gave wrong values\n");
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200000;
    const QByteArray frame = answerFrame();
    if (frame.size() != 40 || quint8(frame.at(1)) != frame.size())
        return 1;
    // Alternating rounds, so that machine noise hits both alike; the best of five.
    double bytes = 1e18;
    double hex = 1e18;
    for (int pass = 0; pass < 5; ++pass) {
        bytes = std::min(bytes, nsPerFrame(frame, rounds, decodeAsBytes));
        hex = std::min(hex, nsPerFrame(frame, rounds, decodeThroughHex));
    }
    bench::metric("frame_decode_ns", bytes);
    bench::metric("frame_decode_hex_ns", hex);
    return 0;
}
