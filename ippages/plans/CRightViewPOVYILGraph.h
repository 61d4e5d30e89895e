#pragma once
// The page of a graph element: nothing of its own but the shared header;
// its Help opens the product help index in the desktop's browser.
#include "ippages/settings/CRightViewPOVYIL.h"

class CRightViewPOVYILGraph : public CRightViewPOVYIL
{
public:
    enum : int { IDD = 440 };

    explicit CRightViewPOVYILGraph(QWidget* pParent = nullptr);

protected:
    void OnHelp() override;
};
