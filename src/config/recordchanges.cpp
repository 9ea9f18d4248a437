#include "recordchanges.h"

#include "recordformat.h"

#include <QCoreApplication>
#include <QSet>

namespace kesta {

namespace {

const QString kNothing = QStringLiteral("—");

// Each field of `after` against the field of `before` with the same label
// (the n-th of a label against the n-th), then the fields only `before` has.
QList<FieldChange> fieldDifferences(const RecordFields &before, const RecordFields &after)
{
    QList<bool> matched(before.size(), false);
    const auto take = [&](const QString &label) -> const RecordField * {
        for (qsizetype i = 0; i < before.size(); ++i)
            if (!matched[i] && before.at(i).label == label) {
                matched[i] = true;
                return &before.at(i);
            }
        return nullptr;
    };
    QList<FieldChange> out;
    for (const RecordField &a : after) {
        const RecordField *b = take(a.label);
        if (!b)
            out.append({a.label, kNothing, a.value});
        else if (b->value != a.value)
            out.append({a.label, b->value, a.value});
    }
    for (qsizetype i = 0; i < before.size(); ++i)
        if (!matched[i])
            out.append({before.at(i).label, before.at(i).value, kNothing});
    return out;
}

// The record with the bytes of field f taken from `from`.
QString withField(QString record, const QString &from, const FieldLimit &f)
{
    return record.replace(2 * (f.first - 1), 2 * f.width, from.mid(2 * (f.first - 1), 2 * f.width));
}

} // namespace

QString notReadText()
{
    return QCoreApplication::translate("RecordChanges", "не считано");
}

QString changeLine(const FieldChange &c)
{
    return c.label + QLatin1Char(' ') + c.before + QStringLiteral(" → ") + c.after;
}

QList<FieldChange> recordChanges(quint16 type, int apMode, bool second, const std::optional<QString> &before,
                                 const QString &after)
{
    const RecordFormat &format = recordFormat(type);
    const QString now = after.toUpper();
    const RecordFields nowFields = format.fields(now, type, apMode, second);
    const auto wholeRecord = [&](const QString &was) {
        return QList<FieldChange>{
            {QCoreApplication::translate("RecordChanges", "запись конфигурации:"), was, now}};
    };
    if (!before) {
        if (nowFields.isEmpty())
            return wholeRecord(notReadText());
        QList<FieldChange> out;
        for (const RecordField &f : nowFields)
            out.append({f.label, notReadText(), f.value});
        return out;
    }
    const QString was = before->toUpper();
    if (was == now)
        return {};
    const RecordFields wasFields = format.fields(was, type, apMode, second);
    if (wasFields.isEmpty() || nowFields.isEmpty() || was.size() != now.size())
        return wholeRecord(was);

    QList<FieldChange> out = fieldDifferences(wasFields, nowFields);
    // Bytes whose change alone shows in no field: the page writes them
    // otherwise than the device holds them without a field saying so.
    for (const FieldLimit &f : format.layout(now)) {
        const QString wasBytes = was.mid(2 * (f.first - 1), 2 * f.width);
        const QString nowBytes = now.mid(2 * (f.first - 1), 2 * f.width);
        if (wasBytes == nowBytes || wasBytes.size() != 2 * f.width)
            continue;
        if (format.fields(withField(was, now, f), type, apMode, second) == wasFields)
            out.append({fieldName(f) + QLatin1Char(':'), wasBytes, nowBytes});
    }
    return out;
}

} // namespace kesta
