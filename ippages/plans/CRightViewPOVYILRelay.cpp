/*
 * Runs the relay output page. A combo of relay functions and an Apply button send the chosen
 * function's word to the thermostat. One set-up panel per function code (1 to 5) shares an area
 * below. The shown panel changes only when a read or write of the function succeeds, through
 * ShowFunction and ShowPanel. Panels receive every command result before the page, and page writes
 * are tracked by m_writes.
 */
#include "ippages/plans/CRightViewPOVYILRelay.h"

#include <QComboBox>

#include "comm/PovYilCommand.h"
#include "ippages/plans/CRightViewPOVYILRelayAux.h"
#include "ippages/plans/CRightViewPOVYILRelayDamper.h"
#include "ippages/plans/CRightViewPOVYILRelayHumidity.h"
#include "ippages/plans/CRightViewPOVYILRelaySchedule.h"
#include "ippages/plans/PlanRules.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/SPovYilRelayData.h"
#include "platform/DlgItem.h"
#include "platform/UiLayout.h"
#include "uicore/PageHelp.h"

using namespace plat::ui;

CRightViewPOVYILRelay::CRightViewPOVYILRelay(QWidget* pParent) : CRightViewPOVYIL(IDD, pParent)
{
    // The panels share one area; the layout gives them their parent.
    m_panels = {new CRightViewPOVYILRelayHumid(*this, nullptr), new CRightViewPOVYILRelayDehumid(*this, nullptr),
                new CRightViewPOVYILRelayDamper(*this, nullptr), new CRightViewPOVYILRelayAux(*this, nullptr),
                new CRightViewPOVYILRelaySchedule(*this, nullptr)};
    // The order of m_panels is the code order Panel relies on: index nCode - 1.
    std::vector<Node> panels;
    for (CPovYilRelayPanel* pPanel : m_panels)
        panels.push_back(Place(pPanel));
    panels.push_back(Stretch());

    BuildPage(plat::ui::Box(IDC_AREA, QString(),
                  Column{Row{Label(IDC_OUTPUT_CAPTION, QStringLiteral("Relay Output")), Combo(IDC_FUNCTION).Chars(20),
                             Button(IDC_APPLY, QStringLiteral("Apply")), Stretch()},
                         plat::ui::Box(IDC_PANEL_AREA, QString(), Column(panels))}));
    SetBandColor(IDC_AREA, PovYilPalette::White);
    SetBandFrame(IDC_AREA, PovYilPalette::Frame, 2);
    SetBandColor(IDC_PANEL_AREA, PovYilPalette::Group);
    SetLabelColors(IDC_OUTPUT_CAPTION, PovYilPalette::Title, PovYilPalette::White);

    // Panels are initialised before the first ShowPanel, because showing a panel reloads it.
    for (CPovYilRelayPanel* pPanel : m_panels)
        pPanel->InitializeControls();
    ShowPanel(plan::RF_OFF);
    QWidget* pCombo = GetDlgItem(IDC_FUNCTION);
    // Each combo entry carries its function code as item data, which ShowFunction and OnApply look
    // up.
    for (const plan::SRelayFunction& f : plan::kRelayFunctions)
        static_cast<QComboBox*>(pCombo)->addItem(QString::fromUtf16(f.pszEntry), f.nCode);
    // A choice shows nothing until Apply, and the thermostat's answer.
    Controls().OnClicked(IDC_APPLY, [this] { OnApply(); });
}

const SHelpPage* CRightViewPOVYILRelay::GetHelpPage() const
{
    return &kHelpRelay;
}

CPovYilRelayPanel* CRightViewPOVYILRelay::Panel(int nCode) const
{
    // For example, code 3 gives m_panels[2], the damper panel; any code outside 1 to 5 gives null,
    // which ShowPanel treats as "hide all".
    return nCode >= 1 && nCode <= int(m_panels.size()) ? m_panels[nCode - 1] : nullptr;
}

