// What the IP-thermostat pages ask of the frame, each page on its own with a
// fake frame: the login that follows a new cloud account and the
// registration after it, the redraw after the thermostat took new network
// settings, and the jump from the status page to the thermostat's vacation
// or events page.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "comm/PovYilCommandIds.h"
#include "common/FakeFrameHost.h"
#include "common/MessageTexts.h"
#include "common/PovYilLink.h"
#include "common/PovYilProject.h"
#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "common/UiActions.h"
#include "ippages/settings/CRightViewPOVYILConfigBasic.h"
#include "ippages/settings/CRightViewPOVYILNetwork.h"
#include "ippages/settings/CRightViewPOVYILStatus.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "sim/PovYilServer.h"

using test::kStat;

namespace {

using Config = CRightViewPOVYILConfigBasic;
using Net = CRightViewPOVYILNetwork;

// The document tells the page of the completed commands that concern it, as
// the program tells its views.
struct PageProject : test::Project
{
    CRightView* pPage = nullptr;
    void OnCommandComplete(uint32_t dwID, const SCommandResult* p) override
    {
        test::Project::OnCommandComplete(dwID, p);
        if (pPage && pPage->IsCommandForView(dwID, p))
            pPage->OnCommandComplete(dwID, p);
    }
};

// A page of a thermostat connected to the simulator, its commands sent by the
// fake frame's agent.
class ConnectedPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(link.Connect());
        project.th->bWriteAccess = 1;
    }
    void Open(CRightView& page, uint32_t dwID)
    {
        page.dwID = dwID;
        project.pPage = &page;
        page.show();
    }
    // Presses a button of the page and waits until the thermostat's reply to
    // the command it sent reached the page.
    void PressAndWait(CRightView& page, int idButton, int nCmd)
    {
        const size_t nBefore = project.notices.size();
        ASSERT_TRUE(test::Click(&page, idButton));
        ASSERT_TRUE(test::PumpUntil([&] {
            for (size_t i = nBefore; i < project.notices.size(); ++i)
                if (project.notices[i].result.nCmd == nCmd)
                    return true;
            return false;
        }));
    }
    // Makes the thermostat refuse these commands.
    void Refuse(std::initializer_list<const char*> mnemonics)
    {
        link.server.With([&](sim::PovYilThermostat& t) {
            for (const char* pszMnemonic : mnemonics)
                t.Inject(pszMnemonic, sim::PovYilFault::MakeWord("ERROR"), -1);
            return 0;
        });
    }

    test::InstalledFakeFrame frame;
    PageProject project;
    test::PovYilLink link{kStat};
};

class CloudAccountTest : public ConnectedPageTest
{
protected:
    void SetUp() override
    {
        ConnectedPageTest::SetUp();
        Open(page, project.basic->dwID);
    }

    // Types a new account and presses "Register Thermostat".
    void WriteAccount()
    {
        ASSERT_TRUE(test::Type(&page, Config::IDC_LOGIN_EMAIL, u"new@example.com"_qs));
        ASSERT_TRUE(test::Type(&page, Config::IDC_PASSWORD, u"s3cret"_qs));
        ASSERT_TRUE(test::Type(&page, Config::IDC_PASSWORD_AGAIN, u"s3cret"_qs));
        PressAndWait(page, Config::IDC_REGISTER, CMD_WMTE);
    }
    // The reply of a login as the IP-thermostat table would have it told.
    void LoginAnswered(int nSeq, int nResult)
    {
        const SCommandResult result{CMD_WML, nResult, nSeq};
        project.doc.NotifyViews(kStat, &result);
    }
    // A request of the page went out since its last reply.
    bool PageSent() const { return !project.basic->setPending.empty(); }

    Config page;
};

} // namespace

