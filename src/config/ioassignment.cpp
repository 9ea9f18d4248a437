/*
 * Converts between the text codes of controller lines, their numeric codes 1-55 and the fields the
 * assignment dialog shows. kPlaceCodes and kActionCodes supply both the text parts and the
 * positions used as indexes. baseText builds the NO form of a numeric code, tableText turns codes
 * above 32 into their NC form, and getSkudModeIdx finds a code by comparing text against tableText
 * for every code. parse splits a dialog code on '-' and fills an IoAssignment according to the
 * line kind, and compose rebuilds the text from the same tables.
 */
#include "ioassignment.h"

#include <QCoreApplication>

#include <array>

namespace kesta {

namespace {

constexpr std::array<const char *, 5> kPlaceCodes{"D0", "D1", "D2", "OPENBTN", "CLOSEBTN"};
constexpr std::array<const char *, 4> kActionCodes{"OPEN", "CLOSE", "STOP1", "STOP2"};
// Numeric codes above this value are the NC twins of the codes below it; for example, 33 is code 1
// with NC.
constexpr int kNcOffset = 32;

int placeOf(const QString &part)
{
    // The search starts at 1 because 0 is the fallback, so "D0" and an unknown name both give
    // place 0.
    for (int i = 1; i < int(kPlaceCodes.size()); ++i)
        if (part == QLatin1String(kPlaceCodes[size_t(i)]))
            return i;
    return 0;
}

int actionOf(const QString &part)
{
    // As in placeOf, "OPEN" and an unknown name both give action 0.
    for (int i = 1; i < int(kActionCodes.size()); ++i)
        if (part == QLatin1String(kActionCodes[size_t(i)]))
            return i;
    return 0;
}

int passageOf(const QString &part)
{
    bool ok = false;
    const int n = part.toInt(&ok);
    // A part that is not a number counts as passage 1. For example, "x" gives 0, "2" gives 1 and
    // "3" gives -1 (no selection).
    const int number = ok ? n : 1;
    return number == 1 || number == 2 ? number - 1 : -1;
}

int contactOf(const QString &part)
{
    // Any text other than exactly "NO" counts as NC (1).
    return part == QLatin1String("NO") ? 0 : 1;
}

QString tail(const IoAssignment &a)
{
    // For example, passage 1 with contact 0 gives "-2-NO".
    return QLatin1Char('-') + QString::number(a.passage + 1) + QLatin1Char('-')
        + (a.contact == 0 ? QStringLiteral("NO") : QStringLiteral("NC"));
}

QString placeCode(int place)
{
    // An index outside the table gives an empty string.
    return place >= 0 && place < int(kPlaceCodes.size()) ? QLatin1String(kPlaceCodes[size_t(place)]) : QString();
}

QString actionCode(int action)
{
    return action >= 0 && action < int(kActionCodes.size()) ? QLatin1String(kActionCodes[size_t(action)]) : QString();
}

// Code n (1-23) with "NO"; n + 32 is the same with "NC". Empty: "NONE".
QString baseText(int n)
{
    // Codes 1-6 cycle through D0-D2, and the passage steps up every three codes. For example, n=4
    // gives "D0-2-NO" and n=6 gives "D2-2-NO".
    if (n >= 1 && n <= 6)
        return QLatin1String(kPlaceCodes[size_t((n - 1) % 3)]) + QStringLiteral("-%1-NO").arg((n - 1) / 3 + 1);
    // Codes 7-10 alternate the passage within each button. For example, 7 gives "OPENBTN-1-NO", 8
    // gives "OPENBTN-2-NO" and 9 gives "CLOSEBTN-1-NO".
    if (n >= 7 && n <= 10)
        return QLatin1String(kPlaceCodes[size_t(3 + (n - 7) / 2)]) + QStringLiteral("-%1-NO").arg((n - 7) % 2 + 1);
    // Codes 16-23 cycle through the four actions, and the passage steps up every four codes. For
    // example, 21 gives "CLOSE-2-NO".
    if (n >= 16 && n <= 23)
        return QLatin1String(kActionCodes[size_t((n - 16) % 4)]) + QStringLiteral("-%1-NO").arg((n - 16) / 4 + 1);
    // Codes 11-15 and 24-32 have no text.
    return {};
}

// The table text of a code 1-55.
QString tableText(int code)
{
    // For example, code 35 takes the base of 3, "D2-1-NO", and becomes "D2-1-NC". Code 32 is not
    // above the offset, so it has no text and gives "NONE".
    const bool nc = code > kNcOffset;
    const QString base = baseText(nc ? code - kNcOffset : code);
    if (base.isEmpty())
        return QStringLiteral("NONE");
    return nc ? base.chopped(2) + QStringLiteral("NC") : base;
}

bool isInput(int code)
{
    // Places and buttons (1-10) and their NC forms (33-42) count as inputs; every other code
    // counts as an output.
    return (code >= 1 && code <= 10) || (code >= 33 && code <= 42);
}

} // namespace

namespace ioassign {

namespace {
// The source text stays available untranslated, so parse can accept it next to the translated
// form.
const char *const kUnusedSource = QT_TRANSLATE_NOOP("IoAssign", "не используется");
} // namespace

QString unusedText() { return QCoreApplication::translate("IoAssign", kUnusedSource); }
QString badCodeText() { return QCoreApplication::translate("IoAssign", "Ошибка конфигурации"); }

QStringList places()
{
    return {QCoreApplication::translate("IoAssign", "Д0"), QCoreApplication::translate("IoAssign", "Д1"),
            QCoreApplication::translate("IoAssign", "Д2"), QCoreApplication::translate("IoAssign", "кнопка открытия"),
            QCoreApplication::translate("IoAssign", "кнопка закрытия")};
}
QStringList passages()
{
    return {QCoreApplication::translate("IoAssign", "проезд №1"), QCoreApplication::translate("IoAssign", "проезд №2")};
}
QStringList contacts()
{
    // The last letter of "(NС)" is the Cyrillic Es.
    return {QCoreApplication::translate("IoAssign", "нормально-открытый (NO)"),
            QCoreApplication::translate("IoAssign", "нормально-закрытый (NС)")};
}
QStringList ioModes()
{
    return {QCoreApplication::translate("IoAssign", "Вход"), QCoreApplication::translate("IoAssign", "Выход")};
}
QStringList actions()
{
    return {QCoreApplication::translate("IoAssign", "Открытие"), QCoreApplication::translate("IoAssign", "Закрытие"),
            QCoreApplication::translate("IoAssign", "Светофор-1"),
            QCoreApplication::translate("IoAssign", "Светофор-2")};
}

std::optional<IoAssignment> parse(IoLineKind kind, const QString &code)
{
    IoAssignment a;
    // The unused code is accepted in both the interface language and Russian.
    if (code == unusedText() || code == QString::fromUtf8(kUnusedSource)) {
        a.used = false;
        return a;
    }
    const QStringList parts = code.split(QLatin1Char('-'));
    // Codes for I/O lines carry an extra "IN" or "OUT" first part, for example "IN-OPENBTN-2-NC",
    // so they have four parts instead of three.
    const qsizetype expected = kind == IoLineKind::InOut ? 4 : 3;
    if (parts.size() != expected)
        return std::nullopt;
    switch (kind) {
    case IoLineKind::Sensor:
        a.place = placeOf(parts[0]);
        break;
    case IoLineKind::InOut:
        // Any first part other than exactly "IN" makes the line an output.
        a.output = parts[0] != QLatin1String("IN");
        if (a.output)
            a.action = actionOf(parts[1]);
        else
            a.place = placeOf(parts[1]);
        break;
    case IoLineKind::Relay:
        a.action = actionOf(parts[0]);
        break;
    }
    // For every kind, the passage and the contact are the last two parts.
    a.passage = passageOf(parts[expected - 2]);
    a.contact = contactOf(parts[expected - 1]);
    return a;
}

QString compose(IoLineKind kind, const IoAssignment &a)
{
    if (!a.used)
        return unusedText();
    switch (kind) {
    case IoLineKind::Sensor:
        return placeCode(a.place) + tail(a);
    case IoLineKind::InOut:
        // The I/O prefix chooses which of place and action is written; the other field is ignored.
        return a.output ? QStringLiteral("OUT-") + actionCode(a.action) + tail(a)
                        : QStringLiteral("IN-") + placeCode(a.place) + tail(a);
    case IoLineKind::Relay:
        return actionCode(a.action) + tail(a);
    }
    // This is reached only for a kind value outside the three enumerators.
    return {};
}

} // namespace ioassign

quint8 getSkudModeIdx(const QString &mode)
{
    QString rest = mode;
    // QString::remove drops every occurrence of each prefix, not only a leading one.
    rest.remove(QStringLiteral("IN-"));
    rest.remove(QStringLiteral("OUT-"));
    // This is a linear search over all 55 codes. Because codes without text read "NONE", the text
    // "NONE" matches code 11, the first such code.
    for (int code = 1; code <= ioassign::kCodeCount; ++code)
        if (tableText(code) == rest)
            return quint8(code);
    return ioassign::kNoCode;
}

QString getSkudModeText(quint8 mode, bool addio)
{
    if (mode == 0 || mode > ioassign::kCodeCount)
        return ioassign::unusedText();
    const QString text = tableText(mode);
    if (!addio)
        return text;
    // For example, 35 gives "IN-D2-1-NC" and 16 gives "OUT-OPEN-1-NO".
    return (isInput(mode) ? QStringLiteral("IN-") : QStringLiteral("OUT-")) + text;
}

} // namespace kesta
