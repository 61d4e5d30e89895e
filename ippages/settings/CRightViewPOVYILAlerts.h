#pragma once
// The alerts of an IP thermostat: for each condition it watches, who is told,
// the threshold, which messages, the repeat, and when it last triggered. Each
// row is written by its own Apply and reset by its own Reset. The six rows
// here are on every alerts page; a family's page adds its own rows.
#include "ippages/settings/CPovYilRowsPage.h"
#include "ippages/settings/PovYilAlertRow.h"

class CRightViewPOVYILAlerts : public CPovYilRowsPage<CPovYilAlertRow, SAlertRowSpec>
{
public:
    enum : int { IDD = 436, IDD_YILH = 513, IDD_POV = 495 };

    explicit CRightViewPOVYILAlerts(QWidget* pParent = nullptr);

    void UpdateView(bool bFull) override;
    void StartRefresh() override;
    const SHelpPage* GetHelpPage() const override;

protected:
    // A family's page: the six rows, then its own.
    CRightViewPOVYILAlerts(unsigned nIDTemplate, std::span<const SAlertRowSpec> added, QWidget* pParent);
};
