#include "deviceregistry.h"

#include "discovery.h"
#include "hexcodec.h"
#include "protocol.h"

namespace kesta {

DeviceRegistry::DeviceRegistry(ComExchange *exchange, Discovery *discovery, QObject *parent)
    : QObject(parent)
    , m_ex(exchange)
    , m_disc(discovery)
{
    if (m_disc) {
        m_disc->setRebuildHook([this] { FillDeviceLists(); });
        m_disc->setTreeCountHook([this] { return count(); });
    }
}

static const dvsname *findName(const std::vector<dvsname> &names, quint32 sn)
{
    for (const dvsname &n : names)
        if (n.sn == sn)
            return &n;
    return nullptr;
}

static QString lookupName(const std::vector<dvsname> &names, quint32 sn)
{
    const dvsname *n = findName(names, sn);
    return n ? n->name : QString();
}

std::vector<DeviceEntry> DeviceRegistry::buildEntries(const TComConnectList &ports, const std::vector<dvsname> &names)
{
    std::vector<DeviceEntry> out;
    auto textFor = [&](quint32 sn) {
        const QString n = lookupName(names, sn);
        return n.isEmpty() ? serialhex(sn) : n;
    };
    for (const auto &rec : ports) {
        if (rec->tip == proto::type::Converter && rec->hubmode == 0) {
            DeviceEntry e;
            e.kind = DeviceEntry::Kind::Converter;
            e.text = QStringLiteral("DIRUvIdoruvivo_") + serialhex(rec->serial);
            e.icon = QStringLiteral("pr");
            e.data = rec->serial;
            e.type = rec->tip;
            e.mode = rec->mode;
            out.push_back(e);
            continue;
        }
        int parent = -1;
        if (rec->hubmode == 1) {
            DeviceEntry h;
            h.kind = DeviceEntry::Kind::Hub;
            h.text = QStringLiteral("RAV2IDI_") + serialhex(rec->serial);
            h.icon = QStringLiteral("hub");
            h.type = proto::type::Hub;
            out.push_back(h);
            parent = int(out.size()) - 1;
        }
        for (int i = 0; i < rec->devcount && i < kMaxHubDevices; ++i) {
            DeviceEntry d;
            d.data = rec->devsn[i];
            d.text = textFor(rec->devsn[i]);
            if (rec->hubmode == 1) {
                d.kind = DeviceEntry::Kind::HubDevice;
                d.parent = parent;
                d.type = rec->devti[i];
                d.mode = rec->devmd[i];
                d.icon = rec->devpn[i] == 1 ? QStringLiteral("2") : QStringLiteral("1");
                if (rec->devmd[i] != 0)
                    d.icon += QLatin1Char('_');
            } else {
                d.kind = DeviceEntry::Kind::Device;
                d.type = rec->tip;
                d.mode = rec->mode;
                d.icon = rec->mode != 0 ? QStringLiteral("0_") : QStringLiteral("0");
            }
            out.push_back(d);
        }
    }
    return out;
}

void DeviceRegistry::FillDeviceLists()
{
    m_names = m_loadNames ? m_loadNames() : std::vector<dvsname>{};
    const std::optional<quint32> remembered = selectedSerial();

    m_entries.clear();
    m_selected = -1;
    // Hubs whose table is stale are read first; the read may let other
    // events run, so walk by index and re-check the count.
    if (m_disc) {
        for (int i = 0; i < m_ex->ports().count(); ++i) {
            TComConnect *rec = m_ex->ports().at(i);
            if (rec->hubmode == 1 && rec->updatetable == 1)
                m_disc->readdevicetable(rec);
        }
    }
    m_entries = buildEntries(m_ex->ports(), m_names);

    int chosen = -1;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const DeviceEntry &e = m_entries[size_t(i)];
        if (!e.selectable())
            continue;
        if (!remembered || *e.data == *remembered) {
            chosen = i;
            break;
        }
    }
    if (chosen >= 0)
        m_selected = chosen;
    else if (remembered && !m_entries.empty())
        m_selected = 0;
    emit rebuilt();
    emit selectionChanged(m_selected);
}

bool DeviceRegistry::select(int index)
{
    if (index < -1 || index >= count())
        return false;
    if (index >= 0 && !m_entries[size_t(index)].selectable())
        return false;
    if (index == m_selected)
        return true;
    m_selected = index;
    emit selectionChanged(m_selected);
    return true;
}

const DeviceEntry *DeviceRegistry::selectedEntry() const
{
    if (m_selected < 0 || m_selected >= count())
        return nullptr;
    return &m_entries[size_t(m_selected)];
}

std::optional<quint32> DeviceRegistry::selectedSerial() const
{
    const DeviceEntry *e = selectedEntry();
    if (!e)
        return std::nullopt;
    return e->data;
}

std::optional<DeviceRegistry::TypeMode> DeviceRegistry::lookup(quint32 serial) const
{
    for (const auto &rec : m_ex->ports()) {
        if (rec->hubmode == 1) {
            const int i = rec->deviceIndex(serial);
            if (i >= 0)
                return TypeMode{rec->devti[size_t(i)], rec->devmd[size_t(i)]};
        } else if (rec->serial == serial) {
            return TypeMode{rec->tip, rec->mode};
        }
    }
    return std::nullopt;
}

quint16 DeviceRegistry::getcurtype() const
{
    const std::optional<quint32> sn = selectedSerial();
    const std::optional<TypeMode> tm = sn ? lookup(*sn) : std::nullopt;
    return tm ? tm->type : 0;
}

quint8 DeviceRegistry::getcurmode() const
{
    const std::optional<quint32> sn = selectedSerial();
    const std::optional<TypeMode> tm = sn ? lookup(*sn) : std::nullopt;
    return tm ? tm->mode : 0;
}

QString DeviceRegistry::getmode() const
{
    const std::optional<quint32> sn = selectedSerial();
    const std::optional<TypeMode> tm = sn ? lookup(*sn) : std::nullopt;
    if (!tm || tm->mode <= 1)
        return {};
    const int ap = m_chooser ? m_chooser() : 0;
    if (ap == 1)
        return QStringLiteral("00");
    if (ap == 2)
        return QStringLiteral("200102");
    return QStringLiteral("exit");
}

bool DeviceRegistry::setDeviceMode(quint32 serial, quint8 mode)
{
    bool found = false;
    for (const auto &rec : m_ex->ports()) {
        if (rec->hubmode == 1) {
            const int i = rec->deviceIndex(serial);
            if (i >= 0) {
                rec->devmd[size_t(i)] = mode;
                found = true;
                break;
            }
        } else if (rec->serial == serial) {
            rec->mode = mode;
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    for (DeviceEntry &e : m_entries) {
        if (e.data && *e.data == serial && e.kind != DeviceEntry::Kind::Converter) {
            e.mode = mode;
            const bool variant = e.icon.endsWith(QLatin1Char('_'));
            if (mode != 0 && !variant)
                e.icon += QLatin1Char('_');
            else if (mode == 0 && variant)
                e.icon.chop(1);
        }
    }
    return true;
}

QString DeviceRegistry::nameFor(quint32 serial) const
{
    return lookupName(m_names, serial);
}

QString DeviceRegistry::getdvsname(const QString &serialHex) const
{
    const dvsname *n = findName(m_names, quint32(hextoint(serialHex) & 0xFFFFFFFF));
    return n ? n->name : serialHex;
}

} // namespace kesta
