/*
 * Shows the outcome of one finished batch of copies. It sets a bold title and splits the engine's
 * result lines into a success list and a failure list. Retry is enabled only when some line
 * failed, and it closes the dialog with the engine's retry result; Close returns IDCANCEL.
 */
#include "dialogs/CTasksPovyilCopyResultsDlg.h"

#include <QListWidget>

#include "platform/DlgItem.h"
#include "platform/UiLayout.h"

CTasksPovyilCopyResultsDlg::CTasksPovyilCopyResultsDlg(QWidget* pParent, const CopyOperations* pFinished)
    : plat::CDialog(IDD, pParent)
    , m_pFinished(pFinished)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Copy Results"));
    BuildForm(Column{
        Label(IDC_TITLE, QString()),
        Row{Column{Label(QStringLiteral("Successful operations")), List(IDC_SUCCEEDED).MinWidth(300).Height(220)},
            Column{Label(QStringLiteral("Failed operations")), List(IDC_FAILED).MinWidth(300).Height(220)}},
        Label(QStringLiteral("Thermostats must be connected for copying functions to work.")),
        Row{Stretch(), Button(IDC_RETRY, QStringLiteral("Retry")),
            Button(plat::IDCANCEL, QStringLiteral("Close")).Default()},
    });
    Controls().OnClicked(IDC_RETRY, [this] { EndDialog(IDC_RETRY); });
}

bool CTasksPovyilCopyResultsDlg::OnInitDialog()
{
    plat::SetDlgItemBold(this, IDC_TITLE);
    EnableDlgItem(IDC_RETRY, false);
    // With no finished operations the dialog opens with an empty title, empty lists and Retry
    // disabled.
    if (!m_pFinished)
        return true;
    SetDlgItemText(IDC_TITLE, CPovYilCopyEngine::ResultsTitle(*m_pFinished));
    auto* pSucceeded = static_cast<QListWidget*>(GetDlgItem(IDC_SUCCEEDED));
    auto* pFailed = static_cast<QListWidget*>(GetDlgItem(IDC_FAILED));
    for (const CopyResultLine& line : CPovYilCopyEngine::ResultLines(*m_pFinished)) {
        (line.bFailed ? pFailed : pSucceeded)->addItem(line.strText);
        if (line.bFailed)
            EnableDlgItem(IDC_RETRY, true);
    }
    return true;
}
