// The weather page against the simulated thermostat and a weather host on
// loopback: the site's code and country asked for as they stand, encoded;
// the answer shown and kept; each icon fetched once; answers the page no
// longer waits for, and answers too long, left alone.
#include "ippages/settings/PovYilPageFixture.h"

#include "common/QtPrinters.h"
#include "common/UiActions.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QUrlQuery>
#include <atomic>
#include <mutex>

#include "ippages/plans/CRightViewPOVYILWeather.h"
#include "ippages/plans/WeatherReply.h"
#include "model/SPovYilWeatherData.h"
#include "platform/CJovSettings.h"
#include "platform/CWebBrowser.h"
#include "platform/Message.h"
#include "platform/ModalDialog.h"
#include "sim/HttpSimServer.h"

namespace {

using Weather = CRightViewPOVYILWeather;

// Reads a sample answer from the test data folder; if it cannot be opened, a non-fatal failure is
// recorded and an empty body is returned.
std::string Sample(const char* pszName)
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA_DIR "/weather/") + QString::fromLatin1(pszName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << pszName;
    return file.readAll().toStdString();
}

// A square PNG of one colour, as bytes; the icon checks read a pixel back to tell which image
// landed.
std::string Png(int nSize, QColor colour)
{
    QImage image(nSize, nSize, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Fixture with a loopback web host whose handler serves the conditions, two icons and 404 for
// anything else; the handler runs on the server's threads, so what it shares with the test is
// locked or atomic.
class WeatherPageTest : public ptest::PovYilPageFixture
{
protected:
    void SetUp() override
    {
        ptest::PovYilPageFixture::SetUp();
        // The conditions body is set before the handler is installed, so the first request already
        // finds an answer.
        m_conditions = Sample("full.xml");
        http.SetHandler([this](const sim::HttpSimRequest& r) {
            if (r.Path() == "/weather_provider.php") {
                sim::HttpSimResponse response = sim::HttpSimResponse::Text(200, Conditions(), "text/xml");
                // exchange(0) both tests and clears the flag, so only one conditions answer is
                // made slow even if two requests arrive together.
                if (m_nSlowFirst.exchange(0) != 0) {
                    response.strBody = m_slowBody;
                    // The slow body goes out 16 bytes at a time, 40 ms apart.
                    response.nPieceSize = 16;
                    response.nPieceDelayMs = 40;
                }
                return response;
            }
            if (r.Path() == "/forecast/cloudy.png") {
                sim::HttpSimResponse response = sim::HttpSimResponse::Text(200, Png(32, Qt::gray), "image/png");
                if (m_bTrickleCloudy) {
                    // The cloudy icon then goes out one byte every 300 ms.
                    response.nPieceSize = 1;
                    response.nPieceDelayMs = 300;
                }
                return response;
            }
            if (r.Path() == "/forecast/sun.png")
                return sim::HttpSimResponse::Text(200, m_sun, "image/png");
            return sim::HttpSimResponse::Text(404, "no such file");
        });
        // Read by the handler when the icon is asked for, so a test may replace it before showing
        // the page.
        m_sun = Png(32, Qt::yellow);
        // Points the page at this server's port on loopback.
        settings::WeatherHost.Write(QStringLiteral("http://127.0.0.1:%1/").arg(http.Port()));
    }
    void TearDown() override
    {
        // Host and deadline are cleared so no later test inherits them.
        settings::WeatherHost.Write(QString());
        settings::DocumentDeadline.Remove();
        ptest::PovYilPageFixture::TearDown();
    }
    std::string Conditions()
    {
        std::lock_guard lock(m_mutex);
        return m_conditions;
    }
    void SetConditions(std::string body)
    {
        std::lock_guard lock(m_mutex);
        m_conditions = std::move(body);
    }
    Weather* ShowWeather() { return ShowOnline<Weather>(ET_POVYIL_WEATHER); }
    // Waits until the page asked for everything it wanted.
    void Fetched(std::size_t nRequests)
    {
        // The page asks for the icons on this thread: pump while waiting.
        ASSERT_TRUE(test::PumpUntil([&] { return http.Requests().size() >= nRequests; }));
        // The icons are also waited for on the page's side, and the short pump after lets the last
        // updates reach the controls.
        ASSERT_TRUE(test::PumpUntil([&] { return ViewAs<Weather>()->PendingIcons().empty(); }));
        test::PumpFor(50);
    }
    std::vector<std::string> Targets()
    {
        std::vector<std::string> targets;
        for (const sim::HttpSimRequest& r : http.Requests())
            targets.push_back(r.strTarget);
        return targets;
    }
    Elements::SPovYilWeatherData* Record() { return Doc()->GetPovYilWeatherData(Page(ET_POVYIL_WEATHER)); }

    std::mutex m_mutex;
    std::string m_conditions;
    std::string m_sun;
    // Nonzero makes the next conditions answer slow, sent with m_slowBody as its body.
    std::atomic<int> m_nSlowFirst{0};
    std::atomic<bool> m_bTrickleCloudy{false};
    std::string m_slowBody;
    // Last, so its threads stop before what its handler reads goes.
    sim::HttpSimServer http;
};

} // namespace

TEST_F(WeatherPageTest, ShowsTheConditionsAndFetchesEachIconOnce)
{
    ASSERT_NE(ShowWeather(), nullptr);
    // The site's code and country come from the thermostat first.
    EXPECT_EQ(Lines(), (QStringList{u"RMTST1"_qs}));
    // Three requests: the conditions, then one per distinct icon.
    Fetched(3);
    const std::vector<std::string> targets = Targets();
    ASSERT_EQ(targets.size(), 3u);
    // A target holds only path and query, so a scheme and host are prefixed to let QUrl parse it.
    const QUrl url(QString::fromStdString("http://h" + targets[0]));
    EXPECT_EQ(url.path(), u"/weather_provider.php");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(u"zcode"_qs), u"62701");
    EXPECT_EQ(query.queryItemValue(u"country"_qs), u"US");
    EXPECT_EQ(query.queryItemValue(u"units"_qs), u"0");
    const int nRandom = query.queryItemValue(u"r"_qs).toInt();
    // The r parameter varies per request and stays within 0 to 65534.
    EXPECT_TRUE(nRandom >= 0 && nRandom <= 65534);
    // Two days share the cloudy picture: one download for both.
    EXPECT_EQ(targets[1], "/forecast/cloudy.png?size=64");
    EXPECT_EQ(targets[2], "/forecast/sun.png");

    EXPECT_EQ(Text(Weather::IDC_LAST_UPDATE), u"Sunday, December 13 at 9:45am CST");
    EXPECT_EQ(Text(Weather::IDC_TEMP), u"41.5\u00B0F");
    EXPECT_EQ(Text(Weather::IDC_HUMIDITY), u"64%");
    EXPECT_EQ(Text(Weather::IDC_WIND), u"9 mph NW");
    EXPECT_EQ(Text(Weather::IDC_FEELS_LIKE), u"37\u00B0F");
    EXPECT_EQ(Text(Weather::kDays[0].idDay), u"Sunday");
    EXPECT_EQ(Text(Weather::kDays[0].idLow), u"30\u00B0F");
    EXPECT_EQ(Text(Weather::kDays[6].idHigh), u"--");   // day 7 lacks its low
    // The record holds the temperature as a whole number: 41.5 is kept as 41.
    EXPECT_EQ(Record()->nOutdoorTemperature, 41);
    EXPECT_EQ(Record()->nOutdoorHumidity, 64);
    Weather* pPage = ViewAs<Weather>();
    EXPECT_EQ(pPage->Icon(0)->GetImage().pixelColor(1, 1), QColor(Qt::gray));
    EXPECT_EQ(pPage->Icon(1)->GetImage().pixelColor(1, 1), QColor(Qt::gray));
    EXPECT_EQ(pPage->Icon(2)->GetImage().pixelColor(1, 1), QColor(Qt::yellow));
    // The fourth day's icon stays empty.
    EXPECT_TRUE(pPage->Icon(3)->GetImage().isNull());

    // Shown again: the code is known now, the conditions are asked for at once.
    Select(m_dwStat);
    Settle();
    ClearLines();
    http.ClearRequests();
    Select(Page(ET_POVYIL_WEATHER));
    Settle();
    // Shown a second time, the page sends nothing to the thermostat: the site's code is already
    // known.
    EXPECT_TRUE(SentSoFar().isEmpty());
    Fetched(3);
    EXPECT_EQ(Text(Weather::IDC_TEMP), u"41.5\u00B0F");
}

