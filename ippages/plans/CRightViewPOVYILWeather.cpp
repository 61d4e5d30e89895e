/*
 * Shows current conditions and a seven-day forecast that it fetches over HTTP from the weather
 * host named in the settings. A refresh requests conditions when the weather element already has a
 * ZIP code and a country. Otherwise it first reads the site info of the thermostat's basic config,
 * and OnCommandComplete copies it over and then requests. Every download goes through the one
 * m_downloader. Start tags each download with a new m_nTransfer, which comes back as wParam, so
 * late answers to abandoned downloads are dropped. The conditions reply queues icon addresses in
 * m_icons, which are then fetched one at a time.
 */
#include "ippages/plans/CRightViewPOVYILWeather.h"

#include <QFont>
#include <QPainter>
#include <QRandomGenerator>
#include <QUrl>

#include "comm/PovYilCommand.h"
#include "ippages/plans/WeatherReply.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilData.h"
#include "model/SPovYilWeatherData.h"
#include "platform/CJovSettings.h"
#include "platform/Format.h"
#include "platform/Message.h"
#include "platform/MessageMap.h"
#include "platform/ServiceUrl.h"
#include "platform/StringTable.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "res/StringIds.h"
#include "uicore/PageHelp.h"

using namespace plat::ui;
using plat::FAILED;
using plat::HRESULT;
using plat::SUCCEEDED;
using V = CRightViewPOVYILWeather;

namespace {

const QString kNoValue = QStringLiteral("--");
// The current-conditions value labels: cleared together in ClearView and made bold in the
// constructor.
const int kValues[] = {V::IDC_TEMP, V::IDC_HUMIDITY, V::IDC_FEELS_LIKE, V::IDC_WIND, V::IDC_LAST_UPDATE};

// The one child of the thermostat of that type, or 0 when there is none or more than one.
uint32_t OnlyChild(CJovDoc& doc, uint32_t dwThermostat, uint32_t dwType)
{
    std::vector<uint32_t> children;
    doc.GetChildren(dwThermostat, dwType, children);
    return children.size() == 1 ? children[0] : 0;
}

// Percent-encoding keeps the ZIP code and country from changing the query's shape; e.g. "a&b"
// becomes "a%26b".
QString Encoded(const QString& strValue)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(strValue));
}

} // namespace

// ---------------------------------------------------------------- icon

CWeatherImage::CWeatherImage(QWidget* pParent) : QWidget(pParent)
{
    // The picture is drawn stretched to this 64×64 area, whatever its own size.
    setFixedSize(64, 64);
}

void CWeatherImage::SetImage(const QImage& image)
{
    m_image = image;
    update();
}

void CWeatherImage::Reset()
{
    // The address is cleared too, so the next reply downloads the icon again instead of treating
    // it as already shown.
    m_strAddress.clear();
    m_image = QImage();
    update();
}

void CWeatherImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Filled first, so a missing or undecodable image shows as plain page colour.
    painter.fillRect(rect(), PovYilPalette::Page);
    if (!m_image.isNull())
        painter.drawImage(rect(), m_image);
}

// ---------------------------------------------------------------- transfer

CAsyncDownloader::~CAsyncDownloader()
{
    // Before the members the callbacks use go away.
    Close();
}

HRESULT CAsyncDownloader::OnRequestComplete(HRESULT hr, HINTERNET, std::uint32_t, void*, std::uint32_t)
{
    // Posted whether or not the request failed, with the transfer number in m_wParam. The page
    // decides whether the answer is current. The window check keeps a message from going to a
    // window that no longer exists.
    if (FAILED(hr))
        DropResources();
    if (m_nMessage != 0 && plat::IsWindow(m_hWnd))
        plat::PostMessage(m_hWnd, m_nMessage, m_wParam, m_lParam);
    return plat::S_OK;
}

