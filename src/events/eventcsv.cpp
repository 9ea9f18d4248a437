/*
 * Writes the events store to a CSV file in windows-1251 through an AtomicFileWriter. Rows are
 * joined with ';' by EventStore::line and encoded into a buffer of about 1 MiB. The buffer goes to
 * the file each time it fills, and the file is committed at the end.
 */
#include "eventcsv.h"

#include "atomicfilewriter.h"
#include "cp1251.h"
#include "eventstore.h"

#include <QFileInfo>

namespace kesta {

QByteArray EventCsv::toCp1251(const QString &text)
{
    return cp1251::encode(text);
}

QString EventCsv::withCsvSuffix(const QString &path)
{
    // Only a path with no extension gains one: "events" becomes "events.csv", "events.txt" stays
    // as it is.
    if (QFileInfo(path).suffix().isEmpty())
        return path + QStringLiteral(".csv");
    return path;
}

std::optional<QString> EventCsv::save(const EventStore &store, const QString &path)
{
    AtomicFileWriter file(path);
    // On any open or write failure the writer's own error text is returned, and commit is never
    // reached.
    if (!file.open())
        return file.errorString();
    QByteArray buf;
    buf.reserve(1 << 20);
    const QChar sep(u';');
    for (qsizetype i = 0; i < store.size(); ++i) {
        cp1251::append(buf, store.line(i, sep));
        buf += "\r\n";
        // The buffer is flushed once it is within 4096 bytes of 1 MiB. The reserved capacity is
        // then normally not exceeded, and memory stays bounded however many rows there are.
        if (buf.size() >= (1 << 20) - 4096) {
            if (!file.write(buf))
                return file.errorString();
            buf.clear();
        }
    }
    // The tail left after the loop is written before commit; an empty store writes nothing and
    // still commits an empty file.
    if (!buf.isEmpty() && !file.write(buf))
        return file.errorString();
    return file.commit();
}

} // namespace kesta