TEST_F(WeatherPageTest, CodesAreEncodedAndCelsiusAsksForMetricUnits)
{
    Sim([](sim::PovYilThermostat& t) {
        t.Set("scale", "Celsius");
        t.Set("site.zip", "K1A 0B1&x=1");
        t.Set("site.country", "CA");
    });
    ASSERT_NE(ShowWeather(), nullptr);
    Fetched(3);
    const std::string target = Targets().at(0);
    // The space, ampersand and equals sign in the code are percent-encoded, and the Celsius scale
    // sends units=1.
    EXPECT_NE(target.find("zcode=K1A%200B1%26x%3D1&units=1&country=CA"), std::string::npos) << target;
    // The record keeps the code unencoded.
    EXPECT_EQ(Record()->strZipCode, u"K1A 0B1&x=1");
}

TEST_F(WeatherPageTest, AnswersWithoutConditionsChangeNothing)
{
    struct Case
    {
        const char* pszSample;
        const char* pszLastUpdate;
    };
    // An answer saying it is not valid shows No data available; a broken answer or one with
    // another root leaves the dashes.
    const Case cases[] = {{"not-valid.xml", "No data available"}, {"broken.xml", "--"}, {"other-root.xml", "--"}};
    for (const Case& c : cases) {
        SetConditions(Sample(c.pszSample));
        // Leaving the page first means showing it again makes a new request with the new body.
        Select(m_dwStat);
        Settle();
        http.ClearRequests();
        ASSERT_NE(ShowWeather(), nullptr);
        ASSERT_TRUE(test::PumpUntil([&] { return !http.Requests().empty(); }));
        ASSERT_TRUE(test::PumpUntil([&] { return Text(Weather::IDC_LAST_UPDATE) == QString::fromLatin1(c.pszLastUpdate); }))
            << c.pszSample;
        // Nothing marks the end of an answer that changes nothing: a window.
        test::PumpFor(100);
        // An icon asked for within it is logged once it came.
        ASSERT_TRUE(test::PumpUntil([&] { return ViewAs<Weather>()->PendingIcons().empty(); }));
        EXPECT_EQ(Text(Weather::IDC_TEMP), u"--") << c.pszSample;
        // Only the conditions were asked for: an answer without conditions brings no icon
        // downloads.
        EXPECT_EQ(http.Requests().size(), 1u) << c.pszSample;
        EXPECT_EQ(Record()->nOutdoorTemperature, Elements::SPovYilWeatherData::UNKNOWN) << c.pszSample;
    }
}

