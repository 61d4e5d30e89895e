/*
 * Builds and runs the clock page of an IP thermostat. The constructor lays out the page, joins the
 * two mode radios into one group, sets the up-down ranges and wires the buttons to their handlers
 * and enable rules. StartRefresh reads the clock, zone, daylight-saving flag, display mode and
 * time server. OnCommandComplete shows each successful read through its Show method, and answers
 * each write of this page that the thermostat accepted (tracked by m_writes) with a follow-up
 * read. A one-second timer redraws the clock line, and a three-second timer asks for the NTP
 * status until it reads SUCCESS.
 */
#include "ippages/settings/CRightViewPOVYILDateTime.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QFont>
#include <algorithm>

#include "comm/PovYilCommand.h"
#include "ippages/settings/PovYilPageTimers.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/PovYilClockRules.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/SPovYilData.h"
#include "model/SPovYilDateTimeData.h"
#include "platform/CJovSettings.h"
#include "platform/CmdUI.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "platform/UserEdits.h"
#include "uicore/PageHelp.h"

using namespace plat::ui;
using V = CRightViewPOVYILDateTime;
namespace rules = povyilclock;

namespace {

// Frame colour drawn two pixels wide around each of the four white areas in the constructor.
const QColor kFrameGreen(82, 212, 139);
// Shared by the NTP and manual apply handlers, since both write the time server and the display
// mode.
const QString kServerRefused = QStringLiteral("Unable to write module time server.");
const QString kDisplayRefused = QStringLiteral("Unable to write module time display.");

// An area box with its caption, holding a captionless band box that holds the content; the band is
// what SetBandColor recolours.
Node Group(int idArea, const QString& strCaption, int idBand, const Node& content)
{
    return plat::ui::Box(idArea, strCaption, plat::ui::Box(idBand, QString(), content));
}

// A number field with its up-down and the caption under it.
Node DateField(int idEdit, int idSpin, const QString& strCaption, int nChars)
{
    return Column{Row{Edit(idEdit).Number().Chars(nChars), Spin(idSpin).Buddy(idEdit)},
                  Label(strCaption).Align(Qt::AlignHCenter)};
}

// Unchecked cast: callers must pass only IDs that were built as Spin controls.
plat::CSpinButtonCtrl* SpinCtrl(QWidget* pRoot, int nID)
{
    return static_cast<plat::CSpinButtonCtrl*>(plat::GetDlgItem(pRoot, nID));
}

// Enabled only in NTP mode with write access. The other-server edit has its own rule, and the mode
// radios are in no list, so they stay enabled.
const int kNtpControls[] = {V::IDC_NTP_APPLY, V::IDC_TEST, V::IDC_NTP_AMPM, V::IDC_NTP_24, V::IDC_SERVER};
// Enabled only in manual mode with write access; the up-downs are listed so they follow their
// edits.
const int kManualControls[] = {V::IDC_MANUAL_APPLY, V::IDC_AM, V::IDC_PM, V::IDC_24, V::IDC_MONTH,
                               V::IDC_DAY, V::IDC_DAY_SPIN, V::IDC_YEAR, V::IDC_YEAR_SPIN,
                               V::IDC_HOUR, V::IDC_HOUR_SPIN, V::IDC_MINUTE, V::IDC_MINUTE_SPIN,
                               V::IDC_SECOND, V::IDC_SECOND_SPIN};

} // namespace

