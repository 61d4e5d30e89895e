// What the user typed on a page and has not applied lives exactly as long as
// it is on the screen. One table: every page that keeps edits, and for each
// what may happen while the edit is shown, with what the edited control
// shows afterwards: still the user's value, the thermostat's value again, or
// the user's value with the refusal told once.
#include "ippages/settings/PovYilPageFixture.h"

#include <QAbstractButton>

#include <cctype>
#include <functional>
#include <string_view>

#include "ippages/plans/CPlanWeek.h"
#include "ippages/plans/CRightViewPOVYILEmail.h"
#include "ippages/plans/CRightViewPOVYILEvent.h"
#include "ippages/plans/CRightViewPOVYILEventChild.h"
#include "ippages/plans/CRightViewPOVYILRelay.h"
#include "ippages/plans/CRightViewPOVYILRelaySchedule.h"
#include "ippages/plans/CRightViewPOVYILRelayScheduleDay.h"
#include "ippages/plans/CRightViewPOVYILRemote.h"
#include "ippages/plans/CRightViewPOVYILSchedule.h"
#include "ippages/plans/CRightViewPOVYILScheduleDay.h"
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
using Relay = CRightViewPOVYILRelay;
using RelayDay = CRightViewPOVYILRelayScheduleDay;
using RelaySchedule = CRightViewPOVYILRelaySchedule;
using Remote = CRightViewPOVYILRemote;
using Schedule = CRightViewPOVYILSchedule;
using ScheduleDay = CRightViewPOVYILScheduleDay;
using Status = CRightViewPOVYILStatus;
using Vacation = CRightViewPOVYILVacation;

class PageEditsTest;

// A page that keeps edits, and one value the user changes on it.
struct SPageCase
{
    const char* pszPage;
    uint32_t dwType;                                     // the page's element; 0 the thermostat
    std::function<void(PageEditsTest&)> setUp = {};      // before the thermostat is reached
    std::function<QWidget*(PageEditsTest&)> form = {};   // where the edited control is (the view by default)
    std::function<bool(PageEditsTest&)> edit;            // what the user does
    int nEdited;                                         // the control that shows it
    QString strEdited;                                   // and what it shows then
    const char* pszReg;                                  // the thermostat's register of that value
    const char* pszHeld;                                 // a value the thermostat may come to hold
    QString strHeld;                                     // as the page shows it
    std::function<void(PageEditsTest&)> reread;          // a read that fills the page
    int nApply;                                          // the button that writes it
    const char* pszRefuse;                               // the command the thermostat refuses
    QString strRefused;                                  // what the page then says
    std::function<QWidget*(PageEditsTest&)> applyForm = {};  // where the button is (the view by default)
    QString strTaken = {};                               // what the page says when the write is taken
};

QString Shown(QWidget* pForm, int nID)
{
    QWidget* pControl = plat::GetDlgItem(pForm, nID);
    if (auto* pButton = qobject_cast<QAbstractButton*>(pControl); pButton && pButton->isCheckable())
        return pButton->isChecked() ? u"checked"_qs : u"clear"_qs;
    return plat::GetDlgItemText(pForm, nID);
}

class PageEditsTest : public ptest::PovYilPageFixture, public ::testing::WithParamInterface<SPageCase>
{
public:
    using PovYilPageFixture::Agent;
    using PovYilPageFixture::Frame;
    using PovYilPageFixture::GoOnline;
    using PovYilPageFixture::Page;
    using PovYilPageFixture::server;
    using PovYilPageFixture::Settle;
    using PovYilPageFixture::Sim;
    using PovYilPageFixture::Stat;
    using PovYilPageFixture::View;
    using PovYilPageFixture::ViewAs;

    const SPageCase& Case() const { return GetParam(); }
    QWidget* Form() { return Case().form ? Case().form(*this) : View(); }
    QString Edited() { return Shown(Form(), Case().nEdited); }
    void ShowPage()
    {
        Select(Case().dwType == 0 ? m_dwStat : Page(Case().dwType));
        Settle();
    }
    template <int Cmd> void Read(uint32_t dwType) { Agent().Read<Cmd>(dwType == 0 ? m_dwStat : Page(dwType)); }
    void Set(const char* pszReg, const char* pszValue)
    {
        Sim([&](sim::PovYilThermostat& t) { t.Set(pszReg, pszValue); });
    }
    // The thermostat table's poll of the thermostat.
    void Poll()
    {
        Agent().Read<CMD_RDS>(m_dwStat);
        Settle();
    }
    // The thermostat comes back after a dropped connection: the table reads
    // its settings again and reloads the shown page.
    void Reconnect()
    {
        Stat().lstStatus.clear();
        Agent().Read<CMD_RDS>(m_dwStat);
        ASSERT_TRUE(test::PumpUntil([&] { return !Stat().lstStatus.empty(); }));
        Settle();
    }
    bool Apply() { return test::Click(Case().applyForm ? Case().applyForm(*this) : View(), Case().nApply); }
};

