/*
 * Owns the document and the main frame and wires them together. InitInstance creates the document,
 * then the frame that shows it, starts an empty project, queues any file named on the command
 * line, loads settings and places the window. From then on the idle timer calls OnIdle every
 * IDLE_PERIOD_MS, so the frame refreshes its command states and the title. File and Help command
 * ids arrive through OnCmdMsg, and those that replace or leave the project first ask about unsent
 * schedules. The recent-file list lives in numbered settings slots, and ExitInstance tears the
 * frame down before the document.
 */
#include "shell/CJovApp.h"

#include "dialogs/CAppElementDialogs.h"
#include "dialogs/CCheckForUpdatesDlg.h"
#include "model/CElementFactory.h"
#include "model/CFileVersionReader.h"
#include "model/CJovDoc.h"
#include "platform/CJovSettings.h"
#include "platform/CmdUI.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/OpenUrl.h"
#include "platform/SystemInfo.h"
#include "platform/TraceLog.h"
#include "res/Bitmaps.h"
#include "res/CommandIds.h"
#include "shell/CMainFrame.h"
#include "shell/CSplashScreenEx.h"
#include "uicore/ServiceAddresses.h"
#include "uicore/WindowMessages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

// The one application object that GetApp hands out; the constructor sets it and only the
// destructor of that same object clears it.
CJovApp* g_pApp = nullptr;
// Shared by every start-up splash; SetSplashTime changes it for all later calls.
unsigned g_nSplashTime = CJovApp::SPLASH_TIME_MS;

const QString kAppTitle = QStringLiteral("Zantrel-IP Corvane");
const QString kFileFilter = QStringLiteral("Zantrel-IP Corvane Files (*.zantrelip)|*.zantrelip|All Files (*.*)|*.*||");

} // namespace

// The timer is armed here but only started at the end of InitInstance, so no idle tick runs before
// the frame exists.
CJovApp::CJovApp()
{
    g_pApp = this;
    m_idleTimer.setInterval(IDLE_PERIOD_MS);
    QObject::connect(&m_idleTimer, &QTimer::timeout, [this] { OnIdle(0); });
}

CJovApp::~CJovApp()
{
    // Stopped first so no tick reaches a frame or document that is being torn down.
    m_idleTimer.stop();
    // The frame leaves the document's host before the document goes.
    m_pMainWnd.reset();
    m_pDoc.reset();
    // Only the registered object clears the global and takes its dialogs back from the element
    // factory, which InitInstance gave them to.
    if (g_pApp == this) {
        g_pApp = nullptr;
        CElementFactory::SetDialogs(nullptr);
    }
}

CJovApp* CJovApp::GetApp()
{
    return g_pApp;
}

// ---------------------------------------------------------------- start-up

bool CJovApp::InitInstance(const QStringList& arguments)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Zantrel-IP"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));

    // A file named on the command line opens once the frame's start-up is done.
    QString strFile;
    // Index 0 is the program, so the scan starts at 1 and keeps the first argument that does not
    // start with '-': for "prog -v a.x b.x" that is a.x.
    for (int i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(u'-')) {
            strFile = arguments[i];
            break;
        }
    }

    // The element factory runs the program's dialogs and wizards.
    CElementFactory::SetDialogs(&CAppElementDialogs::Instance());
    // The document exists before the frame because the frame is built around it; the destructor
    // and ExitInstance free them in the opposite order.
    m_pDoc = std::make_unique<CJovDoc>();
    m_pMainWnd = std::make_unique<CMainFrame>(m_pDoc.get());
    // A frame that fails to create, or a first empty project that fails, ends start-up with false
    // before any settings are loaded.
    if (!m_pMainWnd->Create() || !NewDocument())
        return false;
    // The path goes into the message as an owned heap string, so it outlives strFile.
    if (!strFile.isEmpty())
        plat::PostMessage(m_pMainWnd->GetSafeHwnd(), WMU_OPEN_DOCUMENT, std::make_unique<QString>(strFile));

    LoadSettings();
    m_pMainWnd->setMenuBar(m_pMainWnd->BuildOwnerDrawMenu());
    // A stored show state of -1, or a placement that can't be restored, falls back to a default
    // size clamped to the screen's free area. On a 1280×720 area the window opens at 1100×720.
    // Only this branch calls show(); otherwise it is not called here.
    if (settings::WindowShowState.Read() == -1 || !m_pMainWnd->RestoreWindowPlacement()) {
        if (QScreen* pScreen = QGuiApplication::primaryScreen()) {
            const QSize size = pScreen->availableGeometry().size();
            m_pMainWnd->resize(qMin(1100, size.width()), qMin(760, size.height()));
        }
        m_pMainWnd->show();
    }
    m_pMainWnd->update();
    // Starting the timer last means OnIdle only ever meets a fully set-up frame.
    m_idleTimer.start();
    return true;
}

