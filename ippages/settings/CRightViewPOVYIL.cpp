/*
 * Implements the common base of the IP-thermostat pages. BuildPage wraps a page's content under a
 * centred title band and wires Help. EnableOnWriteAccess ties controls to the thermostat's write
 * permission, and the colour setters hand controls to PovYilLook. Every lookup goes from the
 * page's element (dwID) to its thermostat through GetThermostatId and then to the document's
 * records, giving null or 0 when any step is missing. ShowUnreadParts keeps, per command, the
 * captions of the lines a read missed, and ForgetUnreadOfOtherElement drops them whenever the
 * page's element changes, then redraws the note under the title.
 */
#include "ippages/settings/CRightViewPOVYIL.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "comm/PovYilCommandIds.h"
#include "dialogs/CAdvertisementDlg.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/DeviceText.h"
#include "model/ElementTypes.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilData.h"
#include "model/SPovYilDateTimeData.h"
#include "platform/CmdUI.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"
#include "res/Bitmaps.h"
#include "uicore/CFrameHost.h"
#include "uicore/CTransparentStatic.h"
#include "uicore/IPovYilTable.h"
#include "uicore/PovYilLook.h"

namespace {

CJovDoc* Doc()
{
    return CJovDoc::GetDoc();
}

} // namespace

CRightViewPOVYIL::CRightViewPOVYIL(unsigned nIDTemplate, QWidget* pParent) : CRightView(nIDTemplate, pParent)
{
    QWidget* pForm = GetForm();
    // Without autoFillBackground the palette's Window colour would not paint the form.
    pForm->setAutoFillBackground(true);
    QPalette pal = pForm->palette();
    pal.setColor(QPalette::Window, PovYilPalette::Page);
    pForm->setPalette(pal);
}

void CRightViewPOVYIL::BuildPage(const plat::ui::Node& content)
{
    using namespace plat::ui;
    // The bitmap is loaded here only for its size, so the banner slot matches the picture.
    const QPixmap banner = res::LoadBitmap(IDB_POVYIL_BANNER);
    const Node header =
        Row{Custom(IDC_BANNER,
                   [](QWidget* pParent) {
                       auto* pBanner = new CTransparentStatic(pParent);
                       pBanner->SetBitmap(IDB_POVYIL_BANNER);
                       return pBanner;
                   })
                .Width(banner.width())
                .Height(banner.height()),
            Label(IDC_TITLE, QStringLiteral("----")).Factor(1).Align(Qt::AlignRight | Qt::AlignVCenter), Spacing(16),
            Button(IDC_HELP, QStringLiteral("Help")).Align(Qt::AlignTop)};
    // The stretches on either side centre the band and the content under it
    // in a wide view; a view narrower than the band scrolls, so the band's
    // left edge never goes below 0.
    const Node band = Column{header, Label(IDC_UNREAD, QString()).Align(Qt::AlignRight).Hidden()};
    // The band is BAND_WIDTH wide; the stretches left, right and below take the spare room of a
    // wider view.
    BuildForm(Row{Stretch(), Column{plat::ui::Box(IDC_HEADER_BAND, QString(), band).Width(BAND_WIDTH), content, Stretch()},
                  Stretch()});
    // The header band marks the place only; it has no frame of its own.
    if (auto* pBand = qobject_cast<QGroupBox*>(GetDlgItem(IDC_HEADER_BAND)))
        pBand->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));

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
    SetLabelColors(IDC_UNREAD, PovYilPalette::Unread, QColor());
    Controls()
        .OnClicked(IDC_HELP, [this] { OnHelp(); })
        .OnUpdateUI(IDC_HELP, [this](plat::CCmdUI& ui) {
            // The model names the help folder: no help before it is known.
            // A page without a help page of its own keeps Help as built.
            const Elements::SPovYilData* pStat = GetThermostat();
            if (pStat && GetHelpPage())
                ui.Enable(pStat->nModelCode != 0);
        });
}

