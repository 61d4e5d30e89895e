// The element tree: which view shows an element, building from the
// document, and the questions asked when the selection moves.
#include "ShellTestSupport.h"

#include <numeric>


#include "common/QtPrinters.h"

#include "model/SControllerData.h"
#include "model/SControllerRelayData.h"
#include "model/SPovYilAlertDelaysData.h"
#include "model/SPovYilAlertsData.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilDipSwitchesData.h"
#include "model/SPovYilNetworkData.h"
#include "model/SPovYilScheduleData.h"
#include "model/SPovYilVacationData.h"
#include "model/SScheduleData.h"
#include "model/SThermostatData.h"
#include "platform/MessageBox.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "uicore/WindowMessages.h"

namespace {

template <class T>
uint32_t AddPage(CJovDoc& doc, uint32_t dwParentID)
{
    auto pPage = std::make_unique<T>(doc.NewElementID());
    pPage->dwParentID = dwParentID;
    const uint32_t dwID = pPage->dwID;
    EXPECT_TRUE(doc.AddElement(std::move(pPage)));
    return dwID;
}

uint32_t AddLocation(CJovDoc& doc, const QString& strName)
{
    auto pLocation = std::make_unique<Elements::SLocationData>(doc.NewElementID());
    pLocation->strName = strName;
    const uint32_t dwID = pLocation->dwID;
    EXPECT_TRUE(doc.AddElement(std::move(pLocation)));
    return dwID;
}

uint32_t AddPovYil(CJovDoc& doc, uint32_t dwLocationID, const QString& strName, int nModel = 0)
{
    auto pPovYil = std::make_unique<Elements::SPovYilData>(doc.NewElementID());
    pPovYil->strName = strName;
    pPovYil->dwParentID = dwLocationID;
    pPovYil->nModelCode = nModel;
    const uint32_t dwID = pPovYil->dwID;
    EXPECT_TRUE(doc.AddElement(std::move(pPovYil)));
    return dwID;
}

QString Hex(uint32_t dwID)
{
    return QStringLiteral("0x%1").arg(dwID, 0, 16);
}

} // namespace

