/*
 * Runs the clock-sync dialog for one device, a KAZ controller or a web relay, looked up by m_dwID
 * in the document. It shows the device time and the reference time, refreshed once a second by a
 * timer, and a status line built from the device's stored clock offset. Yes sends a set-clock
 * command through the proxy. Replies come back as messages dispatched by the message map. A
 * controller read stores a fresh offset, a successful controller write starts another read, and a
 * relay's successful setup zeroes its offset. Under Internet time a correction arrives later and
 * is added to the expected device time, and Yes stays disabled until that correction arrives.
 */
#include "dialogs/CClockSyncDlg.h"

#include <QLabel>
#include <QPushButton>
#include <cstdlib>

#include "comm/CProxy.h"
#include "comm/KazRecords.h"
#include "comm/WebRelayValues.h"
#include "dialogs/DeviceClock.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SControllerData.h"
#include "model/SWebRelayData.h"
#include "model/TimeTexts.h"
#include "platform/CJovSettings.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/MessageMap.h"
#include "platform/SystemInfo.h"
#include "platform/Time.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "res/Bitmaps.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"

using Elements::SControllerKazData;
using Elements::SWebRelayData;

namespace {

// The offset-known bit of the device records' status.
constexpr int32_t kOffsetKnown = 0x10;
// Offsets this small are taken as no offset at all.
constexpr int kNoiseSeconds = 5;

// Doc() can be null, and every caller in this file checks for that before use.
CJovDoc* Doc()
{
    return CJovDoc::GetDoc();
}

// The stored offset of the device, when it is known.
std::optional<int32_t> StoredOffset(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    // The controller record is tried first. The relay record is looked at only when no controller
    // record exists for the id, so a controller whose known bit is clear never falls through to a
    // relay.
    if (const SControllerKazData* pKaz = pDoc ? pDoc->GetControllerKazData(dwID) : nullptr) {
        // Example: nValidMask 0x13 has the bit, so the stored offset is returned; nValidMask 0x03
        // does not, so the result is nullopt.
        if (pKaz->status.nValidMask & kOffsetKnown)
            return pKaz->status.nClockOffset;
    } else if (const SWebRelayData* pRelay = pDoc ? pDoc->GetWebRelayData(dwID) : nullptr) {
        if (pRelay->status.nValidMask & kOffsetKnown)
            return pRelay->status.nClockOffset;
    }
    return std::nullopt;
}

// Uses the same controller-then-relay order as StoredOffset, and returns an empty string when
// neither record exists.
QString ZoneOf(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    if (const SControllerKazData* pKaz = pDoc ? pDoc->GetControllerKazData(dwID) : nullptr)
        return pKaz->strTimeZone;
    if (const SWebRelayData* pRelay = pDoc ? pDoc->GetWebRelayData(dwID) : nullptr)
        return pRelay->Timezone;
    return {};
}

bool DaylightOf(uint32_t dwID)
{
    CJovDoc* pDoc = Doc();
    // The stored flag is nonzero when daylight saving is on. The function gives false when the id
    // has neither record.
    if (const SControllerKazData* pKaz = pDoc ? pDoc->GetControllerKazData(dwID) : nullptr)
        return pKaz->bAdjustForDST != 0;
    if (const SWebRelayData* pRelay = pDoc ? pDoc->GetWebRelayData(dwID) : nullptr)
        return pRelay->AdjustForDST != 0;
    return false;
}

void Warn(QWidget* pParent, const QString& strText, const QString& strCaption = QString())
{
    plat::MessageBox(pParent, strText, strCaption, plat::MB_ICONWARNING);
}

} // namespace

