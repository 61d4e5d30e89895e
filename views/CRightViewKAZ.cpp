/*
 * Shows one controller element of the document: its name and picture, network address, child
 * counts, connection settings and status. UpdateView reads the record that dwID names and fills
 * the form, showing or hiding parts according to the model and to whether this controller owns the
 * line. StartRefresh asks the controller table to poll the device and starts a one-second timer.
 * Each timer tick recomputes the device clock text. The Edit button runs the controller wizard on
 * a copy of the record; a finished edit is written back, the element is refiled, the views are
 * refreshed and, when online, the connection is rebuilt.
 */
#include "views/CRightViewKAZ.h"

#include "comm/ControllerMessages.h"
#include "dialogs/CCtrlWizard.h"
#include "dialogs/DeviceClock.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SControllerData.h"
#include "model/TimeTexts.h"
#include "platform/CJovSettings.h"
#include "platform/Format.h"
#include "platform/Time.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "res/Bitmaps.h"
#include "uicore/CFrameHost.h"
#include "uicore/CTransparentStatic.h"
#include "uicore/WindowMessages.h"
#include "views/ViewTimers.h"

#include <QFont>

#include <arpa/inet.h>

using Elements::SControllerKazData;
using V = CRightViewKAZ;
using namespace plat::ui;

namespace {

// Status validity bits of the controller record.
constexpr int32_t kSchedulerKnown = 0x04;
constexpr int32_t kBroadcastKnown = 0x08;
// The clock bit decides whether the timer shows a device time or blanks the field.
constexpr int32_t kClockKnown = 0x10;
constexpr int32_t kNextScheduleKnown = 0x40;

// Network address of the line owner. Only that controller shows communications, relay modules and
// slave controllers.
constexpr uint16_t kLineOwner = 1;

// What "Communications" shows for a connection kind.
struct SCommunication
{
    QString strType;
    QString strTargetLabel;
    QString strPortLabel;
    QString strTarget;
    QString strPort;
};

// Returns false for an unknown connection kind. In that case the caller leaves the Communications
// fields as they were.
bool Communication(const SControllerKazData& kaz, SCommunication& comm)
{
    switch (kaz.wConnectionKind) {
    case CONN_KIND_DUMMY: comm = {QStringLiteral("Not defined"), {}, {}, {}, {}}; return true;
    case CONN_KIND_SERIAL:
        comm = {QStringLiteral("Serial"), {}, QStringLiteral("COMM Port"), {}, QString::number(kaz.nComPort)};
        return true;
    case CONN_KIND_MODEM:
        comm = {QStringLiteral("Modem"), QStringLiteral("Phone Number"), QStringLiteral("COMM Port"), kaz.modem.strPhone,
                QString::number(kaz.nComPort)};
        return true;
    case CONN_KIND_TELNET:
    case CONN_KIND_RAW_TCP: {
        in_addr addr{kaz.addr.sin_addr.s_addr};
        comm = {QStringLiteral("Ethernet"), QStringLiteral("IP Address"), QStringLiteral("TCP Port"),
                QString::fromLatin1(inet_ntoa(addr)), QString::number(kaz.addr.sin_port)};
        return true;
    }
    default: return false;
    }
}

// The next schedule; a time in 1970 is a time of day only.
QString NextScheduleText(std::int64_t tNext)
{
    plat::SYSTEMTIME st;
    // A next schedule that falls in 1970 local time is shown as its hour and minute only, with
    // seconds dropped. Example: a value of a few hours since 1970 lands on 1 January 1970 and is
    // shown as a time of day. If the local conversion fails, the full date-time formatter is used
    // instead.
    if (plat::LocalTimeFromSeconds(tNext, st) && st.wYear == 1970) {
        plat::SYSTEMTIME timeOfDay{};
        timeOfDay.wYear = 1970;
        timeOfDay.wMonth = 1;
        timeOfDay.wDay = 1;
        timeOfDay.wHour = st.wHour;
        timeOfDay.wMinute = st.wMinute;
        double date = 0;
        // A failed date conversion gives an empty field rather than a wrong time.
        return plat::SystemTimeToVariantTime(timeOfDay, date) ? FormatLocaleTime(date) : QString();
    }
    return FormatLocaleDateTime(tNext);
}

int CountChildren(uint32_t dwID, uint32_t dwType)
{
    return FrameHost().CountTreeChildren(dwID, dwType);
}

} // namespace