CRightViewPOVYILDateTime::CRightViewPOVYILDateTime(QWidget* pParent) : CRightViewPOVYIL(IDD, pParent)
{
    // Month names in calendar order, so list index 0 is January; this order is what the wMonth - 1
    // and GetCurSel + 1 conversions rely on.
    const char16_t* const kMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                       u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    QStringList monthNames;
    for (const char16_t* psz : kMonths)
        monthNames << QString::fromUtf16(psz);

    const Node clock = Row{Label(IDC_CLOCK_CAPTION, QStringLiteral("Set Thermostat Clock")), Spacing(20),
                           Label(IDC_CLOCK, QString()).Factor(1)};
    const Node zone = Group(IDC_ZONE_AREA, QStringLiteral("Time Zone"), IDC_ZONE_BAND,
                            Row{Combo(IDC_ZONE).Items(rules::TimeZones()).Factor(1),
                                Button(IDC_ZONE_APPLY, QStringLiteral("Apply"))});
    const Node daylight = Group(IDC_DST_AREA, QStringLiteral("Daylight Saving Time"), IDC_DST_BAND,
                                Row{Check(IDC_DST, QStringLiteral("Automatically Adjust For Daylight Saving Time")),
                                    Stretch(), Button(IDC_DST_APPLY, QStringLiteral("Apply"))});
    const Node ntp = Column{
        Radio(IDC_MODE_NTP, QStringLiteral("Synchronize Clock Automatically using NTP (Network Time Protocol).  "
                                           "This option requires an Internet Connection."))
            .Wrap(),
        Group(IDC_NTP_AREA, QStringLiteral("NTP Server"), IDC_NTP_BAND,
              Grid{{Combo(IDC_SERVER).Items(rules::TimeServers()), Edit(IDC_OTHER_SERVER).Chars(24),
                    Button(IDC_NTP_APPLY, QStringLiteral("Apply")), Button(IDC_TEST, QStringLiteral("Test"))},
                   {Label(IDC_NTP_STATUS, QString()).Span(2),
                    Row{Radio(IDC_NTP_AMPM, QStringLiteral("AM/PM")).Group(), Radio(IDC_NTP_24, QStringLiteral("24 Hr"))}.Span(2)}}
                  .ColumnStretch(1, 1))};
    const Node manual = Column{
        Radio(IDC_MODE_MANUAL, QStringLiteral("Set Clock Manually")),
        Group(IDC_MANUAL_AREA, QString(), IDC_MANUAL_BAND,
              Row{Label(QStringLiteral("Date\nTime")), Spacing(8), Column{Combo(IDC_MONTH).Items(monthNames), Label(QStringLiteral("MON")).Align(Qt::AlignHCenter)},
                  DateField(IDC_DAY, IDC_DAY_SPIN, QStringLiteral("DAY"), 3),
                  DateField(IDC_YEAR, IDC_YEAR_SPIN, QStringLiteral("YR"), 5), Spacing(16),
                  DateField(IDC_HOUR, IDC_HOUR_SPIN, QStringLiteral("HR"), 3),
                  DateField(IDC_MINUTE, IDC_MINUTE_SPIN, QStringLiteral("MIN"), 3),
                  DateField(IDC_SECOND, IDC_SECOND_SPIN, QStringLiteral("SEC"), 3), Spacing(16),
                  Column{Radio(IDC_AM, QStringLiteral("AM")).Group(), Radio(IDC_PM, QStringLiteral("PM")),
                         Radio(IDC_24, QStringLiteral("24 Hr"))},
                  Stretch(), Button(IDC_MANUAL_APPLY, QStringLiteral("Apply"))})};
    // The layout must exist before any GetDlgItem call below, because every control is looked up
    // by its ID.
    BuildPage(Column{clock, zone, daylight, ntp, manual});
    // The two mode buttons are one group, though the NTP band's own buttons
    // are built between them.
    auto* pNtpMode = qobject_cast<QAbstractButton*>(GetDlgItem(IDC_MODE_NTP));
    auto* pManualMode = qobject_cast<QAbstractButton*>(GetDlgItem(IDC_MODE_MANUAL));
    pManualMode->group()->removeButton(pManualMode);
    pNtpMode->group()->addButton(pManualMode);

    // The month list carries the month's number.
    auto* pMonth = qobject_cast<QComboBox*>(GetDlgItem(IDC_MONTH));
    // Item data runs from 1 for January to 12 for December.
    for (int i = 0; i < pMonth->count(); ++i)
        pMonth->setItemData(i, i + 1);
    // The day range is 1 to 31 for every month, so a day such as 31 February gets past the up-down
    // and is stopped only by the date check in OnApplyManual.
    SpinCtrl(this, IDC_DAY_SPIN)->SetRange(1, 31);
    SpinCtrl(this, IDC_YEAR_SPIN)->SetRange(2011, 2099);
    // Two-digit form, so 7 minutes shows as 07.
    for (int nID : {IDC_HOUR_SPIN, IDC_MINUTE_SPIN, IDC_SECOND_SPIN})
        SpinCtrl(this, nID)->SetBuddyFormat(QStringLiteral("%02d"));
    SpinCtrl(this, IDC_MINUTE_SPIN)->SetRange(0, 59);
    SpinCtrl(this, IDC_SECOND_SPIN)->SetRange(0, 59);
    // The page starts in 12-hour form, matching the AM and NTP AM/PM radios checked below.
    SetHourRange(true);
    CheckDlgButton(IDC_NTP_AMPM, plat::BST_CHECKED);
    CheckDlgButton(IDC_AM, plat::BST_CHECKED);
    CheckDlgButton(IDC_MODE_NTP, plat::BST_CHECKED);

    for (int nID : {IDC_CLOCK_CAPTION, IDC_CLOCK}) {
        QFont font = GetDlgItem(nID)->font();
        font.setBold(true);
        GetDlgItem(nID)->setFont(font);
        SetLabelColors(nID, PovYilPalette::Title, QColor());
    }
    for (int nID : {IDC_ZONE_AREA, IDC_DST_AREA, IDC_NTP_AREA, IDC_MANUAL_AREA}) {
        SetBandColor(nID, PovYilPalette::White);
        SetBandFrame(nID, kFrameGreen, 2);
    }
    SetBandColor(IDC_ZONE_BAND, PovYilPalette::Group);
    SetBandColor(IDC_DST_BAND, PovYilPalette::Group);
    // Called after the band colours so the NTP band is green and the manual band grey from the
    // start.
    SetMode(true);

    Controls()
        .OnClicked(IDC_ZONE_APPLY, [this] { OnApplyZone(); })
        .OnClicked(IDC_DST_APPLY, [this] { OnApplyDaylight(); })
        .OnClicked(IDC_NTP_APPLY, [this] { OnApplyNtp(); })
        .OnClicked(IDC_TEST, [this] { OnTest(); })
        .OnClicked(IDC_MANUAL_APPLY, [this] { OnApplyManual(); })
        .OnClicked({IDC_MODE_NTP, IDC_MODE_MANUAL}, [this](int nID) { SetMode(nID == IDC_MODE_NTP); })
        .OnClicked({IDC_AM, IDC_PM}, [this] {
            // The hour is clamped before the range shrinks. Switching from 24 Hr with 15 in the
            // edit gives 12, and 0 gives 1; the value is not converted to 3 PM.
            const int nHour = std::clamp(GetDlgItemInt(IDC_HOUR), 1, 12);
            SetHourRange(true);
            SpinCtrl(this, IDC_HOUR_SPIN)->SetPos(nHour);
        })
        .OnClicked(IDC_24, [this] { SetHourRange(false); })
        .OnUpdateUI({IDC_ZONE_APPLY, IDC_DST_APPLY}, [this](plat::CCmdUI& ui) {
            // Without a thermostat the enable state is left as it was.
            if (GetThermostat())
                ui.Enable(CanWrite());
        })
        .OnUpdateUI(IdSet(std::vector<int>(std::begin(kNtpControls), std::end(kNtpControls))),
                    [this](plat::CCmdUI& ui) {
                        if (GetThermostat())
                            ui.Enable(IsNtpMode() && CanWrite());
                    })
        .OnUpdateUI(IDC_OTHER_SERVER,
                    [this](plat::CCmdUI& ui) {
                        // The typed server is editable only in NTP mode and only while the list
                        // shows the rules::kOtherServer entry.
                        if (GetThermostat())
                            ui.Enable(IsNtpMode() && GetDlgItemText(IDC_SERVER) == rules::kOtherServer);
                    })
        .OnUpdateUI(IdSet(std::vector<int>(std::begin(kManualControls), std::end(kManualControls))),
                    [this](plat::CCmdUI& ui) {
                        if (GetThermostat())
                            ui.Enable(!IsNtpMode() && CanWrite());
                    });
}

