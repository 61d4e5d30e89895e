/*
 * Shows one relay module: its network address and, for each of its four relays, a picture, a
 * read-only state text and a toggle button. UpdateView reads the module's record and lets
 * relaymodule::RelayView choose each relay's text, button label, enablement and icon. A toggle
 * click disables its button and sends a CMD_WDM command through CProxy. The reply comes back to
 * OnCmdToggleRelay, which re-enables the button and asks the relay table to poll the module. Edit
 * runs the relay wizard on a copy of the record.
 */
#include "views/CRightViewRelay.h"

#include "comm/CProxy.h"
#include "comm/KazRecords.h"
#include "comm/SCommandRequest.h"
#include "dialogs/CRelayWizard.h"
#include "model/CJovDoc.h"
#include "model/SControllerRelayData.h"
#include "platform/Format.h"
#include "platform/MessageMap.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "res/StringIds.h"
#include "uicore/CFrameHost.h"
#include "uicore/CTransparentStatic.h"
#include "uicore/WindowMessages.h"
#include "views/RelayModuleRules.h"

#include <QFont>
#include <QLineEdit>

using Elements::SControllerRelayData;
using V = CRightViewRelay;
using namespace plat::ui;

namespace {

// Side of each relay's square picture.
constexpr int kPictureSize = 76;

Node RelayBox(int nRelay)
{
    return Box(plat::Format(u"Relay %d", nRelay),
               Column{Custom(V::PictureID(nRelay), [](QWidget* pParent) { return new CTransparentStatic(pParent); })
                          .Width(kPictureSize)
                          .Height(kPictureSize)
                          .Align(Qt::AlignHCenter),
                      Edit(V::StateID(nRelay)).ReadOnly(),
                      Button(V::ToggleID(nRelay), QStringLiteral("[Relay Name toggle]"))})
        .Factor(1);
}

} // namespace

CRightViewRelay::CRightViewRelay(QWidget* pParent) : CRightView(IDD, pParent)
{
    BuildForm(Column{
        Label(IDC_TITLE, QStringLiteral("Current Relay Module Status")),
        Row{Label(QStringLiteral("Network Address")), Edit(IDC_ADDRESS).ReadOnly().Chars(6), Stretch()},
        Row{RelayBox(1), RelayBox(2)},
        Row{RelayBox(3), RelayBox(4)},
        Row{Stretch(), Button(IDC_EDIT, QStringLiteral("Edit"))},
        Stretch(),
    });
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(16);
    GetDlgItem(IDC_TITLE)->setFont(font);
    for (int r = 1; r <= RELAY_COUNT; ++r) {
        static_cast<QLineEdit*>(GetDlgItem(StateID(r)))->setAlignment(Qt::AlignCenter);
        static_cast<CTransparentStatic*>(GetDlgItem(PictureID(r)))->SetFillBackground(true);
    }
    Controls()
        .OnClicked({ToggleID(1), ToggleID(2), ToggleID(3), ToggleID(4)},
                   [this](int nID) {
                       EnableDlgItem(nID, false);
                       // Toggle ids step by 4 from IDC_FIRST_TOGGLE, so relay 3's button, 1510,
                       // gives (1510 - 1502) / 4 + 1 = 3. The button is disabled before sending,
                       // so a second click cannot send another command while one is pending.
                       ToggleRelay((nID - IDC_FIRST_TOGGLE) / 4 + 1);
                   })
        .OnClicked(IDC_EDIT, [this] { OnBtnClickedEdit(); });
}

PLAT_MESSAGE_MAP(CRightViewRelay, CRightView,
    plat::On(CMD_WDM, &CRightViewRelay::OnCmdToggleRelay))

void CRightViewRelay::ClearView()
{
    // Only texts are cleared; button enablement and the pictures stay as they were.
    SetDlgItemText(IDC_ADDRESS, QString());
    for (int r = 1; r <= RELAY_COUNT; ++r) {
        SetDlgItemText(StateID(r), QString());
        SetDlgItemText(ToggleID(r), QString());
    }
}

