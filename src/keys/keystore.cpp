#include "keystore.h"

#include "keytypes.h"

#include <algorithm>
#include <array>

namespace kesta::keys {

namespace {

// Position of each type code when the rows are sorted by type name; codes
// without a name (outside 1..10) come first.
const std::array<quint8, 256> &typeNameRank()
{
    static const std::array<quint8, 256> rank = [] {
        std::array<int, kLastKeyType> codes{};
        for (int i = 0; i < kLastKeyType; ++i)
            codes[std::size_t(i)] = i + 1;
        std::stable_sort(codes.begin(), codes.end(), [](int a, int b) {
            return keyTypeName(a).compare(keyTypeName(b), Qt::CaseInsensitive) < 0;
        });
        std::array<quint8, 256> r{};
        for (int i = 0; i < kLastKeyType; ++i)
            r[std::size_t(codes[std::size_t(i)])] = quint8(i + 1);
        return r;
    }();
    return rank;
}

const QString &emptyString()
{
    static const QString s;
    return s;
}

} // namespace

void KeyStore::clear()
{
    std::vector<Row>().swap(m_rows);
    std::vector<Extra>().swap(m_extras);
    std::vector<quint32>().swap(m_freeExtras);
}

quint32 KeyStore::makeExtra(const QString &note, const QString &spelling)
{
    if (note.isEmpty() && spelling.isEmpty())
        return 0;
    if (!m_freeExtras.empty()) {
        const quint32 e = m_freeExtras.back();
        m_freeExtras.pop_back();
        m_extras[e - 1] = Extra{note, spelling};
        return e;
    }
    m_extras.push_back(Extra{note, spelling});
    return quint32(m_extras.size());
}

void KeyStore::releaseExtra(quint32 extra)
{
    if (!extra)
        return;
    m_extras[extra - 1] = Extra{};
    m_freeExtras.push_back(extra);
}

qsizetype KeyStore::append(quint64 number, quint8 type, const QString &note, const QString &spelling)
{
    m_rows.push_back(Row{number, makeExtra(note, spelling), type, false});
    return size() - 1;
}

void KeyStore::assign(const std::vector<KeyEntry> &entries)
{
    clear();
    m_rows.reserve(entries.size());
    for (const KeyEntry &e : entries)
        append(e.number, e.type, e.note);
}

void KeyStore::set(qsizetype i, quint64 number, quint8 type, const QString &note)
{
    Row &r = m_rows[std::size_t(i)];
    releaseExtra(r.extra);
    r.number = number;
    r.type = type;
    r.extra = makeExtra(note, {});
}

void KeyStore::remove(qsizetype i)
{
    releaseExtra(m_rows[std::size_t(i)].extra);
    m_rows.erase(m_rows.begin() + i);
}

QString KeyStore::note(qsizetype i) const
{
    const Extra *e = extraOf(row(i));
    return e ? e->note : QString();
}

QStringView KeyStore::noteView(qsizetype i) const
{
    const Extra *e = extraOf(row(i));
    return e ? QStringView(e->note) : QStringView();
}

bool KeyStore::hasNote(qsizetype i) const
{
    const Extra *e = extraOf(row(i));
    return e && !e->note.isEmpty();
}

const QString *KeyStore::spelling(qsizetype i) const
{
    const Extra *e = extraOf(row(i));
    return e && !e->spelling.isEmpty() ? &e->spelling : nullptr;
}

QString KeyStore::numberText(qsizetype i) const
{
    if (const QString *s = spelling(i))
        return *s;
    return QString::number(row(i).number);
}

void KeyStore::setAllChecked(bool on)
{
    for (Row &r : m_rows)
        r.checked = on;
}

bool KeyStore::less(const Row &a, const Row &b, SortKey key) const
{
    switch (key) {
    case SortKey::Number:
        return a.number < b.number;
    case SortKey::Type:
        return typeNameRank()[a.type] < typeNameRank()[b.type];
    case SortKey::Note: {
        const Extra *ea = extraOf(a);
        const Extra *eb = extraOf(b);
        const QString &na = ea ? ea->note : emptyString();
        const QString &nb = eb ? eb->note : emptyString();
        return na.compare(nb, Qt::CaseInsensitive) < 0;
    }
    }
    return false;
}

namespace {

// Stable LSD radix sort of n rows by number (complemented when flip is all
// ones) through a buffer of at least n rows; the result is back in rows.
void radixSortRows(KeyStore::Row *rows, std::size_t n, KeyStore::Row *buffer, quint64 flip)
{
    // 11 bits a pass (2048 buckets keep the scatter within the caches); all
    // counts are taken in one read, and a pass in which every row has the
    // same digit is skipped.
    constexpr int kBits = 11, kPasses = 6;
    constexpr std::size_t kBuckets = std::size_t(1) << kBits;
    if (n < 2)
        return;
    std::vector<std::size_t> count(kBuckets * kPasses);
    for (std::size_t i = 0; i < n; ++i) {
        const quint64 v = rows[i].number ^ flip;
        for (int p = 0; p < kPasses; ++p)
            ++count[std::size_t(p) * kBuckets + ((v >> (p * kBits)) & (kBuckets - 1))];
    }
    KeyStore::Row *from = rows, *to = buffer;
    for (int p = 0; p < kPasses; ++p) {
        std::size_t *c = count.data() + std::size_t(p) * kBuckets;
        const int shift = p * kBits;
        if (c[((from[0].number ^ flip) >> shift) & (kBuckets - 1)] == n)
            continue;
        std::size_t sum = 0;
        for (std::size_t b = 0; b < kBuckets; ++b) {
            const std::size_t k = c[b];
            c[b] = sum;
            sum += k;
        }
        for (std::size_t i = 0; i < n; ++i)
            to[c[((from[i].number ^ flip) >> shift) & (kBuckets - 1)]++] = from[i];
        std::swap(from, to);
    }
    if (from != rows)
        std::copy(from, from + n, rows);
}

} // namespace

void KeyStore::radixSortByNumber(bool descending)
{
    // Each half is sorted through a buffer of half the rows, then the halves
    // are merged through it, the first half's row first among equal numbers:
    // stable, and never more than half the table beside it (a million rows
    // loaded from a file are sorted with 8 MB more, not 16).
    const std::size_t n = m_rows.size();
    const std::size_t half = n / 2;
    const quint64 flip = descending ? ~quint64(0) : 0;
    std::vector<Row> buffer(n - half);
    Row *const rows = m_rows.data();
    radixSortRows(rows, half, buffer.data(), flip);
    radixSortRows(rows + half, n - half, buffer.data(), flip);
    if (half == 0 || (rows[half - 1].number ^ flip) <= (rows[half].number ^ flip))
        return;
    std::copy(rows, rows + half, buffer.data());
    const Row *a = buffer.data(), *const aEnd = a + half;
    const Row *b = rows + half, *const bEnd = rows + n;
    Row *out = rows;
    // out never passes b: it trails it by the rows of the first half not yet taken.
    while (a != aEnd && b != bEnd)
        *out++ = (b->number ^ flip) < (a->number ^ flip) ? *b++ : *a++;
    std::copy(a, aEnd, out);
}

void KeyStore::countSortByType(bool descending)
{
    const std::array<quint8, 256> &rank = typeNameRank();
    std::array<std::size_t, 256> start{};
    for (const Row &r : m_rows)
        ++start[descending ? 255 - rank[r.type] : rank[r.type]];
    std::size_t sum = 0;
    for (std::size_t &c : start) {
        const std::size_t k = c;
        c = sum;
        sum += k;
    }
    std::vector<Row> out(m_rows.size());
    for (const Row &r : m_rows)
        out[start[descending ? 255 - rank[r.type] : rank[r.type]]++] = r;
    m_rows.swap(out);
}

void KeyStore::sort(SortKey key, bool descending)
{
    if (m_rows.size() < 2)
        return;
    // Rows in order already (a file saved from a sorted table) stay as they are.
    if (std::is_sorted(m_rows.begin(), m_rows.end(), [this, key, descending](const Row &a, const Row &b) {
            return descending ? less(b, a, key) : less(a, b, key);
        }))
        return;
    switch (key) {
    case SortKey::Number:
        // Counting passes pay off only for large tables.
        if (m_rows.size() < 4096)
            std::stable_sort(m_rows.begin(), m_rows.end(), [descending](const Row &a, const Row &b) {
                return descending ? b.number < a.number : a.number < b.number;
            });
        else
            radixSortByNumber(descending);
        return;
    case SortKey::Type:
        countSortByType(descending);
        return;
    case SortKey::Note:
        std::stable_sort(m_rows.begin(), m_rows.end(), [this, descending](const Row &a, const Row &b) {
            return descending ? less(b, a, SortKey::Note) : less(a, b, SortKey::Note);
        });
        return;
    }
}

qsizetype KeyStore::sortedPlace(qsizetype i, SortKey key, bool descending) const
{
    // The others keep their order, so without row i the rows are sorted.
    // Among rows equal to it, a stable sort keeps those that stood before it
    // in front of it: its place is its old index, held within the equal range.
    const Row &moved = m_rows[std::size_t(i)];
    auto before = [&](qsizetype j) { // row j of the rows without i
        const Row &r = m_rows[std::size_t(j < i ? j : j + 1)];
        return descending ? less(moved, r, key) : less(r, moved, key);
    };
    auto notAfter = [&](qsizetype j) {
        const Row &r = m_rows[std::size_t(j < i ? j : j + 1)];
        return descending ? !less(r, moved, key) : !less(moved, r, key);
    };
    auto partition = [&](auto pred) { // first j in [0, n-1) with !pred(j)
        qsizetype lo = 0, hi = size() - 1;
        while (lo < hi) {
            const qsizetype mid = lo + (hi - lo) / 2;
            if (pred(mid))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    const qsizetype lo = partition(before);
    const qsizetype hi = partition(notAfter);
    return std::clamp(i, lo, hi);
}

void KeyStore::moveRow(qsizetype from, qsizetype to)
{
    if (from < to)
        std::rotate(m_rows.begin() + from, m_rows.begin() + from + 1, m_rows.begin() + to + 1);
    else if (to < from)
        std::rotate(m_rows.begin() + to, m_rows.begin() + from, m_rows.begin() + from + 1);
}

qsizetype KeyStore::dropRepeatedNumbers()
{
    // Rows with one number stand together, in their old order; the first
    // card and the first radio fob among them stay.
    const std::size_t n = m_rows.size();
    std::size_t out = 0;
    for (std::size_t i = 0; i < n;) {
        bool seen[2] = {false, false};
        const quint64 number = m_rows[i].number;
        for (; i < n && m_rows[i].number == number; ++i) {
            const Row r = m_rows[i];
            bool &family = seen[isRadioType(r.type) ? 1 : 0];
            if (family) {
                releaseExtra(r.extra);
                continue;
            }
            family = true;
            m_rows[out++] = r;
        }
    }
    const qsizetype dropped = qsizetype(n - out);
    m_rows.resize(out);
    return dropped;
}

std::optional<qsizetype> KeyStore::findFamilyConflict(quint64 number, quint8 type) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].number == number && sameFamily(m_rows[i].type, type))
            return qsizetype(i);
    return std::nullopt;
}

std::optional<qsizetype> KeyStore::findNumber(quint64 number, qsizetype except) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].number == number && qsizetype(i) != except)
            return qsizetype(i);
    return std::nullopt;
}

std::optional<qsizetype> KeyStore::findNoteWith(QStringView chars) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Extra *e = extraOf(m_rows[i]);
        if (!e)
            continue;
        for (QChar c : chars)
            if (e->note.contains(c))
                return qsizetype(i);
    }
    return std::nullopt;
}

std::vector<KeyEntry> KeyStore::entries() const
{
    std::vector<KeyEntry> out;
    out.reserve(m_rows.size());
    for (const Row &r : m_rows) {
        const Extra *e = extraOf(r);
        out.push_back(KeyEntry{r.number, r.type, e ? e->note : QString()});
    }
    return out;
}

} // namespace kesta::keys
