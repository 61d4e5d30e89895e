#pragma once
// The whole program with a simulated KAZ controller on a pseudo-terminal: the
// project gets a controller (its line owner) through the element factory,
// which connects it, so the controller table initialises it as it would a
// real one; wired thermostats are added the same way.
#include "ShellTestSupport.h"

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "comm/CProxy.h"
#include "comm/ControllerMessages.h"
#include "comm/SCommandRequest.h"
#include "common/LineDrain.h"
#include "model/SControllerData.h"
#include "model/SThermostatData.h"
#include "platform/Message.h"
#include "platform/MessageTarget.h"
#include "platform/Time.h"
#include "res/StringIds.h"
#include "shell/CMonitorBarController.h"
#include "shell/CMonitorBarStat.h"
#include "sim/KazDevices.h"

namespace stest {

class SerialTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(m_device.Start());
    }

    void TearDown() override
    {
        if (Frame())
            Frame()->GetProxy().FreeAllControllers();
        ShellTest::TearDown();
    }

    // Starts the program online with short time-outs and a saved project;
    // with a time, the clock stands there.
    CMainFrame* StartOnline(int64_t tNow = 0)
    {
        CMainFrame* pFrame = Start();
        if (!pFrame)
            return nullptr;
        settings::ComPortDevice.Write(COM_PORT, QString::fromStdString(m_device.PtyPath()));
        g_bWorkOffline = false;
        // The simulated controllers answer; a case that waits out silence sets a short time-out.
        g_nResponseDelay = test::kAnswerCeilingMs;
        g_nRetryInterval = 20;
        g_nRetryCount = 2;
        Doc()->SetPathName(m_dir.filePath(QStringLiteral("Plant.zantrelip")));
        // Tests of the clock offer turn it back on.
        settings::ClockSyncDontAskAgain.Write(1);
        if (tNow != 0)
            plat::SetNowOverride(tNow);
        return pFrame;
    }

    // A line owner connected to the simulated controller; waits until it
    // has answered (the table then shows it online).
    uint32_t AddLineOwner(const QString& strName, bool bWaitOnline = true, int nComPort = COM_PORT)
    {
        Elements::SControllerKazData kaz(Doc()->NewElementID());
        kaz.strName = strName;
        kaz.wNetworkAddress = 1;
        kaz.nModel = 32;
        kaz.wConnectionKind = CONN_KIND_SERIAL;
        kaz.nComPort = nComPort;
        EXPECT_TRUE(CElementFactory::AddControllerKaz(kaz));
        if (bWaitOnline) {
            EXPECT_TRUE(test::PumpUntil([&] { return Doc()->IsRootEstablished(kaz.dwID); }));
        }
        return kaz.dwID;
    }

    // A controller at another bus address of the owner's line.
    uint32_t AddSlave(const QString& strName, uint32_t dwOwner, uint16_t wAddress)
    {
        Elements::SControllerKazData kaz(Doc()->NewElementID());
        kaz.strName = strName;
        kaz.wNetworkAddress = wAddress;
        kaz.dwLineOwnerID = dwOwner;
        kaz.nModel = 16;
        kaz.wConnectionKind = CONN_KIND_NONE;
        EXPECT_TRUE(CElementFactory::AddControllerKaz(kaz));
        return kaz.dwID;
    }

    uint32_t AddStat(const QString& strName, uint32_t dwController, int nAddress, uint32_t dwID = 0)
    {
        Elements::SThermostatData stat(dwID ? dwID : Doc()->NewElementID());
        stat.strName = strName;
        stat.dwParentID = dwController;
        stat.nAddress = nAddress;
        stat.strModel = QStringLiteral("HP32-BAXO");
        EXPECT_TRUE(CElementFactory::AddThermostat(stat));
        // The new thermostat is selected, so its view asks for a poll: let it end.
        if (Doc()->IsRootEstablished(dwController)) {
            EXPECT_TRUE(test::PumpUntil([&] {
                const Elements::SThermostatData* p = Doc()->GetThermostatData(stat.dwID);
                return p && (p->status.nValidMask & Elements::SThermostatStatus::VALID_OVERRIDE);
            }));
            test::PumpFor(20);
        }
        return stat.dwID;
    }

    // Frames the simulated controller received since the last call.
    std::vector<std::string> NewFrames()
    {
        std::vector<std::string> frames = m_device.Kaz().Frames();
        m_device.Kaz().ClearFrames();
        return frames;
    }
    static bool Has(const std::vector<std::string>& frames, const std::string& frame)
    {
        return std::find(frames.begin(), frames.end(), frame) != frames.end();
    }
    // Whether the frames set the clock of the controller at the address to
    // hh:mm:ss, give or take the second an Internet time query may lose on a
    // loaded machine.
    static bool SetsClockNear(const std::vector<std::string>& frames, int nAddress, int64_t tLocal)
    {
        for (int64_t t = tLocal - 1; t <= tLocal + 1; ++t) {
            plat::SYSTEMTIME st;
            plat::UtcTimeFromSeconds(t, st);
            char sz[32];
            std::snprintf(sz, sizeof sz, ">%dWSCD%02d:%02d:%02d", nAddress, st.wHour, st.wMinute, st.wSecond);
            if (Has(frames, sz))
                return true;
        }
        return false;
    }
    // Waits until every request queued so far for the element's line has come
    // back and been handled.
    bool Drain(uint32_t dwElement) { return test::DrainLine(dwElement, CMD_REV); }

    // Waits until the controller received the frame (kept for NewFrames).
    bool WaitForFrame(const std::string& frame)
    {
        return test::PumpUntil([&] { return Has(m_device.Kaz().Frames(), frame); });
    }

    // Changes the simulated thermostat while no answer is being made.
    void SetSimStat(int nAddress, const std::function<void(sim::KazThermostat&)>& change, int nUnit = 1)
    {
        std::lock_guard lock(m_device.Kaz().Mutex());
        change(m_device.Kaz().Unit(nUnit).stats[nAddress]);
    }

    // The tables' own polls would mix into the frames a test looks at.
    void StopPolling()
    {
        StatBar().SetPolling(false, 60);
        ControllerBar().SetPolling(false, 60);
    }

    // Sets the simulated controller's clock to a UTC time.
    void SetSimClock(int64_t t, int nUnit = 1)
    {
        plat::SYSTEMTIME st;
        ASSERT_TRUE(plat::UtcTimeFromSeconds(t, st));
        std::lock_guard lock(m_device.Kaz().Mutex());
        sim::KazUnit& unit = m_device.Kaz().Unit(nUnit);
        unit.year = st.wYear - 2000, unit.month = st.wMonth, unit.day = st.wDay;
        unit.hour = st.wHour, unit.minute = st.wMinute, unit.second = st.wSecond;
    }

    CMonitorBarStat& StatBar() { return *Frame()->GetStatBar(); }
    CMonitorBarController& ControllerBar() { return *Frame()->GetControllerBar(); }

    static constexpr int COM_PORT = 3;
    sim::KazControllerDevice m_device{sim::LineDevice::Transport::Pty};
};

} // namespace stest
