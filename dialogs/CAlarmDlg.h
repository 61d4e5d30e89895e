#pragma once
// The pop-up of a new temperature alarm of a wired thermostat. Modeless, one
// per alarm; dismissing it tells its parent (the thermostat table) when to
// remind the user again, and the dialog deletes itself.
#include <QString>
#include <cstdint>

#include "platform/CDialog.h"

class CAlarmDlg : public plat::CDialog
{
public:
    enum : int {
        IDD = 401,
        IDC_ICON_FRAME = 1700,
        IDC_HEADING = 1425,
        IDC_LINE_CONTROLLER = 1701,
        IDC_LINE_TIME = 1702,
        IDC_LINE_READING = 1703,
        IDC_REMIND = 1704,
    };

    explicit CAlarmDlg(QWidget* pParent = nullptr);

    // Filled by the creator before the dialog is shown.
    uint32_t m_dwID = 0;
    QString m_strControllerName;
    int64_t m_tAlarm = 0;
    QString m_strStatName;
    uint8_t m_bIndoor = 1;
    int32_t m_nTemperature = 0;

    bool OnInitDialog() override;
    // "Dismiss", Escape and the close box.
    void OnCancel() override;
    void OnOK() override {}
};
