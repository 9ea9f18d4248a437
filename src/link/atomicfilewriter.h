#pragma once
// Writes a file through a temporary one in the same folder that replaces it
// only when every byte has reached the disk; on any failure the old file
// stays as it was.
//
// - A path that exists and is not a regular file (after following symbolic
//   links: a FIFO, a device node, a directory) is refused before anything is
//   created; nothing is opened in a way that could block.
// - A symbolic link stays a link: the file it points to is replaced.
// - The replacement keeps the old file's mode, owner and group (the owner
//   only where the system lets us change it); a new file gets 0666 less the
//   umask, as any file we create.

#include <QByteArray>
#include <QString>
#include <optional>

#include <sys/stat.h>

namespace kesta {

class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // False when the path is refused or the temporary file could not be made.
    bool open();
    // False when not every byte was written; the writer is then cancelled.
    bool write(const QByteArray &bytes);
    // Replaces the file; the reason when it failed (nothing replaced).
    std::optional<QString> commit();
    QString errorString() const { return m_error; }

    // open, write and commit in one: bytes become the whole file at path.
    // The reason when it failed (the old file then stays as it was).
    static std::optional<QString> replaceFile(const QString &path, const QByteArray &bytes);

    // The file a write to path would replace: path with every symbolic link
    // followed (the last link's target when it does not exist yet). The
    // reason when the links can't be followed.
    static std::optional<QString> resolveTarget(const QString &path, QByteArray *target);

private:
    void fail(const QString &why);
    void discard();

    QString m_path;
    QByteArray m_target;
    QByteArray m_temp;
    int m_fd = -1;
    bool m_failed = false;
    QString m_error;
};

} // namespace kesta
