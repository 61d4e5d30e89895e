#pragma once
// "Attributes" page of the wired-thermostat view: what the project knows of
// the thermostat (name, address, model, remote sensors and their labels,
// indicator lamps), its setpoint ranges sent to the device, and the outdoor
// temperature broadcast of its controller's line.
#include <cstdint>

#include "platform/CTabCtrlSSL.h"

class CRightViewStat;

namespace Elements {
struct SControllerKazData;
struct SThermostatData;
}

class CRightViewStatTabAttributes : public plat::CTabPageSSL
{
public:
    enum : int {
        IDD = 310,
        IDC_DESCRIPTION_LABEL = 1719,
        IDC_DESCRIPTION = 1352,
        IDC_ADDRESS_LABEL = 1717,
        IDC_ADDRESS = 1374,
        IDC_ADDRESS_SPIN = 1375,
        IDC_MODEL_LABEL = 1718,
        IDC_MODEL = 1376,
        IDC_COOL_MAX = 1354,
        IDC_COOL_MAX_SPIN = 1358,
        IDC_COOL_MIN = 1356,
        IDC_COOL_MIN_SPIN = 1360,
        IDC_HEAT_MAX = 1362,
        IDC_HEAT_MAX_SPIN = 1364,
        IDC_HEAT_MIN = 1366,
        IDC_HEAT_MIN_SPIN = 1368,
        IDC_UPDATE_RANGES = 1370,
        IDC_FACTORY = 1372,
        IDC_LABELS_GROUP = 1400,
        IDC_INDOOR_FITTED = 1805,
        IDC_ROOM = 1713,
        IDC_RETURN_AIR = 1714,
        IDC_OUTDOOR_FITTED = 1807,
        IDC_OUTDOOR = 1715,
        IDC_SUPPLY_AIR = 1716,
        IDC_BROADCAST = 1725,
        IDC_LED1 = 1808,
        IDC_LED1_LABEL = 1810,
        IDC_LED2 = 1809,
        IDC_LED2_LABEL = 1811,
    };

    explicit CRightViewStatTabAttributes(CRightViewStat* pView, QWidget* pParent = nullptr);

    void ClearView();
    void SetAllowChanges(bool) {}
    void UpdateView();
    bool IsViewDirty();
    void UpdateStructures();
    void InitializeControls();
    // "Broadcast Outdoor" from the controller's broadcaster.
    void RefreshSensors();

    void OnBtnClickedUpdateSetpointRanges();
    void OnBnClickedCheckBroadcastOutdoor();

protected:
    const plat::MessageMap* GetMessageMap() const override;

private:
    void OnCmd_WMM(plat::WPARAM wParam);
    void OnCmd_WOS(plat::WPARAM wParam);
    void OnFactoryRanges();
    void OnOutdoorFittedClicked();
    void OnLampClicked(int nLamp);
    void SendOutdoorBroadcast(int nNumber);
    void SetBroadcastBox(int nState);
    // The controller the tree shows the thermostat under.
    Elements::SControllerKazData* GetTreeController() const;
    // The thermostat's own controller is up.
    bool IsParentEstablished() const;

    CRightViewStat* m_pView;
};
