#pragma once
// Key types: the fixed names of codes 1..10, the card and radio families and
// their number limits, the type list offered for a device, the device types
// that do not take a key type, and the type filter of the key table.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace kesta::keys {

inline constexpr int kFirstKeyType = 1;
inline constexpr int kLastKeyType = 10;
inline constexpr quint8 kOrdinaryKey = 1;
inline constexpr quint8 kRadioFob = 8;

// The name of a type code 1..10 as key files store it (Russian whatever the
// interface language); empty for any other code.
QString keyTypeName(int code);
// The name the interface shows for a type code 1..10; empty for any other.
QString keyTypeTitle(int code);

// Cards (1..7) have 64-bit numbers, radio fobs (8..10) 32-bit ones.
inline constexpr bool isCardType(int code) { return code >= 1 && code <= 7; }
inline constexpr bool isRadioType(int code) { return code >= 8 && code <= 10; }
inline constexpr bool sameFamily(int a, int b)
{
    return (isCardType(a) && isCardType(b)) || (isRadioType(a) && isRadioType(b));
}
// Longest number text the entry field takes for a type: 10 for radio types, else 20.
inline constexpr int numberDigits(int code) { return isRadioType(code) ? 10 : 20; }

// The items of the type list for a device type (0: no device selected), in order.
std::vector<quint8> keyTypeItems(quint16 deviceType);
// Position of the item carrying code, or 0 when none carries it.
int getKeyTypesIdx(const std::vector<quint8> &items, quint8 code);
// False when a selected device (type not 0) cannot hold keys of this type.
bool deviceTakesKeyType(quint16 deviceType, quint8 code);

// The number text of the entry field checked against a type, before it is
// read: not empty, digits only, and within the type's range when it has the
// full number of digits.
bool numberTextFits(QStringView text, quint8 code);
// Plain decimal digits read as an unsigned 64-bit number; nullopt when the
// text is empty, holds anything but digits or does not fit 64 bits.
std::optional<quint64> parseDecimal(QStringView text);

// The type filter of the key table, in the order of its items.
enum class KeyFilter { All, Ordinary, System, Master, Radio, MasterRadio };
QStringList keyFilterItems();
bool filterShows(KeyFilter filter, quint8 code);

} // namespace kesta::keys
