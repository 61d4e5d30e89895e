#pragma once
// The humidification and dehumidification panels of the relay function
// page: whether the relay works with the heating (cooling) only or on its
// own, the humidity it acts at and the variance around it.
#include "ippages/plans/CPovYilRelayPanel.h"

// What tells the two panels apart.
struct SHumidityPanelSpec
{
    int nIDD;
    const char16_t* pszTitle;
    int idMode;
    const char16_t* pszWith;          // entry 0
    const char16_t* pszIndependent;   // entry 1
    const char16_t* pszSetpoint;
    int idSetpoint, idSetpointSpin, nSetpointLow, nSetpointHigh;
    int idVariance, idVarianceSpin;
    int idApply;
    const char16_t* pszFailure;
    std::unique_ptr<SPovYilHumidityControl> Elements::SPovYilRelayData::*pSlot;
};

template <int ReadCmd, int WriteCmd>
class CPovYilHumidityPanel : public CPovYilRelaySetupPanel<ReadCmd, WriteCmd>
{
public:
    CPovYilHumidityPanel(const SHumidityPanelSpec& spec, CRightViewPOVYIL& page, QWidget* pParent);

    const SHumidityPanelSpec& Spec() const { return m_spec; }

protected:
    const SPovYilHumidityControl* Stored() const override;
    void Show(const SPovYilHumidityControl& record) override;
    void Fill(SPovYilHumidityControl& record) const override;
    QString FailureMessage() const override;

private:
    const SHumidityPanelSpec& m_spec;
};

class CRightViewPOVYILRelayHumid : public CPovYilHumidityPanel<CMD_RMHS, CMD_WMHS>
{
public:
    enum : int {
        IDD = 511, IDC_MODE = 3050, IDC_SETPOINT = 3054, IDC_SETPOINT_SPIN = 3055, IDC_VARIANCE = 3063,
        IDC_VARIANCE_SPIN = 3064, IDC_APPLY = 3053,
    };
    CRightViewPOVYILRelayHumid(CRightViewPOVYIL& page, QWidget* pParent);
};

class CRightViewPOVYILRelayDehumid : public CPovYilHumidityPanel<CMD_RMDHS, CMD_WMDHS>
{
public:
    enum : int {
        IDD = 512, IDC_MODE = 3069, IDC_SETPOINT = 3071, IDC_SETPOINT_SPIN = 3072, IDC_VARIANCE = 3056,
        IDC_VARIANCE_SPIN = 3057, IDC_APPLY = 3074,
    };
    CRightViewPOVYILRelayDehumid(CRightViewPOVYIL& page, QWidget* pParent);
};
