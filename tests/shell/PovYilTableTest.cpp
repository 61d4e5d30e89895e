// The IP-thermostat table on its own (no device): cells and their "--"
// rules, status images, the failure score, sorting, the status balloon, the
// context menu, the subscribers, the pages a firmware answer brings, the
// deferred credentials dialog and the data log.
#include "comm/SCommandRequest.h"
#include "common/UiActions.h"
#include "ShellTestSupport.h"
#include "PovYilResultTap.h"

#include "common/QtPrinters.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "comm/SCommandRequest.h"
#include "dialogs/CCredentialsDlg.h"
#include "platform/DlgItem.h"
#include "ipstat/SCommandResult.h"
#include "model/SLocationData.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilRemoteData.h"
#include "model/TimeTexts.h"
#include "platform/BalloonTip.h"
#include "platform/ModalDialog.h"
#include "platform/PopupMenu.h"
#include "platform/Time.h"
#include "res/StringIds.h"
#include "shell/CInjectCommandDlg.h"
#include "shell/CMonitorBarPovYil.h"
#include "uicore/WindowMessages.h"

namespace {

using Elements::SPovYilData;
using List = CMonitorBarPovYilListCtrl;

// 2024-03-05 14:07:09 UTC; the tests run with TZ=UTC.
constexpr std::int64_t kTime = 1709647629;

// Tests the thermostat table with no device behind it. SetUp pins the clock, adds one location and
// a model-2 thermostat, and the helpers write record and page fields directly or hand made-up
// results to the bar's OnCommandResult. Each test then reads back what the table shows: cell
// texts, row images, sorted row order, balloon and menu contents recorded by the scripted
// platform, modal dialogs, and the CSV files written next to the project file. Modal dialogs and
// popup menus never open for real: answers queued with plat::script are used, and what was shown
// is logged for the checks.
SPovYilStatus MakeStatus(int nIndoor = 72, int nOutdoor = 54)
{
    // Mode 1, fan 3 and changeover 2 give the "Auto", "Recirc" and "Cool" cells expected in
    // CellsOfALiveThermostat. A tTime of kTime makes the last-query cell equal
    // FormatLocaleDateTime(kTime).
    SPovYilStatus st;
    st.nIndoorTemp = nIndoor;
    st.nOutdoorTemp = nOutdoor;
    st.nMode = 1;
    st.nFan = 3;
    st.bOverride = 1;
    st.bRecovery = 0;
    st.nCoolSetpoint = 78;
    st.nHeatSetpoint = 68;
    st.nChangeover = 2;
    st.nStage = 1;
    st.tTime = kTime;
    return st;
}

// Records who was told of which command, in order.
class Subscriber : public stest::PovYilResultTap
{
public:
    // Several subscribers can share one log, so the order in which the bar tells them is kept
    // across all of them. The lambda captures this so it can fill lastID.
    explicit Subscriber(std::vector<std::pair<plat::HWND, int>>* pLog)
        : PovYilResultTap([this, pLog](plat::HWND hSelf, uint32_t dwID, const SCommandResult& result) {
              pLog->push_back({hSelf, result.nCmd});
              lastID = plat::DWORD(dwID);
          })
    {
    }
    // The element id of the latest result. For a page's result this is the page's id, not its
    // thermostat's.
    plat::DWORD lastID = 0;
};

class PovYilTableTest : public stest::ShellTest
{
protected:
    // The clock override is set before Start, so anything read as "now" from then on gets kTime on
    // every run.
    void SetUp() override
    {
        stest::ShellTest::SetUp();
        plat::SetNowOverride(kTime);
        ASSERT_TRUE(Start());
        // The location is built by hand so its name is known. "Head Office" shows up in the
        // location cell and at the start of the data-log file names.
        auto pLocation = std::make_unique<Elements::SLocationData>(Doc()->NewElementID());
        pLocation->strName = u"Head Office"_qs;
        m_dwLocation = pLocation->dwID;
        ASSERT_TRUE(CElementFactory::AddLocation(std::move(pLocation)));
        // m_dwStat is the thermostat the helpers use when they are given an id of 0.
        m_dwStat = AddStat(u"Lobby"_qs, 2);
    }

    // A thermostat with only a name and a model code, created under the fixture's location. Model
    // 1 shows as "Unsupported model" in the tests below.
    uint32_t AddStat(const QString& strName, int nModel)
    {
        SPovYilData record;
        record.strName = strName;
        record.nModelCode = nModel;
        return CElementFactory::CreatePovYil(record, m_dwLocation);
    }

