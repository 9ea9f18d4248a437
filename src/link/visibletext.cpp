/*
 * Sorts each UTF-16 code unit into three cases: kept, shown as its control picture, or shown as
 * <U+XXXX>. visibleText maps the text unit by unit. visibleLines splits on "\n", maps each line
 * and puts the breaks back. Both return an unchanged copy when no unit needs changing.
 */
#include "visibletext.h"

namespace kesta {

namespace {

enum class Shown { AsIs, Picture, Code };

Shown howShown(char16_t c)
{
    // "\n" falls in this range too, which is why visibleLines splits on it before mapping.
    if (c < 0x20 || c == 0x7F)
        return Shown::Picture;
    if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C)
        return Shown::Code;
    return Shown::AsIs;
}

} // namespace

bool hasInvisibleCharacters(QStringView text)
{
    for (QChar c : text)
        if (howShown(c.unicode()) != Shown::AsIs)
            return true;
    return false;
}

QString visibleText(QStringView text)
{
    if (!hasInvisibleCharacters(text))
        return text.toString();
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (howShown(u)) {
        case Shown::AsIs:
            out += c;
            break;
        case Shown::Picture:
            // C0 controls map into the Control Pictures block by offset: 0x1B becomes U+241B. DEL
            // needs its own mapping to U+2421, because 0x2400+0x7F falls outside the pictures.
            out += QChar(u == 0x7F ? char16_t(0x2421) : char16_t(0x2400 + u));
            break;
        case Shown::Code:
            // Zero-padded to four hex digits, then uppercased: 0x202E becomes "<U+202E>".
            out += QStringLiteral("<U+%1>").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
            break;
        }
    }
    return out;
}

QString visibleLines(QStringView text)
{
    if (!hasInvisibleCharacters(text))
        return text.toString();
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype from = 0;;) {
        const qsizetype end = text.indexOf(u'\n', from);
        // For the last line, end is -1 and mid(from, -1) takes the rest of the text.
        out += visibleText(text.mid(from, end < 0 ? -1 : end - from));
        if (end < 0)
            return out;
        out += QLatin1Char('\n');
        from = end + 1;
    }
}

} // namespace kesta
