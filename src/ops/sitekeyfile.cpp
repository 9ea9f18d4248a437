/*
 * Reads the key file of one key memory of a backup and turns the first way it disagrees with
 * site.json, or with what a backup writes, into a translated message that names the file.
 * readBackupKeys reads the file through keys::readKeyFile and hashes the same bytes as it goes. It
 * then checks, in order: the read error, the load's own problem, the key count, the digest when
 * site.json has one, unknown key types, and lines with no number or a repeated one. keyFileDigest
 * makes the hex form that the digest is compared with.
 */
#include "sitekeyfile.h"

#include "keyfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>

namespace kesta::ops {

namespace {

// The first digits of a digest, enough to tell two apart.
QString shortDigest(const QString &digest)
{
    // A 64-digit digest is shown as its first 12 digits followed by "…", so both sides of a
    // mismatch fit in one message.
    return digest.left(12) + QStringLiteral("…");
}

} // namespace

QString keyFileDigest(const QByteArray &bytes)
{
    // QByteArray::toHex writes lower-case digits, so the 32 bytes of the hash become the 64
    // characters site.json keeps.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

BackupKeys readBackupKeys(const QString &dir, const SiteKeyFile &file)
{
    BackupKeys out;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    // The hash is handed to the reader, so the digest compared below comes from the same pass as
    // the rows, and the file is read only once.
    keys::KeyFileLoad load = keys::readKeyFile(QDir(dir).filePath(file.file), &digest);
    // Every refusal goes through here: the message names the file and the check, and rows stays
    // empty, so ok() is false and nothing from the file is used.
    auto damaged = [&](const QString &why) {
        out.problem = QCoreApplication::translate("SiteKeyFile", "файл ключей %1 повреждён: %2").arg(file.file, why);
        return out;
    };
    if (!load.readError.isEmpty()) {
        out.problem = QCoreApplication::translate("SiteKeyFile", "файл ключей %1: %2").arg(file.file, load.readError);
        return out;
    }
    if (!load.ok())
        return damaged(keys::keyFileLoadProblem(load));
    if (load.rows.size() != file.keys)
        return damaged(QCoreApplication::translate("SiteKeyFile", "ключей в нём %1, а в site.json %2")
                           .arg(load.rows.size())
                           .arg(file.keys));
    // An empty sha256 in site.json skips this check; the count check above still applies.
    if (!file.sha256.isEmpty()) {
        const QString actual = QString::fromLatin1(digest.result().toHex());
        if (actual != file.sha256)
            return damaged(QCoreApplication::translate("SiteKeyFile", "SHA-256 файла %1, а в site.json %2")
                               .arg(shortDigest(actual), shortDigest(file.sha256)));
    }
    // A backup writes every key it read, each line a key of a known type.
    if (!load.unknownTypeLines.empty())
        return damaged(QCoreApplication::translate("SiteKeyFile", "строка %1: тип \"%2\" не найден")
                           .arg(load.unknownTypeLines.front().line)
                           .arg(load.unknownTypeLines.front().text));
    // The difference counts the lines dropped for a missing or repeated number, e.g. 10 filled
    // lines that give 8 distinct rows report 2.
    if (load.filledLines != load.rows.size())
        return damaged(QCoreApplication::translate("SiteKeyFile", "строк без номера ключа или с повторным номером: %1")
                           .arg(load.filledLines - load.rows.size()));
    out.rows = load.rows.entries();
    return out;
}

} // namespace kesta::ops
