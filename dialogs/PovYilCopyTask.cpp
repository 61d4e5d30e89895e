/*
 * Runs the chooser first and, only if it returns IDOK, the progress dialog over the same table.
 */
#include "dialogs/PovYilCopyTask.h"

#include "dialogs/CTasksPovYilCopyProgressDlg.h"
#include "dialogs/CTasksPovYilCopyStats.h"

void RunPovYilCopyTask(IPovYilTable& table, uint32_t dwSource, QWidget* pParent)
{
    CTasksPovYilCopyStats chooser(pParent);
    chooser.m_dwSource = dwSource;
    if (chooser.DoModal() != plat::IDOK)
        return;
    CTasksPovYilCopyProgressDlg progress(table, pParent);
    progress.m_dwSource = dwSource;
    // The targets and page types are copied from the chooser before the progress dialog is shown.
    progress.m_targets = chooser.m_targets;
    progress.m_pageTypes = chooser.m_pageTypes;
    progress.DoModal();
}
