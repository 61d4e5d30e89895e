#pragma once
// The picture of a location, filling the view; a picture file dropped on it
// becomes the location's picture.
#include "views/CRightView.h"

class CLocationImage;

class CRightViewLocation : public CRightView
{
public:
    enum : int { IDD = 442, IDC_LOCATION_IMAGE = 2663 };

    explicit CRightViewLocation(QWidget* pParent = nullptr);

    void ClearView() override;
    void SetAllowChanges(bool) override {}
    void UpdateView(bool bFull) override;
    bool IsViewDirty() override { return false; }

    CLocationImage* GetImage() const { return m_pImage; }

protected:
    const plat::MessageMap* GetMessageMap() const override;

private:
    plat::LRESULT OnImageDropped();

    CLocationImage* m_pImage;
};