TEST_F(CloudAccountTest, TheAccountWriteLogsTheThermostatInAndItsLoginRegistersIt)
{
    // Each case: the login's reply (its own sequence number or another one,
    // its result) and whether the page registers then.
    const struct
    {
        const char* pszCase;
        int nSeqOffset;
        int nResult;
        bool bRegisters;
    } cases[] = {
        {"another login's reply", 1, 1, false},
        {"failed login", 0, 0, false},
        {"the login done", 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        frame.povyil.logins.clear();
        WriteAccount();
        // The login is of the page's thermostat, not of the page.
        ASSERT_EQ(frame.povyil.logins, std::vector<uint32_t>{kStat});
        ASSERT_FALSE(PageSent());
        link.ClearReceived();
        LoginAnswered(frame.povyil.nNextLoginSeq - 1 + c.nSeqOffset, c.nResult);
        EXPECT_EQ(PageSent(), c.bRegisters);
        if (c.bRegisters) {
            EXPECT_TRUE(test::PumpUntil([&] { return link.Received().contains(u"WMTR1DREGISTER"_qs); }))
                << link.Received().join(u' ').toStdString();
        }
    }
}

TEST_F(CloudAccountTest, ARefusedAccountIsNotFollowedByALogin)
{
    Refuse({"WMTE", "WMTES"});
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    WriteAccount();
    EXPECT_EQ(test::MessageTexts(), QStringList{u"Unable to write email information."_qs});
    EXPECT_TRUE(frame.povyil.logins.empty());
}

TEST_F(ConnectedPageTest, NetworkSettingsTheThermostatTookRedrawTheTreeAndViews)
{
    Net page;
    Open(page, project.network->dwID);
    ASSERT_TRUE(test::Type(&page, Net::IDC_HTTP_PORT, u"80"_qs));
    // The address it has: the program's connection, made again, finds it there.
    ASSERT_TRUE(test::Type(&page, Net::IDC_API_PORT, QString::number(link.server.Port())));
    const std::pair<int, const char*> addresses[] = {{Net::IDC_IP, "127.0.0.1"},
                                                     {Net::IDC_GATEWAY, "192.168.1.1"},
                                                     {Net::IDC_MASK, "255.255.255.0"},
                                                     {Net::IDC_DNS1, "192.168.1.1"},
                                                     {Net::IDC_DNS2, "192.168.1.2"}};
    for (const auto& [nID, pszAddress] : addresses) {
        auto* pAddress = static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(&page, nID));
        pAddress->SetFields(QString::fromLatin1(pszAddress).split(u'.'));
    }

    // Refused, then taken.
    Refuse({"WMNS"});
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    PressAndWait(page, Net::IDC_SAVE, CMD_WMNS);
    EXPECT_EQ(frame.nRefreshAll, 0);
    link.server.With([](sim::PovYilThermostat& t) {
        t.ClearFaults();
        return 0;
    });
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    PressAndWait(page, Net::IDC_SAVE, CMD_WMNS);
    EXPECT_EQ(frame.nRefreshAll, 1);
    EXPECT_EQ(test::MessageTexts(),
              (QStringList{u"Unable to apply network settings."_qs,
                           u"Settings applied successfully.  The thermostat is now rebooting."_qs}));
}

TEST(StatusPageFrameTest, VacationShowsTheVacationPageOrElseTheEvents)
{
    // Each case: the pages the thermostat lacks, and what the tree then shows.
    const struct
    {
        std::vector<uint32_t> missing;
        std::vector<uint32_t> shown;
    } cases[] = {
        {{}, {12}},
        {{12}, {13}},
        {{12, 13}, {}},
    };
    for (const auto& c : cases) {
        test::InstalledFakeFrame frame;
        test::Project project;
        ASSERT_EQ(project.vacation->dwID, 12u);
        ASSERT_EQ(project.events->dwID, 13u);
        for (uint32_t dwPage : c.missing)
            ASSERT_TRUE(project.doc.RemoveElement(dwPage));
        CRightViewPOVYILStatus page;
        page.dwID = kStat;
        page.show();
        EXPECT_TRUE(test::Click(&page, CRightViewPOVYILStatus::IDC_VACATION));
        EXPECT_EQ(frame.shownInTree, c.shown) << c.missing.size();
    }
}
