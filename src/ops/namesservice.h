#pragma once
// The names family: the operator's names for devices in dvsnames.db, listed
// and changed. Renaming checks the name, refuses to write over a damaged file
// (the names after the damage would be lost) and replaces the file whole.

#include "dvsnamesfile.h"
#include "opresult.h"

namespace kesta::ops {

class NamesService
{
public:
    NamesService(QString path, QString passphrase);

    const QString &path() const { return m_file.path(); }

    // The names in file order; a damaged record ends the list (problem says why).
    DvsNamesFile::LoadResult list() const;
    // Stores the name for the serial: in place when the file has one, else appended.
    OpStatus rename(quint32 serial, const QString &name) const;
    // Takes every name of the serial out of the file (nothing to do when it
    // has none); refused, as a rename is, for a damaged file.
    OpStatus remove(quint32 serial) const;
    // Why the file could not be replaced now (a link refused, not a regular
    // file, the file or its folder not writable); nullopt when it can.
    std::optional<QString> checkWritable() const;

    // The messages of a refused rename.
    static QString invalidNameText();  // "Недопустимое имя контроллера!"
    static QString renameFailedText(); // "Не удалось изменить имя контроллера!"

private:
    OpStatus save(const std::vector<DeviceName> &table) const;

    DvsNamesFile m_file;
};

} // namespace kesta::ops