    CMonitorBarPovYil& Bar() { return *Frame()->GetPovYilBar(); }
    List& ListCtrl() { return Bar().GetListCtrl(); }
    // In these helpers an id of 0 means m_dwStat, so 0 can never name another element.
    SPovYilData& Rec(uint32_t dwID = 0) { return *Doc()->GetPovYilData(dwID ? dwID : m_dwStat); }
    QString Cell(int nKey, uint32_t dwID = 0) { return ListCtrl().GetItemText(dwID ? dwID : m_dwStat, nKey); }
    int Image(uint32_t dwID = 0) { return ListCtrl().GetItemImage(dwID ? dwID : m_dwStat); }
    // Returns 0 when the thermostat has no child of that type. The tests use that to check that a
    // page is missing.
    uint32_t PageOf(uint32_t dwType, uint32_t dwID = 0) { return Doc()->GetChild(dwID ? dwID : m_dwStat, dwType); }
    void Result(int nCmd, int nResult, uint32_t dwID = 0)
    {
        // The result goes straight into OnCommandResult, with no device. In these tests 1 counts
        // as an answer and 0 as a failure.
        const SCommandResult result{nCmd, nResult, 0};
        Bar().OnCommandResult(dwID ? dwID : m_dwStat, &result);
    }
    // A thermostat that is logged in with valid data and one status.
    void Online(uint32_t dwID = 0)
    {
        // Established connection, login state 4 and valid data: the row shows "Yes" with the green
        // image, as in OnlineTextAndStatusImage. AddStatus puts the status behind the cells.
        SPovYilData& r = Rec(dwID);
        r.nConnectionStatus = IDS_CONN_ESTABLISHED;
        r.nLoginState = 4;
        r.bDataValid = 1;
        r.AddStatus(MakeStatus());
    }
    void GiveLeds(uint32_t dwID, const char* green2, const char* yellow2, bool bGreen, bool bYellow)
    {
        // The basic configuration page comes with the thermostat when it is created. In
        // CellsOfALiveThermostat a second name of "OFF" makes that LED's cell show its state, and
        // "on" leaves the cell blank.
        auto* pBasic = Doc()->GetPovYilConfigBasicData(PageOf(ET_POVYIL_CONFIG_BASIC, dwID));
        pBasic->pLedNames = std::make_unique<SPovYilLedNames>();
        pBasic->pLedNames->strGreen1 = u"Filter"_qs;
        pBasic->pLedNames->strYellow1 = u"Service"_qs;
        pBasic->pLedNames->strGreen2 = QString::fromLatin1(green2);
        pBasic->pLedNames->strYellow2 = QString::fromLatin1(yellow2);
        Rec(dwID).pLedStates = std::make_unique<SPovYilLedStates>();
        Rec(dwID).pLedStates->bGreen = bGreen;
        Rec(dwID).pLedStates->bYellow = bYellow;
    }
    // Readings go in the order remote indoor, remote outdoor, humidity, aux 1 to 3, then
    // occupancy; CellsOfALiveThermostat maps them to those columns. The page is made only when
    // missing, so calling again reuses it. The reference is returned so a caller can change the
    // names, as the data-log test does.
    Elements::SPovYilRemoteData& GiveRemote(uint32_t dwID, std::array<const char*, 7> readings, bool bNames = true)
    {
        uint32_t dwRemote = PageOf(ET_POVYIL_REMOTE, dwID);
        if (!dwRemote) {
            auto pRemote = std::make_unique<Elements::SPovYilRemoteData>(Doc()->NewElementID());
            pRemote->dwParentID = dwID;
            dwRemote = pRemote->dwID;
            CElementFactory::AddPovYilRemote(std::move(pRemote), false);
        }
        auto& remote = *Doc()->GetPovYilRemoteData(dwRemote);
        // Each call replaces every reading, so a loop that passes only the last one blanks the
        // other six.
        remote.pReadings = std::make_unique<SPovYilRemoteReadings>();
        for (size_t i = 0; i < 7; ++i)
            remote.pReadings->strReadings[i] = QString::fromLatin1(readings[i]);
        if (bNames) {
            remote.pNames = std::make_unique<SPovYilRemoteNames>();
            remote.pNames->strIndoor = u"Hall"_qs;
            remote.pNames->strOutdoor = u"Roof"_qs;
            remote.pNames->strHumidity = u"RH"_qs;
            remote.pNames->strAux1 = u"Duct"_qs;
            remote.pNames->strAux2 = u"Return"_qs;
            remote.pNames->strAux3 = u"Supply"_qs;
        }
        return remote;
    }

    uint32_t m_dwLocation = 0;
    uint32_t m_dwStat = 0;
};

// The status and LED columns that show "--" while logged in with invalid data. The name, location,
// online and last-query columns are not among them.
const std::vector<int> kDashed = {IDS_COL_STAT_INDOOR,   IDS_COL_STAT_OUTDOOR,      IDS_COL_STAT_MODE,
                                  IDS_COL_STAT_FAN,      IDS_COL_STAT_OVERRIDE,     IDS_COL_STAT_LED1,
                                  IDS_COL_STAT_LED2,     IDS_COL_STAT_ACTIVE_STAGE, IDS_COL_STAT_STAGES_ON,
                                  IDS_COL_STAT_COOL,     IDS_COL_STAT_HEAT,         IDS_COL_STAT_RECOVERY};

} // namespace

TEST_F(PovYilTableTest, CellsOfALiveThermostat)
{
    Online();
    GiveLeds(m_dwStat, "OFF", "on", true, false);
    GiveRemote(m_dwStat, {"70", "41", "38", "55", "60", "65", "0"});
    // A status, LEDs and remote readings together fill every column. For example, occupancy
    // reading "0" gives "OCC".
    const std::pair<int, QString> cells[] = {
        {IDS_COL_STAT_NAME, "Lobby"},
        {IDS_COL_STAT_LOCATION, "Head Office"},
        {IDS_COL_STAT_ONLINE, "Yes"},
        {IDS_COL_STAT_INDOOR, "72"},
        {IDS_COL_STAT_OUTDOOR, "54"},
        {IDS_COL_STAT_COOL, "78"},
        {IDS_COL_STAT_HEAT, "68"},
        {IDS_COL_STAT_MODE, "Auto"},
        {IDS_COL_STAT_FAN, "Recirc"},
        {IDS_COL_STAT_OVERRIDE, "Active"},
        {IDS_COL_STAT_RECOVERY, "Inactive"},
        {IDS_COL_STAT_ACTIVE_STAGE, "Cool"},
        {IDS_COL_STAT_STAGES_ON, "1"},
        {IDS_COL_STAT_LED1, "On"},  // second name "OFF": the green LED's state
        {IDS_COL_STAT_LED2, ""},    // second name "on": blank
        {IDS_COL_STAT_REMOTE_INDOOR, "70"},
        {IDS_COL_STAT_REMOTE_OUTDOOR, "41"},
        {IDS_COL_STAT_HUMIDITY, "38"},
        {IDS_COL_STAT_AUX1, "55"},
        {IDS_COL_STAT_AUX2, "60"},
        {IDS_COL_STAT_AUX3, "65"},
        {IDS_COL_STAT_CLK, "OCC"},
        {IDS_COL_STAT_LAST_QUERY, FormatLocaleDateTime(kTime)},
    };
    for (const auto& [nKey, text] : cells)
        EXPECT_EQ(Cell(nKey), text) << nKey;
    // Established, login 4 and a score of 0 give the green image.
    EXPECT_EQ(Image(), List::IMAGE_GREEN);
}

