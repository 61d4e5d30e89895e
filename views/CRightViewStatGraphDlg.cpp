/*
 * A resizable dialog that plots a thermostat's trend data and exports it as CSV. The element id,
 * title and base paths come from outside through SetElement and SetBasePaths. Replot turns the
 * legend selection, the chosen range and the dots and bold checkboxes into an STrendPlotRequest
 * for PlotTrend. Any change to the legend, range list, pickers, radios or checkboxes replots at
 * once. Closing only hides it, so the owner can show it again with its settings intact.
 */
#include "views/CRightViewStatGraphDlg.h"

#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QPalette>
#include <QTime>
#include <QTimeEdit>

#include "model/Utilities.h"
#include "platform/DlgItem.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "platform/UiLayout.h"
#include "uicore/CColorListBox.h"
#include "views/CLinePlot.h"

namespace {

// Packs a date and time into a SYSTEMTIME and converts it to an OLE date; an invalid date or a
// failed conversion yields an invalid COleDateTime rather than a zero date.
plat::COleDateTime OleFrom(const QDate& date, const QTime& time)
{
    plat::SYSTEMTIME st;
    st.wYear = uint16_t(date.year());
    st.wMonth = uint16_t(date.month());
    st.wDay = uint16_t(date.day());
    st.wHour = uint16_t(time.hour());
    st.wMinute = uint16_t(time.minute());
    st.wSecond = uint16_t(time.second());
    double fDate = 0.0;
    if (!date.isValid() || !plat::SystemTimeToVariantTime(st, fDate))
        return plat::COleDateTime(0.0, plat::COleDateTime::invalid);
    return plat::COleDateTime(fDate);
}

} // namespace

CRightViewStatGraphDlg::CRightViewStatGraphDlg(QWidget* pParent)
    : plat::CDialog(IDD, pParent)
    , m_pPlot(new CLinePlot)
    , m_pLegend(new CColorListBox)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Thermostat Graph"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    setMinimumSize(kMinWidth, kMinHeight);
    resize(900, 520);

    plat::SetDlgCtrlID(m_pLegend, IDC_LEGEND);
    // The legend is filled before layout; GetLegendSelection later reads its first
    // TREND_SERIES_COUNT rows.
    FillTrendLegend(*m_pLegend);

    QStringList ranges = TrendRangeTexts();
    // The range list holds seven range texts with item data 1 to 7; GetDateRange passes on the
    // data, not the index.
    BuildForm(Row{
        Column{
            Label(QStringLiteral("Graph Contents")),
            Place(m_pLegend),
            Radio(IDC_ALL_DATA, QStringLiteral("Show all available data")),
            Row{Radio(IDC_LAST, QStringLiteral("Show the last")),
                Combo(IDC_RANGE).Items({{ranges[0], 1}, {ranges[1], 2}, {ranges[2], 3}, {ranges[3], 4},
                                        {ranges[4], 5}, {ranges[5], 6}, {ranges[6], 7}})},
            Radio(IDC_CUSTOM, QStringLiteral("Show a custom date range")),
            Grid{{Label(QStringLiteral("From")), Date(IDC_FROM_DATE), Time(IDC_FROM_TIME).Format(QStringLiteral("hh:mm AP"))},
                 {Label(QStringLiteral("To")), Date(IDC_TO_DATE), Time(IDC_TO_TIME).Format(QStringLiteral("hh:mm AP"))}},
            Check(IDC_DOTS, QStringLiteral("Dots at data points")),
            Check(IDC_BOLD, QStringLiteral("Bold energized state")),
            Row{Button(IDC_EXPORT, QStringLiteral("Export")), Stretch()},
            Stretch(),
            Button(plat::IDCANCEL, QStringLiteral("Close")).Hidden(),
        },
        Place(m_pPlot).Factor(1),
    });
    plat::SetDlgCtrlID(m_pPlot, CLinePlot::IDC_PLOT);
    m_pPlot->SetAutoYRange();
    m_pPlot->m_margins.nBottom = 50;
    m_pPlot->m_margins.nLeft = 34;
    m_pPlot->m_bShowXLabels = true;
    m_pPlot->m_bShowYLabels = true;
    m_pPlot->setMinimumSize(200, 150);

    // Index 3 selects the fourth entry, whose item data is 4.
    plat::SetCurSel(GetDlgItem(IDC_RANGE), 3);
    // The custom pickers default to the whole of today, 00:00:00 to 23:59:59, and All data starts
    // checked, so they begin disabled.
    const QDate today = QDate::currentDate();
    static_cast<QDateEdit*>(GetDlgItem(IDC_FROM_DATE))->setDate(today);
    static_cast<QDateEdit*>(GetDlgItem(IDC_TO_DATE))->setDate(today);
    static_cast<QTimeEdit*>(GetDlgItem(IDC_FROM_TIME))->setTime(QTime(0, 0, 0));
    static_cast<QTimeEdit*>(GetDlgItem(IDC_TO_TIME))->setTime(QTime(23, 59, 59));
    CheckDlgButton(IDC_ALL_DATA, plat::BST_CHECKED);
    EnableRangeControls();

    // Every option change replots; the range radios first update which controls are enabled.
    QObject::connect(m_pLegend, &QListWidget::itemSelectionChanged, this, [this] { Replot(); });
    Controls()
        .OnSelChange(IDC_RANGE, [this] { Replot(); })
        .OnClicked({IDC_DOTS, IDC_BOLD}, [this] { Replot(); })
        .OnDateTimeChange({IDC_FROM_DATE, IDC_TO_DATE, IDC_FROM_TIME, IDC_TO_TIME}, [this] { Replot(); })
        .OnClicked({IDC_ALL_DATA, IDC_LAST, IDC_CUSTOM}, [this] {
            EnableRangeControls();
            Replot();
        })
        .OnClicked(IDC_EXPORT, [this] { OnBnClickedBtnGraphExport(); });
}

