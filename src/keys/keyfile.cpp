#include "keyfile.h"

#include "atomicfilewriter.h"
#include "cp1251.h"
#include "keytypes.h"

#include <array>
#include <cstring>

namespace kesta::keys {

namespace {

// Names of codes 2..10 as the file spells them.
const std::array<QByteArray, 11> &encodedNames()
{
    static const std::array<QByteArray, 11> names = [] {
        std::array<QByteArray, 11> n;
        for (int code = 2; code <= kLastKeyType; ++code)
            n[std::size_t(code)] = cp1251::encode(keyTypeName(code));
        return n;
    }();
    return names;
}

// A number field of plain digits other than 0 that fits 64 bits.
std::optional<quint64> readNumber(const char *p, qsizetype n)
{
    if (n == 0)
        return std::nullopt;
    quint64 v = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned d = unsigned(quint8(p[i])) - '0';
        if (d > 9 || v > (~quint64(0) - d) / 10)
            return std::nullopt;
        v = v * 10 + d;
    }
    if (v == 0)
        return std::nullopt;
    return v;
}

QString decodeNote(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (quint8(p[i]) >= 0x80)
            return cp1251::decode(QByteArrayView(p, n));
    return QString::fromLatin1(p, n);
}

} // namespace

quint8 keyTypeOfField(QByteArrayView field)
{
    if (field.size() == 1 && field[0] >= '2' && field[0] <= '9')
        return quint8(field[0] - '0');
    if (field == "10")
        return 10;
    if (field.size() > 2) {
        const std::array<QByteArray, 11> &names = encodedNames();
        for (int code = 2; code <= kLastKeyType; ++code)
            if (names[std::size_t(code)] == field)
                return quint8(code);
    }
    return kOrdinaryKey;
}

KeyFileLoad loadKeyFile(QByteArrayView bytes)
{
    KeyFileLoad out;
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    if (bytes.size() > 0) {
        qsizetype lines = 1;
        for (const char *q = p; (q = static_cast<const char *>(std::memchr(q, '\n', std::size_t(end - q)))); ++q)
            ++lines;
        out.rows.reserve(lines);
    }
    qsizetype lineNo = 0;
    while (p < end) {
        ++lineNo;
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
        const char *lineEnd = nl ? nl : end;
        const char *next = nl ? nl + 1 : end;
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;

        const char *sep[3] = {lineEnd, lineEnd, lineEnd};
        int fields = 1;
        for (const char *q = p; q < lineEnd; ++q) {
            if (*q != ';')
                continue;
            if (fields == 3) {
                out.rows.clear();
                out.badLine = lineNo;
                return out;
            }
            sep[fields - 1] = q;
            ++fields;
        }
        const std::optional<quint64> number = readNumber(p, sep[0] - p);
        if (number) {
            const char *typeStart = fields > 1 ? sep[0] + 1 : lineEnd;
            const char *typeEnd = fields > 2 ? sep[1] : lineEnd;
            const quint8 type = keyTypeOfField(QByteArrayView(typeStart, typeEnd - typeStart));
            QString note;
            if (fields > 2 && lineEnd > sep[1] + 1)
                note = decodeNote(sep[1] + 1, lineEnd - sep[1] - 1);
            QString spelling;
            if (*p == '0')
                spelling = QString::fromLatin1(p, sep[0] - p);
            out.rows.append(*number, type, note, spelling);
        }
        p = next;
    }
    out.rows.sort(KeyStore::SortKey::Number, false);
    out.rows.dropRepeatedSpellings();
    return out;
}

void appendKeyFileLine(QByteArray &out, QStringView number, int type, QStringView note)
{
    cp1251::append(out, number);
    if (!note.isEmpty() || type != kOrdinaryKey) {
        out += ';';
        out += QByteArray::number(type);
    }
    if (!note.isEmpty()) {
        out += ';';
        cp1251::append(out, note);
    }
    out += "\r\n";
}

QByteArray keyFileBytes(const KeyStore &rows)
{
    QByteArray out;
    out.reserve(rows.size() * 16);
    char16_t digits[20];
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString *spelled = rows.spelling(i);
        const QStringView number = spelled ? QStringView(*spelled)
                                           : QStringView(decimalDigits(rows.number(i), digits + 20), digits + 20);
        appendKeyFileLine(out, number, rows.type(i), rows.hasNote(i) ? rows.note(i) : QString());
    }
    return out;
}

std::optional<QString> saveKeyFile(const KeyStore &rows, const QString &path)
{
    return AtomicFileWriter::replaceFile(path, keyFileBytes(rows));
}

} // namespace kesta::keys