// Each case passes only an element id and a parent id; the records added to doc here supply the
// kinds and the thermostat settings the cases differ by.
TEST(RightViewIndexTest, ElementKindsAndThermostatVariantsChooseTheirViews)
{
    CJovDoc doc;
    const uint32_t dwLocation = AddLocation(doc, QStringLiteral("Site"));
    Elements::SControllerKazData kaz(doc.NewElementID());
    ASSERT_TRUE(doc.AddControllerKaz(kaz));
    Elements::SControllerDaxData dax(doc.NewElementID());
    ASSERT_TRUE(doc.AddControllerDax(dax));
    Elements::SControllerRelayData module(doc.NewElementID());
    module.dwParentID = kaz.dwID;
    ASSERT_TRUE(doc.AddControllerRelay(module));
    Elements::SThermostatData stat(doc.NewElementID());
    stat.dwParentID = kaz.dwID;
    ASSERT_TRUE(doc.AddThermostat(stat));
    Elements::SScheduleData schedule(doc.NewElementID());
    ASSERT_TRUE(doc.AddSchedule(schedule));

    // The IP thermostat kinds a page's view depends on.
    struct Stat { int nModel; bool bHumidity; bool bWifi; int nDip; }; // nDip: -1 no record, else switch bits 1 and 4
    // Each call adds a new thermostat, so no two cases share pages. An nDip of 0 or more also adds
    // a dip-switch page whose switches 1 and 4 (array slots 0 and 3) come from bits 1 and 8. For
    // example, nDip 9 sets both switches.
    auto makeStat = [&](const Stat& s) {
        const uint32_t dwStat = AddPovYil(doc, dwLocation, QStringLiteral("T"), s.nModel);
        doc.GetPovYilData(dwStat)->bHumidity = s.bHumidity;
        doc.GetPovYilData(dwStat)->bWifi = s.bWifi;
        if (s.nDip >= 0) {
            const uint32_t dwDip = AddPage<Elements::SPovYilDipSwitchesData>(doc, dwStat);
            auto pSwitches = std::make_unique<SPovYilDipSwitches>();
            pSwitches->bSwitches[0] = (s.nDip & 1) != 0;
            pSwitches->bSwitches[3] = (s.nDip & 8) != 0;
            doc.GetPovYilDipSwitchesData(dwDip)->pSwitches = std::move(pSwitches);
        }
        return dwStat;
    };
    struct PageCase { Stat stat; uint32_t dwType; int nIndex; };
    // Config-basic cases: no record and nDip 0 both give 13, switch 4 alone gives 14, switch 1
    // alone gives 15, and both give 16. For alerts, humidity moves model 3 from 18 to 19, while
    // model 2 gives 20 either way.
    const PageCase pages[] = {
        {{0, false, false, -1}, ET_POVYIL_ALERTS, 18},
        {{3, true, false, -1}, ET_POVYIL_ALERTS, 19},
        {{3, false, false, -1}, ET_POVYIL_ALERTS, 18},
        {{2, false, false, -1}, ET_POVYIL_ALERTS, 20},
        {{2, true, false, -1}, ET_POVYIL_ALERTS, 20},
        {{0, false, false, -1}, ET_POVYIL_ALERT_DELAYS, 21},
        {{3, true, false, -1}, ET_POVYIL_ALERT_DELAYS, 22},
        {{2, false, false, -1}, ET_POVYIL_ALERT_DELAYS, 23},
        {{0, false, false, -1}, ET_POVYIL_CONFIG_BASIC, 13},
        {{0, false, false, 0}, ET_POVYIL_CONFIG_BASIC, 13},
        {{0, false, false, 8}, ET_POVYIL_CONFIG_BASIC, 14},
        {{0, false, false, 1}, ET_POVYIL_CONFIG_BASIC, 15},
        {{0, false, false, 9}, ET_POVYIL_CONFIG_BASIC, 16},
        {{0, false, false, -1}, ET_POVYIL_NETWORK, 25},
        {{0, false, true, -1}, ET_POVYIL_NETWORK, 26},
    };
    // Each case adds one page of its type under its own thermostat, then asks for the index with
    // the page's id and the thermostat as parent.
    for (const PageCase& c : pages) {
        const uint32_t dwStat = makeStat(c.stat);
        uint32_t dwPage = 0;
        if (c.dwType == ET_POVYIL_ALERTS)
            dwPage = AddPage<Elements::SPovYilAlertsData>(doc, dwStat);
        else if (c.dwType == ET_POVYIL_ALERT_DELAYS)
            dwPage = AddPage<Elements::SPovYilAlertDelaysData>(doc, dwStat);
        else if (c.dwType == ET_POVYIL_CONFIG_BASIC)
            dwPage = AddPage<Elements::SPovYilConfigBasicData>(doc, dwStat);
        else
            dwPage = AddPage<Elements::SPovYilNetworkData>(doc, dwStat);
        EXPECT_EQ(CLeftView::GetRightViewIndex(dwPage, dwStat), c.nIndex)
            << "type " << c.dwType << " model " << c.stat.nModel << " humidity " << c.stat.bHumidity << " wifi "
            << c.stat.bWifi << " dip " << c.stat.nDip;
    }

    // A plain model-0 thermostat with no options, used as the parent of the schedule, vacation and
    // dip-switch pages below.
    const uint32_t dwStat = makeStat({0, false, false, -1});
    struct KindCase { uint32_t dwID; uint32_t dwParentID; int nIndex; };
    // For a schedule, the parent picks the view: 4 under a controller or a thermostat, 5 under a
    // relay module, and -1 under a location. The last three entries call AddPage inside the
    // initializer, so those pages are created here.
    const KindCase kinds[] = {
        {kaz.dwID, 0, 1},
        {module.dwID, kaz.dwID, 2},
        {stat.dwID, kaz.dwID, 3},
        {schedule.dwID, kaz.dwID, 4},
        {schedule.dwID, stat.dwID, 4},
        {schedule.dwID, module.dwID, 5},
        {schedule.dwID, dwLocation, -1},       // logged; no view change
        {dax.dwID, 0, 0},
        {dwLocation, 0, 7},
        {dwStat, dwLocation, 8},
        {AddPage<Elements::SPovYilScheduleData>(doc, dwStat), dwStat, 9},
        {AddPage<Elements::SPovYilVacationData>(doc, dwStat), dwStat, 10},
        {AddPage<Elements::SPovYilDipSwitchesData>(doc, dwStat), dwStat, 17},
    };
    // The failure message adds the element's type from doc, so a wrong index shows which kind
    // mapped wrong.
    for (const KindCase& c : kinds)
        EXPECT_EQ(CLeftView::GetRightViewIndex(c.dwID, c.dwParentID), c.nIndex)
            << "element " << c.dwID << " type " << doc.GetElementType(c.dwID);
}

