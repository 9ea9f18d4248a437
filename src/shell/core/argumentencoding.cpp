/*
 * Checks the command-line arguments after the program's name for valid UTF-8 and, for the first
 * one that is not, builds a translated message that shows the argument byte by byte and names the
 * locale's codeset from nl_langinfo. shownBytes walks the raw bytes, decodes each UTF-8 sequence
 * on its own, and escapes any byte that does not begin a sequence that decodes.
 */
#include "argumentencoding.h"

#include "visibletext.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <langinfo.h>

namespace kesta {

namespace {

// The argument as text: what is UTF-8 as it reads, every other byte as \xNN.
QString shownBytes(QByteArrayView raw)
{
    QString out;
    qsizetype i = 0;
    while (i < raw.size()) {
        const quint8 lead = quint8(raw.at(i));
        // Sequence length from the lead byte: below 0x80 is 1, 0xC0–0xDF is 2, 0xE0–0xEF is 3,
        // 0xF0 and up is 4, and a continuation byte 0x80–0xBF gets 0 and is escaped; e.g. 0xD0
        // 0xB0 decodes as one character, while 0xE9 followed by 'a' fails to decode and becomes
        // \xE9.
        const qsizetype length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length > 0 && i + length <= raw.size()) {
            // A fresh stateless decoder for each sequence, so an error in one sequence does not
            // carry over to the next.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString c = utf8.decode(raw.sliced(i, length));
            if (!utf8.hasError()) {
                out += visibleText(c);
                i += length;
                continue;
            }
        }
        // Only the lead byte is escaped and the walk moves on by one, so each following byte is
        // tried again as the start of its own sequence.
        out += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        ++i;
    }
    return out;
}

} // namespace

std::optional<QString> argumentEncodingProblem(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView raw(argv[i]);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoding is what sets hasError; the decoded text itself is not used.
        const QString decoded = utf8.decode(raw); // (decodes only when taken as text)
        if (!utf8.hasError())
            continue;
        return QCoreApplication::translate("ArgumentEncoding",
                                           "Аргумент \"%1\" не в кодировке UTF-8, в которой программа называет "
                                           "файлы (кодировка локали: %2): задайте его в UTF-8")
            .arg(shownBytes(raw), QString::fromLatin1(::nl_langinfo(CODESET)));
    }
    return std::nullopt;
}

} // namespace kesta