CRightViewKAZ::CRightViewKAZ(QWidget* pParent) : CRightView(IDD, pParent)
{
    Grid status;
    // Each status row pairs a label with a read-only field at least 220 pixels wide. The status
    // box's second column takes the extra width.
    for (const auto& [pszLabel, nID] : {std::pair{u"Scheduler", int(IDC_SCHEDULER)},
                                        {u"Next Schedule", int(IDC_NEXT_SCHEDULE)},
                                        {u"ODT Broadcast", int(IDC_BROADCAST)},
                                        {u"System Clock", int(IDC_CLOCK)},
                                        {u"Time Zone", int(IDC_TIMEZONE)}})
        status.Row({Label(QString::fromUtf16(pszLabel)), Edit(nID).ReadOnly().MinWidth(220)});
    BuildForm(Column{
        Row{Column{Label(IDC_CAPTION, QStringLiteral("[Controller Name  - Master/Slave]")),
                   Row{Label(IDC_ADDRESS_LABEL, QStringLiteral("Network Address")),
                       Edit(IDC_ADDRESS).ReadOnly().Number().Chars(6), Stretch()},
                   Stretch()}
                .Factor(1),
            Custom(IDC_PICTURE, [](QWidget* pParent) { return new CTransparentStatic(pParent); }).Width(120).Height(90)},
        plat::ui::Box(IDC_STATUS_BOX, QStringLiteral("Current Status"), status.ColumnStretch(1, 1)),
        Row{plat::ui::Box(IDC_OVERVIEW_BOX, QStringLiteral("Overview"),
                Grid{{Label(IDC_STATS_LABEL, QStringLiteral("Thermostats")), Edit(IDC_STATS).ReadOnly().Chars(6)},
                     {Label(IDC_RELAYS_LABEL, QStringLiteral("Relay Modules")), Edit(IDC_RELAYS).ReadOnly().Chars(6)},
                     {Label(IDC_SLAVES_LABEL, QStringLiteral("Slave Controllers")), Edit(IDC_SLAVES).ReadOnly().Chars(6)},
                     {Stretch(), Empty()}})
                .Factor(1),
            plat::ui::Box(IDC_COMM_BOX, QStringLiteral("Communications"),
                Grid{{Label(IDC_TYPE_LABEL, QStringLiteral("Type")), Edit(IDC_TYPE).ReadOnly()},
                     {Label(IDC_TARGET_LABEL, QStringLiteral("[Addr/Phone]")), Edit(IDC_TARGET).ReadOnly()},
                     {Label(IDC_PORT_LABEL, QStringLiteral("[TCP/serial port]")), Edit(IDC_PORT).ReadOnly()},
                     {Stretch(), Empty()}}
                    .ColumnStretch(1, 1))
                .Factor(2)},
        Row{Stretch(), Button(IDC_EDIT, QStringLiteral("Edit"))},
        Stretch(),
    });
    // The caption gets a larger font so the name stands out above the form.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(16);
    GetDlgItem(IDC_CAPTION)->setFont(font);
    Controls().OnClicked(IDC_EDIT, [this] { OnBtnClickedEdit(); });
}

void CRightViewKAZ::ShowControls(std::initializer_list<int> ids, bool bShow)
{
    // Every id passed in must name a control on this form; GetDlgItem is not checked for null.
    for (int nID : ids)
        GetDlgItem(nID)->setVisible(bShow);
}

