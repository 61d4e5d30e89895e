#pragma once
// The view of a relay module on a controller's RS-485 bus: its address and,
// for each of its four relays, the state with its name and picture and a
// button that switches the relay to its other state. The states come from
// the relay table's polls, which the view asks for when it is shown.
#include "views/CRightView.h"

class CRightViewRelay : public CRightView
{
public:
    enum : int {
        IDD = 114,
        IDC_TITLE = 1425,
        IDC_ADDRESS = 1047,
        IDC_FIRST_PICTURE = 1481,  // relay r (1 to 4): 1481 + r - 1
        IDC_FIRST_STATE = 1500,    // relay r: 1500 + 4 (r - 1)
        IDC_FIRST_TOGGLE = 1502,   // relay r: 1502 + 4 (r - 1)
        IDC_EDIT = 1526,
        RELAY_COUNT = 4,
    };
    static constexpr int PictureID(int nRelay) { return IDC_FIRST_PICTURE + nRelay - 1; }
    static constexpr int StateID(int nRelay) { return IDC_FIRST_STATE + 4 * (nRelay - 1); }
    static constexpr int ToggleID(int nRelay) { return IDC_FIRST_TOGGLE + 4 * (nRelay - 1); }

    explicit CRightViewRelay(QWidget* pParent = nullptr);

    void ClearView() override;
    void SetAllowChanges(bool) override {}
    void UpdateView(bool bFull) override;
    bool IsViewDirty() override { return false; }
    void UpdateStructures() override {}
    void StartRefresh() override;

    void ToggleRelay(int nRelay);
    void OnBtnClickedEdit();

protected:
    const plat::MessageMap* GetMessageMap() const override;

private:
    plat::LRESULT OnCmdToggleRelay(plat::WPARAM wParam);
    // Asks the relay table to poll a module; lParam 1 for a full refresh.
    void RequestRefresh(uint32_t dwElement, plat::LPARAM lParam);
};
