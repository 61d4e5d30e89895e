// What dialogs ask of the frame, each dialog on its own with a fake frame:
// the polling intervals put to use, and the clock of an edited controller.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <utility>
#include <vector>

#include "common/FakeFrameHost.h"
#include "common/UiActions.h"
#include "common/WizardActions.h"
#include "dialogs/CCtrlWizard.h"
#include "dialogs/CSetupPollingIntervalsDlg.h"
#include "model/CJovDoc.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/CJovSettings.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"

namespace {

using Polling = CSetupPollingIntervalsDlg;

} // namespace

TEST(DialogFrameCallsTest, OnlyAnAcceptedPollingSetupIsPutToUse)
{
    // Each case: the thermostat interval typed (null: as shown), the button,
    // and whether the frame restarts the polls with the settings.
    const struct
    {
        const char* pszInterval;
        int nButton;
        int nApplied;
    } cases[] = {
        {nullptr, plat::IDOK, 1},
        {nullptr, plat::IDCANCEL, 0},
        {"9", plat::IDOK, 0}, // refused: below 10 seconds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszInterval ? c.pszInterval : "as shown");
        test::InstalledFakeFrame frame;
        g_bThermostatPollingEnable = true;
        g_nThermostatPollingInterval = 60;
        Polling dlg;
        dlg.show();
        if (c.pszInterval) {
            test::Choose(&dlg, Polling::IDC_STAT_UNIT, Polling::UNIT_SECONDS);
            test::Type(&dlg, Polling::IDC_STAT_INTERVAL, QString::fromLatin1(c.pszInterval));
        }
        EXPECT_TRUE(test::Click(&dlg, c.nButton));
        EXPECT_EQ(frame.nApplyPolling, c.nApplied);
    }
}

TEST(DialogFrameCallsTest, FinishingAControllersEditReadsItsClockWithTheOfferToSetIt)
{
    using P1 = CCtrlWizardPage1;
    using P5 = CCtrlWizardPage5;
    // Each case: editing or adding, the port typed, whether Finish ends the
    // wizard, and the clock requests.
    const struct
    {
        const char* pszCase;
        bool bEdit;
        const char* pszPort;
        bool bFinishes;
        std::vector<std::pair<uint32_t, bool>> clock;
    } cases[] = {
        {"edit", true, "4001", true, {{42, true}}},
        {"edit refused", true, "80", false, {}},
        {"new controller", false, "4001", true, {}},
    };
    CJovDoc doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        test::InstalledFakeFrame frame;
        CCtrlWizard wizard;
        wizard.m_bEdit = c.bEdit;
        wizard.m_kaz.dwID = 42;
        wizard.m_kaz.strName = QStringLiteral("Plant");
        const int nResult = test::RunWizard<CCtrlWizard>(wizard, [&](CCtrlWizard& w) {
            if (!c.bEdit)
                test::Click(w.m_pPage1, P1::IDC_TYPE_DAX);
            test::Press(w, QWizard::NextButton);
            ASSERT_EQ(test::ActivePage(w), P5::IDD);
            static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(w.m_pPage5, P5::IDC_ADDRESS))
                ->SetFields({"192", "168", "1", "20"});
            test::Type(w.m_pPage5, P5::IDC_PORT, QString::fromLatin1(c.pszPort));
            test::Press(w, QWizard::FinishButton);
            if (w.isVisible())
                w.reject();
        });
        EXPECT_EQ(nResult == plat::ID_WIZFINISH, c.bFinishes);
        EXPECT_EQ(frame.clockRequests, c.clock);
    }
}
