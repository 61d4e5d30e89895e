// The order in which the frame, the document and the tree drive the
// right-hand views.
#include "comm/PovYilCommandIds.h"
#include "res/CommandIds.h"
#include "ShellTestSupport.h"

#include "common/QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ipstat/SCommandResult.h"
#include "model/ElementTypes.h"
#include "platform/CmdUI.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "shell/RightViewTable.h"
#include "uicore/WindowMessages.h"
#include "views/CRightViewPlaceholder.h"

using stest::RecordingView;

namespace {

// The view factories below capture nothing, so they reach the fixture's two call lists through
// these pointers, which SetUp sets before AddView runs.
QStringList* g_pFirstCalls = nullptr;
QStringList* g_pSecondCalls = nullptr;

class RightViewContractTest : public stest::ShellTest
{
protected:
    void SetUp() override
    {
        // The base fixture must be set up first, because Start and AddSampleProject depend on it.
        ShellTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        // Keeps the element ID that AddSampleProject returns; the tests use it as a hint that
        // neither recording view ever holds.
        m_dwOffice = AddSampleProject();
        // Two recording views join the 32 of the table, at indexes 32 and 33.
        g_pFirstCalls = &m_calls;
        g_pSecondCalls = &m_otherCalls;
        CMultiViewSplitterWnd* pSplitter = Frame()->GetSplitter();
        m_nFirst = pSplitter->AddView([](QWidget* p) -> CRightView* { return new RecordingView(g_pFirstCalls, p); });
        m_nSecond = pSplitter->AddView([](QWidget* p) -> CRightView* { return new RecordingView(g_pSecondCalls, p); });
        // Puts the table's first view in place, so no recording view is shown when a test begins
        // and the first Show records no StopRefresh.
        pSplitter->ShowView(0);
    }

    // The cast holds only for m_nFirst and m_nSecond; every other index is a table view, not a
    // RecordingView.
    RecordingView* View(int nIndex) const
    {
        return static_cast<RecordingView*>(Frame()->GetSplitter()->GetView(nIndex));
    }

    void Show(int nIndex, uint32_t dwID)
    {
        // Passes the view index as WPARAM and the element ID as LPARAM. The tests read the
        // recorded calls as soon as this returns, so the switch must be finished by then.
        plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, static_cast<plat::WPARAM>(nIndex), dwID);
    }

    // m_calls records the first recording view's calls and m_otherCalls the second's, through the
    // global pointers.
    QStringList m_calls;
    QStringList m_otherCalls;
    int m_nFirst = -1;
    int m_nSecond = -1;
    uint32_t m_dwOffice = 0;
};

} // namespace

TEST_F(RightViewContractTest, ShowStopsAndClearsTheOldViewThenLoadsTheNewOne)
{
    Show(m_nFirst, m_dwLobby);
    EXPECT_EQ(m_calls, QStringList({"ClearView", QStringLiteral("UpdateView(TRUE) id %1").arg(m_dwLobby), "StartRefresh"}));
    EXPECT_EQ(View(m_nFirst)->dwID, m_dwLobby);

    // The same view again for another element: the same object runs the whole round.
    m_calls.clear();
    Show(m_nFirst, m_dwDock);
    // ClearView appears twice because one object is both the view being left (StopRefresh,
    // ClearView) and the view being loaded (ClearView, UpdateView, StartRefresh).
    EXPECT_EQ(m_calls, QStringList({"StopRefresh", "ClearView", "ClearView",
                                    QStringLiteral("UpdateView(TRUE) id %1").arg(m_dwDock), "StartRefresh"}));

    // Another view: the old one is stopped and cleared, and keeps its element.
    m_calls.clear();
    Show(m_nSecond, m_dwLobby);
    EXPECT_EQ(m_calls, QStringList({"StopRefresh", "ClearView"}));
    EXPECT_EQ(m_otherCalls,
              QStringList({"ClearView", QStringLiteral("UpdateView(TRUE) id %1").arg(m_dwLobby), "StartRefresh"}));
    // The view that was left is never told to forget its element, so it still holds the Dock after
    // it is hidden.
    EXPECT_EQ(View(m_nFirst)->dwID, m_dwDock);
    EXPECT_EQ(Frame()->GetActiveRightView(), View(m_nSecond));
}

