/*
 * Implements the Set Clocks task on top of CTasksPovYilFrame; it addresses each thermostat's
 * date-time page and needs no temperature scale. Four boxes each have their own Apply button: time
 * zone, daylight saving, NTP server and a hand-set clock. Each Apply writes one tracked command
 * per target and then calls EndPress, so the frame reports the replies. The NTP and manual radios
 * choose which of the last two boxes is live. Update handlers enable controls from that choice and
 * disable the Apply buttons while replies are pending.
 */
#include "dialogs/CTasksPovYilSetClocks.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "comm/PovYilCommand.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/PovYilClockRules.h"
#include "model/DeviceText.h"
#include "model/ElementTypes.h"
#include "platform/CmdUI.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"

using namespace plat::ui;
using D = CTasksPovYilSetClocks;
namespace clockrules = povyilclock;

namespace {

// Aggregate initialisation, so the order must follow the fields of SDateTimeIds. This clock
// includes seconds.
const CTasksPovYilFrame::SDateTimeIds kClock{D::IDC_MONTH, D::IDC_DAY,       D::IDC_DAY_SPIN,   D::IDC_YEAR,
                                             D::IDC_YEAR_SPIN, D::IDC_HOUR,  D::IDC_HOUR_SPIN, D::IDC_MINUTE,
                                             D::IDC_MINUTE_SPIN, D::IDC_SECOND, D::IDC_SECOND_SPIN, D::IDC_AM,
                                             D::IDC_PM,       D::IDC_24};

} // namespace

CTasksPovYilSetClocks::CTasksPovYilSetClocks(IPovYilTable& table, QWidget* pParent)
    : CTasksPovYilFrame(IDD, ET_POVYIL_DATE_TIME, false, table, pParent)
{
    setWindowTitle(QStringLiteral("Set Clocks"));
    const Node zone = plat::ui::Box(IDC_ZONE_AREA, QStringLiteral("Time Zone"),
                          Row{Combo(IDC_ZONE).Items(clockrules::TimeZones()).Factor(1),
                              Button(IDC_ZONE_APPLY, QStringLiteral("Apply"))});
    const Node daylight =
        plat::ui::Box(IDC_DST_AREA, QStringLiteral("Daylight Saving Time"),
            Row{Check(IDC_DST, QStringLiteral("Automatically Adjust For Daylight Saving Time")), Stretch(),
                Button(IDC_DST_APPLY, QStringLiteral("Apply"))});
    const Node ntp = plat::ui::Box(IDC_NTP_AREA, QString(),
                         Column{Radio(IDC_MODE_NTP, QStringLiteral("Synchronize Clock Automatically using NTP (Network "
                                                                   "Time Protocol).  This option requires an Internet "
                                                                   "Connection."))
                                    .Wrap(),
                                Row{Combo(IDC_SERVER).Items(clockrules::TimeServers()), Edit(IDC_OTHER_SERVER).Chars(24),
                                    Stretch(), Button(IDC_NTP_APPLY, QStringLiteral("Apply"))}});
    const Node manual = plat::ui::Box(IDC_MANUAL_AREA, QString(),
                            Column{Radio(IDC_MODE_MANUAL, QStringLiteral("Set Clock Manually")),
                                   Row{DateTimeFields(kClock, QStringLiteral("MON"), QStringLiteral("DAY"),
                                                      QStringLiteral("YR")),
                                       Stretch(), Button(IDC_MANUAL_APPLY, QStringLiteral("Apply"))}});
    BuildForm(Column{TitleNodes(QStringLiteral("Thermostat Clock Settings")), zone, daylight, ntp, manual,
                     Row{Stretch(), Button(plat::IDCANCEL, QStringLiteral("Close"))}});
    // The two mode buttons are one group, though the NTP area's controls are
    // built between them.
    auto* pNtpMode = qobject_cast<QAbstractButton*>(GetDlgItem(IDC_MODE_NTP));
    auto* pManualMode = qobject_cast<QAbstractButton*>(GetDlgItem(IDC_MODE_MANUAL));
    // Moves the manual radio only when both radios are in groups and those groups differ.
    if (pManualMode->group() && pNtpMode->group() && pManualMode->group() != pNtpMode->group()) {
        pManualMode->group()->removeButton(pManualMode);
        pNtpMode->group()->addButton(pManualMode);
    }
    // Only these two boxes get the fixed style; the NTP and manual boxes are coloured by
    // OnModeChanged.
    for (int nID : {IDC_ZONE_AREA, IDC_DST_AREA})
        StyleArea(GetDlgItem(nID));
    // A minute step of 1 lets the clock be set to any minute.
    InitDateTime(kClock, 1);

    const auto manualIds = DateTimeControlIds(kClock);
    Controls()
        .OnClicked(IDC_ZONE_APPLY, [this] { OnApplyTimeZone(); })
        .OnClicked(IDC_DST_APPLY, [this] { OnApplyDaylightSaving(); })
        .OnClicked(IDC_NTP_APPLY, [this] { OnApplyTimeServer(); })
        .OnClicked(IDC_MANUAL_APPLY, [this] { OnApplyClock(); })
        .OnClicked({IDC_MODE_NTP, IDC_MODE_MANUAL}, [this] { OnModeChanged(); })
        .OnUpdateUI({IDC_ZONE_APPLY, IDC_DST_APPLY}, [this](plat::CCmdUI& ui) { ui.Enable(!IsPending()); })
        .OnUpdateUI(IDC_SERVER, [this](plat::CCmdUI& ui) { ui.Enable(IsNtpMode()); })
        .OnUpdateUI(IDC_OTHER_SERVER,
                    [this](plat::CCmdUI& ui) {
                        // The server edit is usable only in NTP mode with the "other" entry
                        // chosen, compared without regard to case.
                        ui.Enable(IsNtpMode()
                                  && GetDlgItemText(IDC_SERVER).compare(clockrules::kOtherServer, Qt::CaseInsensitive) == 0);
                    })
        .OnUpdateUI(IDC_NTP_APPLY, [this](plat::CCmdUI& ui) { ui.Enable(IsNtpMode() && !IsPending()); })
        .OnUpdateUI(IdSet(manualIds), [this](plat::CCmdUI& ui) { ui.Enable(!IsNtpMode()); })
        .OnUpdateUI(IDC_MANUAL_APPLY, [this](plat::CCmdUI& ui) { ui.Enable(!IsNtpMode() && !IsPending()); });
}