CRightViewStatGraphDlg::~CRightViewStatGraphDlg() = default;

void CRightViewStatGraphDlg::SetElement(uint32_t dwID, const QString& strTitle)
{
    // Only stores the values; nothing is redrawn until Replot.
    m_dwID = dwID;
    m_strTitle = strTitle;
}

void CRightViewStatGraphDlg::SetBasePaths(const QString& strBase, const QString& strLegacyBase)
{
    m_strBase = strBase;
    m_strLegacyBase = strLegacyBase;
}

void CRightViewStatGraphDlg::SetRangeSelection(int nIndex)
{
    // Sets the list entry without checking a radio; CRightViewStat::SetGraphRange checks Last
    // before calling this.
    plat::SetCurSel(GetDlgItem(IDC_RANGE), nIndex);
    EnableRangeControls();
}

void CRightViewStatGraphDlg::SelectLegendItems(const std::vector<int>& indexes)
{
    // Signals are blocked so clearing and reselecting do not replot once per row; indexes past the
    // end are skipped.
    const QSignalBlocker block(m_pLegend);
    m_pLegend->clearSelection();
    for (int nIndex : indexes)
        if (QListWidgetItem* pItem = m_pLegend->item(nIndex))
            pItem->setSelected(true);
}

std::array<bool, TREND_SERIES_COUNT> CRightViewStatGraphDlg::GetLegendSelection() const
{
    std::array<bool, TREND_SERIES_COUNT> legend{};
    // One flag per series, in row order.
    for (int i = 0; i < TREND_SERIES_COUNT; ++i)
        legend[i] = m_pLegend->item(i)->isSelected();
    return legend;
}

void CRightViewStatGraphDlg::EnableRangeControls()
{
    bool bList = false;
    bool bPickers = false;
    // Last enables only the range list, Custom only the pickers and All data neither; with no
    // radio checked, the enables are left as they are.
    if (IsDlgButtonChecked(IDC_ALL_DATA)) {
    } else if (IsDlgButtonChecked(IDC_LAST)) {
        bList = true;
    } else if (IsDlgButtonChecked(IDC_CUSTOM)) {
        bPickers = true;
    } else {
        return;
    }
    EnableDlgItem(IDC_RANGE, bList);
    for (int nID : {IDC_FROM_DATE, IDC_TO_DATE, IDC_FROM_TIME, IDC_TO_TIME})
        EnableDlgItem(nID, bPickers);
}