int CJovApp::ExitInstance()
{
    // Stopped before any teardown so no idle tick runs against a frame being destroyed.
    m_idleTimer.stop();
    // A window the user has already closed is not destroyed a second time.
    if (m_pMainWnd && !m_pMainWnd->IsDestroyed())
        m_pMainWnd->DestroyWindow();
    {
        // The device tables save their column layouts as they go.
        plat::SettingsBatch batch;
        // Freed while the batch object is alive, so layout writes made during the frame's teardown
        // fall inside it.
        m_pMainWnd.reset();
    }
    // The document goes last, after the frame that shows it; the exit code is always 0.
    m_pDoc.reset();
    return 0;
}

// The idle count is ignored and false is always returned; with no frame, or a destroyed one, the
// tick does nothing.
bool CJovApp::OnIdle(long)
{
    if (m_pMainWnd && !m_pMainWnd->IsDestroyed()) {
        plat::SendMessage(m_pMainWnd->GetSafeHwnd(), WM_KICKIDLE);
        UpdateFrameTitle();
    }
    return false;
}

void CJovApp::LoadSettings()
{
    CJovSettings::LoadSettings();
}

void CJovApp::SaveSettings()
{
    CJovSettings::SaveSettings();
}

// With no document or nothing unsent it returns false without asking, so callers go on. Yes also
// returns false; only No returns true, which tells the caller to stop.
bool CJovApp::ConfirmDiscardUnsentSchedules()
{
    if (!m_pDoc || !m_pDoc->HasUnsentSchedules())
        return false;
    const int nAnswer = plat::AfxMessageBox(QStringLiteral("Schedules have changed since last sending to the "
                                                           "controller.\n\nAre you sure you want to continue "
                                                           "without sending schedules?"),
                                            plat::MB_YESNO | plat::MB_ICONEXCLAMATION);
    return nAnswer == plat::IDNO;
}

void CJovApp::SetSplashTime(unsigned nMilliseconds)
{
    g_nSplashTime = nMilliseconds;
}

unsigned CJovApp::GetSplashTime()
{
    return g_nSplashTime;
}

void CJovApp::ShowSplash(QWidget* pParent, bool bAbout)
{
    // Stays "?.?.?" when the executable's version can't be read or its short product version is
    // empty.
    QString strVersion = QStringLiteral("?.?.?");
    CFileVersionReader reader;
    if (reader.Open(QCoreApplication::applicationFilePath())) {
        const QString strShort = reader.GetShortProductVersion();
        if (!strShort.isEmpty())
            strVersion = strShort;
    }
    auto* pSplash = new CSplashScreenEx;
    // The About window gets a time of 0 and hides on a click; the start-up splash uses
    // g_nSplashTime and fades out.
    if (bAbout)
        pSplash->Create(pParent, 0,
                        CSplashScreenEx::CSS_SHADOW | CSplashScreenEx::CSS_CENTERSCREEN | CSplashScreenEx::CSS_HIDEONCLICK);
    else
        pSplash->Create(pParent, g_nSplashTime,
                        CSplashScreenEx::CSS_FADEOUT | CSplashScreenEx::CSS_SHADOW | CSplashScreenEx::CSS_CENTERSCREEN);
    pSplash->SetBitmap(IDB_SPLASH);
    // Each rect's second corner is inclusive, hence the - 1. The first spans x 30 to 159 (130
    // pixels) and y 145 to 169 (25 pixels); the second starts at x 161, leaving a one-pixel gap at
    // 160.
    pSplash->SetTextRect1(QRect(QPoint(30, 145), QPoint(160 - 1, 170 - 1)));
    pSplash->SetTextRect2(QRect(QPoint(161, 145), QPoint(290 - 1, 170 - 1)));
    pSplash->SetTextFont();
    pSplash->SetTextFormat1(CSplashScreenEx::DT_VCENTER | CSplashScreenEx::DT_WORDBREAK | CSplashScreenEx::DT_EXPANDTABS);
    pSplash->SetTextFormat2(CSplashScreenEx::DT_RIGHT | CSplashScreenEx::DT_VCENTER | CSplashScreenEx::DT_WORDBREAK);
    pSplash->SetTextColor(Qt::black);
    pSplash->SetText1(plat::Format(u"Version %s", strVersion));
    // __DATE__ pads a one-digit day with an extra space, which simplified() folds into one.
    pSplash->SetText2(QString::fromLatin1(__DATE__).simplified());
    pSplash->Show();
}

