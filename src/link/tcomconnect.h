#pragma once
// One open adapter port and the devices reachable through it.

#include <QString>
#include <array>
#include <memory>

class QSerialPort;

namespace kesta {

inline constexpr int kMaxHubDevices = 64;

struct TComConnect
{
    QSerialPort *com = nullptr; // owned by the record (deleted with it)
    quint8 hubmode = 0;         // 1: hub adapter with devices behind it
    quint32 serial = 0;         // adapter (hub) serial, or the device's own
    quint8 mode = 0;            // access-point mode of the adapter's own device
    QString portname;           // system name of the port, e.g. /dev/ttyACM0
    quint8 devcount = 0;
    quint8 updatetable = 0;     // 1 while the hub's table must be read again
    quint16 tip = 0;            // type code of the adapter's own device
    std::array<quint32, kMaxHubDevices> devsn{};
    std::array<quint8, kMaxHubDevices> devpn{};
    std::array<quint16, kMaxHubDevices> devti{};
    std::array<quint8, kMaxHubDevices> devmd{};
    // False for a device behind a hub whose mode question got no answer
    // (its devmd is then 0 for want of knowing).
    std::array<bool, kMaxHubDevices> devmdAnswered{};

    TComConnect() = default;
    TComConnect(const TComConnect &) = delete;
    TComConnect &operator=(const TComConnect &) = delete;
    ~TComConnect();

    // True when serial is among the first devcount devices.
    bool hasDevice(quint32 sn) const;
    int deviceIndex(quint32 sn) const;
};

} // namespace kesta
