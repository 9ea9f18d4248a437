#pragma once
// Key files: one key a line, "number;type;note", no header. Saved in
// windows-1251 with CR LF; read as UTF-8 when the file starts with the UTF-8
// byte-order mark, or when it holds bytes above 0x7F and all of it is valid
// UTF-8 (what spreadsheet programs write as "CSV UTF-8"), else as
// windows-1251. The loader reads bytes in memory or streams a file (two
// passes of reads in pieces: the shape and the encoding, then the keys), with
// the same rules and limits, so that the app, the command-line tool, the
// site backups and the fuzz target share them.
//
// Loading takes a line when its number field is plain decimal digits that
// read as an unsigned 64-bit number other than 0, and no earlier taken line
// has that number in the same family (cards and system keys, types 1..7;
// radio fobs, 8..10), however it spelled it: 7 and 007 are one card, the
// first line is kept. The type field is "1".."10" or one of the names of
// codes 1..10; anything else means type 1 and is counted. A line with more
// than three fields makes the whole file unreadable, and so do a file of
// more than kMaxKeyFileLines lines and a line of more than
// kMaxKeyFileLineBytes bytes, both refused before any line is read.

#include "keystore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

class QCryptographicHash;
class QIODevice;

namespace kesta::keys {

// Far more keys than any controller holds; a longer file is refused.
inline constexpr qsizetype kMaxKeyFileLines = 1000000;
// Far longer than any line the keys page writes (a number, a type and a
// note of at most 32767 characters); a longer line refuses the file. It
// bounds what a streamed load holds besides the keys it takes.
inline constexpr qsizetype kMaxKeyFileLineBytes = 128 * 1024;
// How many lines with a type field that names no type a load lists.
inline constexpr qsizetype kListedUnknownTypes = 20;

struct KeyFileLoad
{
    // A taken line whose type field names no key type: read as type 1.
    struct UnknownType
    {
        qsizetype line = 0; // 1-based
        QString text;       // the type field, control characters as "?", cut after 40 characters
    };

    // The taken lines sorted by number, lines with equal numbers in file
    // order. A number spelled other than in plain decimal keeps its spelling.
    KeyStore rows;
    // 1-based number of the line with too many fields; rows is empty then.
    std::optional<qsizetype> badLine;
    // The file has more than kMaxKeyFileLines lines; nothing was read.
    bool tooManyLines = false;
    // 1-based number of the first line longer than kMaxKeyFileLineBytes
    // (its line end not counted); nothing was read.
    std::optional<qsizetype> longLine;
    // A streamed file that could not be opened or read: why ("" when it
    // was read); nothing was taken.
    QString readError;
    // The file was read as UTF-8.
    bool utf8 = false;
    // Lines that hold anything but blanks.
    qsizetype filledLines = 0;
    // Lines dropped because their family already had their number.
    qsizetype duplicates = 0;
    // Lines with a valid number whose type field named no type, and the
    // first kListedUnknownTypes of them in file order.
    qsizetype unknownTypes = 0;
    std::vector<UnknownType> unknownTypeLines;

    bool ok() const { return !badLine && !tooManyLines && !longLine && readError.isEmpty(); }
};

// Loads a key file. The overload that takes the bytes frees them once every
// line is read, before the rows are sorted.
KeyFileLoad loadKeyFile(QByteArrayView bytes);
KeyFileLoad loadKeyFile(QByteArray &&bytes);
// Streams a key file from an open, seekable device (read twice from its
// start): besides the rows it takes, it holds one line and one piece of the
// file at a time. digest, when given, gets every byte of the second pass
// (all of the file when the load is ok).
KeyFileLoad loadKeyFile(QIODevice &device, QCryptographicHash *digest = nullptr);
// The same for the file at path; anything but a regular file is refused
// (readError), never blocked on.
KeyFileLoad readKeyFile(const QString &path, QCryptographicHash *digest = nullptr);

// True when bytes hold more than kMaxKeyFileLines lines (a last line without
// a line end counts); stops counting at the first line past the limit.
bool keyFileTooLong(QByteArrayView bytes);
// The refusal of such a file, for the operator.
QString keyFileTooLongText(const QString &path);
// Why a load that is not ok() refused the file, without its name: "строка
// N содержит больше трёх полей", "строка N длиннее M байт" …
QString keyFileLoadProblem(const KeyFileLoad &load);
// What the load noted beside the keys it took, for the log line after
// "Ключи в кол-ве N считаны из файла": ". Отброшено дубликатов номеров: D"
// and ". Строк с неизвестным типом (считаны как обычный ключ): U, первая —
// строка L", each only when not 0; empty when there is nothing to note.
QString keyFileLoadNotes(const KeyFileLoad &load);

// The type code a type field stands for (windows-1251 or UTF-8 names).
quint8 keyTypeOfField(QByteArrayView field, bool utf8 = false);

// One line of a key file with as few fields as it needs: the number alone
// for an ordinary key without note, number;type without a note, else all three.
void appendKeyFileLine(QByteArray &out, QStringView number, int type, QStringView note);
// Every row in table order. A note holding ";" would make the file
// unreadable, one holding a line break would split its line; check with
// KeyStore::findNoteWith first.
QByteArray keyFileBytes(const KeyStore &rows);
// Writes the rows atomically; nullopt on success, else the reason.
std::optional<QString> saveKeyFile(const KeyStore &rows, const QString &path);

} // namespace kesta::keys
