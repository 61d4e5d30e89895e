// Pages against a simulated thermostat that does not answer one line of a
// read made of several lines: the page shows what the other lines gave,
// keeps the failing line's fields as they were, and names under its title
// what it could not read until a whole read comes. And a setpoint-limit write
// whose first line is refused sends the others and is told as a failure.
#include "ippages/settings/PovYilPageFixture.h"

#include <functional>

#include "ippages/plans/CRightViewPOVYILRemote.h"
#include "ippages/settings/CLEDArt.h"
#include "ippages/settings/CRightViewPOVYILConfigBasic.h"
#include "ippages/settings/CRightViewPOVYILNetwork.h"
#include "ippages/settings/CRightViewPOVYILStatus.h"
#include "platform/CIPAddressCtrl.h"

namespace {

using Base = CRightViewPOVYIL;
using Config = CRightViewPOVYILConfigBasic;
using Net = CRightViewPOVYILNetwork;
using Remote = CRightViewPOVYILRemote;
using Status = CRightViewPOVYILStatus;

class PartialReadsTest : public ptest::PovYilPageFixture
{
public:
    // For the cases' checks.
    using PovYilPageFixture::Text;
    QString Address(int nID) { return static_cast<plat::CIPAddressCtrl*>(Item(nID))->GetText(); }
    QColor Lamp(int nID) { return static_cast<CLEDArt*>(Item(nID))->GetColor(); }
    // The note under the title, empty while it is hidden.
    QString Note() { return Item(Base::IDC_UNREAD)->isVisibleTo(View()) ? Text(Base::IDC_UNREAD) : QString(); }
    void Refuse(const char* pszMnemonic)
    {
        Sim([&](sim::PovYilThermostat& t) {
            t.ClearFaults();
            t.Inject(pszMnemonic, sim::PovYilFault::MakeWord("ERROR"), -1);
        });
    }
};

template <int N>
int ReadOf(CPovYilAgent& agent, uint32_t dwID)
{
    return agent.Read<N>(dwID);
}

// A page shown while its thermostat refuses one line and has changed the
// values of the others since they were last read.
struct Case
{
    const char* pszWhat;
    uint32_t dwPage;        // the page shown
    const char* pszRefused; // the line the thermostat refuses
    const char* pszValues;  // the thermostat's new values, "register=value;..."
    int (*read)(CPovYilAgent&, uint32_t);
    QStringList lines;      // the lines of that read, in order
    QString strNote;
    std::function<void(PartialReadsTest&)> check;
};

} // namespace

