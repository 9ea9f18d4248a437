#pragma once
// Present serial ports from QSerialPortInfo, hot-plug notices from a udev
// monitor on the tty subsystem where udev runs.

#include "portenumerator.h"

#include <memory>

namespace kesta {

bool isAdapterUsbId(quint16 vendor, quint16 product);

class SystemPortEnumerator : public PortEnumerator
{
    Q_OBJECT
public:
    explicit SystemPortEnumerator(QObject *parent = nullptr);
    ~SystemPortEnumerator() override;
    QStringList adapterPorts() override;
    QStringList allPorts() override;

private:
    struct Udev;
    std::unique_ptr<Udev> m_udev;
};

} // namespace kesta
