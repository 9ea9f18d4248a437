#pragma once
// Saved events tables: one line per row, time;controller;text;key, CR LF,
// windows-1251. A character that windows-1251 has no place for is written
// as "?". The file is replaced atomically.

#include <QByteArray>
#include <QString>
#include <optional>

namespace kesta {

class EventStore;

class EventCsv
{
public:
    // Text in windows-1251; unencodable characters become '?'.
    static QByteArray toCp1251(const QString &text);
    // Writes every row of the store; nullopt on success, else the reason.
    static std::optional<QString> save(const EventStore &store, const QString &path);
    // path with ".csv" appended when it has no extension.
    static QString withCsvSuffix(const QString &path);
};

} // namespace kesta
