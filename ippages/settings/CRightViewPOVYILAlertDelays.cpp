/*
 * Builds the alert-delay page from the four base rows plus a family's rows and drives them.
 * UpdateView refreshes the title, shows remote-name captions and, when online and the element's
 * alert-delay record exists, each row's delay. StartRefresh runs only while logged in: it shows
 * LED-name captions and asks each row to read.
 */
#include "ippages/settings/CRightViewPOVYILAlertDelays.h"

#include "model/CJovDoc.h"
#include "model/SPovYilAlertDelaysData.h"
#include "platform/CJovSettings.h"
#include "platform/TraceLog.h"
#include "uicore/PageHelp.h"

CRightViewPOVYILAlertDelays::CRightViewPOVYILAlertDelays(QWidget* pParent)
    : CRightViewPOVYILAlertDelays(IDD, {}, pParent)
{
}

CRightViewPOVYILAlertDelays::CRightViewPOVYILAlertDelays(unsigned nIDTemplate, std::span<const SDelayRowSpec> added,
                                                         QWidget* pParent)
    : CPovYilRowsPage(nIDTemplate, DelayRowsBase(), added, pParent)
{
}

const SHelpPage* CRightViewPOVYILAlertDelays::GetHelpPage() const
{
    return &kHelpAlertDelays;
}

void CRightViewPOVYILAlertDelays::UpdateView(bool bFull)
{
    CRightViewPOVYIL::UpdateView(bFull);
    if (!GetThermostat())
        return;
    ShowCaptions(AlertCaption::RemoteName);
    // Offline, the captions are shown but the delays are left as they are.
    if (g_bWorkOffline)
        return;
    if (!CJovDoc::GetDoc()->GetPovYilAlertDelaysData(dwID)) {
        // A missing record is only logged, and the rows keep what they show.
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
    ShowCaptions(AlertCaption::LedName);
    for (CPovYilDelayRow& row : m_rows)
        row.Read();
}
