#pragma once
// Writes a backup folder so that it appears whole or not at all: the files
// go into a temporary folder beside the target (".NAME.tmpXXXXXX", NAME cut
// short where the whole would be longer than a file name may be), which is
// renamed into place by commit() when every file is on the disk. The target
// must not exist: an existing path, even an empty folder, is never replaced
// or merged into. A writer that is not committed removes what it wrote; the
// temporary folder of a program that was killed is removed by the next
// backup into the same folder once it is an hour old (the writer holds a
// lock on its own folder meanwhile, so a running backup keeps it).
//
// The files are made and written on a thread of the writer's own, one after
// the other, so that the caller reads the next device meanwhile and its
// thread never waits for the disk; a failure shows in the next write() or in
// commit(), which waits for all of them.

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace kesta::ops {

class SiteFolderWriter
{
public:
    explicit SiteFolderWriter(QString target);
    ~SiteFolderWriter();
    SiteFolderWriter(const SiteFolderWriter &) = delete;
    SiteFolderWriter &operator=(const SiteFolderWriter &) = delete;

    // Why the target can't be written before anything is made: it exists,
    // the folder it would go into does not, or the path can't be one (a
    // name too long, a part that is no folder).
    static std::optional<QString> checkTarget(const QString &target);

    // The temporary folder's name for a target name, its XXXXXX still to be
    // filled in: within the system's limit of a file name for every name
    // that fits it.
    static QByteArray temporaryPattern(const QByteArray &targetName);
    // Removes our temporary folders in folder (".NAME.tmpXXXXXX") that the
    // user owns, that no writer holds and that are older than maxAgeSeconds;
    // returns how many. Done by open().
    static int removeStaleTemporaries(const QString &folder, qint64 maxAgeSeconds = 3600);

    // How commit() waits for the writer's thread: wait(done) returns once
    // done() holds (the caller's event loop may run meanwhile); wake() is
    // called on the writer's thread after each file, for wait to look again.
    // Without one, commit() blocks until the files are written.
    using Wait = std::function<void(const std::function<bool()> &done)>;
    void setWait(Wait wait, std::function<void()> wake);

    // Makes the temporary folder; the reason when it could not be made.
    std::optional<QString> open();
    // One file of the folder (relative path, its subfolders are made), written
    // on the writer's thread. The first failure of the files before it, if any.
    std::optional<QString> write(const QString &relativePath, const QByteArray &bytes);
    // The same for a file whose bytes produce() makes on the writer's thread
    // (it must use nothing the caller's thread changes).
    std::optional<QString> write(const QString &relativePath, std::function<QByteArray()> produce);
    // Waits for every file, then renames the temporary folder to the target;
    // refused (the temporary folder removed) when a file failed or the target
    // has appeared meanwhile.
    std::optional<QString> commit();

    const QString &target() const { return m_target; }
    // The temporary folder while it is open ("" otherwise).
    const QString &temporary() const { return m_temp; }

private:
    void discard();
    void unlock();
    // Runs a job on the writer's thread (started on first use).
    void post(std::function<void()> job);
    // Waits until every posted job has run.
    void finishJobs();
    void runJobs();
    std::optional<QString> writeNow(const QString &relativePath, const QByteArray &bytes);
    std::optional<QString> renameIntoPlace();
    std::optional<QString> firstFailure() const;

    QString m_target;
    QString m_temp;
    int m_lockFd = -1; // the temporary folder, locked while it is ours
    Wait m_wait;
    std::function<void()> m_wake;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    int m_running = 0;      // jobs taken but not finished
    bool m_quit = false;
    std::optional<QString> m_failure; // the first file that failed
    std::thread m_thread;
};

} // namespace kesta::ops
