#pragma once
// "Copy Progress": hands the copy engine one page type at a time, the
// smallest type bit first, and moves on once the engine has nothing
// outstanding; it ends by itself after the last page, or on Cancel. While it
// is open the engine keeps the results back, so one results dialog shows
// every page of the run.
#include <cstdint>
#include <set>
#include <vector>

#include "platform/CDialog.h"

class IPovYilTable;

class CTasksPovYilCopyProgressDlg : public plat::CDialog
{
public:
    enum : int {
        IDD = 537,
        IDC_TITLE = 1425,
        IDC_PROGRESS_TEXT = 1649,
    };

    explicit CTasksPovYilCopyProgressDlg(IPovYilTable& table, QWidget* pParent = nullptr);
    ~CTasksPovYilCopyProgressDlg() override;

    // Runs it; once it has ended the outstanding copies are forgotten and the
    // results of what finished are shown.
    int DoModal();

    bool OnInitDialog() override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    uint32_t m_dwSource = 0;
    std::vector<uint32_t> m_targets;  // thermostats
    std::set<int> m_pageTypes;        // still to copy

private:
    void NextPage();
    void Close();

    IPovYilTable& m_table;
    bool m_bOpen = false;
};
