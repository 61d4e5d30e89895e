#pragma once
// "Thermostat Update" page of the wired-thermostat view: temporary setpoints,
// mode and fan for the day and for the night, each half sent on its own and
// valid until the thermostat's next scheduled event.
#include "platform/CTabCtrlSSL.h"

class CRightViewStat;

class CRightViewStatTabUpdate : public plat::CTabPageSSL
{
public:
    enum : int {
        IDD = 309,
        IDC_DAY_COOL = 1337,
        IDC_DAY_COOL_SPIN = 1339,
        IDC_DAY_HEAT = 1338,
        IDC_DAY_HEAT_SPIN = 1340,
        IDC_DAY_AUTO = 1341,
        IDC_DAY_OFF = 1342,
        IDC_DAY_COOL_MODE = 1343,
        IDC_DAY_HEAT_MODE = 1344,
        IDC_DAY_EHEAT = 1345,
        IDC_DAY_FAN_AUTO = 1346,
        IDC_DAY_FAN_ON = 1347,
        IDC_DAY_SEND = 1348,
        IDC_OR = 1383,
        IDC_NIGHT_COOL = 1349,
        IDC_NIGHT_COOL_SPIN = 1353,
        IDC_NIGHT_HEAT = 1355,
        IDC_NIGHT_HEAT_SPIN = 1357,
        IDC_NIGHT_AUTO = 1359,
        IDC_NIGHT_OFF = 1361,
        IDC_NIGHT_COOL_MODE = 1363,
        IDC_NIGHT_HEAT_MODE = 1365,
        IDC_NIGHT_EHEAT = 1367,
        IDC_NIGHT_FAN_AUTO = 1369,
        IDC_NIGHT_FAN_ON = 1371,
        IDC_NIGHT_SEND = 1373,
    };

    explicit CRightViewStatTabUpdate(CRightViewStat* pView, QWidget* pParent = nullptr);

    void ClearView();
    void SetAllowChanges(bool) {}
    void UpdateView();
    bool IsViewDirty() { return false; }
    void UpdateStructures() {}
    void InitializeControls();

    void OnBtnClickedDaySend();
    void OnBtnClickedNightSend();

protected:
    const plat::MessageMap* GetMessageMap() const override;

private:
    // One half of the page: its controls, what it sends, and its log name.
    struct SHalf
    {
        int idCool, idCoolSpin, idHeat, idHeatSpin;
        int idModes[5];              // Auto, Off, Cool, Heat, E Heat
        int idFans[2];               // Auto, On
        int nDayNight;
        const char* pszSender;
    };
    static const SHalf kDay;
    static const SHalf kNight;

    void Send(const SHalf& half);
    void OnCmdUpdateComplete(plat::WPARAM wParam);
    void PushDeadband(int nID);
    void EnableSendButtons(bool bEnable);

    CRightViewStat* m_pView;
    bool m_bLoading = false;
};
