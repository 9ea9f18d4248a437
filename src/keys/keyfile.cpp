#include "keyfile.h"

#include "atomicfilewriter.h"
#include "cp1251.h"
#include "keytypes.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstring>

namespace kesta::keys {

namespace {

// Names of codes 1..10 as a file spells them, in windows-1251 and in UTF-8.
struct TypeNames
{
    std::array<QByteArray, 11> ansi;
    std::array<QByteArray, 11> utf8;
};

const TypeNames &typeNames()
{
    static const TypeNames names = [] {
        TypeNames n;
        for (int code = kFirstKeyType; code <= kLastKeyType; ++code) {
            n.ansi[std::size_t(code)] = cp1251::encode(keyTypeName(code));
            n.utf8[std::size_t(code)] = keyTypeName(code).toUtf8();
        }
        return n;
    }();
    return names;
}

// The type a field names: "" is type 1; nullopt when it names none.
std::optional<quint8> namedKeyType(QByteArrayView field, bool utf8)
{
    if (field.isEmpty())
        return kOrdinaryKey;
    if (field.size() == 1 && field[0] >= '1' && field[0] <= '9')
        return quint8(field[0] - '0');
    if (field == "10")
        return quint8(10);
    if (field.size() > 2) {
        const std::array<QByteArray, 11> &names = utf8 ? typeNames().utf8 : typeNames().ansi;
        for (int code = kFirstKeyType; code <= kLastKeyType; ++code)
            if (names[std::size_t(code)] == field)
                return quint8(code);
    }
    return std::nullopt;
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

bool hasHighByte(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (quint8(p[i]) >= 0x80)
            return true;
    return false;
}

QString decodeText(const char *p, qsizetype n, bool utf8)
{
    if (!hasHighByte(p, n))
        return QString::fromLatin1(p, n);
    return utf8 ? QString::fromUtf8(p, n) : cp1251::decode(QByteArrayView(p, n));
}

// A field as a message may show it: control characters as "?", cut after
// 40 characters with "…".
QString shownField(QByteArrayView field, bool utf8)
{
    constexpr qsizetype kShown = 40;
    QString text = decodeText(field.data(), std::min(field.size(), qsizetype(4 * kShown)), utf8);
    const bool cut = text.size() > kShown || field.size() > 4 * kShown;
    text.truncate(kShown);
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control)
            c = u'?';
    if (cut)
        text += u'…';
    return text;
}

// Whether the bytes are valid UTF-8 (no overlong forms, surrogates or code
// points past U+10FFFF) and hold at least one byte above 0x7F. Eight ASCII
// bytes a step between the others.
bool isUtf8WithHighBytes(const char *p, const char *end)
{
    bool high = false;
    while (p < end) {
        if (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const quint8 c = quint8(*p);
        if (c < 0x80) {
            ++p;
            continue;
        }
        high = true;
        int more = 0;
        quint8 lo = 0x80, hi = 0xBF; // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (end - p <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            const quint8 b = quint8(p[k]);
            if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF))
                return false;
        }
        p += more + 1;
    }
    return high;
}

// Lines of a file, a last one without a line end included; counting stops
// at the first line past kMaxKeyFileLines.
qsizetype lineCount(const char *p, const char *const end)
{
    qsizetype lines = 0;
    while (p < end && lines <= kMaxKeyFileLines) {
        ++lines;
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
        p = nl ? nl + 1 : end;
    }
    return lines;
}

// Every line of the file into out.rows, unsorted.
void readLines(QByteArrayView bytes, KeyFileLoad &out)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    const qsizetype lines = lineCount(p, end);
    if (lines > kMaxKeyFileLines) {
        out.tooManyLines = true;
        return;
    }
    static constexpr char kBom[] = "\xEF\xBB\xBF";
    if (bytes.startsWith(QByteArrayView(kBom, 3))) {
        out.utf8 = true;
        p += 3;
    } else {
        out.utf8 = isUtf8WithHighBytes(p, end);
    }
    out.rows.reserve(lines);
    qsizetype lineNo = 0;
    while (p < end) {
        ++lineNo;
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
        const char *lineEnd = nl ? nl : end;
        const char *next = nl ? nl + 1 : end;
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        if (!QByteArrayView(p, lineEnd - p).trimmed().isEmpty())
            ++out.filledLines;

        const char *sep[3] = {lineEnd, lineEnd, lineEnd};
        int fields = 1;
        for (const char *q = p; q < lineEnd; ++q) {
            if (*q != ';')
                continue;
            if (fields == 3) {
                out.rows = KeyStore();
                out.badLine = lineNo;
                out.duplicates = out.unknownTypes = out.filledLines = 0;
                out.unknownTypeLines.clear();
                return;
            }
            sep[fields - 1] = q;
            ++fields;
        }
        const std::optional<quint64> number = readNumber(p, sep[0] - p);
        if (number) {
            const char *typeStart = fields > 1 ? sep[0] + 1 : lineEnd;
            const char *typeEnd = fields > 2 ? sep[1] : lineEnd;
            const QByteArrayView typeField(typeStart, typeEnd - typeStart);
            std::optional<quint8> type = namedKeyType(typeField, out.utf8);
            if (!type) {
                type = kOrdinaryKey;
                if (out.unknownTypes++ < kListedUnknownTypes)
                    out.unknownTypeLines.push_back({lineNo, shownField(typeField, out.utf8)});
            }
            QString note;
            if (fields > 2 && lineEnd > sep[1] + 1)
                note = decodeText(sep[1] + 1, lineEnd - sep[1] - 1, out.utf8);
            QString spelling;
            if (*p == '0')
                spelling = QString::fromLatin1(p, sep[0] - p);
            out.rows.append(*number, *type, note, spelling);
        }
        p = next;
    }
}

// Sorts the rows by number, keeping file order among equal numbers, and
// drops the later rows of a number within its family.
void finishRows(KeyFileLoad &out)
{
    out.rows.sort(KeyStore::SortKey::Number, false);
    out.duplicates = out.rows.dropRepeatedNumbers();
}

} // namespace

quint8 keyTypeOfField(QByteArrayView field, bool utf8)
{
    return namedKeyType(field, utf8).value_or(kOrdinaryKey);
}

bool keyFileTooLong(QByteArrayView bytes)
{
    return lineCount(bytes.data(), bytes.data() + bytes.size()) > kMaxKeyFileLines;
}

QString keyFileTooLongText(const QString &path)
{
    return QCoreApplication::translate("KeyFile",
                                       "Файл \"%1\" содержит больше %2 строк: столько ключей не вмещает ни один "
                                       "контроллер. Файл не считан")
        .arg(path, QString::number(kMaxKeyFileLines));
}

QString keyFileLoadNotes(const KeyFileLoad &load)
{
    QString notes;
    if (load.duplicates > 0)
        notes += QCoreApplication::translate("KeyFile", ". Отброшено дубликатов номеров: %1").arg(load.duplicates);
    if (load.unknownTypes > 0)
        notes += QCoreApplication::translate(
                     "KeyFile", ". Строк с неизвестным типом (считаны как обычный ключ): %1, первая — строка %2")
                     .arg(QString::number(load.unknownTypes), QString::number(load.unknownTypeLines.front().line));
    return notes;
}

KeyFileLoad loadKeyFile(QByteArrayView bytes)
{
    KeyFileLoad out;
    readLines(bytes, out);
    if (out.ok())
        finishRows(out);
    return out;
}

KeyFileLoad loadKeyFile(QByteArray &&bytes)
{
    KeyFileLoad out;
    readLines(bytes, out);
    bytes = QByteArray();
    if (out.ok())
        finishRows(out);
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
