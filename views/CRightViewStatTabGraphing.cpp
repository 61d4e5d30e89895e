/*
 * Lays out a range combo, a legend list and a line plot side by side, and re-plots whenever the
 * range or the legend selection changes. UpdateView builds an STrendPlotRequest from the element
 * shown in the parent view, the data folders, the combo's item data and the selected legend rows,
 * then hands it to PlotTrend. InitializeControls sets the plot's margins and labels and fills the
 * legend; until it runs there are no series to select. The expand button copies the same choices
 * to the parent view before it shows the large graph.
 */
#include "views/CRightViewStatTabGraphing.h"

#include "model/CJovDoc.h"
#include "model/Utilities.h"
#include "platform/DlgItem.h"
#include "platform/Time.h"
#include "platform/UiLayout.h"
#include "uicore/CColorListBox.h"
#include "views/CLinePlot.h"
#include "views/CRightViewStat.h"
#include "views/TrendPlot.h"

CRightViewStatTabGraphing::CRightViewStatTabGraphing(CRightViewStat* pView, QWidget* pParent)
    : plat::CTabPageSSL(pParent)
    , m_pView(pView)
    , m_pPlot(new CLinePlot)
    , m_pLegend(new CColorListBox)
{
    using namespace plat::ui;
    setObjectName(QString::number(IDD));
    plat::SetDlgCtrlID(m_pLegend, IDC_LEGEND);
    plat::SetDlgCtrlID(m_pPlot, CLinePlot::IDC_PLOT);
    // At least seven range texts must come back. Each combo row stores item data 1 to 7 in the
    // order of those texts, and UpdateView passes that data, not the row, to TrendLastRange.
    const QStringList ranges = TrendRangeTexts();
    BuildForm(Row{
        Column{
            Row{Label(QStringLiteral("Show the last ")),
                Combo(IDC_RANGE).Items({{ranges[0], 1}, {ranges[1], 2}, {ranges[2], 3}, {ranges[3], 4},
                                        {ranges[4], 5}, {ranges[5], 6}, {ranges[6], 7}})},
            Label(QStringLiteral("Graph Contents")),
            Place(m_pLegend),
            Button(IDC_EXPAND, QStringLiteral("Show Large Graph")),
            Stretch(),
        },
        Place(m_pPlot).Factor(1),
    });
    Controls()
        .OnSelChange(IDC_RANGE, [this] { UpdateView(); })
        .OnClicked(IDC_EXPAND, [this] { OnBtnClickedExpand(); });
    // Each change to the legend selection redraws at once, so selecting several series one click
    // at a time plots each step.
    QObject::connect(m_pLegend, &QListWidget::itemSelectionChanged, this, [this] { UpdateView(); });
}

void CRightViewStatTabGraphing::InitializeControls()
{
    m_pPlot->SetAutoYRange();
    m_pPlot->m_margins.nBottom = 50;
    m_pPlot->m_margins.nLeft = 34;
    m_pPlot->m_bShowXLabels = true;
    m_pPlot->m_bShowYLabels = true;
    m_pPlot->m_bGrid = true;
    m_pPlot->m_bMarkers = false;
    m_pPlot->setMinimumSize(300, 180);

    FillTrendLegend(*m_pLegend);
    // Row 3 is selected by default, and its item data is 4.
    plat::SetCurSel(GetDlgItem(IDC_RANGE), 3);
}

std::vector<int> CRightViewStatTabGraphing::GetSelectedLegendItems() const
{
    std::vector<int> indexes;
    for (int i = 0; i < m_pLegend->count(); ++i)
        if (m_pLegend->item(i)->isSelected())
            indexes.push_back(i);
    return indexes;
}

void CRightViewStatTabGraphing::UpdateView()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // With no element chosen, or one no longer in the document, the plot keeps whatever it last
    // showed.
    if (m_pView->dwID == 0 || !pDoc || !pDoc->ElementExists(m_pView->dwID))
        return;
    STrendPlotRequest request;
    request.dwElementID = m_pView->dwID;
    request.strBase = GetDataFolder() + pDoc->GetProjectTitle();
    request.strLegacyBase = GetLegacyDataFolder() + pDoc->GetProjectTitle();
    const QWidget* pRange = GetDlgItem(IDC_RANGE);
    const int nSel = plat::GetCurSel(pRange);
    // With no selection GetCurSel gives -1, and range code 0 is passed. Otherwise the row's item
    // data is passed, so row 3 gives 4.
    TrendLastRange(plat::COleDateTime(plat::NowAsOleDate()), nSel >= 0 ? plat::GetItemData(pRange, nSel) : 0,
                   request.start, request.end);
    for (int nIndex : GetSelectedLegendItems())
        request.legend[size_t(nIndex)] = true;
    request.bThinTemperatures = false;
    request.pszCaller = "CRightViewStatTabGraphing::ProcessLogFile";
    PlotTrend(*m_pPlot, request);
}

void CRightViewStatTabGraphing::OnBtnClickedExpand()
{
    m_pView->SetGraphLegend(GetSelectedLegendItems());
    // The large graph gets the combo row index here, not the item data that UpdateView uses.
    m_pView->SetGraphRange(plat::GetCurSel(GetDlgItem(IDC_RANGE)));
    m_pView->ShowGraph();
}