TEST_F(PovYilTableTest, CodeTextsAndNoReadings)
{
    Online();
    struct Case { int mode, fan, changeover; const char* m; const char* f; const char* c; };
    const Case cases[] = {
        {1, 1, 1, "Auto", "Auto", "Heat"},   {2, 2, 2, "Cool", "On", "Cool"},
        {3, 3, 0, "Heat", "Recirc", "Unknown"}, {4, 0, 3, "EHeat", "Unknown", "Unknown"},
        {5, 4, 1, "Off", "Unknown", "Heat"}, {0, 1, 1, "Unknown", "Auto", "Heat"},
    };
    // Each AddStatus changes the cells, so these texts come from the status added most recently.
    // Codes outside the known ones read "Unknown".
    for (const auto& c : cases) {
        SPovYilStatus st = MakeStatus();
        st.nMode = c.mode;
        st.nFan = c.fan;
        st.nChangeover = c.changeover;
        Rec().AddStatus(st);
        EXPECT_EQ(Cell(IDS_COL_STAT_MODE), QString::fromLatin1(c.m));
        EXPECT_EQ(Cell(IDS_COL_STAT_FAN), QString::fromLatin1(c.f));
        EXPECT_EQ(Cell(IDS_COL_STAT_ACTIVE_STAGE), QString::fromLatin1(c.c));
    }
    // Outdoor -54 means no sensor; indoor -54 is a temperature.
    struct Temp { int indoor, outdoor; const char* in; const char* out; };
    const Temp temps[] = {
        {-54, -54, "-54", "--"},
        {SPovYilStatus::NO_READING, SPovYilStatus::NO_READING, "--", "--"},
        {0, -53, "0", "-53"},
    };
    for (const auto& t : temps) {
        // A fresh status for each pair. NO_READING gives "--" in both columns, while -54 gives
        // "--" only in the outdoor one.
        Rec().AddStatus(MakeStatus(t.indoor, t.outdoor));
        EXPECT_EQ(Cell(IDS_COL_STAT_INDOOR), QString::fromLatin1(t.in));
        EXPECT_EQ(Cell(IDS_COL_STAT_OUTDOOR), QString::fromLatin1(t.out));
    }
    // Occupancy: "1" unoccupied, anything else blank.
    for (auto [reading, text] : {std::pair{"1", "UNOCC"}, std::pair{"2", ""}, std::pair{"", ""}}) {
        // Only the occupancy reading is given, so the six other readings are blank here.
        GiveRemote(m_dwStat, {"", "", "", "", "", "", reading});
        EXPECT_EQ(Cell(IDS_COL_STAT_CLK), QString::fromLatin1(text));
    }
}

TEST_F(PovYilTableTest, DashesWhileDataAreNotValidAndBlanksWithoutStatus)
{
    Online();
    GiveLeds(m_dwStat, "OFF", "OFF", true, true);
    GiveRemote(m_dwStat, {"70", "41", "38", "55", "60", "65", "0"});
    // Login state 4 is left as set, so invalid data now turns each kDashed column into "--".
    Rec().bDataValid = 0;
    for (int nKey : kDashed)
        EXPECT_EQ(Cell(nKey), u"--") << nKey;
    // This loop relies on the column ids from REMOTE_INDOOR to CLK being consecutive.
    for (int nKey = IDS_COL_STAT_REMOTE_INDOOR; nKey <= int(IDS_COL_STAT_CLK); ++nKey)
        EXPECT_EQ(Cell(nKey), u"") << nKey;
    EXPECT_EQ(Cell(IDS_COL_STAT_NAME), u"Lobby");
    EXPECT_EQ(Cell(IDS_COL_STAT_LOCATION), u"Head Office");
    EXPECT_EQ(Cell(IDS_COL_STAT_ONLINE), u"Yes");
    EXPECT_EQ(Cell(IDS_COL_STAT_LAST_QUERY), FormatLocaleDateTime(kTime));

    // Not logged in: no dashes; without a status the status columns are
    // blank, while LED and remote columns do not depend on it.
    Rec().nLoginState = 0;
    Rec().lstStatus.clear();
    for (int nKey : kDashed) {
        // Both LED states are true and both second names are "OFF", so those two cells keep "On"
        // without a status.
        if (nKey == int(IDS_COL_STAT_LED1) || nKey == int(IDS_COL_STAT_LED2))
            EXPECT_EQ(Cell(nKey), u"On") << nKey;
        else
            EXPECT_EQ(Cell(nKey), u"") << nKey;
    }
    // The last-query cell is blank with no status, even though "now" is pinned.
    EXPECT_EQ(Cell(IDS_COL_STAT_LAST_QUERY), u"");
    EXPECT_EQ(Cell(IDS_COL_STAT_REMOTE_INDOOR), u"70");

    // Remote columns only for model 2 or a humidity model.
    Rec().nModelCode = 3;
    EXPECT_EQ(Cell(IDS_COL_STAT_REMOTE_INDOOR), u"");
    Rec().bHumidity = 1;
    EXPECT_EQ(Cell(IDS_COL_STAT_HUMIDITY), u"38");
}

