#pragma once
// The "Thermostats" table of IP thermostats.
#include <cstdint>

#include "shell/CMonitorBar.h"
#include "shell/CMonitorBarListCtrl.h"

struct SCommandResult;

class CMonitorBarPovYilListCtrl : public CMonitorBarListCtrl
{
public:
    using CMonitorBarListCtrl::CMonitorBarListCtrl;
    void InsertColumns() override;
    QString GetItemText(std::uintptr_t nData, int nKey) const override;
    int GetItemImage(std::uintptr_t nData) const override;
};

class CMonitorBarPovYil : public CMonitorBar
{
public:
    static constexpr int BAR_ID = 59427;
    static constexpr int IDC_LIST = 1035;

    explicit CMonitorBarPovYil(QWidget* pParent = nullptr);

    bool AddStat(uint32_t dwID);
    void RemoveStat(uint32_t dwID);
    void OnCommandResult(uint32_t dwID, const SCommandResult* pResult);
    void OnConnectionEstablished(uint32_t dwID);
    void OnConnectionStatusChange(uint32_t dwID, int nStatus);

private:
    CMonitorBarPovYilListCtrl m_list;
};
