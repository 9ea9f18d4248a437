#pragma once
// The system message log: time-stamped lines with a background colour,
// appended by every part of the program through addLine. Lives only in
// memory for the length of the run.

#include "syslog.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <functional>
#include <vector>

namespace kesta {

class SysLogModel : public QAbstractListModel, public SysLogSink
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit SysLogModel(QObject *parent = nullptr);

    // Source of "now"; the local clock unless a test hands in its own.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    void addLine(const QString &text, SysColor colour) override;

    // "13.12.2025 9:05:41"; at exactly midnight only the date.
    static QString formatStamp(const QDateTime &when);
    static QColor toColor(SysColor colour);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QString lineText(int row) const;
    SysColor lineColour(int row) const;

signals:
    void lineAdded(int row);

private:
    struct Line
    {
        QString text;
        SysColor colour;
    };
    std::vector<Line> m_lines;
    Clock m_clock;
};

} // namespace kesta