TEST_F(RightViewContractTest, DocumentHintsReloadViewsThatHoldAnElement)
{
    Show(m_nFirst, m_dwLobby);
    Show(m_nSecond, m_dwDock);   // the first view is now hidden, still holding the Lobby
    m_calls.clear();
    m_otherCalls.clear();

    // Hint -1 (everything): every view applies the setting and reloads in full.
    g_bAllowChanges = true;
    Frame()->RefreshAll();
    g_bAllowChanges = false;
    EXPECT_EQ(m_calls, QStringList({"SetAllowChanges(1)", QStringLiteral("UpdateView(TRUE) id %1").arg(m_dwLobby)}));
    EXPECT_EQ(m_otherCalls, QStringList({"SetAllowChanges(1)", QStringLiteral("UpdateView(TRUE) id %1").arg(m_dwDock)}));

    // One element's hint reloads only the view that holds it, without a full update.
    struct Case { intptr_t lHint; QStringList first; QStringList second; };
    // Each case is traced through both views. The Lobby and the Dock each reload only their own
    // holder with UpdateView(FALSE). Hint 0 and the Office reach neither, because no view holds
    // them.
    const Case cases[] = {
        {static_cast<intptr_t>(m_dwLobby), {QStringLiteral("UpdateView(FALSE) id %1").arg(m_dwLobby)}, {}},
        {static_cast<intptr_t>(m_dwDock), {}, {QStringLiteral("UpdateView(FALSE) id %1").arg(m_dwDock)}},
        {0, {}, {}},
        {static_cast<intptr_t>(m_dwOffice), {}, {}},
    };
    for (const Case& c : cases) {
        m_calls.clear();
        m_otherCalls.clear();
        // OnUpdate is called directly on both views, so the hidden first view answers hints the
        // same way as the shown one.
        View(m_nFirst)->OnUpdate(nullptr, c.lHint, nullptr);
        View(m_nSecond)->OnUpdate(nullptr, c.lHint, nullptr);
        EXPECT_EQ(m_calls, c.first) << "hint " << c.lHint;
        EXPECT_EQ(m_otherCalls, c.second) << "hint " << c.lHint;
    }
}

TEST_F(RightViewContractTest, HintMinusOneWithoutAnElementOnlyAppliesTheSetting)
{
    // This view has never been given an element, so the full hint records only the setting, with
    // no UpdateView. The 0 comes from g_bAllowChanges being false.
    View(m_nFirst)->OnUpdate(nullptr, -1, nullptr);
    EXPECT_EQ(m_calls, QStringList({"SetAllowChanges(0)"}));
}

TEST_F(RightViewContractTest, CompletedCommandsReachTheViewsOfTheirThermostat)
{
    Show(m_nFirst, m_dwLobby);
    Show(m_nSecond, m_dwDock);   // the first view is now hidden, still holding the Lobby
    // This is a child page of the Dock, so a command on it counts as the Dock thermostat's
    // command.
    const uint32_t dwDockPage = Doc()->GetChild(m_dwDock, ET_POVYIL_CONFIG_BASIC);
    ASSERT_NE(dwDockPage, 0u);
    // Shown or hidden, a view hears of its element's and its thermostat's
    // commands, and of no other thermostat's.
    struct Case { uint32_t dwElement; bool bFirst; bool bSecond; };
    const Case cases[] = {
        {m_dwLobby, true, false},
        {dwDockPage, false, true},
        {m_dwConference, false, false},
    };
    for (const Case& c : cases) {
        m_calls.clear();
        m_otherCalls.clear();
        // The same result is sent for each case; only the element it is reported against changes.
        SCommandResult result{CMD_RAS, 1, 12};
        Doc()->NotifyViews(c.dwElement, &result);
        const QStringList told{QStringLiteral("OnCommandComplete %1").arg(c.dwElement)};
        EXPECT_EQ(m_calls, c.bFirst ? told : QStringList()) << c.dwElement;
        EXPECT_EQ(m_otherCalls, c.bSecond ? told : QStringList()) << c.dwElement;
    }
}

TEST_F(RightViewContractTest, ClearedDocumentPutsTheEmptyViewInPlaceWithoutContractCalls)
{
    Show(m_nFirst, m_dwLobby);
    m_calls.clear();
    // Clearing the document switches the splitter back to view 0 and empties the tree. The test
    // checks that this makes no call at all on the view that was shown.
    Frame()->ClearContent();
    EXPECT_TRUE(m_calls.isEmpty()) << m_calls.join(", ").toStdString();
    EXPECT_EQ(View(m_nFirst)->dwID, m_dwLobby);
    EXPECT_EQ(Frame()->GetSplitter()->GetCurrentView(), 0);
    EXPECT_EQ(Frame()->GetLeftView()->GetItemCount(), 0);
}