const SHelpPage* CRightViewPOVYILDateTime::GetHelpPage() const
{
    return &kHelpDateTime;
}

bool CRightViewPOVYILDateTime::IsNtpMode() const
{
    return IsDlgButtonChecked(IDC_MODE_NTP) == plat::BST_CHECKED;
}

// Both branches end in UpdateDialogControls, because every enable rule in the constructor depends
// on IsNtpMode.
void CRightViewPOVYILDateTime::SetMode(bool bNtp)
{
    CheckRadioButton(IDC_MODE_NTP, IDC_MODE_MANUAL, bNtp ? IDC_MODE_NTP : IDC_MODE_MANUAL);
    // The chosen mode's band is green, the other one grey (a refill leaves
    // the mode the user chose).
    bNtp = IsNtpMode();
    SetBandColor(IDC_NTP_BAND, bNtp ? PovYilPalette::Group : PovYilPalette::Grey);
    SetBandColor(IDC_MANUAL_BAND, bNtp ? PovYilPalette::Grey : PovYilPalette::Group);
    UpdateDialogControls();
}

// 1..12 for the AM/PM form, 0..23 for 24-hour.
void CRightViewPOVYILDateTime::SetHourRange(bool bTwelveHour)
{
    if (bTwelveHour)
        SpinCtrl(this, IDC_HOUR_SPIN)->SetRange(1, 12);
    else
        SpinCtrl(this, IDC_HOUR_SPIN)->SetRange(0, 23);
}

