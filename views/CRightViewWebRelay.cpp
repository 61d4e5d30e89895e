/*
 * Shows one relay module: its name, address, port, clock and time zone, plus two relays and two
 * inputs. Each point has a box with a picture, a status text and, for relays, a toggle button.
 * kPoints maps each point to its record fields through pointers to members, so the layout, the
 * setup loop and UpdateView handle all four with one code path. Toggling disables the button and
 * sends CMD_WEBRELAY_SET_RELAY; OnCmdToggleRelay re-enables it and asks the relay table for a
 * fresh poll. While refreshing is on, a one-second timer redraws the module clock from the stored
 * offset.
 */
#include "views/CRightViewWebRelay.h"

#include "comm/CProxy.h"
#include "comm/SCommandRequest.h"
#include "comm/WebRelayValues.h"
#include "dialogs/CWebRelayWizard.h"
#include "dialogs/DeviceClock.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/SWebRelayData.h"
#include "model/TimeTexts.h"
#include "platform/CJovSettings.h"
#include "platform/MessageMap.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "res/StringIds.h"
#include "uicore/CFrameHost.h"
#include "uicore/CTransparentStatic.h"
#include "uicore/WebRelayRules.h"
#include "uicore/WindowMessages.h"
#include "views/ViewTimers.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>

#include <arpa/inet.h>

using Elements::SWebRelayData;
using namespace plat::ui;

namespace {

// One relay or input: its state and names in the record, and its controls.
struct SPoint
{
    // pState points into the record's status part; the name and icon pointers point into the
    // record itself.
    int32_t Elements::SWebRelayStatus::*pState;
    QString SWebRelayData::*pName;
    QString SWebRelayData::*pOnName;
    QString SWebRelayData::*pOffName;
    int32_t SWebRelayData::*pOnIcon;
    int32_t SWebRelayData::*pOffIcon;
    // The toggle id doubles as the relay/input test: PointBox adds a button, and UpdateView sets
    // its text, only when it is nonzero.
    int idBox, idPicture, idStatus, idToggle; // idToggle 0 for inputs
};

using V = CRightViewWebRelay;
// The order is relay 1, relay 2, input 1, input 2. The constructor puts entries 0 and 1 in the
// first row and 2 and 3 in the second.
const SPoint kPoints[] = {
    {.pState = &Elements::SWebRelayStatus::nRelay1State, .pName = &SWebRelayData::Relay1Name,
     .pOnName = &SWebRelayData::Relay1OnStateName, .pOffName = &SWebRelayData::Relay1OffStateName,
     .pOnIcon = &SWebRelayData::Relay1OnIcon, .pOffIcon = &SWebRelayData::Relay1OffIcon,
     .idBox = V::IDC_RELAY1_BOX, .idPicture = V::IDC_RELAY1_PICTURE, .idStatus = V::IDC_RELAY1_STATUS,
     .idToggle = V::IDC_RELAY1_TOGGLE},
    {.pState = &Elements::SWebRelayStatus::nRelay2State, .pName = &SWebRelayData::Relay2Name,
     .pOnName = &SWebRelayData::Relay2OnStateName, .pOffName = &SWebRelayData::Relay2OffStateName,
     .pOnIcon = &SWebRelayData::Relay2OnIcon, .pOffIcon = &SWebRelayData::Relay2OffIcon,
     .idBox = V::IDC_RELAY2_BOX, .idPicture = V::IDC_RELAY2_PICTURE, .idStatus = V::IDC_RELAY2_STATUS,
     .idToggle = V::IDC_RELAY2_TOGGLE},
    {.pState = &Elements::SWebRelayStatus::nInput1State, .pName = &SWebRelayData::Input1Name,
     .pOnName = &SWebRelayData::Input1OnStateName, .pOffName = &SWebRelayData::Input1OffStateName,
     .pOnIcon = &SWebRelayData::Input1OnIcon, .pOffIcon = &SWebRelayData::Input1OffIcon,
     .idBox = V::IDC_INPUT1_BOX, .idPicture = V::IDC_INPUT1_PICTURE, .idStatus = V::IDC_INPUT1_STATUS, .idToggle = 0},
    {.pState = &Elements::SWebRelayStatus::nInput2State, .pName = &SWebRelayData::Input2Name,
     .pOnName = &SWebRelayData::Input2OnStateName, .pOffName = &SWebRelayData::Input2OffStateName,
     .pOnIcon = &SWebRelayData::Input2OnIcon, .pOffIcon = &SWebRelayData::Input2OffIcon,
     .idBox = V::IDC_INPUT2_BOX, .idPicture = V::IDC_INPUT2_PICTURE, .idStatus = V::IDC_INPUT2_STATUS, .idToggle = 0},
};

// Status bit of the record: a state reply, with the module's clock, was stored.
constexpr int32_t kClockKnown = 0x10;
constexpr int kPictureWidth = 70;
constexpr int kPictureHeight = 64;

Node PointBox(const SPoint& point)
{
    std::vector<Node> column{
        Custom(point.idPicture, [](QWidget* pParent) { return new CTransparentStatic(pParent); })
            .Width(kPictureWidth)
            .Height(kPictureHeight)
            .Align(Qt::AlignHCenter),
        Edit(point.idStatus).ReadOnly(),
    };
    if (point.idToggle)
        column.push_back(Button(point.idToggle, QStringLiteral("[Relay Name toggle]")));
    return Box(point.idBox, QString(), Column(column)).Factor(1);
}

} // namespace

