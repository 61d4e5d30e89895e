#pragma once
// The eight configuration DIP switches of an IP thermostat, read only: a
// switch block with the side each switch is set to and what each position
// means. The same switches choose the basic configuration page's variant.
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILDipSwitches : public CRightViewPOVYIL
{
public:
    enum : int {
        IDD = 435,
        IDC_CAPTION = 2517, IDC_FACTORY_DEFAULT = 2518, IDC_OFF_CAPTION = 2519, IDC_ON_CAPTION = 2520,
        // Switch n (1 to 8): its number 2508 + n, its OFF and ON halves
        // 2537 + 2n and 2538 + 2n, its OFF and ON descriptions 2519 + 2n and 2520 + 2n.
        IDC_NUMBER_FIRST = 2509, IDC_OFF_HALF_FIRST = 2539, IDC_ON_HALF_FIRST = 2540,
        IDC_OFF_TEXT_FIRST = 2521, IDC_ON_TEXT_FIRST = 2522,
        IDC_LEGEND_TEXT = 2537, IDC_LEGEND = 2538, IDC_SWITCH_AREA = 2555,
    };
    static constexpr int SWITCH_COUNT = 8;
    static constexpr int OffHalf(int n) { return IDC_OFF_HALF_FIRST + 2 * (n - 1); }
    static constexpr int OnHalf(int n) { return IDC_ON_HALF_FIRST + 2 * (n - 1); }
    static constexpr int OffText(int n) { return IDC_OFF_TEXT_FIRST + 2 * (n - 1); }
    static constexpr int OnText(int n) { return IDC_ON_TEXT_FIRST + 2 * (n - 1); }

    explicit CRightViewPOVYILDipSwitches(QWidget* pParent = nullptr);

    void ClearView() override;
    void UpdateView(bool bFull) override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    void StartRefresh() override;
    void OnDataValid(uint32_t dwElementID) override;
    const SHelpPage* GetHelpPage() const override;

private:
    // The switches of the record, or every half clear without one.
    void ShowSwitches();
};
