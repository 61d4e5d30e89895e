#pragma once
// The "Relays" table: relay modules and web relays.
#include <cstdint>

#include "shell/CMonitorBar.h"
#include "shell/CMonitorBarListCtrl.h"

class CMonitorBarRelayListCtrl : public CMonitorBarListCtrl
{
public:
    using CMonitorBarListCtrl::CMonitorBarListCtrl;
    void InsertColumns() override;
    QString GetItemText(std::uintptr_t nData, int nKey) const override;
    int GetItemImage(std::uintptr_t nData) const override;
};

class CMonitorBarRelay : public CMonitorBar
{
public:
    static constexpr int BAR_ID = 59425;
    static constexpr int IDC_LIST = 1034;

    explicit CMonitorBarRelay(QWidget* pParent = nullptr);

    bool AddRelay(uint32_t dwID);
    void RemoveRelay(uint32_t dwID);
    void OnConnectionEstablished(uint32_t dwID);
    void OnConnectionStatusChange(uint32_t dwID, int nStatus);

private:
    CMonitorBarRelayListCtrl m_list;
};
