// What the user changed on a page and has not applied stays as they left it
// while replies come in, the page is refreshed and the thermostat table
// polls; the controls they did not touch follow the thermostat. One case per
// page that fills its controls from the thermostat's replies.
#include "ippages/settings/PovYilPageFixture.h"

#include <functional>
#include <span>

#include "ippages/plans/CRightViewPOVYILEmail.h"
#include "ippages/plans/CRightViewPOVYILEvent.h"
#include "ippages/plans/CRightViewPOVYILEventChild.h"
#include "ippages/plans/CRightViewPOVYILRemote.h"
#include "ippages/plans/CRightViewPOVYILVacation.h"
#include "ippages/plans/PlanEventFields.h"
#include "ippages/settings/CRightViewPOVYILConfigBasic.h"
#include "ippages/settings/CRightViewPOVYILDateTime.h"
#include "ippages/settings/CRightViewPOVYILNetwork.h"
#include "ippages/settings/CRightViewPOVYILStatus.h"

namespace {

using Config = CRightViewPOVYILConfigBasic;
using DateTime = CRightViewPOVYILDateTime;
using Email = CRightViewPOVYILEmail;
using Events = CRightViewPOVYILEvent;
using Network = CRightViewPOVYILNetwork;
using Remote = CRightViewPOVYILRemote;
using Status = CRightViewPOVYILStatus;

struct SEditCase;

class PageEditsTest : public ptest::PovYilPageFixture
{
public:
    using PovYilPageFixture::Settle;
    using PovYilPageFixture::Text;
    using PovYilPageFixture::View;
    using PovYilPageFixture::ViewAs;

    // The page of the thermostat, or the thermostat itself for type 0.
    void ShowPage(uint32_t dwType)
    {
        Select(dwType == 0 ? m_dwStat : Page(dwType));
        Settle();
    }
    QString ShownEditorText(int nID)
    {
        auto* pEvents = ViewAs<Events>();
        return pEvents ? pEvents->GetEditor()->GetDlgItemText(nID) : QString();
    }
    template <int Cmd> void Reread(uint32_t dwType) { Agent().Read<Cmd>(dwType == 0 ? m_dwStat : Page(dwType)); }
    // Each case: shown, changed by the user, then a reply, a refresh and a poll.
    void Run(std::span<const SEditCase> cases);
};

struct SEditCase
{
    const char* pszPage;
    uint32_t dwType;                                // the page's element; 0 the thermostat
    std::function<void(sim::PovYilThermostat&)> setUp;
    std::function<bool(PageEditsTest&)> edit;       // what the user does
    std::function<QString(PageEditsTest&)> edited;  // what the changed control shows
    QString strEdited;
    std::function<void(sim::PovYilThermostat&)> change; // meanwhile, at the thermostat
    std::function<void(PageEditsTest&)> reread;     // a reply that fills the page
    std::function<QString(PageEditsTest&)> other;   // a control the user left alone
    QString strOther;
};

QString CheckState(PageEditsTest& t, int nID)
{
    return t.View()->IsDlgButtonChecked(nID) == plat::BST_CHECKED ? u"checked"_qs : u"clear"_qs;
}

// The parts of a case: what a control shows, what the user types, a register
// the thermostat changes, nothing to do.
std::function<QString(PageEditsTest&)> TextOf(int nID)
{
    return [nID](PageEditsTest& t) { return t.Text(nID); };
}
std::function<bool(PageEditsTest&)> TypeInto(int nID, const char16_t* psz)
{
    return [nID, psz](PageEditsTest& t) { return test::Type(t.View(), nID, QString::fromUtf16(psz)); };
}
std::function<void(sim::PovYilThermostat&)> SetReg(const char* pszReg, const char* pszValue)
{
    return [pszReg, pszValue](sim::PovYilThermostat& s) { s.Set(pszReg, pszValue); };
}
const std::function<void(sim::PovYilThermostat&)> kNothing = [](sim::PovYilThermostat&) {};

} // namespace

void PageEditsTest::Run(std::span<const SEditCase> cases)
{
    GoOnline();
    for (const SEditCase& c : cases) {
        SCOPED_TRACE(c.pszPage);
        Sim(c.setUp);
        ShowPage(c.dwType);
        ASSERT_TRUE(c.edit(*this));
        ASSERT_EQ(c.edited(*this), c.strEdited);

        // The thermostat answers a read of the page with values of its own.
        Sim(c.change);
        c.reread(*this);
        Settle();
        EXPECT_EQ(c.edited(*this), c.strEdited);
        EXPECT_EQ(c.other(*this), c.strOther);
        // Everything shown is refreshed (a name changed elsewhere does that).
        Frame()->RefreshAll();
        EXPECT_EQ(c.edited(*this), c.strEdited);
        // The thermostat table polls the thermostat.
        Agent().Read<CMD_RDS>(m_dwStat);
        Settle();
        EXPECT_EQ(c.edited(*this), c.strEdited);
        // The thermostat comes back after a dropped connection: the table
        // reads its settings again and reloads the shown page.
        Stat().lstStatus.clear();
        Agent().Read<CMD_RDS>(m_dwStat);
        ASSERT_TRUE(test::PumpUntil([&] { return !Stat().lstStatus.empty(); }));
        Settle();
        EXPECT_EQ(c.edited(*this), c.strEdited);

        // Shown afresh, the page shows the thermostat's values again.
        Select(Doc()->GetParentID(m_dwStat));
        Settle();
        ShowPage(c.dwType);
        EXPECT_NE(c.edited(*this), c.strEdited);
    }
}

