#pragma once
// "Graphing" page of the wired-thermostat view: a small trend graph of the
// last hour to the last year, its series chosen in a legend, and the button
// that opens the large graph with the same choices.
#include <vector>

#include "platform/CTabCtrlSSL.h"

class CColorListBox;
class CLinePlot;
class CRightViewStat;

class CRightViewStatTabGraphing : public plat::CTabPageSSL
{
public:
    enum : int { IDD = 397, IDC_RANGE = 1708, IDC_LEGEND = 1692, IDC_EXPAND = 1698, IDC_PLOT_FRAME = 1667 };

    explicit CRightViewStatTabGraphing(CRightViewStat* pView, QWidget* pParent = nullptr);

    void ClearView() {}
    void SetAllowChanges(bool) {}
    // Re-plots the chosen range and series.
    void UpdateView();
    bool IsViewDirty() { return false; }
    void UpdateStructures() {}
    void InitializeControls();

    void OnBtnClickedExpand();
    std::vector<int> GetSelectedLegendItems() const;
    CLinePlot& GetPlot() const { return *m_pPlot; }

private:
    CRightViewStat* m_pView;
    CLinePlot* m_pPlot;
    CColorListBox* m_pLegend;
};
