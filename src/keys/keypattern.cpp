/*
 * Splits the search text at each star into runs of case-folded units, then matches a cell by
 * finding each run in turn, at its leftmost place after the previous one.
 */
#include "keypattern.h"

#include <QChar>

namespace kesta::keys {

namespace {

inline char16_t fold(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return QChar::toCaseFolded(c);
}

} // namespace

KeyPattern::KeyPattern(QStringView text)
{
    std::vector<Unit> run;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'*') {
            // Adjacent, leading or trailing stars give no empty run.
            if (!run.empty())
                m_runs.push_back(std::move(run));
            run.clear();
        } else {
            run.push_back(Unit{fold(c), c == u'?'});
            if (c != u'?' && (c < u'0' || c > u'9'))
                m_digitsCanFit = false;
        }
    }
    if (!run.empty())
        m_runs.push_back(std::move(run));
}

bool KeyPattern::matches(QStringView cell) const
{
    const char16_t *s = cell.utf16();
    const qsizetype n = cell.size();
    qsizetype from = 0;
    for (const std::vector<Unit> &run : m_runs) {
        const qsizetype m = qsizetype(run.size());
        bool found = false;
        // Leftmost is enough: with "a?c" and "xabcabc", the run takes positions 1..3 and the next
        // run searches from 4.
        for (qsizetype at = from; at + m <= n; ++at) {
            qsizetype k = 0;
            while (k < m && (run[std::size_t(k)].any || run[std::size_t(k)].c == fold(s[at + k])))
                ++k;
            if (k == m) {
                from = at + m;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    // A text of stars alone, or an empty one, has no runs and matches any cell.
    return true;
}

} // namespace kesta::keys
