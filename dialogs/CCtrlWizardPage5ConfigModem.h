#pragma once
// The modem settings of a KAZ controller reached by telephone: the number to
// dial, the dial prefixes and suffix, tone or pulse dialling, the speaker;
// and a test of the modem on the chosen COM port.
#include "model/SControllerData.h"
#include "platform/CDialog.h"

class CCtrlWizardPage5ConfigModem : public plat::CDialog
{
public:
    enum : int {
        IDD = 386,
        IDC_PHONE_LABEL = 1637, IDC_PHONE = 1636,
        IDC_APPEND_SCANNER = 1646, IDC_SCANNER = 1647,
        IDC_OUTSIDE_LINE = 1641, IDC_OUTSIDE_PREFIX = 1643,
        IDC_CALL_WAITING = 1642, IDC_CALL_WAITING_CODE = 1644,
        IDC_TONE = 1639, IDC_PULSE = 1640,
        IDC_SPEAKER = 1638,
        IDC_TEST_MODEM = 1645,
    };

    explicit CCtrlWizardPage5ConfigModem(QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // The settings edited (in and out) and the COM port the test uses (0 none).
    Elements::SModemData m_modem;
    int m_nComPort = 0;

private:
    void OnTestModem();
};