CClockSyncDlg::CClockSyncDlg(QWidget* pParent)
    : CDeviceDialog(IDD, pParent)
{
    // This flag is cleared in the destructor, not in done(), so it stays set for as long as the
    // object lives.
    g_bClockDlgOpen = true;
    // The zones are loaded once. They supply both zone names and, in OnSetClock, the relay's zone
    // bias.
    m_zones.LoadFromRegistry();
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Sync Clock"));
    BuildForm(Column{
        Row{Picture(IDC_IMAGE, IDB_CLOCK_SYNC),
            Column{Label(IDC_STATUS, QString()).Wrap().MinWidth(380),
                   Grid{{Label(IDC_DEVICE_CAPTION, QStringLiteral("Controller time")), Label(IDC_DEVICE_TIME, QString()),
                         Label(IDC_DEVICE_ZONE, QString())},
                        {Label(IDC_REFERENCE_CAPTION, QStringLiteral("PC Clock")), Label(IDC_REFERENCE_TIME, QString()),
                         Label(IDC_REFERENCE_ZONE, QString())}},
                   Label(IDC_TIME_SERVER_NOTE, QString()).Wrap(),
                   Label(IDC_QUESTION, QString()).Wrap()}},
        Row{Stretch(), Button(IDC_YES, QStringLiteral("Yes")).Default(), Button(IDC_NO, QStringLiteral("No"))},
    });
    // Only Yes gets a handler here; No has none of its own.
    Controls().OnClicked(IDC_YES, [this] { OnSetClock(); });
    // The longest status lines take three lines; the dialog does not grow with them.
    QWidget* pStatus = GetDlgItem(IDC_STATUS);
    pStatus->setMinimumHeight(pStatus->fontMetrics().lineSpacing() * 3);
    // The note stays hidden until OnInternetCorrection reports that the time server failed.
    GetDlgItem(IDC_TIME_SERVER_NOTE)->hide();
}

CClockSyncDlg::~CClockSyncDlg()
{
    // done() kills the same timer. Killing it here as well covers a dialog that is destroyed
    // without done().
    KillTimer(TIMER_CLOCK_REFRESH);
    g_bClockDlgOpen = false;
}

// Command replies posted to this window's handle arrive through these entries. CMD_WSU replies are
// only taken and freed.
PLAT_MESSAGE_MAP(CClockSyncDlg, CDeviceDialog,
    plat::On(CMD_RSC, &CClockSyncDlg::OnCmd_RSC),
    plat::On(CMD_WSC, &CClockSyncDlg::OnCmd_WSC),
    plat::On(CMD_WEBRELAY_RTC_SETUP, &CClockSyncDlg::OnRtcSetupReply),
    plat::On(CMD_WSU, &CClockSyncDlg::OnFreeReply),
    plat::On(WMU_INTERNET_CORRECTION, &CClockSyncDlg::OnInternetCorrection))

bool CClockSyncDlg::IsController() const
{
    CJovDoc* pDoc = Doc();
    // Any other element type, a web relay included, counts as not a controller.
    return pDoc && pDoc->GetElementType(m_dwID) == ET_CONTROLLER_KAZ;
}

bool CClockSyncDlg::IsInternetTime() const
{
    // Once the server has failed, this stays false, and caption, zone name, reference time and
    // status arithmetic all switch back to the PC clock together.
    return g_nClockSyncSource == ID_SETUP_CLOCK_SOURCE_NTP && !m_bTimeServerFailed;
}

QString CClockSyncDlg::ReferenceZoneName() const
{
    // Internet time is shown in the device's own zone, so both times read alike.
    return IsInternetTime() ? m_zones.GetZoneName(ZoneOf(m_dwID), DaylightOf(m_dwID)) : m_zones.GetCurrentZoneName();
}

void CClockSyncDlg::ShowReferenceCaption()
{
    SetDlgItemText(IDC_REFERENCE_CAPTION, IsInternetTime() ? QStringLiteral("Internet Time") : QStringLiteral("PC Clock"));
}

QString CClockSyncDlg::DeviceName() const
{
    CJovDoc* pDoc = Doc();
    return pDoc ? pDoc->GetElementName(m_dwID) : QString();
}

