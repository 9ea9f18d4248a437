#pragma once
// The event log file (events.txt): one line per event, fields separated by
// TAB, CR LF at the end, UTF-8 without byte-order mark. Only ever appended;
// the program never reads it.

#include <QString>
#include <QStringList>

namespace kesta {

class EventLog
{
public:
    explicit EventLog(QString path = {}) : m_path(std::move(path)) {}

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    // Appends one line. True on success and for an empty line (not written).
    bool saveeventslog(const QString &line);
    // Appends the lines with one open, write and close. Empty lines are not
    // written. False when the file can't be opened or fully written.
    bool append(const QStringList &lines);

    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};

} // namespace kesta
