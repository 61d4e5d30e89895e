#pragma once
// Sends one set of setpoints, day or night, mode and fan to every answering
// wired thermostat of one KAZ controller, one thermostat at a time; the
// settings last until each thermostat's next scheduled event.
#include <cstdint>
#include <vector>

#include "dialogs/CDeviceDialog.h"

class CSendAllThermostatsDlg : public CDeviceDialog
{
public:
    enum : int {
        IDD = 406,
        IDC_COOL = 1738,
        IDC_HEAT = 1739,
        IDC_COOL_SPIN = 1740,
        IDC_HEAT_SPIN = 1741,
        IDC_PROGRESS = 1156,
        IDC_DAY = 1350,
        IDC_NIGHT = 1351,
        IDC_MODE_AUTO = 1750,
        IDC_MODE_OFF = 1751,
        IDC_MODE_COOL = 1752,
        IDC_MODE_HEAT = 1753,
        IDC_MODE_EHEAT = 1754,
        IDC_FAN_AUTO = 1761,
        IDC_FAN_ON = 1762,
        IDC_STATUS = 1425,
        IDC_ICON = 1480,
        IDC_SEND = 1773,
    };

    explicit CSendAllThermostatsDlg(QWidget* pParent = nullptr);

    // Set by the caller before the dialog runs.
    uint32_t m_dwControllerID = 0;

    bool OnInitDialog() override;

    // The thermostats still to be sent, the last one next.
    const std::vector<uint32_t>& GetPending() const { return m_pending; }

protected:
    const plat::MessageMap* GetMessageMap() const override;

private:
    void PushDeadband(int nID);
    void OnSendUpdates();
    // Sends to the next thermostat, or reports and closes when none is left.
    void SendNext();
    plat::LRESULT OnCmd_WAS(plat::WPARAM wParam);

    std::vector<uint32_t> m_pending;
    int m_nFailed = 0;
    int m_nSucceeded = 0;
};
