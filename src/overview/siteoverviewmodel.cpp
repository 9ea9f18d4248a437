/*
 * Table model of the site's devices for the overview. Rows come from the device registry, which is
 * read at construction and then followed through its signals, and also from events that name a
 * serial. Each row has its own ActivityCounter, and m_site counts the whole site. Changes only
 * call markChanged; a timer calls refresh, which emits one dataChanged over the whole table when
 * something changed or the second moved on, so the time-based counts keep moving. Times are read
 * through now(). tsvLines exports the same texts the view displays.
 */
#include "siteoverviewmodel.h"

#include "deviceregistry.h"
#include "devicetexts.h"
#include "eventdecoder.h"
#include "eventtext.h"
#include "hexcodec.h"
#include "protocol.h"
#include "visibletext.h"

#include <QCoreApplication>

namespace kesta {

namespace {

// Turns milliseconds since the epoch into the decoder's stamp and then its time text, the same
// form the decoder produces for an event time.
QString timeOf(qint64 msecs)
{
    return EventDecoder::timeText(EventDecoder::stampOf(QDateTime::fromMSecsSinceEpoch(msecs)));
}

} // namespace

SiteOverviewModel::SiteOverviewModel(DeviceRegistry *registry, QObject *parent)
    : QAbstractTableModel(parent)
    , m_registry(registry)
{
    // Without a registry, rows come from events alone and takeFromRegistry is never called.
    if (m_registry) {
        // Existing devices are taken first so the table starts complete; nodes that are not
        // devices are skipped.
        for (const DeviceNode &n : m_registry->nodes())
            if (n.isDevice())
                takeFromRegistry(n.serial);
        connect(m_registry, &DeviceRegistry::deviceAdded, this, &SiteOverviewModel::takeFromRegistry);
        connect(m_registry, &DeviceRegistry::deviceChanged, this, &SiteOverviewModel::takeFromRegistry);
        // The signal carries the new mode, but the row rereads everything from the registry, so
        // that value is dropped.
        connect(m_registry, &DeviceRegistry::deviceModeChanged, this,
                [this](quint32 serial, quint8) { takeFromRegistry(serial); });
        connect(m_registry, &DeviceRegistry::deviceRemoved, this, &SiteOverviewModel::onDeviceRemoved);
    }
    // The timer runs for the model's whole life; refresh decides whether anything is emitted.
    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &SiteOverviewModel::refresh);
    m_timer.start();
}

SiteOverviewModel::~SiteOverviewModel() = default;

void SiteOverviewModel::setClock(Clock clock)
{
    m_clock = std::move(clock);
    markChanged();
}

// Returns the existing row, or appends one with only its serial set. Rows are only ever appended,
// so the positions stored in m_rowOf never shift.
int SiteOverviewModel::ensureRow(quint32 serial)
{
    if (const int row = rowOf(serial); row >= 0)
        return row;
    const int row = int(m_rows.size());
    // beginInsertRows comes before the vector grows and endInsertRows after the index is stored,
    // so views never see a half-added row.
    beginInsertRows({}, row, row);
    Row r;
    r.serial = serial;
    m_rows.push_back(std::move(r));
    m_rowOf.insert(serial, row);
    endInsertRows();
    return row;
}

void SiteOverviewModel::takeFromRegistry(quint32 serial)
{
    const std::optional<Device> d = m_registry->device(serial);
    // A serial the registry does not know makes no row.
    if (!d)
        return;
    Row &r = m_rows[size_t(ensureRow(serial))];
    r.type = d->type;
    r.accessPointMode = d->accessPointMode;
    r.modeAnswered = d->modeAnswered;
    r.workingMode = d->workingMode;
    r.registered = true;
    // A device that was marked gone and is reported again shows as on link once more.
    r.gone = false;
    // When no adapter reaches the device, its port and firmware keep their earlier values.
    if (const Adapter *a = m_registry->adapterReaching(serial)) {
        r.port = a->portName;
        // Only a device on its own adapter reports its firmware.
        r.firmware = a->isHub() ? QString() : a->firmware;
    }
    markChanged();
}

