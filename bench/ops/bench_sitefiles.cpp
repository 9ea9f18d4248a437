// What a restore or a compare reads of a backup folder before it talks to
// a device: its key files, streamed and checked, and its site.json.
//
//   site_keyfile_read_mb_per_s     a key file of 1,000,000 distinct numbers
//                                  (9 bytes a line) read, its count and
//                                  SHA-256 checked against site.json, as
//                                  restore and compare do (best of three)
//   keyfile_stream_peak_bytes_per_file_byte
//                                  the streamed loader's peak on that file:
//                                  the growth of the resident set (VmHWM
//                                  after the load less VmRSS before it, the
//                                  high-water mark reset through
//                                  /proc/self/clear_refs) in a child process,
//                                  divided by the file's size
//   keyfile_one_line_peak_kb       the same growth for a file of one line of
//                                  64 MB, refused for its length: what a load
//                                  holds besides the keys, whatever the file
//   site_json_bound_parse_ms       site.json of 16,384 devices (as many as
//                                  the adapters of a site can report) read
//   site_json_100000_devices_ms    site.json of 100,000 devices refused

#include "benchutil.h"
#include "hexcodec.h"
#include "keyfile.h"
#include "sitefile.h"
#include "sitekeyfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

using namespace kesta;
using namespace kesta::bench;

namespace {

constexpr int kKeys = 1000000;
constexpr qsizetype kOneLine = 64 * 1024 * 1024;

// The child of the peak figures: the high-water mark reset, one streamed
// load. Prints the growth in bytes and the rows taken.
int peakChild(const QString &path)
{
    const qint64 before = resetPeakKb();
    if (before < 0)
        return 1;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const keys::KeyFileLoad load = keys::readKeyFile(path, &digest);
    const qint64 peak = statusKb("VmHWM");
    std::printf("%lld %lld\n", (peak - before) * 1024, qlonglong(load.rows.size()));
    return 0;
}

// The peak growth of a streamed load of path in a child process, in bytes.
double peakGrowth(const QString &path, const char *what)
{
    const PeakChild child = runPeakChild(path);
    if (child.growth >= 0)
        std::printf("peak while loading %s (%.1f MB, %s rows): %.2f MB resident growth\n", what,
                    double(QFileInfo(path).size()) / 1e6, child.rows.constData(), child.growth / 1e6);
    return child.growth;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// site.json of `count` devices, 64 behind each hub.
QByteArray siteJson(int count)
{
    QByteArray devices;
    devices.reserve(qsizetype(count) * 200);
    for (int i = 0; i < count; ++i) {
        if (i)
            devices += ',';
        devices += "{\"serial\":\"" + serialText(0x01000000 + quint32(i)).toLatin1() + "\",\"type\":257,\"firmware\":\"\","
                   "\"accessPointMode\":0,\"adapter\":\"" + serialText(0x02000000 + quint32(i / 64)).toLatin1()
                   + "\",\"name\":\"\",\"records\":{\"whole\":\"020103011A010301020301010A0000001E0000000200\"},"
                     "\"workingModes\":{\"whole\":1},\"keyFiles\":{}}";
    }
    return "{\"format\":2,\"created\":\"2026-12-14T21:40:05Z\",\"program\":\"bench\",\"complete\":true,\"keys\":true,"
           "\"namesRead\":true,\"hubs\":[],\"silentPorts\":[],\"devices\":[" + devices + "]}";
}

double bestMs(int runs, const std::function<bool()> &once)
{
    double best = 1e12;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!once())
            return -1;
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--peak")
        return peakChild(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir dir;

    // Not sorted, as a backup's key file is: the loader's worst order.
    const QByteArray bytes = distinctKeyNumbers(kKeys);
    ops::SiteKeyFile file{AccessPoint::Whole, QStringLiteral("keys.csv"), kKeys, ops::keyFileDigest(bytes)};
    const QString path = dir.filePath(file.file);
    const QString oneLine = dir.filePath(QStringLiteral("one-line.csv"));
    if (!writeFile(path, bytes) || !writeFile(oneLine, "130495301618;1;" + QByteArray(kOneLine, 'a'))) {
        std::fprintf(stderr, "could not write the key files\n");
        return 1;
    }
    const double readMs = bestMs(3, [&] {
        const ops::BackupKeys keys = ops::readBackupKeys(dir.path(), file);
        if (!keys.ok() || keys.rows.size() != size_t(kKeys)) {
            std::fprintf(stderr, "the key file was refused: %s\n", qPrintable(keys.problem));
            return false;
        }
        return true;
    });
    if (readMs < 0)
        return 1;
    metric("site_keyfile_read_mb_per_s", double(bytes.size()) / 1e6 / (readMs / 1e3));

    const double growth = peakGrowth(path, "1,000,000 distinct numbers");
    const double lineGrowth = peakGrowth(oneLine, "one line of 64 MB");
    if (growth < 0 || lineGrowth < 0)
        return 1;
    metric("keyfile_stream_peak_bytes_per_file_byte", growth / double(bytes.size()));
    metric("keyfile_one_line_peak_kb", lineGrowth / 1024, 0);

    const QByteArray bound = siteJson(ops::SiteSnapshot::kMaxDevices);
    const QByteArray tooMany = siteJson(100000);
    const double boundMs = bestMs(3, [&] { return ops::SiteFile::fromJson(bound).ok(); });
    const double tooManyMs = bestMs(3, [&] { return !ops::SiteFile::fromJson(tooMany).ok(); });
    if (boundMs < 0 || tooManyMs < 0) {
        std::fprintf(stderr, "site.json: the bound was not read, or 100,000 devices were not refused\n");
        return 1;
    }
    std::printf("site.json: %.1f MB at the bound, %.1f MB with 100,000 devices\n", bound.size() / 1e6, tooMany.size() / 1e6);
    metric("site_json_bound_parse_ms", boundMs);
    metric("site_json_100000_devices_ms", tooManyMs);
    return 0;
}
