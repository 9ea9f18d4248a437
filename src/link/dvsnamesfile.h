#pragma once
// dvsnames.db: the operator's names for devices, a sequence of 64-byte
// records (serial little-endian, length n of the enciphered text, the first
// min(n, 59) characters of that text, zero fill). The file is read at every
// rebuild of the device trees and written whole, atomically, by a rename.

#include "devicenames.h"
#include "namecipher.h"

#include <QString>
#include <optional>
#include <vector>

namespace kesta {

class DvsNamesFile
{
public:
    static constexpr int kRecordSize = 64;
    static constexpr int kStoredChars = 59;   // characters of the enciphered text kept
    static constexpr int kMaxCipherChars = 60; // longest length byte written
    static constexpr int kMaxNameChars = 60;  // longest name kept in the table
    static constexpr int kMaxStorableChars = 42; // longest name that survives the file

    struct LoadResult
    {
        std::vector<DeviceName> names;
        // Why loading stopped early (damaged record, unreadable file);
        // the names before that point are in names.
        std::optional<QString> problem;
    };

    explicit DvsNamesFile(QString path, QString passphrase = kDefaultNamesPassphrase);

    const QString &path() const { return m_path; }

    // Missing file: no names. A damaged record ends the loading; the names
    // read before it stay. Damaged are: bytes after the last whole record,
    // a record that does not decode, and a name that deciphers to control
    // characters (the file was written with another passphrase). Anything
    // at the path that is not a regular file is refused, never blocked on.
    std::vector<DeviceName> load() const { return loadChecked().names; }
    LoadResult loadChecked() const;
    // The same, on the file's bytes.
    LoadResult parse(const QByteArray &bytes) const;

    // Writes the whole table in table order through a temporary file that
    // replaces the old one; on any failure the old file is left as it was.
    bool save(const std::vector<DeviceName> &table, QString *error = nullptr) const;

    // Why a name can't be stored, or nullopt when it can: empty or blank,
    // control characters (they would break every line-based output), not in
    // windows-1251, longer than 42 characters.
    static std::optional<QString> validateName(const QString &name);
    // True when a deciphered name holds no control character and nothing
    // that failed to decode.
    static bool isReadableName(const QString &name);

    // The entry for serial gets the name (cut to 60 characters) in place,
    // or a new entry is appended.
    static void setName(std::vector<DeviceName> &table, quint32 serial, const QString &name);

    // One record's bytes (exposed for tests and tools).
    QByteArray encodeRecord(const DeviceName &entry) const;
    std::optional<DeviceName> decodeRecord(const QByteArray &record) const;

private:
    QString m_path;
    NameCipher m_cipher;
};

} // namespace kesta
