// The network pages' rules: security mode names and the check of every
// value before anything is sent.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <functional>

#include "common/QtPrinters.h"

#include "ippages/settings/PovYilNetworkRules.h"
#include "model/PovYilCodes.h"

using namespace povyilnetwork;

TEST(PovYilNetworkRules, SecurityModesByCode)
{
    // A mode's index in the list is its code, and any code outside 0..6, such as 7 or -1, is named
    // None.
    const QStringList modes = SecurityModes();
    ASSERT_EQ(modes.size(), 7);
    EXPECT_EQ(SecurityModeName(6), u"WPA2-PSK2");
    EXPECT_EQ(SecurityModeName(7), u"None");
    EXPECT_EQ(SecurityModeName(-1), u"None");
    // Every shown name is read back as its code, and what the thermostat
    // reports in the short form shows its long name.
    for (int i = 0; i < modes.size(); ++i)
        EXPECT_EQ(TextToWifiSecurity(modes[i]), i) << modes[i].toStdString();
    // TextToWifiSecurity also takes the device's short words: WPA2 gives the WPA2-PSK2 code and
    // WEP104-HEX the hex WEP name. An unknown word such as TKIP ends as None.
    EXPECT_EQ(SecurityModeName(TextToWifiSecurity(u"WPA2"_qs)), u"WPA2-PSK2");
    EXPECT_EQ(SecurityModeName(TextToWifiSecurity(u"WEP104-HEX"_qs)), u"WEP 104/128-bit Hex");
    EXPECT_EQ(SecurityModeName(TextToWifiSecurity(u"TKIP"_qs)), u"None");
}

TEST(PovYilNetworkRules, AddressesAsTheThermostatTakesThem)
{
    // The result is in network byte order, as htonl of the host-order value shows. All-zero,
    // all-ones, empty, missing or over-255 octets and letters are refused.
    EXPECT_EQ(ParseAddress(u"192.168.1.50"_qs), std::optional<std::uint32_t>(htonl(0xC0A80132)));
    for (const char16_t* psz : {u"0.0.0.0", u"255.255.255.255", u"", u"...", u"192.168..1", u"256.1.1.1", u"a.b.c.d"})
        EXPECT_FALSE(ParseAddress(QString::fromUtf16(psz))) << QString::fromUtf16(psz).toStdString();
}

namespace {

// The form passes every check with DHCP off, so each case changes only the values it tests.
SNetworkForm GoodForm()
{
    SNetworkForm form;
    form.strHttpPort = u"80"_qs;
    form.strApiPort = u"10001"_qs;
    form.strIpAddress = u"192.168.1.60"_qs;
    form.strGateway = u"192.168.1.1"_qs;
    form.strSubnetMask = u"255.255.255.0"_qs;
    form.strDns1 = u"192.168.1.1"_qs;
    form.strDns2 = u"8.8.4.4"_qs;
    return form;
}

} // namespace

