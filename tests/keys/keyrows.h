#pragma once
// Key-table rows from a short description, for the key tests. Tokens are
// separated by blanks:
//   T*N     N keys of type T with numbers counting up
//   T@G*N   N keys of type T in CRC group G (4 bytes for radio types 8–10)
//   T=NUM   one key of type T
// Numbers stay distinct across tokens.

#include "keycrc.h"
#include "keyentry.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kesta::test {

inline std::vector<keys::KeyEntry> keyRows(const QString &description, quint64 first = 1000)
{
    std::vector<keys::KeyEntry> out;
    quint64 next = first;
    for (const QString &tok : description.split(u' ', Qt::SkipEmptyParts)) {
        if (tok.contains(u'=')) {
            out.push_back({tok.section(u'=', 1).toULongLong(), quint8(tok.section(u'=', 0, 0).toUInt()), {}});
            continue;
        }
        const int type = tok.section(u'*', 0, 0).section(u'@', 0, 0).toInt();
        const int group = tok.contains(u'@') ? tok.section(u'@', 1).section(u'*', 0, 0).toInt() : -1;
        const int count = tok.section(u'*', 1).toInt();
        const int bytes = type >= 8 && type <= 10 ? 4 : 8;
        for (int i = 0; i < count; ++next) {
            if (group >= 0 && keys::keyCrcGroup(next, bytes) != group)
                continue;
            out.push_back({next, quint8(type), {}});
            ++i;
        }
    }
    return out;
}

// "type:number" of each row, sorted: what a controller holds, compared as a set.
inline QStringList keySet(const std::vector<keys::KeyEntry> &rows)
{
    QStringList out;
    for (const keys::KeyEntry &r : rows)
        out << QStringLiteral("%1:%2").arg(r.type).arg(r.number);
    out.sort();
    return out;
}

} // namespace kesta::test
