#pragma once
// The site the overview tests listen to: a hub with a door controller in
// two-access-point mode and a radio controller, and a direct adapter.

#include <QtGlobal>

namespace kesta::test {

inline constexpr const char *kOverviewSite = R"(
hub 00A1B2C3 name=HUB fw=1.02
device 0012AB34 type=260 mode=2 pn=1
device 0012AB36 type=261 mode=0 pn=1
adapter 00C0FFEE type=257 mode=0 fw=2.00
)";

inline constexpr quint32 kHub = 0x00A1B2C3;
inline constexpr quint32 kDoor = 0x0012AB34;
inline constexpr quint32 kRadio = 0x0012AB36;
inline constexpr quint32 kDirect = 0x00C0FFEE;

} // namespace kesta::test
