#include "ippages/settings/CRightViewPOVYIL.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "comm/PovYilCommandIds.h"
#include "dialogs/CAdvertisementDlg.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilData.h"
#include "model/SPovYilDateTimeData.h"
#include "platform/CmdUI.h"
#include "platform/UiLayout.h"
#include "shell/CMainFrame.h"
#include "shell/CMonitorBarPovYil.h"

namespace {

CJovDoc* Doc()
{
    return CJovDoc::GetDoc();
}

// The width of the title band; the page's content is centred under it.
constexpr int kBandWidth = 760;

} // namespace

CRightViewPOVYIL::CRightViewPOVYIL(unsigned nIDTemplate, QWidget* pParent) : CRightView(nIDTemplate, pParent)
{
    QWidget* pForm = GetForm();
    pForm->setAutoFillBackground(true);
    QPalette pal = pForm->palette();
    pal.setColor(QPalette::Window, PovYilPalette::Page);
    pForm->setPalette(pal);
}

void CRightViewPOVYIL::BuildPage(const plat::ui::Node& content)
{
    using namespace plat::ui;
    const Node header = Row{Label(IDC_TITLE, QStringLiteral("----")).Factor(1).Align(Qt::AlignRight | Qt::AlignVCenter),
                            Spacing(16), Button(IDC_HELP, QStringLiteral("Help"))};
    BuildForm(Row{Stretch(), Column{plat::ui::Box(IDC_HEADER_BAND, QString(), header).Width(kBandWidth), content, Stretch()},
                  Stretch()});

    if (auto* pTitle = qobject_cast<QLabel*>(GetDlgItem(IDC_TITLE))) {
        QFont font = pTitle->font();
        font.setPointSize(20);
        font.setBold(true);
        pTitle->setFont(font);
        // The name is shown as it is: an ampersand is no mnemonic here.
        pTitle->setTextFormat(Qt::PlainText);
        QPalette pal = pTitle->palette();
        pal.setColor(QPalette::WindowText, PovYilPalette::Title);
        pTitle->setPalette(pal);
    }
    Controls()
        .OnClicked(IDC_HELP, [this] { OnHelp(); })
        .OnUpdateUI(IDC_HELP, [this](plat::CCmdUI& ui) {
            if (const Elements::SPovYilData* pStat = GetThermostat())
                ui.Enable(pStat->nModelCode != 0 && GetHelpPage() != nullptr);
        });
}

void CRightViewPOVYIL::EnableOnWriteAccess(const plat::ui::IdSet& ids)
{
    Controls().OnUpdateUI(ids, [this](plat::CCmdUI& ui) {
        if (const Elements::SPovYilData* pStat = GetThermostat())
            ui.Enable(pStat->bWriteAccess == 1);
    });
}

void CRightViewPOVYIL::SetBandColor(int nID, const QColor& color)
{
    QWidget* pBand = GetDlgItem(nID);
    if (!pBand)
        return;
    pBand->setAutoFillBackground(true);
    QPalette pal = pBand->palette();
    pal.setColor(QPalette::Window, color);
    pBand->setPalette(pal);
}

void CRightViewPOVYIL::UpdateView(bool bFull)
{
    const Elements::SPovYilData* pStat = GetThermostat();
    if (!pStat)
        return;
    SetDlgItemText(IDC_TITLE, pStat->strName);
    CRightView::UpdateView(bFull);
}

void CRightViewPOVYIL::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    if (!pResult || pResult->nCmd != CMD_RDS || dwElementID != dwID || dwID == 0 || pResult->nResult != 1)
        return;
    const Elements::SPovYilData* pStat = GetThermostat();
    if (pStat && pStat->bDataValid == 1)
        OnDataValid(dwElementID);
}

bool CRightViewPOVYIL::IsBusy()
{
    CJovDoc* pDoc = Doc();
    const Elements::SDataHeader* pElement = pDoc ? pDoc->GetElement(dwID) : nullptr;
    return pElement && !pElement->setPending.empty();
}

uint32_t CRightViewPOVYIL::GetThermostatId() const
{
    CJovDoc* pDoc = Doc();
    if (!pDoc || dwID == 0)
        return 0;
    if (pDoc->GetElementType(dwID) == ET_POVYIL)
        return dwID;
    const uint32_t dwParent = pDoc->GetParentID(dwID);
    return pDoc->GetElementType(dwParent) == ET_POVYIL ? dwParent : 0;
}

Elements::SPovYilData* CRightViewPOVYIL::GetThermostat() const
{
    CJovDoc* pDoc = Doc();
    const uint32_t dwStat = GetThermostatId();
    return pDoc && dwStat ? pDoc->GetPovYilData(dwStat) : nullptr;
}

bool CRightViewPOVYIL::IsOwnElement(uint32_t dwElementID) const
{
    if (dwElementID == 0 || dwID == 0)
        return false;
    if (dwElementID == dwID)
        return true;
    CJovDoc* pDoc = Doc();
    const uint32_t dwStat = GetThermostatId();
    return pDoc && dwStat && pDoc->GetParentID(dwElementID) == dwStat;
}

Elements::SPovYilConfigBasicData* CRightViewPOVYIL::GetConfigBasicData() const
{
    CJovDoc* pDoc = Doc();
    const uint32_t dwStat = GetThermostatId();
    return pDoc && dwStat ? pDoc->GetPovYilConfigBasicData(pDoc->GetChild(dwStat, ET_POVYIL_CONFIG_BASIC)) : nullptr;
}

int CRightViewPOVYIL::GetTemperatureScale() const
{
    const Elements::SPovYilConfigBasicData* pBasic = GetConfigBasicData();
    return pBasic ? pBasic->nScale : 0;
}

int CRightViewPOVYIL::GetTimeDisplayMode() const
{
    CJovDoc* pDoc = Doc();
    const uint32_t dwStat = GetThermostatId();
    const Elements::SPovYilDateTimeData* pDateTime =
        pDoc && dwStat ? pDoc->GetPovYilDateTimeData(pDoc->GetChild(dwStat, ET_POVYIL_DATE_TIME)) : nullptr;
    return pDateTime ? pDateTime->nTimeDisplay : 0;
}

SPovYilSetpointRanges CRightViewPOVYIL::GetSetpointRanges() const
{
    const Elements::SPovYilConfigBasicData* pBasic = GetConfigBasicData();
    if (pBasic && pBasic->pSetpointRanges)
        return *pBasic->pSetpointRanges;
    return SPovYilSetpointRanges{};
}

bool CRightViewPOVYIL::IsLoggedIn() const
{
    const Elements::SPovYilData* pStat = GetThermostat();
    return pStat && pStat->nLoginState == 4;
}

bool CRightViewPOVYIL::CanWrite() const
{
    const Elements::SPovYilData* pStat = GetThermostat();
    return pStat && pStat->bWriteAccess == 1;
}

CPovYilAgent* CRightViewPOVYIL::GetAgent()
{
    CMainFrame* pFrame = CMainFrame::GetMainFrame();
    CMonitorBarPovYil* pBar = pFrame ? pFrame->GetPovYilBar() : nullptr;
    return pBar ? &pBar->GetAgent() : nullptr;
}

void CRightViewPOVYIL::OnHelp()
{
    if (const SHelpPage* pPage = GetHelpPage())
        ShowPageHelp(this, GetThermostatId(), *pPage);
}
