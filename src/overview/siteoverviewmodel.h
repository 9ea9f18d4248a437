#pragma once
// The site at a glance: one row per device the site has had since the
// program started (serial, name, type, adapter port, access-point mode,
// working mode, firmware, last event, events in the last minute and hour,
// events per minute over the last hour). Rows follow the device registry;
// a device that left stays, marked gone with the time it was last seen.
// Counts come only from the events that arrive (no device is ever asked).
// Events are counted as they come; views hear of the changes in batches,
// at most every kRefreshMs, so a flood of events costs no layout per event.
// No widgets: the overview page and the command-line tool show it.

#include "activitycounter.h"
#include "taglist.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

namespace kesta {

class DeviceRegistry;

class SiteOverviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        ColSerial,
        ColName,
        ColType,
        ColPort,
        ColAccessPoints,
        ColWorkingMode,
        ColFirmware,
        ColLastTime,
        ColLastEvent,
        ColLastMinute,
        ColLastHour,
        ColPerMinute,
        ColState,
        ColumnCount
    };
    enum Role {
        SerialRole = Qt::UserRole + 1, // quint32
        GoneRole,                      // bool: the device has left the site
        PerMinuteRole,                 // QList<int>: events per minute, oldest first, current minute last
    };

    // How often views hear of what has changed.
    static constexpr int kRefreshMs = 500;
    // Senders the device registry does not know get rows up to this many;
    // beyond it (a garbled line inventing serials) they count for the site only.
    static constexpr int kMaxUnlistedRows = 256;

    // Milliseconds since the epoch; the system clock unless a test gives one.
    using Clock = std::function<qint64()>;
    // The operator's name of a device, "" when it has none.
    using NameLookup = std::function<QString(quint32 serial)>;

    // registry may be null: rows then come from events only.
    explicit SiteOverviewModel(DeviceRegistry *registry, QObject *parent = nullptr);
    ~SiteOverviewModel() override;

    void setClock(Clock clock);
    void setNameLookup(NameLookup names) { m_names = std::move(names); }
    qint64 now() const { return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch(); }

    // One event frame's tag list and its time of arrival.
    void onEvent(const TagList &tags, const QDateTime &arrival);

    // Tells the views what has changed since the last refresh (also done by
    // the model's own timer) and emits refreshed.
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Row of a device; -1 when the overview has none.
    int rowOf(quint32 serial) const { return m_rowOf.value(serial, -1); }
    quint32 serialAt(int row) const { return m_rows.at(size_t(row)).serial; }
    bool goneAt(int row) const { return m_rows.at(size_t(row)).gone; }
    // The events of one device, of the whole site.
    const ActivityCounter &activityAt(int row) const { return m_rows.at(size_t(row)).activity; }
    const ActivityCounter &siteActivity() const { return m_site; }

    // The table as text: the header line, then a line per row, TAB-separated;
    // the per-minute column lists its 60 numbers separated by blanks.
    QStringList tsvLines() const;

signals:
    // Views were told of the changes (every kRefreshMs while events come,
    // and at least once a second for the counts that age).
    void refreshed();

private:
    struct Row
    {
        quint32 serial = 0;
        quint16 type = 0;
        quint8 accessPointMode = 0;
        bool modeAnswered = true;
        std::optional<quint8> workingMode;
        QString port;
        QString firmware;
        bool registered = false; // the registry has (or had) it
        bool gone = false;
        qint64 lastSeenMs = 0;   // when it left
        qint64 lastEventMs = 0;  // arrival of the last event; 0: none yet
        quint8 lastNumber = 0;
        quint8 lastClass = 0;
        bool lastVehicle = false;
        ActivityCounter activity;
    };

    int ensureRow(quint32 serial);
    void takeFromRegistry(quint32 serial);
    void onDeviceRemoved(quint32 serial);
    void markChanged() { m_changed = true; }
    QString text(const Row &row, int column) const;

    DeviceRegistry *m_registry;
    Clock m_clock;
    NameLookup m_names;
    std::vector<Row> m_rows;
    QHash<quint32, int> m_rowOf;
    ActivityCounter m_site;
    int m_unlistedRows = 0;
    QTimer m_timer;
    bool m_changed = false;
    qint64 m_refreshedSecond = -1;
};

} // namespace kesta
