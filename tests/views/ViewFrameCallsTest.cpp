// What the device views ask of the frame, each view on its own with a fake
// frame: the redraw after an edit in a wizard, and a thermostat's parent.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/FakeFrameHost.h"
#include "common/UiActions.h"
#include "dialogs/CRelayWizard.h"
#include "dialogs/CWebRelayWizard.h"
#include "model/CJovDoc.h"
#include "model/SControllerData.h"
#include "model/SControllerRelayData.h"
#include "model/SThermostatData.h"
#include "model/SWebRelayData.h"
#include "platform/CJovSettings.h"
#include "platform/ModalDialog.h"
#include "views/CRightViewKAZ.h"
#include "views/CRightViewRelay.h"
#include "views/CRightViewStat.h"
#include "views/CRightViewWebRelay.h"

namespace {

// Offline, so that no edit rebuilds a connection.
struct Offline
{
    // The saved value is read before the constructor body runs, so the destructor restores
    // whatever the flag held when the test began rather than forcing it to false.
    bool bWas = g_bWorkOffline;
    Offline() { g_bWorkOffline = true; }
    ~Offline() { g_bWorkOffline = bWas; }
};

} // namespace

// Each device view's edit button must open one modal dialog; only a Finish result then asks the
// frame to refresh everything, while Cancel asks nothing of it.
TEST(ViewFrameCallsTest, AnEditFinishedInTheWizardRedrawsTheTreeAndViews)
{
    Offline offline;
    CJovDoc doc;
    Elements::SControllerKazData kaz(doc.NewElementID());
    kaz.strName = QStringLiteral("Plant Room");
    kaz.wNetworkAddress = 1;
    ASSERT_TRUE(doc.AddControllerKaz(kaz));
    Elements::SControllerRelayData relay(doc.NewElementID());
    CRelayWizard::SetDefaults(relay);
    relay.strName = QStringLiteral("Pumps");
    relay.dwParentID = kaz.dwID;
    relay.wNetworkAddress = 64;
    ASSERT_TRUE(doc.AddControllerRelay(relay));
    Elements::SWebRelayData web(doc.NewElementID());
    CWebRelayWizard::SetDefaults(web);
    web.strName = QStringLiteral("Gate");
    ASSERT_TRUE(doc.AddWebRelay(web));

    // One row per view: a factory so each pass gets a fresh view, the element the view shows, and
    // the id of that view's edit button.
    const struct
    {
        const char* pszView;
        std::function<std::unique_ptr<CRightView>()> make;
        uint32_t dwID;
        int idEdit;
    } views[] = {
        {"controller", [] { return std::make_unique<CRightViewKAZ>(); }, kaz.dwID, CRightViewKAZ::IDC_EDIT},
        {"relay module", [] { return std::make_unique<CRightViewRelay>(); }, relay.dwID, CRightViewRelay::IDC_EDIT},
        {"web relay", [] { return std::make_unique<CRightViewWebRelay>(); }, web.dwID, CRightViewWebRelay::IDC_EDIT},
    };
    for (const auto& v : views) {
        // Every view is tried with both results, so there are six passes in all: Cancel expects no
        // RefreshAll call on the frame, Finish exactly one.
        for (const auto& [nResult, nRefreshes] : {std::pair{plat::IDCANCEL, 0}, std::pair{plat::ID_WIZFINISH, 1}}) {
            SCOPED_TRACE(::testing::Message() << v.pszView << " " << nResult);
            // A new fake frame per pass, installed before the view is made, so its refresh count
            // starts at zero for each result.
            test::InstalledFakeFrame frame;
            std::unique_ptr<CRightView> pView = v.make();
            pView->dwID = v.dwID;
            // The count is taken before the click so the check counts only the dialog this click
            // opens, whatever earlier passes showed; the queued result answers that dialog.
            const qsizetype nShown = plat::script::ModalDialogs().size();
            plat::script::PushModalResult(nResult);
            ASSERT_TRUE(test::Click(pView->GetForm(), v.idEdit));
            EXPECT_EQ(plat::script::ModalDialogs().size(), nShown + 1);
            EXPECT_EQ(frame.nRefreshAll, nRefreshes);
        }
    }
}

// A tree item's parent wins over the record's dwParentID, even when the two differ; only without a
// tree item does the lookup fall back to the document's record.
TEST(ViewFrameCallsTest, AThermostatsParentIsItsTreeItemsParentElseTheDocumentsOne)
{
    CJovDoc doc;
    Elements::SControllerKazData master(doc.NewElementID());
    ASSERT_TRUE(doc.AddControllerKaz(master));
    Elements::SControllerKazData other(doc.NewElementID());
    ASSERT_TRUE(doc.AddControllerKaz(other));
    Elements::SThermostatData stat(doc.NewElementID());
    stat.dwParentID = master.dwID;
    ASSERT_TRUE(doc.AddThermostat(stat));

    // Each case: the parent in the tree (0: no tree item) and the one found.
    const struct
    {
        uint32_t dwTreeParent;
        uint32_t dwParent;
    } cases[] = {{other.dwID, other.dwID}, {0, master.dwID}};
    for (const auto& c : cases) {
        test::InstalledFakeFrame frame;
        // Zero stands for no tree item, so the fake frame's map is left without an entry for the
        // thermostat.
        if (c.dwTreeParent)
            frame.treeParents[stat.dwID] = c.dwTreeParent;
        EXPECT_EQ(CRightViewStat::GetTreeParentID(stat.dwID), c.dwParent) << c.dwTreeParent;
    }
}