// Leaves the page with no selections, empty fields and NTP mode; the AM/PM and 24-hour radios keep
// their state.
void CRightViewPOVYILDateTime::ClearView()
{
    plat::SetCurSel(GetDlgItem(IDC_SERVER), -1);
    plat::SetCurSel(GetDlgItem(IDC_ZONE), -1);
    plat::SetCurSel(GetDlgItem(IDC_MONTH), -1);
    CheckDlgButton(IDC_DST, plat::BST_UNCHECKED);
    for (int nID : {IDC_OTHER_SERVER, IDC_NTP_STATUS, IDC_DAY, IDC_YEAR, IDC_HOUR, IDC_MINUTE, IDC_SECOND})
        SetDlgItemText(nID, QString());
    SetMode(true);
}

// Nothing more is shown when offline or when the document has no date-time record for dwID.
// Passing false means no status read is started and an unreported display mode leaves the radios
// as they are.
void CRightViewPOVYILDateTime::UpdateView(bool bFull)
{
    CRightViewPOVYIL::UpdateView(bFull);
    if (g_bWorkOffline)
        return;
    if (!CJovDoc::GetDoc() || !CJovDoc::GetDoc()->GetPovYilDateTimeData(dwID)) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewPOVYILDateTime::UpdateView", dwID);
        return;
    }
    ShowZone();
    ShowDaylight();
    ShowTimeServer(false);
    ShowDisplayMode(false);
}

// The manual fields are filled from the PC clock at once and again when the display-mode reply
// arrives, so their hour form follows the thermostat. The clock line is drawn now from the record
// and then every second.
void CRightViewPOVYILDateTime::StartRefresh()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent || !IsLoggedIn())
        return;
    pAgent->Read<CMD_RMCL>(dwID);
    pAgent->Read<CMD_RMTZ>(dwID);
    pAgent->Read<CMD_RMDT>(dwID);
    pAgent->Read<CMD_RMTD>(dwID);
    pAgent->Read<CMD_RMTS>(dwID);
    FillManualFromPc();
    ShowClock();
    SetTimer(TIMER_POVYIL_CLOCK, 1000);
}

