// The receive path: arbitrary reads from one port, cut into frames and sorted
// into answers, information answers and events.

#include "comexchange.h"
#include "fuzzapp.h"
#include "hexcodec.h"

#include <QCoreApplication>
#include "memorylinkport.h"
#include <cstddef>
#include <cstdint>

namespace {

struct NullLog : kesta::SysLogSink
{
    void addLine(const QString &, kesta::SysColor) override {}
};

struct State
{
    State()
    {
        app = kesta::fuzz::application();
        ex = new kesta::ComExchange(&site, &log);
        port = new kesta::MemoryLinkPort;
        ex->attachPort(port, 0x00A1B2C3);
        QObject::connect(ex, &kesta::ComExchange::eventReceived,
                         [](const kesta::TagList &tags, const QDateTime &) { (void)tags.value(0x05); });
        auto hub = std::make_unique<kesta::Adapter>();
        hub->kind = kesta::Adapter::Kind::Hub;
        hub->serial = 0x00A1B2C3;
        site.addAdapter(std::move(hub));
    }
    NullLog log;
    kesta::DeviceRegistry site;
    QCoreApplication *app;
    kesta::ComExchange *ex;
    kesta::LinkPort *port;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static State s;
    // The first byte splits the input into two reads, as a frame cut by USB packets.
    const size_t cut = size ? data[0] % (size + 1) : 0;
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    s.ex->sortBytes(s.port, all.left(qsizetype(cut)));
    s.ex->sortBytes(s.port, all.mid(qsizetype(cut)));
    s.ex->matcher().dropAnswers();
    return 0;
}
