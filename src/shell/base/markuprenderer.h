#pragma once
// The markup of trace lines turned into styled runs of text: tags b, /b, u,
// /u, font color="NAME" and /font in angle brackets, everything else text.
// No widgets; the trace view draws the runs.

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace kesta {

// Style in force at a point of the text. colour: nullopt is the view's default.
struct TextStyle
{
    bool bold = false;
    bool underline = false;
    std::optional<QColor> colour;
    bool operator==(const TextStyle &) const = default;
};

struct StyledRun
{
    QString text;
    TextStyle style;
    bool operator==(const StyledRun &) const = default;
};

class MarkupRenderer
{
public:
    // The colour of a name with or without its leading "cl" ("clred", "red"),
    // case-insensitive; black for a name that is not a known colour.
    static QColor colourByName(QStringView name);

    // Runs of one line, starting from the style `style` holds; `style` is left
    // at the style in force at the end of the line. Tags are trimmed and
    // compared without regard to case; unknown tags are dropped; a "<"
    // without a closing ">" drops the rest of the line.
    static QList<StyledRun> render(const QString &line, TextStyle &style);
};

} // namespace kesta
