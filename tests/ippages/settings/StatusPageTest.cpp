// The status page from the records the replies leave: when Update may send,
// the lamps, the remote sensors of each model, the jump to the vacation or
// events page, and clearing when another thermostat is shown.
#include "shell/ShellTestSupport.h"

#include "common/QtPrinters.h"
#include "common/UiActions.h"

#include "comm/PovYilCommandIds.h"
#include "ippages/settings/CLEDArt.h"
#include "ippages/settings/CRightViewPOVYILStatus.h"
#include "ippages/settings/PovYilPageVariant.h"
#include "ipstat/SCommandResult.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilEventData.h"
#include "model/SPovYilRelayData.h"
#include "model/SPovYilRemoteData.h"
#include "platform/DlgItem.h"
#include "res/StringIds.h"
#include "uicore/WindowMessages.h"

namespace {

using Elements::SPovYilData;
using V = CRightViewPOVYILStatus;

class StatusPageTest : public stest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        AddSampleProject();
        // Values are shown only while online.
        g_bWorkOffline = false;
    }
    void TearDown() override
    {
        g_bWorkOffline = true;
        ShellTest::TearDown();
    }
    void Show(uint32_t dwID)
    {
        plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, PovYilView::Status, plat::LPARAM(dwID));
        m_pPage = dynamic_cast<V*>(Frame()->GetActiveRightView());
        ASSERT_NE(m_pPage, nullptr);
    }
    void Reply(uint32_t dwID, int nCmd)
    {
        const SCommandResult result{nCmd, 1, 99};
        Doc()->NotifyViews(dwID, &result);
    }
    static SPovYilStatus MakeStatus(int nMode, int nFan)
    {
        SPovYilStatus status;
        status.nIndoorTemp = 70;
        status.nOutdoorTemp = SPovYilStatus::NO_READING;
        status.nMode = nMode;
        status.nFan = nFan;
        status.nCoolSetpoint = 75;
        status.nHeatSetpoint = 66;
        status.nStage = 2;
        status.nChangeover = 1;
        status.bRecovery = 1;
        return status;
    }
    SPovYilData& Rec(uint32_t dwID) { return *Doc()->GetPovYilData(dwID); }
    QString Text(int nID) { return m_pPage->GetDlgItemText(nID); }
    bool Shown(int nID) { return m_pPage->GetDlgItem(nID)->isVisibleTo(m_pPage); }
    bool UpdateEnabled()
    {
        m_pPage->UpdateDialogControls();
        return m_pPage->GetDlgItem(V::IDC_UPDATE)->isEnabled();
    }
    Elements::SPovYilRemoteData& AddRemote(uint32_t dwStat, const QString& strReadings)
    {
        auto pRemote = std::make_unique<Elements::SPovYilRemoteData>(Doc()->NewElementID());
        pRemote->dwParentID = dwStat;
        Elements::SPovYilRemoteData& remote = *pRemote;
        EXPECT_TRUE(CElementFactory::AddPovYilRemote(std::move(pRemote), true));
        remote.pReadings = std::make_unique<SPovYilRemoteReadings>();
        const QStringList readings = strReadings.split(u',');
        for (int i = 0; i < 7; ++i)
            remote.pReadings->strReadings[size_t(i)] = readings.value(i);
        remote.pNames = std::make_unique<SPovYilRemoteNames>();
        remote.pNames->strIndoor = u"Hall"_qs;
        remote.pNames->strHumidity = u"Damp"_qs;
        remote.pNames->strAux1 = u"Duct"_qs;
        return remote;
    }

    V* m_pPage = nullptr;
};

} // namespace

TEST_F(StatusPageTest, UpdateWaitsForAStatusItCanSend)
{
    Show(m_dwLobby);
    EXPECT_EQ(Text(V::IDC_INDOOR), u"--");
    EXPECT_FALSE(UpdateEnabled()); // no status read yet: nothing to send

    // A mode the update area does not offer (emergency heat) leaves the
    // choice open, and Update waits for the user's.
    Rec(m_dwLobby).AddStatus(MakeStatus(4, 1));
    Reply(m_dwLobby, CMD_RAS);
    EXPECT_EQ(Text(V::IDC_CURRENT_MODE), u"EHEAT");
    EXPECT_EQ(plat::GetCurSel(m_pPage->GetDlgItem(V::IDC_MODE)), -1);
    EXPECT_FALSE(UpdateEnabled());
    ASSERT_TRUE(test::Choose(m_pPage, V::IDC_MODE, 2));
    EXPECT_TRUE(UpdateEnabled());

    EXPECT_EQ(Text(V::IDC_INDOOR), u"70\u00B0");
    EXPECT_EQ(Text(V::IDC_OUTDOOR), u"--");
    EXPECT_EQ(Text(V::IDC_SYSTEM), u"Heat - 2nd Stage (Recovery)");
    EXPECT_EQ(Text(V::IDC_CURRENT_FAN), u"AUTO");
    EXPECT_EQ(Text(V::IDC_CURRENT_HEAT), u"HEAT-66");
    EXPECT_EQ(Text(V::IDC_COOL), u"75");

    // Another thermostat: everything back to its blank state.
    Show(m_dwDock);
    EXPECT_EQ(Text(V::IDC_INDOOR), u"--");
    EXPECT_EQ(Text(V::IDC_COOL), u"");
    EXPECT_EQ(plat::GetCurSel(m_pPage->GetDlgItem(V::IDC_MODE)), -1);
    EXPECT_FALSE(UpdateEnabled());
}

