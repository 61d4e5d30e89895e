#pragma once
// The running program for tests of the serial controller views: started
// working offline; a controller is brought online on its COM port.
#include "shell/ShellTestSupport.h"

#include "comm/CProxy.h"
#include "comm/ControllerMessages.h"
#include "model/CElementFactory.h"
#include "common/Pump.h"
#include "model/SControllerData.h"
#include "platform/CJovSettings.h"
#include "res/StringIds.h"

namespace test {

class SerialViewTest : public stest::ShellTest
{
protected:
    void SetUp() override
    {
        stest::ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(g_bWorkOffline);
        // The simulated controller answers: the program's own reply time-out
        // would be a bound on how fast it does so on a busy machine, and a
        // retry after it sends a frame twice.
        g_nResponseDelay = kAnswerCeilingMs;
        // The controller table's offer to set a clock that is far off is not
        // what these tests look at.
        settings::ClockSyncDontAskAgain.Write(1);
    }
    void TearDown() override
    {
        if (Frame())
            Frame()->GetProxy().FreeAllControllers();
        settings::ComPortDevice.RemoveAll();
        stest::ShellTest::TearDown();
    }

    // A line-owning model 2 controller at address 1 on COM nPort, through the
    // factory; its id.
    uint32_t AddSerialKaz(const QString& strName, int nPort)
    {
        Elements::SControllerKazData kaz(Doc()->NewElementID());
        kaz.strName = strName;
        kaz.nModel = 2;
        kaz.wNetworkAddress = 1;
        kaz.wConnectionKind = CONN_KIND_SERIAL;
        kaz.nComPort = nPort;
        EXPECT_TRUE(CElementFactory::AddControllerKaz(kaz));
        return kaz.dwID;
    }

    // Waits until the controller's thread opened COM nPort (the log says so),
    // then marks the controller answering, as the controller table's first
    // poll reply would, so the proxy takes commands for it.
    bool GoOnlineKaz(uint32_t dwID, int nPort)
    {
        const QString strOpened = QStringLiteral("CSerialPort::ConnectTarget()  opened COM%1").arg(nPort);
        const qsizetype nBefore = m_log.count(strOpened);
        if (!PumpUntil([&] { return m_log.count(strOpened) > nBefore; }))
            return false;
        Elements::SControllerKazData* pKaz = Doc()->GetControllerKazData(dwID);
        if (!pKaz)
            return false;
        pKaz->status.nConnectionStatus = IDS_CONN_ESTABLISHED;
        pKaz->status.nValidMask |= 0x21;
        pKaz->status.bOnline = 1;
        return true;
    }
};

} // namespace test
