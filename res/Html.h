#pragma once
// Pages of text the program shows in its own windows, by resource id.
#include <QString>

constexpr unsigned IDR_HTML_NETWORK_WIFI = 449;  // setting up a Wi-Fi thermostat on the network
constexpr unsigned IDR_HTML_NETWORK_WIRED = 450; // setting up a wired thermostat on the network

namespace res {

// The page of an id; empty for an unknown id.
QString LoadHtml(unsigned nID);

} // namespace res
