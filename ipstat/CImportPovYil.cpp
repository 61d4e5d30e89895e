/*
 * Queries the configured cloud service for an account's thermostats and merges the answer into the
 * project. queryWebserver checks the service address, opens the session and connection, and starts
 * an asynchronous request. Its completion posts WMU_CLOUD_REFRESH_DONE to the reply window, tagged
 * with a transfer number. ProcessReply reads the downloader's result and body and parses the XML
 * into routes with ParseCloudReply. ApplyRoutes then updates the addresses of known thermostats
 * and, unless m_bRefreshOnly is set, creates new ones under locations found or added by name.
 * Failures are traced and shown to the user in a message box.
 */
#include "ipstat/CImportPovYil.h"

#include <arpa/inet.h>
#include <QUrl>
#include <set>
#include <tinyxml.h>

#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "model/ElementTypes.h"
#include "model/SLocationData.h"
#include "model/SPovYilData.h"
#include "platform/Cp1252.h"
#include "platform/Message.h"
#include "platform/MessageBox.h"
#include "platform/CJovSettings.h"
#include "platform/ServiceUrl.h"
#include "platform/StringTable.h"
#include "platform/TraceLog.h"
#include "platform/XmlNesting.h"
#include "res/StringIds.h"

using namespace plat;

namespace {

// An account's list nests three levels; anything far deeper is no such list.
constexpr int kMaxReplyNesting = 32;

const QString kUnableToConnect = QStringLiteral("Unable to connect to server");

QString CloudHostSetting()
{
    return settings::CloudHost.Read();
}

// The element's text; false when the element is missing.
bool ChildText(const TiXmlElement* parent, const char* name, QString& text)
{
    // parent must be non-null. An element that is present but has no text yields an empty string
    // and still returns true. Present text is decoded as code page 1252.
    const TiXmlElement* e = parent->FirstChildElement(name);
    if (!e)
        return false;
    const char* t = e->GetText();
    text = t ? FromCp1252(QByteArray(t)) : QString();
    return true;
}

// A port as the reply writes it: decimal digits only, 1 to 65535.
bool ParsePort(const QString& strText, uint16_t& nPort)
{
    const QString strDigits = strText.trimmed();
    // Five digits at most keep toInt in range before the 1..65535 check. For example, "0443" gives
    // 443, while "0" or "70000" fail.
    if (strDigits.isEmpty() || strDigits.size() > 5)
        return false;
    for (QChar c : strDigits)
        if (c < u'0' || c > u'9')
            return false;
    const int n = strDigits.toInt();
    if (n < 1 || n > 65535)
        return false;
    nPort = uint16_t(n);
    return true;
}

// A dotted IPv4 address; the result in network order.
bool ParseAddress(const QString& strText, in_addr& addr)
{
    const QByteArray bytes = strText.trimmed().toLatin1();
    // inet_pton returns 1 only for a dotted-decimal IPv4 text, so host names and IPv6 addresses
    // fail here.
    return inet_pton(AF_INET, bytes.constData(), &addr) == 1;
}

void Tell(const QString& strText)
{
    AfxMessageBox(strText, MB_OK);
}

} // namespace

// ---------------------------------------------------------------- downloader

CAsyncPovYilImportDownloader::~CAsyncPovYilImportDownloader()
{
    // Before the members the callbacks use go away.
    Close();
}

// The result is written under the same lock that GetResult and ResetResult take, before the stored
// message is posted. The window therefore reads the final result when it handles the message. No
// message is posted when none is set or the window no longer exists.
HRESULT CAsyncPovYilImportDownloader::OnRequestComplete(HRESULT hr, HINTERNET, std::uint32_t, void*, std::uint32_t)
{
    {
        std::lock_guard lock(m_lock);
        m_hrResult = hr;
    }
    if (m_bReleaseOnComplete)
        ReleaseResources();
    if (m_nMessage != 0 && IsWindow(m_hReplyWnd))
        PostMessage(m_hReplyWnd, m_nMessage, m_wParam, m_lParam);
    return S_OK;
}

HRESULT CAsyncPovYilImportDownloader::GetResult() const
{
    std::lock_guard lock(m_lock);
    return m_hrResult;
}

void CAsyncPovYilImportDownloader::ResetResult()
{
    std::lock_guard lock(m_lock);
    // S_FALSE marks a transfer that has not ended, and ProcessReply treats anything but S_OK as a
    // failure.
    m_hrResult = S_FALSE;
}

// ---------------------------------------------------------------- reply