CPovYilRelayPanel* CRightViewPOVYILRelay::ShownPanel() const
{
    // The first panel not hidden; ShowPanel keeps at most one visible.
    for (CPovYilRelayPanel* pPanel : m_panels)
        if (!pPanel->isHidden())
            return pPanel;
    return nullptr;
}

void CRightViewPOVYILRelay::ClearView()
{
    for (CPovYilRelayPanel* pPanel : m_panels)
        pPanel->ClearView();
    ShowPanel(plan::RF_OFF);
    // The combo goes back to the RF_OFF entry along with the panels.
    plat::SetCurSel(GetDlgItem(IDC_FUNCTION), plat::FindItemData(GetDlgItem(IDC_FUNCTION), plan::RF_OFF));
}

void CRightViewPOVYILRelay::StartRefresh()
{
    // The status read goes out only while logged in.
    if (CPovYilAgent* pAgent = GetAgent(); pAgent && IsLoggedIn())
        pAgent->Read<CMD_RDS>(dwID);
}

void CRightViewPOVYILRelay::OnDataValid(uint32_t)
{
    // Asks for the stored relay function with an empty text record; its successful answer reaches
    // ShowFunction through OnCommandComplete.
    auto pFunction = std::make_unique<SPovYilText>();
    if (CPovYilAgent* pAgent = GetAgent())
        pAgent->Read<CMD_RMRF>(dwID, pFunction);
}

void CRightViewPOVYILRelay::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    for (CPovYilRelayPanel* pPanel : m_panels)
        pPanel->OnCommandComplete(dwElementID, pResult);
    // A successful read or write of the function is what moves the combo and the panel, after the
    // panels have taken their own results.
    if (pResult && dwElementID != 0 && dwElementID == dwID) {
        m_writes.Answered(*pResult);
        if ((pResult->nCmd == CMD_RMRF || pResult->nCmd == CMD_WMRF) && pResult->nResult == 1)
            ShowFunction();
    }
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}

void CRightViewPOVYILRelay::ShowFunction()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilRelayData* pRelay = pDoc ? pDoc->GetPovYilRelayData(dwID) : nullptr;
    if (!pRelay || !pRelay->pFunction)
        return;
    // The stored text maps to a code. The combo moves only when that code has an entry, but the
    // panel follows the code either way.
    const int nCode = plan::RelayFunctionCode(pRelay->pFunction->strText);
    QWidget* pCombo = GetDlgItem(IDC_FUNCTION);
    if (const int nIndex = plat::FindItemData(pCombo, nCode); nIndex >= 0)
        plat::SetCurSel(pCombo, nIndex);
    ShowPanel(nCode);
}

void CRightViewPOVYILRelay::ShowPanel(int nCode)
{
    CPovYilRelayPanel* pShown = Panel(nCode);
    if (pShown) {
        // A panel that comes into view starts from the thermostat's settings;
        // one already shown keeps what the user is changing on it.
        if (pShown->isHidden())
            pShown->ForgetUserEdits();
        // Reload runs for the shown panel on every call, after any edits are dropped.
        pShown->Reload();
    }
    for (CPovYilRelayPanel* pPanel : m_panels)
        pPanel->setVisible(pPanel == pShown);
    // The panels' area goes with them.
    GetDlgItem(IDC_PANEL_AREA)->setVisible(pShown != nullptr);
}

void CRightViewPOVYILRelay::OnApply()
{
    QWidget* pCombo = GetDlgItem(IDC_FUNCTION);
    const int nIndex = plat::GetCurSel(pCombo);
    auto pFunction = std::make_unique<SPovYilText>();
    // No selection sends the RF_OFF word.
    pFunction->strText = plan::RelayFunctionWord(nIndex >= 0 ? plat::GetItemData(pCombo, nIndex) : plan::RF_OFF);
    if (CPovYilAgent* pAgent = GetAgent())
        m_writes.Sent(pAgent->Write<CMD_WMRF>(dwID, pFunction), GetFormRoot(), {IDC_FUNCTION},
                      QStringLiteral("Unable to write relay function."));
}
