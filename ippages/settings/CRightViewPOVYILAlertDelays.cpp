#include "ippages/settings/CRightViewPOVYILAlertDelays.h"

#include "dialogs/CAdvertisementDlg.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/SPovYilAlertDelaysData.h"
#include "platform/CJovSettings.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"

namespace {

const QColor kFrameGreen(82, 212, 139);

} // namespace

CRightViewPOVYILAlertDelays::CRightViewPOVYILAlertDelays(QWidget* pParent)
    : CRightViewPOVYILAlertDelays(IDD, {}, pParent)
{
}

CRightViewPOVYILAlertDelays::CRightViewPOVYILAlertDelays(unsigned nIDTemplate, std::span<const SDelayRowSpec> added,
                                                         QWidget* pParent)
    : CRightViewPOVYIL(nIDTemplate, pParent)
{
    const std::span<const SDelayRowSpec> base = DelayRowsBase();
    // The rows' handlers hold on to them: the list is not to move.
    m_rows.reserve(base.size() + added.size());
    for (const SDelayRowSpec& spec : base)
        m_rows.emplace_back(spec, *this);
    m_nBaseRows = m_rows.size();
    for (const SDelayRowSpec& spec : added)
        m_rows.emplace_back(spec, *this);

    std::vector<plat::ui::Node> rows;
    for (const CPovYilDelayRow& row : m_rows)
        rows.push_back(row.Layout());
    BuildPage(plat::ui::Column(rows));

    std::vector<int> applies;
    for (CPovYilDelayRow& row : m_rows) {
        const SDelayRowSpec& s = row.Spec();
        row.Setup(Controls(), m_writes);
        SetBandColor(s.idBand, PovYilPalette::White);
        SetBandFrame(s.idBand, kFrameGreen, 2);
        SetBandColor(s.idPanel, PovYilPalette::Group);
        SetLabelColors(s.idCaption, PovYilPalette::Title, QColor());
        applies.push_back(s.idApply);
    }
    EnableOnWriteAccess(applies);
}

const SHelpPage* CRightViewPOVYILAlertDelays::GetHelpPage() const
{
    return &kHelpAlertDelays;
}

void CRightViewPOVYILAlertDelays::ClearView()
{
    for (CPovYilDelayRow& row : m_rows)
        row.Clear();
}

void CRightViewPOVYILAlertDelays::UpdateView(bool bFull)
{
    CRightViewPOVYIL::UpdateView(bFull);
    if (!GetThermostat())
        return;
    for (CPovYilDelayRow& row : m_rows)
        if (row.Spec().caption == AlertCaption::RemoteName)
            row.ShowCaption();
    if (g_bWorkOffline)
        return;
    if (!CJovDoc::GetDoc()->GetPovYilAlertDelaysData(dwID)) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewPOVYILAlertDelays::UpdateView", dwID);
        return;
    }
    for (CPovYilDelayRow& row : m_rows)
        row.ShowDelay();
}

void CRightViewPOVYILAlertDelays::StartRefresh()
{
    if (!IsLoggedIn())
        return;
    for (CPovYilDelayRow& row : m_rows)
        if (row.Spec().caption == AlertCaption::LedName)
            row.ShowCaption();
    for (CPovYilDelayRow& row : m_rows)
        row.Read();
}

void CRightViewPOVYILAlertDelays::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    if (pResult && dwElementID == dwID && dwID != 0) {
        const bool bMine = m_writes.Answered(pResult->nSeq);
        for (CPovYilDelayRow& row : m_rows)
            if (row.OnCommandComplete(*pResult, bMine))
                break;
    }
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}