TEST_F(StatusPageTest, SetpointStepsKeepTheDeadbandAndTheThermostatsRange)
{
    Doc()->SetTemperatureScale(IDS_SCALE_FAHRENHEIT);
    auto* pBasic = Doc()->GetPovYilConfigBasicData(Doc()->GetChild(m_dwLobby, ET_POVYIL_CONFIG_BASIC));
    pBasic->pSetpointRanges = std::make_unique<SPovYilSetpointRanges>();
    pBasic->pSetpointRanges->nCoolLow = 70;
    pBasic->pSetpointRanges->nCoolHigh = 76;
    pBasic->pSetpointRanges->nHeatLow = 60;
    pBasic->pSetpointRanges->nHeatHigh = 70;
    SPovYilStatus status = MakeStatus(1, 1);
    status.nCoolSetpoint = 72;
    status.nHeatSetpoint = 69;
    Rec(m_dwLobby).AddStatus(status);
    Show(m_dwLobby);
    ASSERT_TRUE(test::Step(m_pPage, V::IDC_COOL_SPIN, -1));
    EXPECT_EQ(Text(V::IDC_COOL), u"71");
    EXPECT_EQ(Text(V::IDC_HEAT), u"69");
    ASSERT_TRUE(test::Step(m_pPage, V::IDC_COOL_SPIN, -1));
    EXPECT_EQ(Text(V::IDC_COOL), u"70");
    EXPECT_EQ(Text(V::IDC_HEAT), u"68"); // pushed down by the deadband of 2
    ASSERT_TRUE(test::Step(m_pPage, V::IDC_COOL_SPIN, -1));
    EXPECT_EQ(Text(V::IDC_COOL), u"70"); // the thermostat's lowest cool setpoint

    // Before the thermostat's range is read the factory limits hold.
    pBasic->pSetpointRanges.reset();
    Show(m_dwLobby);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(test::Step(m_pPage, V::IDC_COOL_SPIN, +1));
    EXPECT_EQ(Text(V::IDC_COOL), u"76");
}

