/*
 * Checks the two Ethernet readers: four octet strings read into an address, and port text read
 * into a number within a range. Each case starts the output at a set value, so a refused input is
 * seen to leave it untouched.
 */
#include "dialogs/EthernetChecks.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace {

TEST(EthernetChecks, AddressNeedsFourOctetsAndANonZeroFirst)
{
    const struct
    {
        QStringList octets;
        bool bValid;
        const char* pszStored;
    } cases[] = {
        {{"192", "168", "0", "20"}, true, "192.168.0.20"},
        {{"255", "255", "255", "255"}, true, "255.255.255.255"},
        {{"1", "0", "0", "0"}, true, "1.0.0.0"},
        {{"0", "1", "2", "3"}, false, nullptr},
        {{"10", "", "0", "1"}, false, nullptr},
        {{"10", "0", "0", "256"}, false, nullptr},
        {{"10", "0", "0"}, false, nullptr},
        {{"10", "0", "0", "x"}, false, nullptr},
    };
    for (const auto& c : cases) {
        std::uint32_t dwAddress = 0xDEADBEEF;
        EXPECT_EQ(ReadEthernetAddress(c.octets, dwAddress), c.bValid) << c.octets.join('.').toStdString();
        if (c.bValid) {
            // inet_ntoa reads the value in network byte order, so a match shows the first octet is
            // stored first.
            in_addr addr{dwAddress};
            EXPECT_STREQ(inet_ntoa(addr), c.pszStored);
        } else {
            EXPECT_EQ(dwAddress, 0xDEADBEEF);
        }
    }
}

TEST(EthernetChecks, PortFromTheLowestTo49151AsTyped)
{
    const struct
    {
        const char* pszPort;
        unsigned nLowest;
        // The lowest port varies per case while 49151 stays the top: "1023" is refused only when
        // the lowest is 1024, and "49152" is refused under both.
        int nPort; // -1 refused
    } cases[] = {{"1", 1, 1},          {"49151", 1, 49151},    {"80", 1, 80},         {"", 1, -1},
                 {"0", 1, -1},         {"49152", 1, -1},       {"70000", 1, -1},      {"8o", 1, -1},
                 {"1023", 1024, -1},   {"1024", 1024, 1024},   {"49151", 1024, 49151}, {"49152", 1024, -1},
                 {"80", 1024, -1}};
    for (const auto& c : cases) {
        std::uint16_t wPort = 7;
        EXPECT_EQ(ReadEthernetPort(QString::fromLatin1(c.pszPort), wPort, c.nLowest), c.nPort >= 0) << c.pszPort;
        EXPECT_EQ(wPort, c.nPort >= 0 ? c.nPort : 7) << c.pszPort;
    }
}

} // namespace