void CRightViewPOVYILDateTime::StopRefresh()
{
    KillTimer(TIMER_POVYIL_CLOCK);
    KillTimer(TIMER_POVYIL_NTP_STATUS);
}

// The status timer stops itself once the agent is gone or the session has logged out.
void CRightViewPOVYILDateTime::OnTimer(plat::UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_POVYIL_CLOCK) {
        ShowClock();
    } else if (nIDEvent == TIMER_POVYIL_NTP_STATUS) {
        CPovYilAgent* pAgent = GetAgent();
        if (pAgent && IsLoggedIn())
            pAgent->Read<CMD_RMTSS>(dwID);
        else
            KillTimer(TIMER_POVYIL_NTP_STATUS);
    } else {
        CRightViewPOVYIL::OnTimer(nIDEvent);
    }
}

// Only results for this page's non-zero element are handled here. Results for any element, and
// results with no agent or no result record, still go to the base class.
void CRightViewPOVYILDateTime::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    CPovYilAgent* pAgent = GetAgent();
    if (pResult && pAgent && dwElementID == dwID && dwID != 0) {
        const bool bOk = pResult->nResult == 1;
        // Asked for every result of this element, so m_writes can match the result to a write this
        // page sent.
        const bool bMine = m_writes.Answered(*pResult);
        // A write this page sent and the thermostat took: its follow-up read.
        // (A refused one is told as it is answered.)
        auto written = [&](auto readNext) {
            if (bMine && bOk)
                readNext();
        };
        auto readClock = [&] { pAgent->Read<CMD_RMCL>(dwID); };
        switch (pResult->nCmd) {
        // Read replies are shown only when nResult is 1; any other result leaves the controls
        // unchanged.
        case CMD_RMTZ: if (bOk) ShowZone(); break;
        case CMD_RMDT: if (bOk) ShowDaylight(); break;
        case CMD_RMTS: if (bOk) ShowTimeServer(true); break;
        case CMD_RMTSS: if (bOk) ShowSyncStatus(); break;
        case CMD_RMCL: if (bOk) ShowClock(); break;
        case CMD_RMTD:
            if (bOk) {
                ShowDisplayMode(true);
                FillManualFromPc();
            }
            break;
        // An accepted zone, daylight or server write is followed by a clock read, so the clock
        // line shows the module's clock after the change.
        case CMD_WMTZ: written(readClock); break;
        case CMD_WMDT: written(readClock); break;
        case CMD_WMTS: written(readClock); break;
        // The status read lands in ShowSyncStatus, which starts polling unless the status is
        // SUCCESS.
        case CMD_WMTSS: written([&] { pAgent->Read<CMD_RMTSS>(dwID); }); break;
        // After a manual clock write, the server is read back (its enabled flag picks the mode
        // shown) as well as the clock.
        case CMD_WMCL:
            written([&] {
                pAgent->Read<CMD_RMTS>(dwID);
                pAgent->Read<CMD_RMCL>(dwID);
            });
            break;
        default: break;
        }
    }
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}

// rules::FindZone maps the stored zone text to a list index.
void CRightViewPOVYILDateTime::ShowZone()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilDateTimeData* pPage = pDoc ? pDoc->GetPovYilDateTimeData(dwID) : nullptr;
    if (pPage && pPage->pTimeZone)
        plat::SetCurSel(GetDlgItem(IDC_ZONE), rules::FindZone(pPage->pTimeZone->strText));
}

// Only ever checks the box; an unchecked flag leaves it as ClearView or the user left it.
void CRightViewPOVYILDateTime::ShowDaylight()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilDateTimeData* pPage = pDoc ? pDoc->GetPovYilDateTimeData(dwID) : nullptr;
    if (pPage && pPage->pDaylightSaving && pPage->pDaylightSaving->bFlag)
        CheckDlgButton(IDC_DST, plat::BST_CHECKED);
}

