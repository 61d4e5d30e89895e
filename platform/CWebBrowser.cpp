/*
 * Shows one of three stacked widgets at a time: an empty page, a plain-text note, or an engine
 * view that is created on first use. Navigate checks the address and then either records it
 * (scripted, engine off) or loads it. Every navigation the loaded page attempts comes back through
 * CBrowserPage to OnNavigationRequest, which decides by policy and by two flags that Navigate sets
 * and the view's signals clear. All browsers share one profile and, while scripted, one navigation
 * log held at file scope. An optional single-shot deadline replaces a slow load with a note, and
 * OnLoadFinished cancels it.
 */
#include "platform/CWebBrowser.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/OpenUrl.h"
#include "platform/UiScript.h"
#include "platform/UiScriptInternal.h"

namespace plat {

namespace {

// Shared by every browser; appended only while scripted and emptied by ResetBrowserNavigations.
QList<script::BrowserNavigation> g_navigations;
// Read only while scripted: EngineOn ignores it otherwise.
bool g_bUseWebEngine = false;

void Record(const QUrl& url, script::BrowserNavigation::Outcome outcome)
{
    // Outside scripting nothing is kept, so the list cannot grow in normal use.
    if (script::IsEnabled())
        g_navigations.append({url.toString(), outcome});
}

bool EngineOn()
{
    // On in normal use; while scripted, only after UseWebEngine(true).
    return !script::IsEnabled() || g_bUseWebEngine;
}

// Frames inside a page may also hold inline content, never local files.
bool IsFrameAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // Unlike the main frame, about, data and blob frames pass; file and any other scheme are
    // refused.
    return IsWebAddress(url) || scheme == u"about" || scheme == u"data" || scheme == u"blob";
}

// One profile for every browser of the program; it refuses every download.
QWebEngineProfile* Profile()
{
    // Built once, on the first call; parented to the application, so it outlives every browser and
    // page that uses it.
    static QWebEngineProfile* s_pProfile = [] {
        // Tests keep nothing on disk; the program keeps cookies and cache
        // (a camera's login) in its own profile.
        auto* p = script::IsEnabled() ? new QWebEngineProfile(qApp)
                                      : new QWebEngineProfile(QStringLiteral("Corvane"), qApp);
        // The profile is the connection's context, so the refusal lasts as long as the profile
        // does.
        QObject::connect(p, &QWebEngineProfile::downloadRequested, p, [](QWebEngineDownloadRequest* pDownload) {
            qWarning("Refused a download of \"%s\"", qUtf8Printable(pDownload->url().toString()));
            pDownload->cancel();
        });
        return p;
    }();
    return s_pProfile;
}

// A window a page asked for: its first address goes to the desktop's browser.
class CDesktopPage : public QWebEnginePage
{
public:
    explicit CDesktopPage(QObject* pParent) : QWebEnginePage(Profile(), pParent) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool bMainFrame) override
    {
        // Only the first main-frame request is handed over, and later ones are refused. Because
        // false is always returned, the new window never loads anything. deleteLater defers the
        // deletion, since the page is still inside its own callback.
        if (bMainFrame && !m_bDone) {
            m_bDone = true;
            Record(url, script::BrowserNavigation::Desktop);
            OpenUrl(url.toString());
            deleteLater();
        }
        return false;
    }

private:
    bool m_bDone = false;
};

class CBrowserPage : public QWebEnginePage
{
public:
    CBrowserPage(CWebBrowser* pOwner) : QWebEnginePage(Profile(), pOwner), m_pOwner(pOwner)
    {
        QWebEngineSettings* pSettings = settings();
        pSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        pSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        pSettings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool bMainFrame) override
    {
        // Typed loads and reloads count as the program's own; links, form posts, redirects and
        // history steps count as the page's.
        const bool bByPage = type != NavigationTypeTyped && type != NavigationTypeReload;
        return m_pOwner->OnNavigationRequest(url, bByPage, type == NavigationTypeRedirect, bMainFrame);
    }
    // Parented to the browser's page, so a window that never navigates is deleted along with it.
    QWebEnginePage* createWindow(WebWindowType) override { return new CDesktopPage(this); }
    // Silent: no dialogs of the page's own, no local files handed out.
    void javaScriptAlert(const QUrl&, const QString&) override {}
    // False answers every confirm and prompt as cancelled.
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
    // An empty list means no file was chosen.
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }

