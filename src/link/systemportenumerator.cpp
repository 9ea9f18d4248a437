/*
 * Lists present serial ports from QSerialPortInfo, either all of them or only those whose USB
 * vendor and product IDs match the adapter's. When built with udev, it also watches tty add and
 * remove events on a udev netlink monitor and emits portAdded or portRemoved with the device node
 * path. The udev handles live in a Udev struct behind a unique_ptr, so the header needs no
 * libudev. Without udev, or if any setup step fails, listing still works but no hot-plug signals
 * come.
 */
#include "systemportenumerator.h"

#include <QSerialPortInfo>
#include <QSocketNotifier>

#ifdef KESTA_HAVE_UDEV
#include <libudev.h>
#endif

namespace kesta {

bool isAdapterUsbId(quint16 vendor, quint16 product)
{
    // Matches one vendor ID together with either of two product IDs.
    return vendor == 0x0483 && (product == 0x5740 || product == 0x5744);
}

struct SystemPortEnumerator::Udev
{
#ifdef KESTA_HAVE_UDEV
    udev *ctx = nullptr;
    udev_monitor *mon = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
    ~Udev()
    {
        // The notifier watches the monitor's descriptor, so it goes first, before the monitor is
        // released.
        notifier.reset();
        if (mon)
            udev_monitor_unref(mon);
        if (ctx)
            udev_unref(ctx);
    }
#endif
};

SystemPortEnumerator::SystemPortEnumerator(QObject *parent)
    : PortEnumerator(parent)
    , m_udev(std::make_unique<Udev>())
{
#ifdef KESTA_HAVE_UDEV
    // Each failed step returns early and leaves no notifier, which means no hot-plug signals for
    // this enumerator.
    m_udev->ctx = udev_new();
    if (!m_udev->ctx)
        return;
    m_udev->mon = udev_monitor_new_from_netlink(m_udev->ctx, "udev");
    if (!m_udev->mon)
        return;
    udev_monitor_filter_add_match_subsystem_devtype(m_udev->mon, "tty", nullptr);
    if (udev_monitor_enable_receiving(m_udev->mon) < 0)
        return;
    const int fd = udev_monitor_get_fd(m_udev->mon);
    m_udev->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_udev->notifier.get(), &QSocketNotifier::activated, this, [this] {
        // One device is received per activation. A null result, when nothing could be read, is
        // ignored.
        udev_device *dev = udev_monitor_receive_device(m_udev->mon);
        if (!dev)
            return;
        const char *action = udev_device_get_action(dev);
        const char *node = udev_device_get_devnode(dev);
        // Events lacking an action or a device node are dropped, and so is any action other than
        // add or remove.
        if (action && node) {
            const QString name = QString::fromLocal8Bit(node);
            if (qstrcmp(action, "add") == 0)
                emit portAdded(name);
            else if (qstrcmp(action, "remove") == 0)
                emit portRemoved(name);
        }
        udev_device_unref(dev);
    });
#endif
}

SystemPortEnumerator::~SystemPortEnumerator() = default;

QStringList SystemPortEnumerator::adapterPorts()
{
    QStringList out;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        // Ports without both USB identifiers, such as non-USB ports, are never listed as adapters.
        if (info.hasVendorIdentifier() && info.hasProductIdentifier()
            && isAdapterUsbId(info.vendorIdentifier(), info.productIdentifier()))
            out.append(info.systemLocation());
    }
    return out;
}

QStringList SystemPortEnumerator::allPorts()
{
    QStringList out;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        out.append(info.systemLocation());
    return out;
}

} // namespace kesta
