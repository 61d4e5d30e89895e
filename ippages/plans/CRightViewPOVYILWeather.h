#pragma once
// The weather at an IP thermostat's site: current conditions and a seven-day
// forecast from the weather data host (a setting) for the zip or post code
// and country of the thermostat's site information. One request is in flight
// at a time: a new one abandons the last, whose answer is then ignored; the
// forecast icons follow one after another, each address fetched once.
#include <QImage>
#include <QWidget>
#include <set>

#include "comm/CAsyncWinHttpDownloader.h"
#include "ippages/settings/CRightViewPOVYIL.h"

namespace weather {
struct SReply;
}

// To the page when a transfer has ended; wParam names the transfer.
constexpr plat::UINT WMU_WEATHER_ICON = 0x80AE;
constexpr plat::UINT WMU_WEATHER_CONDITIONS = 0x80AF;

// A forecast icon: the page colour with the downloaded picture stretched over it.
class CWeatherImage : public QWidget
{
public:
    explicit CWeatherImage(QWidget* pParent = nullptr);

    void SetImage(const QImage& image);
    const QImage& GetImage() const { return m_image; }
    void Reset();

    QString m_strAddress;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QImage m_image;
};

// A transfer of the page that posts its stored message when it has ended and
// stops collecting past a size limit.
class CAsyncDownloader : public CAsyncWinHttpDownloader
{
public:
    ~CAsyncDownloader() override;

    plat::HRESULT OnRequestComplete(plat::HRESULT hr, HINTERNET hHandle, std::uint32_t dwStatus, void* pInfo,
                                    std::uint32_t dwLength) override;
    plat::HRESULT OnDataReceived(const std::uint8_t* pbyData, std::uint32_t dwSize) override;

    // Set before each transfer.
    plat::HWND m_hWnd = 0;
    plat::UINT m_nMessage = 0;
    plat::WPARAM m_wParam = 0;
    plat::LPARAM m_lParam = 0;
    qsizetype m_nMaxBytes = 0;
};

class CRightViewPOVYILWeather : public CRightViewPOVYIL
{
public:
    enum : int { IDD = 433, IDC_HEADING = 2671, IDC_UPDATE_CAPTION = 2672, IDC_LAST_UPDATE = 2673,
                 IDC_TEMP_CAPTION = 2674, IDC_TEMP = 2675, IDC_HUMIDITY_CAPTION = 2676, IDC_HUMIDITY = 2677,
                 IDC_WIND_CAPTION = 2678, IDC_WIND = 2679, IDC_FEELS_CAPTION = 2680, IDC_FEELS_LIKE = 2681,
                 IDC_FORECAST_BAND = 2665 };
    // The controls of a forecast day.
    struct SDayIds
    {
        int idDay, idDate, idIcon, idHigh, idLow;
    };
    static constexpr SDayIds kDays[7] = {
        {.idDay = 2668, .idDate = 2685, .idIcon = 2667, .idHigh = 2669, .idLow = 2670},
        {.idDay = 2687, .idDate = 2692, .idIcon = 2686, .idHigh = 2690, .idLow = 2691},
        {.idDay = 2694, .idDate = 2699, .idIcon = 2693, .idHigh = 2697, .idLow = 2698},
        {.idDay = 2701, .idDate = 2706, .idIcon = 2700, .idHigh = 2704, .idLow = 2705},
        {.idDay = 2708, .idDate = 2713, .idIcon = 2707, .idHigh = 2711, .idLow = 2712},
        {.idDay = 2715, .idDate = 2720, .idIcon = 2714, .idHigh = 2718, .idLow = 2719},
        {.idDay = 2722, .idDate = 2727, .idIcon = 2721, .idHigh = 2725, .idLow = 2726},
    };

    explicit CRightViewPOVYILWeather(QWidget* pParent = nullptr);
    ~CRightViewPOVYILWeather() override;

    void ClearView() override;
    void StartRefresh() override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    const SHelpPage* GetHelpPage() const override;

    void RequestSiteInfo();
    void RequestConditions();
    void DownloadNextIcon();
    CWeatherImage* Icon(int nDay) const;
    // Icon addresses still to fetch.
    const std::set<QString>& PendingIcons() const { return m_icons; }

protected:
    const plat::MessageMap* GetMessageMap() const override;

private:
    plat::LRESULT OnConditionsReply(plat::WPARAM wParam, plat::LPARAM lParam);
    plat::LRESULT OnIconReply(plat::WPARAM wParam, plat::LPARAM lParam);
    void ShowReply(const weather::SReply& reply);
    // Opens the session and names the host; false, after saying why on the
    // page, when the host is not configured or cannot be used.
    bool Connect();
    // Starts a GET of the path; the transfer replaces any still running.
    bool Start(const QString& strPath, plat::UINT nMessage, qsizetype nMaxBytes);

    CWinHttpSession m_session;
    CWinHttpConnection m_connection;
    CAsyncDownloader m_downloader;
    QString m_strBasePath;
    plat::WPARAM m_nTransfer = 0;
    std::set<QString> m_icons;
};
