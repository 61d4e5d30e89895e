/*
 * Builds the firmware update dialog and connects its controls to a CFirmwareUpdateRun, which does
 * the work while the dialog hosts it: the run sends log lines and state changes here and uses the
 * dialog as the parent of its message boxes. The run and the grid share one grid model: the run
 * reads its checked ids and writes versions and results into it. Button states are recomputed from
 * the run's state through OnUpdateUI whenever the run reports a change. File paths are loaded from
 * settings on open and saved on close.
 */
#include "dialogs/CFirmwareUpdateDlg.h"

#include "model/CJovDoc.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/CJovSettings.h"
#include "platform/UiLayout.h"

#include <QHeaderView>
#include <QListWidget>
#include <QProgressBar>
#include <QTableView>

namespace {

// The bar counts in steps of this many parts of the whole, so any number
// of bytes fits it.
constexpr int kProgressSteps = 10000;

} // namespace

CFirmwareUpdateDlg::CFirmwareUpdateDlg(QWidget* pParent)
    : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Firmware Update"));
    setSizeGripEnabled(true);
    // The dialog is handed to the run through its private IHost base; the run exists before
    // BuildForm, so m_pProgress and m_pLog are still null at this point.
    CFirmwareUpdateRun::IHost& host = *this;
    m_pRun = std::make_unique<CFirmwareUpdateRun>(m_rows, host);
    // The grid and progress bar are made by these factories so the dialog keeps typed pointers to
    // them; the log list is instead looked up by id once the form exists.
    const auto makeGrid = [this](QWidget* pParentWidget) {
        m_pGrid = new QTableView(pParentWidget);
        return m_pGrid;
    };
    const auto makeProgress = [this](QWidget* pParentWidget) {
        m_pProgress = new QProgressBar(pParentWidget);
        return m_pProgress;
    };
    BuildForm(Column{
        Grid{{Label(QStringLiteral("Img file")), Edit(IDC_IMG_FILE).ReadOnly(), Button(IDC_IMG_BROWSE, QStringLiteral("...")).Width(40),
              Label(IDC_IMG_VERSION, QStringLiteral("[img version]")).Chars(12)},
             {Label(QStringLiteral("Bin file")), Edit(IDC_BIN_FILE).ReadOnly(), Button(IDC_BIN_BROWSE, QStringLiteral("...")).Width(40),
              Label(IDC_BIN_VERSION, QStringLiteral("[bin version]")).Chars(12)}},
        Row{Button(IDC_SELECT_ALL, QStringLiteral("Select All")), Button(IDC_DESELECT_ALL, QStringLiteral("Deselect All")),
            Stretch(), Button(IDC_REFRESH, QStringLiteral("Refresh")), Button(IDC_UPDATE, QStringLiteral("Update"))},
        Custom(IDC_GRID, makeGrid).Factor(3),
        Label(QStringLiteral("Log")),
        List(IDC_LOG).Factor(2),
        Row{Label(QStringLiteral("Progress")), Custom(IDC_PROGRESS, makeProgress).Factor(1)},
        Row{Label(QStringLiteral("Result file")), Edit(IDC_RESULT_FILE).ReadOnly().Factor(1),
            Button(IDC_RESULT_BROWSE, QStringLiteral("...")).Width(40)},
        Row{Stretch(), Button(plat::IDCANCEL, QStringLiteral("Close"))},
    });
    m_pLog = qobject_cast<QListWidget*>(GetDlgItem(IDC_LOG));
    resize(900, 640);

    Controls()
        .OnClicked(IDC_IMG_BROWSE, [this] { BrowseImg(); })
        .OnClicked(IDC_BIN_BROWSE, [this] { BrowseBin(); })
        .OnClicked(IDC_RESULT_BROWSE, [this] { BrowseResult(); })
        .OnClicked(IDC_SELECT_ALL, [this] { m_rows.SetAllChecked(true); })
        .OnClicked(IDC_DESELECT_ALL, [this] { m_rows.SetAllChecked(false); })
        .OnClicked(IDC_REFRESH, [this] { m_pRun->Refresh(); })
        .OnClicked(IDC_UPDATE, [this] { m_pRun->Update(); })
        .OnUpdateUI({IDC_REFRESH, IDC_UPDATE},
                    [this](plat::CCmdUI& ui) { ui.Enable(m_pRun->IsSessionOpen() && m_pRun->AreButtonsEnabled()); })
        // A run sends the files it was confirmed with and appends to one result file.
        .OnUpdateUI({IDC_IMG_BROWSE, IDC_BIN_BROWSE, IDC_RESULT_BROWSE},
                    [this](plat::CCmdUI& ui) { ui.Enable(m_pRun->AreButtonsEnabled()); });

}

CFirmwareUpdateDlg::~CFirmwareUpdateDlg()
{
    // Every request is closed before the transfers and the rows go.
    m_pRun.reset();
}