HRESULT CAsyncDownloader::OnDataReceived(const std::uint8_t* pbyData, std::uint32_t dwSize)
{
    // A limit of 0 means unlimited. With a limit of 1000, 900 bytes already received and a
    // 200-byte chunk, 1100 > 1000 fails the transfer.
    if (m_nMaxBytes > 0 && qsizetype(GetBytesReceived() + dwSize) > m_nMaxBytes)
        return plat::E_OUTOFMEMORY;
    return CAsyncWinHttpDownloader::OnDataReceived(pbyData, dwSize);
}

// ---------------------------------------------------------------- page

PLAT_MESSAGE_MAP(CRightViewPOVYILWeather, CRightView,
                 plat::On(WMU_WEATHER_CONDITIONS, &CRightViewPOVYILWeather::OnConditionsReply),
                 plat::On(WMU_WEATHER_ICON, &CRightViewPOVYILWeather::OnIconReply))

CRightViewPOVYILWeather::CRightViewPOVYILWeather(QWidget* pParent) : CRightViewPOVYIL(IDD, pParent)
{
    const Node current = Column{
        Label(IDC_HEADING, QStringLiteral("Current Conditions")),
        Grid{{Label(IDC_UPDATE_CAPTION, QStringLiteral("Last Update:")), Label(IDC_LAST_UPDATE, kNoValue).Factor(1)},
             {Label(IDC_TEMP_CAPTION, QStringLiteral("Temp:")), Label(IDC_TEMP, kNoValue)},
             {Label(IDC_HUMIDITY_CAPTION, QStringLiteral("Humidity:")), Label(IDC_HUMIDITY, kNoValue)},
             {Label(IDC_WIND_CAPTION, QStringLiteral("Avg Wind:")), Label(IDC_WIND, kNoValue)},
             {Label(IDC_FEELS_CAPTION, QStringLiteral("Feels Like:")), Label(IDC_FEELS_LIKE, kNoValue)}}
            .ColumnStretch(1, 1)};
    // One column per entry of kDays, each with factor 1, so the days share the band's width
    // equally.
    std::vector<Node> columns;
    for (const SDayIds& d : kDays)
        columns.push_back(Column{Label(d.idDay, kNoValue).Align(Qt::AlignHCenter),
                                 Label(d.idDate, kNoValue).Align(Qt::AlignHCenter),
                                 Custom(d.idIcon, [](QWidget* p) { return new CWeatherImage(p); }).Align(Qt::AlignHCenter),
                                 Row{Label(QStringLiteral("High:")), Label(d.idHigh, kNoValue)},
                                 Row{Label(QStringLiteral("Low:")), Label(d.idLow, kNoValue)}}
                              .Factor(1));
    BuildPage(Column{current, plat::ui::Box(IDC_FORECAST_BAND, QString(), Row(columns))});

    SetBandColor(IDC_FORECAST_BAND, PovYilPalette::Group);
    SetBandFrame(IDC_FORECAST_BAND, PovYilPalette::Frame, 2);
    // Every label on this page gets point size 10; only the boldness differs.
    auto setFont = [this](int nID, bool bBold) {
        QFont font = GetDlgItem(nID)->font();
        font.setPointSize(10);
        font.setBold(bBold);
        GetDlgItem(nID)->setFont(font);
    };
    setFont(IDC_HEADING, true);
    SetLabelColors(IDC_HEADING, PovYilPalette::Title, PovYilPalette::Page);
    for (int nID : {IDC_UPDATE_CAPTION, IDC_TEMP_CAPTION, IDC_HUMIDITY_CAPTION, IDC_WIND_CAPTION, IDC_FEELS_CAPTION})
        setFont(nID, false);
    for (int nID : kValues)
        setFont(nID, true);
    for (const SDayIds& d : kDays) {
        setFont(d.idHigh, true);
        setFont(d.idLow, true);
    }
}

