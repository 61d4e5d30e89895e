/*
 * Builds the alerts page from the base rows plus a family's rows and drives them. UpdateView sets
 * each row's ranges for the temperature scale and, when online and the element's alerts record
 * exists, shows settings and then last-triggered times. StartRefresh runs only while logged in and
 * reads the rows in two groups.
 */
#include "ippages/settings/CRightViewPOVYILAlerts.h"

#include "model/CJovDoc.h"
#include "model/SPovYilAlertsData.h"
#include "platform/CJovSettings.h"
#include "platform/TraceLog.h"
#include "uicore/PageHelp.h"

CRightViewPOVYILAlerts::CRightViewPOVYILAlerts(QWidget* pParent) : CRightViewPOVYILAlerts(IDD, {}, pParent)
{
}

CRightViewPOVYILAlerts::CRightViewPOVYILAlerts(unsigned nIDTemplate, std::span<const SAlertRowSpec> added,
                                               QWidget* pParent)
    : CPovYilRowsPage(nIDTemplate, AlertRowsBase(), added, pParent)
{
}

const SHelpPage* CRightViewPOVYILAlerts::GetHelpPage() const
{
    return &kHelpAlerts;
}

void CRightViewPOVYILAlerts::UpdateView(bool bFull)
{
    CRightViewPOVYIL::UpdateView(bFull);
    if (!GetThermostat())
        return;
    ShowCaptions(AlertCaption::RemoteName);
    const int nScale = GetTemperatureScale();
    // Ranges are set before the offline check, so they follow the scale even offline; the scale is
    // 0 while it is unknown.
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
    // Settings for every row are shown first, then every row's last-triggered time.
    for (CPovYilAlertRow& row : m_rows)
        row.ShowLastTriggered();
}

void CRightViewPOVYILAlerts::StartRefresh()
{
    if (!IsLoggedIn())
        return;
    ShowCaptions(AlertCaption::LedName);
    // The six rows' settings, then their times; then the family's rows the same way.
    const std::size_t groups[][2] = {{0, m_nBaseRows}, {m_nBaseRows, m_rows.size()}};
    for (const auto& group : groups) {
        for (std::size_t i = group[0]; i < group[1]; ++i)
            m_rows[i].ReadSettings();
        for (std::size_t i = group[0]; i < group[1]; ++i)
            m_rows[i].ReadLastTriggered();
    }
}