// ---------------------------------------------------------------- documents

bool CJovApp::NewDocument()
{
    // Runs before SaveModified, so any modified mark it sets is seen by the save prompt.
    if (m_pMainWnd)
        m_pMainWnd->MarkModifiedWhenViewDirty();
    // A missing document, or the user cancelling the save prompt, leaves the open project as it
    // is.
    if (!m_pDoc || !m_pDoc->SaveModified())
        return false;
    if (!m_pDoc->OnNewDocument())
        return false;
    UpdateFrameTitle();
    return true;
}

bool CJovApp::OpenDocumentFile(const QString& strPath)
{
    if (m_pMainWnd)
        m_pMainWnd->MarkModifiedWhenViewDirty();
    if (!m_pDoc || !m_pDoc->SaveModified())
        return false;
    const bool bOpened = m_pDoc->OnOpenDocument(strPath);
    // Only a file that opened, whose document path matches the path asked for, enters the recent
    // list, and only once g_bReady is set; the title is refreshed whether or not the open worked.
    if (bOpened && g_bReady && m_pDoc->GetPathName() == strPath)
        AddToRecentFileList(strPath);
    UpdateFrameTitle();
    return bOpened;
}

void CJovApp::UpdateFrameTitle()
{
    if (!m_pMainWnd || !m_pDoc)
        return;
    // An empty document title shows as "Untitled". The title is set only when it differs, since
    // this runs on every idle tick.
    const QString strTitle = m_pDoc->GetTitle().isEmpty() ? QStringLiteral("Untitled") : m_pDoc->GetTitle();
    const QString strWindow = strTitle + QStringLiteral(" - ") + kAppTitle;
    if (m_pMainWnd->windowTitle() != strWindow)
        m_pMainWnd->setWindowTitle(strWindow);
}

QStringList CJovApp::GetRecentFiles() const
{
    QStringList files;
    // Reads slots 1 to MAX_RECENT_FILES and skips empty ones, so list index 0 is the first filled
    // slot, which is the index OnOpenRecentFile takes.
    for (int i = 1; i <= MAX_RECENT_FILES; ++i) {
        const QString strPath = settings::RecentFile.Read(i);
        if (!strPath.isEmpty())
            files.append(strPath);
    }
    return files;
}

void CJovApp::AddToRecentFileList(const QString& strPath)
{
    // Stored as an absolute path, so one file reached through different relative paths keeps a
    // single entry.
    const QString strAbsolute = QFileInfo(strPath).absoluteFilePath();
    QStringList files = GetRecentFiles();
    files.removeAll(strAbsolute);
    files.prepend(strAbsolute);
    // All nine slots are rewritten, with blanks past the end of the list. From [a, b, c] with b
    // opened, the slots become b, a, c and six empty ones; a tenth entry falls off.
    for (int i = 1; i <= MAX_RECENT_FILES; ++i)
        settings::RecentFile.Write(i, i <= files.size() ? files[i - 1] : QString());
}

// ---------------------------------------------------------------- commands

void CJovApp::OnFileNew()
{
    // Without a frame there is no prompt; a No answer about unsent schedules cancels the command.
    if (m_pMainWnd && ConfirmDiscardUnsentSchedules())
        return;
    NewDocument();
}

void CJovApp::OnFileOpen()
{
    if (m_pMainWnd && ConfirmDiscardUnsentSchedules())
        return;
    plat::FileDialogParams params;
    params.pParent = m_pMainWnd.get();
    params.bSave = false;
    params.strFilter = kFileFilter;
    const QString strPath = plat::GetFileName(params);
    if (!strPath.isEmpty())
        OpenDocumentFile(strPath);
}

void CJovApp::OnFileClose()
{
    if (m_pMainWnd && ConfirmDiscardUnsentSchedules())
        return;
    // Closing the project means replacing it with a new empty one, so this takes the same steps as
    // OnFileNew.
    NewDocument();
}

void CJovApp::OnAppExit()
{
    if (m_pMainWnd && ConfirmDiscardUnsentSchedules())
        return;
    // Only closes the frame; nothing here saves or frees the document.
    if (m_pMainWnd)
        m_pMainWnd->close();
}

void CJovApp::OnAppAbout()
{
    ShowSplash(m_pMainWnd.get(), true);
}

