#pragma once
// How long each alert's condition must last before the alert is sent, in
// minutes, one delay per Apply. The four rows here are on every delay page;
// a family's page adds its own rows.
#include <span>
#include <vector>

#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/PovYilDelayRow.h"
#include "ippages/settings/PovYilPageWrites.h"

class CRightViewPOVYILAlertDelays : public CRightViewPOVYIL
{
public:
    enum : int { IDD = 521, IDD_YILH = 522, IDD_POV = 520 };

    explicit CRightViewPOVYILAlertDelays(QWidget* pParent = nullptr);

    void ClearView() override;
    void UpdateView(bool bFull) override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    void StartRefresh() override;
    const SHelpPage* GetHelpPage() const override;

    const std::vector<CPovYilDelayRow>& Rows() const { return m_rows; }

protected:
    // A family's page: the four rows, then its own.
    CRightViewPOVYILAlertDelays(unsigned nIDTemplate, std::span<const SDelayRowSpec> added, QWidget* pParent);

private:
    std::vector<CPovYilDelayRow> m_rows;
    std::size_t m_nBaseRows = 0;
    CPovYilPageWrites m_writes;
};