bool CClockSyncDlg::OnInitDialog()
{
    CJovDoc* pDoc = Doc();
    // With no device id or no document there is nothing to show, so the dialog is ended without
    // any message.
    if (m_dwID == 0 || !pDoc) {
        EndDialogLater(0);
        return true;
    }
    const Elements::STarget* pTarget = pDoc->GetTarget(m_dwID);
    // A device that is not connected ends the dialog. Automatic runs end silently; interactive
    // runs first say why.
    if (!pTarget || !pTarget->IsEstablished()) {
        if (!m_bAutomatic)
            plat::MessageBox(this, QStringLiteral("Unable to sync clock when device not connected."), QString());
        EndDialogLater(0);
        return true;
    }

    if (IsInternetTime()) {
        QString strConnection;
        const bool bConnected = plat::InternetGetConnectedState(strConnection);
        // Example: a connection without a configured server gives the "not configured" text. No
        // connection at all gives the "no Internet connection" text, whatever the configuration.
        if (!bConnected || !IsInternetTimeConfigured()) {
            if (!m_bAutomatic)
                Warn(this,
                     bConnected ? QStringLiteral("The time server for Internet Time is not configured.")
                                : QStringLiteral("Clock source is set to Internet Time but no Internet connection is "
                                                 "available."),
                     QStringLiteral("Clock Sync Not Available"));
            EndDialogLater(0);
            return true;
        }
        // The query waits for the time server, so it runs off this thread;
        // until it answers the clock is not set.
        m_bCorrectionPending = true;
        RequestInternetTimeCorrection(GetSafeHwnd(), WMU_INTERNET_CORRECTION);
    }

    SetDlgItemText(IDC_DEVICE_ZONE, m_zones.GetZoneName(ZoneOf(m_dwID), DaylightOf(m_dwID)));
    SetDlgItemText(IDC_REFERENCE_ZONE, ReferenceZoneName());

    // Offline, an interactive dialog becomes close-only. It returns before the timer starts, so
    // the time fields stay empty; automatic mode does not check offline.
    if (g_bWorkOffline && !m_bAutomatic) {
        Warn(this, QStringLiteral("Cannot set controller clock when working offline."),
             QStringLiteral("Set Clock Unavailable"));
        SetCloseOnly();
        return true;
    }
    // A device with neither record is only logged and made close-only, in automatic mode too.
    if (!pDoc->GetControllerKazData(m_dwID) && !pDoc->GetWebRelayData(m_dwID)) {
        TraceLog(4, u"CClockSyncDlg::OnInitDialog()  unable to get structure for dwID = %#x", m_dwID);
        SetCloseOnly();
        return true;
    }
    // Automatic runs and relays work from the stored offset, so Yes can be ready at once. An
    // interactive controller is read first: Yes stays off until OnCmd_RSC answers.
    if (m_bAutomatic || !IsController()) {
        UpdateStatusText();
        EnableYes();
    } else {
        SetDlgItemText(IDC_STATUS,
                       plat::Format(u"Please wait while the clock for controller \"%s\" is read ...", DeviceName()));
        EnableDlgItem(IDC_YES, false);
        SetDlgItemText(IDC_DEVICE_TIME, QStringLiteral("(refreshing)"));
        // The answer comes back as CMD_RSC to this window and is handled by OnCmd_RSC.
        CProxy::Get().SendCommand(CMD_RSC, m_dwID, GetSafeHwnd(), std::make_unique<SControllerClock>());
    }
    SetDlgItemText(IDC_DEVICE_CAPTION, IsController() ? QStringLiteral("Controller time") : QStringLiteral("Relay time"));
    ShowReferenceCaption();
    SetDlgItemText(IDC_QUESTION, plat::Format(u"Do you want to update the \"%s\" clock?", DeviceName()));
    RefreshTimes();
    // From here on RefreshTimes runs every CLOCK_REFRESH_MS through OnTimer.
    SetTimer(TIMER_CLOCK_REFRESH, CLOCK_REFRESH_MS);
    return true;
}

void CClockSyncDlg::done(int nResult)
{
    KillTimer(TIMER_CLOCK_REFRESH);
    // Dropping the wait cursor here also covers a close while a set command is still waiting for
    // its reply.
    m_waitCursor.reset();
    CDeviceDialog::done(nResult);
}

void CClockSyncDlg::OnTimer(plat::UINT_PTR nIDEvent)
{
    CDeviceDialog::OnTimer(nIDEvent);
    if (nIDEvent == TIMER_CLOCK_REFRESH)
        RefreshTimes();
}

// The result is 0 when neither record exists. Example: local time 1000 with a correction of 3
// gives 1003 when bAddCorrection is set, and 1000 when it is not.
int64_t CClockSyncDlg::GetDeviceExpectedTime(bool bAddCorrection) const
{
    CJovDoc* pDoc = Doc();
    int64_t t = 0;
    if (const SControllerKazData* pKaz = pDoc ? pDoc->GetControllerKazData(m_dwID) : nullptr)
        t = GetControllerLocalTime(pKaz);
    else if (const SWebRelayData* pRelay = pDoc ? pDoc->GetWebRelayData(m_dwID) : nullptr)
        t = GetWebRelayLocalTime(pRelay);
    return bAddCorrection ? t + m_nCorrection : t;
}