CloudReplyKind ParseCloudReply(const QByteArray& body, std::vector<SCloudRoute>& routes)
{
    // routes is emptied first, so NotAccount and NoRoutes always leave the caller an empty vector.
    routes.clear();
    TiXmlDocument doc;
    // An empty body, or one that ParseXml refuses under the nesting limit, is classed the same as
    // a refused login.
    if (body.isEmpty() || !ParseXml(doc, body, kMaxReplyNesting))
        return CloudReplyKind::NotAccount;
    const TiXmlElement* root = doc.FirstChildElement("remoteLogin");
    if (!root)
        return CloudReplyKind::NotAccount;
    const TiXmlElement* route = root->FirstChildElement("route");
    if (!route)
        return CloudReplyKind::NoRoutes;
    for (; route; route = route->NextSiblingElement("route")) {
        SCloudRoute r;
        // Incomplete routes are still kept, in document order. The && chain stops at the first
        // missing child, leaving the later strings of that route empty.
        r.bComplete = ChildText(route, "deviceName", r.strName) && ChildText(route, "MACaddress", r.strMac)
                      && ChildText(route, "IPaddress", r.strLanAddress) && ChildText(route, "portNumber", r.strPort)
                      && ChildText(route, "httpPortNum", r.strHttpPort)
                      && ChildText(route, "WANaddress", r.strWanAddress);
        // location is optional. When it is absent, strLocation stays empty and ApplyRoutes files
        // the route under "Default".
        ChildText(route, "location", r.strLocation);
        routes.push_back(std::move(r));
    }
    return CloudReplyKind::Routes;
}

// ---------------------------------------------------------------- job

CImportPovYil::CImportPovYil() = default;

CImportPovYil::~CImportPovYil()
{
    Cancel();
}

bool CImportPovYil::queryWebserver(HWND hReplyWnd)
{
    // Only one transfer runs at a time; a call made while one is running returns false without
    // showing a message.
    if (m_bRunning)
        return false;

    const QString strSetting = CloudHostSetting();
    SServiceUrl url;
    // Only Ok continues. Insecure is refused just like Invalid, so no connection is ever made to a
    // non-https address.
    switch (ParseServiceUrl(strSetting, url)) {
    case ServiceUrlResult::Ok: break;
    case ServiceUrlResult::Empty:
        Tell(QStringLiteral("No cloud service is configured, so no thermostats can be imported or refreshed."));
        return false;
    case ServiceUrlResult::Invalid:
    case ServiceUrlResult::Insecure:
        // The setting itself stays out of log and message: it may hold more than a host name.
        TraceLog(4, u"%S()  the cloud service address is not usable", "CImportPovYil::queryWebserver");
        Tell(QStringLiteral("The cloud service address in the settings cannot be used: it must be an https address."));
        return false;
    }

    HRESULT hr = S_OK;
    // The session is opened once and reused by later calls. The connection is closed and
    // reconnected on every call, so it follows the current setting.
    if (!m_session.GetHandle()) {
        hr = m_session.Open(LoadString(AFX_IDS_APP_TITLE), CWinHttpSession::ACCESS_NO_PROXY);
        if (FAILED(hr)) {
            TraceLog(4, u"%S()  Failed to create session, Error:%08X", "CImportPovYil::queryWebserver", hr);
            Tell(kUnableToConnect);
            return false;
        }
    }
    m_connection.Close();
    hr = m_connection.Connect(m_session, url.strHost, url.nPort, url.bSecure);
    if (FAILED(hr)) {
        TraceLog(4, u"Failed to create connection, Error:%08X", hr);
        Tell(kUnableToConnect);
        return false;
    }

    // The previous transfer's state is cleared before the downloader is reused: the result goes
    // back to S_FALSE and wParam gets a new transfer number. For example, the third call posts
    // wParam 3, so a late message from an earlier transfer fails IsCurrentReply.
    m_downloader.ReleaseResources();
    m_downloader.Close();
    m_downloader.ResetResult();
    m_downloader.m_hReplyWnd = hReplyWnd;
    m_downloader.m_nMessage = WMU_CLOUD_REFRESH_DONE;
    m_downloader.m_wParam = ++m_nTransfer;
    m_downloader.m_lParam = 0;

    // The credentials travel in the query, so they are encoded, and the
    // address is never logged.
    const QString strPath = url.strBasePath + QStringLiteral("connect.php?pstr=")
                            + QString::fromLatin1(QUrl::toPercentEncoding(m_strUser)) + u','
                            + QString::fromLatin1(QUrl::toPercentEncoding(m_strPassword));
    // SendRequest runs only after Initialize succeeded. A failure of either closes the downloader
    // and leaves m_bRunning false.
    hr = m_downloader.Initialize(m_connection, strPath);
    if (SUCCEEDED(hr))
        hr = m_downloader.SendRequest();
    if (FAILED(hr)) {
        m_downloader.Close();
        TraceLog(4, u"Failed to start download, Error:%08X", hr);
        Tell(kUnableToConnect);
        return false;
    }
    // m_bRunning is set only once the request is out, and IsCurrentReply depends on it.
    m_bRunning = true;
    return true;
}