namespace {

// Starts the application through ShellTest and keeps the frame's tree. If Start returns null, the
// fatal assertion ends SetUp and the test body does not run.
class LeftViewTest : public stest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        // Read only after Start, once the frame exists.
        m_pTree = Frame()->GetLeftView();
    }

    CLeftView* m_pTree = nullptr;
};

} // namespace

TEST_F(LeftViewTest, BuildTreeFromDocumentLeavesOrphansOutAndCompletesThermostats)
{
    CJovDoc& doc = *Doc();
    // Ids set by hand: the passes go from the document's last element to its
    // first, so a page after its thermostat waits for a second pass.
    auto add = [&doc](std::unique_ptr<Elements::SDataHeader> pRecord) {
        const uint32_t dwID = pRecord->dwID;
        EXPECT_TRUE(doc.AddElement(std::move(pRecord)));
        return dwID;
    };
    auto location = [](uint32_t dwID, const char* pszName) {
        auto p = std::make_unique<Elements::SLocationData>(dwID);
        p->strName = QString::fromLatin1(pszName);
        return p;
    };
    // A generic lambda, so the same helper sets the parent on any page type's unique_ptr and
    // passes it back.
    auto page = [](auto pPage, uint32_t dwParentID) {
        pPage->dwParentID = dwParentID;
        return pPage;
    };
    const uint32_t dwZulu = add(location(1, "Zulu Site"));
    const uint32_t dwAlpha = add(location(2, "alpha site"));
    // Ids are picked so that page 5 comes before its thermostat 10 and page 20 comes after it,
    // covering both orders in one build.
    const uint32_t dwVacation = add(page(std::make_unique<Elements::SPovYilVacationData>(5), 10));
    auto pStat = std::make_unique<Elements::SPovYilData>(10);
    pStat->strName = QStringLiteral("Hall");
    pStat->dwParentID = dwZulu;
    const uint32_t dwStat = add(std::move(pStat));
    const uint32_t dwDip = add(page(std::make_unique<Elements::SPovYilDipSwitchesData>(20), dwStat));
    // A thermostat whose location is missing: it and its page are orphans.
    auto pLostStat = std::make_unique<Elements::SPovYilData>(30);
    // No element has id 0x7777, so this thermostat's parent can never be found.
    pLostStat->dwParentID = 0x7777;
    const uint32_t dwLost = add(std::move(pLostStat));
    const uint32_t dwLostPage = add(page(std::make_unique<Elements::SPovYilScheduleData>(31), dwLost));
    // Both the flag and the log are cleared, so only what the build itself does is checked.
    doc.SetModifiedFlag(false);
    m_log.clear();

    m_pTree->BuildTreeFromDocument();

    // Top level: the locations in name order, the first selected.
    EXPECT_EQ(m_pTree->GetChildIDs(0), std::vector<uint32_t>({dwAlpha, dwZulu}));
    EXPECT_EQ(m_pTree->GetSelectedID(), dwAlpha);
    // 7 is the view the first test gives a location.
    EXPECT_EQ(Frame()->GetSplitter()->GetCurrentView(), 7);
    EXPECT_EQ(Frame()->GetActiveRightView()->dwID, dwAlpha);
    // The orphans are logged and shown nowhere.
    EXPECT_TRUE(Logged(QStringLiteral("CLeftView::BuildTreeFromDocument()  element at dwID = %1 is orphaned").arg(Hex(dwLost))));
    EXPECT_TRUE(Logged(QStringLiteral("CLeftView::BuildTreeFromDocument()  element at dwID = %1 is orphaned").arg(Hex(dwLostPage))));
    EXPECT_EQ(m_pTree->GetItemByID(dwLost), nullptr);
    EXPECT_EQ(m_pTree->GetItemByID(dwLostPage), nullptr);
    // The thermostat got its missing standard pages, sorted by page type.
    std::vector<uint32_t> types;
    // Compared by type, because the added pages get ids the test does not know in advance.
    for (uint32_t dwChild : m_pTree->GetChildIDs(dwStat))
        types.push_back(doc.GetElementType(dwChild));
    // Ten children: the given vacation and dip-switch pages plus eight added kinds, each kind
    // once, so the existing dip-switch page was not added a second time.
    EXPECT_EQ(types, std::vector<uint32_t>({ET_POVYIL_SCHEDULE, ET_POVYIL_VACATION, ET_POVYIL_WEATHER,
                                            ET_POVYIL_ALERTS, ET_POVYIL_ALERT_DELAYS, ET_POVYIL_CONFIG_BASIC,
                                            ET_POVYIL_DATE_TIME, ET_POVYIL_EMAIL, ET_POVYIL_NETWORK,
                                            ET_POVYIL_DIP_SWITCHES}));
    EXPECT_NE(m_pTree->GetItemByID(dwDip), nullptr);
    EXPECT_NE(m_pTree->GetItemByID(dwVacation), nullptr);
    // Everything is expanded, and building changed nothing the user did.
    EXPECT_TRUE(m_pTree->IsItemExpanded(dwZulu));
    EXPECT_TRUE(m_pTree->IsItemExpanded(dwStat));
    // The pages added and the items expanded during the build leave the flag cleared above
    // untouched.
    EXPECT_FALSE(doc.IsModified());
    // The rebuilt page elements are the document's; the lost ones stay stored.
    EXPECT_TRUE(doc.ElementExists(dwLostPage));
}

