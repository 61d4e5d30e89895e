#pragma once
// The embedded web browser of the custom web pages and of the help and
// announcement window. It shows only http and https pages: any other address
// shows the address with a note instead, and is never loaded. It shows no
// dialogs of its own (script alerts, file choosers), refuses downloads, and
// hands a page's request for a new window to the desktop's browser. The
// window kind of browser also sends every navigation after its first page
// to the desktop's browser.
//
// While the user interface is scripted for tests, the browser records what
// it was asked to show and loads nothing, unless the test turns the real
// engine on (script::UseWebEngine).
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QStackedWidget;
class QTimer;
class QWebEngineView;

namespace plat {

class CWebBrowser : public QWidget
{
public:
    enum class Policy
    {
        // Links and redirects of the page stay in the browser (http and https only).
        Browse,
        // Only the first page is shown; every later navigation of the page
        // goes to the desktop's browser.
        FirstPageOnly,
    };

    explicit CWebBrowser(Policy policy, QWidget* pParent = nullptr);
    ~CWebBrowser() override;

    // Shows the address: an http or https page, an empty page for an empty
    // address, the note for any other.
    void Navigate(const QString& strUrl);
    void Stop();
    // An empty page.
    void Clear();
    void Refresh();

    // The address last asked for (empty after Clear).
    QString GetRequestedUrl() const { return m_strRequested; }
    // What the browser shows: the page's address, empty while the note or
    // an empty page shows.
    QUrl GetShownUrl() const;
    bool IsNoteShown() const;
    QString GetNoteText() const;
    // The engine's view; null while no page was loaded yet, or the engine is off.
    QWebEngineView* GetView() const { return m_pView; }

    // Called when a page finished loading (true) or failed (false).
    void SetLoadFinished(std::function<void(bool bOk)> fn) { m_fnLoadFinished = std::move(fn); }
    // A page still loading this many milliseconds after Navigate is stopped
    // and a note says it could not be loaded in time; 0 (the default): no limit.
    void SetLoadDeadline(int nMilliseconds) { m_nLoadDeadlineMs = nMilliseconds; }

    // What the engine's page asks of the browser. True lets the navigation
    // go on; false when it was refused or handed to the desktop.
    bool OnNavigationRequest(const QUrl& url, bool bUserOrPageInitiated, bool bRedirect, bool bMainFrame);
    void OnLoadFinished(bool bOk);

private:
    void ShowNote(const QString& strText);
    void EnsureView();
    void OnLoadDeadline();

    Policy m_policy;
    QStackedWidget* m_pStack;
    QLabel* m_pNote;
    QWidget* m_pBlank;
    QWebEngineView* m_pView = nullptr;
    QString m_strRequested;
    // The navigation the program started is still to be let through.
    bool m_bInitialNavigation = false;
    // The first page arrived (its address showed) or finished loading.
    bool m_bFirstPageCommitted = false;
    std::function<void(bool)> m_fnLoadFinished;
    int m_nLoadDeadlineMs = 0;
    QTimer* m_pLoadDeadline;
};

// Whether an address may be shown in the main frame: http or https.
bool IsWebAddress(const QUrl& url);

namespace script {

struct BrowserNavigation
{
    QString strUrl;
    enum Outcome { Shown, Refused, Desktop } outcome = Shown;
};
// Every navigation the browsers decided on since the last Reset.
const QList<BrowserNavigation>& BrowserNavigations();
// While scripted: true loads pages for real (tests of the browser itself).
void UseWebEngine(bool bOn);
bool IsWebEngineUsed();

} // namespace script

} // namespace plat