// What the edited control shows after an event.
enum class After
{
    Kept,       // the user's value
    Told,       // the user's value, and the refusal said once
    Refilled,   // the thermostat's value
};

struct SEvent
{
    const char* pszEvent;
    After after;
    // Runs the event; returns the thermostat's value the page must show
    // when it is refilled.
    std::function<QString(PageEditsTest&, const QString& strHeld)> run;
};

const SEvent kEvents[] = {
    {"a poll", After::Kept,
     [](PageEditsTest& t, const QString& strHeld) {
         t.Poll();
         return strHeld;
     }},
    {"a reply for the page", After::Kept,
     [](PageEditsTest& t, const QString& strHeld) {
         t.Case().reread(t);
         t.Settle();
         return strHeld;
     }},
    {"a reply for another page", After::Kept,
     [](PageEditsTest& t, const QString& strHeld) {
         if (t.Case().dwType == ET_POVYIL_NETWORK)
             t.Read<CMD_RMTG>(ET_POVYIL_CONFIG_BASIC);
         else
             t.Read<CMD_RMNS>(ET_POVYIL_NETWORK);
         t.Settle();
         return strHeld;
     }},
    {"a refresh of all views", After::Kept,
     [](PageEditsTest& t, const QString& strHeld) {
         t.Frame()->RefreshAll();
         return strHeld;
     }},
    {"a name reply", After::Kept,
     [](PageEditsTest& t, const QString& strHeld) {
         t.Set("name", "Lobby East");
         t.Read<CMD_RMTN>(ET_POVYIL_CONFIG_BASIC);
         t.Settle();
         EXPECT_EQ(t.Stat().strName, u"Lobby East");
         return strHeld;
     }},
    {"the thermostat reconnecting", After::Kept,
     [](PageEditsTest& t, const QString& strHeld) {
         t.Reconnect();
         return strHeld;
     }},
    {"a refused write", After::Told,
     [](PageEditsTest& t, const QString& strHeld) {
         t.Sim([&](sim::PovYilThermostat& s) { s.Inject(t.Case().pszRefuse, sim::PovYilFault::MakeWord("ERROR"), -1); });
         plat::script::PushMessageBoxAnswer(plat::IDOK);
         EXPECT_TRUE(t.Apply());
         t.Settle();
         // Whatever the page reads back after it does not undo the user's value.
         t.Poll();
         t.Sim([](sim::PovYilThermostat& s) { s.ClearFaults(); });
         return strHeld;
     }},
    {"going offline, then online", After::Refilled,
     [](PageEditsTest& t, const QString& strHeld) {
         t.Frame()->SetWorkOffline(true);
         t.Settle();
         t.GoOnline();
         t.Settle();
         return strHeld;
     }},
    {"a successful write", After::Refilled,
     [](PageEditsTest& t, const QString&) {
         const SPageCase& c = t.Case();
         EXPECT_TRUE(c.edit(t));
         EXPECT_EQ(t.Edited(), c.strEdited);
         if (!c.strTaken.isEmpty())
             plat::script::PushMessageBoxAnswer(plat::IDOK);
         EXPECT_TRUE(t.Apply());
         t.Settle();
         // (New network settings take the connection down and up again.)
         EXPECT_TRUE(test::PumpUntil([&] { return t.Stat().IsEstablished() && t.Stat().nLoginState == 4; }));
         t.Settle();
         // The thermostat holds something else later: the page follows it.
         t.Set(c.pszReg, c.pszHeld);
         c.reread(t);
         t.Settle();
         return c.strHeld;
     }},
};

