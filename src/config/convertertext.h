#pragma once
// A converter record checked and described as text, for tools that take or
// print records without the page (the command-line tool).

#include "recordfields.h"
#include "recordlimits.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kesta {

// Why this record (66 hex digits, without the "2221" header) cannot be
// written to a converter: wrong length, a character that is not a hex digit,
// or a field outside the values its page offers (list codes, or 0 for a list
// without a selection as the page writes it; a reader format code; the
// length 24-66; the shift and significant bits within the Wiegand window).
// nullopt when it can be written. Every record the page writes can be.
std::optional<QString> validateConverterRecord(const QString &hex);

// The record as the converter page shows it, one "label value" line per
// field with the page's labels and item texts; keyboard sequences as their
// digits followed by the key names. Empty when the text is not a record.
RecordFields describeConverterFields(const QString &hex);
inline QStringList describeConverterRecord(const QString &hex)
{
    return fieldLines(describeConverterFields(hex));
}
// The record's bytes by field, with the page's labels (the keyboard
// sequences are eight bytes each).
QList<FieldLimit> converterLayout();

// A keyboard sequence as key names: "LEFT SHIFT + A, B, C", "пусто" for no
// keys, the space bar as "пробел".
QString describeKeySequence(const QString &field);

} // namespace kesta