void SiteOverviewModel::onDeviceRemoved(quint32 serial)
{
    // A removed device keeps its row and its counts, and is marked gone with the time it was lost;
    // a serial with no row is ignored.
    const int row = rowOf(serial);
    if (row < 0)
        return;
    Row &r = m_rows[size_t(row)];
    r.gone = true;
    r.lastSeenMs = now();
    markChanged();
}

void SiteOverviewModel::onEvent(const TagList &tags, const QDateTime &arrival)
{
    // The elements the overview needs, read in one pass without copies.
    quint8 number = 0, cls = 0;
    std::optional<quint32> serial;
    quint16 type = 0;
    bool haveCode = false, haveSerial = false, haveType = false;
    // Only the first element of each tag is used; the have flags make later repeats fall through.
    tags.forEach([&](quint8 tag, QByteArrayView value) {
        if (tag == proto::tag::EventCode && !haveCode) {
            haveCode = true;
            // Short values fall back to 0, so a code without its second byte reads as class 0.
            number = value.size() > 0 ? quint8(value[0]) : 0;
            cls = value.size() > 1 ? quint8(value[1]) : 0;
        } else if (tag == proto::tag::Route && !haveSerial) {
            haveSerial = true;
            // The serial is read big-endian: bytes 01 02 03 04 give 0x01020304. A route of any
            // other length gives no serial, and the event then counts for the site alone.
            if (value.size() == 4)
                serial = quint32(quint8(value[0])) << 24 | quint32(quint8(value[1])) << 16
                         | quint32(quint8(value[2])) << 8 | quint32(quint8(value[3]));
        } else if (tag == proto::tag::TypeOrData && !haveType) {
            haveType = true;
            type = quint16(EventDecoder::typeCode(value));
        }
        return true;
    });
    // Every event counts toward the site, even one with no code; that one reads as number 0, class
    // 0, which eventKind treats as Other.
    const EventKind kind = eventKind(number, cls);
    const qint64 t = now();
    m_site.add(kind, t);
    markChanged();
    if (!serial)
        return;
    // Events may name serials the registry does not list. At most kMaxUnlistedRows such rows are
    // made; events for further new serials count for the site only.
    if (rowOf(*serial) < 0) {
        if (m_unlistedRows >= kMaxUnlistedRows)
            return;
        ++m_unlistedRows;
    }
    Row &r = m_rows[size_t(ensureRow(*serial))];
    r.activity.add(kind, t);
    // The shown time is the arrival time passed in, while the activity counts use now(), so the
    // two can differ.
    r.lastEventMs = arrival.toMSecsSinceEpoch();
    r.lastNumber = number;
    r.lastClass = cls;
    r.lastVehicle = type == kVehicleType;
    // The registry's type wins; the event's type only fills a row that has no type yet.
    if (r.type == 0)
        r.type = type;
}

void SiteOverviewModel::refresh()
{
    const qint64 second = ActivityCounter::secondOf(now());
    // Returns early only when nothing changed and the second is the same, so a quiet table is
    // still repainted once each new second as its windows slide.
    if (!m_changed && second == m_refreshedSecond)
        return;
    m_changed = false;
    m_refreshedSecond = second;
    // On an empty table index(0, 0) would be invalid, so only refreshed is emitted.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    emit refreshed();
}

int SiteOverviewModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has child rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SiteOverviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString SiteOverviewModel::text(const Row &r, int column) const
{
    switch (column) {
    case ColSerial: return serialText(r.serial);
    // Names come from the m_names callback when one is set, else the cell is empty.
    case ColName: return m_names ? visibleText(m_names(r.serial)) : QString();
    case ColType: return deviceTypeText(r.type);
    case ColPort: return visibleText(r.port);
    // Only rows taken from the registry have an access-point mode; rows made from events alone
    // show nothing.
    case ColAccessPoints: return r.registered ? accessPointsText(r.accessPointMode, r.modeAnswered) : QString();
    case ColWorkingMode: return workingModeText(r.workingMode);
    case ColFirmware: return visibleText(r.firmware);
    // A lastEventMs of 0 means no event has been seen for the row.
    case ColLastTime: return r.lastEventMs ? timeOf(r.lastEventMs) : QString();
    case ColLastEvent:
        return r.lastEventMs ? shownEventText(eventtext(r.lastNumber, r.lastClass, r.lastVehicle)) : QString();
    case ColLastMinute: return QString::number(r.activity.lastMinute(now()));
    case ColLastHour: return QString::number(r.activity.lastHour(now()));
    case ColPerMinute: {
        QStringList counts;
        for (int n : r.activity.totalsPerMinute(now()))
            counts << QString::number(n);
        return counts.join(QLatin1Char(' '));
    }
    case ColState:
        // A gone row shows when contact was lost, which takes precedence over the registered
        // state.
        if (r.gone)
            return tr("нет связи с %1").arg(timeOf(r.lastSeenMs));
        return r.registered ? tr("на связи") : tr("нет в списке устройств");
    default: return QString();
    }
}

QVariant SiteOverviewModel::data(const QModelIndex &index, int role) const
{
    // Rows beyond the table's end give an empty value rather than an out-of-range access.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row &r = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // The bar shows the per-minute counts; its text is only for the TSV.
        return index.column() == ColPerMinute ? QVariant() : QVariant(text(r, index.column()));
    case Qt::ToolTipRole:
        if (index.column() == ColLastMinute || index.column() == ColLastHour || index.column() == ColPerMinute) {
            // The three count columns share a tooltip that sums each kind over the hour: minutes
            // holding 2 and 3 passages give "… за час: 5" on the passage line.
            const ActivityCounter::Hour hour = r.activity.perMinute(now());
            std::array<int, kEventKinds> sums{};
            for (const ActivityCounter::KindCounts &m : hour)
                for (int k = 0; k < kEventKinds; ++k)
                    sums[size_t(k)] += m[size_t(k)];
            QStringList lines;
            for (int k = 0; k < kEventKinds; ++k)
                lines << tr("%1 за час: %2").arg(eventKindName(EventKind(k)), QString::number(sums[size_t(k)]));
            return lines.join(QLatin1Char('\n'));
        }
        // Only the state column has a tooltip besides the count columns; it repeats the state
        // text.
        return index.column() == ColState ? QVariant(text(r, ColState)) : QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == ColLastMinute || index.column() == ColLastHour)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case SerialRole: return r.serial;
    case GoneRole: return r.gone;
    case PerMinuteRole: {
        const std::array<int, ActivityCounter::kMinutes> totals = r.activity.totalsPerMinute(now());
        return QVariant::fromValue(QList<int>(totals.begin(), totals.end()));
    }
    default: return {};
    }
}

QVariant SiteOverviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles keep the base class defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColSerial: return tr("Серийный номер");
    case ColName: return tr("Имя");
    case ColType: return tr("Тип");
    case ColPort: return tr("Порт");
    case ColAccessPoints: return tr("ТД");
    case ColWorkingMode: return tr("Режим работы");
    case ColFirmware: return tr("Прошивка");
    case ColLastTime: return tr("Время события");
    case ColLastEvent: return tr("Последнее событие");
    case ColLastMinute: return tr("За минуту");
    case ColLastHour: return tr("За час");
    case ColPerMinute: return tr("По минутам за час");
    case ColState: return tr("Связь");
    default: return {};
    }
}

QStringList SiteOverviewModel::tsvLines() const
{
    QStringList lines;
    QStringList header;
    // The header uses headerData's display texts, so the TSV columns match the view's.
    for (int c = 0; c < ColumnCount; ++c)
        header << headerData(c, Qt::Horizontal).toString();
    lines << header.join(QLatin1Char('\t'));
    for (const Row &r : m_rows) {
        QStringList cells;
        for (int c = 0; c < ColumnCount; ++c)
            cells << text(r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines;
}

} // namespace kesta
