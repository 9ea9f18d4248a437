#include "deviceregistry.h"

#include "protocol.h"

namespace kesta {

DeviceRegistry::DeviceRegistry(ComExchange *exchange, QObject *parent)
    : QObject(parent)
    , m_ex(exchange)
{
}

std::vector<DeviceNode> DeviceRegistry::nodes() const
{
    return nodesOf(m_ex->ports());
}

std::vector<DeviceNode> DeviceRegistry::nodesOf(const TComConnectList &ports)
{
    std::vector<DeviceNode> out;
    for (const auto &rec : ports) {
        if (rec->tip == proto::type::Converter && rec->hubmode == 0) {
            out.push_back({DeviceNode::Kind::Converter, rec->serial, rec->tip, rec->mode, 0, -1});
            continue;
        }
        int parent = -1;
        if (rec->hubmode == 1) {
            out.push_back({DeviceNode::Kind::Hub, rec->serial, quint16(proto::type::Hub), 0, 0, -1});
            parent = int(out.size()) - 1;
        }
        for (int i = 0; i < rec->devcount && i < kMaxHubDevices; ++i) {
            const size_t k = size_t(i);
            if (rec->hubmode == 1)
                out.push_back({DeviceNode::Kind::HubDevice, rec->devsn[k], rec->devti[k], rec->devmd[k],
                               rec->devpn[k], parent, rec->devmdAnswered[k]});
            else
                out.push_back({DeviceNode::Kind::Device, rec->devsn[k], rec->tip, rec->mode, 0, -1});
        }
    }
    return out;
}

std::optional<DeviceInfo> DeviceRegistry::find(quint32 serial) const
{
    for (const auto &rec : m_ex->ports()) {
        if (rec->hubmode == 1) {
            const int i = rec->deviceIndex(serial);
            if (i >= 0)
                return DeviceInfo{rec->devti[size_t(i)], rec->devmd[size_t(i)]};
        } else if (rec->serial == serial) {
            return DeviceInfo{rec->tip, rec->mode};
        }
    }
    return std::nullopt;
}

bool DeviceRegistry::reaches(quint32 serial) const
{
    return m_ex->ports().findBySerial(serial) || m_ex->ports().findReaching(serial);
}

bool DeviceRegistry::isHub(quint32 serial) const
{
    const TComConnect *rec = m_ex->ports().findBySerial(serial);
    return rec && rec->hubmode == 1;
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
    if (found)
        emit deviceModeChanged(serial, mode);
    return found;
}

} // namespace kesta