void CJovApp::OnHelpHomePage()
{
    const QString strAddress = GetHomePageAddress();
    if (strAddress.isEmpty()) {
        plat::MessageBox(nullptr, QStringLiteral("No home page address is configured."),
                         QStringLiteral("Internet Error"), plat::MB_OK | plat::MB_ICONERROR);
        return;
    }
    // Returns quietly when the address opens; otherwise the error box reports a code of 0 and a
    // general reason.
    if (plat::OpenUrl(strAddress))
        return;
    plat::MessageBox(nullptr,
                     plat::Format(u"Failed to launch web browser for address \"%s\"\nerror code = %d\n", strAddress, 0)
                         + QStringLiteral("The desktop could not open the address."),
                     QStringLiteral("Internet Error"), plat::MB_OK | plat::MB_ICONERROR);
}

void CJovApp::OnHelpCheckforupdates()
{
    // A modified project stops the check before any connection test, so the user saves first.
    if (m_pDoc && m_pDoc->IsModified()) {
        plat::MessageBox(m_pMainWnd.get(),
                         QStringLiteral("Please save your changes to the open project before\nchecking for updates."),
                         QStringLiteral("Check For Updates"), plat::MB_OK | plat::MB_ICONINFORMATION);
        return;
    }
    QString strConnection;
    if (!plat::InternetGetConnectedState(strConnection)) {
        plat::MessageBox(m_pMainWnd.get(),
                         QStringLiteral("You are not connected to the Internet.\nPlease connect to the Internet to "
                                        "check for updates."),
                         QStringLiteral("Not Connected"), plat::MB_OK | plat::MB_ICONWARNING);
        return;
    }
    TraceLog(1, u"%S()  connected to the internet using \"%s\"", "CJovApp::OnHelpCheckforupdates", strConnection);
    TraceLog(2, u"%S()  checking for new version at %s", "CJovApp::OnHelpCheckforupdates", GetUpdateFeedAddress());
    // Owned by the main window, so its worker never outlives the program; it
    // deletes itself once the check is answered.
    auto* pDlg = new CCheckForUpdatesDlg(m_pMainWnd.get());
    pDlg->Create();
    pDlg->SetSilent(false);
    pDlg->setWindowFlag(Qt::WindowStaysOnTopHint);
    pDlg->show();
    // Moved after show() so its rect has its shown size; this puts the dialog's centre on the main
    // window's centre.
    if (m_pMainWnd)
        pDlg->move(m_pMainWnd->geometry().center() - pDlg->rect().center());
    // The check starts only after the dialog is placed and shown.
    pDlg->StartCheck();
}

void CJovApp::OnOpenRecentFile(int nIndex)
{
    const QStringList files = GetRecentFiles();
    // An index outside the current list is ignored before any prompt, so a stale menu entry does
    // nothing.
    if (nIndex < 0 || nIndex >= files.size())
        return;
    if (m_pMainWnd && ConfirmDiscardUnsentSchedules())
        return;
    OpenDocumentFile(files[nIndex]);
}

// Returns true for every id it handles. Recent-file ids form a block of MAX_RECENT_FILES starting
// at ID_FILE_MRU_FILE1, so ID_FILE_MRU_FILE1 + 2 opens list index 2, the third file.
bool CJovApp::OnCmdMsg(unsigned nID)
{
    switch (nID) {
    case ID_FILE_NEW: OnFileNew(); return true;
    case ID_FILE_OPEN: OnFileOpen(); return true;
    case ID_FILE_CLOSE_PROJECT: OnFileClose(); return true;
    case ID_APP_EXIT: OnAppExit(); return true;
    case ID_APP_ABOUT: OnAppAbout(); return true;
    case ID_HELP_HOME_PAGE: OnHelpHomePage(); return true;
    case ID_HELP_CHECK_UPDATES: OnHelpCheckforupdates(); return true;
    default:
        if (nID >= ID_FILE_MRU_FILE1 && nID < ID_FILE_MRU_FILE1 + MAX_RECENT_FILES) {
            OnOpenRecentFile(static_cast<int>(nID - ID_FILE_MRU_FILE1));
            return true;
        }
        return false;
    }
}

// No command states are set here; false leaves every update to other handlers.
bool CJovApp::OnUpdateCmdUI(plat::CCmdUI&)
{
    return false;
}

bool CJovApp::HasCommandHandler(unsigned nID) const
{
    // Lists the seven fixed commands that OnCmdMsg handles; ids in the recent-file block answer
    // false.
    switch (nID) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_CLOSE_PROJECT:
    case ID_APP_EXIT:
    case ID_APP_ABOUT:
    case ID_HELP_HOME_PAGE:
    case ID_HELP_CHECK_UPDATES:
        return true;
    default:
        return false;
    }
}
