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

    // Polls one row: a lost web relay is reconnected, an established one
    // asked for its state.
    void RefreshRelay(uint32_t dwID);
    // WMU_REFRESH_RELAY: wParam element id, lParam 1 for a full refresh.
    plat::LRESULT OnRefresh(plat::WPARAM wParam, plat::LPARAM lParam);

protected:
    const plat::MessageMap* GetMessageMap() const override;
    void OnTimer(plat::UINT_PTR nIDEvent) override;

private:
    plat::LRESULT OnCmd_WebRelayDiag(plat::WPARAM wParam);
    plat::LRESULT OnCmd_WebRelayState(plat::WPARAM wParam);
    // The document's update of all views for one element.
    void UpdateViews(uint32_t dwID);

    CMonitorBarRelayListCtrl m_list;
};
