/*
 * Shows counts of controllers, relays and schedules, then downloads either every schedule or only
 * the changed ones. On Go, each target's list is sorted and sent as its own CMD_WTC request, all
 * of them at once. WMU_SCHEDULE_PROGRESS messages step the progress bar and can flag a failure,
 * and CMD_WTC replies are counted against the requests sent to decide the final message. A cancel
 * sets the shared flag of every outstanding request and waits for the remaining replies before it
 * closes.
 */
#include "dialogs/CSendSchedulesDlg.h"

#include <QFont>
#include <QProgressBar>
#include <algorithm>
#include <tuple>

#include "comm/CProxy.h"
#include "comm/ControllerMessages.h"
#include "comm/KazRecords.h"
#include "model/CJovDoc.h"
#include "platform/CJovSettings.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/MessageMap.h"
#include "platform/Time.h"
#include "platform/TraceLog.h"
#include "res/Bitmaps.h"
#include "res/StringIds.h"

namespace {

// The events-per-day code of a run-once schedule's events.
constexpr int32_t kRunOnceEventsPerDay = 8;

// The counts' nouns take a blank where a plural takes its "s".
QString CountEnding(int n)
{
    // 1 gives "1 controller " and 2 gives "2 controllers", so one label reads with or without the
    // "s".
    return n == 1 ? QStringLiteral(" ") : QStringLiteral("s");
}

} // namespace

