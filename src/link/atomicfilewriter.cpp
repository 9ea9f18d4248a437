#include "atomicfilewriter.h"

namespace kesta {

AtomicFileWriter::AtomicFileWriter(const QString &path)
    : m_file(path)
{
}

bool AtomicFileWriter::open()
{
    m_failed = !m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return !m_failed;
}

bool AtomicFileWriter::write(const QByteArray &bytes)
{
    if (m_failed)
        return false;
    if (m_file.write(bytes) != bytes.size() || m_file.error() != QFileDevice::NoError) {
        m_failed = true;
        m_file.cancelWriting();
    }
    return !m_failed;
}

std::optional<QString> AtomicFileWriter::commit()
{
    if (m_failed || !m_file.flush() || m_file.error() != QFileDevice::NoError) {
        const QString why = m_file.errorString();
        m_file.cancelWriting();
        return why;
    }
    if (!m_file.commit())
        return m_file.errorString();
    return std::nullopt;
}

} // namespace kesta