TEST_F(PovYilTableTest, OnlineTextAndStatusImage)
{
    // The image does not follow the online text alone. Model 1 is red whatever its state. A
    // dropped connection at login 4 still says "Yes" but is red. A score of 10 turns "Yes" into
    // the warning image.
    struct Case { int model, status, login, score; const char* online; int image; };
    const Case cases[] = {
        {1, IDS_CONN_ESTABLISHED, 4, 0, "Unsupported model", List::IMAGE_RED},
        {1, IDS_CONN_UNKNOWN, 0, 0, "Unsupported model", List::IMAGE_RED},
        {2, IDS_CONN_UNKNOWN, 0, 0, "No", List::IMAGE_GREY},
        {2, IDS_CONN_DISCONNECTED, 4, 0, "Yes", List::IMAGE_RED},
        {2, IDS_CONN_PENDING, 0, 0, "No", List::IMAGE_YELLOW},
        {2, IDS_CONN_ESTABLISHED, 0, 0, "No", List::IMAGE_GREY},
        {2, IDS_CONN_ESTABLISHED, 1, 0, "Login Pending", List::IMAGE_BLUE},
        {2, IDS_CONN_ESTABLISHED, 2, 0, "Bad Credentials", List::IMAGE_VIOLET},
        {2, IDS_CONN_ESTABLISHED, 3, 0, "No Response", List::IMAGE_GREY},
        {2, IDS_CONN_ESTABLISHED, 4, 0, "Yes", List::IMAGE_GREEN},
        {3, IDS_CONN_ESTABLISHED, 4, 10, "Yes", List::IMAGE_WARNING},
    };
    for (const auto& c : cases) {
        Rec().nModelCode = c.model;
        Rec().nConnectionStatus = c.status;
        Rec().nLoginState = c.login;
        Rec().nFailureScore = c.score;
        EXPECT_EQ(Cell(IDS_COL_STAT_ONLINE), QString::fromLatin1(c.online)) << c.model << " " << c.status << " " << c.login;
        EXPECT_EQ(Image(), c.image) << c.model << " " << c.status << " " << c.login;
    }
}

TEST_F(PovYilTableTest, FailureScoreDropsTheConnectionAfterTenFailures)
{
    Online();
    const uint32_t dwBasic = PageOf(ET_POVYIL_CONFIG_BASIC);
    // Nine failures, alternating between the thermostat and its basic page, add 10 each and give
    // 90.
    for (int i = 0; i < 9; ++i)
        Result(CMD_RMTG, 0, i % 2 ? dwBasic : m_dwStat); // a page's failures count for its thermostat
    EXPECT_EQ(Rec().nFailureScore, 90);
    EXPECT_EQ(Image(), List::IMAGE_WARNING);
    EXPECT_TRUE(List::GetStatusText(Rec()).endsWith(u"\nComm errors\n"));
    // Tracing the score: an answer takes 1 off (90 to 89), a failure adds 10 (89 to 99), and
    // not-connected clears it to 0 with the image back to green.
    Result(CMD_RAS, 1);
    EXPECT_EQ(Rec().nFailureScore, 89);
    Result(CMD_RAS, 0);
    EXPECT_EQ(Rec().nFailureScore, 99);
    Result(CMD_RAS, CMD_RESULT_NOT_CONNECTED);
    EXPECT_EQ(Rec().nFailureScore, 0);
    EXPECT_EQ(Image(), List::IMAGE_GREEN);
    Result(CMD_RAS, 1); // never below 0
    EXPECT_EQ(Rec().nFailureScore, 0);

    // Requests the program dropped itself with a closed connection are no
    // failures of the thermostat.
    for (int i = 0; i < 12; ++i)
        Result(CMD_RAS, i % 2 ? CMD_RESULT_ABORTED : CMD_RESULT_CLOSING);
    EXPECT_EQ(Rec().nFailureScore, 0);
    Result(CMD_RAS, CMD_RESULT_OFFLINE);
    EXPECT_EQ(Rec().nFailureScore, 10);
}

TEST_F(PovYilTableTest, SortingRules)
{
    const uint32_t dwHall = AddStat(u"hall"_qs, 2);
    const uint32_t dwAttic = AddStat(u"Attic"_qs, 2);
    // Sorts on a column found by its string id, then reads the rows back as element ids from the
    // item data.
    auto order = [&](int nKey, bool bAscending = true) {
        ListCtrl().Sort(ListCtrl().FindColumn(nKey), bAscending);
        std::vector<uint32_t> ids;
        for (int i = 0; i < ListCtrl().GetItemCount(); ++i)
            ids.push_back(uint32_t(ListCtrl().GetItemData(i)));
        return ids;
    };
    // Names compare without case, so "hall" falls between "Attic" and "Lobby".
    EXPECT_EQ(order(IDS_COL_STAT_NAME), (std::vector<uint32_t>{dwAttic, dwHall, m_dwStat}));

    // Without a status a thermostat sorts after those with one.
    Online(dwHall);
    Online(m_dwStat);
    // A second status per thermostat. The sort uses the latest one: Lobby 70 comes before Hall 75.
    Rec(dwHall).AddStatus(MakeStatus(75));
    Rec(m_dwStat).AddStatus(MakeStatus(70));
    EXPECT_EQ(order(IDS_COL_STAT_INDOOR), (std::vector<uint32_t>{m_dwStat, dwHall, dwAttic}));
    // Descending is the exact reverse, so Attic, with no status, comes first there.
    EXPECT_EQ(order(IDS_COL_STAT_INDOOR, false), (std::vector<uint32_t>{dwAttic, dwHall, m_dwStat}));

    // Remote readings compare as numbers; a row without readings goes after.
    GiveRemote(dwHall, {"9", "", "", "", "", "", ""});
    GiveRemote(m_dwStat, {"10", "", "", "", "", "", ""});
    EXPECT_EQ(order(IDS_COL_STAT_REMOTE_INDOOR), (std::vector<uint32_t>{dwHall, m_dwStat, dwAttic}));

    // Flags: a set flag after a clear one.
    SPovYilStatus st = MakeStatus();
    st.bOverride = 0;
    // Hall's latest status has override 0 and Lobby's keeps 1, so Hall comes first. Attic has no
    // status and comes last.
    Rec(dwHall).AddStatus(st);
    EXPECT_EQ(order(IDS_COL_STAT_OVERRIDE), (std::vector<uint32_t>{dwHall, m_dwStat, dwAttic}));

    // Online sorts by what its cell says, with a status read or not: one
    // that went quiet after its login sorts with the other "No Response".
    const uint32_t dwQuiet = AddStat(u"Quiet"_qs, 2);
    const uint32_t dwNew = AddStat(u"New"_qs, 2);
    const uint32_t dwOld = AddStat(u"Old"_qs, 1);
    Online(dwQuiet);
    Rec(dwQuiet).bUnanswered = 1;
    Rec(dwAttic).nLoginState = 3;
    Rec(dwNew).nConnectionStatus = IDS_CONN_ESTABLISHED;
    Rec(dwNew).nLoginState = 4;
    Online(dwOld);
    auto onlineTexts = [&](bool bAscending) {
        QStringList texts;
        for (uint32_t dwID : order(IDS_COL_STAT_ONLINE, bAscending))
            texts << Cell(IDS_COL_STAT_ONLINE, dwID);
        return texts.join(u", ");
    };
    QStringList ascending{u"Unsupported model"_qs, u"No Response"_qs, u"No Response"_qs,
                          u"Yes"_qs,               u"Yes"_qs,         u"Yes"_qs};
    // Only the cell texts are compared, so rows with equal text may come in any order.
    EXPECT_EQ(onlineTexts(true), ascending.join(u", "));
    std::reverse(ascending.begin(), ascending.end());
    EXPECT_EQ(onlineTexts(false), ascending.join(u", "));
}

