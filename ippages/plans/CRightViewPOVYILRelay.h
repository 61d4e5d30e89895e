#pragma once
// What the auxiliary relay output of an IP thermostat does: nothing,
// humidification, dehumidification, damper control, manual on/off or a
// seven-day relay schedule, with the set-up panel of the function it runs.
// The panel follows the thermostat's answer, never the combo alone: a
// choice shows its panel once the thermostat has taken it.
#include <array>

#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/PovYilPageWrites.h"

class CPovYilRelayPanel;

class CRightViewPOVYILRelay : public CRightViewPOVYIL
{
public:
    enum : int { IDD = 497, IDC_FUNCTION = 3043, IDC_OUTPUT_CAPTION = 3044, IDC_AREA = 3045, IDC_PANEL_AREA = 3046,
                 IDC_APPLY = 3047 };

    explicit CRightViewPOVYILRelay(QWidget* pParent = nullptr);

    void ClearView() override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    void StartRefresh() override;
    void OnDataValid(uint32_t dwElementID) override;
    const SHelpPage* GetHelpPage() const override;

    void OnApply();
    // The stored function chosen in the combo, with its panel.
    void ShowFunction();
    // The panel of a function code (1 to 5) reloaded and shown, the others hidden.
    void ShowPanel(int nCode);

    // The panel of a function code, null for 0 and unknown codes.
    CPovYilRelayPanel* Panel(int nCode) const;
    // The panel shown, null when none is.
    CPovYilRelayPanel* ShownPanel() const;

private:
    // Humidification, dehumidification, damper, manual, schedule: function codes 1 to 5.
    std::array<CPovYilRelayPanel*, 5> m_panels{};
    CPovYilPageWrites m_writes;
};
