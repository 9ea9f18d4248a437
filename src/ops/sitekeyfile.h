#pragma once
// The key file of a backup's key memory, read as a restore or a compare uses
// it: streamed with the key files' limits, and checked against what site.json
// says of it (the key count, and in format 2 the SHA-256 of its bytes), and
// against what a backup writes (every line a key of a known type, no number
// twice). Restore and compare share this one rule: a file that fails it is
// damaged, named with the check that failed and its numbers.

#include "keyentry.h"
#include "sitesnapshot.h"

#include <QString>
#include <vector>

namespace kesta::ops {

struct BackupKeys
{
    std::vector<keys::KeyEntry> rows; // sorted by number
    QString problem;                  // why the file can't be used ("" when it can)
    bool ok() const { return problem.isEmpty(); }
};

// The keys of the key file `file` of the backup folder `dir`.
BackupKeys readBackupKeys(const QString &dir, const SiteKeyFile &file);

// The SHA-256 of a key file's bytes as site.json keeps it: 64 lower-case
// hex digits.
QString keyFileDigest(const QByteArray &bytes);

} // namespace kesta::ops
