#include "eventcsv.h"

#include "atomicfilewriter.h"
#include "eventstore.h"

#include <QFileInfo>
#include <array>

namespace kesta {

namespace {

// Unicode code points of windows-1251 bytes 0x80..0xFF (0 = unassigned).
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

char encodeOne(char16_t c)
{
    if (c < 0x80)
        return char(c);
    if (c >= 0x0410 && c <= 0x044F) // А..я
        return char(0xC0 + (c - 0x0410));
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return char(0x80 + i);
    return '?';
}

void appendCp1251(QByteArray &out, const QString &text)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // A surrogate pair is one character: one replacement for it.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
            ++i;
        out += encodeOne(c);
    }
}

} // namespace

QByteArray EventCsv::toCp1251(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    appendCp1251(out, text);
    return out;
}

QString EventCsv::withCsvSuffix(const QString &path)
{
    if (QFileInfo(path).suffix().isEmpty())
        return path + QStringLiteral(".csv");
    return path;
}

std::optional<QString> EventCsv::save(const EventStore &store, const QString &path)
{
    AtomicFileWriter file(path);
    if (!file.open())
        return file.errorString();
    QByteArray buf;
    buf.reserve(1 << 20);
    const QChar sep(u';');
    for (qsizetype i = 0; i < store.size(); ++i) {
        appendCp1251(buf, store.line(i, sep));
        buf += "\r\n";
        if (buf.size() >= (1 << 20) - 4096) {
            if (!file.write(buf))
                return file.errorString();
            buf.clear();
        }
    }
    if (!buf.isEmpty() && !file.write(buf))
        return file.errorString();
    return file.commit();
}

} // namespace kesta