void CImportPovYil::Cancel()
{
    // With m_bRunning false, IsCurrentReply rejects any completion message of this transfer that
    // was already posted.
    m_downloader.Close();
    m_bRunning = false;
}

bool CImportPovYil::ProcessReply()
{
    // Cleared first, because every reply ends the transfer whatever its outcome.
    m_bRunning = false;
    const HRESULT hr = m_downloader.GetResult();
    if (hr != S_OK) {
        const uint32_t dwStatus = m_downloader.GetLastStatusCode();
        TraceLog(4, u"%S()  the request failed, Error:%08X, HTTP status %u", "CImportPovYil::ProcessReply", hr,
                 dwStatus);
        // The login and timeout error codes get their own messages. Otherwise an HTTP status of
        // 300 or more is shown, and anything else is reported as a plain connection failure.
        if (Win32FromHResult(hr) == HTTP_ERROR_LOGIN_FAILURE)
            Tell(QStringLiteral("No devices found.  Please verify the username and password."));
        else if (Win32FromHResult(hr) == HTTP_ERROR_TIMEOUT)
            Tell(QStringLiteral("The cloud service did not answer in time."));
        else if (dwStatus >= 300)
            Tell(Format(u"The cloud service could not answer (HTTP status %u).", dwStatus));
        else
            Tell(kUnableToConnect);
        return false;
    }

    std::vector<SCloudRoute> routes;
    switch (ParseCloudReply(m_downloader.GetMemoryResponse(), routes)) {
    case CloudReplyKind::NotAccount:
        Tell(QStringLiteral("No devices found.  Please verify the username and password."));
        return false;
    case CloudReplyKind::NoRoutes:
        Tell(QStringLiteral("No devices found on server."));
        return false;
    case CloudReplyKind::Routes: break;
    }
    // Routes were found, so the reply counts as a success even if every route was skipped. Only
    // unreadable routes are reported to the user; incomplete ones appear only in the trace.
    const int nUnreadable = ApplyRoutes(routes);
    if (nUnreadable == 1)
        Tell(QStringLiteral("1 thermostat listed by the cloud service could not be read and was skipped."));
    else if (nUnreadable > 1)
        Tell(Format(u"%d thermostats listed by the cloud service could not be read and were skipped.", nUnreadable));
    return true;
}

uint32_t CImportPovYil::FindOrAddLocation(const QString& strName)
{
    // pDoc is used without a check; ApplyRoutes, the caller, returns early when there is no
    // document.
    CJovDoc* pDoc = CJovDoc::GetDoc();
    std::vector<uint32_t> locations;
    pDoc->GetElementsByType(ET_LOCATION, locations);
    for (uint32_t dwID : locations) {
        Elements::SLocationData* pLocation = pDoc->GetLocationData(dwID);
        // Names match ignoring case, so a route's "Office" reuses an existing "office", and the
        // first match found wins.
        if (!pLocation || pLocation->strName.compare(strName, Qt::CaseInsensitive) != 0)
            continue;
        // A matched location takes on this account's credentials. The document is marked modified
        // only when the stored credentials actually differed.
        if (pLocation->strUser != m_strUser || pLocation->strPassword != m_strPassword) {
            pLocation->strUser = m_strUser;
            pLocation->strPassword = m_strPassword;
            pDoc->SetModifiedFlag();
        }
        return dwID;
    }
    auto pLocation = std::make_unique<Elements::SLocationData>(pDoc->NewElementID());
    const uint32_t dwID = pLocation->dwID;
    pLocation->strName = strName;
    pLocation->strUser = m_strUser;
    pLocation->strPassword = m_strPassword;
    // 0 means the factory refused the location, and ApplyRoutes then skips the route.
    return CElementFactory::AddLocation(std::move(pLocation)) ? dwID : 0;
}