TEST_F(PovYilTableTest, StatusBalloonOnTheImage)
{
    // The text is built from a connection line, a data-validity line, a blank line, then model and
    // firmware lines. "Comm errors" is added when the score is not 0.
    Rec().nConnectionStatus = IDS_CONN_ESTABLISHED;
    Rec().bDataValid = 0;
    Rec().strModel = u"POV32-IP"_qs;
    Rec().strFirmware = u"1.04.2"_qs;
    EXPECT_EQ(List::GetStatusText(Rec()), u"Connected\nData is NOT valid\n\nModel POV32-IP\nFirmware 1.04.2\n");
    Rec().nConnectionStatus = IDS_CONN_DISCONNECTED;
    Rec().bDataValid = 1;
    Rec().nFailureScore = 10;
    EXPECT_EQ(List::GetStatusText(Rec()),
              u"Disconnected\nData is valid\n\nModel POV32-IP\nFirmware 1.04.2\n\nComm errors\n");
    Rec().nConnectionStatus = IDS_CONN_UNKNOWN;
    Rec().strModel.clear();
    Rec().strFirmware.clear();
    Rec().nFailureScore = 0;
    // Unknown connection, no model or firmware and a score of 0 give no text at all.
    EXPECT_EQ(List::GetStatusText(Rec()), u"");

    // Shown and sized so that the row and its status image have real geometry to hit.
    Bar().show();
    Bar().resize(800, 200);
    Rec().nConnectionStatus = IDS_CONN_PENDING;
    const QPoint ptImage = ListCtrl().GetStatusImageCentre(0);
    EXPECT_TRUE(ListCtrl().IsOnStatusImage(0, ptImage));
    // 60 pixels right of the image's centre is already off the image, in the row's other cells.
    EXPECT_FALSE(ListCtrl().IsOnStatusImage(0, ptImage + QPoint(60, 0)));
    // A click on the image opens a balloon, which the scripted platform records instead of
    // showing.
    ListCtrl().OnLButtonDown(ptImage);
    ASSERT_EQ(plat::script::BalloonTips().size(), 1);
    EXPECT_EQ(plat::script::BalloonTips()[0].strTitle, u"Status");
    EXPECT_EQ(plat::script::BalloonTips()[0].strText, u"Connection Pending\nData is valid\n\n");
    EXPECT_EQ(plat::script::BalloonTips()[0].icon, plat::BalloonIcon::Information);

    // A double click on the image leaves the tree; elsewhere it shows the row's thermostat.
    CLeftView* pTree = Frame()->GetLeftView();
    pTree->SelectItemByID(m_dwLocation);
    ListCtrl().OnDoubleClick(ptImage);
    EXPECT_EQ(pTree->GetSelectedID(), m_dwLocation);
    ListCtrl().OnDoubleClick(ptImage + QPoint(60, 0));
    EXPECT_EQ(pTree->GetSelectedID(), m_dwStat);
}

TEST_F(PovYilTableTest, SubscribersAreToldInHandleOrderThenLeave)
{
    std::vector<std::pair<plat::HWND, int>> told;
    Subscriber first(&told);
    Subscriber second(&told);
    // second is subscribed before first, yet first is told first: the order follows the handles,
    // not the order of subscribing.
    Bar().Subscribe(second.GetSafeHwnd());
    Bar().Subscribe(first.GetSafeHwnd());
    const uint32_t dwBasic = PageOf(ET_POVYIL_CONFIG_BASIC);
    // A result for the basic page reaches the subscribers with the page's own id; see the lastID
    // check below.
    Result(CMD_RMTG, 1, dwBasic);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].first, first.GetSafeHwnd());
    EXPECT_EQ(told[1].first, second.GetSafeHwnd());
    EXPECT_EQ(told[0].second, CMD_RMTG);
    EXPECT_EQ(second.lastID, dwBasic);

    Bar().Unsubscribe(first.GetSafeHwnd());
    told.clear();
    Result(CMD_RAS, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, second.GetSafeHwnd());
}