TEST_F(RightViewContractTest, WorkingOfflineClearsTheShownViewThenReloadsEveryView)
{
    // Starts online so that going offline is a real change of state.
    g_bWorkOffline = false;
    Show(m_nFirst, m_dwLobby);
    m_calls.clear();
    Frame()->SetWorkOffline(true);
    EXPECT_TRUE(g_bWorkOffline);
    // The shown view is cleared first, and only then given the new setting (0, since the program
    // is offline) and reloaded in full.
    EXPECT_EQ(m_calls, QStringList({"ClearView", "SetAllowChanges(0)",
                                    QStringLiteral("UpdateView(TRUE) id %1").arg(m_dwLobby)}));
}

TEST_F(RightViewContractTest, EveryViewExistsUnderItsOwnClassName)
{
    CMultiViewSplitterWnd* pSplitter = Frame()->GetSplitter();
    // The class name is printed only when a table view is missing.
    for (int i = 0; i < RIGHT_VIEW_COUNT; ++i)
        EXPECT_NE(pSplitter->GetView(i), nullptr) << g_rightViewClasses[i].pszClassName;
}

TEST_F(RightViewContractTest, EditCommandsServeTheFocusedEditField)
{
    Show(m_nFirst, m_dwLobby);
    RecordingView* pView = View(m_nFirst);
    auto* pLayout = new QVBoxLayout(pView->GetForm());
    auto* pEdit = new QLineEdit(QStringLiteral("setpoint"), pView->GetForm());
    auto* pCombo = new QComboBox(pView->GetForm());
    pCombo->setEditable(true);
    auto* pButton = new QPushButton(QStringLiteral("Apply"), pView->GetForm());
    pLayout->addWidget(pEdit);
    pLayout->addWidget(pCombo);
    pLayout->addWidget(pButton);
    // Activates the frame so that setFocus can actually move the application's focus widget.
    Frame()->activateWindow();
    // Text on the clipboard is what enables Paste in an edit field that has no selection.
    QApplication::clipboard()->setText(QStringLiteral("72"));

    // Builds a command-UI for the ID, lets the frame route the update, and returns whether it
    // ended up enabled.
    auto state = [&](unsigned nID) {
        plat::CCmdUI cmdUI(nID);
        Frame()->UpdateCmdUI(cmdUI);
        return cmdUI.m_bEnabled;
    };
    // Focus on a button: nothing to cut, copy or paste.
    pButton->setFocus();
    // Unlike the later waits, this one is not asserted: if focus never reaches the button, the
    // checks still run.
    test::PumpUntil([&] { return QApplication::focusWidget() == pButton; });
    EXPECT_FALSE(state(ID_EDIT_CUT));
    EXPECT_FALSE(state(ID_EDIT_PASTE));

    pEdit->setFocus();
    ASSERT_TRUE(test::PumpUntil([&] { return QApplication::focusWidget() == pEdit; }));
    // With no selection, Cut and Copy stay off, but Paste is on because the clipboard holds "72".
    pEdit->deselect();
    EXPECT_FALSE(state(ID_EDIT_CUT));
    EXPECT_FALSE(state(ID_EDIT_COPY));
    EXPECT_TRUE(state(ID_EDIT_PASTE));
    pEdit->selectAll();
    EXPECT_TRUE(state(ID_EDIT_CUT));
    // Cutting the whole selection empties the field and replaces "72" on the clipboard with
    // "setpoint".
    Frame()->OnCmdMsg(ID_EDIT_CUT);
    EXPECT_EQ(pEdit->text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("setpoint"));

    // An editable combo box's edit is served like any edit field.
    pCombo->setFocus();
    ASSERT_TRUE(test::PumpUntil([&] { return QApplication::focusWidget() == pCombo; }));
    // The clipboard now holds the text cut from the line edit, so pasting puts "setpoint" into the
    // combo box's edit.
    Frame()->OnCmdMsg(ID_EDIT_PASTE);
    EXPECT_EQ(pCombo->currentText(), QStringLiteral("setpoint"));
    // An empty clipboard turns Paste off even with an edit field focused.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(state(ID_EDIT_PASTE));
}
