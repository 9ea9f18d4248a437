/*
 * Turns one trace line with simple tags into runs of text, each with a style. render() walks the
 * line and adds the text between tags under the current style. The b, u and font color tags and
 * their closing tags change that style. The style is passed by reference, so it carries over into
 * the next line. Adjacent text with the same style is joined into one run.
 */
#include "markuprenderer.h"

#include <array>

namespace kesta {

namespace {

struct NamedColour
{
    const char *name;
    QRgb rgb;
};

// The colour names a trace line may carry, without their "cl".
constexpr std::array<NamedColour, 22> kColours{{
    {"black", 0x000000},   {"maroon", 0x800000}, {"green", 0x008000},  {"olive", 0x808000},
    {"navy", 0x000080},    {"purple", 0x800080}, {"teal", 0x008080},   {"gray", 0x808080},
    {"silver", 0xC0C0C0},  {"red", 0xFF0000},    {"lime", 0x00FF00},   {"yellow", 0xFFFF00},
    {"blue", 0x0000FF},    {"fuchsia", 0xFF00FF}, {"aqua", 0x00FFFF},  {"white", 0xFFFFFF},
    {"moneygreen", 0xC0DCC0}, {"skyblue", 0xA6CAF0}, {"cream", 0xFFFBF0}, {"medgray", 0xA4A0A0},
    {"ltgray", 0xC0C0C0},  {"dkgray", 0x808080},
}};

void appendRun(QList<StyledRun> &runs, QStringView text, const TextStyle &style)
{
    if (text.isEmpty())
        return;
    // Joining with the last run gives one run per style change; text on both sides of an unknown
    // tag ends up in one run.
    if (!runs.isEmpty() && runs.last().style == style)
        runs.last().text += text;
    else
        runs.append({text.toString(), style});
}

} // namespace

QColor MarkupRenderer::colourByName(QStringView name)
{
    // The cl prefix is optional, so "clRed" and "red" name the same colour; a name not in the
    // table gives black.
    if (name.startsWith(u"cl", Qt::CaseInsensitive))
        name = name.mid(2);
    for (const NamedColour &c : kColours)
        if (name.compare(QLatin1StringView(c.name), Qt::CaseInsensitive) == 0)
            return QColor::fromRgb(c.rgb);
    return QColor(Qt::black);
}

QList<StyledRun> MarkupRenderer::render(const QString &line, TextStyle &style)
{
    QList<StyledRun> runs;
    const QStringView s(line);
    qsizetype pos = 0;
    while (pos < s.size()) {
        const qsizetype open = s.indexOf(u'<', pos);
        if (open < 0) {
            appendRun(runs, s.mid(pos), style);
            break;
        }
        appendRun(runs, s.mid(pos, open - pos), style);
        const qsizetype close = s.indexOf(u'>', open + 1);
        // An unclosed '<' ends the line: it and everything after it are dropped.
        if (close < 0)
            break;
        // Tags are compared trimmed and lower-cased, so "< B >" counts as b; unknown tags are
        // dropped along with their text.
        const QString tag = s.mid(open + 1, close - open - 1).trimmed().toString().toLower();
        pos = close + 1;
        if (tag == u"b") {
            style.bold = true;
        } else if (tag == u"/b") {
            style.bold = false;
        } else if (tag == u"u") {
            style.underline = true;
        } else if (tag == u"/u") {
            style.underline = false;
        } else if (tag == u"/font") {
            // Closing a font returns to no colour, not to the colour before it, so font tags do
            // not nest.
            style.colour.reset();
        } else if (tag.startsWith(u"font ")) {
            static const QLatin1StringView kAttr{"color=\""};
            const qsizetype at = tag.indexOf(kAttr);
            if (at >= 0) {
                const qsizetype from = at + kAttr.size();
                const qsizetype to = tag.indexOf(u'"', from);
                // With no closing quote, the rest of the tag is taken as the name; the
                // lower-casing above does not matter, because colourByName ignores case.
                style.colour = colourByName(QStringView(tag).mid(from, to < 0 ? -1 : to - from));
            }
        }
    }
    return runs;
}

} // namespace kesta