void CRightViewRelay::UpdateView(bool bFull)
{
    CRightView::UpdateView(bFull);
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SControllerRelayData* pRelay = pDoc ? pDoc->GetControllerRelayData(dwID) : nullptr;
    if (!pRelay) {
        TraceLog(4, u"CRightViewRelay::UpdateView()  unable to find element at dwID = %#x", dwID);
        return;
    }
    SetDlgItemInt(IDC_ADDRESS, static_cast<int>(pRelay->wNetworkAddress));
    for (int r = 1; r <= RELAY_COUNT; ++r) {
        // Names and icons hold two entries per relay, and relay r's pair starts at 2(r - 1): relay
        // 3 reads entries 4 and 5.
        const int nOn = (r - 1) * 2;
        const relaymodule::SRelayView shown = relaymodule::RelayView(
            pRelay->status.nRelayStates[r - 1], pRelay->strRelayNames[r - 1], pRelay->strStateNames[nOn],
            pRelay->strStateNames[nOn + 1], pRelay->nStateIcons[nOn], pRelay->nStateIcons[nOn + 1]);
        SetDlgItemText(StateID(r), shown.strState);
        SetDlgItemText(ToggleID(r), shown.strButton);
        EnableDlgItem(ToggleID(r), shown.bButtonEnabled);
        auto* pPicture = static_cast<CTransparentStatic*>(GetDlgItem(PictureID(r)));
        pPicture->SetBitmap(relaymodule::StateBitmap(shown.nIcon));
        // Only the DRAW_DISABLED bit is cleared, then set again if the relay is greyed; the other
        // draw flags are kept.
        const unsigned nFlags = pPicture->GetDrawFlags() & ~CTransparentStatic::DRAW_DISABLED;
        pPicture->SetDrawFlags(shown.bGreyed ? nFlags | CTransparentStatic::DRAW_DISABLED : nFlags);
        pPicture->update();
    }
    // A full update also repaints the whole form; otherwise each picture repaints itself.
    if (bFull)
        GetForm()->update();
}

void CRightViewRelay::StartRefresh()
{
    // Showing the view asks for a full poll with lParam 1, while replies to toggles ask with 0.
    RequestRefresh(dwID, 1);
}

void CRightViewRelay::RequestRefresh(uint32_t dwElement, plat::LPARAM lParam)
{
    // The request goes to the relay table's window, carrying the module's id as wParam.
    plat::SendMessage(FrameHost().GetTableWindow(CFrameHost::Table::Relay), WMU_REFRESH_RELAY, dwElement, lParam);
}

void CRightViewRelay::ToggleRelay(int nRelay)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SControllerRelayData* pRelay = pDoc ? pDoc->GetControllerRelayData(dwID) : nullptr;
    if (!pRelay) {
        TraceLog(4, u"CRightViewRelay::ToggleRelay()  unable to find element at dwID = %#x", dwID);
        return;
    }
    auto pMode = std::make_unique<SKazRelayMode>();
    pMode->nRelay = nRelay;
    // The mode sent is whatever ToggleState gives for the relay's current state; the record itself
    // is not changed here, and a later poll updates it.
    pMode->nMode = relaymodule::ToggleState(pRelay->status.nRelayStates[nRelay - 1]);
    // The command carries the base SPovYilValue type; the reply handler casts it back to
    // SKazRelayMode to learn which relay was meant.
    std::unique_ptr<SPovYilValue> pData = std::move(pMode);
    // A refused switch leaves its button disabled until the view is next updated.
    CProxy::Get().SendCommand(CMD_WDM, dwID, GetSafeHwnd(), pData);
}

plat::LRESULT CRightViewRelay::OnCmdToggleRelay(plat::WPARAM wParam)
{
    // A reply without a payload ends here: no button is enabled and no poll is asked for.
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    if (!pRequest)
        return 0;
    // The result is not examined: the poll asked for here shows the real
    // state. The reply is for the module it switched, which may no longer be
    // the one shown: that one's buttons are not this reply's to enable.
    if (const auto* pMode = dynamic_cast<const SKazRelayMode*>(pRequest->pData.get());
        pMode && pMode->nRelay >= 1 && pMode->nRelay <= RELAY_COUNT && pRequest->dwID == dwID)
        EnableDlgItem(ToggleID(pMode->nRelay), true);
    // The poll is asked for the replying module's id, even if another module is now shown.
    RequestRefresh(pRequest->dwID, 0);
    return 0;
}

void CRightViewRelay::OnBtnClickedEdit()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    SControllerRelayData* pRelay = pDoc ? pDoc->GetControllerRelayData(dwID) : nullptr;
    if (!pRelay) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewRelay::OnBtnClickedEdit", dwID);
        return;
    }
    CRelayWizard wizard(FrameHost().GetWindow());
    wizard.m_bEdit = 1;
    // The wizard edits a copy; the record is overwritten only when DoModal returns ID_WIZFINISH.
    wizard.m_relay = *pRelay;
    if (wizard.DoModal() != plat::ID_WIZFINISH)
        return;
    *pRelay = wizard.m_relay;
    pDoc->RefileElement(pRelay->dwID);   // the edit may have chosen another controller
    // UpdateStructures does nothing in this view; the frame host then refreshes all of its
    // windows.
    UpdateStructures();
    FrameHost().RefreshAll();
}