void CClockSyncDlg::RefreshTimes()
{
    // Under Internet time the reference is the device's own local time plus the server correction;
    // otherwise it is the PC's current time.
    const int64_t tReference = IsInternetTime() ? GetDeviceExpectedTime(true) : plat::Now();
    SetDlgItemText(IDC_REFERENCE_TIME, FormatLocaleDateTime(tReference));
    const std::optional<int32_t> offset = StoredOffset(m_dwID);
    // An interactive controller shows its time only after the read answers; until then the field
    // keeps "(refreshing)".
    if (offset && (!IsController() || m_bAutomatic || m_bClockRead))
        SetDlgItemText(IDC_DEVICE_TIME, FormatLocaleDateTime(GetDeviceExpectedTime(false) + *offset));
}

QString CClockSyncDlg::StatusText(bool bController, const QString& strName, int nDifference, const QString& strZone)
{
    // The thresholds are up to 10 seconds for a controller and up to kNoiseSeconds for a relay to
    // count as synchronized, and 300 or more for either to count as significantly different.
    // Example: -1 gives "1 second" and 42 gives "42 seconds"; 8 counts as synchronized for a
    // controller but gives "8 seconds" for a relay.
    const int d = std::abs(nDifference);
    if (d <= (bController ? 10 : kNoiseSeconds))
        return bController
                   ? plat::Format(u"The clock on controller \"%s\" is synchronized with the \"%s\" time zone.", strName,
                                  strZone)
                   : plat::Format(u"The clock on \"%s\" is synchronized with the \"%s\" time zone.", strName, strZone);
    if (d > 299)
        return bController ? plat::Format(u"The clock on controller \"%s\" is significantly different from the \"%s\" "
                                          u"time zone. You should synchronize the clock.",
                                          strName, strZone)
                           : plat::Format(u"The clock on \"%s\" is significantly different from the \"%s\" time zone. "
                                          u"You should synchronize the clock.",
                                          strName, strZone);
    const QString strPlural = d == 1 ? QString() : QStringLiteral("s");
    return bController ? plat::Format(u"The clock on controller \"%s\" is %d second%s different from the \"%s\" time "
                                      u"zone.",
                                      strName, d, strPlural, strZone)
                       : plat::Format(u"The clock on \"%s\" is %d second%s different from the \"%s\" time zone.",
                                      strName, d, strPlural, strZone);
}

void CClockSyncDlg::UpdateStatusText()
{
    const std::optional<int32_t> offset = StoredOffset(m_dwID);
    // Without a known offset the status line is left as it was.
    if (!offset)
        return;
    // The offset is measured against the PC clock; against Internet time the
    // PC's own error comes off it.
    const int nDifference = IsInternetTime() ? *offset - m_nCorrection : *offset;
    // Example: a stored offset of 12 with a correction of 5 gives 7. A controller reads as
    // synchronized; a relay reads as 7 seconds different.
    SetDlgItemText(IDC_STATUS, StatusText(IsController(), DeviceName(), nDifference, ZoneOf(m_dwID)));
}

void CClockSyncDlg::EnableYes()
{
    // Once the dialog is close-only, Yes is never enabled again.
    if (m_bCloseOnly)
        return;
    // Yes waits for the Internet correction, and for an interactive controller also for its clock
    // read.
    const bool bReady = !m_bCorrectionPending && (!IsController() || m_bAutomatic || m_bClockRead);
    EnableDlgItem(IDC_YES, bReady);
}

void CClockSyncDlg::SetCloseOnly()
{
    m_bCloseOnly = true;
    QWidget* pYes = GetDlgItem(IDC_YES);
    // Focus is moved off Yes before it is hidden.
    if (pYes->hasFocus())
        focusNextChild();
    pYes->hide();
    GetDlgItem(IDC_QUESTION)->hide();
    SetDlgItemText(IDC_NO, QStringLiteral("Close"));
    EnableDlgItem(IDC_NO, true);
    // No becomes the default button, so Enter closes the dialog.
    static_cast<QPushButton*>(GetDlgItem(IDC_NO))->setDefault(true);
}

