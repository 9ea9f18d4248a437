#include "keyfile.h"

#include "atomicfilewriter.h"
#include "cp1251.h"
#include "keytypes.h"
#include "regularfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QIODevice>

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

// What the bytes of a line are: ASCII only, valid UTF-8 with at least one
// byte above 0x7F (no overlong forms, surrogates or code points past
// U+10FFFF), or not UTF-8. Eight ASCII bytes a step between the others. A
// file is valid UTF-8 when each of its lines is: a line end never falls
// inside a character.
enum class Utf8 { Ascii, Valid, Invalid };

Utf8 utf8Kind(const char *p, const char *end)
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
            return Utf8::Invalid;
        }
        if (end - p <= more)
            return Utf8::Invalid;
        for (int k = 1; k <= more; ++k) {
            const quint8 b = quint8(p[k]);
            if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF))
                return Utf8::Invalid;
        }
        p += more + 1;
    }
    return high ? Utf8::Valid : Utf8::Ascii;
}

constexpr char kBom[] = "\xEF\xBB\xBF";

// A line without its line end ("\n", "\r\n").
QByteArrayView withoutCr(QByteArrayView line)
{
    return line.endsWith('\r') ? line.chopped(1) : line;
}

// The first pass over a file: its lines (counted to one past the limit),
// the first line over the length limit, and its encoding.
class ShapeScan
{
public:
    // False once the file is refused: nothing after that matters.
    bool line(QByteArrayView line)
    {
        if (++m_lines > kMaxKeyFileLines)
            return false;
        if (m_lines == 1 && line.startsWith(QByteArrayView(kBom, 3))) {
            m_bom = true;
            line = line.sliced(3);
        }
        if (withoutCr(line).size() > kMaxKeyFileLineBytes) {
            m_longLine = m_lines;
            return false;
        }
        if (!m_bom && !m_invalid) {
            const Utf8 kind = utf8Kind(line.data(), line.data() + line.size());
            m_high = m_high || kind == Utf8::Valid;
            m_invalid = kind == Utf8::Invalid;
        }
        return true;
    }

    // The refusal found (the load's tooManyLines or longLine); false when none.
    bool refuse(KeyFileLoad &out) const
    {
        out.tooManyLines = m_lines > kMaxKeyFileLines;
        out.longLine = m_longLine;
        return !out.ok();
    }
    qsizetype lines() const { return m_lines; }
    bool utf8() const { return m_bom || (m_high && !m_invalid); }

private:
    qsizetype m_lines = 0;
    std::optional<qsizetype> m_longLine;
    bool m_bom = false;
    bool m_high = false;
    bool m_invalid = false;
};

// Each line of bytes in memory (a last one without a line end included),
// without its "\n", until each returns false.
template <class F>
void forEachLine(QByteArrayView bytes, F each)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
        const char *lineEnd = nl ? nl : end;
        if (!each(QByteArrayView(p, lineEnd - p)))
            return;
        p = nl ? nl + 1 : end;
    }
}

// The lines of a device, read in pieces: one line and one piece are held
// at a time, never a line longer than the limit.
class StreamLines
{
public:
    StreamLines(QIODevice &device, QCryptographicHash *digest)
        : m_device(device)
        , m_digest(digest)
    {
    }

    // The next line without its "\n", valid until the next call; nullopt at
    // the end, at a line over the limit (tooLong) or a failed read (error).
    std::optional<QByteArrayView> next()
    {
        for (;;) {
            const qsizetype nl = m_buffer.indexOf('\n', m_pos + m_scanned);
            if (nl >= 0) {
                const QByteArrayView line(m_buffer.constData() + m_pos, nl - m_pos);
                m_pos = nl + 1;
                m_scanned = 0;
                return line;
            }
            m_scanned = m_buffer.size() - m_pos;
            // Over the limit whatever comes (with room for a "\r" and the
            // byte-order mark, which the limit does not count).
            if (m_scanned > kMaxKeyFileLineBytes + 4) {
                tooLong = true;
                return std::nullopt;
            }
            if (m_end) {
                if (m_scanned == 0)
                    return std::nullopt;
                const QByteArrayView last(m_buffer.constData() + m_pos, m_scanned);
                m_pos = m_buffer.size();
                m_scanned = 0;
                return last;
            }
            fill();
            if (!error.isEmpty())
                return std::nullopt;
        }
    }

    bool tooLong = false;
    QString error;

private:
    void fill()
    {
        static constexpr qsizetype kPiece = 64 * 1024;
        m_buffer.remove(0, m_pos);
        m_pos = 0;
        const qsizetype had = m_buffer.size();
        m_buffer.resize(had + kPiece);
        const qint64 n = m_device.read(m_buffer.data() + had, kPiece);
        m_buffer.resize(had + std::max<qint64>(n, 0));
        if (n < 0)
            error = m_device.errorString();
        else if (n == 0)
            m_end = true;
        else if (m_digest)
            m_digest->addData(QByteArrayView(m_buffer.constData() + had, n));
    }

    QIODevice &m_device;
    QCryptographicHash *m_digest;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_scanned = 0; // bytes after m_pos known to hold no "\n"
    bool m_end = false;
};

