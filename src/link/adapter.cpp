#include "adapter.h"

#include "linkport.h"

namespace kesta {

Adapter::~Adapter()
{
    if (port) {
        // The port may be inside one of its own signals: close now, delete later.
        if (port->isOpen())
            port->close();
        port->deleteLater();
    }
}

const Device *Adapter::device(quint32 deviceSerial) const
{
    for (const Device &d : devices)
        if (d.serial == deviceSerial)
            return &d;
    return nullptr;
}

Device *Adapter::device(quint32 deviceSerial)
{
    return const_cast<Device *>(std::as_const(*this).device(deviceSerial));
}

} // namespace kesta