TEST(PovYilNetworkRules, EachWrongValueHasItsMessage)
{
    const QString ports = u"Invalid port numbers.  Changes are not saved."_qs;
    struct Case
    {
        const char* pszWhat;
        std::function<void(SNetworkForm&)> change;
        QString strMessage;
    };
    // Ports are checked before addresses, and the gateway is reported before DNS2. With DHCP the
    // ports are still checked, and 65535 and 1 are both accepted.
    const Case cases[] = {
        {"http 0", [](SNetworkForm& f) { f.strHttpPort = u"0"_qs; }, ports},
        {"api empty", [](SNetworkForm& f) { f.strApiPort.clear(); }, ports},
        // Beyond 16 bits: refused, not wrapped round to a port that happens to work.
        {"api 65536", [](SNetworkForm& f) { f.strApiPort = u"65536"_qs; }, ports},
        {"api 65537", [](SNetworkForm& f) { f.strApiPort = u"65537"_qs; }, ports},
        {"http -80", [](SNetworkForm& f) { f.strHttpPort = u"-80"_qs; }, ports},
        {"ports before addresses", [](SNetworkForm& f) { f.strHttpPort = u"0"_qs; f.strIpAddress.clear(); }, ports},
        {"ip 0.0.0.0", [](SNetworkForm& f) { f.strIpAddress = u"0.0.0.0"_qs; },
         u"IP Address is invalid.  Changes are not saved."_qs},
        {"ip all ones", [](SNetworkForm& f) { f.strIpAddress = u"255.255.255.255"_qs; },
         u"IP Address is invalid.  Changes are not saved."_qs},
        {"gateway blank", [](SNetworkForm& f) { f.strGateway = u"..."_qs; },
         u"Gateway Address is invalid.  Changes are not saved."_qs},
        {"mask", [](SNetworkForm& f) { f.strSubnetMask = u"255.255.255.x"_qs; },
         u"Subnet mask is invalid.  Changes are not saved."_qs},
        {"dns1", [](SNetworkForm& f) { f.strDns1 = u"300.1.1.1"_qs; },
         u"DNS1 Address is invalid.  Changes are not saved."_qs},
        {"dns2", [](SNetworkForm& f) { f.strDns2 = u"0.0.0.0"_qs; },
         u"DNS2 Address is invalid.  Changes are not saved."_qs},
        {"first address wins", [](SNetworkForm& f) { f.strDns2.clear(); f.strGateway.clear(); },
         u"Gateway Address is invalid.  Changes are not saved."_qs},
        // With DHCP the static addresses are not the thermostat's: not checked.
        {"dhcp", [](SNetworkForm& f) { f.bDhcp = true; f.strDns2 = u"0.0.0.0"_qs; f.strIpAddress.clear(); }, QString()},
        {"dhcp ports", [](SNetworkForm& f) { f.bDhcp = true; f.strHttpPort = u"0"_qs; }, ports},
        {"top port", [](SNetworkForm& f) { f.strHttpPort = u"65535"_qs; f.strApiPort = u"1"_qs; }, QString()},
    };
    for (const Case& c : cases) {
        SNetworkForm form = GoodForm();
        c.change(form);
        SPovYilNetworkSettings settings;
        // Port 7 marks the record, so the test can see that a refused form leaves it unchanged.
        settings.wHttpPort = 7;
        // An empty string means the form was accepted.
        EXPECT_EQ(CheckNetworkForm(form, settings), c.strMessage) << c.pszWhat;
        if (!c.strMessage.isEmpty()) {
            EXPECT_EQ(settings.wHttpPort, 7) << c.pszWhat; // left alone
        }
    }
}

TEST(PovYilNetworkRules, AGoodFormFillsTheRecord)
{
    // Success fills the whole record: module 1, MAC cleared even though it was set, both ports
    // converted (65535 fits), DHCP 0 and the five addresses copied.
    SNetworkForm form = GoodForm();
    form.strHttpPort = u"8080"_qs;
    form.strApiPort = u"65535"_qs;
    SPovYilNetworkSettings settings;
    settings.strMac = u"00:11"_qs;
    ASSERT_EQ(CheckNetworkForm(form, settings), u"");
    EXPECT_EQ(settings.nModule, 1);
    EXPECT_EQ(settings.strMac, u"");
    EXPECT_EQ(settings.wHttpPort, 8080);
    EXPECT_EQ(settings.wApiPort, 65535);
    EXPECT_EQ(settings.bDhcp, 0);
    EXPECT_EQ(settings.strIpAddress, u"192.168.1.60");
    EXPECT_EQ(settings.strGateway, u"192.168.1.1");
    EXPECT_EQ(settings.strSubnetMask, u"255.255.255.0");
    EXPECT_EQ(settings.strDns1, u"192.168.1.1");
    EXPECT_EQ(settings.strDns2, u"8.8.4.4");
}
