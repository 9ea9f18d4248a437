/*
 * Collects decoded events from the receive path and delivers them to the table model and the event
 * log in batches. onEvent decodes each frame at once, and also builds its tab-separated log line
 * while logging is on. It starts a single-shot timer of kBatchMs only if one is not already
 * running, so a burst is delivered 10 ms after its first event. flush, run by the timer or by
 * setLogging, writes the gathered lines, appends the rows in one model update and reports the new
 * row range.
 */
#include "eventfeed.h"

#include "logcategories.h"

#include <QDir>
#include <QFileInfo>

namespace kesta {

namespace {
// Above this capacity the pending vector is freed after a flush instead of being kept for reuse.
constexpr std::size_t kKeepCapacity = 4096;
} // namespace

EventFeed::EventFeed(EventTableModel *model, SysLogSink *log, const QString &logPath, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_log(log)
    , m_file(logPath)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kBatchMs);
    connect(&m_timer, &QTimer::timeout, this, &EventFeed::flush);
}

EventFeed::~EventFeed()
{
    // Nothing that has arrived is lost: what is still gathered goes to the
    // log file (the model may be gone with its window already).
    if (m_logging && !m_pendingLines.isEmpty())
        m_file.append(m_pendingLines);
}

void EventFeed::onEvent(const TagList &tags, const QDateTime &arrival)
{
    m_pending.push_back(m_decoder.decode(tags, arrival));
    qCDebug(logEvents).noquote() << "event" << tags.toHex() << "->" << m_pending.back().controller << m_pending.back().text;
    if (m_logging) {
        const DecodedEvent &ev = m_pending.back();
        const QChar tab(u'\t');
        m_pendingLines.append(EventDecoder::timeText(ev.stamp) + tab + ev.controller + tab + ev.text + tab
                              + EventDecoder::keyText(ev.key));
    }
    // A running timer is not restarted, so a steady stream still flushes every 10 ms instead of
    // waiting for a gap.
    if (!m_timer.isActive())
        m_timer.start();
}

void EventFeed::flush()
{
    m_timer.stop();
    // Log lines are gathered only together with events, so no pending events means no pending
    // lines either.
    if (m_pending.empty())
        return;
    if (!m_pendingLines.isEmpty()) {
        // The lines are taken out before writing. If the write fails, they are dropped and not
        // retried.
        const QStringList lines = std::exchange(m_pendingLines, {});
        // A failed append switches logging off for good, reports it in the system log and signals
        // the change. The rows still reach the table.
        if (m_logging && !m_file.append(lines)) {
            m_logging = false;
            if (m_log)
                m_log->addLine(tr("Ошибка записи событий в файл %1: %2")
                                   .arg(QDir::toNativeSeparators(QFileInfo(m_file.path()).absoluteFilePath()),
                                        m_file.errorString()),
                               SysColor::Warning);
            emit loggingChanged(false);
        }
    }
    const int first = m_model->rowCount();
    m_model->appendBatch(m_pending);
    // The model may append fewer rows than were given when it reaches its int limit. The range is
    // therefore measured from rowCount, and no signal is sent when nothing was added.
    const int last = m_model->rowCount() - 1;
    m_pending.clear();
    if (m_pending.capacity() > kKeepCapacity)
        std::vector<DecodedEvent>().swap(m_pending);
    if (last >= first)
        emit rowsAppended(first, last);
}

void EventFeed::setLogging(bool on)
{
    if (on == m_logging)
        return;
    // Flushing first makes the lines gathered under the old setting be written, or dropped, under
    // that setting.
    flush();
    m_logging = on;
    if (m_log)
        m_log->addLine((on ? tr("Включена запись событий в файл %1") : tr("Отключена запись событий в файл %1"))
                           .arg(QDir::toNativeSeparators(QFileInfo(m_file.path()).absoluteFilePath())),
                       SysColor::White);
    emit loggingChanged(on);
}

} // namespace kesta
