/*
 * Asks only for the name of a schedule whose kind is already chosen. OK succeeds only when
 * TakeName accepts the text. TakeName is static and works on any control host, so other schedule
 * wizards use it with their own name field and warning title.
 */
#include "dialogs/CScheduleWizardNameOnlyDlg.h"

#include "dialogs/FieldWarning.h"
#include "platform/UiLayout.h"

CScheduleWizardNameOnlyDlg::CScheduleWizardNameOnlyDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Schedule Wizard"));
    BuildForm(Column{
        Label(IDC_PROMPT, QString()).Wrap().MinWidth(360),
        Label(QStringLiteral("Give the schedule a name:")),
        Edit(IDC_NAME),
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
}

bool CScheduleWizardNameOnlyDlg::OnInitDialog()
{
    SetDlgItemText(IDC_PROMPT, m_strPrompt);
    GetDlgItem(IDC_NAME)->setFocus();
    return false;
}

void CScheduleWizardNameOnlyDlg::OnOK()
{
    // If the name is refused, the dialog stays open.
    if (TakeName(*this, IDC_NAME, QStringLiteral("Warning:  Need Schedule Name"), m_schedule))
        plat::CDialog::OnOK();
}

bool CScheduleWizardNameOnlyDlg::TakeName(plat::ui::CControlHost& host, int idName, const QString& strTitle,
                                          Elements::SScheduleData& schedule)
{
    const QString strName = host.GetDlgItemText(idName);
    // An empty name gets a warning at the field and leaves the schedule unchanged.
    if (strName.isEmpty()) {
        WarnAtField(host.GetDlgItem(idName), strTitle, QStringLiteral("The name of the schedule cannot be blank"));
        return false;
    }
    // The schedule's name is written only when the text is not empty.
    schedule.strName = strName;
    return true;
}