void CRightViewStatGraphDlg::GetDateRange(plat::COleDateTime& start, plat::COleDateTime& end) const
{
    // Gathers radio, list data and pickers into a choice and lets TrendDateRange derive start and
    // end from it and the current time.
    STrendRangeChoice choice;
    if (IsDlgButtonChecked(IDC_ALL_DATA))
        choice.mode = ETrendRangeMode::AllData;
    else if (IsDlgButtonChecked(IDC_LAST))
        choice.mode = ETrendRangeMode::Last;
    else if (IsDlgButtonChecked(IDC_CUSTOM))
        choice.mode = ETrendRangeMode::Custom;
    const QWidget* pRange = GetDlgItem(IDC_RANGE);
    const int nSel = plat::GetCurSel(pRange);
    // With no list selection the item data is 0.
    choice.nItemData = nSel >= 0 ? plat::GetItemData(pRange, nSel) : 0;
    const auto date = [this](int nID) { return static_cast<const QDateEdit*>(GetDlgItem(nID))->date(); };
    const auto time = [this](int nID) { return static_cast<const QTimeEdit*>(GetDlgItem(nID))->time(); };
    // Dates and times are split: each date is taken at midnight, and each time rides on the fixed
    // day 2000-01-01, so only its time part matters.
    choice.fromDate = OleFrom(date(IDC_FROM_DATE), QTime(0, 0));
    choice.fromTime = OleFrom(QDate(2000, 1, 1), time(IDC_FROM_TIME));
    choice.toDate = OleFrom(date(IDC_TO_DATE), QTime(0, 0));
    choice.toTime = OleFrom(QDate(2000, 1, 1), time(IDC_TO_TIME));
    TrendDateRange(choice, plat::COleDateTime(plat::NowAsOleDate()), start, end);
}

void CRightViewStatGraphDlg::Replot()
{
    // Nothing is plotted until SetElement gives a non-zero id.
    if (m_dwID == 0)
        return;
    m_pPlot->SetTitle(m_strTitle);
    m_pPlot->m_bMarkers = IsDlgButtonChecked(IDC_DOTS) == plat::BST_CHECKED;
    STrendPlotRequest request;
    request.dwElementID = m_dwID;
    request.strBase = m_strBase;
    request.strLegacyBase = m_strLegacyBase;
    GetDateRange(request.start, request.end);
    request.legend = GetLegendSelection();
    request.bBoldEnergized = IsDlgButtonChecked(IDC_BOLD) == plat::BST_CHECKED;
    // Temperature lines are always thin; only the energized state can be drawn bold.
    request.bThinTemperatures = true;
    request.bAllData = IsDlgButtonChecked(IDC_ALL_DATA) == plat::BST_CHECKED;
    request.pszCaller = "CRightViewStatGraphDlg::ReadLogFile";
    PlotTrend(*m_pPlot, request);
}

void CRightViewStatGraphDlg::OnBnClickedBtnGraphExport()
{
    // Asks for a save path, defaulting to the title made safe as a file name; an empty result ends
    // the export.
    plat::FileDialogParams params;
    params.pParent = this;
    params.bSave = true;
    params.strFilter = QStringLiteral("csv files (*.csv)|*.csv|");
    params.strDefaultExt = QStringLiteral("csv");
    params.strInitialPath = SanitiseFileName(m_strTitle);
    const QString strPath = plat::GetFileName(params);
    if (strPath.isEmpty())
        return;
    plat::COleDateTime start;
    plat::COleDateTime end;
    // The export covers the same range as the plot and reads files from both the current and
    // legacy bases.
    GetDateRange(start, end);
    const QStringList files = TrendFilePaths(m_strBase, m_strLegacyBase, start, end);
    // A false return from TrendCsv::Export is reported as an open failure.
    if (!TrendCsv::Export(strPath, files, m_dwID, start, end, "CRightViewStatGraphDlg::OnBnClickedBtnGraphExport"))
        plat::MessageBox(this, QStringLiteral("Unable to open file for writing"), QStringLiteral("File Error"),
                         plat::MB_ICONEXCLAMATION);
}

void CRightViewStatGraphDlg::OnOK()
{
    // Enter neither closes the dialog nor does anything else.
}

void CRightViewStatGraphDlg::OnCancel()
{
    // Cancel only hides, so the dialog owned by the view survives with its settings.
    hide();
}

void CRightViewStatGraphDlg::closeEvent(QCloseEvent* pEvent)
{
    // Ignoring the event stops the close, leaving the window hidden rather than closed.
    hide();
    pEvent->ignore();
}