TEST_F(WeatherPageTest, AnAbandonedRequestsAnswerIsIgnored)
{
    ASSERT_NE(ShowWeather(), nullptr);
    Fetched(3);
    Weather* pPage = ViewAs<Weather>();
    // The next answer comes slowly and says 99 degrees; a newer request overtakes it.
    std::string slow = Conditions();
    // The ten characters replaced are exactly the opening tag and 41.5, so the body keeps its
    // length.
    slow.replace(slow.find("<temp>41.5"), 10, "<temp>99.0");
    m_slowBody = slow;
    m_nSlowFirst = 1;
    http.ClearRequests();
    // The slow request must reach the server before the second one is made, so the second
    // overtakes it.
    pPage->RequestConditions();
    ASSERT_TRUE(test::PumpUntil([&] { return !http.Requests().empty(); }));
    pPage->RequestConditions();
    Fetched(2);
    // Time for the slow answer to arrive in full; it still must not change the temperature shown.
    test::PumpFor(400);
    EXPECT_EQ(Text(Weather::IDC_TEMP), u"41.5\u00B0F");
    // A completion that names no transfer now running is not read.
    SetConditions(Sample("not-valid.xml"));
    // Completion messages naming no running transfer, 0 for the conditions and 12345 for an icon,
    // leave the display as it was, even though the host would now answer not valid.
    plat::SendMessage(pPage->GetSafeHwnd(), WMU_WEATHER_CONDITIONS, 0, 0);
    plat::SendMessage(pPage->GetSafeHwnd(), WMU_WEATHER_ICON, 12345, 0);
    EXPECT_EQ(Text(Weather::IDC_LAST_UPDATE), u"Sunday, December 13 at 9:45am CST");
}