TEST_F(PovYilTableTest, FirmwareAnswerBringsThePagesOfTheModel)
{
    // Flags in the order remote sensors, relays, vacation, events.
    auto pages = [&](uint32_t dwID) {
        return std::vector<bool>{PageOf(ET_POVYIL_REMOTE, dwID) != 0, PageOf(ET_POVYIL_RELAY, dwID) != 0,
                                 PageOf(ET_POVYIL_VACATION, dwID) != 0, PageOf(ET_POVYIL_EVENT, dwID) != 0};
    };
    CLeftView* pTree = Frame()->GetLeftView();

    // Model 2: remote sensors in the tree; no E flag: a vacation page.
    Result(CMD_REV, 1);
    EXPECT_EQ(pages(m_dwStat), (std::vector<bool>{true, false, true, false}));
    EXPECT_NE(pTree->GetItemByID(PageOf(ET_POVYIL_REMOTE)), nullptr);

    // Model 3 with humidity and the E flag: remote sensors kept out of the
    // tree and out of the save question, relays, events instead of vacation.
    const uint32_t dwYil = AddStat(u"Yil"_qs, 3);
    Rec(dwYil).bHumidity = 1;
    Rec(dwYil).bEFlag = 1;
    Doc()->SetModifiedFlag(false);
    // The second flag set is the model-3 set: remote, relays and events but no vacation page. The
    // remote page is kept out of the tree.
    Result(CMD_REV, 1, dwYil);
    EXPECT_EQ(pages(dwYil), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(pTree->GetItemByID(PageOf(ET_POVYIL_REMOTE, dwYil)), nullptr);
    EXPECT_NE(pTree->GetItemByID(PageOf(ET_POVYIL_RELAY, dwYil)), nullptr);
    const uint32_t dwKeptRemote = PageOf(ET_POVYIL_REMOTE, dwYil);
    // Another answered firmware read keeps the same remote page id; it does not make a new page.
    Result(CMD_REV, 1, dwYil); // later logins keep it
    EXPECT_EQ(PageOf(ET_POVYIL_REMOTE, dwYil), dwKeptRemote);

    // Humidity gone, E flag gone, no remote sensors: pages removed again.
    Rec(dwYil).bHumidity = 0;
    Rec(dwYil).bEFlag = 0;
    // With no humidity and no E flag, model 3 drops remote, relays and events, and gets a vacation
    // page back.
    Result(CMD_REV, 1, dwYil);
    EXPECT_EQ(pages(dwYil), (std::vector<bool>{false, false, true, false}));

    // Unsupported model or a failed read: nothing changes.
    const uint32_t dwOld = AddStat(u"Old"_qs, 1);
    // Neither a model-1 thermostat nor a failed read (result 0) adds any page.
    Result(CMD_REV, 1, dwOld);
    EXPECT_EQ(pages(dwOld), (std::vector<bool>{false, false, false, false}));
    const uint32_t dwFailed = AddStat(u"Failed"_qs, 2);
    Result(CMD_REV, 0, dwFailed);
    EXPECT_EQ(pages(dwFailed), (std::vector<bool>{false, false, false, false}));
}

TEST_F(PovYilTableTest, RefusedLoginAsksOnceOutsideTheFanOutAndLooksTheThermostatUpAgain)
{
    Rec().strUser = u"admin"_qs;
    Rec().strPassword = u"wrong"_qs;
    // Login state 2 is the "Bad Credentials" state in OnlineTextAndStatusImage.
    Rec().nLoginState = 2;
    Doc()->SetModifiedFlag(false);
    std::vector<std::pair<plat::HWND, int>> told;
    Subscriber subscriber(&told);
    Bar().Subscribe(subscriber.GetSafeHwnd());

    // Runs in place of the next modal dialog, checks its texts, types a password and accepts.
    plat::script::PushModalAction([&](QDialog& d) {
        // By now the fan-out has finished: the subscriber was told first.
        EXPECT_EQ(told.size(), 2u);
        EXPECT_EQ(d.objectName(), QString::number(CCredentialsDlg::IDD));
        EXPECT_EQ(d.windowTitle(), u"Credentials Required");
        EXPECT_EQ(plat::GetDlgItemText(&d, CCredentialsDlg::IDC_MESSAGE), u"Thermostat Lobby requires user name and password");
        EXPECT_EQ(plat::GetDlgItemText(&d, CCredentialsDlg::IDC_USER), u"admin");
        auto* pPassword = qobject_cast<QLineEdit*>(plat::GetDlgItem(&d, CCredentialsDlg::IDC_PASSWORD));
        EXPECT_EQ(pPassword->echoMode(), QLineEdit::Password);
        pPassword->setText(u"secret"_qs);
        d.accept();
        return plat::IDOK;
    });
    Result(CMD_WML, 1);
    Result(CMD_WML, 1); // a second refusal while the first is queued asks nothing more
    // Straight after the results no dialog has run yet: the question waits until the event loop is
    // pumped.
    EXPECT_TRUE(plat::script::ModalDialogs().isEmpty());
    test::PumpUntil([] { return !plat::script::ModalDialogs().isEmpty(); });
    // A little extra pumping gives a second dialog room to appear, if one were queued, before
    // exactly one is required.
    test::PumpFor(20);
    ASSERT_EQ(plat::script::ModalDialogs().size(), 1);
    EXPECT_EQ(Rec().strPassword, u"secret");
    EXPECT_TRUE(Doc()->IsModified());
    // Accepting stores the password, marks the document modified and sends the login again. With
    // no connection, the state stays at 1.
    EXPECT_EQ(Rec().nLoginState, 1); // sent again (refused here: no connection)
    Bar().Unsubscribe(subscriber.GetSafeHwnd());

    // The thermostat removed while its dialog is open: nothing is stored.
    Rec().nLoginState = 2;
    plat::script::PushModalAction([&](QDialog& d) {
        CElementFactory::RemovePovYil(m_dwStat);
        d.accept();
        return plat::IDOK;
    });
    Result(CMD_WML, 1);
    // ModalDialogs counts from the start of the test, so this dialog is the second one.
    test::PumpUntil([] { return plat::script::ModalDialogs().size() == 2; });
    EXPECT_EQ(Doc()->GetPovYilData(m_dwStat), nullptr);

    // Cancel changes nothing.
    const uint32_t dwOther = AddStat(u"Other"_qs, 2);
    Rec(dwOther).nLoginState = 2;
    Rec(dwOther).strPassword = u"old"_qs;
    // Cancel: the password and the refused login state stay as they were.
    plat::script::PushModalResult(plat::IDCANCEL);
    Result(CMD_WML, 1, dwOther);
    test::PumpUntil([] { return plat::script::ModalDialogs().size() == 3; });
    EXPECT_EQ(Rec(dwOther).strPassword, u"old");
    EXPECT_EQ(Rec(dwOther).nLoginState, 2);
}

// Connections that come up together log in a few at a time, each once, in
// the order they came; working offline drops the logins still waiting.
TEST_F(PovYilTableTest, ConnectionsThatComeUpTogetherLogInAFewAtATime)
{
    constexpr int kPer = CMonitorBarPovYil::LOGINS_PER_PERIOD;
    constexpr auto TIMER_LOGIN = CMonitorBarPovYil::TIMER_LOGIN;
    // Twice the per-period count of thermostats, so the logins take two turns.
    std::vector<uint32_t> ids{m_dwStat};
    for (int i = 1; i < 2 * kPer; ++i)
        ids.push_back(AddStat(QStringLiteral("Stat%1").arg(i), 2));
    // No connection: every login is refused; the login state shows which were sent.
    auto sent = [&] {
        return std::count_if(ids.begin(), ids.end(), [&](uint32_t dwID) { return Rec(dwID).nLoginState == 1; });
    };
    g_bWorkOffline = false;
    for (uint32_t dwID : ids)
        Bar().OnConnectionEstablished(dwID);
    Bar().OnConnectionEstablished(ids.back()); // up again while it waits
    // Only the first kPer, in the order their connections came up, are sent at once. The second
    // report for the last one does not queue it twice.
    EXPECT_EQ(sent(), kPer);
    EXPECT_EQ(Rec(ids[kPer - 1]).nLoginState, 1);
    EXPECT_EQ(Rec(ids[kPer]).nLoginState, 0);
    // A turn comes when the messages queued before it are handled.
    ASSERT_TRUE(Bar().FireTimer(TIMER_LOGIN));
    EXPECT_EQ(sent(), kPer);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(sent(), 2 * kPer);
    // Nothing left to send: a quiet turn ends the pacing.
    ASSERT_TRUE(Bar().FireTimer(TIMER_LOGIN));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(Bar().IsTimerSet(TIMER_LOGIN));

    for (uint32_t dwID : ids) {
        Rec(dwID).nLoginState = 0;
        Bar().OnConnectionEstablished(dwID);
    }
    // Connections come up again, but offline is set before the next turn. Only the kPer logins
    // sent at once go out, and the others waiting are dropped.
    g_bWorkOffline = true;
    ASSERT_TRUE(Bar().FireTimer(TIMER_LOGIN));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(sent(), kPer);
}

TEST_F(PovYilTableTest, ContextMenuOfARow)
{
    Bar().show();
    Bar().resize(800, 200);
    // A point in column 1 of row 0, where there is no status image.
    const QPoint ptRow = ListCtrl().visualRect(ListCtrl().model()->index(0, 1)).center();

    // Choice 0 picks no item, so this menu only records its contents.
    plat::script::PushPopupMenuChoice(0);
    Bar().OnContextMenu(ptRow);
    EXPECT_EQ(Bar().GetMenuTarget(), m_dwStat);
    ASSERT_EQ(plat::script::PopupMenus().size(), 1);
    const auto& items = plat::script::PopupMenus()[0].items;
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0].nId, CMonitorBarPovYil::ID_MENU_NAME);
    EXPECT_EQ(items[0].strText, u"Lobby");
    EXPECT_FALSE(items[0].bEnabled);
    EXPECT_TRUE(items[1].bSeparator);
    EXPECT_EQ(items[2].strText, u"Show In Tree");
    EXPECT_EQ(items[3].strText, u"Show Console");
    EXPECT_EQ(items[4].strText, u"Inject Command");
    // Working offline (the first start's state): console and inject greyed.
    EXPECT_TRUE(items[2].bEnabled);
    EXPECT_FALSE(items[3].bEnabled);
    EXPECT_FALSE(items[4].bEnabled);

    // Online: the inject dialog names the thermostat; an empty command sends nothing.
    g_bWorkOffline = false;
    plat::script::PushPopupMenuChoice(CMonitorBarPovYil::ID_INJECT_COMMAND);
    plat::script::PushModalAction([](QDialog& d) {
        EXPECT_EQ(test::Item<QLabel>(d, CInjectCommandDlg::IDC_PROMPT)->text(),
                  u"Type the command you want to send to controller \"Lobby\"");
        d.accept();
        return plat::IDOK;
    });
    Bar().OnContextMenu(ptRow);
    // PopupMenus()[1] is the menu of this second right-click.
    EXPECT_TRUE(plat::script::PopupMenus()[1].items[4].bEnabled);
    EXPECT_EQ(plat::script::ModalDialogs().size(), 1);

    // Show In Tree selects the thermostat.
    plat::script::PushPopupMenuChoice(CMonitorBarPovYil::ID_SHOW_IN_TREE);
    Bar().OnContextMenu(ptRow);
    EXPECT_EQ(Frame()->GetLeftView()->GetSelectedID(), m_dwStat);
    g_bWorkOffline = true;

    // Below the last row: no menu.
    Bar().OnContextMenu(QPoint(5, ListCtrl().viewport()->height() - 2));
    EXPECT_EQ(plat::script::PopupMenus().size(), 3);
}

