#pragma once
// site.json, the description of a backup folder: format version, when and
// by which program it was made, whether it is complete, the hubs and every
// device (see SiteSnapshot). Written as indented UTF-8 JSON; read strictly:
// anything missing, of the wrong kind or out of range refuses the whole file
// with the reason, so that a damaged file never drives a restore.

#include "opresult.h"
#include "sitesnapshot.h"

#include <QByteArray>
#include <QString>

namespace kesta::ops {

class SiteFile
{
public:
    static constexpr const char *kFileName = "site.json";
    static constexpr const char *kKeysFolder = "keys";
    // Larger files are refused unread.
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

    static QByteArray toJson(const SiteSnapshot &snapshot);
    // The snapshot, or the reason the bytes are not one (a refusal of kind
    // BackupFolder whose message names the file).
    static OpResult<SiteSnapshot> fromJson(const QByteArray &bytes);

    // site.json of the folder `dir`: read and checked.
    static OpResult<SiteSnapshot> read(const QString &dir);

    // The refusal of a backup folder that cannot be used, with the reason.
    static OpError folderError(const QString &text);
};

} // namespace kesta::ops
