#pragma once
// The rows of the events table, kept compactly: the time and key as numbers,
// controller names and event texts interned (a site has few of each). Rows
// live in fixed-size chunks, so growing never moves the rows already stored.

#include "decodedevent.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace kesta {

class EventStore
{
public:
    struct Row
    {
        qint64 stamp;
        quint64 key;
        quint32 controller;
        quint32 text;
    };

    static constexpr qsizetype kChunkRows = 8192;

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    void append(const DecodedEvent &ev);
    void clear();

    const Row &row(qsizetype i) const { return m_chunks[std::size_t(i / kChunkRows)][std::size_t(i % kChunkRows)]; }
    const QString &controller(const Row &r) const { return m_controllers.strings[r.controller]; }
    const QString &text(const Row &r) const { return m_texts.strings[r.text]; }

    QString timeText(qsizetype i) const;
    QString controllerText(qsizetype i) const { return controller(row(i)); }
    QString eventText(qsizetype i) const { return text(row(i)); }
    QString keyText(qsizetype i) const { return QString::number(row(i).key); }
    // time, controller, text and key joined by sep.
    QString line(qsizetype i, QChar sep) const;

private:
    struct Interner
    {
        QHash<QString, quint32> ids;
        std::vector<QString> strings;
        quint32 lastId = 0;
        quint32 intern(const QString &s);
    };

    std::vector<std::unique_ptr<Row[]>> m_chunks;
    qsizetype m_size = 0;
    Interner m_controllers;
    Interner m_texts;
};

} // namespace kesta