TEST_F(PovYilTableTest, DataLogMatchesTheFixture)
{
    QTemporaryDir dir;
    // The data log goes in a "datalogging" folder beside the project file, so the project's folder
    // has to exist first.
    const QString strProject = dir.filePath(u"site/Plant.zantrelip"_qs);
    QDir().mkpath(dir.filePath(u"site"_qs));
    Doc()->SetPathName(strProject);

    // A model-2 thermostat with LEDs, remote sensors and names; a name and a
    // reading that need quoting.
    Online();
    GiveLeds(m_dwStat, "OFF", "Off", true, false);
    // A reading of a single space and one with a comma: the fixtures hold how these are quoted.
    auto& remote = GiveRemote(m_dwStat, {"70", " ", "38", "55,5", "60", "65", "1"});
    remote.pNames->strAux3 = u"Supply \"B\""_qs;
    Bar().WriteDataLog(m_dwStat);
    // A second line with no indoor reading and outdoor -54, written a minute later into the same
    // file.
    SPovYilStatus st = MakeStatus(SPovYilStatus::NO_READING, -54);
    st.tTime = kTime + 60;
    Rec().AddStatus(st);
    Bar().WriteDataLog(m_dwStat);

    // A model-3 thermostat of another location whose name needs cleaning,
    // without LED names or states; and then a new month.
    auto pLocation = std::make_unique<Elements::SLocationData>(Doc()->NewElementID());
    pLocation->strName = u"Annex: East"_qs;
    const uint32_t dwAnnex = pLocation->dwID;
    CElementFactory::AddLocation(std::move(pLocation));
    SPovYilData yil;
    yil.strName = u"Yil/1"_qs;
    yil.nModelCode = 3;
    const uint32_t dwYil = CElementFactory::CreatePovYil(yil, dwAnnex);
    Online(dwYil);
    Bar().WriteDataLog(dwYil);
    st = MakeStatus();
    st.tTime = 1711929600; // 2024-04-01 00:00:00
    Rec(dwYil).AddStatus(st);
    // The status's month changed, so this line starts a second Yil file.
    Bar().WriteDataLog(dwYil);

    const QString strFolder = dir.filePath(u"site/datalogging"_qs);
    // The names are sorted, so the list order is fixed whatever order the files were written in.
    const QStringList files = QDir(strFolder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{u"Annex_ East.Yil_1.2024-03.csv"_qs, u"Annex_ East.Yil_1.2024-04.csv"_qs,
                                  u"Head Office.Lobby.2024-03.csv"_qs}));
    for (const QString& name : files) {
        QFile written(strFolder + u'/' + name);
        // Byte-for-byte comparison with the checked-in fixtures, header and line endings included.
        QFile fixture(QStringLiteral(CORVANE_TEST_DATA_DIR "/datalog/") + name);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << name.toStdString();
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(written.readAll(), fixture.readAll()) << name.toStdString();
    }
}