TEST_F(LeftViewTest, ExpandingByTheUserMarksTheDocumentButTheProgramDoesNot)
{
    const uint32_t dwOffice = AddSampleProject();
    Doc()->SetModifiedFlag(false);
    // All four are calls through the tree's own API, and none of them sets the modified flag.
    m_pTree->CollapseItemByID(dwOffice);
    m_pTree->ExpandItemByID(dwOffice);
    m_pTree->CollapseAll(nullptr);
    m_pTree->ExpandAll(nullptr);
    EXPECT_FALSE(Doc()->IsModified());
    // The user's click reaches the tree as the view's own collapse.
    m_pTree->collapse(m_pTree->model()->index(0, 0));
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(LeftViewTest, SelectionChangeAsksToApplyTheEditsOfADirtyView)
{
    const uint32_t dwOffice = AddSampleProject();
    // The factory lambda captures nothing, so it reaches the call list through this static.
    static QStringList* s_pCalls = nullptr;
    QStringList calls;
    s_pCalls = &calls;
    // AddView returns the new view's index. The static_cast holds only because the factory builds
    // a RecordingView.
    const int nIndex = Frame()->GetSplitter()->AddView(
        [](QWidget* p) -> CRightView* { return new stest::RecordingView(s_pCalls, p); });
    auto* pView = static_cast<stest::RecordingView*>(Frame()->GetSplitter()->GetView(nIndex));

    struct Case { int nAnswer; bool bApplied; };
    // Yes must run UpdateStructures and No must not. Both cases reuse the one added view.
    for (const Case& c : {Case{plat::IDYES, true}, Case{plat::IDNO, false}}) {
        // Selecting the Lobby first makes the next selection a move away from it.
        m_pTree->SelectItemByID(m_dwLobby);
        // The Lobby is shown in a view that holds edits.
        plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, static_cast<plat::WPARAM>(nIndex), m_dwLobby);
        pView->m_bDirty = true;
        calls.clear();
        // Reset clears earlier boxes, so exactly one box is expected, and it takes the pushed
        // answer.
        plat::script::Reset();
        plat::script::PushMessageBoxAnswer(c.nAnswer);
        m_pTree->SelectItemByID(dwOffice);
        // ASSERT ends the case before [0] could index an empty list.
        ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
        const plat::ShownMessageBox& box = plat::script::MessageBoxes()[0];
        EXPECT_EQ(box.strText, QStringLiteral("You have made changes to \"Lobby\", do you wish you apply the changes ?"));
        EXPECT_EQ(box.strCaption, QStringLiteral("Change Notification"));
        EXPECT_EQ(box.nType, plat::MB_YESNO | plat::MB_ICONQUESTION);
        EXPECT_EQ(calls.contains(QStringLiteral("UpdateStructures")), c.bApplied);
        // The selection moves on either way.
        EXPECT_EQ(m_pTree->GetSelectedID(), dwOffice);
        EXPECT_EQ(Frame()->GetSplitter()->GetCurrentView(), 7);
        // Cleared so that the final check starts from a clean view.
        pView->m_bDirty = false;
    }
    // A clean view asks nothing.
    plat::script::Reset();
    m_pTree->SelectItemByID(m_dwDock);
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());
    // 8 is the thermostat view from the first test.
    EXPECT_EQ(Frame()->GetSplitter()->GetCurrentView(), 8);
}

