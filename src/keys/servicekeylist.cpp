/*
 * Checks, generates and sorts the decimal key lines of the service list. parseKeyLine is the
 * strict check used before a bulk write. readKeyNumber is the lenient reader used by sorting and
 * the single-key fields, and it falls back to 0. prepareBulkKeys pairs each accepted number with
 * its CRC group and orders the result for writing.
 */
#include "servicekeylist.h"

#include "keycrc.h"

#include <algorithm>

namespace kesta::keys {

namespace {
const QLatin1StringView kMaxNumber{"18446744073709551615"};
constexpr int kMaxDigits = 20;
} // namespace

std::optional<quint64> parseKeyLine(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.size() > kMaxDigits)
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // Twenty digits can exceed 2^64 - 1, and that is rejected before toULongLong. Digit strings of
    // equal length compare in numeric order, so the text comparison with kMaxNumber is enough.
    if (t.size() == kMaxDigits && QStringView(t).compare(kMaxNumber) > 0)
        return std::nullopt;
    bool ok = false;
    const quint64 n = t.toULongLong(&ok);
    // A line of zeros such as "000" passes the digit check and is refused here.
    if (!ok || n == 0)
        return std::nullopt;
    return n;
}

quint64 readKeyNumber(const QString &text)
{
    const QString t = text.trimmed();
    // An empty text passes this loop. toULongLong then fails, and 0 comes back.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return 0;
    bool ok = false;
    const quint64 n = t.toULongLong(&ok);
    return ok ? n : 0;
}

std::optional<QStringList> generateKeyLines(bool random, const QString &start, int count, QRandomGenerator &rng)
{
    QStringList out;
    if (random) {
        out.reserve(count);
        for (int i = 0; i < count; ++i) {
            // bounded(13, 20) excludes 20, so 13 to 19 digits are drawn. A leading 0 gets a 1 in
            // front, which makes that number one digit longer, up to 20.
            const int digits = int(rng.bounded(13, 20));
            QString n;
            n.reserve(digits + 1);
            for (int d = 0; d < digits; ++d)
                n += QChar(u'0' + int(rng.bounded(10)));
            if (n.front() == u'0')
                n.prepend(u'1');
            out << n;
        }
        return out;
    }
    bool ok = false;
    const qint64 first = start.trimmed().toLongLong(&ok);
    if (!ok || first == 0)
        return std::nullopt;
    out.reserve(count);
    // Unsigned arithmetic: a start near the top of the signed range runs on
    // into the numbers above it instead of turning negative.
    for (int i = 0; i < count; ++i)
        out << QString::number(quint64(first) + quint64(i));
    return out;
}

QStringList sortKeyLines(const QStringList &lines)
{
    std::vector<quint64> numbers;
    numbers.reserve(size_t(lines.size()));
    for (const QString &l : lines)
        numbers.push_back(readKeyNumber(l));
    // Lines that did not read became 0 above, so they sort to the front and are written back as
    // "0".
    std::sort(numbers.begin(), numbers.end());
    QStringList out;
    out.reserve(lines.size());
    for (quint64 n : numbers)
        out << QString::number(n);
    return out;
}

PreparedKeys prepareBulkKeys(const QStringList &lines)
{
    PreparedKeys p;
    p.lines = int(lines.size());
    p.keys.reserve(size_t(lines.size()));
    for (const QString &line : lines) {
        if (const std::optional<quint64> n = parseKeyLine(line))
            p.keys.push_back({*n, keyCrcGroup(*n, 8)});
        else
            p.skipped << line.trimmed();
    }
    // stable_sort keeps duplicates, and any keys keyWriteOrderLess holds equal, in their list
    // order.
    std::stable_sort(p.keys.begin(), p.keys.end(), [](const ServiceKey &a, const ServiceKey &b) {
        return keyWriteOrderLess(a.crc, a.number, b.crc, b.number);
    });
    return p;
}

} // namespace kesta::keys
