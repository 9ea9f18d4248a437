#pragma once
// Key files: one key a line, "number;type;note", windows-1251, CR LF, no
// header. The loader and the writer work on bytes in memory, so the app, the
// command-line tool and the fuzz target share them.
//
// Loading takes a line when its number field is plain decimal digits that
// read as an unsigned 64-bit number other than 0, and is not spelled exactly
// like an earlier taken line's; any other line is skipped. The type field is
// "2".."10" or one of the names of codes 2..10; anything else means type 1.
// A line with more than three fields makes the whole file unreadable.

#include "keystore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace kesta::keys {

struct KeyFileLoad
{
    // The taken lines sorted by number, lines with equal numbers in file
    // order. A number spelled other than in plain decimal keeps its spelling.
    KeyStore rows;
    // 1-based number of the line with too many fields; rows is empty then.
    std::optional<qsizetype> badLine;
    bool ok() const { return !badLine; }
};

KeyFileLoad loadKeyFile(QByteArrayView bytes);

// The type code a type field stands for.
quint8 keyTypeOfField(QByteArrayView field);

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