TEST_F(LeftViewTest, DeletingTheLastItemShowsTheEmptyView)
{
    CJovDoc& doc = *Doc();
    const uint32_t dwOnly = ::AddLocation(doc, QStringLiteral("Only"));
    // Parent 0 places the item at the top level.
    m_pTree->InsertItem(dwOnly, 0);
    m_pTree->SelectItemByID(dwOnly);
    ASSERT_EQ(Frame()->GetSplitter()->GetCurrentView(), 7);
    // Removing the selected and only item leaves view 0 with no element, active id 0.
    m_pTree->DeleteItem(dwOnly);
    EXPECT_EQ(m_pTree->GetItemCount(), 0);
    EXPECT_EQ(Frame()->GetSplitter()->GetCurrentView(), 0);
    EXPECT_EQ(Frame()->GetActiveRightView()->dwID, 0u);
    // Unknown elements and parents are logged and get no item.
    m_log.clear();
    // 0x4242 is not an element, and 0x4343 is an element id with no tree item; the log lines print
    // both in hex.
    EXPECT_EQ(m_pTree->InsertItem(0x4242, 0), nullptr);
    EXPECT_EQ(m_pTree->InsertItem(dwOnly, 0x4343), nullptr);
    EXPECT_TRUE(Logged(QStringLiteral("CLeftView::InsertItem()  dwID = 0x4242 not found in map")));
    EXPECT_TRUE(Logged(QStringLiteral("CLeftView::InsertItem()  dwParentID = 0x4343 not found in tree")));
}

TEST_F(LeftViewTest, TreeQueriesFollowTheItems)
{
    const uint32_t dwOffice = AddSampleProject();
    const uint32_t dwSchedulePage = Doc()->GetChild(m_dwLobby, ET_POVYIL_SCHEDULE);
    EXPECT_EQ(m_pTree->GetRootItemID(dwSchedulePage), dwOffice);
    EXPECT_EQ(m_pTree->GetRootItemID(dwOffice), dwOffice);
    // An id with no item has no root and gives 0.
    EXPECT_EQ(m_pTree->GetRootItemID(0x9999), 0u);
    EXPECT_EQ(m_pTree->GetOwningPovYil(dwSchedulePage), m_dwLobby);
    EXPECT_EQ(m_pTree->GetOwningPovYil(m_dwLobby), m_dwLobby);
    // A location has no owning thermostat, so this gives 0, while a thermostat owns itself.
    EXPECT_EQ(m_pTree->GetOwningPovYil(dwOffice), 0u);
    // Of the office's four children, the relay and the two thermostats match the combined mask and
    // the custom web page does not, giving 3.
    EXPECT_EQ(m_pTree->CountChildrenOfType(dwOffice, ET_POVYIL | ET_WEB_RELAY), 3);
    EXPECT_EQ(m_pTree->GetParentID(m_dwLobby), dwOffice);
    m_pTree->SelectItemByID(m_dwDock);
    // The Dock's parent shares the selected Dock's root, but the Lobby, whose root is the office,
    // does not. So the Dock sits under a different root.
    EXPECT_TRUE(m_pTree->IsSameRootAsSelection(Doc()->GetParentID(m_dwDock)));
    EXPECT_FALSE(m_pTree->IsSameRootAsSelection(m_dwLobby));
    // Siblings keep name order: the children of the office, by name.
    std::vector<uint32_t> children = m_pTree->GetChildIDs(dwOffice);
    std::vector<QString> names;
    for (uint32_t dwID : children)
        names.push_back(Doc()->GetElementName(dwID));
    EXPECT_EQ(names, std::vector<QString>({"Boiler Relay", "Conference Room", "Door Camera", "Lobby"}));
    // The custom web page shows its named icon, the thermostat its own image.
    EXPECT_EQ(m_pTree->GetElementImage(m_dwUrl, dwOffice), 19);
    EXPECT_EQ(m_pTree->GetElementImage(m_dwLobby, dwOffice), 10);
    // The thermostat table lists the three thermostats.
    EXPECT_EQ(Frame()->GetPovYilBar()->GetList()->GetItemCount(), 3);
}

TEST_F(LeftViewTest, SortingOrdersChildrenByTypeAndKeepsTheOrderWithinAType)
{
    const uint32_t dwOffice = AddSampleProject();
    m_pTree->SortChildren(dwOffice);
    // Web relay, the two thermostats still in name order, custom web page.
    EXPECT_EQ(m_pTree->GetChildIDs(dwOffice), std::vector<uint32_t>({m_dwRelay, m_dwConference, m_dwLobby, m_dwUrl}));
    // Looking up by id and reading the item's id back still match after items move.
    EXPECT_EQ(m_pTree->GetItemID(m_pTree->GetItemByID(m_dwLobby)), m_dwLobby);
    // Nine pages, matching the standard set the last test checks.
    EXPECT_EQ(m_pTree->GetChildIDs(m_dwLobby).size(), 9u) << "the pages move with their thermostat";
}

