#pragma once
// Shows how far the clock of a KAZ controller or a web relay is from the time
// it should show, and sets it on request. The reference is the PC clock or
// Internet time (the PC clock corrected by the time server), taken in the
// device's own zone with or without daylight saving as set for the device.
// Interactive, a controller's clock is read first; in automatic mode (the
// controller table, after its own read found the clock far off) the stored
// offset is shown and nothing is read or asked.
#include <QString>
#include <cstdint>
#include <optional>

#include "dialogs/CDeviceDialog.h"
#include "model/CTimeZone.h"
#include "platform/Cursor.h"

class CClockSyncDlg : public CDeviceDialog
{
public:
    enum : int {
        IDD = 267,
        IDC_STATUS = 1153,
        IDC_DEVICE_TIME = 1154,
        IDC_REFERENCE_TIME = 1155,
        IDC_QUESTION = 1173,
        IDC_IMAGE = 1480,
        IDC_DEVICE_ZONE = 1818,
        IDC_REFERENCE_ZONE = 1819,
        IDC_REFERENCE_CAPTION = 1820,
        IDC_DEVICE_CAPTION = 1821,
        IDC_TIME_SERVER_NOTE = 1174, // shown when the time server could not be used
        IDC_YES = 6,                 // IDYES
        IDC_NO = 2,                  // IDCANCEL; "Close" in the close-only state
    };
    static constexpr plat::UINT_PTR TIMER_CLOCK_REFRESH = 10042;
    static constexpr plat::UINT CLOCK_REFRESH_MS = 1000;
    // Posted by the Internet time query: wParam 1 and lParam the correction,
    // or wParam 0 when the query failed.
    static constexpr plat::UINT WMU_INTERNET_CORRECTION = 0x80D3;

    // Sets the clock-dialog-open flag for the dialog's lifetime.
    explicit CClockSyncDlg(QWidget* pParent = nullptr);
    ~CClockSyncDlg() override;

    // Set by the caller before the dialog runs.
    uint32_t m_dwID = 0;
    uint8_t m_bAutomatic = 0;

    bool OnInitDialog() override;
    void done(int nResult) override;

    bool IsClockRead() const { return m_bClockRead != 0; }
    int32_t GetInternetCorrection() const { return m_nCorrection; }
    // The time server could not be used: the PC clock is the reference.
    bool IsTimeServerFailed() const { return m_bTimeServerFailed; }
    bool IsCloseOnly() const { return m_bCloseOnly; }

    // The device's local time now, plus the Internet correction when asked.
    int64_t GetDeviceExpectedTime(bool bAddCorrection) const;
    void RefreshTimes();
    void UpdateStatusText();

    // The status line for a device of that kind whose clock is nDifference
    // seconds off (either way) the named zone's time.
    static QString StatusText(bool bController, const QString& strName, int nDifference, const QString& strZone);

protected:
    const plat::MessageMap* GetMessageMap() const override;
    void OnTimer(plat::UINT_PTR nIDEvent) override;

private:
    bool IsController() const;
    // Internet time is the chosen reference and the time server has not failed.
    bool IsInternetTime() const;
    QString ReferenceZoneName() const;
    void ShowReferenceCaption();
    QString DeviceName() const;
    // The close-only state: "No" reads "Close"; "Yes" and the question go.
    void SetCloseOnly();
    void EnableYes();
    void OnSetClock();
    plat::LRESULT OnCmd_RSC(plat::WPARAM wParam);
    plat::LRESULT OnCmd_WSC(plat::WPARAM wParam);
    plat::LRESULT OnRtcSetupReply(plat::WPARAM wParam);
    plat::LRESULT OnFreeReply(plat::WPARAM wParam);
    plat::LRESULT OnInternetCorrection(plat::WPARAM wParam, plat::LPARAM lParam);

    uint8_t m_bClockRead = 0;
    int32_t m_nCorrection = 0;
    // Internet time is being asked for; the clock cannot be set meanwhile.
    bool m_bCorrectionPending = false;
    bool m_bTimeServerFailed = false;
    bool m_bCloseOnly = false;
    CTimeZoneArray m_zones;
    std::optional<plat::CWaitCursor> m_waitCursor;
};
