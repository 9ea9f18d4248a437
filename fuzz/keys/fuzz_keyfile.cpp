// The key-file loader over arbitrary bytes. Checks what it takes (sorted,
// numbers other than 0, types 1..10, no spelling twice, notes without ";" or
// a line break) and that writing the rows and loading them again gives the
// same rows. Compares without building texts, to keep each run cheap.

#include "keyfile.h"
#include "keytypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kesta::keys;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool sameSpelling(const KeyStore &a, qsizetype i, const KeyStore &b, qsizetype j)
{
    if (a.number(i) != b.number(j))
        return false;
    const QString *sa = a.spelling(i);
    const QString *sb = b.spelling(j);
    return (!sa && !sb) || (sa && sb && *sa == *sb);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const KeyFileLoad load = loadKeyFile(bytes);
    if (!load.ok()) {
        check(load.rows.isEmpty());
        check(*load.badLine >= 1 && bytes.count(';') >= 3);
        return 0;
    }
    const KeyStore &rows = load.rows;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        check(rows.number(i) != 0);
        check(rows.type(i) >= kFirstKeyType && rows.type(i) <= kLastKeyType);
        if (i > 0) {
            check(rows.number(i - 1) <= rows.number(i));
            if (rows.number(i - 1) != rows.number(i))
                runStart = i;
        }
        for (qsizetype j = runStart; j < i; ++j)
            check(!sameSpelling(rows, j, rows, i));
        if (const QString *s = rows.spelling(i))
            check(s->startsWith(u'0') && parseDecimal(*s) == rows.number(i));
        const QStringView note = rows.noteView(i);
        check(!note.contains(u';') && !note.contains(u'\n'));
    }

    const KeyFileLoad again = loadKeyFile(keyFileBytes(rows));
    check(again.ok() && again.rows.size() == rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        check(sameSpelling(again.rows, i, rows, i));
        check(again.rows.type(i) == rows.type(i));
        check(again.rows.noteView(i) == rows.noteView(i));
    }
    return 0;
}