TEST_F(LeftViewTest, ItemsAreFoundByIdWhileTheTreeChanges)
{
    const uint32_t dwOffice = AddSampleProject();
    const uint32_t dwSchedulePage = Doc()->GetChild(m_dwLobby, ET_POVYIL_SCHEDULE);
    ASSERT_NE(m_pTree->GetItemByID(dwSchedulePage), nullptr);

    // Re-sorting moves the items and keeps them findable.
    m_pTree->SortChildren(m_dwLobby);
    ASSERT_NE(m_pTree->GetItemByID(dwSchedulePage), nullptr);
    EXPECT_EQ(m_pTree->GetItemID(m_pTree->GetItemByID(dwSchedulePage)), dwSchedulePage);
    EXPECT_EQ(m_pTree->GetOwningPovYil(dwSchedulePage), m_dwLobby);

    // Removing a thermostat removes its pages' items with it.
    m_pTree->DeleteItem(m_dwLobby);
    EXPECT_EQ(m_pTree->GetItemByID(m_dwLobby), nullptr);
    EXPECT_EQ(m_pTree->GetItemByID(dwSchedulePage), nullptr);
    // The answer comes from the tree: with the item gone, it is 0, though the element remains in
    // the document.
    EXPECT_EQ(m_pTree->GetOwningPovYil(dwSchedulePage), 0u);
    EXPECT_NE(m_pTree->GetItemByID(m_dwConference), nullptr);

    // Put back, it is found again; emptied, nothing is.
    m_pTree->InsertItem(m_dwLobby, dwOffice);
    m_pTree->InsertItem(dwSchedulePage, m_dwLobby);
    EXPECT_EQ(m_pTree->GetOwningPovYil(dwSchedulePage), m_dwLobby);
    m_pTree->DeleteAllTreeItems();
    EXPECT_EQ(m_pTree->GetItemByID(dwOffice), nullptr);
    EXPECT_EQ(m_pTree->GetItemByID(dwSchedulePage), nullptr);
    EXPECT_EQ(m_pTree->GetItemCount(), 0);
}

// The shape of a file that once took minutes to open at 9,000 thermostats:
// the location holds the top id, so every missing page's id comes from the
// gaps below it. Each id is issued once and each thermostat gets one page of
// every standard kind. (How long it takes is measured in bench/.)
TEST_F(LeftViewTest, OpeningWithTheTopIdTakenCompletesPagesFromTheGaps)
{
    g_bWorkOffline = true;
    CJovDoc& doc = *Doc();
    // Opens a file from the test data directory.
    ASSERT_TRUE(doc.OnOpenDocument(QStringLiteral(CORVANE_TEST_DATA_DIR "/top-id.zantrelip")));
    std::vector<uint32_t> ids;
    doc.GetElementsByType(0xFFFFFFFF, ids);
    // 31 ids: the location at MAX_ELEMENT_ID, thermostats 1, 3 and 12, and their 27 pages. Every
    // id from 1 to 30 is used, so no page took an id twice or one above 30.
    std::vector<uint32_t> expected(30);
    std::iota(expected.begin(), expected.end(), 1u);
    expected.push_back(CJovDoc::MAX_ELEMENT_ID);
    EXPECT_EQ(ids, expected);
    // Every standard kind is present, and exactly nine children show, so no kind was added twice.
    for (uint32_t dwStat : {1u, 3u, 12u}) {
        for (uint32_t dwType : {ET_POVYIL_SCHEDULE, ET_POVYIL_WEATHER, ET_POVYIL_CONFIG_BASIC, ET_POVYIL_DIP_SWITCHES,
                                ET_POVYIL_ALERT_DELAYS, ET_POVYIL_ALERTS, ET_POVYIL_EMAIL, ET_POVYIL_NETWORK,
                                ET_POVYIL_DATE_TIME})
            EXPECT_NE(doc.GetChild(dwStat, dwType), 0u) << "thermostat " << dwStat << " type " << dwType;
        EXPECT_EQ(m_pTree->GetChildIDs(dwStat).size(), 9u);
    }
    // Thermostat 3's schedule holds id 2, one of the gaps below the top id.
    EXPECT_EQ(doc.GetChild(3, ET_POVYIL_SCHEDULE), 2u);
}