// The server is matched to the first list entry that begins with it, ignoring case: "abc" selects
// "ABC server". An empty name skips the search. A name the list does not match keeps the current
// list choice and goes into the typed-server edit.
void CRightViewPOVYILDateTime::ShowTimeServer(bool bReadStatus)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilDateTimeData* pPage = pDoc ? pDoc->GetPovYilDateTimeData(dwID) : nullptr;
    if (!pPage || !pPage->pTimeServer)
        return;
    const SPovYilTimeServer& server = *pPage->pTimeServer;
    auto* pList = qobject_cast<QComboBox*>(GetDlgItem(IDC_SERVER));
    int nFound = -1;
    for (int i = 0; i < pList->count() && nFound < 0 && !server.strServer.isEmpty(); ++i)
        if (pList->itemText(i).startsWith(server.strServer, Qt::CaseInsensitive))
            nFound = i;
    if (nFound >= 0)
        plat::SetCurSel(pList, nFound);
    else
        SetDlgItemText(IDC_OTHER_SERVER, server.strServer);
    // The enabled flag picks the mode: non-zero selects NTP, zero selects manual.
    SetMode(server.bEnabled != 0);
    if (bReadStatus && server.bEnabled)
        if (CPovYilAgent* pAgent = GetAgent())
            pAgent->Read<CMD_RMTSS>(dwID);
}

// Shows the status text with an "NTP Status: " prefix.
void CRightViewPOVYILDateTime::ShowSyncStatus()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilDateTimeData* pPage = pDoc ? pDoc->GetPovYilDateTimeData(dwID) : nullptr;
    if (!pPage || !pPage->pSyncStatus)
        return;
    const QString strStatus = pPage->pSyncStatus->strText;
    SetDlgItemText(IDC_NTP_STATUS, QStringLiteral("NTP Status: ") + strStatus);
    if (strStatus.compare(u"SUCCESS", Qt::CaseInsensitive) != 0) {
        // Asked again until the thermostat has synchronised, while the page
        // is there to show it.
        if (IsShown() && IsLoggedIn())
            SetTimer(TIMER_POVYIL_NTP_STATUS, 3000);
        return;
    }
    // Once synchronised, polling stops and the clock is read to show the synchronised time.
    KillTimer(TIMER_POVYIL_NTP_STATUS);
    if (CPovYilAgent* pAgent = GetAgent())
        pAgent->Read<CMD_RMCL>(dwID);
}

void CRightViewPOVYILDateTime::ShowDisplayMode(bool bRead)
{
    // Any mode the thermostat reports other than AM/PM is the 24-hour one;
    // before it has reported one nothing changes.
    const int nMode = GetTimeDisplayMode();
    // An unreported mode (0) is skipped only for a refresh from the record; a reply carrying 0
    // still selects 24 Hr.
    if (nMode == 0 && !bRead)
        return;
    CheckRadioButton(IDC_NTP_AMPM, IDC_NTP_24, nMode == 1 ? IDC_NTP_AMPM : IDC_NTP_24);
    // The hour keeps to the form the user chose for it.
    if (plat::ui::MayRefill(GetDlgItem(IDC_24)))
        SetHourRange(nMode == 1);
}

// The line is built from the PC's current time, the record's clock offset and its display mode.
void CRightViewPOVYILDateTime::ShowClock()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilDateTimeData* pPage = pDoc ? pDoc->GetPovYilDateTimeData(dwID) : nullptr;
    if (!pPage)
        return;
    SetDlgItemText(IDC_CLOCK, rules::ClockLine(plat::Now(), pPage->nClockOffset, pPage->nTimeDisplay));
}

