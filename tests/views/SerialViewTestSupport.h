#pragma once
// The running program for tests of the serial controller views: started
// working offline; a controller is brought online on its COM port.
#include "shell/ShellTestSupport.h"

#include "comm/CProxy.h"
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

    // Waits until the controller's thread opened COM nPort (the log says so),
    // then marks the controller answering, as the controller table's first
    // poll reply would, so the proxy takes commands for it.
    bool GoOnlineKaz(uint32_t dwID, int nPort)
    {
        const QString strOpened = QStringLiteral("CSerialPort::ConnectTarget()  opened COM%1").arg(nPort);
        const qsizetype nBefore = m_log.count(strOpened);
        if (!PumpUntil([&] { return m_log.count(strOpened) > nBefore; }, 5000))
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
