#pragma once
// The values each byte of a door or radio controller's record may hold, as
// their pages offer them: a list byte holds the code of one of its items
// (the item lists the pages show), a number stays within its spin box's
// limits (the same constants the spin boxes take). A record is checked
// against these tables before it is written by anything other than its page
// (the command-line tool, a restore); the page's own writes stay within them.
// Plain data only: no widgets.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace kesta {

struct FieldLimit
{
    enum class Kind {
        Number, // a byte, or four (little-endian) for a time
        Tenths, // four bytes, little-endian, tenths of a second
        Codes,  // one of a set of codes (lineCodes)
    };
    int first = 1;  // byte, counting from 1
    int width = 1;  // bytes
    QString label;  // the page's label, without its colon
    quint32 min = 0;
    quint32 max = 0;
    Kind kind = Kind::Number;
};

// "Байт 12 (\"Ориентация считывателей\")", "Байты 13-16 (\"…\")".
QString fieldName(const FieldLimit &f);

// Why the record's bytes break a limit: "Байт 1 (\"Тип замка\"): значение 9
// вне пределов от 1 до 3."; the first limit broken, nullopt when none is.
// Fields beyond the end of bytes are not checked (a shorter record).
std::optional<QString> checkFieldLimits(const QByteArray &bytes, const QList<FieldLimit> &limits);

namespace door {
// The 22 bytes of a door record, as the door pages offer them.
QList<FieldLimit> recordLimits();
// The largest value of record byte `byte` (1-22): for a list byte, the
// number of its items, which the pages decode a record with.
int itemCount(int byte);
// Why a door record (44 hex digits) is outside its page's limits; nullopt
// when it is within them (or is not a door record).
std::optional<QString> checkRecordLimits(const QString &hex);
} // namespace door

namespace radio {
// The codes a line byte (bytes 26-35) of a radio record may hold: FF free,
// 01-05 inputs (+20 for a normally closed contact), 81-88 outputs.
bool isLineCode(quint8 code);
// The bytes of a radio record, as the radio page writes them; the labels of
// the five times follow the record's format byte.
QList<FieldLimit> recordLimits(quint8 formatCode);
// Why a radio record (80 hex digits, or 78 as written without a format) is
// outside its page's limits; nullopt when it is within them.
std::optional<QString> checkRecordLimits(const QString &hex);
} // namespace radio

} // namespace kesta