private:
    CWebBrowser* m_pOwner;
};

} // namespace

bool IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

CWebBrowser::CWebBrowser(Policy policy, QWidget* pParent)
    : QWidget(pParent)
    , m_policy(policy)
    , m_pStack(new QStackedWidget(this))
    , m_pNote(new QLabel(this))
    , m_pBlank(new QWidget(this))
    , m_pLoadDeadline(new QTimer(this))
{
    // One deadline per Navigate; a new Navigate restarts it.
    m_pLoadDeadline->setSingleShot(true);
    QObject::connect(m_pLoadDeadline, &QTimer::timeout, this, [this] { OnLoadDeadline(); });
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pStack);
    m_pNote->setTextFormat(Qt::PlainText);
    m_pNote->setWordWrap(true);
    m_pNote->setAlignment(Qt::AlignCenter);
    m_pNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pBlank->setAutoFillBackground(true);
    m_pBlank->setBackgroundRole(QPalette::Base);
    m_pStack->addWidget(m_pBlank);
    m_pStack->addWidget(m_pNote);
}

CWebBrowser::~CWebBrowser()
{
    // The page goes before the view that shows it.
    if (m_pView) {
        QWebEnginePage* pPage = m_pView->page();
        // Detached first, so the view no longer refers to the page while it is deleted.
        m_pView->setPage(nullptr);
        delete pPage;
    }
}

void CWebBrowser::EnsureView()
{
    if (m_pView)
        return;
    // Created only by an http or https Navigate with the engine on, so scripted tests with the
    // engine off never build one.
    m_pView = new QWebEngineView(this);
    m_pView->setContextMenuPolicy(Qt::NoContextMenu);
    m_pView->setPage(new CBrowserPage(this));
    // Once a load has started, the program's own navigation has gone through, and no later request
    // may pass as the initial one.
    QObject::connect(m_pView, &QWebEngineView::loadStarted, this, [this] { m_bInitialNavigation = false; });
    // The page's address changes once the first page arrived: redirects
    // after that are the page's own, not the server's.
    QObject::connect(m_pView, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
        if (!url.isEmpty())
            m_bFirstPageCommitted = true;
    });
    QObject::connect(m_pView, &QWebEngineView::loadFinished, this, [this](bool bOk) { OnLoadFinished(bOk); });
    m_pStack->addWidget(m_pView);
}

void CWebBrowser::Navigate(const QString& strUrl)
{
    m_strRequested = strUrl;
    const QString strTrimmed = strUrl.trimmed();
    if (strTrimmed.isEmpty()) {
        Clear();
        // Clear empties the requested address, so it is set again. Navigate("  ") shows the empty
        // page, and GetRequestedUrl still returns "  ".
        m_strRequested = strUrl;
        return;
    }
    // Strict parsing leaves malformed input invalid instead of repairing it, so IsWebAddress
    // refuses it.
    const QUrl url(strTrimmed, QUrl::StrictMode);
    if (!IsWebAddress(url)) {
        Record(url, script::BrowserNavigation::Refused);
        ShowNote(QStringLiteral("This address is not shown here: only http and https addresses are opened.\n\n%1")
                     .arg(strTrimmed));
        return;
    }
    // Reset before loading, so that server redirects of this new first page are kept in the
    // browser.
    m_bFirstPageCommitted = false;
    m_bInitialNavigation = true;
    if (!EngineOn()) {
        // With the engine off, the address counts as shown, but only the empty page appears and
        // GetShownUrl stays empty.
        Record(url, script::BrowserNavigation::Shown);
        m_pStack->setCurrentWidget(m_pBlank);
        return;
    }
    EnsureView();
    m_pStack->setCurrentWidget(m_pView);
    // Zero or a negative value starts no timer.
    if (m_nLoadDeadlineMs > 0)
        m_pLoadDeadline->start(m_nLoadDeadlineMs);
    m_pView->load(url);
}