CRightViewPOVYILWeather::~CRightViewPOVYILWeather()
{
    // Stops the downloader before the page's members that its completion uses go away.
    m_downloader.Close();
}

const SHelpPage* CRightViewPOVYILWeather::GetHelpPage() const
{
    return &kHelpWeather;
}

CWeatherImage* CRightViewPOVYILWeather::Icon(int nDay) const
{
    // The cast holds because the constructor made each idIcon a CWeatherImage through Custom.
    return static_cast<CWeatherImage*>(GetDlgItem(kDays[nDay].idIcon));
}

void CRightViewPOVYILWeather::ClearView()
{
    // Day names and dates keep their text; only icons, highs, lows and current values are reset.
    for (int i = 0; i < 7; ++i) {
        Icon(i)->Reset();
        SetDlgItemText(kDays[i].idHigh, kNoValue);
        SetDlgItemText(kDays[i].idLow, kNoValue);
    }
    for (int nID : kValues)
        SetDlgItemText(nID, kNoValue);
}

void CRightViewPOVYILWeather::StartRefresh()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Nothing is fetched offline or when logged out, so the shown values stay as they are.
    if (!pDoc || !IsLoggedIn() || g_bWorkOffline)
        return;
    const Elements::SPovYilWeatherData* pWeather =
            pDoc->GetPovYilWeatherData(dwID);
    if (pWeather && !pWeather->strZipCode.isEmpty() && !pWeather->strCountry.isEmpty())
        RequestConditions();
    else
        RequestSiteInfo();
}

void CRightViewPOVYILWeather::RequestSiteInfo()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    CPovYilAgent* pAgent = GetAgent();
    if (!pDoc || !pAgent)
        return;
    // Only when the thermostat has exactly one basic config child. The answer arrives in
    // OnCommandComplete.
    if (const uint32_t dwBasic = OnlyChild(*pDoc, GetThermostatId(), ET_POVYIL_CONFIG_BASIC)) {
        auto pSite = std::make_unique<SPovYilSiteInfo>();
        pAgent->Read<CMD_RMTST>(dwBasic, pSite);
    }
}

void CRightViewPOVYILWeather::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Both reading and writing the site info refresh the stored ZIP code and country, but only a
    // read goes on to request conditions.
    if (pDoc && pResult && (pResult->nCmd == CMD_RMTST || pResult->nCmd == CMD_WMTST) && pResult->nResult == 1
        && IsOwnElement(dwElementID)) {
        const uint32_t dwStat = GetThermostatId();
        Elements::SPovYilWeatherData* pWeather =
            pDoc->GetPovYilWeatherData(OnlyChild(*pDoc, dwStat, ET_POVYIL_WEATHER));
        const Elements::SPovYilConfigBasicData* pBasic = pDoc->GetPovYilConfigBasicData(dwElementID);
        if (pWeather && pBasic && pBasic->pSiteInfo) {
            pWeather->strZipCode = pBasic->pSiteInfo->strZip;
            pWeather->strCountry = pBasic->pSiteInfo->strCountry;
        }
        if (pResult->nCmd == CMD_RMTST)
            RequestConditions();
    }
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}

