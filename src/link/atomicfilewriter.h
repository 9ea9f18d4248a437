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
// - A file the user may not write (access(W_OK)) is refused, as cp does,
//   even where the folder would let us replace it.
// - A symbolic link in a sticky world-writable folder (/tmp) is followed
//   only when it belongs to the folder's owner or to the user running the
//   program (the kernel's rule for protected symlinks): another user's link
//   there is refused.
// - The temporary file has no name while it is written (O_TMPFILE) where the
//   file system allows it, so a process killed half-way leaves nothing; it
//   gets one only for the rename. Elsewhere it is NAME.tmpXXXX, and such
//   files of ours older than an hour are removed by the next write to that
//   folder.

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
    // reason when the links can't be followed or one of them is refused.
    static std::optional<QString> resolveTarget(const QString &path, QByteArray *target);

    // Why a write to path would be refused before anything is created (a
    // link refused, not a regular file, a file the user may not write);
    // nullopt when it may go ahead.
    static std::optional<QString> checkTarget(const QString &path);
    // The other hard links of the file a write to path would replace (0 for
    // a new file): they keep the old contents.
    static int otherLinks(const QString &path);

    // Removes the temporary files of our naming (NAME.tmpXXXX) in folder
    // that the user owns and that are older than maxAgeSeconds; returns how
    // many. Done by every write that needs a named temporary file.
    static int removeStaleTemporaries(const QByteArray &folder, qint64 maxAgeSeconds = 3600);
    // Unnamed temporary files are used where the file system allows them
    // (the default); off, every write uses a named one.
    static void setUnnamedTemporaries(bool on);

private:
    void fail(const QString &why);
    void discard();
    // Opens the temporary file: unnamed when possible, else named (m_temp).
    bool openTemporary(bool exists);
    // Gives the unnamed temporary file a name of our own (m_temp).
    bool linkTemporary();

    QString m_path;
    QByteArray m_target;
    QByteArray m_temp;
    int m_fd = -1;
    bool m_failed = false;
    QString m_error;
};

} // namespace kesta