void CRightViewPOVYIL::EnableOnWriteAccess(const plat::ui::IdSet& ids)
{
    // With no thermostat record the handler leaves the controls' enabled state as it is.
    Controls().OnUpdateUI(ids, [this](plat::CCmdUI& ui) {
        if (const Elements::SPovYilData* pStat = GetThermostat())
            ui.Enable(pStat->bWriteAccess == 1);
    });
}

void CRightViewPOVYIL::SetBandColor(int nID, const QColor& color)
{
    PovYilLook::SetBandColor(GetDlgItem(nID), color);
}

void CRightViewPOVYIL::SetBandFrame(int nID, const QColor& color, int nWidth)
{
    PovYilLook::SetBandFrame(GetDlgItem(nID), color, nWidth);
}

void CRightViewPOVYIL::SetLabelColors(int nID, const QColor& text, const QColor& background)
{
    PovYilLook::SetLabelColors(GetDlgItem(nID), text, background);
}

bool CRightViewPOVYIL::AcceptDeviceText(int nID, bool bCommaSeparated)
{
    // Only DeviceTextFault::None returns true; each fault shows its warning and then the edit gets
    // the focus, so the user lands on the text to correct.
    switch (CheckDeviceText(GetDlgItemText(nID), bCommaSeparated)) {
    case DeviceTextFault::None: return true;
    case DeviceTextFault::Comma:
        plat::AfxMessageBox(QStringLiteral("This field cannot contain a comma."), plat::MB_ICONWARNING);
        break;
    case DeviceTextFault::Control:
        plat::AfxMessageBox(QStringLiteral("This field cannot contain control characters."), plat::MB_ICONWARNING);
        break;
    }
    if (QWidget* pEdit = GetDlgItem(nID))
        pEdit->setFocus();
    return false;
}

void CRightViewPOVYIL::ShowUnreadParts(const SCommandResult& result, std::initializer_list<const char16_t*> parts)
{
    // This runs first, so captions gathered for an earlier element never mix with this one's.
    ForgetUnreadOfOtherElement();
    if (result.IsWhole()) {
        m_unread.erase(result.nCmd);
    } else if (result.nUnreadLines != 0) {
        // operator[] creates the command's entry, and clear drops the parts left from that
        // command's earlier read.
        QStringList& unread = m_unread[result.nCmd];
        unread.clear();
        int nLine = 0;
        for (const char16_t* pszPart : parts) {
            // nLine advances even for null parts so bits stay aligned with lines; nUnreadLines
            // 0b011 with parts {"A", null, "C"} adds only "A".
            if (pszPart && (result.nUnreadLines & (1u << nLine)))
                unread << QString::fromUtf16(pszPart);
            ++nLine;
        }
    }
    ShowUnreadNote();
}

void CRightViewPOVYIL::ForgetUnreadOfOtherElement()
{
    // m_dwUnreadID starts at 0, so the first call for a nonzero element clears the list and
    // records it.
    if (m_dwUnreadID == dwID)
        return;
    m_unread.clear();
    m_dwUnreadID = dwID;
    ShowUnreadNote();
}

void CRightViewPOVYIL::ShowUnreadNote()
{
    QStringList all;
    for (const auto& [nCmd, unread] : m_unread)
        all << unread;
    // std::map orders by command number; {"Name"} and {"Fan", "Mode"} read "Unable to read: Name,
    // Fan, Mode".
    SetDlgItemText(IDC_UNREAD, all.isEmpty() ? QString() : QStringLiteral("Unable to read: %1").arg(all.join(u", ")));
    // The note is hidden whenever there is nothing to list.
    if (QWidget* pNote = GetDlgItem(IDC_UNREAD))
        pNote->setVisible(!all.isEmpty());
}

void CRightViewPOVYIL::UpdateView(bool bFull)
{
    ForgetUnreadOfOtherElement();
    const Elements::SPovYilData* pStat = GetThermostat();
    // Without a thermostat record the base UpdateView is not called either, so the page keeps what
    // it shows.
    if (!pStat)
        return;
    SetDlgItemText(IDC_TITLE, pStat->strName);
    CRightView::UpdateView(bFull);
}