TEST_F(WeatherPageTest, AnIconTooLargeIsNotTaken)
{
    // One byte over the limit; the body is not an image at all.
    m_sun = std::string(weather::kMaxIconBytes + 1, 'x');
    ASSERT_NE(ShowWeather(), nullptr);
    Fetched(3);
    EXPECT_TRUE(ViewAs<Weather>()->Icon(2)->GetImage().isNull());
    // The other icons are still taken.
    EXPECT_FALSE(ViewAs<Weather>()->Icon(0)->GetImage().isNull());
}

// An icon that comes a byte at a time never stalls; the document deadline
// gives it up, and the icons after it still come.
TEST_F(WeatherPageTest, AnIconThatTricklesIsGivenUpAtTheDeadline)
{
    // The cloudy icon trickles one byte every 300 ms, far slower than this deadline allows.
    settings::DocumentDeadline.Write(1000);
    m_bTrickleCloudy = true;
    ASSERT_NE(ShowWeather(), nullptr);
    Fetched(3);
    Weather* pPage = ViewAs<Weather>();
    EXPECT_TRUE(pPage->Icon(0)->GetImage().isNull());
    // Both days that share the cloudy icon stay empty, while the sun that comes after it arrives.
    EXPECT_TRUE(pPage->Icon(1)->GetImage().isNull());
    EXPECT_EQ(pPage->Icon(2)->GetImage().pixelColor(1, 1), QColor(Qt::yellow));
    EXPECT_EQ(Text(Weather::IDC_TEMP), u"41.5\u00B0F");
}

TEST_F(WeatherPageTest, WithoutAWeatherHostThePageSaysSo)
{
    settings::WeatherHost.Write(QString());
    ASSERT_NE(ShowWeather(), nullptr);
    EXPECT_EQ(Text(Weather::IDC_LAST_UPDATE), u"No weather service is configured.");
    test::PumpFor(100);
    // With no host, no request reaches the server at all.
    EXPECT_TRUE(http.Requests().empty());
    // An address that is neither https nor loopback is not used either.
    settings::WeatherHost.Write(u"http://weather.example.test/"_qs);
    // A plain http address that is not loopback is refused, and the page says why.
    ViewAs<Weather>()->RequestConditions();
    EXPECT_EQ(Text(Weather::IDC_LAST_UPDATE),
              u"The weather service address in the settings cannot be used: it must be an https address.");
}

TEST_F(WeatherPageTest, HelpShowsTheWeatherHelp)
{
    settings::HelpSiteUrl.Write(u"https://help.example.test/"_qs);
    Weather* pPage = ShowWeather();
    ASSERT_NE(pPage, nullptr);
    pPage->UpdateDialogControls();
    // The help dialog is closed with Cancel.
    plat::script::PushModalResult(plat::IDCANCEL);
    const bool bClicked = test::Click(pPage, CRightViewPOVYIL::IDC_HELP);
    // The setting is cleared before the asserts, so an early return from a failed assert does not
    // leave it set.
    settings::HelpSiteUrl.Write(QString());
    ASSERT_TRUE(bClicked);
    ASSERT_EQ(plat::script::ModalDialogs().size(), 1);
    EXPECT_EQ(plat::script::ModalDialogs()[0].strTitle, u"Weather Help");
    ASSERT_EQ(plat::script::BrowserNavigations().size(), 1);
    const QString strUrl = plat::script::BrowserNavigations()[0].strUrl;
    // The help address starts with the configured site and ends with the weather page.
    EXPECT_TRUE(strUrl.startsWith(u"https://help.example.test/") && strUrl.endsWith(u"/weather.htm"))
        << strUrl.toStdString();
}
