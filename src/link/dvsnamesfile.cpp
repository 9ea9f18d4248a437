/*
 * Reads and writes a file of fixed-size records, each holding a device serial and its enciphered
 * name, through a cipher keyed by the passphrase. A record holds the serial as four little-endian
 * bytes at 0, the cipher-text length as one byte at 4, and up to kStoredChars Latin-1 cipher
 * characters from byte 5. Loading reads the file, and parse decodes it record by record, stopping
 * at the first record that is cut short, does not decode or decodes to unreadable text. save
 * encodes the whole table and replaces the file through AtomicFileWriter. validateName checks a
 * new name before setName puts it into a table.
 */
#include "dvsnamesfile.h"

#include "atomicfilewriter.h"
#include "cp1251.h"
#include "regularfile.h"

#include <algorithm>
#include <QtEndian>
#include <QCoreApplication>

namespace kesta {

DvsNamesFile::DvsNamesFile(QString path, QString passphrase)
    : m_path(std::move(path))
    , m_cipher(passphrase)
{
}

std::optional<DeviceName> DvsNamesFile::decodeRecord(const QByteArray &record) const
{
    if (record.size() != kRecordSize)
        return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(record.constData());
    const int n = p[4];
    // A length above kMaxCipherChars marks the record as damaged. Below that limit, at most
    // kStoredChars characters are read.
    if (n > kMaxCipherChars)
        return std::nullopt;
    const QByteArray text = record.mid(5, std::min(n, kStoredChars));
    const auto name = m_cipher.decode(QString::fromLatin1(text));
    if (!name)
        return std::nullopt;
    DeviceName out;
    out.sn = qFromLittleEndian<quint32>(p);
    // Decoded names longer than kMaxNameChars are cut to that length.
    out.name = name->left(kMaxNameChars);
    return out;
}

QByteArray DvsNamesFile::encodeRecord(const DeviceName &entry) const
{
    QByteArray rec(kRecordSize, '\0');
    qToLittleEndian<quint32>(entry.sn, rec.data());
    // Names loaded from older files may not fit; they are written cut, the
    // way they were found. New names are refused before they get here.
    QString text = m_cipher.encode(entry.name).value_or(QString());
    // When encoding gives nothing for a non-empty name, the name's windows-1251 bytes are
    // enciphered and Base64-encoded instead.
    if (text.isEmpty() && !entry.name.isEmpty()) {
        // Characters without a windows-1251 form: keep what can be kept. They
        // become "?", which reads back as a name (a control character would
        // make the record unreadable).
        const QByteArray ansi = cp1251::encode(entry.name);
        text = QString::fromLatin1(m_cipher.encipher(ansi).value_or(QByteArray()).toBase64());
    }
    // The length byte records the truncated cipher length, while only the first kStoredChars
    // characters are copied into the record.
    text.truncate(kMaxCipherChars);
    const QByteArray latin = text.toLatin1();
    rec[4] = char(latin.size());
    const int stored = std::min<int>(int(latin.size()), kStoredChars);
    std::copy_n(latin.constData(), stored, rec.data() + 5);
    return rec;
}

DvsNamesFile::LoadResult DvsNamesFile::loadChecked() const
{
    // Files are read up to kRecordSize × 1024 × 1024 bytes. A missing file gives an empty table
    // and no problem.
    const FileContents file = readRegularFile(m_path, qint64(kRecordSize) * 1024 * 1024);
    if (file.missing)
        return {};
    if (!file.ok()) {
        LoadResult r;
        r.problem = QCoreApplication::translate("DvsNamesFile", "Не удалось открыть файл имён %1: %2").arg(m_path, file.error);
        return r;
    }
    return parse(file.data);
}

DvsNamesFile::LoadResult DvsNamesFile::parse(const QByteArray &bytes) const
{
    LoadResult r;
    const qsizetype size = bytes.size();
    // The names before a damaged record are kept. The problem text gives the byte offset, so the
    // fourth record is reported at 3 × kRecordSize.
    for (qsizetype at = 0; at < size; at += kRecordSize) {
        // A record cut short is as damaged as one that does not decode.
        const std::optional<DeviceName> entry =
            size - at >= kRecordSize ? decodeRecord(bytes.mid(at, kRecordSize)) : std::nullopt;
        if (!entry) {
            r.problem = QCoreApplication::translate("DvsNamesFile", "Файл имён %1 повреждён (запись с позиции %2), загрузка остановлена")
                            .arg(m_path)
                            .arg(at);
            break;
        }
        if (!isReadableName(entry->name)) {
            r.problem = QCoreApplication::translate("DvsNamesFile", "Файл имён %1 повреждён (запись с позиции %2: имя не расшифровано: "
                                       "проверьте параметр passphrase), загрузка остановлена")
                            .arg(m_path)
                            .arg(at);
            break;
        }
        r.names.push_back(*entry);
    }
    return r;
}

bool DvsNamesFile::save(const std::vector<DeviceName> &table, QString *error) const
{
    QByteArray data;
    data.reserve(qsizetype(table.size()) * kRecordSize);
    for (const DeviceName &e : table)
        data += encodeRecord(e);

    const std::optional<QString> why = AtomicFileWriter::replaceFile(m_path, data);
    // The error is written only when the caller passes somewhere to put it; the return value tells
    // the outcome either way.
    if (why && error)
        *error = *why;
    return !why;
}

namespace {

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    // Code points 0–1F and 7F–9F are the C0 controls, DEL and the C1 controls.
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

} // namespace

bool DvsNamesFile::isReadableName(const QString &name)
{
    for (QChar c : name)
        if (isControl(c) || c == QChar::ReplacementCharacter)
            return false;
    return true;
}

std::optional<QString> DvsNamesFile::validateName(const QString &name)
{
    // The checks run in this order: blank, control character, not storable in windows-1251, too
    // long. The length limit is counted on the converted bytes.
    if (name.trimmed().isEmpty())
        return QCoreApplication::translate("DvsNamesFile", "Недопустимое имя контроллера!");
    if (std::any_of(name.begin(), name.end(), isControl))
        return QCoreApplication::translate("DvsNamesFile", "Недопустимый символ в имени");
    const auto ansi = toAnsi(name);
    if (!ansi)
        return QCoreApplication::translate("DvsNamesFile", "Имя контроллера содержит символы, которые нельзя сохранить");
    if (ansi->size() > kMaxStorableChars)
        return QCoreApplication::translate("DvsNamesFile", "Имя контроллера не должно быть длиннее %1 символов").arg(kMaxStorableChars);
    return std::nullopt;
}

void DvsNamesFile::setName(std::vector<DeviceName> &table, quint32 serial, const QString &name)
{
    // The first entry with this serial gets the name. Without such an entry, a new one is
    // appended.
    const QString kept = name.left(kMaxNameChars);
    for (DeviceName &e : table) {
        if (e.sn == serial) {
            e.name = kept;
            return;
        }
    }
    table.push_back(DeviceName{serial, kept});
}

} // namespace kesta