bool CFirmwareUpdateDlg::OnInitDialog()
{
    m_pLog->clear();
    // Setting the IMG and BIN paths also derives their versions from the file names, which
    // ShowFiles displays. The result file is proposed from the open project's path; with no
    // document it stays empty and the run then writes no result file.
    m_pRun->SetImgFile(settings::FirmwareImgFile.Read());
    m_pRun->SetBinFile(settings::FirmwareBinFile.Read());
    const CJovDoc* pDoc = CJovDoc::GetDoc();
    m_pRun->SetResultFile(CFirmwareUpdateRun::ProposedResultFile(pDoc ? pDoc->GetPathName() : QString()));
    ShowFiles();

    if (pDoc)
        m_rows.Fill(*pDoc);
    m_pGrid->setModel(&m_rows);
    m_pGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pGrid->verticalHeader()->hide();
    m_pGrid->horizontalHeader()->setStretchLastSection(true);
    // Widths are indexed in EColumn order; the last column also stretches to fill the view.
    for (int i = 0; i < CFirmwareGridModel::COL_COUNT; ++i)
        m_pGrid->setColumnWidth(i, CFirmwareGridModel::kColumnWidths[std::size_t(i)]);
    OnRunStateChanged();
    return true;
}

void CFirmwareUpdateDlg::OnCancel()
{
    // Stopping part way through a file leaves the thermostat with part of it.
    if (m_pRun->IsUploading()) {
        const QString strQuestion = plat::Format(u"A file is being sent to thermostat %s. Closing now stops the "
                                                 u"upload part way.\n\nCancel the update and close?",
                                                 m_pRun->CurrentName());
        if (plat::MessageBox(this, strQuestion, QStringLiteral("Firmware Update"),
                             plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2) != plat::IDYES)
            return;
    }
    m_pRun->Cancel();
    settings::FirmwareImgFile.Write(m_pRun->GetImgFile());
    settings::FirmwareBinFile.Write(m_pRun->GetBinFile());
    settings::FirmwareResultFile.Write(m_pRun->GetResultFile());
    plat::CDialog::OnCancel();
}

void CFirmwareUpdateDlg::ShowFiles()
{
    SetDlgItemText(IDC_IMG_FILE, m_pRun->GetImgFile());
    SetDlgItemText(IDC_BIN_FILE, m_pRun->GetBinFile());
    SetDlgItemText(IDC_IMG_VERSION, m_pRun->GetImgVersion());
    SetDlgItemText(IDC_BIN_VERSION, m_pRun->GetBinVersion());
    SetDlgItemText(IDC_RESULT_FILE, m_pRun->GetResultFile());
}

QString CFirmwareUpdateDlg::AskFile(const QString& strFilter, const QString& strCurrent, bool bSave)
{
    if (!m_pRun->AreButtonsEnabled())
        return QString();
    plat::FileDialogParams params;
    params.pParent = this;
    params.bSave = bSave;
    // Results are only ever appended, so an existing file is simply taken.
    params.bNoOverwritePrompt = true;
    params.strFilter = strFilter;
    params.strDefaultExt = bSave ? QStringLiteral("csv") : QString();
    params.strInitialPath = strCurrent;
    return plat::GetFileName(params);
}

void CFirmwareUpdateDlg::BrowseImg()
{
    const QString strPath = AskFile(QStringLiteral("Img Files: (*.img)|*.img||"), m_pRun->GetImgFile(), false);
    if (!strPath.isEmpty())
        m_pRun->SetImgFile(strPath);
    ShowFiles();
}

void CFirmwareUpdateDlg::BrowseBin()
{
    const QString strPath = AskFile(QStringLiteral("Bin Files: (*.bin)|*.bin||"), m_pRun->GetBinFile(), false);
    if (!strPath.isEmpty())
        m_pRun->SetBinFile(strPath);
    ShowFiles();
}

void CFirmwareUpdateDlg::BrowseResult()
{
    const QString strPath = AskFile(QStringLiteral("CSV Files: (*.csv)|*.csv||"), m_pRun->GetResultFile(), true);
    if (!strPath.isEmpty())
        m_pRun->SetResultFile(strPath);
    ShowFiles();
}

void CFirmwareUpdateDlg::OnLogLine(const QString& strLine)
{
    m_pLog->addItem(strLine);
    // Selecting the new last row scrolls the log so the latest line stays in view.
    m_pLog->setCurrentRow(m_pLog->count() - 1);
}

void CFirmwareUpdateDlg::OnRunStateChanged()
{
    // m_pRun is null while the run is being built, and while it is destroyed, since
    // unique_ptr::reset clears the pointer before deleting.
    if (!m_pRun)
        return;
    const qint64 nMax = m_pRun->GetProgressMax();
    // Scaling to kProgressSteps lets byte counts beyond int range fit: with 500000 bytes per
    // thermostat and three thermostats the maximum is 1500000, and 750000 bytes sent shows as
    // 750000 * 10000 / 1500000 = 5000, half the bar. A maximum of zero or less shows an empty bar.
    m_pProgress->setRange(0, kProgressSteps);
    m_pProgress->setValue(nMax > 0 ? int(m_pRun->GetProgressPos() * kProgressSteps / nMax) : 0);
    UpdateDialogControls();
}