TEST_P(PageEditsTest, AnEditLivesExactlyAsLongAsItIsOnTheScreen)
{
    const SPageCase& c = Case();
    if (c.setUp)
        c.setUp(*this);
    GoOnline();
    ShowPage();
    // The thermostat's own value, before the user changes it.
    QString strHeld = Edited();
    ASSERT_NE(strHeld, c.strEdited);
    ASSERT_TRUE(c.edit(*this));
    ASSERT_EQ(Edited(), c.strEdited);

    for (const SEvent& e : kEvents) {
        SCOPED_TRACE(e.pszEvent);
        const qsizetype nBoxes = plat::script::MessageBoxes().size();
        strHeld = e.run(*this, strHeld);
        QStringList told;
        for (qsizetype i = nBoxes; i < plat::script::MessageBoxes().size(); ++i)
            told << plat::script::MessageBoxes()[i].strText;
        switch (e.after) {
        case After::Kept:
            EXPECT_EQ(Edited(), c.strEdited);
            EXPECT_FALSE(told.contains(c.strRefused)) << told.join(u" | ").toStdString();
            break;
        case After::Told:
            EXPECT_EQ(Edited(), c.strEdited);
            EXPECT_EQ(told, QStringList{c.strRefused});
            break;
        case After::Refilled:
            EXPECT_EQ(Edited(), strHeld);
            EXPECT_FALSE(told.contains(c.strRefused)) << told.join(u" | ").toStdString();
            if (!c.strTaken.isEmpty() && std::string_view(e.pszEvent) == "a successful write") {
                EXPECT_EQ(told, QStringList{c.strTaken});
            }
            break;
        }
    }
}

// The parts of a case.
std::function<bool(PageEditsTest&)> TypeInto(int nID, const char16_t* psz)
{
    return [nID, psz](PageEditsTest& t) { return test::Type(t.Form(), nID, QString::fromUtf16(psz)); };
}
std::function<bool(PageEditsTest&)> StepUp(int nSpin, int nDirection)
{
    return [nSpin, nDirection](PageEditsTest& t) { return test::Step(t.Form(), nSpin, nDirection); };
}
template <int Cmd> std::function<void(PageEditsTest&)> Reread(uint32_t dwType)
{
    return [dwType](PageEditsTest& t) { t.Read<Cmd>(dwType); };
}
std::function<void(PageEditsTest&)> Registers(std::vector<std::pair<const char*, const char*>> regs)
{
    return [regs](PageEditsTest& t) {
        for (const auto& [pszReg, pszValue] : regs)
            t.Set(pszReg, pszValue);
    };
}

Events* EventsPage(PageEditsTest& t)
{
    return t.ViewAs<Events>();
}
// Chooses an event in the list and lets its reads come back.
std::function<bool(PageEditsTest&)> OnEvent(int nEvent, std::function<bool(PageEditsTest&)> edit)
{
    return [nEvent, edit](PageEditsTest& t) {
        if (EventsPage(t)->GetSelectedEvent() != nEvent) {
            if (!test::Choose(t.View(), Events::IDC_LIST, nEvent))
                return false;
            t.Settle();
        }
        return edit(t);
    };
}
QWidget* RelayScheduleDay(PageEditsTest& t)
{
    auto* pPanel = dynamic_cast<RelaySchedule*>(t.ViewAs<Relay>()->ShownPanel());
    return pPanel ? pPanel->ActiveDay() : nullptr;
}