// Month 3 (March) selects list index 2. rules::HourShown converts the PC hour to the chosen form,
// which also picks the AM, PM or 24 Hr radio. The hour range is set before the position, so the
// position falls inside the new range.
void CRightViewPOVYILDateTime::FillManualFromPc()
{
    plat::SYSTEMTIME now;
    plat::GetLocalTime(now);
    plat::SetCurSel(GetDlgItem(IDC_MONTH), now.wMonth - 1);
    SetDlgItemInt(IDC_DAY, now.wDay);
    SetDlgItemInt(IDC_YEAR, now.wYear);
    const bool bAmPm = IsDlgButtonChecked(IDC_NTP_AMPM) == plat::BST_CHECKED;
    const rules::SShownHour hour = rules::HourShown(now.wHour, bAmPm);
    if (plat::ui::MayRefill(GetDlgItem(IDC_24)))
        SetHourRange(bAmPm);
    SpinCtrl(this, IDC_HOUR_SPIN)->SetPos(hour.nHour);
    SpinCtrl(this, IDC_MINUTE_SPIN)->SetPos(now.wMinute);
    SpinCtrl(this, IDC_SECOND_SPIN)->SetPos(now.wSecond);
    CheckRadioButton(IDC_AM, IDC_24, hour.form == rules::HourForm::Am   ? IDC_AM
                                     : hour.form == rules::HourForm::Pm ? IDC_PM
                                                                        : IDC_24);
}

bool CRightViewPOVYILDateTime::ChosenServer(QString& strServer)
{
    strServer = GetDlgItemText(IDC_SERVER);
    // With no entry chosen the edit holds the thermostat's own server (one
    // the list does not name): that one is kept, not replaced by nothing.
    if (strServer != rules::kOtherServer && plat::GetCurSel(GetDlgItem(IDC_SERVER)) >= 0)
        return true;
    // When the typed text is refused this returns false, and both callers then send nothing.
    if (!AcceptDeviceText(IDC_OTHER_SERVER, true))
        return false;
    strServer = GetDlgItemText(IDC_OTHER_SERVER);
    return true;
}

// rules::ZoneToSend turns the list text into the zone sent; an empty result, such as with no zone
// chosen, sends nothing.
void CRightViewPOVYILDateTime::OnApplyZone()
{
    CPovYilAgent* pAgent = GetAgent();
    const QString strZone = rules::ZoneToSend(GetDlgItemText(IDC_ZONE));
    if (!pAgent || strZone.isEmpty())
        return;
    auto pText = std::make_unique<SPovYilText>();
    pText->strText = strZone;
    // The zone list is registered with the write, along with the message shown if the thermostat
    // refuses it.
    m_writes.Sent(pAgent->Write<CMD_WMTZ>(dwID, pText), GetFormRoot(), {IDC_ZONE},
                  QStringLiteral("Unable to write module time zone."));
}

void CRightViewPOVYILDateTime::OnApplyDaylight()
{
    if (CPovYilAgent* pAgent = GetAgent()) {
        auto pFlag = std::make_unique<SPovYilFlag>();
        pFlag->bFlag = IsDlgButtonChecked(IDC_DST) == plat::BST_CHECKED ? 1 : 0;
        m_writes.Sent(pAgent->Write<CMD_WMDT>(dwID, pFlag), GetFormRoot(), {IDC_DST},
                      QStringLiteral("Unable to write module daylight time."));
    }
}

// Sends three writes in order: the display mode, then the server with NTP enabled, then a sync
// request through OnTest.
void CRightViewPOVYILDateTime::OnApplyNtp()
{
    CPovYilAgent* pAgent = GetAgent();
    QString strServer;
    if (!pAgent || !ChosenServer(strServer))
        return;
    auto pMode = std::make_unique<SPovYilInt>();
    // 1 for AM/PM and 2 for 24-hour, the same values ShowDisplayMode reads back as nMode.
    pMode->nValue = IsDlgButtonChecked(IDC_NTP_AMPM) == plat::BST_CHECKED ? 1 : 2;
    const CPovYilPageWrites::Press press(m_writes);
    m_writes.Sent(pAgent->Write<CMD_WMTD>(dwID, pMode), GetFormRoot(), {IDC_NTP_AMPM}, kDisplayRefused);
    auto pServer = std::make_unique<SPovYilTimeServer>();
    pServer->strServer = strServer;
    pServer->bEnabled = 1;
    m_writes.Sent(pAgent->Write<CMD_WMTS>(dwID, pServer), GetFormRoot(), {IDC_SERVER, IDC_OTHER_SERVER, IDC_MODE_NTP},
                  kServerRefused);
    OnTest();
}

