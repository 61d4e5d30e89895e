#pragma once
// The view of a KAZ serial controller: its role on its RS-485 line (master,
// which owns the connection, or slave), what hangs below it, how the program
// reaches it, its scheduler and outdoor-broadcast state, its time zone and a
// running clock. Its one action edits the controller through its setup
// wizard and rebuilds the connection. The values come from the controller
// table's polls.
#include "views/CRightView.h"

class CRightViewKAZ : public CRightView
{
public:
    enum : int {
        IDD = 113,
        IDC_CAPTION = 1425,
        IDC_ADDRESS_LABEL = 1517, IDC_ADDRESS = 1047,
        IDC_PICTURE = 1494,
        IDC_STATUS_BOX = 1528,
        IDC_SCHEDULER = 1535, IDC_NEXT_SCHEDULE = 1534, IDC_BROADCAST = 1536, IDC_CLOCK = 1533, IDC_TIMEZONE = 1537,
        IDC_OVERVIEW_BOX = 1518,
        IDC_STATS_LABEL = 1520, IDC_STATS = 1507,
        IDC_RELAYS_LABEL = 1521, IDC_RELAYS = 1509,
        IDC_SLAVES_LABEL = 1522, IDC_SLAVES = 1511,
        IDC_COMM_BOX = 1519,
        IDC_TYPE_LABEL = 1523, IDC_TYPE = 1513,
        IDC_TARGET_LABEL = 1524, IDC_TARGET = 1515,
        IDC_PORT_LABEL = 1525, IDC_PORT = 1516,
        IDC_EDIT = 1526,
    };

    explicit CRightViewKAZ(QWidget* pParent = nullptr);

    void ClearView() override;
    void SetAllowChanges(bool) override {}
    void UpdateView(bool bFull) override;
    bool IsViewDirty() override { return false; }
    void UpdateStructures() override {}
    void StartRefresh() override;
    void StopRefresh() override;

    void OnBtnClickedEdit();

protected:
    void OnTimer(plat::UINT_PTR nIDEvent) override;

private:
    void ShowControls(std::initializer_list<int> ids, bool bShow);
};
