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

    explicit CMonitorBarController(QWidget* pParent = nullptr);

    bool AddController(uint32_t dwID);
    void RemoveController(uint32_t dwID);
    void OnConnectionEstablished(uint32_t dwID);
    void OnConnectionStatusChange(uint32_t dwID, int nStatus);

private:
    CMonitorBarControllerListCtrl m_list;
};
