/*
 * Runs the update check behind a small window. StartCheck starts a worker thread on the configured
 * feed, passing this window's handle and a shared abort flag. The worker's answer comes back as
 * WMU_UPDATE_RESULT, which OnUpdateResult turns into messages, an announcement and an update offer
 * before the window deletes itself. The destructor raises the abort flag and joins the worker, so
 * deleting the window waits for the thread. CCheckForUpdatesConfirmDlg is the question asked when
 * a newer version exists.
 */
#include "dialogs/CCheckForUpdatesDlg.h"

#include "dialogs/CAdvertisementDlg.h"
#include "model/CFileVersionReader.h"
#include "platform/CJovSettings.h"
#include "platform/MessageBox.h"
#include "platform/MessageMap.h"
#include "platform/OpenUrl.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "uicore/ServiceAddresses.h"

#include <QCoreApplication>
#include <QPointer>

using namespace plat;

// The message map sends WMU_UPDATE_RESULT to OnUpdateResult.
PLAT_MESSAGE_MAP(CCheckForUpdatesDlg, plat::CDialog,
    plat::On(WMU_UPDATE_RESULT, &CCheckForUpdatesDlg::OnUpdateResult))

CCheckForUpdatesDlg::CCheckForUpdatesDlg(QWidget* pParent)
    : plat::CDialog(IDD, pParent)
    , m_pAbort(std::make_shared<std::atomic<bool>>(false))
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Check For Updates"));
    BuildForm(Column{
        Label(IDC_WAIT_TEXT, QStringLiteral("Please wait while contacting the server...")),
        Row{Stretch(), Button(IDCANCEL, QStringLiteral("Cancel"))},
    });
}

CCheckForUpdatesDlg::~CCheckForUpdatesDlg()
{
    // Raising the flag before joining lets a worker that is still reading stop early instead of
    // running its exchange to the end.
    m_pAbort->store(true);
    if (m_worker.joinable())
        m_worker.join();
}

bool CCheckForUpdatesDlg::Create()
{
    return true;
}

void CCheckForUpdatesDlg::StartCheck()
{
    const QString strFeed = GetUpdateFeedAddress();
    if (strFeed.isEmpty()) {
        hide();
        if (!m_bSilent) {
            MessageBox(parentWidget(), QStringLiteral("No update feed is configured, so no check for updates can be made."),
                       QStringLiteral("Check For Updates"), MB_OK | MB_ICONINFORMATION);
        }
        // With no feed the window deletes itself at once, so the caller must not touch the object
        // after StartCheck returns in that case.
        delete this;
        return;
    }
    SUpdateCheckThreadBlock block;
    block.dwContext = 1;
    block.hWnd = GetSafeHwnd();
    block.strFeedUrl = strFeed;
    // The shared_ptr keeps the flag alive for both the window and the worker.
    block.pAbort = m_pAbort;
    // The block is captured by value, so the worker holds its own copy of the address and the
    // handle.
    m_worker = std::thread([block] { UpdateCheckThreadProc(block); });
}

void CCheckForUpdatesDlg::OnCancel()
{
    hide();
}

LRESULT CCheckForUpdatesDlg::OnUpdateResult(WPARAM wParam)
{
    // The result arrives through wParam and is owned here by the unique_ptr. When there is none,
    // nothing else happens and the window stays.
    const std::unique_ptr<SUpdateCheckResult> pResult = TakePayload<SUpdateCheckResult>(wParam);
    if (!pResult)
        return 0;
    hide();
    // The main window may go while a box below waits for an answer, and
    // this window with it.
    const QPointer<CCheckForUpdatesDlg> pThis(this);
    if (!pResult->strError.isEmpty()) {
        TraceLog(3, u"%S()  %s", "CCheckForUpdatesDlg::OnUpdateResult", pResult->strError);
        if (!m_bSilent) {
            MessageBox(parentWidget(),
                       QStringLiteral("Unable to determine if a new version is available.\nPlease try again later."),
                       QStringLiteral("Check For Updates"), MB_OK | MB_ICONWARNING);
        }
    } else {
        // Only a silent check, and only when the feed reported no error, shows the announcement.
        if (m_bSilent)
            ShowAnnouncement(*pResult);
        // pThis becomes null if the window was destroyed while a modal box was running, so each
        // later step checks it before touching members.
        if (pThis && IsProgramUpdateAvail(pResult->strRemoteVersion)) {
            OfferUpdate(*pResult);
        } else if (pThis && !m_bSilent) {
            MessageBox(parentWidget(), QStringLiteral("You are using the latest version of Corvane."),
                       QStringLiteral("No Updates Necessary"), MB_OK | MB_ICONINFORMATION);
        }
    }
    // The window is deleted here only if it still exists; otherwise it is already gone.
    if (pThis)
        delete this;
    return 0;
}

bool CCheckForUpdatesDlg::IsProgramUpdateAvail(const QString& strRemoteVersion) const
{
    CFileVersionReader reader;
    reader.Open(QCoreApplication::applicationFilePath());
    QString strInstalled = reader.QueryValue(QStringLiteral("FileVersion"));
    strInstalled.replace(u',', u'.');
    strInstalled.remove(u' ');
    TraceLog(1, u"%S()  installed version = %s  remote version = %s", "CCheckForUpdatesDlg::IsProgramUpdateAvail",
             strInstalled, strRemoteVersion);
    return IsNewerProgramVersion(strInstalled, strRemoteVersion);
}

void CCheckForUpdatesDlg::ShowAnnouncement(const SUpdateCheckResult& result)
{
    // The stored count works as a high-water mark: with 3 stored, a feed count of 3 shows nothing,
    // while 4 shows the page once and stores 4.
    if (settings::AnnounceCount.Read() >= result.nAnnounceCount)
        return;
    if (!result.strAnnounceUrl.isEmpty()) {
        CAdvertisementDlg dlg(parentWidget());
        dlg.m_strTitle = QStringLiteral("Announcement");
        dlg.m_strUrl = result.strAnnounceUrl;
        dlg.DoModal();
    }
    // The count is stored even when the feed names no page, so that count is never acted on again.
    settings::AnnounceCount.Write(result.nAnnounceCount);
}

void CCheckForUpdatesDlg::OfferUpdate(const SUpdateCheckResult& result)
{
    CCheckForUpdatesConfirmDlg confirm(parentWidget());
    confirm.m_strMessage = QStringLiteral("A new version of the Corvane is available.");
    confirm.m_strUpgradeMessage = result.strUpgradeMessage;
    if (confirm.DoModal() != IDOK)
        return;
    const QString strPage = GetDownloadPageAddress();
    if (strPage.isEmpty()) {
        MessageBox(parentWidget(), QStringLiteral("No download page address is configured."),
                   QStringLiteral("Internet Error"), MB_OK | MB_ICONERROR);
        return;
    }
    OpenUrl(strPage);
}

CCheckForUpdatesConfirmDlg::CCheckForUpdatesConfirmDlg(QWidget* pParent)
    : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Update Available"));
    BuildForm(Column{
        Label(IDC_MESSAGE, QString()).Wrap(),
        Text(IDC_UPGRADE_MESSAGE).ReadOnly().Height(160),
        Row{Stretch(), Button(IDOK, QStringLiteral("Update")).Default(), Button(IDCANCEL, QStringLiteral("Not Now"))},
    });
    resize(420, 260);
}

bool CCheckForUpdatesConfirmDlg::OnInitDialog()
{
    SetDlgItemText(IDC_MESSAGE, m_strMessage);
    SetDlgItemText(IDC_UPGRADE_MESSAGE, m_strUpgradeMessage);
    return true;
}
