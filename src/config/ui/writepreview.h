#pragma once
// Where the values of a configuration page come from, and the question the
// page asks before it writes them: which device they were read from, which
// one they go to, and each field that changes against the record last read
// from that device. Texts only; the page shows them.

#include "accesspoint.h"
#include "doorform.h"
#include "recordchanges.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>

namespace kesta {

// A record the page read from a device (or wrote to it), and the page's
// values as they came from there.
struct RecordOrigin
{
    quint32 serial = 0;
    AccessPoint ap = AccessPoint::Whole;
    QString name;   // the device's text in the device tree at the time
    QString record; // HexText
    QDateTime at;
    bool written = false; // the page wrote it; the device holds it since

    bool isOf(quint32 device, AccessPoint point) const { return serial == device && ap == point; }
};

// What the configuration pages know of their values and of the devices:
// where each page's values came from, and the record each device (at each
// access point) was last read with or written.
class RecordOrigins
{
public:
    std::optional<RecordOrigin> ofPage(PageChoice::Page page) const { return m_pages[size_t(page)]; }
    // The page shows the record of `o` (read, written, or put back).
    void show(PageChoice::Page page, const RecordOrigin &o) { m_pages[size_t(page)] = o; }
    // A record read from its device or written to it: the page shows it and
    // the device holds it.
    void recorded(PageChoice::Page page, const RecordOrigin &o)
    {
        show(page, o);
        m_devices[{o.serial, accessPointNumber(o.ap)}] = o;
    }
    std::optional<RecordOrigin> last(quint32 serial, AccessPoint ap) const
    {
        const auto it = m_devices.find({serial, accessPointNumber(ap)});
        return it == m_devices.end() ? std::nullopt : std::optional<RecordOrigin>(it->second);
    }

private:
    std::array<std::optional<RecordOrigin>, 4> m_pages;
    std::map<std::pair<quint32, int>, RecordOrigin> m_devices;
};

namespace writepreview {

// "«Вход» (0012AB35), ТД#1"; a device without a name of its own: "«0012AB35»".
QString placeText(const QString &name, quint32 serial, AccessPoint ap);

// The mark of a page for the selected device and access point: "Считано с
// «Вход» (0012AB35), ТД#1, 10:42" ("Записано в …" after the page wrote
// it), or "Не считано с выбранного устройства" when the values came from
// another device, another access point or no device at all.
QString originText(const std::optional<RecordOrigin> &origin, quint32 serial, AccessPoint ap);

struct Question
{
    QString title;
    QString text;
    QStringList header;
    QList<QStringList> rows; // label, on the device, written
};

// The question before a write to the device `serial` (its tree text `name`)
// at `ap`: origin is where the page's values came from, base the record last
// read from (or written to) the target, changes what the write changes
// against it (recordChanges).
Question question(const QString &name, quint32 serial, AccessPoint ap, const std::optional<RecordOrigin> &origin,
                  const std::optional<RecordOrigin> &base, const QList<FieldChange> &changes);

} // namespace writepreview
} // namespace kesta
