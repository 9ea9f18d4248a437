/*
 * Wraps a QQueue of payloads in a mutex, so the receive path can append while a waiting request
 * takes answers oldest first; takeFirst gives nullopt when empty.
 */
#include "answerqueue.h"

namespace kesta {

void AnswerQueue::append(const QByteArray &payload)
{
    QMutexLocker lock(&m_lock);
    m_items.enqueue(payload);
}

void AnswerQueue::clear()
{
    QMutexLocker lock(&m_lock);
    m_items.clear();
}

std::optional<QByteArray> AnswerQueue::takeFirst()
{
    QMutexLocker lock(&m_lock);
    if (m_items.isEmpty())
        return std::nullopt;
    return m_items.dequeue();
}

bool AnswerQueue::isEmpty() const
{
    QMutexLocker lock(&m_lock);
    return m_items.isEmpty();
}

} // namespace kesta
