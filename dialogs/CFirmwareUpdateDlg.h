#pragma once
// Updates the firmware of the project's IP thermostats: choose the IMG and
// BIN files, check thermostats in the grid, read their versions or update
// them, follow the log and the progress, and keep the results in a CSV file.
// The work itself is CFirmwareUpdateRun's.
#include "dialogs/CFirmwareGridModel.h"
#include "dialogs/CFirmwareUpdateRun.h"
#include "platform/CDialog.h"

#include <memory>

class QListWidget;
class QProgressBar;
class QTableView;

class CFirmwareUpdateDlg : public plat::CDialog, private CFirmwareUpdateRun::IHost
{
public:
    enum : int {
        IDD = 532,
        IDC_GRID = 3163,
        IDC_IMG_FILE = 3304,
        IDC_IMG_BROWSE = 3305,
        IDC_BIN_FILE = 3306,
        IDC_BIN_BROWSE = 3307,
        IDC_RESULT_BROWSE = 3308,
        IDC_REFRESH = 3309,
        IDC_RESULT_FILE = 3312,
        IDC_SELECT_ALL = 3313,
        IDC_DESELECT_ALL = 3314,
        IDC_IMG_VERSION = 3315,
        IDC_BIN_VERSION = 3316,
        IDC_PROGRESS = 3318,
        IDC_LOG = 3319,
        IDC_UPDATE = 2240,
    };

    explicit CFirmwareUpdateDlg(QWidget* pParent = nullptr);
    ~CFirmwareUpdateDlg() override;

    bool OnInitDialog() override;
    // "Close", Escape and the close box: the paths are kept for next time.
    void OnCancel() override;

    CFirmwareUpdateRun& Run() { return *m_pRun; }
    CFirmwareGridModel& Rows() { return m_rows; }

private:
    void OnLogLine(const QString& strLine) override;
    void OnRunStateChanged() override;
    QWidget* GetMessageParent() override { return this; }

    // The path chosen in a file dialog; empty when cancelled, and while a run goes.
    QString AskFile(const QString& strFilter, const QString& strCurrent, bool bSave);
    void BrowseImg();
    void BrowseBin();
    void BrowseResult();
    void ShowFiles();

    CFirmwareGridModel m_rows;
    std::unique_ptr<CFirmwareUpdateRun> m_pRun;
    QTableView* m_pGrid = nullptr;
    QListWidget* m_pLog = nullptr;
    QProgressBar* m_pProgress = nullptr;
};
