#pragma once
// First-in first-out list of received answer payloads (HexText), shared by the
// receive path and a waiting request. Each operation holds the lock only for
// itself.

#include <QMutex>
#include <QQueue>
#include <QString>
#include <optional>

namespace kesta {

class AnswerQueue
{
public:
    void append(const QString &payload);
    void clear();
    std::optional<QString> takeFirst();
    bool isEmpty() const;

private:
    mutable QMutex m_lock;
    QQueue<QString> m_items;
};

} // namespace kesta
