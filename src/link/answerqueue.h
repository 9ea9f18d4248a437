#pragma once
// First-in first-out list of received answer payloads (command code, sub-code, tag list), shared by the
// receive path and a waiting request. Each operation holds the lock only for
// itself.

#include <QMutex>
#include <QQueue>
#include <QByteArray>
#include <optional>

namespace kesta {

class AnswerQueue
{
public:
    void append(const QByteArray &payload);
    void clear();
    std::optional<QByteArray> takeFirst();
    bool isEmpty() const;

private:
    mutable QMutex m_lock;
    QQueue<QByteArray> m_items;
};

} // namespace kesta
