#pragma once
// The "Controllers" table: serial controllers.
#include <cstdint>

#include "shell/CMonitorBar.h"
#include "shell/CMonitorBarListCtrl.h"

class CMonitorBarControllerListCtrl : public CMonitorBarListCtrl
{
public:
    using CMonitorBarListCtrl::CMonitorBarListCtrl;
    void InsertColumns() override;
    QString GetItemText(std::uintptr_t nData, int nKey) const override;
    int GetItemImage(std::uintptr_t nData) const override;
};

class CMonitorBarController : public CMonitorBar
{
public:
    static constexpr int BAR_ID = 59424;
    static constexpr int IDC_LIST = 1033;

    static constexpr plat::UINT_PTR TIMER_CLOCK_SYNC = 10998;

    explicit CMonitorBarController(QWidget* pParent = nullptr);

    // (Re)starts the hourly check of the controllers' clocks; also run when
    // the machine's clock was set, since it is due at a full hour of it.
    void ArmClockSyncTimer();
    // The wait from tNow (seconds since 1970) to the first full local hour,
    // plus tNow's second, at least 10 and less than 70 minutes ahead.
    static plat::UINT ClockSyncDelayMs(std::int64_t tNow);

    bool AddController(uint32_t dwID);
    void RemoveController(uint32_t dwID);
    void OnConnectionEstablished(uint32_t dwID);
    void OnConnectionStatusChange(uint32_t dwID, int nStatus);

    // bAsk: the reply may offer to set a clock that is far off.
    void RequestClock(uint32_t dwID, bool bAsk);

private:
    CMonitorBarControllerListCtrl m_list;
};