bool CRightViewPOVYILWeather::Connect()
{
    plat::SServiceUrl url;
    // The setting is parsed on every call, so a changed host takes effect at the next request.
    switch (plat::ParseServiceUrl(settings::WeatherHost.Read(), url)) {
    case plat::ServiceUrlResult::Ok: break;
    case plat::ServiceUrlResult::Empty:
        SetDlgItemText(IDC_LAST_UPDATE, QStringLiteral("No weather service is configured."));
        return false;
    case plat::ServiceUrlResult::Invalid:
    case plat::ServiceUrlResult::Insecure:
        // The setting stays out of the log: it may hold more than a host name.
        TraceLog(4, u"%S()  the weather service address is not usable", "CRightViewPOVYILWeather::Connect");
        SetDlgItemText(IDC_LAST_UPDATE,
                       QStringLiteral("The weather service address in the settings cannot be used: it must be an "
                                      "https address."));
        return false;
    }
    // The session is opened once and kept. The connection is reopened each call, because the host
    // may have changed.
    if (!m_session.GetHandle()) {
        const HRESULT hr = m_session.Open(plat::LoadString(AFX_IDS_APP_TITLE), CWinHttpSession::ACCESS_NO_PROXY);
        if (FAILED(hr)) {
            TraceLog(4, u"%S()  Failed to create session, Error:%08X", "CRightViewPOVYILWeather::InitializeSession",
                     hr);
            return false;
        }
    }
    m_connection.Close();
    const HRESULT hr = m_connection.Connect(m_session, url.strHost, url.nPort, url.bSecure);
    if (FAILED(hr)) {
        TraceLog(4, u"Failed to create connection, Error:%08X", hr);
        return false;
    }
    // Kept for RequestConditions, which builds its path on it. Icon paths come from their own
    // URLs.
    m_strBasePath = url.strBasePath;
    return true;
}

bool CRightViewPOVYILWeather::Start(const QString& strPath, plat::UINT nMessage, qsizetype nMaxBytes)
{
    // Whatever still runs is abandoned; its answer, should it come, names an old transfer.
    m_downloader.ReleaseResources();
    m_downloader.Close();
    m_downloader.m_hWnd = GetSafeHwnd();
    m_downloader.m_nMessage = nMessage;
    // Each start gets a new number. The reply handlers ignore messages carrying any other one.
    m_downloader.m_wParam = ++m_nTransfer;
    m_downloader.m_nMaxBytes = nMaxBytes;
    HRESULT hr = m_downloader.Initialize(m_connection, strPath);
    if (SUCCEEDED(hr))
        hr = m_downloader.SendRequest();
    // On failure the downloader is closed, so no message for this transfer number can follow.
    if (FAILED(hr)) {
        m_downloader.Close();
        TraceLog(4, u"Failed to start download, Error:%08X", hr);
        return false;
    }
    return true;
}

void CRightViewPOVYILWeather::RequestConditions()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilWeatherData* pWeather = pDoc ? pDoc->GetPovYilWeatherData(dwID) : nullptr;
    // The weather data is read before Connect, so a missing element still sends a request with an
    // empty ZIP code and country.
    if (!Connect())
        return;
    // Dropping the queue abandons icons of an earlier reply. Their downloads also carry an older
    // transfer number.
    m_icons.clear();
    const QString strZip = pWeather ? pWeather->strZipCode : QString();
    const QString strCountry = pWeather ? pWeather->strCountry : QString();
    // A value from 0 to 65534, so the query differs between requests.
    const int nRandom = int(QRandomGenerator::global()->bounded(65535));
    const QString strPath = m_strBasePath
                            + plat::Format(u"weather_provider.php?r=%d&zcode=%s&units=%d&country=%s", nRandom,
                                           Encoded(strZip), GetTemperatureScale() == 1 ? 1 : 0, Encoded(strCountry));
    Start(strPath, WMU_WEATHER_CONDITIONS, weather::kMaxReplyBytes);
}

plat::LRESULT CRightViewPOVYILWeather::OnConditionsReply(plat::WPARAM wParam, plat::LPARAM)
{
    // A reply to an abandoned download is ignored and its data left in place.
    if (wParam != m_nTransfer)
        return 0;
    const weather::SReply reply = weather::ParseReply(m_downloader.GetMemoryResponse());
    m_downloader.ReleaseResources();
    ShowReply(reply);
    return 0;
}

