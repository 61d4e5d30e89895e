// Service addresses from the settings: https, or plain http to loopback only.
#include <gtest/gtest.h>

#include "platform/ServiceUrl.h"

using plat::ServiceUrlResult;

TEST(ServiceUrl, SettingsReadAsHostPortSchemeAndBasePath)
{
    // Each row gives the setting text, the expected result and the fields expected in url
    // afterwards. Rows that fail expect an empty host, port 0, bSecure true and an empty base
    // path.
    struct
    {
        const char* pszSetting;
        ServiceUrlResult result;
        const char* pszHost;
        int nPort;
        bool bSecure;
        const char* pszBase;
    } cases[] = {
        {"", ServiceUrlResult::Empty, "", 0, true, ""},
        {"   ", ServiceUrlResult::Empty, "", 0, true, ""},
        {"cloud.example.com", ServiceUrlResult::Ok, "cloud.example.com", 443, true, "/"},
        {" cloud.example.com:8443 ", ServiceUrlResult::Ok, "cloud.example.com", 8443, true, "/"},
        {"HTTPS://cloud.example.com/api", ServiceUrlResult::Ok, "cloud.example.com", 443, true, "/api/"},
        {"http://127.0.0.1:8080/", ServiceUrlResult::Ok, "127.0.0.1", 8080, false, "/"},
        {"http://127.3.4.5", ServiceUrlResult::Ok, "127.3.4.5", 80, false, "/"},
        {"http://[::1]:81/x/", ServiceUrlResult::Ok, "::1", 81, false, "/x/"},
        // Plain http anywhere else, a name included, would carry credentials in the clear.
        {"http://cloud.example.com", ServiceUrlResult::Insecure, "", 0, true, ""},
        {"http://localhost:8080", ServiceUrlResult::Insecure, "", 0, true, ""},
        {"http://192.0.2.1", ServiceUrlResult::Insecure, "", 0, true, ""},
        {"ftp://127.0.0.1/", ServiceUrlResult::Invalid, "", 0, true, ""},
        {"https://user:pw@cloud.example.com", ServiceUrlResult::Invalid, "", 0, true, ""},
        {"https://cloud.example.com/?a=1", ServiceUrlResult::Invalid, "", 0, true, ""},
        {"https://cloud.example.com/#top", ServiceUrlResult::Invalid, "", 0, true, ""},
        {"https://cloud.example.com:0", ServiceUrlResult::Invalid, "", 0, true, ""},
        {"https://cloud.example.com:70000", ServiceUrlResult::Invalid, "", 0, true, ""},
        {"https://", ServiceUrlResult::Invalid, "", 0, true, ""},
    };
    // The rows show trimming, a scheme matched in any case, default ports of 443 for https and 80
    // for http, brackets removed from an IPv6 host, and a trailing slash added to the base path
    // ("/api" becomes "/api/"). Only literal loopback addresses may use http.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszSetting);
        plat::SServiceUrl url;
        // ASSERT ends the whole test at the first wrong result; the trace names the setting that
        // failed.
        ASSERT_EQ(plat::ParseServiceUrl(QString::fromLatin1(c.pszSetting), url), c.result);
        EXPECT_EQ(url.strHost, QString::fromLatin1(c.pszHost));
        EXPECT_EQ(url.nPort, c.nPort);
        EXPECT_EQ(url.bSecure, c.bSecure);
        EXPECT_EQ(url.strBasePath, QString::fromLatin1(c.pszBase));
    }
}
