#pragma once
// Writes a backup folder so that it appears whole or not at all: the files
// go into a temporary folder beside the target (".NAME.tmpXXXXXX"), which is
// renamed into place by commit() when every file is on the disk. The target
// must not exist: an existing path, even an empty folder, is never replaced
// or merged into. A writer that is not committed removes what it wrote.

#include <QByteArray>
#include <QString>
#include <optional>

namespace kesta::ops {

class SiteFolderWriter
{
public:
    explicit SiteFolderWriter(QString target);
    ~SiteFolderWriter();
    SiteFolderWriter(const SiteFolderWriter &) = delete;
    SiteFolderWriter &operator=(const SiteFolderWriter &) = delete;

    // Why the target can't be written before anything is made: it exists,
    // or the folder it would go into does not.
    static std::optional<QString> checkTarget(const QString &target);

    // Makes the temporary folder; the reason when it could not be made.
    std::optional<QString> open();
    // One file of the folder (relative path, its subfolders are made).
    std::optional<QString> write(const QString &relativePath, const QByteArray &bytes);
    // Renames the temporary folder to the target; refused (the temporary
    // folder removed) when the target has appeared meanwhile.
    std::optional<QString> commit();

    const QString &target() const { return m_target; }
    // The temporary folder while it is open ("" otherwise).
    const QString &temporary() const { return m_temp; }

private:
    void discard();

    QString m_target;
    QString m_temp;
};

} // namespace kesta::ops
