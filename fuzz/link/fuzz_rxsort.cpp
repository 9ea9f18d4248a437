// The receive path: arbitrary reads from one port, cut into frames and sorted
// into answers, information answers and events.

#include "comexchange.h"
#include "hexcodec.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <cstddef>
#include <cstdint>

namespace {

struct NullLog : kesta::SysLogSink
{
    void AddSysEvent(const QString &, kesta::SysColor) override {}
};

struct State
{
    State()
    {
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        ex = new kesta::ComExchange(&log);
        port = new QSerialPort;
        ex->attachPort(port, 0x00A1B2C3);
        ex->setEventHook([](const QString &tags, const QDateTime &) { (void)kesta::tagValueText(0x05, tags, false); });
        auto rec = std::make_unique<kesta::TComConnect>();
        rec->hubmode = 1;
        rec->serial = 0x00A1B2C3;
        ex->ports().append(std::move(rec));
    }
    NullLog log;
    QCoreApplication *app;
    kesta::ComExchange *ex;
    QSerialPort *port;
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
    while (s.ex->queue().takeFirst()) {
    }
    s.ex->infoanswer.clear();
    return 0;
}
