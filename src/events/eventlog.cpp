#include "eventlog.h"

#include <QFile>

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
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_error = file.errorString();
        return false;
    }
    const qint64 written = file.write(bytes);
    const bool flushed = file.flush();
    if (written != bytes.size() || !flushed) {
        m_error = file.errorString();
        return false;
    }
    file.close();
    m_error.clear();
    return true;
}

} // namespace kesta