// Takes one line of the file into out.rows (unsorted). False for a line
// with more than three fields: the file is unreadable, out says so.
bool takeLine(QByteArrayView line, qsizetype lineNo, KeyFileLoad &out)
{
    line = withoutCr(line);
    const char *p = line.data();
    const char *const lineEnd = p + line.size();
    if (!line.trimmed().isEmpty())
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
            return false;
        }
        sep[fields - 1] = q;
        ++fields;
    }
    const std::optional<quint64> number = readNumber(p, sep[0] - p);
    if (!number)
        return true;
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
    return true;
}

// The second pass: every line of the file into out.rows, unsorted. The
// byte-order mark, when the first pass found one, is not part of line 1.
class Taker
{
public:
    Taker(const ShapeScan &shape, KeyFileLoad &out)
        : m_out(out)
    {
        out.utf8 = shape.utf8();
        out.rows.reserve(shape.lines());
    }

    bool line(QByteArrayView line)
    {
        if (++m_lineNo == 1 && line.startsWith(QByteArrayView(kBom, 3)))
            line = line.sliced(3);
        return takeLine(line, m_lineNo, m_out);
    }

private:
    KeyFileLoad &m_out;
    qsizetype m_lineNo = 0;
};

// Every line of bytes in memory into out.rows, unsorted; nothing when the
// file is refused for its shape.
void readLines(QByteArrayView bytes, KeyFileLoad &out)
{
    ShapeScan shape;
    forEachLine(bytes, [&](QByteArrayView line) { return shape.line(line); });
    if (shape.refuse(out))
        return;
    Taker taker(shape, out);
    forEachLine(bytes, [&](QByteArrayView line) { return taker.line(line); });
}

// Sorts the rows by number, keeping file order among equal numbers, and
// drops the later rows of a number within its family.
void finishRows(KeyFileLoad &out)
{
    out.rows.sort(KeyStore::SortKey::Number, false);
    out.duplicates = out.rows.dropRepeatedNumbers();
}

// Nothing taken: a load refused part-way.
void dropRows(KeyFileLoad &out)
{
    out.rows = KeyStore();
    out.duplicates = out.unknownTypes = out.filledLines = 0;
    out.unknownTypeLines.clear();
}

} // namespace

quint8 keyTypeOfField(QByteArrayView field, bool utf8)
{
    return namedKeyType(field, utf8).value_or(kOrdinaryKey);
}

bool keyFileTooLong(QByteArrayView bytes)
{
    qsizetype lines = 0;
    forEachLine(bytes, [&lines](QByteArrayView) { return ++lines <= kMaxKeyFileLines; });
    return lines > kMaxKeyFileLines;
}

QString keyFileTooLongText(const QString &path)
{
    return QCoreApplication::translate("KeyFile",
                                       "Файл \"%1\" содержит больше %2 строк: столько ключей не вмещает ни один "
                                       "контроллер. Файл не считан")
        .arg(path, QString::number(kMaxKeyFileLines));
}

QString keyFileLoadProblem(const KeyFileLoad &load)
{
    if (!load.readError.isEmpty())
        return load.readError;
    if (load.tooManyLines)
        return QCoreApplication::translate("KeyFile", "больше %1 строк").arg(kMaxKeyFileLines);
    if (load.longLine)
        return QCoreApplication::translate("KeyFile", "строка %1 длиннее %2 байт")
            .arg(QString::number(*load.longLine), QString::number(kMaxKeyFileLineBytes));
    if (load.badLine)
        return QCoreApplication::translate("KeyFile", "строка %1 содержит больше трёх полей").arg(*load.badLine);
    return {};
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

KeyFileLoad loadKeyFile(QIODevice &device, QCryptographicHash *digest)
{
    KeyFileLoad out;
    ShapeScan shape;
    {
        StreamLines lines(device, nullptr);
        while (const std::optional<QByteArrayView> line = lines.next())
            if (!shape.line(*line))
                break;
        if (lines.tooLong)
            out.longLine = shape.lines() + 1;
        out.readError = lines.error;
    }
    if (!out.ok() || shape.refuse(out))
        return out;
    if (!device.seek(0)) {
        out.readError = device.errorString();
        return out;
    }
    // The file may have changed since: its limits hold for this pass too.
    Taker taker(shape, out);
    StreamLines lines(device, digest);
    qsizetype lineNo = 0;
    while (const std::optional<QByteArrayView> line = lines.next()) {
        if (++lineNo > kMaxKeyFileLines) {
            out.tooManyLines = true;
            break;
        }
        if (!taker.line(*line))
            return out;
    }
    if (lines.tooLong)
        out.longLine = lineNo + 1;
    out.readError = lines.error;
    if (!out.ok()) {
        dropRows(out);
        return out;
    }
    finishRows(out);
    return out;
}

KeyFileLoad readKeyFile(const QString &path, QCryptographicHash *digest)
{
    QFile file(path);
    if (std::optional<QString> why = openRegularFile(file)) {
        KeyFileLoad out;
        out.readError = *why;
        return out;
    }
    return loadKeyFile(file, digest);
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