void CWebBrowser::OnLoadDeadline()
{
    // A server that trickles its page would keep the window loading for as
    // long as it likes.
    const QString strUrl = m_strRequested.trimmed();
    // The note quotes the address as it was asked for; ShowNote's Stop halts the view's load.
    ShowNote(QStringLiteral("The page could not be loaded: the server did not send it in time.\n\n%1").arg(strUrl));
}

void CWebBrowser::Stop()
{
    // Stopping the timer first keeps a stopped load from later turning into a note.
    m_pLoadDeadline->stop();
    if (m_pView)
        m_pView->stop();
}

void CWebBrowser::Clear()
{
    Stop();
    m_strRequested.clear();
    m_pStack->setCurrentWidget(m_pBlank);
}

void CWebBrowser::Refresh()
{
    // While the note or the empty page shows, nothing is reloaded.
    if (m_pView && m_pStack->currentWidget() == m_pView)
        m_pView->reload();
}

QUrl CWebBrowser::GetShownUrl() const
{
    if (m_pView && m_pStack->currentWidget() == m_pView)
        return m_pView->url();
    return {};
}

bool CWebBrowser::IsNoteShown() const
{
    return m_pStack->currentWidget() == m_pNote;
}

QString CWebBrowser::GetNoteText() const
{
    return m_pNote->text();
}

void CWebBrowser::ShowNote(const QString& strText)
{
    Stop();
    m_pNote->setText(strText);
    m_pStack->setCurrentWidget(m_pNote);
}

bool CWebBrowser::OnNavigationRequest(const QUrl& url, bool bByPage, bool bRedirect, bool bMainFrame)
{
    using Nav = script::BrowserNavigation;
    // Frame navigations never go to the desktop, and only the refused ones are recorded.
    if (!bMainFrame) {
        const bool bOk = IsFrameAddress(url);
        if (!bOk)
            Record(url, Nav::Refused);
        return bOk;
    }
    if (m_policy == Policy::FirstPageOnly) {
        // The page the program asked for, the server's redirects of it before
        // it arrived, and reloads stay; anything else goes to the desktop.
        const bool bOwn = m_bInitialNavigation || !bByPage || (bRedirect && !m_bFirstPageCommitted);
        // Cleared on every main-frame request, so only one request passes as the initial one.
        m_bInitialNavigation = false;
        if (bOwn && IsWebAddress(url)) {
            Record(url, Nav::Shown);
            return true;
        }
        if (!bOwn) {
            Record(url, Nav::Desktop);
            OpenUrl(url.toString());
            return false;
        }
        // Own but not http or https, such as a redirect to file: it is refused rather than handed
        // to the desktop.
        Record(url, Nav::Refused);
        return false;
    }
    if (IsWebAddress(url)) {
        Record(url, Nav::Shown);
        return true;
    }
    Record(url, Nav::Refused);
    return false;
}

void CWebBrowser::OnLoadFinished(bool bOk)
{
    // Success and failure both cancel the deadline and count as committed, even if urlChanged
    // never fired.
    m_pLoadDeadline->stop();
    m_bFirstPageCommitted = true;
    if (m_fnLoadFinished)
        m_fnLoadFinished(bOk);
}

namespace script {

const QList<BrowserNavigation>& BrowserNavigations()
{
    return g_navigations;
}

void UseWebEngine(bool bOn)
{
    g_bUseWebEngine = bOn;
}

bool IsWebEngineUsed()
{
    // True outside scripting whatever UseWebEngine was given.
    return EngineOn();
}

namespace detail {
void ResetBrowserNavigations()
{
    g_navigations.clear();
    // The engine is turned off too, so each test starts with nothing loaded for real.
    g_bUseWebEngine = false;
}
} // namespace detail

} // namespace script

} // namespace plat
