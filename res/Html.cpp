/*
 * Builds the network setup pages as HTML text, chosen by resource id. Each page is its model's own
 * introduction followed by the steps both models share, joined when the page is asked for, so the
 * shared part is written only once. Any other id gives an empty string.
 */
#include "res/Html.h"

namespace res {

namespace {

// What both instruction pages say after their own first part.
const char16_t kCommonSteps[] = uR"(
<h3>Local connection with DHCP</h3>
<p>When the network has a DHCP server (most routers do), leave <b>Enable DHCP</b> checked and press
<b>Save &amp; Reboot</b>. The thermostat restarts and takes an address from the DHCP server. Reserve that
address for the thermostat in the router, so that the program finds it at the same address again.</p>
<h3>Local connection with a static IP address</h3>
<p>Uncheck <b>Enable DHCP</b>, enter a free address of the local network with its gateway, subnet mask
and DNS servers, and press <b>Save &amp; Reboot</b>. The program connects to the new address and API port
once the thermostat has restarted; save the project to keep them.</p>
<h3>Connection over the Internet</h3>
<p>Give the thermostat a fixed local address (above), then forward its HTTP and API ports in the router
to that address. To reach the thermostat through the cloud service instead, register it on the
thermostat's configuration page (<b>Register Thermostat</b>).</p>
<h3>Lights and icons</h3>
<p>The lights on the thermostat's backplate show the network link and its activity; the network icon on
the display shows whether the thermostat is connected. When neither shows a connection, check the
cable or the wireless settings and the address settings above.</p>
<p>The <b>Help</b> button at the top of this page opens the help page of this thermostat model.</p>
)";

// These are raw UTF-16 literals, so the markup and its quotes need no escaping; &amp; is the HTML
// entity for the ampersand the page shows.
const char16_t kWifiIntro[] = uR"(
<h2>Setting up a Wi-Fi thermostat</h2>
<p>Enter the <b>SSID</b> (the name of the wireless network), choose its <b>Security Mode</b> and type its
<b>Pass Phrase</b>. The settings take effect when the thermostat restarts after <b>Save &amp; Reboot</b>.</p>
<p>A thermostat that cannot join a network can be set up in ad-hoc mode: hold the reset button on the
backplate for 5 seconds, connect the PC to the thermostat's own wireless network and enter the
settings here.</p>
)";

// As in the Wi-Fi page, the newline right after the raw literal's opening is part of the text, and
// HTML ignores it.
const char16_t kWiredIntro[] = uR"(
<h2>Setting up a wired thermostat</h2>
<p>Connect the thermostat's network port to the local network. Out of the factory, or without a DHCP
server, the thermostat answers at the address <b>169.254.1.1</b>; a PC on the same cable reaches it
there to enter the settings below.</p>
)";

} // namespace

QString LoadHtml(unsigned nID)
{
    switch (nID) {
    // fromUtf16 reads each array up to its terminating null. The introduction comes first so that
    // its heading opens the page.
    case IDR_HTML_NETWORK_WIFI: return QString::fromUtf16(kWifiIntro) + QString::fromUtf16(kCommonSteps);
    case IDR_HTML_NETWORK_WIRED: return QString::fromUtf16(kWiredIntro) + QString::fromUtf16(kCommonSteps);
    default: return QString();
    }
}

} // namespace res
