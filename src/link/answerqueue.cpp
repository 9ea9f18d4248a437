#include "answerqueue.h"

namespace kesta {

void AnswerQueue::append(const QString &payload)
{
    QMutexLocker lock(&answerlock);
    answerqueue.enqueue(payload);
}

void AnswerQueue::clear()
{
    QMutexLocker lock(&answerlock);
    answerqueue.clear();
}

std::optional<QString> AnswerQueue::takeFirst()
{
    QMutexLocker lock(&answerlock);
    if (answerqueue.isEmpty())
        return std::nullopt;
    return answerqueue.dequeue();
}

bool AnswerQueue::isEmpty() const
{
    QMutexLocker lock(&answerlock);
    return answerqueue.isEmpty();
}

} // namespace kesta
