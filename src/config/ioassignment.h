#pragma once
// Assignment codes: the short texts that say what one controller line does
// in a site with two passages ("D0-1-NO", "IN-OPENBTN-2-NC", "OUT-STOP1-1-NO",
// "CLOSE-2-NO", "не используется"), their numeric codes 1-55, and the
// parsing and building of a code as the assignment dialog shows it.
// Plain data only: no widgets.

#include <QString>
#include <QStringList>
#include <optional>

namespace kesta {

// The kind of line a code is for (the dialog's `tip`).
enum class IoLineKind : quint8 { Sensor = 1, InOut = 2, Relay = 3 };

// A code as the dialog's lists show it.
struct IoAssignment
{
    bool used = true;     // "используется"
    bool output = false;  // I/O line: "Выход" (else "Вход")
    int place = 0;        // "Д0", "Д1", "Д2", "кнопка открытия", "кнопка закрытия"
    int action = 0;       // "Открытие", "Закрытие", "Светофор-1", "Светофор-2"
    int passage = 0;      // "проезд №1", "проезд №2"; -1: no selection
    int contact = 0;      // NO, NC

    bool operator==(const IoAssignment &) const = default;
};

namespace ioassign {

// The code of an unused line, in the interface language; parse() takes the
// Russian text as well.
QString unusedText();
QString badCodeText();
inline constexpr quint8 kNoCode = 255;
inline constexpr int kCodeCount = 55;

// Item lists of the dialog.
QStringList places();
QStringList passages();
QStringList contacts();
QStringList ioModes();
QStringList actions();

// The code as the dialog shows it; nullopt when it has the wrong number of
// parts for this kind of line. Parts that name nothing known fall back to
// the first item; a passage outside 1 and 2 leaves no selection.
std::optional<IoAssignment> parse(IoLineKind kind, const QString &code);
// The code the dialog gives back for what it shows.
QString compose(IoLineKind kind, const IoAssignment &a);

} // namespace ioassign

// Numeric code 1-55 of an assignment code ("IN-" and "OUT-" removed
// first); 255 when none matches.
quint8 getSkudModeIdx(const QString &mode);
// The assignment code of a numeric code ("не используется" for 0 and above
// 55); with addio, "IN-" before an input function and "OUT-" before any other.
QString getSkudModeText(quint8 mode, bool addio);

} // namespace kesta