// Each line goes to the file that the project, location, thermostat and
// month name at the time of the line.
TEST_F(PovYilTableTest, DataLogLinesFollowRenamesAndAMovedProject)
{
    QTemporaryDir dir;
    Doc()->SetPathName(dir.filePath(u"Plant.zantrelip"_qs));
    Online();
    Bar().WriteDataLog(m_dwStat);
    Rec().strName = u"Hall"_qs;
    // Each rename moves the next line to a new file, while the older file keeps what it already
    // has.
    Bar().WriteDataLog(m_dwStat);
    Doc()->GetLocationData(m_dwLocation)->strName = u"Depot"_qs;
    Bar().WriteDataLog(m_dwStat);
    Bar().WriteDataLog(m_dwStat);
    Doc()->SetPathName(dir.filePath(u"moved/Plant.zantrelip"_qs));
    Bar().WriteDataLog(m_dwStat);

    // Counts newline bytes, or gives -1 when the file is missing, so a missing file fails the
    // check.
    auto lines = [&](const QString& strName) {
        QFile file(dir.filePath(strName));
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : -1;
    };
    // The header and the lines.
    EXPECT_EQ(lines(u"datalogging/Head Office.Lobby.2024-03.csv"_qs), 2);
    EXPECT_EQ(lines(u"datalogging/Head Office.Hall.2024-03.csv"_qs), 2);
    // The two writes after the location rename share one file: a header and two lines.
    EXPECT_EQ(lines(u"datalogging/Depot.Hall.2024-03.csv"_qs), 3);
    // After the project moves, its new folder gets its own file with its own header.
    EXPECT_EQ(lines(u"moved/datalogging/Depot.Hall.2024-03.csv"_qs), 2);
}

TEST_F(PovYilTableTest, DataLogNeedsAProjectFileALocationAndAStatus)
{
    Online();
    // Not saved yet: nothing anywhere, and no folder at the root.
    EXPECT_TRUE(CMonitorBarPovYil::GetDataLogPath(m_dwStat, kTime).isEmpty());
    Bar().WriteDataLog(m_dwStat);
    EXPECT_FALSE(QDir(u"/datalogging"_qs).exists());

    QTemporaryDir dir;
    Doc()->SetPathName(dir.filePath(u"Plant.zantrelip"_qs));
    EXPECT_EQ(CMonitorBarPovYil::GetDataLogPath(m_dwStat, kTime),
              dir.filePath(u"datalogging/Head Office.Lobby.2024-03.csv"_qs));
    // With the path known but no status, nothing is written.
    Rec().lstStatus.clear();
    Bar().WriteDataLog(m_dwStat);
    EXPECT_FALSE(QDir(dir.filePath(u"datalogging"_qs)).exists());
    Rec().AddStatus(MakeStatus());
    // A thermostat with no parent location writes nothing either.
    Rec().dwParentID = 0;
    Bar().WriteDataLog(m_dwStat);
    EXPECT_FALSE(QDir(dir.filePath(u"datalogging"_qs)).exists());

    // A status reply writes its line.
    Rec().dwParentID = m_dwLocation;
    // An answered status read writes the line itself, with no WriteDataLog call.
    Result(CMD_RAS, 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"datalogging/Head Office.Lobby.2024-03.csv"_qs)));
}
