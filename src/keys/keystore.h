#pragma once
// The rows of the key table, kept compactly: 16 bytes a row. The number is a
// 64-bit value; a note, and the spelling of a number that a key file wrote
// differently from its plain decimal form (leading zeros), live in a side
// table that only such rows use.

#include "keyentry.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace kesta::keys {

class KeyStore
{
public:
    // The sortable columns of the table.
    enum class SortKey { Number, Type, Note };

    struct Row
    {
        quint64 number = 0;
        quint32 extra = 0; // 0: none; else 1 + index into the side table
        quint8 type = 1;
        bool checked = false;
    };

    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    void clear();
    void reserve(qsizetype n) { m_rows.reserve(std::size_t(n)); }

    // Appends a row; spelling is the number as a file wrote it, empty when
    // that is its plain decimal form. Returns the new row's index.
    qsizetype append(quint64 number, quint8 type, const QString &note = {}, const QString &spelling = {});
    // Replaces every row with the entries, in their order.
    void assign(const std::vector<KeyEntry> &entries);
    // New number, type and note for a row; its number is plain decimal again.
    void set(qsizetype i, quint64 number, quint8 type, const QString &note);
    void remove(qsizetype i);

    const Row &row(qsizetype i) const { return m_rows[std::size_t(i)]; }
    quint64 number(qsizetype i) const { return row(i).number; }
    quint8 type(qsizetype i) const { return row(i).type; }
    QString note(qsizetype i) const;
    // The note without a copy; empty when there is none.
    QStringView noteView(qsizetype i) const;
    bool hasNote(qsizetype i) const;
    // The number as column 1 shows it.
    QString numberText(qsizetype i) const;
    // The spelling kept for a row, or nullptr when it is plain decimal.
    const QString *spelling(qsizetype i) const;
    bool checked(qsizetype i) const { return row(i).checked; }
    void setChecked(qsizetype i, bool on) { m_rows[std::size_t(i)].checked = on; }
    void setAllChecked(bool on);

    // Stable sort of all rows by a column; numbers compare by value, type
    // names and notes as text without regard to case.
    void sort(SortKey key, bool descending);
    // Where a stable sort puts row i when every other row is sorted already
    // (row i was added or changed): the index it then has.
    qsizetype sortedPlace(qsizetype i, SortKey key, bool descending) const;
    // Moves a row so that it ends up at index to.
    void moveRow(qsizetype from, qsizetype to);
    // Drops each row whose number a row above it has in the same family
    // (cards 1..7, radio fobs 8..10), whatever the spellings; rows must be
    // sorted by number. Keeps the order of the rest; returns how many went.
    qsizetype dropRepeatedNumbers();

    // First row, from the top, with this number and a type of the same family.
    std::optional<qsizetype> findFamilyConflict(quint64 number, quint8 type) const;
    // First row other than except with this number, whatever its type.
    std::optional<qsizetype> findNumber(quint64 number, qsizetype except = -1) const;
    // First row whose note holds any of the characters.
    std::optional<qsizetype> findNoteWith(QStringView chars) const;

    // All rows in table order.
    std::vector<KeyEntry> entries() const;

private:
    struct Extra
    {
        QString note;
        QString spelling;
    };

    quint32 makeExtra(const QString &note, const QString &spelling);
    void releaseExtra(quint32 extra);
    const Extra *extraOf(const Row &r) const { return r.extra ? &m_extras[r.extra - 1] : nullptr; }
    bool less(const Row &a, const Row &b, SortKey key) const;
    void radixSortByNumber(bool descending);
    void countSortByType(bool descending);

    std::vector<Row> m_rows;
    std::vector<Extra> m_extras;
    std::vector<quint32> m_freeExtras;
};

static_assert(sizeof(KeyStore::Row) == 16);

// The plain decimal text of n written backwards into a buffer of at least
// 20 characters that ends at end; returns its first character. Two digits a
// step: this is the inner loop of searching a million numbers.
inline char16_t *decimalDigits(quint64 n, char16_t *end)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    while (n >= 100) {
        const unsigned r = unsigned(n % 100);
        n /= 100;
        end -= 2;
        end[0] = char16_t(kPairs[2 * r]);
        end[1] = char16_t(kPairs[2 * r + 1]);
    }
    if (n >= 10) {
        end -= 2;
        end[0] = char16_t(kPairs[2 * n]);
        end[1] = char16_t(kPairs[2 * n + 1]);
    } else {
        *--end = char16_t(u'0' + n);
    }
    return end;
}

} // namespace kesta::keys