const SPageCase kPages[] = {
    {.pszPage = "status", .dwType = 0,
     .edit = [](PageEditsTest& t) { return test::Choose(t.View(), Status::IDC_MODE, 2); },
     .nEdited = Status::IDC_MODE, .strEdited = u"Heat"_qs, .pszReg = "mode", .pszHeld = "COOL", .strHeld = u"Cool"_qs,
     .reread = Reread<CMD_RAS>(0), .nApply = Status::IDC_UPDATE, .pszRefuse = "WMS",
     .strRefused = u"Unable to update thermostat settings."_qs},
    {.pszPage = "basic configuration", .dwType = ET_POVYIL_CONFIG_BASIC,
     .edit = TypeInto(Config::IDC_LED_GREEN_NAME, u"Hall"), .nEdited = Config::IDC_LED_GREEN_NAME,
     .strEdited = u"Hall"_qs, .pszReg = "led.green1", .pszHeld = "Porch", .strHeld = u"Porch"_qs,
     .reread = Reread<CMD_RMTG>(ET_POVYIL_CONFIG_BASIC), .nApply = Config::IDC_LED_APPLY, .pszRefuse = "WMTG",
     .strRefused = u"Unable to write LED names."_qs},
    {.pszPage = "remote sensor names", .dwType = ET_POVYIL_REMOTE, .edit = TypeInto(Remote::IDC_INDOOR, u"Den"),
     .nEdited = Remote::IDC_INDOOR, .strEdited = u"Den"_qs, .pszReg = "remote.indoor", .pszHeld = "Attic",
     .strHeld = u"Attic"_qs, .reread = Reread<CMD_RRIN>(ET_POVYIL_REMOTE), .nApply = Remote::IDC_UPDATE,
     .pszRefuse = "WRIN", .strRefused = u"Unable to write remote sensor names."_qs},
    {.pszPage = "date and time", .dwType = ET_POVYIL_DATE_TIME,
     .edit = [](PageEditsTest& t) { return test::Click(t.View(), DateTime::IDC_DST); }, .nEdited = DateTime::IDC_DST,
     .strEdited = u"clear"_qs, .pszReg = "dst", .pszHeld = "ON", .strHeld = u"checked"_qs,
     .reread = Reread<CMD_RMDT>(ET_POVYIL_DATE_TIME), .nApply = DateTime::IDC_DST_APPLY, .pszRefuse = "WMDT",
     .strRefused = u"Unable to write module daylight time."_qs},
    // New settings move the connection to the address and port they name: the
    // thermostat's own, on loopback.
    {.pszPage = "network", .dwType = ET_POVYIL_NETWORK,
     .setUp =
         [](PageEditsTest& t) {
             t.Set("net.dhcp", "ON");
             t.Set("port.api", std::to_string(t.server.Port()).c_str());
         },
     .edit = TypeInto(Network::IDC_HTTP_PORT, u"8080"),
     .nEdited = Network::IDC_HTTP_PORT, .strEdited = u"8080"_qs, .pszReg = "port.http", .pszHeld = "8081",
     .strHeld = u"8081"_qs, .reread = Reread<CMD_RMNS>(ET_POVYIL_NETWORK), .nApply = Network::IDC_SAVE,
     .pszRefuse = "WMNS", .strRefused = u"Unable to apply network settings."_qs,
     .strTaken = u"Settings applied successfully.  The thermostat is now rebooting."_qs},
    // High indoor temperature.
    {.pszPage = "alerts", .dwType = ET_POVYIL_ALERTS, .edit = TypeInto(2452, u"80"), .nEdited = 2452,
     .strEdited = u"80"_qs, .pszReg = "alert.HI.thr", .pszHeld = "90", .strHeld = u"90"_qs,
     .reread = Reread<CMD_RAHI>(ET_POVYIL_ALERTS), .nApply = 2373, .pszRefuse = "WAHI",
     .strRefused = u"Unable to write alert settings."_qs},
    // High indoor temperature, stepped with its arrows: the write carries the minutes.
    {.pszPage = "alert delays", .dwType = ET_POVYIL_ALERT_DELAYS, .edit = StepUp(3208, 1), .nEdited = 3209,
     .strEdited = u"15"_qs, .pszReg = "alert.HI.delay", .pszHeld = "25", .strHeld = u"25"_qs,
     .reread = Reread<CMD_RAHID>(ET_POVYIL_ALERT_DELAYS), .nApply = 2373, .pszRefuse = "WAHID",
     .strRefused = u"Unable to write alert delay settings."_qs},
    {.pszPage = "e-mail", .dwType = ET_POVYIL_EMAIL, .edit = TypeInto(Email::IDC_USER_EMAIL, u"ops@example.com"),
     .nEdited = Email::IDC_USER_EMAIL, .strEdited = u"ops@example.com"_qs, .pszReg = "user.email",
     .pszHeld = "desk@example.com", .strHeld = u"desk@example.com"_qs, .reread = Reread<CMD_RMUS>(ET_POVYIL_EMAIL),
     .nApply = Email::IDC_USER_APPLY, .pszRefuse = "WMUS", .strRefused = u"Unable to write user settings."_qs},
    {.pszPage = "vacation", .dwType = ET_POVYIL_VACATION,
     .setUp = Registers({{"vac.start.date", "35-07-01"}, {"vac.end.date", "35-07-15"}}),
     .edit =
         [](PageEditsTest& t) {
             // A vacation that runs is disabled before it is changed.
             if (plat::GetDlgItem(t.View(), Vacation::IDC_DISABLE)->isEnabled()) {
                 if (!test::Click(t.View(), Vacation::IDC_DISABLE))
                     return false;
                 t.Settle();
             }
             return test::Step(t.View(), plan::IDC_COOL_SPIN, -1);
         },
     .nEdited = plan::IDC_COOL, .strEdited = u"84"_qs, .pszReg = "vac.cool",
     .pszHeld = "80", .strHeld = u"80"_qs, .reread = Reread<CMD_RMVP>(ET_POVYIL_VACATION),
     .nApply = Vacation::IDC_ENABLE, .pszRefuse = "WMVP", .strRefused = u"Unable to update vacation parameters."_qs},
    // Models with an E in their name keep events instead of a vacation.
    {.pszPage = "events, a special event", .dwType = ET_POVYIL_EVENT,
     .setUp = Registers({{"model", "POV32EIP"}, {"spec.start.date@01", "35-06-01"}}),
     .edit = OnEvent(1, [](PageEditsTest& t) { return test::Type(t.View(), Events::IDC_NAME, u"Audit"_qs); }),
     .nEdited = Events::IDC_NAME, .strEdited = u"Audit"_qs, .pszReg = "spec.name@01", .pszHeld = "Stocktake",
     .strHeld = u"Stocktake"_qs, .reread = [](PageEditsTest& t) { EventsPage(t)->ReadSpecialEvent(1); },
     .nApply = Events::IDC_APPLY, .pszRefuse = "WMSP", .strRefused = u"Unable to update event."_qs},
    {.pszPage = "events, Start Now", .dwType = ET_POVYIL_EVENT, .setUp = Registers({{"model", "POV32EIP"}}),
     .form = [](PageEditsTest& t) -> QWidget* { return EventsPage(t)->GetEditor(); },
     .edit = OnEvent(0, StepUp(plan::IDC_COOL_SPIN, 1)), .nEdited = plan::IDC_COOL, .strEdited = u"75"_qs,
     .pszReg = "spec.cool@00", .pszHeld = "70", .strHeld = u"70"_qs,
     .reread = [](PageEditsTest& t) { EventsPage(t)->ReadSpecialEvent(0); }, .nApply = Events::IDC_APPLY,
     .pszRefuse = "WMSP", .strRefused = u"Unable to update event."_qs},
    // Monday's first period.
    {.pszPage = "weekly schedule", .dwType = ET_POVYIL_SCHEDULE,
     .form = [](PageEditsTest& t) -> QWidget* { return t.ViewAs<Schedule>()->ActiveDay(); },
     .edit = StepUp(ScheduleDay::kPeriods[0].idCoolSpin, 1), .nEdited = ScheduleDay::kPeriods[0].idCool,
     .strEdited = u"77"_qs, .pszReg = "sch.cool@1MO", .pszHeld = "72", .strHeld = u"72"_qs,
     .reread = [](PageEditsTest& t) { t.ViewAs<Schedule>()->ActiveDay()->ReadDay(); }, .nApply = CPlanWeek::IDC_APPLY,
     .pszRefuse = "W", .strRefused = u"Unable to update schedule."_qs},
    // Monday's third relay event; models with humidity control have the relay output.
    {.pszPage = "relay schedule panel", .dwType = ET_POVYIL_RELAY,
     .setUp = Registers({{"model", "POV32HIP"}, {"relay.function", "SCH"}}), .form = RelayScheduleDay,
     .edit = TypeInto(RelayDay::kEvents[2].idPulseEdit, u"1.5"), .nEdited = RelayDay::kEvents[2].idPulseEdit,
     .strEdited = u"1.5"_qs, .pszReg = "relay.pulse@3MO", .pszHeld = "0.5", .strHeld = u"0.5"_qs,
     // The function read: the page reloads the shown panel with it.
     .reread =
         [](PageEditsTest& t) {
             auto pFunction = std::make_unique<SPovYilText>();
             t.Agent().Read<CMD_RMRF>(t.Page(ET_POVYIL_RELAY), pFunction);
         },
     .nApply = CPlanWeek::IDC_APPLY, .pszRefuse = "WR", .strRefused = u"Unable to update schedule."_qs,
     .applyForm = [](PageEditsTest& t) -> QWidget* { return t.ViewAs<Relay>()->ShownPanel(); }},
};

std::string CaseName(const ::testing::TestParamInfo<SPageCase>& info)
{
    std::string name;
    for (const char* p = info.param.pszPage; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pages, PageEditsTest, ::testing::ValuesIn(kPages), CaseName);

} // namespace
