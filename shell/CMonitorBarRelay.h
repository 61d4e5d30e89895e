#pragma once
// The "Relays" table: relay modules on a serial controller's line and web
// relays reached over HTTP.
#include <cstdint>
#include <memory>

#include "model/PovYilValue.h"

#include "shell/CMonitorBar.h"
#include "shell/CMonitorBarListCtrl.h"

class CMonitorBarRelayListCtrl : public CMonitorBarListCtrl
{
public:
    using CMonitorBarListCtrl::CMonitorBarListCtrl;
    void InsertColumns() override;
    QString GetItemText(std::uintptr_t nData, int nKey) const override;
    int GetItemImage(std::uintptr_t nData) const override;
    int OnCompareItems(std::uintptr_t nData1, std::uintptr_t nData2, int nColumn) const override;
    // The status balloon of a relay module.
protected:
    void OnStatusImageClick(int nRow) override;
};

class CMonitorBarRelay : public CMonitorBar
{
public:
    static constexpr int BAR_ID = 59425;
    static constexpr int IDC_LIST = 1034;
    static constexpr plat::UINT_PTR TIMER_CLOCK_DISPLAY = 10999;

    explicit CMonitorBarRelay(QWidget* pParent = nullptr);

    bool AddRelay(uint32_t dwID);
    void RemoveRelay(uint32_t dwID);
    // The first commands to a relay module: echo and verbose replies, the
    // clock scheduler's state, and the scheduler switched on.
    void InitializeRelay(uint32_t dwID);
    // A relay module whose controller's line came up: its first commands,
    // then its clock, the scheduler on again, its next event and a poll.
    void OnControllerConnected(uint32_t dwID);
    void OnConnectionEstablished(uint32_t dwID);
    void OnConnectionStatusChange(uint32_t dwID, int nStatus);

    // Polls one row: a relay module's clock and relays; a lost web relay is
    // reconnected, an established one asked for its state.
    void RefreshRelay(uint32_t dwID);
    // The tick's poll of a row: none while its last one is still on its way.
    void PollRelay(uint32_t dwID);
    // WMU_REFRESH_RELAY: wParam element id, lParam 1 for a full refresh.
    plat::LRESULT OnRefresh(plat::WPARAM wParam, plat::LPARAM lParam);

protected:
    const plat::MessageMap* GetMessageMap() const override;
    void OnTimer(plat::UINT_PTR nIDEvent) override;

private:
    plat::LRESULT OnCmd_WebRelayDiag(plat::WPARAM wParam);
    plat::LRESULT OnCmd_WebRelayState(plat::WPARAM wParam);
    plat::LRESULT OnCmd_RDM(plat::WPARAM wParam);
    plat::LRESULT OnCmd_RSC(plat::WPARAM wParam);
    plat::LRESULT OnCmd_RCS(plat::WPARAM wParam);
    plat::LRESULT OnCmd_WCS(plat::WPARAM wParam);
    plat::LRESULT OnCmd_RNA(plat::WPARAM wParam);
    // Replies of no interest here: only their records are freed.
    plat::LRESULT OnCmd_Free(plat::WPARAM wParam);
    // Sends a command to a relay; a record the proxy refused is freed.
    // Returns the request's sequence number, 0 when refused.
    int Send(int nCommand, uint32_t dwID, std::unique_ptr<SPovYilValue> pData);
    // The document's update of all views for one element.
    void UpdateViews(uint32_t dwID);
    void UpdateCell(uint32_t dwID, unsigned nKey);

    CMonitorBarRelayListCtrl m_list;
};
