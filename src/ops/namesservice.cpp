#include "namesservice.h"
#include <QCoreApplication>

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
    if (name.isEmpty())
        return OpError::refused(Refusal::InvalidName, invalidNameText());
    if (const std::optional<QString> why = DvsNamesFile::validateName(name))
        return OpError::refused(Refusal::InvalidName, *why);
    DvsNamesFile::LoadResult loaded = m_file.loadChecked();
    if (loaded.problem)
        return OpError::refused(Refusal::NamesFileDamaged, renameFailedText(), *loaded.problem);
    std::vector<DeviceName> table = std::move(loaded.names);
    DvsNamesFile::setName(table, serial, name);
    QString error;
    if (!m_file.save(table, &error))
        return OpError::refused(Refusal::NamesFileNotWritten, renameFailedText(), error);
    return {};
}

} // namespace kesta::ops
