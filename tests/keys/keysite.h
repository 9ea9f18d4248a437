#pragma once
// The site of the key tests that run the keys page, the key operations and
// the command-line tool against the simulator.

#include <QtGlobal>

namespace kesta::test {

inline constexpr quint32 kKeyHub = 0x00A1B2C3;
inline constexpr quint32 kKeyDoor2 = 0x0012AB34;     // 260, two access points, 20 keys in each
inline constexpr quint32 kKeyDoor1 = 0x0012AB35;     // 263, one access point
inline constexpr quint32 kKeyDoor = 0x0012AB37;      // 257, 50 keys
inline constexpr quint32 kKeyRadio = 0x0012AB38;     // 261, 50 keys
inline constexpr quint32 kKeyDirect = 0x00C0FFEE;    // 257 on its own adapter
inline constexpr quint32 kKeyConverter = 0x00C0FFE1; // 262

inline constexpr const char *kKeySite = R"(
hub 00A1B2C3 name=HUB
device 0012AB34 type=260 mode=2 pn=1 keys=20
device 0012AB35 type=263 mode=1 pn=1
device 0012AB37 type=257 pn=1 keys=50
device 0012AB38 type=261 pn=1 keys=50
adapter 00C0FFEE type=257 fw=2.00
adapter 00C0FFE1 type=262 mode=0 fw=2.00
)";

} // namespace kesta::test
