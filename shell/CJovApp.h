#pragma once
// The application object: start-up (the document, the main frame and its
// views, the command line, the settings, the window's placement), the File
// and Help commands it handles, the splash and About window, and the idle
// ticks that keep the commands' states current.
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class CJovDoc;
class CMainFrame;

namespace plat {
class CCmdUI;
}

class CJovApp
{
public:
    static constexpr int MAX_RECENT_FILES = 9;
    static constexpr unsigned SPLASH_TIME_MS = 2000;
    static constexpr int IDLE_PERIOD_MS = 250;

    CJovApp();
    ~CJovApp();
    CJovApp(const CJovApp&) = delete;
    CJovApp& operator=(const CJovApp&) = delete;

    // The application object; null when none exists.
    static CJovApp* GetApp();

    // Start-up with the program's arguments (the first is the program).
    // False ends the program.
    bool InitInstance(const QStringList& arguments);
    // Closes what is still open; the exit code.
    int ExitInstance();
    // One idle tick: the frame updates its commands and the shown view.
    bool OnIdle(long lCount);

    void LoadSettings();
    void SaveSettings();
    // True when schedules are unsent and the user answers No.
    bool ConfirmDiscardUnsentSchedules();
    static void ShowSplash(QWidget* pParent, bool bAbout);
    // The start-up splash's display time (tests shorten it).
    static void SetSplashTime(unsigned nMilliseconds);
    static unsigned GetSplashTime();

    // Commands.
    void OnFileNew();
    void OnFileOpen();
    void OnFileClose();
    void OnAppExit();
    void OnAppAbout();
    void OnHelpHomePage();
    void OnHelpCheckforupdates();
    void OnOpenRecentFile(int nIndex);
    bool OnCmdMsg(unsigned nID);
    bool OnUpdateCmdUI(plat::CCmdUI& cmdUI);
    bool HasCommandHandler(unsigned nID) const;

    // The framework's steps: a new empty project, or the project of a file
    // (after asking to save the open one); false when it did not open.
    bool NewDocument();
    bool OpenDocumentFile(const QString& strPath);

    CJovDoc* GetDocument() const { return m_pDoc.get(); }
    CMainFrame* GetMainWnd() const { return m_pMainWnd.get(); }

    QStringList GetRecentFiles() const;
    void AddToRecentFileList(const QString& strPath);

private:
    void UpdateFrameTitle();

    std::unique_ptr<CJovDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    QTimer m_idleTimer;
};