int CImportPovYil::ApplyRoutes(const std::vector<SCloudRoute>& routes)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return 0;
    // Thermostats made by this reply are not matched against later routes.
    std::vector<uint32_t> present;
    pDoc->GetElementsByType(ET_POVYIL, present);
    std::set<QString> createdMacs; // upper case

    // nRoute counts every route, skipped or not, so traced numbers give the route's 1-based
    // position in the reply.
    int nRoute = 0;
    int nUnreadable = 0;
    for (const SCloudRoute& route : routes) {
        ++nRoute;
        // Incomplete routes are traced but not counted as unreadable.
        if (!route.bComplete) {
            TraceLog(3, u"%S()  route %d skipped: incomplete", "CImportPovYil::ProcessReply", nRoute);
            continue;
        }
        // m_bUseWan chooses which of the route's two addresses the project will use; the other one
        // is never read.
        const QString& strAddress = m_bUseWan ? route.strWanAddress : route.strLanAddress;
        in_addr addr{};
        uint16_t nPort = 0;
        uint16_t nHttpPort = 0;
        const QString strMac = route.strMac.trimmed();
        // Every part must read for the route to be used. For example, a port of "0" or an address
        // given as a host name skips the route and counts it as unreadable.
        if (strMac.isEmpty() || !ParseAddress(strAddress, addr) || !ParsePort(route.strPort, nPort)
            || !ParsePort(route.strHttpPort, nHttpPort)) {
            TraceLog(3, u"%S()  route %d skipped: its MAC address, address or ports cannot be read",
                     "CImportPovYil::ProcessReply", nRoute);
            ++nUnreadable;
            continue;
        }

        QString strLocation = route.strLocation.trimmed();
        if (strLocation.isEmpty())
            strLocation = QStringLiteral("Default");
        const uint32_t dwLocationID = FindOrAddLocation(strLocation);
        // A location the factory refused drops the route without counting it as unreadable.
        if (!dwLocationID)
            continue;

        bool bPresent = false;
        // Every existing thermostat is checked, not only the first match. A match on address and
        // port only marks the route present. A MAC match, ignoring case, also updates that
        // thermostat's address and port to the route's values.
        for (uint32_t dwID : present) {
            Elements::SPovYilData* pStat = pDoc->GetPovYilData(dwID);
            if (!pStat)
                continue;
            if (pStat->addr.sin_addr.s_addr == addr.s_addr && pStat->addr.sin_port == nPort)
                bPresent = true;
            // An empty stored MAC never matches, so a thermostat without one can only be found by
            // address and port.
            if (!pStat->strMac.isEmpty() && pStat->strMac.compare(strMac, Qt::CaseInsensitive) == 0) {
                bPresent = true;
                if (pStat->addr.sin_addr.s_addr != addr.s_addr) {
                    pStat->addr.sin_family = AF_INET;
                    pStat->addr.sin_addr = addr;
                    pDoc->SetModifiedFlag();
                }
                if (pStat->addr.sin_port != nPort) {
                    pStat->addr.sin_port = nPort;
                    pDoc->SetModifiedFlag();
                }
            }
        }

        // MACs are keyed in upper case, so "aa:bb" and "AA:BB" in one reply count as the same
        // thermostat.
        const QString strMacKey = strMac.toUpper();
        // With m_bRefreshOnly set, nothing is created. Otherwise a second route with a MAC already
        // created from this reply is traced and skipped instead of making a duplicate.
        if (!bPresent && !m_bRefreshOnly && createdMacs.count(strMacKey)) {
            TraceLog(3, u"%S()  route %d skipped: MAC address %s listed twice", "CImportPovYil::ProcessReply", nRoute,
                     strMac);
        } else if (!bPresent && !m_bRefreshOnly) {
            Elements::SPovYilData record;
            record.strName = route.strName;
            record.strMac = strMac;
            record.addr.sin_family = AF_INET;
            record.addr.sin_addr = addr;
            record.addr.sin_port = nPort;
            record.wHttpPort = nHttpPort;
            record.strUser = m_strUser;
            record.strPassword = m_strPassword;
            // The MAC is remembered only after the factory has created the thermostat, so after a
            // failed create a later route with the same MAC may try again.
            if (const uint32_t dwNewID = CElementFactory::CreatePovYil(record, dwLocationID)) {
                createdMacs.insert(strMacKey);
                if (CJovDocHost* pHost = pDoc->GetHost())
                    pHost->SortChildren(dwNewID);
            }
        }
        // The location is expanded for every route that got this far, whether its thermostat was
        // present, created or refused.
        if (CJovDocHost* pHost = pDoc->GetHost())
            pHost->ExpandItemByID(dwLocationID);
    }
    return nUnreadable;
}