TEST_F(StatusPageTest, LampsAndRemoteSensorsFollowTheModel)
{
    SPovYilData& lobby = Rec(m_dwLobby);
    lobby.pLedStates = std::make_unique<SPovYilLedStates>();
    lobby.pLedStates->bRed = 1;
    auto* pBasic = Doc()->GetPovYilConfigBasicData(Doc()->GetChild(m_dwLobby, ET_POVYIL_CONFIG_BASIC));
    pBasic->pLedNames = std::make_unique<SPovYilLedNames>();
    pBasic->pLedNames->strGreen1 = u"Filter"_qs;
    pBasic->pLedNames->strYellow1 = u"Check"_qs;
    Elements::SPovYilRemoteData& remote = AddRemote(m_dwLobby, u"70,NA,41,65,NA,NA,0"_qs);
    Show(m_dwLobby);
    auto colour = [&](int nID) { return static_cast<CLEDArt*>(m_pPage->GetDlgItem(nID))->GetColor(); };
    EXPECT_EQ(colour(V::IDC_LED_RED), QColor(226, 32, 32));
    EXPECT_EQ(colour(V::IDC_LED_GREEN), QColor(Qt::white));
    EXPECT_EQ(Text(V::IDC_LED_GREEN_NAME), u"Filter");
    EXPECT_EQ(Text(V::IDC_LED_RED_NAME), u"EHeat");
    EXPECT_EQ(Text(V::IDC_LED_YELLOW_NAME), u"Check");
    // The lamps' names in 6-point text, whatever the page's own size.
    for (int nID : {int(V::IDC_LED_GREEN_NAME), int(V::IDC_LED_RED_NAME), int(V::IDC_LED_YELLOW_NAME)})
        EXPECT_EQ(m_pPage->GetDlgItem(nID)->font().pointSize(), 6) << nID;

    // The first family lists its sensors; a reading of NA hides its row.
    EXPECT_TRUE(Shown(V::IDC_REMOTE_AREA));
    EXPECT_TRUE(Shown(V::IDC_REMOTE_CAPTION));
    EXPECT_TRUE(Shown(V::IDC_REMOTE1));
    EXPECT_EQ(Text(V::IDC_REMOTE1_NAME), u"Hall");
    EXPECT_FALSE(Shown(V::IDC_REMOTE2));
    EXPECT_TRUE(Shown(V::IDC_REMOTE3)); // no humidity model: the humidity sensor is a sensor row
    EXPECT_EQ(Text(V::IDC_REMOTE3), u"41");
    EXPECT_EQ(Text(V::IDC_INDOOR_HUMIDITY), u"");
    EXPECT_EQ(Text(V::IDC_REMOTE4_NAME), u"Duct");

    // A humidity model shows its humidity beside the temperature, and the
    // sensor row only while the reading comes from an external sensor.
    lobby.bHumidity = 1;
    remote.pHumiditySource = std::make_unique<SPovYilFlag>();
    remote.pHumiditySource->bFlag = 1;
    Reply(remote.dwID, CMD_RRHSS);
    EXPECT_EQ(Text(V::IDC_INDOOR_HUMIDITY), u"41 %RH");
    EXPECT_FALSE(Shown(V::IDC_REMOTE3));
    remote.pHumiditySource->bFlag = 0;
    Reply(remote.dwID, CMD_RRHSS);
    EXPECT_TRUE(Shown(V::IDC_REMOTE3));

    // The second family with humidity: the humidity alone, no sensor list.
    Rec(m_dwConference).bHumidity = 1;
    AddRemote(m_dwConference, u"70,60,38,NA,NA,NA,0"_qs);
    Show(m_dwConference);
    EXPECT_EQ(Text(V::IDC_INDOOR_HUMIDITY), u"38 %RH");
    EXPECT_FALSE(Shown(V::IDC_REMOTE_AREA));
    EXPECT_FALSE(Shown(V::IDC_REMOTE1));
}

TEST_F(StatusPageTest, TheVacationButtonGoesToTheVacationOrEventsPage)
{
    Show(m_dwLobby);
    m_pPage->StartRefresh();
    EXPECT_EQ(Text(V::IDC_VACATION), u"Vacation"); // neither page: the caption stays
    const uint32_t dwSelected = Frame()->GetLeftView()->GetSelectedID();
    ASSERT_TRUE(test::Click(m_pPage, V::IDC_VACATION));
    EXPECT_EQ(Frame()->GetLeftView()->GetSelectedID(), dwSelected);

    auto pEvents = std::make_unique<Elements::SPovYilEventData>(Doc()->NewElementID());
    pEvents->dwParentID = m_dwLobby;
    const uint32_t dwEvents = pEvents->dwID;
    ASSERT_TRUE(CElementFactory::AddPovYilEvent(std::move(pEvents)));
    m_pPage->StartRefresh();
    EXPECT_EQ(Text(V::IDC_VACATION), u"Events");
    ASSERT_TRUE(test::Click(m_pPage, V::IDC_VACATION));
    EXPECT_EQ(Frame()->GetLeftView()->GetSelectedID(), dwEvents);
}

TEST_F(StatusPageTest, OutdoorHumidityComesFromTheHumidityPage)
{
    auto pRelay = std::make_unique<Elements::SPovYilRelayData>(Doc()->NewElementID());
    pRelay->dwParentID = m_dwLobby;
    pRelay->pOutdoorHumidity = std::make_unique<SPovYilInt>();
    pRelay->pOutdoorHumidity->nValue = 55;
    const uint32_t dwRelay = pRelay->dwID;
    ASSERT_TRUE(CElementFactory::AddPovYilRelay(std::move(pRelay)));
    Show(m_dwLobby);
    EXPECT_EQ(Text(V::IDC_OUTDOOR_HUMIDITY), u"");
    Reply(dwRelay, CMD_RMOH);
    EXPECT_EQ(Text(V::IDC_OUTDOOR_HUMIDITY), u"55 %RH");
    // The reply of another thermostat's page changes nothing.
    Show(m_dwDock);
    Reply(dwRelay, CMD_RMOH);
    EXPECT_EQ(Text(V::IDC_OUTDOOR_HUMIDITY), u"");
}
