/*
 * Names a new schedule and chooses its kind from five radios. A table ties each radio's id to a
 * kind value and a label. The same table builds the radios and turns the checked one into
 * m_schedule.nKind on OK. The name check is shared with the name-only dialog.
 */
#include "dialogs/CScheduleWizardDlg.h"

#include "dialogs/CScheduleWizardNameOnlyDlg.h"
#include "platform/DlgItem.h"
#include "platform/UiLayout.h"

namespace {

// One radio of the dialog: its control id, the kind value it stores and its label.
struct SKindChoice
{
    int nID;
    int32_t nKind;
    const char16_t* pszText;
};
// Listed in the order they appear in the dialog; the kind values do not follow that order, so Run
// Once stores 4.
constexpr SKindChoice kKinds[] = {
    {.nID = CScheduleWizardDlg::IDC_RUN_ONCE, .nKind = 4, .pszText = u"Run Once"},
    {.nID = CScheduleWizardDlg::IDC_TWO_EVENTS, .nKind = 1, .pszText = u"Two-Event Weekly Recurring"},
    {.nID = CScheduleWizardDlg::IDC_FOUR_EVENTS, .nKind = 2, .pszText = u"Four-Event Weekly Recurring"},
    {.nID = CScheduleWizardDlg::IDC_SIX_EVENTS, .nKind = 3, .pszText = u"Six-Event Weekly Recurring"},
    {.nID = CScheduleWizardDlg::IDC_VACATION, .nKind = 5, .pszText = u"Vacation"},
};

} // namespace

CScheduleWizardDlg::CScheduleWizardDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Schedule Wizard"));
    std::vector<Node> kinds;
    for (const SKindChoice& kind : kKinds)
        kinds.push_back(Radio(kind.nID, QString::fromUtf16(kind.pszText)));
    BuildForm(Column{
        Label(IDC_PROMPT, QString()).Wrap().MinWidth(360),
        Label(QStringLiteral("Give the schedule a name:")),
        Edit(IDC_NAME),
        Label(QStringLiteral("Choose the type of schedule:")),
        Column(kinds),
        Row{Stretch(), Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
}

bool CScheduleWizardDlg::OnInitDialog()
{
    SetDlgItemText(IDC_PROMPT, m_strPrompt);
    // When vacation is not allowed, that radio is both disabled and hidden.
    if (!m_bAllowVacation) {
        EnableDlgItem(IDC_VACATION, false);
        GetDlgItem(IDC_VACATION)->hide();
    }
    // Four-Event Weekly Recurring starts checked; the range 1301 to 1305 covers all five radios.
    CheckRadioButton(IDC_RUN_ONCE, IDC_VACATION, IDC_FOUR_EVENTS);
    GetDlgItem(IDC_NAME)->setFocus();
    return false;
}

void CScheduleWizardDlg::OnOK()
{
    // A blank name keeps the dialog open and leaves the kind untouched.
    if (!CScheduleWizardNameOnlyDlg::TakeName(*this, IDC_NAME, QStringLiteral("Warning:  Need Schedule Name"), m_schedule))
        return;
    // The checked radio's kind goes into the schedule; if none is checked, nKind keeps its earlier
    // value.
    for (const SKindChoice& kind : kKinds)
        if (IsDlgButtonChecked(kind.nID) == plat::BST_CHECKED)
            m_schedule.nKind = kind.nKind;
    plat::CDialog::OnOK();
}
