// site.json's reader over arbitrary bytes. What it takes must be a backup a
// restore can trust: serials and types in range, access-point modes 0..2,
// records of whole bytes in hex digits, working modes 0..3, every key file
// the folder's own for its device and key memory (with its SHA-256 in
// format 2), no device twice, no more devices than a site's adapters
// report, failures that say what they are; and a snapshot written again (in
// the current format) reads back equal.

#include "hexcodec.h"
#include "sitefile.h"

#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kesta;
using namespace kesta::ops;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const OpResult<SiteSnapshot> r = SiteFile::fromJson(bytes);
    if (!r) {
        check(r.error().refusal == Refusal::BackupFolder && !r.error().message.isEmpty());
        return 0;
    }
    const SiteSnapshot &s = r.value();
    check(s.formatVersion >= 1 && s.formatVersion <= SiteSnapshot::kFormatVersion);
    check(s.created.isValid());
    QSet<quint32> serials;
    check(s.devices().size() <= SiteSnapshot::kMaxDevices);
    for (const SiteDeviceEntry &d : s.devices()) {
        check(!serials.contains(d.serial));
        serials.insert(d.serial);
        check(d.accessPointMode <= 2);
        for (const SiteRecord &rec : d.records)
            check(!rec.hex.isEmpty() && rec.hex.size() % 2 == 0 && isHexText(rec.hex) && rec.hex == rec.hex.toUpper());
        for (const SiteWorkingMode &m : d.workingModes)
            check(m.mode >= 0 && m.mode <= 3);
        for (const SiteKeyFile &k : d.keyFiles)
            check(k.file == keyFileName(d.serial, k.ap) && k.keys >= 0
                  && (s.formatVersion == 1 ? k.sha256.isEmpty() : k.sha256.size() == 64));
        if (d.failure)
            check(!failureText(*d.failure).isEmpty());
    }
    // A snapshot is written in the current format: one read from format 1
    // reads back the same, unless a key file of it has no digest to write.
    for (const SiteDeviceEntry &d : s.devices())
        for (const SiteKeyFile &k : d.keyFiles)
            if (k.sha256.isEmpty())
                return 0;
    SiteSnapshot current = s;
    current.formatVersion = SiteSnapshot::kFormatVersion;
    const OpResult<SiteSnapshot> again = SiteFile::fromJson(SiteFile::toJson(s));
    check(again.ok() && again.value() == current);
    return 0;
}
