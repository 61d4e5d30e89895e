#pragma once
// Setup > Retry Intervals: how often and how long the connections try a
// command. The settings are stored on OK and apply from the next command.
#include "platform/CDialog.h"

class CSetupRetryIntervalsDlg : public plat::CDialog
{
public:
    enum : int {
        IDD = 410,
        IDC_RETRY_INTERVAL = 1779,
        IDC_RETRY_COUNT = 1780,
        IDC_RESPONSE_DELAY = 1781,
        IDC_RETRY_COUNT_DOWNLOAD = 1783,
    };
    // The largest value each field takes.
    static constexpr int MAX_RETRY_COUNT = 100;
    static constexpr int MAX_RETRY_INTERVAL = 30000;
    static constexpr int MAX_RESPONSE_DELAY = 60000;

    explicit CSetupRetryIntervalsDlg(QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
};
