/*
 * Lists and changes the device names kept in one names file. Every change loads the whole file
 * checked, edits the table in memory and hands it to save, which replaces the file whole. A load
 * that reports damage refuses the change, so the names after the damage are not lost. Failures
 * come back as refusals that carry the standard rename text, with the reason behind it as detail.
 * checkWritable says beforehand whether a save could replace the file.
 */
#include "namesservice.h"

#include "atomicfilewriter.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kesta::ops {

NamesService::NamesService(QString path, QString passphrase)
    : m_file(std::move(path), std::move(passphrase))
{
}

QString NamesService::invalidNameText()
{
    return QCoreApplication::translate("NamesService", "Недопустимое имя контроллера!");
}

QString NamesService::renameFailedText()
{
    return QCoreApplication::translate("NamesService", "Не удалось изменить имя контроллера!");
}

DvsNamesFile::LoadResult NamesService::list() const
{
    return m_file.loadChecked();
}

OpStatus NamesService::rename(quint32 serial, const QString &name) const
{
    // An empty name gets the standard text; any other name validateName rejects carries
    // validateName's own reason.
    if (name.isEmpty())
        return OpError::refused(Refusal::InvalidName, invalidNameText());
    if (const std::optional<QString> why = DvsNamesFile::validateName(name))
        return OpError::refused(Refusal::InvalidName, *why);
    DvsNamesFile::LoadResult loaded = m_file.loadChecked();
    if (loaded.problem)
        return OpError::refused(Refusal::NamesFileDamaged, renameFailedText(), *loaded.problem);
    std::vector<DeviceName> table = std::move(loaded.names);
    DvsNamesFile::setName(table, serial, name);
    return save(table);
}

OpStatus NamesService::remove(quint32 serial) const
{
    DvsNamesFile::LoadResult loaded = m_file.loadChecked();
    if (loaded.problem)
        return OpError::refused(Refusal::NamesFileDamaged, renameFailedText(), *loaded.problem);
    std::vector<DeviceName> table = std::move(loaded.names);
    // When nothing was erased there is no save at all, so removing a serial the file does not hold
    // succeeds without touching the file.
    if (std::erase_if(table, [serial](const DeviceName &n) { return n.sn == serial; }) == 0)
        return {};
    return save(table);
}

OpStatus NamesService::save(const std::vector<DeviceName> &table) const
{
    QString error;
    if (!m_file.save(table, &error))
        return OpError::refused(Refusal::NamesFileNotWritten, renameFailedText(), error);
    return {};
}

std::optional<QString> NamesService::checkWritable() const
{
    if (std::optional<QString> why = AtomicFileWriter::checkTarget(path()))
        return why;
    // The new file is made in the folder of the file it replaces.
    QByteArray target;
    // The folder is taken from the resolved target, not from path() as given.
    if (std::optional<QString> why = AtomicFileWriter::resolveTarget(path(), &target))
        return why;
    const QString folder = QFileInfo(QFile::decodeName(target)).absolutePath();
    // access needs both write and search permission on the folder; errno from the failed call
    // gives the reason in the text.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QCoreApplication::translate("NamesService", "в папку \"%1\" нельзя записать: %2")
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    return std::nullopt;
}

} // namespace kesta::ops
