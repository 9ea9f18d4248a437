#pragma once
// The system message log: time-stamped lines with a background colour,
// appended by every part of the program through addLine. Lives only in
// memory for the length of the run, and holds at most limit() lines: past
// that the oldest go, and the first row says how many went. Adding a line
// costs the same with ten lines as with a million.

#include "syslog.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <deque>
#include <functional>

namespace kesta {

class SysLogModel : public QAbstractListModel, public SysLogSink
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int kDefaultLimit = 100'000;

    explicit SysLogModel(QObject *parent = nullptr);

    // Source of "now"; the local clock unless a test hands in its own.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Most lines kept (at least 1); lines over it go at once, oldest first.
    void setLimit(int lines);
    int limit() const { return m_limit; }
    // Lines that went to keep the log within its limit.
    qint64 dropped() const { return m_dropped; }

    void addLine(const QString &text, SysColor colour) override;

    // "13.12.2025 9:05:41"; at exactly midnight only the date.
    static QString formatStamp(const QDateTime &when);
    static QColor toColor(SysColor colour);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // A row's text as shown, stamp included; row 0 is the note of the lines
    // that went once some did.
    QString lineText(int row) const;
    SysColor lineColour(int row) const;

signals:
    void lineAdded(int row);

private:
    struct Line
    {
        QDateTime when;
        QString text;
        SysColor colour;
    };
    // Rows before the first kept line: the note, once lines went.
    int noteRows() const { return m_dropped > 0 ? 1 : 0; }
    QString noteText() const;
    // Drops the oldest lines until count are left.
    void dropTo(size_t count);

    std::deque<Line> m_lines;
    Clock m_clock;
    int m_limit = kDefaultLimit;
    qint64 m_dropped = 0;
};

} // namespace kesta
