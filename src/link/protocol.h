#pragma once
// Numbers of the adapters' and devices' serial protocol: device type codes,
// command codes, tags and the fixed elements that commands are built from.
// Everything in the program that speaks to a device takes its numbers from
// here; the simulator keeps a copy of its own on purpose.

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QtGlobal>

namespace kesta::proto {

// ---- Device type codes (16-bit, little-endian in tag 0xFF of an info answer)
namespace type {
inline constexpr int Controller = 257;    // door controller without access-point modes
inline constexpr int Hub = 259;           // hub adapter with devices behind it
inline constexpr int DoorAp = 260;        // door controller with access-point modes
inline constexpr int Radio = 261;         // radio receiver and barrier controller
inline constexpr int Converter = 262;     // Wiegand/Dallas reader converter
inline constexpr int DoorApSound = 263;   // door controller with access-point modes and sound
} // namespace type

// True for the door controllers that can switch between one and two access points.
inline constexpr bool hasAccessPointModes(int deviceType)
{
    return deviceType == type::DoorAp || deviceType == type::DoorApSound;
}

// True for the device types that report an access-point mode when asked
// (tag 0x21): the door controllers that can switch access points and the
// radio controllers, which keep a key memory per access point in mode 2.
inline constexpr bool reportsAccessPointMode(int deviceType)
{
    return hasAccessPointModes(deviceType) || deviceType == type::Radio;
}

// True for the types of an adapter that is itself the device (not a hub).
inline constexpr bool isDeviceAdapter(int deviceType)
{
    return deviceType == type::Controller || deviceType == type::DoorAp || deviceType == type::Radio
        || deviceType == type::Converter || deviceType == type::DoorApSound;
}

// True for the types configured as door controllers: everything but the
// radio/barrier controllers and the converters.
inline constexpr bool isDoorController(int deviceType)
{
    return deviceType != type::Radio && deviceType != type::Converter;
}

// Access-point mode codes (tag 0x21 of an info answer); every value above 1
// means two access points.
namespace apmode {
inline constexpr int None = 0;
inline constexpr int One = 1;
inline constexpr int Two = 2;
} // namespace apmode

// True for a device that reports two access points, whatever its type: it
// has a key memory per access point, and key commands must name the access
// point ("200102" for access point 2).
inline constexpr bool reportsTwoAccessPoints(int apMode)
{
    return apMode > apmode::One;
}

// True for a door controller working with two access points: its records and
// working modes are per access point too ("200102" for access point 2).
inline constexpr bool worksWithTwoAccessPoints(int deviceType, int apMode)
{
    return isDoorController(deviceType) && reportsTwoAccessPoints(apMode);
}

// Working modes (tag 0x07).
namespace workmode {
inline constexpr int Control = 1;
inline constexpr int Open = 2;
inline constexpr int Closed = 3;
} // namespace workmode

// ---- Command payloads: command code and sub-code as HexText
namespace cmd {
inline constexpr QLatin1StringView ReadConfig{"0101"};
inline constexpr QLatin1StringView WriteConfig{"0201"};
inline constexpr QLatin1StringView ReadKeys{"05010101FE"};
inline constexpr QLatin1StringView WriteSystemKey{"0601"};  // also ends a service bulk write
inline constexpr QLatin1StringView EraseKeys{"0701"};
inline constexpr QLatin1StringView SetMode{"0A01"};
inline constexpr QLatin1StringView WriteKeyBatch{"0B01"};   // alone: closes the batches of a group
inline constexpr QLatin1StringView EraseOneKey{"0C01"};
inline constexpr QLatin1StringView DeviceTable{"0D01"};
inline constexpr QLatin1StringView ReadMode{"0E01"};
inline constexpr QLatin1StringView SetAccessPoints{"0F01"};
inline constexpr QLatin1StringView Signal{"FE01"};
inline constexpr QLatin1StringView DeviceInfo{"FF01"};
} // namespace cmd

// First payload byte of frames that are not answers to a command.
inline constexpr quint8 EventByte = 0x00;
inline constexpr quint8 InfoByte = 0xFF;

// Command codes whose answers come in several frames.
inline constexpr quint8 ReadKeysByte = 0x05;
inline constexpr quint8 DeviceTableByte = 0x0D;

// Event code of a hub's device-table notice (tag 0x05).
inline constexpr QByteArrayView DeviceTableNotice{"\x01\x13", 2};

// ---- Tags
namespace tag {
inline constexpr quint8 KeyType = 0x01;        // service key commands: key type
inline constexpr quint8 Number = 0x02;         // event number / service key number
inline constexpr quint8 DoorRecord = 0x03;     // door controller record, 22 bytes
inline constexpr quint8 Result = 0x04;         // result code, 2 bytes LE, 0 = success
inline constexpr quint8 EventCode = 0x05;
inline constexpr quint8 KeyBlock6 = 0x06;      // key block in a key-read answer; type + number in writes
inline constexpr quint8 WorkMode = 0x07;
inline constexpr quint8 KeyBlock8 = 0x08;      // key block / batch of 8-byte numbers
inline constexpr quint8 CheckFirst = 0x09;     // service write: check before writing
inline constexpr quint8 DeviceEntry = 0x0C;    // one entry of a hub's device table
inline constexpr quint8 KeyBlockD = 0x0D;      // key block / batch of 4-byte numbers
inline constexpr quint8 AccessPoint = 0x20;
inline constexpr quint8 ApMode = 0x21;
inline constexpr quint8 ConverterRecord = 0x22; // 33 bytes
inline constexpr quint8 RadioRecord = 0x23;     // 40 bytes
inline constexpr quint8 ObjectCode = 0x25;
inline constexpr quint8 AdapterName = 0xFA;
inline constexpr quint8 Firmware = 0xFC;
inline constexpr quint8 Route = 0xFD;          // serial number, big-endian
inline constexpr quint8 TypeOrData = 0xFF;     // info answer: type code; event: event data
} // namespace tag

// Element "200102": addresses access point 2 of a two-access-point controller.
inline constexpr QLatin1StringView Ap2Prefix{"200102"};
// Element header of the routing element; the serial's eight hex digits follow.
inline constexpr QLatin1StringView RouteHeader{"FD04"};

// Record lengths in bytes.
inline constexpr int DoorRecordBytes = 22;
inline constexpr int ConverterRecordBytes = 33;
inline constexpr int RadioRecordBytes = 40;
inline constexpr int RadioShortRecordBytes = 39; // written when no format is chosen

} // namespace kesta::proto
