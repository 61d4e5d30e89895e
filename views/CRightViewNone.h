#pragma once
// The empty view: nothing selected, or an element without a view of its own.
#include "views/CRightView.h"

class CRightViewNone : public CRightView
{
public:
    static constexpr unsigned IDD = 109;

    explicit CRightViewNone(QWidget* pParent = nullptr)
        : CRightView(IDD, pParent)
    {
    }

    void ClearView() override {}
    void SetAllowChanges(bool) override {}
    bool IsViewDirty() override { return false; }
    void UpdateStructures() override {}
};
