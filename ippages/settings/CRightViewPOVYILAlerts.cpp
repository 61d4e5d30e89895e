#include "ippages/settings/CRightViewPOVYILAlerts.h"

#include "dialogs/CAdvertisementDlg.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/SPovYilAlertsData.h"
#include "platform/CJovSettings.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"

namespace {

const QColor kFrameGreen(82, 212, 139);

} // namespace

CRightViewPOVYILAlerts::CRightViewPOVYILAlerts(QWidget* pParent) : CRightViewPOVYILAlerts(IDD, {}, pParent)
{
}

CRightViewPOVYILAlerts::CRightViewPOVYILAlerts(unsigned nIDTemplate, std::span<const SAlertRowSpec> added,
                                               QWidget* pParent)
    : CRightViewPOVYIL(nIDTemplate, pParent)
{
    const std::span<const SAlertRowSpec> base = AlertRowsBase();
    // The rows' handlers hold on to them: the list is not to move.
    m_rows.reserve(base.size() + added.size());
    for (const SAlertRowSpec& spec : base)
        m_rows.emplace_back(spec, *this);
    m_nBaseRows = m_rows.size();
    for (const SAlertRowSpec& spec : added)
        m_rows.emplace_back(spec, *this);

    std::vector<plat::ui::Node> rows;
    for (const CPovYilAlertRow& row : m_rows)
        rows.push_back(row.Layout());
    BuildPage(plat::ui::Column(rows));

    std::vector<int> applies;
    for (CPovYilAlertRow& row : m_rows) {
        const SAlertRowSpec& s = row.Spec();
        row.Setup(Controls(), m_writes);
        SetBandColor(s.idBand, PovYilPalette::White);
        SetBandFrame(s.idBand, kFrameGreen, 2);
        SetBandColor(s.idPanel, PovYilPalette::Group);
        SetLabelColors(s.idCaption, PovYilPalette::Title, QColor());
        applies.push_back(s.idApply);
    }
    // Reset, the fields and the boxes stay enabled.
    EnableOnWriteAccess(applies);
}

const SHelpPage* CRightViewPOVYILAlerts::GetHelpPage() const
{
    return &kHelpAlerts;
}

void CRightViewPOVYILAlerts::ClearView()
{
    for (CPovYilAlertRow& row : m_rows)
        row.Clear();
}

void CRightViewPOVYILAlerts::UpdateView(bool bFull)
{
    CRightViewPOVYIL::UpdateView(bFull);
    if (!GetThermostat())
        return;
    for (CPovYilAlertRow& row : m_rows)
        if (row.Spec().caption == AlertCaption::RemoteName)
            row.ShowCaption();
    const int nScale = GetTemperatureScale();
    for (CPovYilAlertRow& row : m_rows)
        row.SetRanges(nScale);
    if (g_bWorkOffline)
        return;
    if (!CJovDoc::GetDoc()->GetPovYilAlertsData(dwID)) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewPOVYILAlerts::UpdateView", dwID);
        return;
    }
    for (CPovYilAlertRow& row : m_rows)
        row.ShowSettings();
    for (CPovYilAlertRow& row : m_rows)
        row.ShowLastTriggered();
}

void CRightViewPOVYILAlerts::StartRefresh()
{
    if (!IsLoggedIn())
        return;
    for (CPovYilAlertRow& row : m_rows)
        if (row.Spec().caption == AlertCaption::LedName)
            row.ShowCaption();
    // The six rows' settings, then their times; then the family's rows the same way.
    const std::size_t groups[][2] = {{0, m_nBaseRows}, {m_nBaseRows, m_rows.size()}};
    for (const auto& group : groups) {
        for (std::size_t i = group[0]; i < group[1]; ++i)
            m_rows[i].ReadSettings();
        for (std::size_t i = group[0]; i < group[1]; ++i)
            m_rows[i].ReadLastTriggered();
    }
}

void CRightViewPOVYILAlerts::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    if (pResult && dwElementID == dwID && dwID != 0) {
        const bool bMine = m_writes.Answered(pResult->nSeq);
        for (CPovYilAlertRow& row : m_rows)
            if (row.OnCommandComplete(*pResult, bMine))
                break;
    }
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}
