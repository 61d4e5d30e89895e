// The busy cursor of IP-thermostat requests: it shows over the view of the
// element that is waiting, never over the whole program, and requests
// dropped with the connections leave no element waiting.
#include "ShellTestSupport.h"

#include <QGuiApplication>

#include "ipstat/CPovYilAgent.h"
#include "uicore/WindowMessages.h"

namespace {

using BusyCursorTest = stest::ShellTest;

constexpr int kStatusPage = 8; // the view of a thermostat element

bool ProgramCursorSet()
{
    return QGuiApplication::overrideCursor() != nullptr;
}

} // namespace

TEST_F(BusyCursorTest, OnlyTheViewOfTheWaitingElementShowsIt)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    AddSampleProject();

    // A request of the table with no page shown: nothing changes.
    EXPECT_EQ(CPovYilAgent::MarkPending(m_dwLobby, 41), 41);
    m_pApp->OnIdle(0);
    EXPECT_FALSE(ProgramCursorSet());
    EXPECT_EQ(pFrame->GetActiveRightView()->cursor().shape(), Qt::ArrowCursor);

    // The thermostat's own page shows it while the request waits...
    plat::SendMessage(pFrame->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, kStatusPage, m_dwLobby);
    m_pApp->OnIdle(0);
    CRightView* pView = pFrame->GetActiveRightView();
    EXPECT_EQ(pView->dwID, m_dwLobby);
    EXPECT_EQ(pView->cursor().shape(), Qt::BusyCursor);
    EXPECT_FALSE(ProgramCursorSet());

    // ...the page of another thermostat does not...
    plat::SendMessage(pFrame->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, kStatusPage, m_dwDock);
    m_pApp->OnIdle(0);
    EXPECT_EQ(pFrame->GetActiveRightView()->cursor().shape(), Qt::ArrowCursor);

    // ...and the arrow comes back once the reply is in.
    plat::SendMessage(pFrame->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, kStatusPage, m_dwLobby);
    m_pApp->OnIdle(0);
    EXPECT_EQ(pFrame->GetActiveRightView()->cursor().shape(), Qt::BusyCursor);
    CPovYilAgent::ClearPending(m_dwLobby, 41);
    m_pApp->OnIdle(0);
    EXPECT_EQ(pFrame->GetActiveRightView()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(ProgramCursorSet());
}

// Going offline drops every request on its way: none of them is answered, so
// no element may stay waiting for one.
TEST_F(BusyCursorTest, GoingOfflineClearsThePendingMarks)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    AddSampleProject();
    pFrame->SetWorkOffline(false);
    CPovYilAgent::MarkPending(m_dwLobby, 51);
    const uint32_t dwPage = Doc()->GetChild(m_dwDock, ET_POVYIL_CONFIG_BASIC);
    ASSERT_NE(dwPage, 0u);
    CPovYilAgent::MarkPending(dwPage, 52);

    pFrame->SetWorkOffline(true);
    EXPECT_TRUE(Doc()->GetElement(m_dwLobby)->setPending.empty());
    EXPECT_TRUE(Doc()->GetElement(dwPage)->setPending.empty());
    plat::SendMessage(pFrame->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, kStatusPage, m_dwLobby);
    m_pApp->OnIdle(0);
    EXPECT_EQ(pFrame->GetActiveRightView()->cursor().shape(), Qt::ArrowCursor);
}