plat::LRESULT CClockSyncDlg::OnInternetCorrection(plat::WPARAM wParam, plat::LPARAM lParam)
{
    // The pending flag is cleared on both outcomes, so Yes can be enabled whether the query worked
    // or not.
    m_bCorrectionPending = false;
    if (wParam) {
        // The correction is used as seconds in the time sums of GetDeviceExpectedTime and
        // OnSetClock.
        m_nCorrection = static_cast<int32_t>(lParam);
    } else {
        // The correction stays 0, so the PC clock is what the device is
        // measured against and set to; the user is told before saying Yes.
        m_bTimeServerFailed = true;
        TraceLog(3, u"%S()  the time server could not be used; the PC clock is the reference",
                 "CClockSyncDlg::OnInternetCorrection");
        SetDlgItemText(IDC_TIME_SERVER_NOTE,
                       QStringLiteral("The time server could not be used, so the PC clock is the reference."));
        GetDlgItem(IDC_TIME_SERVER_NOTE)->show();
        // IsInternetTime() is now false, so the zone name and caption are shown again for the PC
        // clock.
        SetDlgItemText(IDC_REFERENCE_ZONE, ReferenceZoneName());
        ShowReferenceCaption();
    }
    // Status, times and Yes are recomputed in turn, so they all use the new correction or the
    // fallback.
    UpdateStatusText();
    RefreshTimes();
    EnableYes();
    return 0;
}

plat::LRESULT CClockSyncDlg::OnCmd_RSC(plat::WPARAM wParam)
{
    // TakeReply hands back the request with its reply data. It is owned here and freed on return.
    const std::unique_ptr<SCommandRequest> pRequest = TakeReply(wParam);
    CJovDoc* pDoc = Doc();
    SControllerKazData* pKaz = pRequest && pDoc ? pDoc->GetControllerKazData(pRequest->dwID) : nullptr;
    // A reply for an id with no controller record is dropped without any change to the dialog.
    if (!pKaz)
        return 0;
    const auto* pClock = dynamic_cast<const SControllerClock*>(pRequest->pData.get());
    // A failed or malformed read leaves nothing to set from, so the dialog turns close-only with
    // "(unavailable)".
    if (pRequest->nResult != CMD_RESULT_DONE || !pClock) {
        SetCloseOnly();
        SetDlgItemText(IDC_STATUS,
                       plat::Format(u"The clock on controller \"%s\" could not be accessed.", pKaz->strName));
        SetDlgItemText(IDC_DEVICE_TIME, QStringLiteral("(unavailable)"));
        TraceLog(3, u"CClockSyncDlg::OnCmd_RSC()  time for dwID = %#x unavailable; nResult = %d", pRequest->dwID,
                 pRequest->nResult);
        return 0;
    }
    m_bClockRead = 1;
    TraceLog(1, u"%S()  controller at %#x reported time as %s", "CClockSyncDlg::OnCmd_RSC", pRequest->dwID,
             FormatTime(pClock->tTime));
    // The offset is the reported time minus the expected local time. Example: reported 1005
    // against expected 1000 gives 5, which is kept; a difference of 4 is under kNoiseSeconds and
    // becomes 0.
    int32_t nOffset = static_cast<int32_t>(pClock->tTime - GetDeviceExpectedTime(false));
    if (std::abs(nOffset) < kNoiseSeconds)
        nOffset = 0;
    pKaz->status.nClockOffset = nOffset;
    // Setting the known bit makes StoredOffset return this value to RefreshTimes and
    // UpdateStatusText.
    pKaz->status.nValidMask |= kOffsetKnown;
    EnableYes();
    UpdateStatusText();
    RefreshTimes();
    return 0;
}

