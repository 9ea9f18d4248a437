// The device-names file: arbitrary file contents must load without harm,
// parsed from memory (no file is written).

#include "dvsnamesfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const kesta::DvsNamesFile file(QStringLiteral("fuzz.db"));
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const kesta::DvsNamesFile::LoadResult r = file.parse(bytes);
    // Whole records only, every name short and free of control characters.
    if (qsizetype(r.names.size()) * kesta::DvsNamesFile::kRecordSize > bytes.size())
        __builtin_trap();
    if (!r.problem && bytes.size() % kesta::DvsNamesFile::kRecordSize != 0)
        __builtin_trap();
    for (const kesta::DeviceName &n : r.names)
        if (n.name.size() > kesta::DvsNamesFile::kMaxNameChars || !kesta::DvsNamesFile::isReadableName(n.name))
            __builtin_trap();
    return 0;
}
