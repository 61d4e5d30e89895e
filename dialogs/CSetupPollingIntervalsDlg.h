#pragma once
// Setup > Polling Intervals: whether and how often the device tables poll
// thermostats and relays. Each row shows its interval in minutes when it is
// a whole number of them, else in seconds.
#include "platform/CDialog.h"

class CSetupPollingIntervalsDlg : public plat::CDialog
{
public:
    enum : int {
        IDD = 375,
        IDC_HEADING = 1425,
        IDC_RELAY_INTERVAL = 1585,
        IDC_STAT_INTERVAL = 1586,
        IDC_RELAY_SPIN = 1588,
        IDC_STAT_SPIN = 1590,
        IDC_RELAY_DISABLE = 1592,
        IDC_STAT_DISABLE = 1593,
        IDC_RELAY_UNIT = 1605,
        IDC_STAT_UNIT = 1606,
    };
    // Entries of the unit lists.
    enum : int { UNIT_SECONDS = 0, UNIT_MINUTES = 1 };
    // Seconds an interval may take; a disabled row may be below the least.
    static constexpr int MIN_INTERVAL = 10;
    static constexpr int MAX_INTERVAL = 7200;
    static constexpr int DEFAULT_INTERVAL = 60;

    explicit CSetupPollingIntervalsDlg(QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    struct SRow;
    static const SRow kRows[2];

    void ApplyUnit(const SRow& row);
    void ApplyDisable(const SRow& row);
    // The row's interval in seconds as entered.
    int ReadSeconds(const SRow& row) const;
};
