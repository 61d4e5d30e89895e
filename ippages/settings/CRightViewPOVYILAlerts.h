#pragma once
// The alerts of an IP thermostat: for each condition it watches, who is told,
// the threshold, which messages, the repeat, and when it last triggered. Each
// row is written by its own Apply and reset by its own Reset. The six rows
// here are on every alerts page; a family's page adds its own rows.
#include <span>
#include <vector>

#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/PovYilAlertRow.h"
#include "ippages/settings/PovYilPageWrites.h"

class CRightViewPOVYILAlerts : public CRightViewPOVYIL
{
public:
    enum : int { IDD = 436, IDD_YILH = 513, IDD_POV = 495 };

    explicit CRightViewPOVYILAlerts(QWidget* pParent = nullptr);

    void ClearView() override;
    void UpdateView(bool bFull) override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    void StartRefresh() override;
    const SHelpPage* GetHelpPage() const override;

    const std::vector<CPovYilAlertRow>& Rows() const { return m_rows; }

protected:
    // A family's page: the six rows, then its own.
    CRightViewPOVYILAlerts(unsigned nIDTemplate, std::span<const SAlertRowSpec> added, QWidget* pParent);

private:
    std::vector<CPovYilAlertRow> m_rows;
    std::size_t m_nBaseRows = 0;
    CPovYilPageWrites m_writes;
};
