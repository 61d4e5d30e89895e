#pragma once
// The running program with one IP thermostat that points at a simulated
// thermostat on loopback, for tests of the thermostat's pages: short
// time-outs, no polling (only what the pages and the first reads ask for
// goes out), and helpers to show a page and wait until nothing is awaited.
#include "shell/ShellTestSupport.h"

#include <arpa/inet.h>
#include <array>

#include "comm/CProxy.h"
#include "model/ElementTypes.h"
#include "platform/CJovSettings.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/ShellMessages.h"
#include "sim/PovYilServer.h"

namespace stest {

class PovYilPageTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(g_bWorkOffline);
        // After the start-up, which loads the settings: one try, soon given up.
        m_saved = {g_nResponseDelay, g_nRetryInterval, g_nRetryCount};
        g_nResponseDelay = 300;
        g_nRetryInterval = 20;
        g_nRetryCount = 1;
        auto pLocation = std::make_unique<Elements::SLocationData>(Doc()->NewElementID());
        pLocation->strName = QStringLiteral("Head Office");
        const uint32_t dwLocation = pLocation->dwID;
        ASSERT_TRUE(CElementFactory::AddLocation(std::move(pLocation)));
        Elements::SPovYilData record;
        record.strName = QStringLiteral("Lobby");
        record.addr.sin_family = AF_INET;
        record.addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        record.addr.sin_port = uint16_t(server.Port());
        record.strUser = QStringLiteral("admin");
        record.strPassword = QStringLiteral("admin");
        m_dwStat = CElementFactory::CreatePovYil(record, dwLocation);
        ASSERT_NE(m_dwStat, 0u);
        g_bThermostatPollingEnable = false;
        Frame()->ApplyPollingSettings();
    }

    void TearDown() override
    {
        if (Frame())
            Frame()->GetProxy().FreeAllControllers();
        server.Stop();
        g_nResponseDelay = m_saved[0];
        g_nRetryInterval = m_saved[1];
        g_nRetryCount = m_saved[2];
        ShellTest::TearDown();
    }

    Elements::SPovYilData& Stat() { return *Doc()->GetPovYilData(m_dwStat); }
    // The thermostat's page element of a type; 0 when it has none.
    uint32_t Page(uint32_t dwType) { return Doc()->GetChild(m_dwStat, dwType); }
    CRightView* View() { return Frame()->GetActiveRightView(); }
    template <class T> T* ViewAs() { return dynamic_cast<T*>(View()); }
    QWidget* Item(int nID) { return View()->GetDlgItem(nID); }
    QString Text(int nID) { return View()->GetDlgItemText(nID); }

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
    void Settle()
    {
        test::PumpFor(30);
        ASSERT_TRUE(test::PumpUntil([&] { return Idle(); }, 10000));
        test::PumpFor(30);
        ASSERT_TRUE(Idle());
    }
    // Connects and logs in; returns once the first reads are answered.
    void GoOnline()
    {
        Frame()->SetWorkOffline(false);
        ASSERT_TRUE(test::PumpUntil([&] { return !Stat().lstStatus.empty(); }, 10000));
        Settle();
    }
    void Select(uint32_t dwID) { Frame()->GetLeftView()->SelectItemByID(dwID); }
    // Lines the thermostat received since the journal was last cleared.
    QStringList Lines() const
    {
        QStringList lines;
        for (const std::string& s : server.Lines())
            lines << QString::fromStdString(s);
        return lines;
    }
    void ClearLines() { server.ClearJournal(); }
    // Runs f on the simulated thermostat: server.With([](sim::PovYilThermostat& t) { ...; return 0; }).
    template <class F> void WithSim(F f)
    {
        server.With([&](sim::PovYilThermostat& t) {
            f(t);
            return 0;
        });
    }

    mutable sim::PovYilServer server;
    uint32_t m_dwStat = 0;
    std::array<int, 3> m_saved{};
};

} // namespace stest
