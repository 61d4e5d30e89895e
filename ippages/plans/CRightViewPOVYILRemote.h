#pragma once
// The names of the six remote sensors an IP thermostat can have, as the
// status page shows them beside the readings: read when the page is shown,
// written as typed by "Update".
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILRemote : public CRightViewPOVYIL
{
public:
    enum : int {
        IDD = 441,
        IDC_CAPTION = 2745,
        IDC_INDOOR = 2740, IDC_OUTDOOR = 2750, IDC_HUMIDITY = 2754, IDC_AUX1 = 2758, IDC_AUX2 = 2762, IDC_AUX3 = 2766,
        IDC_INDOOR_ROW = 2741, IDC_OUTDOOR_ROW = 2748, IDC_HUMIDITY_ROW = 2752, IDC_AUX1_ROW = 2756,
        IDC_AUX2_ROW = 2760, IDC_AUX3_ROW = 2764,
        IDC_UPDATE = 2240,
    };
    static constexpr int NAME_LENGTH = 10;

    explicit CRightViewPOVYILRemote(QWidget* pParent = nullptr);

    // The page has no clearing step: the names stay until they are read again.
    void ClearView() override {}
    void UpdateView(bool bFull) override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    void StartRefresh() override;
    const SHelpPage* GetHelpPage() const override;

    void OnUpdate();

private:
    // The names read, but for the lines in nSkip.
    void ShowNames(uint32_t nSkip = 0);
};