void CClockSyncDlg::OnSetClock()
{
    CJovDoc* pDoc = Doc();
    if (!pDoc)
        return;
    // The reference choice is read once, so the record and its correction agree.
    const bool bInternet = IsInternetTime();
    std::unique_ptr<SPovYilValue> pRecord;
    int nCommand = 0;
    if (IsController()) {
        if (!pDoc->IsRootEstablished(m_dwID)) {
            plat::AfxMessageBox(QStringLiteral("Cannot set clock unless communication has been previously established."),
                                plat::MB_ICONWARNING);
            return;
        }
        auto pClock = std::make_unique<SControllerClock>();
        // The controller gets its expected local time, with the correction added under Internet
        // time.
        pClock->tTime = GetDeviceExpectedTime(bInternet);
        pRecord = std::move(pClock);
        nCommand = CMD_WSC;
    } else if (const SWebRelayData* pRelay = pDoc->GetWebRelayData(m_dwID)) {
        if (!pRelay->IsEstablished()) {
            plat::AfxMessageBox(QStringLiteral("Cannot set clock unless communication has been previously established."),
                                plat::MB_ICONWARNING);
            return;
        }
        auto pSetup = std::make_unique<SWebRelayClockSetup>();
        // The relay takes its calendar time, so Internet time goes into that.
        plat::SYSTEMTIME stLocal = GetWebRelayLocalSystemTime(pRelay);
        // Example: relay local time T with a correction of 4 is sent as T + 4 seconds.
        if (bInternet)
            plat::UtcTimeFromSeconds(plat::SecondsFromUtcTime(stLocal) + m_nCorrection, stLocal);
        pSetup->stLocal = stLocal;
        TIME_ZONE_INFORMATION tzi;
        m_zones.FindByName(pRelay->Timezone).ToTimeZoneInformation(tzi);
        // Bias is in minutes, with UTC equal to local time plus Bias. Example: Bias 300 gives a
        // UTC offset of -5 hours; with daylight saving and DaylightBias -60 it becomes -4.
        pSetup->nUtcOffset = -tzi.Bias / 60;
        if (pRelay->AdjustForDST)
            pSetup->nUtcOffset -= tzi.DaylightBias / 60;
        pRecord = std::move(pSetup);
        nCommand = CMD_WEBRELAY_RTC_SETUP;
    } else {
        // With no record of either kind nothing is sent, and the dialog stays as it was.
        return;
    }
    // A refused set leaves the dialog as it was, so it can be tried again or closed.
    if (CProxy::Get().SendCommand(nCommand, m_dwID, GetSafeHwnd(), pRecord) == 0)
        return;
    // A controller with children also gets a CMD_WSU with its flag set; its reply is only freed,
    // by OnFreeReply.
    if (nCommand == CMD_WSC && pDoc->HasChildren(m_dwID)) {
        auto pUpdate = std::make_unique<SKazFlag>();
        pUpdate->bFlag = 1;
        CProxy::Get().SendCommand(CMD_WSU, m_dwID, GetSafeHwnd(), std::move(pUpdate));
    }
    // Both buttons stay off and the wait cursor stays up until a reply handler resets the cursor
    // and turns the dialog close-only.
    m_waitCursor.emplace();
    EnableDlgItem(IDC_YES, false);
    EnableDlgItem(IDC_NO, false);
}

plat::LRESULT CClockSyncDlg::OnCmd_WSC(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = TakeReply(wParam);
    if (!pRequest)
        return 0;
    // Only a successful write starts a new read, with the scheduler-restart flag set. A failed
    // write shows no message here, and either way the dialog becomes close-only.
    if (pRequest->nResult == CMD_RESULT_DONE) {
        // The new offset shows when this read answers.
        auto pClock = std::make_unique<SControllerClock>();
        pClock->bRestartScheduler = 1;
        CProxy::Get().SendCommand(CMD_RSC, pRequest->dwID, GetSafeHwnd(), std::move(pClock));
    }
    m_waitCursor.reset();
    SetCloseOnly();
    return 0;
}

plat::LRESULT CClockSyncDlg::OnRtcSetupReply(plat::WPARAM wParam)
{
    const std::unique_ptr<SCommandRequest> pRequest = TakeReply(wParam);
    if (!pRequest)
        return 0;
    CJovDoc* pDoc = Doc();
    SWebRelayData* pRelay = pDoc ? pDoc->GetWebRelayData(pRequest->dwID) : nullptr;
    // A successful setup sets the relay's offset to 0 without a new read and without touching the
    // known bit; a failure warns and keeps the old offset.
    if (pRequest->nResult == CMD_RESULT_DONE) {
        if (pRelay)
            pRelay->status.nClockOffset = 0;
    } else {
        Warn(this, QStringLiteral("Unable to set clock"));
    }
    // Example: after a success under Internet time with a correction of 3, the status reads 0 - 3,
    // which is 3 seconds off (more than kNoiseSeconds) for a relay.
    UpdateStatusText();
    m_waitCursor.reset();
    SetCloseOnly();
    return 0;
}

plat::LRESULT CClockSyncDlg::OnFreeReply(plat::WPARAM wParam)
{
    // The reply is taken only so that it is freed.
    TakeReply(wParam);
    return 0;
}