void CRightViewKAZ::ClearView()
{
    // The clock timer is stopped with the texts, so a cleared view stops ticking. Status fields
    // other than the clock and time zone keep their text.
    for (int nID : {int(IDC_CAPTION), int(IDC_ADDRESS), int(IDC_STATS), int(IDC_RELAYS), int(IDC_SLAVES),
                    int(IDC_TYPE), int(IDC_TARGET), int(IDC_PORT), int(IDC_CLOCK), int(IDC_TIMEZONE)})
        SetDlgItemText(nID, QString());
    KillTimer(TIMER_DEVICE_CLOCK);
}

void CRightViewKAZ::UpdateView(bool bFull)
{
    CRightView::UpdateView(bFull);
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SControllerKazData* pKaz = pDoc ? pDoc->GetControllerKazData(dwID) : nullptr;
    if (!pKaz) {
        TraceLog(4, u"CRightViewKAZ::UpdateView()  unable to find element at dwID = %#x", dwID);
        return;
    }
    // Whether this controller is the line owner decides the caption suffix and the visibility of
    // the relays, slaves and Communications parts.
    const bool bOwner = pKaz->wNetworkAddress == kLineOwner;
    SetDlgItemInt(IDC_ADDRESS, pKaz->wNetworkAddress);
    SetDlgItemInt(IDC_STATS, CountChildren(dwID, ET_THERMOSTAT));

    auto* pPicture = static_cast<CTransparentStatic*>(GetDlgItem(IDC_PICTURE));
    // Model 2 shows a Master or Slave caption, the address, and, for the owner, the relay and
    // slave counts. Models 16 and 32 hide all of these. Any other model leaves the caption,
    // picture and visibility as they were.
    switch (pKaz->nModel) {
    case 2:
        SetDlgItemText(IDC_CAPTION, plat::Format(u"%s - %s", pKaz->strName,
                                                 bOwner ? QStringLiteral("Master") : QStringLiteral("Slave")));
        pPicture->SetBitmap(IDB_CONTROLLER_KAZ2);
        ShowControls({IDC_ADDRESS_LABEL, IDC_ADDRESS, IDC_RELAYS_LABEL, IDC_SLAVES_LABEL}, true);
        // Only the line owner carries relay modules and slaves below it.
        ShowControls({IDC_RELAYS, IDC_SLAVES}, bOwner);
        if (bOwner) {
            SetDlgItemInt(IDC_RELAYS, CountChildren(dwID, ET_CONTROLLER_RELAY));
            SetDlgItemInt(IDC_SLAVES, CountChildren(dwID, ET_CONTROLLER_KAZ));
        }
        break;
    case 16:
    case 32:
        SetDlgItemText(IDC_CAPTION, pKaz->strName);
        pPicture->SetBitmap(pKaz->nModel == 16 ? IDB_CONTROLLER_KAZ16 : IDB_CONTROLLER_KAZ32);
        ShowControls({IDC_ADDRESS_LABEL, IDC_ADDRESS, IDC_RELAYS_LABEL, IDC_SLAVES_LABEL, IDC_RELAYS, IDC_SLAVES},
                     false);
        break;
    default: break;
    }
    // The picture is repainted explicitly after a possible bitmap change.
    pPicture->update();

    const std::initializer_list<int> comm = {IDC_COMM_BOX, IDC_TYPE_LABEL, IDC_TYPE,     IDC_TARGET_LABEL,
                                             IDC_TARGET,   IDC_PORT_LABEL, IDC_PORT};
    // Only the line owner shows how it is connected; for others the whole box is hidden.
    if (bOwner) {
        ShowControls(comm, true);
        SCommunication shown;
        if (Communication(*pKaz, shown)) {
            SetDlgItemText(IDC_TYPE, shown.strType);
            SetDlgItemText(IDC_TARGET_LABEL, shown.strTargetLabel);
            SetDlgItemText(IDC_PORT_LABEL, shown.strPortLabel);
            SetDlgItemText(IDC_TARGET, shown.strTarget);
            SetDlgItemText(IDC_PORT, shown.strPort);
        }
    } else {
        ShowControls(comm, false);
    }

    const Elements::SControllerStatus& status = pKaz->status;
    // Each status field stays blank until its validity bit is set. Example: with bit 0x08 set and
    // nOutdoorBroadcast 5, the broadcast field reads "On  (5)"; with the value 0 it reads "Off".
    SetDlgItemText(IDC_SCHEDULER, !(status.nValidMask & kSchedulerKnown) ? QString()
                                  : status.bSchedulerRunning            ? QStringLiteral("On")
                                                                        : QStringLiteral("Off"));
    SetDlgItemText(IDC_NEXT_SCHEDULE,
                   status.nValidMask & kNextScheduleKnown ? NextScheduleText(status.tNextSchedule) : QString());
    SetDlgItemText(IDC_BROADCAST, !(status.nValidMask & kBroadcastKnown) ? QString()
                                  : status.nOutdoorBroadcast != 0
                                      ? plat::Format(u"On  (%d)", status.nOutdoorBroadcast)
                                      : QStringLiteral("Off"));
    // The clock field is not set here; OnTimer fills it each second.
    SetDlgItemText(IDC_TIMEZONE, pKaz->strTimeZone);
    GetForm()->update();
}