TEST_F(PartialReadsTest, APageShowsWhatWasReadAndNamesWhatWasNot)
{
    using T = PartialReadsTest;
    const Case cases[] = {
        // Never read before: the MAC address stays empty.
        {"network, MAC refused", ET_POVYIL_NETWORK, "RMMI", "net.mac=00:00:00:00:00:01", &ReadOf<CMD_RMNS>,
         {u"RMNS1"_qs, u"RMRS1"_qs, u"RMND1"_qs, u"RMMI1"_qs}, u"Unable to read: MAC Address"_qs,
         [](T& t) {
             EXPECT_EQ(t.Text(Net::IDC_MAC), u"");
             EXPECT_EQ(t.Text(Net::IDC_HTTP_PORT), u"80");
             EXPECT_EQ(t.Text(Net::IDC_API_PORT), u"10001");
             EXPECT_EQ(t.Address(Net::IDC_IP), u"192.168.1.50");
             EXPECT_EQ(t.Address(Net::IDC_DNS2), u"192.168.1.2");
         }},
        // Read whole by then: the addresses stay as they were shown.
        {"network, addresses refused", ET_POVYIL_NETWORK, "RMRS", "port.http=8080;net.ip=10.0.0.9",
         &ReadOf<CMD_RMNS>, {u"RMNS1"_qs, u"RMRS1"_qs, u"RMND1"_qs, u"RMMI1"_qs}, u"Unable to read: IP Addresses"_qs,
         [](T& t) {
             EXPECT_EQ(t.Text(Net::IDC_MAC), u"00:00:00:00:00:01");
             EXPECT_EQ(t.Text(Net::IDC_HTTP_PORT), u"8080");
             EXPECT_EQ(t.Address(Net::IDC_IP), u"192.168.1.50");
         }},
        {"limits, cooling maximum refused", ET_POVYIL_CONFIG_BASIC, "RCH",
         "cool.low=61;cool.high=89;heat.low=46;heat.high=84", &ReadOf<CMD_RCL>,
         {u"RCL1"_qs, u"RCH1"_qs, u"RHL1"_qs, u"RHH1"_qs}, u"Unable to read: Cooling Max"_qs,
         [](T& t) {
             EXPECT_EQ(t.Text(Config::IDC_COOL_MIN), u"61");
             EXPECT_EQ(t.Text(Config::IDC_COOL_MAX), u"90");
             EXPECT_EQ(t.Text(Config::IDC_HEAT_MIN), u"46");
             EXPECT_EQ(t.Text(Config::IDC_HEAT_MAX), u"84");
         }},
        {"LED names, yellow refused", ET_POVYIL_CONFIG_BASIC, "RMTY", "led.green1=Air;led.yellow1=Coil",
         &ReadOf<CMD_RMTG>, {u"RMTG1"_qs, u"RMTY1"_qs}, u"Unable to read: Yellow LED"_qs,
         [](T& t) {
             EXPECT_EQ(t.Text(Config::IDC_LED_GREEN_NAME), u"Air");
             EXPECT_EQ(t.Text(Config::IDC_LED_YELLOW_NAME), u"Service");
         }},
        {"sensor names, humidity refused", ET_POVYIL_REMOTE, "RRHN", "remote.indoor=Hall;remote.humidity=Attic",
         &ReadOf<CMD_RRIN>, {u"RRIN1"_qs, u"RRON1"_qs, u"RRHN1"_qs, u"RRSN1"_qs, u"RRRN1"_qs, u"RRXN1"_qs},
         u"Unable to read: Sensor 3 name"_qs,
         [](T& t) {
             EXPECT_EQ(t.Text(Remote::IDC_INDOOR), u"Hall");
             EXPECT_EQ(t.Text(Remote::IDC_HUMIDITY), u"Duct");
             EXPECT_EQ(t.Text(Remote::IDC_AUX3), u"Aux 3");
         }},
        {"LEDs, yellow refused", ET_POVYIL, "RLY", "led.red=ON;led.yellow=OFF", &ReadOf<CMD_RLR>,
         {u"RLR1"_qs, u"RLY1"_qs, u"RLG1"_qs}, u"Unable to read: Yellow LED"_qs,
         [](T& t) {
             EXPECT_EQ(t.Lamp(Status::IDC_LED_RED), QColor(226, 32, 32));
             EXPECT_EQ(t.Lamp(Status::IDC_LED_YELLOW), QColor(240, 240, 0));
             EXPECT_EQ(t.Lamp(Status::IDC_LED_GREEN), QColor(32, 226, 32));
         }},
    };
    Sim([](sim::PovYilThermostat& t) {
        t.Set("led.yellow", "ON");
        t.Set("remote.humidity", "Duct");
    });
    GoOnline();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Select(Page(ET_POVYIL_DIP_SWITCHES));
        Settle();
        Refuse(c.pszRefused);
        Sim([&](sim::PovYilThermostat& t) {
            for (const QString& kv : QString::fromUtf8(c.pszValues).split(u';'))
                t.Set(kv.section(u'=', 0, 0).toStdString(), kv.section(u'=', 1).toStdString());
        });
        // The page's own reads, then the read once more: the same each time.
        const uint32_t dwPage = c.dwPage == ET_POVYIL ? m_dwStat : Page(c.dwPage);
        Select(dwPage);
        Settle();
        ClearLines();
        c.read(Agent(), dwPage);
        Settle();
        EXPECT_EQ(Lines(), c.lines);
        c.check(*this);
        EXPECT_EQ(Note(), c.strNote);

        // Read whole, the note goes.
        Sim([](sim::PovYilThermostat& t) { t.ClearFaults(); });
        c.read(Agent(), dwPage);
        Settle();
        EXPECT_EQ(Note(), u"");
    }
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());
}

// The first limit refused: the other three still go, and the page tells that
// the limits were not written.
TEST_F(PartialReadsTest, ALimitRefusedIsToldAndTheOthersStillGo)
{
    ASSERT_NE(ShowOnline<Config>(ET_POVYIL_CONFIG_BASIC), nullptr);
    Refuse("WCL");
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    test::Step(View(), Config::IDC_COOL_MAX_SPIN, +1);
    EXPECT_EQ(Press(Config::IDC_UPDATE_RANGES), (QStringList{u"WCL1D60"_qs, u"WCH1D91"_qs, u"WHL1D45"_qs, u"WHH1D85"_qs}));
    EXPECT_EQ(test::MessageTexts(), (QStringList{u"Unable to write setpoint ranges."_qs}));
    Sim([](sim::PovYilThermostat& t) {
        EXPECT_EQ(t.Get("cool.high"), "91");
        EXPECT_EQ(t.Get("heat.high"), "85");
    });
}
