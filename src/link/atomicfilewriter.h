#pragma once
// Writes a file through a temporary one that replaces it only when every
// byte was written; on any failure the old file stays as it was.
//
// Unbuffered on purpose: QSaveFile::commit() does not notice a failure that
// only happens while a write buffer is flushed on close (disk full, size
// limit), and would replace the file with a cut one.

#include <QSaveFile>
#include <QString>
#include <optional>

namespace kesta {

class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path);
    // False when the temporary file could not be made.
    bool open();
    // False when not every byte was written; the writer is then cancelled.
    bool write(const QByteArray &bytes);
    // Replaces the file; the reason when it failed (nothing replaced).
    std::optional<QString> commit();
    QString errorString() const { return m_file.errorString(); }

private:
    QSaveFile m_file;
    bool m_failed = false;
};

} // namespace kesta