void CRightViewPOVYILDateTime::OnTest()
{
    if (CPovYilAgent* pAgent = GetAgent()) {
        auto pText = std::make_unique<SPovYilText>();
        pText->strText = QStringLiteral("SYNC");
        // Unlike the other writes, this one names no controls, only the message for a refusal.
        m_writes.Sent(pAgent->Write<CMD_WMTSS>(dwID, pText), QStringLiteral("Unable to write module time server sync."));
    }
}

// Sends the server with NTP disabled, then the display mode, then the date and time.
void CRightViewPOVYILDateTime::OnApplyManual()
{
    CPovYilAgent* pAgent = GetAgent();
    QString strServer;
    if (!pAgent || !ChosenServer(strServer))
        return;
    // The date is checked before anything goes out, so a date the thermostat
    // cannot take never leaves it with its time server switched off.
    const rules::HourForm form = IsDlgButtonChecked(IDC_AM) == plat::BST_CHECKED   ? rules::HourForm::Am
                                 : IsDlgButtonChecked(IDC_PM) == plat::BST_CHECKED ? rules::HourForm::Pm
                                                                                   : rules::HourForm::H24;
    // The month is the list index plus one, so with no month chosen, month 0 goes to
    // rules::ClockDate. The hour goes through rules::HourToSend with the chosen AM, PM or 24 Hr
    // form.
    const std::optional<double> clock =
        rules::ClockDate(GetDlgItemInt(IDC_YEAR), plat::GetCurSel(GetDlgItem(IDC_MONTH)) + 1, GetDlgItemInt(IDC_DAY),
                         rules::HourToSend(GetDlgItemInt(IDC_HOUR), form), GetDlgItemInt(IDC_MINUTE),
                         GetDlgItemInt(IDC_SECOND));
    if (!clock) {
        plat::AfxMessageBox(QStringLiteral("Time is invalid"));
        return;
    }
    auto pServer = std::make_unique<SPovYilTimeServer>();
    pServer->strServer = strServer;
    pServer->bEnabled = 0;
    const CPovYilPageWrites::Press press(m_writes);
    m_writes.Sent(pAgent->Write<CMD_WMTS>(dwID, pServer), GetFormRoot(), {IDC_SERVER, IDC_OTHER_SERVER, IDC_MODE_NTP},
                  kServerRefused);
    auto pMode = std::make_unique<SPovYilInt>();
    // 2 when 24 Hr is checked, otherwise 1, matching the values written by OnApplyNtp.
    pMode->nValue = IsDlgButtonChecked(IDC_24) == plat::BST_CHECKED ? 2 : 1;
    m_writes.Sent(pAgent->Write<CMD_WMTD>(dwID, pMode), GetFormRoot(), {IDC_AM}, kDisplayRefused);
    auto pClock = std::make_unique<SPovYilDateTime>();
    // The date checked above is sent as a COleDateTime built from its numeric value.
    pClock->dtValue = plat::COleDateTime(*clock);
    m_writes.Sent(pAgent->Write<CMD_WMCL>(dwID, pClock), GetFormRoot(),
                  {IDC_MONTH, IDC_DAY, IDC_DAY_SPIN, IDC_YEAR, IDC_YEAR_SPIN, IDC_HOUR, IDC_HOUR_SPIN, IDC_MINUTE,
                   IDC_MINUTE_SPIN, IDC_SECOND, IDC_SECOND_SPIN, IDC_AM},
                  QStringLiteral("Unable to write module clock."));
}