void CRightViewKAZ::StartRefresh()
{
    // The controller table window receives the refresh request with this element's id, so a device
    // poll starts as soon as the view is shown.
    plat::SendMessage(FrameHost().GetTableWindow(CFrameHost::Table::Controller), WMU_REFRESH_CONTROLLER, dwID, 1);
    // A one-second timer keeps the clock field running between polls.
    SetTimer(TIMER_DEVICE_CLOCK, 1000);
}

void CRightViewKAZ::StopRefresh()
{
    KillTimer(TIMER_DEVICE_CLOCK);
}

void CRightViewKAZ::OnTimer(plat::UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_DEVICE_CLOCK) {
        CJovDoc* pDoc = CJovDoc::GetDoc();
        const SControllerKazData* pKaz = pDoc ? pDoc->GetControllerKazData(dwID) : nullptr;
        if (!pKaz) {
            TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewKAZ::OnTimer", dwID);
        } else if (pKaz->status.nValidMask & kClockKnown) {
            // Recomputed from the PC's clock each second, so it runs between polls.
            SetDlgItemText(IDC_CLOCK, FormatLocaleDateTime(GetControllerLocalTime(pKaz) +
                                                           static_cast<std::int64_t>(pKaz->status.nClockOffset)));
        } else {
            SetDlgItemText(IDC_CLOCK, QString());
        }
    }
    // Other timers are passed to the base class.
    CRightView::OnTimer(nIDEvent);
}

void CRightViewKAZ::OnBtnClickedEdit()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    SControllerKazData* pKaz = pDoc ? pDoc->GetControllerKazData(dwID) : nullptr;
    if (!pKaz) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewKAZ::OnBtnClickedEdit", dwID);
        return;
    }
    // The wizard edits a copy. The stored record changes only when the user finishes, so
    // cancelling leaves it untouched.
    CCtrlWizard wizard(FrameHost().GetWindow());
    wizard.m_bEdit = 1;
    wizard.m_kaz = *pKaz;
    if (wizard.DoModal() != plat::ID_WIZFINISH)
        return;
    // The id is held locally, and the record is looked up again after the refile and refresh
    // rather than reusing pKaz.
    const uint32_t dwKazID = dwID;
    *pKaz = wizard.m_kaz;
    pDoc->RefileElement(dwKazID);   // the edit may have chosen another line owner
    UpdateStructures();
    FrameHost().RefreshAll();
    // A changed line takes effect with a new connection.
    const SControllerKazData* pStored = pDoc->GetControllerKazData(dwKazID);
    // Working offline skips the connection rebuild. Only a line owner gets a connection, and the
    // old one is destroyed before the new one is built.
    if (!g_bWorkOffline && pStored && pStored->wNetworkAddress == kLineOwner) {
        CElementFactory::DestroyConnection(dwKazID);
        CElementFactory::BuildControllerConnection(*pStored);
    }
}