CRightViewWebRelay::CRightViewWebRelay(QWidget* pParent) : CRightView(IDD, pParent)
{
    BuildForm(Column{
        Label(IDC_TITLE, QStringLiteral("[Relay Module Name]")),
        Grid{{Label(QStringLiteral("IP Address")), Edit(IDC_ADDRESS).ReadOnly().MinWidth(140),
              Label(QStringLiteral("System Clock")), Edit(IDC_CLOCK).ReadOnly().MinWidth(280)},
             {Label(QStringLiteral("Port")), Edit(IDC_PORT).ReadOnly().MinWidth(140),
              Label(QStringLiteral("Time Zone")), Edit(IDC_TIMEZONE).ReadOnly().MinWidth(280)}}
            .ColumnStretch(1, 1)
            .ColumnStretch(3, 2),
        Row{PointBox(kPoints[0]), PointBox(kPoints[1])},
        Row{PointBox(kPoints[2]), PointBox(kPoints[3])},
        Row{Stretch(), Button(IDC_EDIT, QStringLiteral("Edit"))},
        Stretch(),
    });
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(16);
    GetDlgItem(IDC_TITLE)->setFont(font);
    // The status edits are centered and the pictures filled, once at build time; UpdateView
    // changes only their text, bitmap and draw flags.
    for (const SPoint& point : kPoints) {
        static_cast<QLineEdit*>(GetDlgItem(point.idStatus))->setAlignment(Qt::AlignCenter);
        static_cast<CTransparentStatic*>(GetDlgItem(point.idPicture))->SetFillBackground(true);
    }
    Controls()
        .OnClicked(IDC_RELAY1_TOGGLE, [this] {
            // The button is disabled before the command goes out, so repeated clicks cannot stack
            // switch requests.
            EnableDlgItem(IDC_RELAY1_TOGGLE, false);
            ToggleRelay(1);
        })
        .OnClicked(IDC_RELAY2_TOGGLE, [this] {
            EnableDlgItem(IDC_RELAY2_TOGGLE, false);
            ToggleRelay(2);
        })
        .OnClicked(IDC_EDIT, [this] { OnBtnClickedEdit(); });
}

PLAT_MESSAGE_MAP(CRightViewWebRelay, CRightView,
    plat::On(CMD_WEBRELAY_SET_RELAY, &CRightViewWebRelay::OnCmdToggleRelay))

