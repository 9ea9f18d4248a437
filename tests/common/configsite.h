#pragma once
// The site the configuration tests share: a hub with door controllers in
// two- and one-access-point mode and a radio controller, a door controller
// on its own adapter and a converter adapter.

namespace kesta::test {

inline constexpr const char *kConfigSite = R"(
hub 00A1B2C3 name=HUB fw=1.02
device 0012AB34 type=260 mode=2 pn=1
device 0012AB35 type=263 mode=1 pn=2
device 0012AB36 type=261 mode=0 pn=1
adapter 00C0FFEE type=257 mode=0 fw=2.00
adapter 00C0FFE1 type=262 mode=0 fw=2.00
)";

// The door controller's standard settings.
inline constexpr const char *kDoorDefault = "020103011A010301020301010A0000001E0000000200";

} // namespace kesta::test
