#pragma once
// The view of a web relay: what the project knows of the module and what the
// relay table last read from it (relay and input states with their names
// and icons, the module's clock); switches either relay and edits the module
// through its setup wizard. It never polls by itself: it asks the relay
// table, and redraws when the table's reply changed the record.
#include "views/CRightView.h"

class CRightViewWebRelay : public CRightView
{
public:
    enum : int {
        IDD = 419,
        IDC_TITLE = 1425,
        IDC_ADDRESS = 1515,
        IDC_PORT = 1516,
        IDC_CLOCK = 1533,
        IDC_TIMEZONE = 1537,
        IDC_RELAY1_BOX = 1933, IDC_RELAY2_BOX = 1934, IDC_INPUT1_BOX = 1935, IDC_INPUT2_BOX = 1936,
        IDC_RELAY1_PICTURE = 1937, IDC_RELAY2_PICTURE = 1938, IDC_INPUT1_PICTURE = 1939, IDC_INPUT2_PICTURE = 1940,
        IDC_RELAY1_STATUS = 1500, IDC_RELAY2_STATUS = 1504, IDC_INPUT1_STATUS = 1941, IDC_INPUT2_STATUS = 1942,
        IDC_RELAY1_TOGGLE = 1502, IDC_RELAY2_TOGGLE = 1506,
        IDC_EDIT = 1526,
    };

    explicit CRightViewWebRelay(QWidget* pParent = nullptr);

    void ClearView() override;
    void SetAllowChanges(bool) override {}
    void UpdateView(bool bFull) override;
    bool IsViewDirty() override { return false; }
    void StartRefresh() override;
    void StopRefresh() override;

    void ToggleRelay(int nRelay);
    void OnBtnClickedEdit();

protected:
    const plat::MessageMap* GetMessageMap() const override;
    void OnTimer(plat::UINT_PTR nIDEvent) override;

private:
    plat::LRESULT OnCmdToggleRelay(plat::WPARAM wParam);
    // Asks the relay table to poll a relay; lParam 1 for a full refresh.
    void RequestRefresh(uint32_t dwElement, plat::LPARAM lParam);
};
