#pragma once
// "Set Demand Response": one temporary override (mode, fan, cool and heat
// setpoints) for every IP thermostat of the chosen locations, for each
// thermostat's own override time or for one time given here.
#include "dialogs/CTasksPovYilFrame.h"

class CTasksPovYilSetStats : public CTasksPovYilFrame
{
public:
    enum : int {
        IDD = 492,
        IDC_INDIVIDUAL = 3351, IDC_GLOBAL = 3352,
        IDC_HOURS = 3298, IDC_HOURS_SPIN = 3300, IDC_MINUTES = 3299, IDC_MINUTES_SPIN = 3301,
        IDC_APPLY = plat::IDOK,
        IDC_SETTINGS_AREA = 3353, IDC_OVERRIDE_AREA = 3354,
    };

    CTasksPovYilSetStats(IPovYilTable& table, QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override { OnApply(); }
    void OnApply();

private:
    bool IsGlobal() const;
    void OnOverrideModeChanged();
    void OnOverrideChanged();
    void OnSummaryShown() override;
};