void CRightViewWebRelay::ClearView()
{
    // ClearView blanks every text and stops the clock timer, but it leaves the point pictures as
    // they were.
    for (int nID : {int(IDC_TITLE), int(IDC_ADDRESS), int(IDC_PORT), int(IDC_RELAY1_BOX), int(IDC_RELAY2_BOX),
                    int(IDC_INPUT1_BOX), int(IDC_INPUT2_BOX), int(IDC_RELAY1_STATUS), int(IDC_RELAY2_STATUS),
                    int(IDC_INPUT1_STATUS), int(IDC_INPUT2_STATUS), int(IDC_RELAY1_TOGGLE), int(IDC_RELAY2_TOGGLE),
                    int(IDC_CLOCK), int(IDC_TIMEZONE)})
        SetDlgItemText(nID, QString());
    KillTimer(TIMER_DEVICE_CLOCK);
}

void CRightViewWebRelay::UpdateView(bool bFull)
{
    CRightView::UpdateView(bFull);
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SWebRelayData* pRelay = pDoc ? pDoc->GetWebRelayData(dwID) : nullptr;
    if (!pRelay) {
        TraceLog(4, u"CRightViewWebRelay::UpdateView()  unable to find element at dwID = %#x", dwID);
        return;
    }
    SetDlgItemText(IDC_TITLE, pRelay->strName);
    // inet_ntoa turns the stored address into dotted-decimal text.
    in_addr addr{pRelay->addr.sin_addr.s_addr};
    SetDlgItemText(IDC_ADDRESS, QString::fromLatin1(inet_ntoa(addr)));
    SetDlgItemText(IDC_PORT, QString::number(pRelay->addr.sin_port));
    for (const SPoint& point : kPoints) {
        SetDlgItemText(point.idBox, pRelay->*point.pName);
        // PointView turns the point's state and on/off names and icons into the status text, icon
        // number, greyed flag and button text and state.
        const webrelay::SPointView shown =
            webrelay::PointView(pRelay->status.*point.pState, pRelay->*point.pOnName, pRelay->*point.pOffName,
                                pRelay->*point.pOnIcon, pRelay->*point.pOffIcon);
        SetDlgItemText(point.idStatus, shown.strStatus);
        auto* pPicture = static_cast<CTransparentStatic*>(GetDlgItem(point.idPicture));
        pPicture->SetBitmap(webrelay::RelayIconBitmap(shown.nIcon));
        // DRAW_DISABLED is cleared first and set again only when greyed, so every other draw flag
        // keeps its value.
        const unsigned nFlags = pPicture->GetDrawFlags() & ~CTransparentStatic::DRAW_DISABLED;
        pPicture->SetDrawFlags(shown.bGreyed ? nFlags | CTransparentStatic::DRAW_DISABLED : nFlags);
        pPicture->update();
        if (point.idToggle) {
            SetDlgItemText(point.idToggle, shown.strButton);
            EnableDlgItem(point.idToggle, shown.bButtonEnabled);
        }
    }
    SetDlgItemText(IDC_TIMEZONE, pRelay->Timezone);
    if (bFull)
        GetForm()->update();
}

void CRightViewWebRelay::StartRefresh()
{
    // The second argument is passed through to WMU_REFRESH_RELAY: 1 here, 0 after a toggle reply.
    RequestRefresh(dwID, 1);
    SetTimer(TIMER_DEVICE_CLOCK, 1000);
}

void CRightViewWebRelay::StopRefresh()
{
    KillTimer(TIMER_DEVICE_CLOCK);
}

void CRightViewWebRelay::RequestRefresh(uint32_t dwElement, plat::LPARAM lParam)
{
    // SendMessage runs the relay table's refresh before this returns.
    plat::SendMessage(FrameHost().GetTableWindow(CFrameHost::Table::Relay), WMU_REFRESH_RELAY, dwElement, lParam);
}

