#pragma once
// The manual panel of the relay function page: the relay switched on or off
// by hand.
#include "ippages/plans/CPovYilRelayPanel.h"

class CRightViewPOVYILRelayAux : public CPovYilRelaySetupPanel<CMD_RMRLS, CMD_WMRLS>
{
public:
    enum : int { IDD = 515, IDC_STATE = 3194, IDC_APPLY = 3195 };

    CRightViewPOVYILRelayAux(CRightViewPOVYIL& page, QWidget* pParent);

protected:
    const SPovYilFlag* Stored() const override;
    void Show(const SPovYilFlag& record) override;
    void Fill(SPovYilFlag& record) const override;
    QString FailureMessage() const override;
};