void CRightViewPOVYIL::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    // Only a CMD_RDS result of 1 for this page's own nonzero element goes on to the data-valid
    // check.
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
    // A missing document or element counts as not busy.
    return pElement && !pElement->setPending.empty();
}

uint32_t CRightViewPOVYIL::GetThermostatId() const
{
    return GetPovYilOf(dwID);
}

Elements::SPovYilData* CRightViewPOVYIL::GetThermostat() const
{
    CJovDoc* pDoc = Doc();
    const uint32_t dwStat = GetThermostatId();
    // A thermostat id of 0 gives null without asking the document.
    return pDoc && dwStat ? pDoc->GetPovYilData(dwStat) : nullptr;
}

bool CRightViewPOVYIL::IsOwnElement(uint32_t dwElementID) const
{
    // An id of 0 never matches, even when the page's own dwID is 0.
    if (dwElementID == 0 || dwID == 0)
        return false;
    if (dwElementID == dwID)
        return true;
    CJovDoc* pDoc = Doc();
    const uint32_t dwStat = GetThermostatId();
    // Any other element counts only when its parent is the page's thermostat.
    return pDoc && dwStat && pDoc->GetParentID(dwElementID) == dwStat;
}

Elements::SPovYilConfigBasicData* CRightViewPOVYIL::GetConfigBasicData() const
{
    CJovDoc* pDoc = Doc();
    const uint32_t dwStat = GetThermostatId();
    // The basic configuration is found as the thermostat's child of type ET_POVYIL_CONFIG_BASIC.
    return pDoc && dwStat ? pDoc->GetPovYilConfigBasicData(pDoc->GetChild(dwStat, ET_POVYIL_CONFIG_BASIC)) : nullptr;
}

int CRightViewPOVYIL::GetTemperatureScale() const
{
    const Elements::SPovYilConfigBasicData* pBasic = GetConfigBasicData();
    // A missing record gives 0, the "unknown" value.
    return pBasic ? pBasic->nScale : 0;
}

int CRightViewPOVYIL::GetTimeDisplayMode() const
{
    CJovDoc* pDoc = Doc();
    const uint32_t dwStat = GetThermostatId();
    const Elements::SPovYilDateTimeData* pDateTime =
        pDoc && dwStat ? pDoc->GetPovYilDateTimeData(pDoc->GetChild(dwStat, ET_POVYIL_DATE_TIME)) : nullptr;
    // The display mode comes from the thermostat's date-time child; without it the result is 0.
    return pDateTime ? pDateTime->nTimeDisplay : 0;
}

SPovYilSetpointRanges CRightViewPOVYIL::GetSetpointRanges() const
{
    const Elements::SPovYilConfigBasicData* pBasic = GetConfigBasicData();
    // Limits only partly read are no limits to keep to yet.
    if (pBasic && pBasic->pSetpointRanges && pBasic->pSetpointRanges->IsComplete())
        return *pBasic->pSetpointRanges;
    // A default-constructed value is returned when the record or its limits are missing or
    // incomplete.
    return SPovYilSetpointRanges{};
}

bool CRightViewPOVYIL::IsLoggedIn() const
{
    const Elements::SPovYilData* pStat = GetThermostat();
    // Only a login state of exactly 4 counts; any other value, or no thermostat record, reads as
    // not logged in.
    return pStat && pStat->nLoginState == 4;
}

bool CRightViewPOVYIL::CanWrite() const
{
    const Elements::SPovYilData* pStat = GetThermostat();
    // Only a bWriteAccess of exactly 1 allows writing.
    return pStat && pStat->bWriteAccess == 1;
}

CPovYilAgent* CRightViewPOVYIL::GetAgent()
{
    IPovYilTable* pTable = FrameHost().GetPovYilTable();
    // A frame host without a thermostat table gives null.
    return pTable ? &pTable->GetAgent() : nullptr;
}

void CRightViewPOVYIL::OnHelp()
{
    // A page without a help page does nothing here.
    if (const SHelpPage* pPage = GetHelpPage())
        ShowPageHelp(this, GetThermostatId(), *pPage);
}
