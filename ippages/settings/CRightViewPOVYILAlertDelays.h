#pragma once
// How long each alert's condition must last before the alert is sent, in
// minutes, one delay per Apply. The four rows here are on every delay page;
// a family's page adds its own rows.
#include "ippages/settings/CPovYilRowsPage.h"
#include "ippages/settings/PovYilDelayRow.h"

class CRightViewPOVYILAlertDelays : public CPovYilRowsPage<CPovYilDelayRow, SDelayRowSpec>
{
public:
    enum : int { IDD = 521, IDD_YILH = 522, IDD_POV = 520 };

    explicit CRightViewPOVYILAlertDelays(QWidget* pParent = nullptr);

    void UpdateView(bool bFull) override;
    void StartRefresh() override;
    const SHelpPage* GetHelpPage() const override;

protected:
    // A family's page: the four rows, then its own.
    CRightViewPOVYILAlertDelays(unsigned nIDTemplate, std::span<const SDelayRowSpec> added, QWidget* pParent);
};
