#include "eventlog.h"

#include "regularfile.h"

#include <QCoreApplication>

namespace kesta {

bool EventLog::saveeventslog(const QString &line)
{
    return append(QStringList{line});
}

bool EventLog::append(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    if (bytes.isEmpty())
        return true;
    if (m_path.isEmpty()) {
        m_error = QCoreApplication::translate("EventLog", "не задан файл журнала событий");
        return false;
    }
    // Only ever a regular file: a FIFO or a device at the path is refused.
    if (const std::optional<QString> why = appendToRegularFile(m_path, bytes)) {
        m_error = *why;
        return false;
    }
    m_error.clear();
    return true;
}

} // namespace kesta
