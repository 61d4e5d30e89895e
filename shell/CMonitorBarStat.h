#pragma once
// The "Thermostats" table of wired thermostats.
#include <cstdint>
#include <vector>

#include "shell/CMonitorBar.h"
#include "shell/CMonitorBarListCtrl.h"

class CMonitorBarStatListCtrl : public CMonitorBarListCtrl
{
public:
    using CMonitorBarListCtrl::CMonitorBarListCtrl;
    void InsertColumns() override;
    QString GetItemText(std::uintptr_t nData, int nKey) const override;
    int GetItemImage(std::uintptr_t nData) const override;
};

class CMonitorBarStat : public CMonitorBar
{
public:
    static constexpr int BAR_ID = 59426;
    static constexpr int IDC_LIST = 1035;

    explicit CMonitorBarStat(QWidget* pParent = nullptr);

    bool AddStat(uint32_t dwID);
    void RemoveStat(uint32_t dwID);
    // Shows the thermostats of one controller, unless it is shown already.
    void ShowControllerThermostats(uint32_t dwControllerID, const std::vector<uint32_t>& ids);
    void ResetRoundRobin() { m_nRoundRobin = 0; }

private:
    CMonitorBarStatListCtrl m_list;
    uint32_t m_dwShownController = 0;
};
