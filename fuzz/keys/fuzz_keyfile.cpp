// The key-file loader over arbitrary bytes, read as windows-1251 or UTF-8
// (with or without the byte-order mark; the corpus has files of each). Checks what it takes (sorted, numbers other than 0, types
// 1..10, no number twice in a family, notes without ";" or a line break, the
// counts of dropped lines and unknown types), that the streamed load of the
// same bytes takes the same, and that writing the rows and loading them
// again gives the same rows. Compares without building texts, to keep each
// run cheap.

#include "cp1251.h"
#include "keyfile.h"
#include "keytypes.h"

#include <QBuffer>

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

bool sameNumber(const KeyStore &a, qsizetype i, qsizetype j)
{
    return a.number(i) == a.number(j) && sameFamily(a.type(i), a.type(j));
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
    check(load.tooManyLines == keyFileTooLong(bytes));
    {
        QByteArray copy = bytes.toByteArray();
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        const KeyFileLoad streamed = loadKeyFile(buffer);
        check(streamed.ok() == load.ok() && streamed.badLine == load.badLine && streamed.longLine == load.longLine
              && streamed.tooManyLines == load.tooManyLines && streamed.rows.size() == load.rows.size()
              && streamed.duplicates == load.duplicates && streamed.unknownTypes == load.unknownTypes
              && streamed.utf8 == load.utf8 && streamed.filledLines == load.filledLines);
        for (qsizetype i = 0; i < load.rows.size(); ++i)
            check(streamed.rows.number(i) == load.rows.number(i) && streamed.rows.type(i) == load.rows.type(i)
                  && streamed.rows.noteView(i) == load.rows.noteView(i));
    }
    if (load.longLine) {
        check(load.rows.isEmpty() && *load.longLine >= 1);
        return 0;
    }
    if (load.tooManyLines) {
        check(load.rows.isEmpty() && !load.badLine && bytes.count('\n') >= kMaxKeyFileLines);
        return 0;
    }
    if (!load.ok()) {
        check(load.rows.isEmpty() && load.duplicates == 0 && load.unknownTypes == 0);
        check(*load.badLine >= 1 && bytes.count(';') >= 3);
        return 0;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        check(load.utf8);
    check(load.unknownTypes >= qsizetype(load.unknownTypeLines.size()));
    check(qsizetype(load.unknownTypeLines.size()) <= kListedUnknownTypes);
    for (std::size_t k = 0; k < load.unknownTypeLines.size(); ++k) {
        check(load.unknownTypeLines[k].line >= 1 && load.unknownTypeLines[k].text.size() <= 41);
        if (k > 0)
            check(load.unknownTypeLines[k - 1].line < load.unknownTypeLines[k].line);
    }
    const KeyStore &rows = load.rows;
    // Every line with a number was either kept or dropped.
    qsizetype numbered = 0;
    for (QByteArrayView rest = bytes; !rest.isEmpty();) {
        const qsizetype nl = rest.indexOf('\n');
        QByteArrayView line = nl < 0 ? rest : rest.first(nl);
        rest = nl < 0 ? QByteArrayView() : rest.sliced(nl + 1);
        if (line.startsWith("\xEF\xBB\xBF") && line.data() == bytes.data())
            line = line.sliced(3);
        const qsizetype semi = line.indexOf(';');
        const QByteArrayView field = semi < 0 ? (line.endsWith('\r') ? line.chopped(1) : line) : line.first(semi);
        if (parseDecimal(QString::fromLatin1(field)).value_or(0) != 0)
            ++numbered;
    }
    check(rows.size() + load.duplicates == numbered);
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
            check(!sameNumber(rows, j, i));
        if (const QString *s = rows.spelling(i))
            check(s->startsWith(u'0') && parseDecimal(*s) == rows.number(i));
        const QStringView note = rows.noteView(i);
        check(!note.contains(u';') && !note.contains(u'\n'));
    }

    // Saved as windows-1251: notes with characters it lacks come back with
    // "?", and saved bytes that happen to be valid UTF-8 read as UTF-8.
    const KeyFileLoad again = loadKeyFile(keyFileBytes(rows));
    check(again.ok() && again.rows.size() == rows.size() && again.duplicates == 0 && again.unknownTypes == 0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        check(sameSpelling(again.rows, i, rows, i));
        check(again.rows.type(i) == rows.type(i));
        if (!again.utf8 && kesta::cp1251::encodeExact(rows.noteView(i)))
            check(again.rows.noteView(i) == rows.noteView(i));
    }
    return 0;
}
