// The device-names file: arbitrary file contents must load without harm.

#include "dvsnamesfile.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_dvsnames_%1.db").arg(getpid());
    static const kesta::DvsNamesFile file(path);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    const kesta::DvsNamesFile::LoadResult r = file.loadChecked();
    for (const kesta::dvsname &n : r.names)
        if (n.name.size() > kesta::DvsNamesFile::kMaxNameChars)
            __builtin_trap();
    if (bytes.size() >= kesta::DvsNamesFile::kRecordSize)
        (void)file.decodeRecord(bytes.left(kesta::DvsNamesFile::kRecordSize));
    return 0;
}