bool CTasksPovYilSetClocks::OnInitDialog()
{
    // The base call fills the title and the thermostat count line.
    CTasksPovYilFrame::OnInitDialog();
    // Zone index 6 and the first server start selected.
    plat::SetCurSel(GetDlgItem(IDC_ZONE), 6);
    plat::SetCurSel(GetDlgItem(IDC_SERVER), 0);
    CheckRadioButton(IDC_MODE_NTP, IDC_MODE_MANUAL, IDC_MODE_NTP);
    plat::SYSTEMTIME now;
    plat::GetLocalTime(now);
    ShowDateTime(kClock, now);
    CheckDlgButton(IDC_DST, plat::BST_CHECKED);
    // Applies the area colours and enable states for the NTP default.
    OnModeChanged();
    return true;
}

bool CTasksPovYilSetClocks::IsNtpMode() const
{
    return IsDlgButtonChecked(IDC_MODE_NTP) == plat::BST_CHECKED;
}

void CTasksPovYilSetClocks::OnModeChanged()
{
    StyleModeArea(GetDlgItem(IDC_NTP_AREA), IsNtpMode());
    StyleModeArea(GetDlgItem(IDC_MANUAL_AREA), !IsNtpMode());
    // Updates the enabled controls at once instead of waiting for the next idle update.
    UpdateDialogControls();
}

void CTasksPovYilSetClocks::OnApplyTimeZone()
{
    const QString strZone = clockrules::ZoneToSend(GetDlgItemText(IDC_ZONE));
    // An empty zone sends nothing and shows no message.
    if (strZone.isEmpty())
        return;
    for (const STarget& target : Targets()) {
        // Each target gets its own text object for its write.
        auto pText = std::make_unique<SPovYilText>();
        pText->strText = strZone;
        Track(Agent().Write<CMD_WMTZ>(target.dwAddressed, pText), target);
    }
    EndPress();
}

void CTasksPovYilSetClocks::OnApplyDaylightSaving()
{
    // The check box is sent as 1 or 0.
    const uint8_t bOn = IsDlgButtonChecked(IDC_DST) == plat::BST_CHECKED ? 1 : 0;
    for (const STarget& target : Targets()) {
        auto pFlag = std::make_unique<SPovYilFlag>();
        pFlag->bFlag = bOn;
        Track(Agent().Write<CMD_WMDT>(target.dwAddressed, pFlag), target);
    }
    EndPress();
}

bool CTasksPovYilSetClocks::ChosenServer(QString& strServer)
{
    strServer = GetDlgItemText(IDC_SERVER);
    // Any listed server is accepted as it stands; only the "other" entry is validated.
    if (strServer.compare(clockrules::kOtherServer, Qt::CaseInsensitive) != 0)
        return true;
    strServer = GetDlgItemText(IDC_OTHER_SERVER).trimmed();
    if (!povyiltasks::IsHostNameOrIPv4(strServer)) {
        plat::AfxMessageBox(QStringLiteral("The time server must be a host name or an IPv4 address."),
                            plat::MB_OK | plat::MB_ICONEXCLAMATION);
        // On failure, focus goes to the edit and strServer holds the typed text.
        GetDlgItem(IDC_OTHER_SERVER)->setFocus();
        return false;
    }
    return true;
}

void CTasksPovYilSetClocks::OnApplyTimeServer()
{
    QString strServer;
    if (!ChosenServer(strServer))
        return;
    for (const STarget& target : Targets()) {
        auto pServer = std::make_unique<SPovYilTimeServer>();
        pServer->strServer = strServer;
        // 1 turns automatic synchronisation on with this server.
        pServer->bEnabled = 1;
        Track(Agent().Write<CMD_WMTS>(target.dwAddressed, pServer), target);
    }
    EndPress();
}

void CTasksPovYilSetClocks::OnApplyClock()
{
    // Both checks before anything is sent: no thermostat is left with its
    // time server off and no clock to follow.
    QString strServer;
    if (!ChosenServer(strServer))
        return;
    const std::optional<double> clockDate = ReadDateTime(kClock);
    if (!clockDate) {
        plat::AfxMessageBox(QStringLiteral("Time is invalid"));
        return;
    }
    for (const STarget& target : Targets()) {
        auto pServer = std::make_unique<SPovYilTimeServer>();
        pServer->strServer = strServer;
        // 0 turns synchronisation off, so the clock sent next is not replaced by the server's
        // time.
        pServer->bEnabled = 0;
        // This write is not tracked: only the clock write's reply counts toward the summary.
        Agent().Write<CMD_WMTS>(target.dwAddressed, pServer);
        auto pClock = std::make_unique<SPovYilDateTime>();
        pClock->dtValue = plat::COleDateTime(*clockDate);
        Track(Agent().Write<CMD_WMCL>(target.dwAddressed, pClock), target);
    }
    EndPress();
}
