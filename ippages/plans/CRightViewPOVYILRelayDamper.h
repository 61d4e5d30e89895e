#pragma once
// The damper panel of the relay function page: when the damper opens
// (while occupied, or so many minutes an hour) and the outdoor temperature
// and humidity it works within, each limit pair kept a deadband apart.
#include "ippages/plans/CPovYilRelayPanel.h"

class CDeadbandEdit;

class CRightViewPOVYILRelayDamper : public CPovYilRelaySetupPanel<CMD_RMDS, CMD_WMDS>
{
public:
    enum : int {
        IDD = 514, IDC_MODE = 3191,
        IDC_TEMP_MAX = 3183, IDC_TEMP_MAX_SPIN = 3184, IDC_TEMP_MIN = 3201, IDC_TEMP_MIN_SPIN = 3202,
        IDC_HUMIDITY_MAX = 3185, IDC_HUMIDITY_MAX_SPIN = 3186, IDC_HUMIDITY_MIN = 3203, IDC_HUMIDITY_MIN_SPIN = 3204,
        IDC_APPLY = 3200,
    };

    CRightViewPOVYILRelayDamper(CRightViewPOVYIL& page, QWidget* pParent);

    void InitializeControls() override;
    // The temperature limits follow the document's scale, then the settings are read.
    void Reload() override;

    CDeadbandEdit& Limit(int nID) const;

protected:
    const SPovYilDamperSetup* Stored() const override;
    void Show(const SPovYilDamperSetup& record) override;
    void Fill(SPovYilDamperSetup& record) const override;
    QString FailureMessage() const override;

private:
    void SetTemperatureLimits();
};