TEST_F(PageEditsTest, RepliesRefreshesAndPollsKeepWhatTheUserChanged)
{
    using T = PageEditsTest;
    using sim::PovYilThermostat;

    const SEditCase cases[] = {
        {"basic configuration", ET_POVYIL_CONFIG_BASIC, kNothing, TypeInto(Config::IDC_LED_GREEN_NAME, u"Hall"),
         TextOf(Config::IDC_LED_GREEN_NAME), u"Hall"_qs, SetReg("led.yellow1", "Porch"),
         [](T& t) { t.Reread<CMD_RMTG>(ET_POVYIL_CONFIG_BASIC); }, TextOf(Config::IDC_LED_YELLOW_NAME), u"Porch"_qs},
        {"remote sensor names", ET_POVYIL_REMOTE, kNothing, TypeInto(Remote::IDC_INDOOR, u"Den"), TextOf(Remote::IDC_INDOOR),
         u"Den"_qs, SetReg("remote.aux1", "Attic"), [](T& t) { t.Reread<CMD_RRIN>(ET_POVYIL_REMOTE); },
         TextOf(Remote::IDC_AUX1), u"Attic"_qs},
        {"date and time", ET_POVYIL_DATE_TIME, SetReg("ts.ntp", "OFF"), TypeInto(DateTime::IDC_YEAR, u"2089"),
         TextOf(DateTime::IDC_YEAR), u"2089"_qs, SetReg("timedisplay", "24HR"),
         [](T& t) { t.Reread<CMD_RMTD>(ET_POVYIL_DATE_TIME); },
         [](T& t) { return CheckState(t, DateTime::IDC_NTP_24); }, u"checked"_qs},
        {"network", ET_POVYIL_NETWORK, kNothing, TypeInto(Network::IDC_HTTP_PORT, u"8080"), TextOf(Network::IDC_HTTP_PORT),
         u"8080"_qs, SetReg("port.api", "10005"), [](T& t) { t.Reread<CMD_RMNS>(ET_POVYIL_NETWORK); },
         TextOf(Network::IDC_API_PORT), u"10005"_qs},
        // High indoor temperature: threshold and recipient.
        {"alerts", ET_POVYIL_ALERTS, kNothing, TypeInto(2452, u"80"), TextOf(2452), u"80"_qs, SetReg("alert.HI.rcp", "USER"),
         [](T& t) { t.Reread<CMD_RAHI>(ET_POVYIL_ALERTS); }, TextOf(2360), u"User"_qs},
        // High and low indoor temperature delays.
        {"alert delays", ET_POVYIL_ALERT_DELAYS, kNothing, TypeInto(3209, u"45"), TextOf(3209), u"45"_qs,
         SetReg("alert.LI.delay", "25"),
         [](T& t) {
             t.Reread<CMD_RAHID>(ET_POVYIL_ALERT_DELAYS);
             t.Reread<CMD_RALID>(ET_POVYIL_ALERT_DELAYS);
         },
         TextOf(3212), u"25"_qs},
        {"e-mail", ET_POVYIL_EMAIL, kNothing, TypeInto(Email::IDC_USER, u"ops"), TextOf(Email::IDC_USER), u"ops"_qs,
         SetReg("smtp.server", "smtp.example.org"), [](T& t) { t.Reread<CMD_RMES>(ET_POVYIL_EMAIL); },
         TextOf(Email::IDC_SERVER), u"smtp.example.org"_qs},
        {"vacation", ET_POVYIL_VACATION, kNothing, [](T& t) { return test::Step(t.View(), plan::IDC_COOL_SPIN, -1); },
         TextOf(plan::IDC_COOL), u"84"_qs,
         [](PovYilThermostat& s) {
             s.Set("vac.cool", "80");
             s.Set("vac.fan", "ON");
         },
         [](T& t) { t.Reread<CMD_RMVP>(ET_POVYIL_VACATION); }, TextOf(plan::IDC_FAN), u"On"_qs},
        {"status", 0, kNothing, [](T& t) { return test::Choose(t.View(), Status::IDC_MODE, 2); }, TextOf(Status::IDC_MODE),
         u"Heat"_qs, SetReg("cool", "80"), [](T& t) { t.Reread<CMD_RAS>(0); }, TextOf(Status::IDC_COOL), u"80"_qs},
    };

    Run(cases);
}

TEST_F(PageEditsTest, TheEventsPageKeepsWhatTheUserChanged)
{
    using T = PageEditsTest;
    // Models with an E in their name keep events instead of a vacation.
    Sim(SetReg("model", "POV32EIP"));
    const SEditCase cases[] = {
        // Special event 1: its name, and the duration its editor shows.
        {"events", ET_POVYIL_EVENT, kNothing,
         [](T& t) {
             if (!test::Choose(t.View(), Events::IDC_LIST, 1))
                 return false;
             t.Settle();
             return test::Type(t.View(), Events::IDC_NAME, u"Audit"_qs);
         },
         TextOf(Events::IDC_NAME), u"Audit"_qs, SetReg("spec.duration@01", "3:00"),
         [](T& t) { t.ViewAs<Events>()->ReadSpecialEvent(1); },
         [](T& t) { return t.ShownEditorText(plan::IDC_DURATION_HOURS); }, u"3"_qs},
    };
    Run(cases);
}
