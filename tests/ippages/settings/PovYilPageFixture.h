#pragma once
// The running program with one IP thermostat connected to a simulated
// thermostat on loopback, for tests of the IP-thermostat pages: show a page,
// let its requests settle, act on its controls and read what the thermostat
// received.
#include "shell/ShellTestSupport.h"

#include "common/LineDrain.h"
#include "common/LoopbackStat.h"
#include "common/MessageTexts.h"
#include "common/LineTimes.h"
#include "common/QtPrinters.h"
#include "common/UiActions.h"

#include <QStringList>
#include <optional>

#include "comm/CProxy.h"
#include "comm/PovYilCommandIds.h"
#include "ipstat/CPovYilAgent.h"
#include "model/ElementTypes.h"
#include "model/PovYilValue.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "uicore/WindowMessages.h"
#include "sim/PovYilServer.h"

namespace ptest {

class PovYilPageFixture : public stest::ShellTest
{
protected:
    void SetUp() override
    {
        stest::ShellTest::SetUp();
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(g_bWorkOffline);
        // After the start-up, which loads the settings: one try. The
        // simulated thermostat answers every line, however busy the machine.
        m_times.emplace(test::kAnswerCeilingMs, 20, 1);
        const uint32_t dwLocation = AddLocation(QStringLiteral("Head Office"));
        ASSERT_NE(dwLocation, 0u);
        m_dwStat = CElementFactory::CreatePovYil(test::LoopbackStat(QStringLiteral("Lobby"), server.Port()), dwLocation);
        ASSERT_NE(m_dwStat, 0u);
        // Only what the pages and the first reads ask for goes to the thermostat.
        g_bThermostatPollingEnable = false;
        Frame()->ApplyPollingSettings();
    }

    void TearDown() override
    {
        if (Frame())
            Frame()->GetProxy().FreeAllControllers();
        server.Stop();
        m_times.reset();
        stest::ShellTest::TearDown();
    }

    Elements::SPovYilData& Stat() { return *Doc()->GetPovYilData(m_dwStat); }
    uint32_t Page(uint32_t dwType) { return Doc()->GetChild(m_dwStat, dwType); }
    CRightView* View() { return Frame()->GetActiveRightView(); }
    template <class T> T* ViewAs() { return dynamic_cast<T*>(View()); }
    QWidget* Item(int nID) { return View()->GetDlgItem(nID); }
    QString Text(int nID) { return View()->GetDlgItemText(nID); }
    bool Checked(int nID) { return View()->IsDlgButtonChecked(nID) == plat::BST_CHECKED; }
    CPovYilAgent& Agent() { return Frame()->GetPovYilBar()->GetAgent(); }

    // No request of the thermostat or of its pages is awaited.
    bool Idle()
    {
        if (!Stat().setPending.empty())
            return false;
        std::vector<uint32_t> pages;
        Doc()->GetChildren(m_dwStat, 0xFFFFFFFF, pages);
        for (uint32_t dwPage : pages)
            if (!Doc()->GetElement(dwPage)->setPending.empty())
                return false;
        return true;
    }
    // Waits until nothing is awaited, across a quiet moment: a reply that
    // sets off a further request (a read after a write) is not the end.
    void Settle()
    {
        test::PumpFor(30);
        ASSERT_TRUE(test::PumpUntil([&] {
            if (!Idle())
                return false;
            test::PumpFor(30);
            return Idle();
        }));
        // What the idle update does: the controls follow their rules.
        m_pApp->OnIdle(0);
    }
    void GoOnline()
    {
        Frame()->SetWorkOffline(false);
        ASSERT_TRUE(test::PumpUntil([&] { return !Stat().lstStatus.empty(); }));
        Settle();
    }
    void Select(uint32_t dwID) { Frame()->GetLeftView()->SelectItemByID(dwID); }
    // Goes online and shows the thermostat's page of that type as the tree
    // would, the thermostat's journal cleared first; null when another view shows.
    template <class T> T* ShowOnline(uint32_t dwType)
    {
        GoOnline();
        ClearLines();
        Select(Page(dwType));
        Settle();
        return ViewAs<T>();
    }
    // Shows a page as the tree would, with the view of that index.
    void Show(int nView, uint32_t dwID)
    {
        plat::SendMessage(Frame()->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, plat::WPARAM(nView), plat::LPARAM(dwID));
    }
    // Runs f on the simulated thermostat under its lock.
    template <class F> void Sim(F f)
    {
        server.With([&](sim::PovYilThermostat& t) {
            f(t);
            return 0;
        });
    }
    QStringList Lines() const
    {
        QStringList lines;
        for (const std::string& s : server.Lines())
            lines << QString::fromStdString(s);
        return lines;
    }
    void ClearLines() { server.ClearJournal(); }
    // Clicks a button and returns the lines the thermostat received for it.
    QStringList Press(int nID)
    {
        ClearLines();
        EXPECT_TRUE(test::Click(View(), nID)) << nID;
        Settle();
        return Lines();
    }
    // The lines the thermostat logged since its journal was cleared, read once
    // a read sent now is back: the line answers in turn, so whatever went out
    // before it is logged by then, whether a page waits for it or not. For a
    // line that must not be sent, which Settle has nothing to wait for. The
    // read's own line is left out, and the journal is cleared again.
    QStringList SentSoFar()
    {
        EXPECT_TRUE(test::DrainLine(m_dwStat, CMD_RMTN, std::make_unique<SPovYilText>()));
        QStringList lines = Lines();
        ClearLines();
        if (lines.isEmpty() || lines.last() != u"RMTN1") {
            ADD_FAILURE() << "the read sent last is not the last line the thermostat logged: "
                          << lines.join(u' ').toStdString();
            return lines;
        }
        lines.removeLast();
        return lines;
    }
    // Press for a click that must not send some line.
    QStringList PressAndDrain(int nID)
    {
        Press(nID);
        return SentSoFar();
    }

    mutable sim::PovYilServer server;
    uint32_t m_dwStat = 0;
    std::optional<test::ShortLineTimes> m_times;
};

} // namespace ptest
