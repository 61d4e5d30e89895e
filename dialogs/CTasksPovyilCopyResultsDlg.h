#pragma once
// "Copy Results": what the copies of one batch did, the successful and the
// failed ones in two lists, with Retry for the failed. The copy engine runs
// it once everything has been answered, and performs the retry.
#include "ipstat/CPovYilCopyEngine.h"
#include "platform/CDialog.h"

class CTasksPovyilCopyResultsDlg : public plat::CDialog
{
public:
    enum : int {
        IDD = 523,
        IDC_TITLE = 1425,
        IDC_FAILED = 3275,
        IDC_SUCCEEDED = 3276,
        IDC_RETRY = CPovYilCopyEngine::RESULT_RETRY,
    };

    // The engine's finished operations; not owned.
    CTasksPovyilCopyResultsDlg(QWidget* pParent, const CopyOperations* pFinished);

    bool OnInitDialog() override;

private:
    const CopyOperations* m_pFinished;
};
