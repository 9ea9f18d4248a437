#pragma once
// Reading the program's data files (names file, key files) so that a path
// naming something else — a FIFO, a device node, a directory — is refused
// with a message instead of being read, blocked on or replaced.

#include <QByteArray>
#include <QString>
#include <optional>

class QFile;

namespace kesta {

// Why `path` must not be used as a data file: it exists and is not a regular
// file (symbolic links followed). nullopt for a regular file and for a path
// that does not exist.
std::optional<QString> notRegularFileReason(const QString &path);
// The message of that refusal: "\"PATH\" не является обычным файлом".
QString notRegularFileText(const QString &path);

struct FileContents
{
    QByteArray data;
    QString error;        // empty on success
    bool missing = false; // the file does not exist (error says so too)
    bool ok() const { return error.isEmpty(); }
};

// Opens a regular file for reading (file's name is the path), for a reader
// that takes it in pieces. Never blocks on a FIFO or a device: those are
// refused. The reason when the file could not be opened.
std::optional<QString> openRegularFile(QFile &file);

// Reads a whole regular file. Never blocks on a FIFO or a device: those are
// refused, as is a file larger than maxBytes.
FileContents readRegularFile(const QString &path, qint64 maxBytes = qint64(1) << 30);

// Appends bytes to a regular file, creating it (0666 less the umask) when
// missing; anything else at the path is refused without blocking. The reason
// when not every byte was written.
std::optional<QString> appendToRegularFile(const QString &path, const QByteArray &bytes);

} // namespace kesta