void CRightViewPOVYILWeather::ShowReply(const weather::SReply& reply)
{
    // An empty or missing document leaves the page unchanged. An invalid one only replaces the
    // last-update text.
    if (reply.kind == weather::SReply::Kind::NoDocument)
        return;
    if (reply.kind == weather::SReply::Kind::NotValid) {
        SetDlgItemText(IDC_LAST_UPDATE, QStringLiteral("No data available"));
        return;
    }
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SPovYilWeatherData* pWeather = pDoc ? pDoc->GetPovYilWeatherData(dwID) : nullptr;
    if (!pWeather)
        return;
    // Each value is shown only when the reply has it. Temperature and humidity are also stored as
    // numbers in the weather element.
    if (reply.lastUpdate)
        SetDlgItemText(IDC_LAST_UPDATE, *reply.lastUpdate);
    if (reply.temperature) {
        SetDlgItemText(IDC_TEMP, *reply.temperature);
        pWeather->nOutdoorTemperature = reply.nTemperature;
    }
    if (reply.feelsLike)
        SetDlgItemText(IDC_FEELS_LIKE, *reply.feelsLike);
    if (reply.humidity) {
        SetDlgItemText(IDC_HUMIDITY, *reply.humidity);
        pWeather->nOutdoorHumidity = reply.nHumidity;
    }
    if (reply.wind)
        SetDlgItemText(IDC_WIND, *reply.wind);
    // Days missing from the reply keep their old text, but their icon addresses are still examined
    // below.
    for (int i = 0; i < 7; ++i) {
        if (const auto& day = reply.days[i]) {
            SetDlgItemText(kDays[i].idDay, day->strDay);
            SetDlgItemText(kDays[i].idDate, day->strDate);
            SetDlgItemText(kDays[i].idHigh, day->strHigh);
            SetDlgItemText(kDays[i].idLow, day->strLow);
        }
        if (reply.icons[i].isEmpty())
            continue;
        CWeatherImage* pIcon = Icon(i);
        // An icon already showing the picture of its address keeps it.
        if (pIcon->m_strAddress == reply.icons[i] && !pIcon->GetImage().isNull())
            continue;
        pIcon->m_strAddress = reply.icons[i];
        // m_icons is used as a set, so an address shared by several days is downloaded once.
        // OnIconReply gives the image to every icon with that address.
        m_icons.insert(reply.icons[i]);
    }
    DownloadNextIcon();
}

void CRightViewPOVYILWeather::DownloadNextIcon()
{
    // Invalid addresses, and addresses without a path, are dropped until one can be fetched. Only
    // one transfer runs at a time, and the next one starts from OnIconReply.
    while (!m_icons.empty()) {
        // Only the path and query are asked for, and of the weather host: an
        // answer cannot send the page to another server.
        const QUrl url(*m_icons.begin());
        QString strPath = url.isValid() ? url.path(QUrl::FullyEncoded) : QString();
        if (strPath.isEmpty()) {
            m_icons.erase(m_icons.begin());
            continue;
        }
        if (url.hasQuery())
            strPath += u'?' + url.query(QUrl::FullyEncoded);
        if (Connect())
            Start(strPath, WMU_WEATHER_ICON, weather::kMaxIconBytes);
        return;
    }
}

plat::LRESULT CRightViewPOVYILWeather::OnIconReply(plat::WPARAM wParam, plat::LPARAM)
{
    // A transfer started by DownloadNextIcon always fetches the first entry of m_icons, so that
    // entry is the one being answered.
    if (wParam != m_nTransfer || m_icons.empty())
        return 0;
    const QString strAddress = *m_icons.begin();
    m_icons.erase(m_icons.begin());
    // Data that does not decode gives a null image, so the icon shows as plain page colour.
    const QImage image = QImage::fromData(m_downloader.GetMemoryResponse());
    m_downloader.ReleaseResources();
    for (int i = 0; i < 7; ++i)
        if (Icon(i)->m_strAddress == strAddress)
            Icon(i)->SetImage(image);
    // Goes on with the next queued address; the chain ends when m_icons is empty.
    DownloadNextIcon();
    return 0;
}