CSendSchedulesDlg::CSendSchedulesDlg(QWidget* pParent)
    : CDeviceDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Send Schedules"));
    // The progress bar starts hidden; OnGo shows it when the downloads start.
    BuildForm(Column{
        Row{Picture(IDC_PICTURE, IDB_SEND_SCHEDULES), Label(IDC_HEADING, QStringLiteral("Download Schedules")), Stretch()},
        Row{Box(IDC_CONTROLLERS, QString(),
                Column{Label(IDC_STAT_SCHEDULES, QString()), Label(IDC_GLOBAL_SCHEDULES, QString())}),
            Box(IDC_RELAYS, QString(), Column{Label(IDC_RELAY_SCHEDULES, QString()), Stretch()})},
        Row{Radio(IDC_SEND_ALL, QStringLiteral("Send All")).Group(), Radio(IDC_SEND_CHANGED, QStringLiteral("Send Changed")),
            Stretch()},
        Label(IDC_STATUS, QString()).Wrap().MinWidth(360),
        ProgressBar(IDC_PROGRESS).Hidden(),
        Row{Stretch(), Button(IDC_GO, QStringLiteral("Go")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
    Controls().OnClicked(IDC_GO, [this] { OnGo(); });
}

// Replies to the download requests and the per-step progress messages both come back to this
// dialog.
PLAT_MESSAGE_MAP(CSendSchedulesDlg, CDeviceDialog,
    plat::On(CMD_WTC, &CSendSchedulesDlg::OnCmd_WTC),
    plat::On(WMU_SCHEDULE_PROGRESS, &CSendSchedulesDlg::OnScheduleProgress))

bool CSendSchedulesDlg::OnInitDialog()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Working offline and a missing document both end the dialog with the same offline message.
    if (g_bWorkOffline || !pDoc) {
        plat::AfxMessageBox(QStringLiteral("Cannot send schedules when working offline"), plat::MB_ICONEXCLAMATION);
        EndDialogLater(plat::IDCANCEL);
        return true;
    }
    SetDlgItemText(IDC_STATUS, QString());
    int nControllers = 0, nRelays = 0, nWebRelays = 0;
    int nControllerSchedules = 0, nStatSchedules = 0, nRelaySchedules = 0, nOther = 0;
    // The offline counts are kept in members because OnGo warns about them later.
    pDoc->GetScheduleCounts(nControllers, m_nControllersOffline, nRelays, nWebRelays, m_nRelaysOffline,
                            nControllerSchedules, nStatSchedules, nRelaySchedules, nOther);
    // Closes only when every controller is offline and there are no web relays; offline relay
    // modules do not count here. For example, 2 controllers both offline and 0 web relays close
    // the dialog.
    if (m_nControllersOffline == nControllers && nWebRelays == 0) {
        plat::AfxMessageBox(QStringLiteral("There are no connected devices.  Nothing to do."), plat::MB_ICONEXCLAMATION);
        EndDialogLater(plat::IDCANCEL);
        return true;
    }
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPointSize(14);
    GetDlgItem(IDC_HEADING)->setFont(font);

    QString strControllers = plat::Format(u"%d controller%s", nControllers, CountEnding(nControllers));
    if (m_nControllersOffline > 0)
        strControllers += plat::Format(u" (%d offline)", m_nControllersOffline);
    SetDlgItemText(IDC_CONTROLLERS, strControllers);
    SetDlgItemText(IDC_STAT_SCHEDULES, plat::Format(u"%d thermostat schedule%s", nStatSchedules, CountEnding(nStatSchedules)));
    SetDlgItemText(IDC_GLOBAL_SCHEDULES,
                   plat::Format(u"%d global schedule%s", nControllerSchedules, CountEnding(nControllerSchedules)));
    // The relay count adds the web relays to the relay modules.
    const int nAllRelays = nRelays + nWebRelays;
    QString strRelays = plat::Format(u"%d relay%s", nAllRelays, CountEnding(nAllRelays));
    if (m_nRelaysOffline > 0)
        strRelays += plat::Format(u" (%d offline)", m_nRelaysOffline);
    SetDlgItemText(IDC_RELAYS, strRelays);
    SetDlgItemText(IDC_RELAY_SCHEDULES, plat::Format(u"%d schedule%s", nRelaySchedules, CountEnding(nRelaySchedules)));
    CheckRadioButton(IDC_SEND_ALL, IDC_SEND_CHANGED, IDC_SEND_ALL);
    return true;
}

void CSendSchedulesDlg::SortScheduleList(std::vector<ScheduleListItem>& items)
{
    // The key drops the date and keeps only the time of day, so events on different days with the
    // same clock time compare equal up to the run-once flag and the address.
    const auto key = [](const ScheduleListItem& item) {
        plat::SYSTEMTIME st{};
        plat::VariantTimeToSystemTime(item.dtTime.m_dt, st);
        // Run-once events are the dated ones, sent with their date.
        const bool bRunOnce = item.nEventsPerDay == kRunOnceEventsPerDay;
        // false sorts before true, so at 07:00 a recurring event comes before a run-once event.
        return std::make_tuple(st.wHour, st.wMinute, st.wSecond, bRunOnce, item.wAddress);
    };
    // stable_sort keeps items with equal keys in the order they were built.
    std::stable_sort(items.begin(), items.end(),
                     [&](const ScheduleListItem& a, const ScheduleListItem& b) { return key(a) < key(b); });
}

void CSendSchedulesDlg::OnGo()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return;
    const bool bChangedOnly = IsDlgButtonChecked(IDC_SEND_CHANGED) != 0;
    CJovDoc::ScheduleLists lists;
    int nTotal = 0;
    int nSecond = 0;
    // Fills one list per target id and the total number of schedules; bChangedOnly limits the
    // lists to changed schedules.
    pDoc->BuildScheduleLists(lists, bChangedOnly, nTotal, nSecond);

    const int nOffline = m_nControllersOffline + m_nRelaysOffline;
    // Offline devices only trigger a warning; the download still goes ahead to the connected ones.
    if (nOffline > 0)
        plat::AfxMessageBox(plat::Format(u"Warning: %d device%s not connected.\nSchedules will only be sent to connected "
                                         u"devices.",
                                         nOffline, nOffline == 1 ? QString() : QStringLiteral("s")),
                            plat::MB_ICONEXCLAMATION);
    // With nothing to send, the dialog stays open and every control stays enabled.
    if (nTotal == 0) {
        plat::AfxMessageBox(QStringLiteral("There are no changed schedules since the last download.\nNothing to do."),
                            plat::MB_ICONINFORMATION);
        return;
    }

    EnableDlgItem(IDC_SEND_ALL, false);
    EnableDlgItem(IDC_SEND_CHANGED, false);
    m_nReplies = 0;
    m_nSent = 0;
    m_sentTargets.clear();
    m_bFailed = 0;
    m_tStart = plat::Now();
    TakeBusyFlag();
    MoveFocusOff(IDC_GO);
    EnableDlgItem(IDC_GO, false);
    GetDlgItem(IDC_GO)->hide();
    TraceLog(1, u"%S()  going to send %d total schedules to all controllers", "CSendSchedulesDlg::OnBnClickedGo", nTotal);
    QProgressBar* pProgress = GetProgress(IDC_PROGRESS);
    // The range allows two steps per schedule, e.g. 0 to 10 for 5 schedules; StepProgress stops at
    // the maximum if more steps arrive.
    pProgress->setRange(0, 2 * nTotal);
    pProgress->setValue(0);
    pProgress->show();

    for (auto& [dwID, items] : lists) {
        // Id 0 is skipped, so it gets no request and is never counted in m_nSent.
        if (dwID == 0) {
            TraceLog(4, u"%S()  invalid dwID == 0, ignoring", "CSendSchedulesDlg::OnBnClickedGo");
            continue;
        }
        SortScheduleList(items);
        auto pDownload = std::make_unique<SKazScheduleDownload>();
        pDownload->items = std::move(items);
        pDownload->nScale = pDoc->GetTemperatureScale();
        // Copies the cancel flag before the request is moved into SendCommand, so OnCancel can
        // still reach it afterwards.
        std::shared_ptr<std::atomic<bool>> pCancel = pDownload->pCancel;
        // Only a request that SendCommand accepts (nonzero) is expected to reply, so m_nSent,
        // m_sentTargets and m_outstanding all track the same set.
        if (CProxy::Get().SendCommand(CMD_WTC, dwID, GetSafeHwnd(), std::move(pDownload)) != 0) {
            ++m_nSent;
            m_sentTargets.push_back(dwID);
            m_outstanding[dwID] = std::move(pCancel);
        }
    }
}

void CSendSchedulesDlg::StepProgress()
{
    QProgressBar* pProgress = GetProgress(IDC_PROGRESS);
    // Clamps the bar at its maximum, so extra steps leave it full.
    pProgress->setValue(std::min(pProgress->value() + 1, pProgress->maximum()));
}

plat::LRESULT CSendSchedulesDlg::OnScheduleProgress(plat::WPARAM wParam)
{
    StepProgress();
    // A zero wParam marks the run as failed but ends nothing; the outcome is decided as the
    // replies come in.
    if (wParam == 0)
        m_bFailed = 1;
    return 0;
}

plat::LRESULT CSendSchedulesDlg::OnCmd_WTC(plat::WPARAM wParam)
{
    // A reply that TakeReply cannot match is ignored and not counted.
    const std::unique_ptr<SCommandRequest> pRequest = TakeReply(wParam);
    if (!pRequest)
        return 0;
    ++m_nReplies;
    // Dropping the id means a later cancel no longer signals this download, and OnCancel closes
    // directly once none are left.
    m_outstanding.erase(pRequest->dwID);
    const auto* pDownload = dynamic_cast<const SKazScheduleDownload*>(pRequest->pData.get());
    if (pRequest->nResult != CMD_RESULT_DONE) {
        // A download that failed before any schedule went out reports no
        // step, yet it must not count as downloaded.
        m_bFailed = 1;
        if (pDownload && !pDownload->strError.isEmpty())
            plat::MessageBox(this, pDownload->strError, QStringLiteral("Schedule Download Error"), plat::MB_ICONERROR);
    }

    // The checks run in this order: a cancel waits for the last reply and then closes with Cancel;
    // otherwise any failure shows the error; otherwise a clean finish waits for every reply.
    if (m_bCancelling && m_nReplies >= m_nSent) {
        plat::MessageBox(this, QStringLiteral("Schedule download was cancelled."), QStringLiteral("Cancelled"),
                         plat::MB_ICONINFORMATION);
        GetDlgItem(IDC_PROGRESS)->hide();
        EndDialog(plat::IDCANCEL);
    } else if (m_bFailed) {
        plat::MessageBox(this, QStringLiteral("Not all schedules could be downloaded."), QStringLiteral("Schedule Error"),
                         plat::MB_ICONERROR);
        SetFinished();
    } else if (m_nReplies >= m_nSent) {
        // Controllers left out (offline, refused) and web relays keep their
        // changes for the next "Send Changed".
        if (CJovDoc* pDoc = CJovDoc::GetDoc())
            pDoc->ClearScheduleChangedFlags(m_sentTargets);
        // The elapsed time runs from the start time set in OnGo.
        const int nSeconds = static_cast<int>(plat::Now() - m_tStart);
        plat::MessageBox(this, plat::Format(u"All schedules downloaded successfully.\nElapsed time was %d seconds.", nSeconds),
                         QStringLiteral("Schedules Downloaded"), plat::MB_ICONINFORMATION);
        TraceLog(2, u"%d schedules downloaded successfully in %d seconds", m_nReplies, nSeconds);
        SetFinished();
    }
    return 0;
}

// The Cancel button becomes Close and the bar is hidden; IsDone reports m_bDone.
void CSendSchedulesDlg::SetFinished()
{
    SetDlgItemText(plat::IDCANCEL, QStringLiteral("Close"));
    GetDlgItem(IDC_PROGRESS)->hide();
    m_bDone = 1;
}

void CSendSchedulesDlg::OnCancel()
{
    // With no download outstanding, Cancel closes normally; this also covers the Close button
    // after the run is finished.
    if (m_outstanding.empty()) {
        CDeviceDialog::OnCancel();
        return;
    }
    // A second press while cancelling does nothing; the dialog closes from OnCmd_WTC once the last
    // reply is in.
    if (m_bCancelling)
        return;
    SetDlgItemText(IDC_STATUS, QStringLiteral("Cancellation in progress; please wait ..."));
    TraceLog(2, u"%S()  cancelling schedule download", "CSendSchedulesDlg::OnBnClickedCancel");
    EnableDlgItem(plat::IDCANCEL, false);
    GetDlgItem(IDC_PROGRESS)->hide();
    m_bCancelling = 1;
    for (auto& [dwID, pCancel] : m_outstanding)
        pCancel->store(true);
}
