#include "tcomconnect.h"

#include <QSerialPort>

namespace kesta {

TComConnect::~TComConnect()
{
    if (com) {
        // The port may be inside one of its own signals: close now, delete later.
        if (com->isOpen())
            com->close();
        com->deleteLater();
    }
}

int TComConnect::deviceIndex(quint32 sn) const
{
    for (int i = 0; i < devcount && i < kMaxHubDevices; ++i)
        if (devsn[i] == sn)
            return i;
    return -1;
}

bool TComConnect::hasDevice(quint32 sn) const
{
    return deviceIndex(sn) >= 0;
}

} // namespace kesta