void CRightViewWebRelay::ToggleRelay(int nRelay)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SWebRelayData* pRelay = pDoc ? pDoc->GetWebRelayData(dwID) : nullptr;
    if (!pRelay) {
        TraceLog(4, u"CRightViewWebRelay::ToggleRelay()  unable to find element at dwID = %#x", dwID);
        return;
    }
    auto pSwitch = std::make_unique<SWebRelaySwitch>();
    pSwitch->nRelay = nRelay;
    // SwitchState derives the requested state from the relay's current stored state, and nonzero
    // becomes true.
    pSwitch->bState = webrelay::SwitchState(nRelay == 1 ? pRelay->status.nRelay1State
                                                        : pRelay->status.nRelay2State) != 0;
    std::unique_ptr<SPovYilValue> pData = std::move(pSwitch);
    // A refused switch leaves its button disabled until a poll finds a known state again.
    CProxy::Get().SendCommand(CMD_WEBRELAY_SET_RELAY, dwID, GetSafeHwnd(), pData);
}

plat::LRESULT CRightViewWebRelay::OnCmdToggleRelay(plat::WPARAM wParam)
{
    std::unique_ptr<SCommandRequest> pRequest = plat::TakePayload<SCommandRequest>(wParam);
    if (!pRequest)
        return 0;
    // The result is not examined: the poll asked for here shows the real
    // state. The reply is for the relay it switched, which may no longer be
    // the one shown: that one's buttons are not this reply's to enable.
    const auto* pSwitch = dynamic_cast<const SWebRelaySwitch*>(pRequest->pData.get());
    // The button is re-enabled only when the reply is for the module still shown, and only for
    // relay 1 or 2.
    if (pSwitch && pRequest->dwID == dwID) {
        if (pSwitch->nRelay == 1)
            EnableDlgItem(IDC_RELAY1_TOGGLE, true);
        else if (pSwitch->nRelay == 2)
            EnableDlgItem(IDC_RELAY2_TOGGLE, true);
    }
    // The poll is requested for the module the reply came from, even when another one is shown
    // now.
    RequestRefresh(pRequest->dwID, 0);
    return 0;
}

void CRightViewWebRelay::OnTimer(plat::UINT_PTR nIDEvent)
{
    // Other timer ids go straight to the base class.
    if (nIDEvent == TIMER_DEVICE_CLOCK) {
        CJovDoc* pDoc = CJovDoc::GetDoc();
        const SWebRelayData* pRelay = pDoc ? pDoc->GetWebRelayData(dwID) : nullptr;
        if (!pRelay) {
            TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewWebRelay::OnTimer", dwID);
        } else if (pRelay->status.nValidMask & kClockKnown) {
            // The clock shown is the module's local time plus the stored clock offset. It is blank
            // until a state reply sets kClockKnown.
            SetDlgItemText(IDC_CLOCK, FormatLocaleDateTime(GetWebRelayLocalTime(pRelay) +
                                                           static_cast<std::int64_t>(pRelay->status.nClockOffset)));
        } else {
            SetDlgItemText(IDC_CLOCK, QString());
        }
    }
    CRightView::OnTimer(nIDEvent);
}

void CRightViewWebRelay::OnBtnClickedEdit()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    SWebRelayData* pRelay = pDoc ? pDoc->GetWebRelayData(dwID) : nullptr;
    if (!pRelay) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewWebRelay::OnBtnClickedEdit", dwID);
        return;
    }
    // The wizard edits a copy, so the stored record changes only when Finish is pressed.
    CWebRelayWizard wizard(this);
    wizard.m_bEdit = 1;
    wizard.m_relay = *pRelay;
    if (wizard.DoModal() != plat::ID_WIZFINISH)
        return;
    // The id is saved before the document is changed and refiled, and every later step uses that
    // saved id.
    const uint32_t dwRelayID = dwID;
    *pRelay = wizard.m_relay;
    pDoc->RefileElement(dwRelayID);   // the edit may have chosen another location
    FrameHost().RefreshAll();
    pDoc->SetModifiedFlag();
    // A changed address or port takes effect with a new connection.
    if (!g_bWorkOffline) {
        // When working offline the connection is left alone. Otherwise it is rebuilt from the
        // record as now stored, found again by id after refiling.
        CElementFactory::DestroyConnection(dwRelayID);
        if (const SWebRelayData* pStored = pDoc->GetWebRelayData(dwRelayID))
            CElementFactory::BuildWebRelayConnection(*pStored);
    }
}
