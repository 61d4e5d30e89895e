#pragma once
// The checks of a device's network address and port as the device dialogs
// and wizards take them.
#include <QString>
#include <QStringList>
#include <cstdint>

// Four octet texts of an address control: valid when all four are filled,
// each 0 to 255, and the first is not 0; the address in network byte order.
bool ReadEthernetAddress(const QStringList& octets, std::uint32_t& dwAddress);
// A port as typed: valid from nLowest (1 unless given) to 49151.
bool ReadEthernetPort(const QString& strPort, std::uint16_t& wPort, unsigned nLowest = 1);

inline constexpr char16_t kBadAddressTitle[] = u"Bad Ethernet Address";
inline constexpr char16_t kBadAddressText[] = u"The Ethernet Address is not valid";
inline constexpr char16_t kBadPortTitle[] = u"Bad Ethernet Port";
inline constexpr char16_t kBadPortText[] = u"The Ethernet Port must be in the range of 1 to 49151";
// Serial controllers keep the well-known ports below 1024 clear.
inline constexpr unsigned kControllerLowestPort = 1024;
inline constexpr char16_t kBadControllerPortText[] = u"The Ethernet Port must be in the range of 1024 to 49151";
