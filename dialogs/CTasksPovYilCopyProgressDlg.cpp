/*
 * Drives a copy run one page type at a time. OnInitDialog subscribes the window to the table,
 * marks the progress dialog open in the engine and queues the first NextPage. Each
 * WMU_POVYIL_RESULT that arrives while the engine is idle hands it the next page type. Close
 * undoes the subscription and the open flag and cancels what is outstanding. DoModal and the
 * destructor both call Close, and m_bOpen makes the second call do nothing.
 */
#include "dialogs/CTasksPovYilCopyProgressDlg.h"

#include <QMetaObject>

#include "ipstat/CPovYilCopyEngine.h"
#include "model/CJovDoc.h"
#include "platform/DlgItem.h"
#include "platform/Format.h"
#include "platform/UiLayout.h"
#include "uicore/IPovYilTable.h"
#include "uicore/WindowMessages.h"

CTasksPovYilCopyProgressDlg::CTasksPovYilCopyProgressDlg(IPovYilTable& table, QWidget* pParent)
    : plat::CDialog(IDD, pParent)
    , m_table(table)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Copy Progress"));
    BuildForm(Column{
        Label(IDC_TITLE, QString()),
        Spacing(8),
        Label(IDC_PROGRESS_TEXT, QString()).MinWidth(360),
        Spacing(8),
        Row{Stretch(), Button(plat::IDCANCEL, QStringLiteral("Cancel")), Stretch()},
    });
}

CTasksPovYilCopyProgressDlg::~CTasksPovYilCopyProgressDlg()
{
    Close();
}

int CTasksPovYilCopyProgressDlg::DoModal()
{
    const int nResult = plat::CDialog::DoModal();
    // Out of the run, so never inside the table's result fan-out.
    Close();
    return nResult;
}

bool CTasksPovYilCopyProgressDlg::OnInitDialog()
{
    plat::SetDlgItemBold(this, IDC_TITLE);
    m_table.Subscribe(GetSafeHwnd());
    m_table.GetCopyEngine().SetProgressDialogOpen(true);
    m_bOpen = true;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // The title counts targets: 1 gives "1 target thermostat selected", and any other number adds
    // an s.
    const int nTargets = int(m_targets.size());
    SetDlgItemText(IDC_TITLE,
                   plat::Format(u"Copy Thermostat Information from: %s : %s\n\n%d target thermostat%s selected",
                                pDoc ? pDoc->GetParentName(m_dwSource) : QString(),
                                pDoc ? pDoc->GetElementName(m_dwSource) : QString(), nTargets,
                                nTargets == 1 ? u"" : u"s"));
    // Once shown: the first page may already end the dialog.
    QMetaObject::invokeMethod(this, [this] { NextPage(); }, Qt::QueuedConnection);
    return true;
}

// Takes types from m_pageTypes smallest first, since a std::set keeps them ordered. Ends the
// dialog with IDCANCEL once none remain and the engine is idle.
void CTasksPovYilCopyProgressDlg::NextPage()
{
    CPovYilCopyEngine& engine = m_table.GetCopyEngine();
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // A page that starts no request gets no reply to move on by: the next follows at once.
    while (!m_pageTypes.empty() && !engine.IsCopying()) {
        const int nType = *m_pageTypes.begin();
        m_pageTypes.erase(m_pageTypes.begin());
        // Targets with no page of this type are left out of the request; a missing document gives
        // source page 0 and no targets.
        const uint32_t dwSourcePage = pDoc ? pDoc->GetChild(m_dwSource, uint32_t(nType)) : 0;
        SetDlgItemText(IDC_PROGRESS_TEXT, plat::Format(u"Copying %s page ...", CJovDoc::GetPageName(uint32_t(nType))));
        std::vector<uint32_t> pages;
        for (uint32_t dwTarget : m_targets)
            if (const uint32_t dwPage = pDoc ? pDoc->GetChild(dwTarget, uint32_t(nType)) : 0)
                pages.push_back(dwPage);
        m_table.CopyPages(dwSourcePage, pages);
        if (m_pageTypes.empty())
            engine.SetProgressDialogOpen(false); // the engine shows the results when this page is done
    }
    if (m_pageTypes.empty() && !engine.IsCopying())
        EndDialog(plat::IDCANCEL);
}

plat::LRESULT CTasksPovYilCopyProgressDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    if (msg == WMU_POVYIL_RESULT) {
        // Results that arrive before the dialog is shown, or while copies are still outstanding,
        // do not advance it; the queued call from OnInitDialog covers the start.
        if (isVisible() && !m_table.GetCopyEngine().IsCopying())
            NextPage();
        return 0;
    }
    return plat::CDialog::WindowProc(msg, wParam, lParam);
}

void CTasksPovYilCopyProgressDlg::Close()
{
    if (!m_bOpen)
        return;
    m_bOpen = false;
    m_table.Unsubscribe(GetSafeHwnd());
    m_table.GetCopyEngine().SetProgressDialogOpen(false);
    m_table.CancelCopies();
}
