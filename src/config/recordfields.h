#pragma once
// A configuration record in words, field by field, as its page shows it:
// what `config show` prints, what a site comparison and the write preview
// compare.

#include <QList>
#include <QString>
#include <QStringList>

namespace kesta {

struct RecordField
{
    QString label; // the page's label with its colon ("group / label:" inside a group)
    QString value; // the value as the page shows it
    bool operator==(const RecordField &) const = default;
};
using RecordFields = QList<RecordField>;

// "label value", a line a field.
inline QStringList fieldLines(const RecordFields &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const RecordField &f : fields)
        out << f.label + QLatin1Char(' ') + f.value;
    return out;
}

} // namespace kesta
