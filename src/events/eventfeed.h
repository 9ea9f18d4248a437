#pragma once
// Where events go once the receive path hands them over: decoded, gathered
// while a burst is arriving, then appended to the table in one update and,
// when logging is on, to the event log with one open/append/close.
// No widgets: the events page binds its buttons and view to this.

#include "eventdecoder.h"
#include "eventlog.h"
#include "eventtablemodel.h"
#include "syslog.h"

#include <QObject>
#include <QTimer>
#include <vector>

namespace kesta {

class EventFeed : public QObject
{
    Q_OBJECT
public:
    // How long events are gathered before they are shown and logged.
    static constexpr int kBatchMs = 10;

    EventFeed(EventTableModel *model, SysLogSink *log, const QString &logPath, QObject *parent = nullptr);
    ~EventFeed() override;

    void setNameLookup(EventDecoder::NameLookup names) { m_decoder.setNameLookup(std::move(names)); }

    // Event handling: one event frame's tag list and its time of arrival.
    void onEvent(const TagList &tags, const QDateTime &arrival);
    // Shows and logs what has been gathered now.
    void flush();
    qsizetype pending() const { return qsizetype(m_pending.size()); }

    bool logging() const { return m_logging; }
    // Switches logging on or off and says so in the system log.
    void setLogging(bool on);
    QString logPath() const { return m_file.path(); }
    void setLogPath(const QString &path) { m_file.setPath(path); }

    EventTableModel *model() const { return m_model; }

signals:
    // Rows first..last were appended.
    void rowsAppended(int first, int last);
    // Logging was switched off or on (also when a write failed).
    void loggingChanged(bool on);

private:
    EventTableModel *m_model;
    SysLogSink *m_log;
    EventDecoder m_decoder;
    EventLog m_file;
    bool m_logging = false;
    std::vector<DecodedEvent> m_pending;
    QStringList m_pendingLines;
    QTimer m_timer;
};

} // namespace kesta
