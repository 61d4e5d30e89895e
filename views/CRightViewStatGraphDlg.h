#pragma once
// The large trend graph of one wired thermostat: which series, which time
// range, and the CSV export of that range. Modeless; its view keeps it
// hidden until the graphing tab asks for it, and closing only hides it.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/CDialog.h"
#include "views/TrendPlot.h"

class CColorListBox;
class CLinePlot;

class CRightViewStatGraphDlg : public plat::CDialog
{
public:
    enum : int {
        IDD = 399,
        IDC_LEGEND = 1692,
        IDC_RANGE = 1708,
        IDC_FROM_DATE = 1729,
        IDC_TO_DATE = 1730,
        IDC_FROM_TIME = 1693,
        IDC_TO_TIME = 1694,
        IDC_ALL_DATA = 1731,
        IDC_LAST = 1732,
        IDC_CUSTOM = 1733,
        IDC_DOTS = 1734,
        IDC_BOLD = 1735,
        IDC_EXPORT = 1784,
        IDC_PLOT_FRAME = 1667,
    };
    static constexpr int kMinWidth = 600;
    static constexpr int kMinHeight = 340;

    explicit CRightViewStatGraphDlg(QWidget* pParent = nullptr);
    ~CRightViewStatGraphDlg() override;

    // The thermostat whose records are read (0: nothing is plotted), and its
    // name: the plot's title and the export's proposed file name.
    void SetElement(uint32_t dwID, const QString& strTitle);
    uint32_t GetElementID() const { return m_dwID; }
    // Data folder and project title; the older data folder and project title.
    void SetBasePaths(const QString& strBase, const QString& strLegacyBase);

    // Selects a range-list entry and applies the enabling rule; no re-plot.
    void SetRangeSelection(int nIndex);
    // Selects exactly these legend entries; no re-plot.
    void SelectLegendItems(const std::vector<int>& indexes);
    std::array<bool, TREND_SERIES_COUNT> GetLegendSelection() const;
    // Re-reads the monthly files of the chosen range and redraws.
    void Replot();
    // The chosen range; both null when no range radio is checked.
    void GetDateRange(plat::COleDateTime& start, plat::COleDateTime& end) const;

    CLinePlot& GetPlot() const { return *m_pPlot; }

    void OnOK() override;
    void OnCancel() override;

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void EnableRangeControls();
    void OnBnClickedBtnGraphExport();

    uint32_t m_dwID = 0;
    QString m_strTitle;
    QString m_strBase;
    QString m_strLegacyBase;
    CLinePlot* m_pPlot;
    CColorListBox* m_pLegend;
};
