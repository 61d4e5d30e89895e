/*
 * Runs the two-page wizard for a relay module schedule. Both pages share the sheet's m_schedule,
 * m_strPrompt and m_dwRelayID. Page 1 stores the name and kind; choosing vacation makes it the
 * last page, with Finish and target 0. Otherwise page 2 lists the module's four relays, read from
 * the document, and Finish stores the checked relay, from 1 to 4, as nTarget.
 */
#include "dialogs/CScheduleWizardRelay.h"

#include <QLineEdit>
#include <QMouseEvent>

#include "dialogs/CScheduleWizardNameOnlyDlg.h"
#include "model/CJovDoc.h"
#include "model/SControllerRelayData.h"
#include "platform/DlgItem.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "uicore/ScheduleEvents.h"

using Page1 = CScheduleWizardRelayPage1;
using Page2 = CScheduleWizardRelayPage2;

namespace {

constexpr int kNameLimit = 64;
constexpr int kRelays = 4;
// Kind values stored in the schedule; run once (4) and vacation (5) match the values
// CScheduleWizardDlg stores.
constexpr int32_t KIND_WEEKLY = 1;
constexpr int32_t KIND_RUN_ONCE = 4;
constexpr int32_t KIND_VACATION = 5;

} // namespace

// Page 1: name and kind.

CScheduleWizardRelayPage1::CScheduleWizardRelayPage1(CScheduleWizardRelay& sheet)
    : plat::CPropertyPage(IDD, QStringLiteral("Relay Schedule Wizard (Step 1)")), m_sheet(sheet)
{
    using namespace plat::ui;
    BuildForm(Column{
        Label(IDC_PROMPT, QString()).Wrap(),
        Label(QStringLiteral("Give the schedule a name:")),
        Edit(IDC_NAME),
        Label(QStringLiteral("Choose the type of schedule:")),
        Radio(IDC_RUN_ONCE, QStringLiteral("Run Once")),
        Radio(IDC_WEEKLY, QStringLiteral("Weekly Recurring")),
        Radio(IDC_VACATION, QStringLiteral("Vacation")),
        Stretch(),
    });
    // Any change of kind updates which buttons the sheet offers.
    Controls().OnClicked({IDC_RUN_ONCE, IDC_WEEKLY, IDC_VACATION}, [this] { ShowButtons(); });
}

bool CScheduleWizardRelayPage1::OnInitDialog()
{
    static_cast<QLineEdit*>(GetDlgItem(IDC_NAME))->setMaxLength(kNameLimit);
    SetDlgItemText(IDC_PROMPT, m_sheet.m_strPrompt);
    // Run Once starts checked.
    CheckRadioButton(IDC_RUN_ONCE, IDC_VACATION, IDC_RUN_ONCE);
    return true;
}

bool CScheduleWizardRelayPage1::OnSetActive()
{
    ShowButtons();
    return true;
}

int CScheduleWizardRelayPage1::nextId() const
{
    // With vacation checked this returns -1 instead of the following page's id, so page 2 does not
    // follow.
    return IsDlgButtonChecked(IDC_VACATION) == plat::BST_CHECKED ? -1 : plat::CPropertyPage::nextId();
}

void CScheduleWizardRelayPage1::ShowButtons()
{
    const bool bVacation = IsDlgButtonChecked(IDC_VACATION) == plat::BST_CHECKED;
    // Emitted before the buttons change, so the sheet reacts to the new choice.
    emit completeChanged();
    GetSheet()->SetWizardButtons(bVacation ? plat::PSWIZB_FINISH : plat::PSWIZB_NEXT);
}

// Shared by Next and Finish, so both store the name and kind the same way; a blank name stops
// both.
bool CScheduleWizardRelayPage1::StoreChoice()
{
    Elements::SScheduleData& schedule = m_sheet.m_schedule;
    if (!CScheduleWizardNameOnlyDlg::TakeName(*this, IDC_NAME, QStringLiteral("Bad Schedule Name"), schedule))
        return false;
    if (IsDlgButtonChecked(IDC_VACATION) == plat::BST_CHECKED) {
        schedule.nKind = KIND_VACATION;
        // A vacation schedule has no relay, so its target is 0. Other kinds leave nTarget for page
        // 2 to set.
        schedule.nTarget = 0;
    } else {
        schedule.nKind = IsDlgButtonChecked(IDC_WEEKLY) == plat::BST_CHECKED ? KIND_WEEKLY : KIND_RUN_ONCE;
    }
    return true;
}

int CScheduleWizardRelayPage1::OnWizardNext()
{
    return StoreChoice() ? 0 : -1;
}

bool CScheduleWizardRelayPage1::OnWizardFinish()
{
    return StoreChoice();
}

// Page 2: the relay.

CScheduleWizardRelayPage2::CScheduleWizardRelayPage2(CScheduleWizardRelay& sheet)
    : plat::CPropertyPage(IDD, QStringLiteral("Relay Schedule Wizard (Step 2)")), m_sheet(sheet)
{
    using namespace plat::ui;
    Grid relays;
    // Each relay gets a row with a state picture and a radio; the radio's label stays empty until
    // OnInitDialog fills it.
    for (int r = 0; r < kRelays; ++r)
        relays.Row({StatePicture(IDC_PICTURE_FIRST + r), Radio(IDC_RELAY_FIRST + r, QString())});
    // The radio column takes the spare width.
    relays.ColumnStretch(1, 1);
    BuildForm(Column{
        Label(IDC_PROMPT, QString()).Wrap(),
        Label(QStringLiteral("Select the Relay for this Schedule:")),
        relays,
        Stretch(),
    });
}

bool CScheduleWizardRelayPage2::OnInitDialog()
{
    SetDlgItemText(IDC_PROMPT, m_sheet.m_strPrompt);
    // Relay 1 starts checked, even if the module cannot be found.
    CheckRadioButton(IDC_RELAY_FIRST, IDC_RELAY_FIRST + kRelays - 1, IDC_RELAY_FIRST);
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // If there is no document or no such module, this is logged and the rows keep empty labels and
    // pictures.
    const Elements::SControllerRelayData* pModule = pDoc ? pDoc->GetControllerRelayData(m_sheet.m_dwRelayID) : nullptr;
    if (!pModule) {
        TraceLog(4, u"%S()  unable to get element at %#x", "CScheduleWizardRelayPage2::OnInitDialog", m_sheet.m_dwRelayID);
        return true;
    }
    for (int r = 0; r < kRelays; ++r) {
        SRelayCaptions captions;
        // GetRelayCaptions takes relay numbers counted from 1, so index r is passed as r + 1.
        GetRelayCaptions(*pModule, r + 1, captions);
        SetDlgItemText(IDC_RELAY_FIRST + r, captions.strName);
        SetStatePicture(*this, IDC_PICTURE_FIRST + r, captions.nOnBitmap);
    }
    return true;
}

bool CScheduleWizardRelayPage2::OnSetActive()
{
    GetSheet()->SetWizardButtons(plat::PSWIZB_BACK | plat::PSWIZB_FINISH);
    return true;
}

bool CScheduleWizardRelayPage2::OnWizardFinish()
{
    // The checked radio at index r stores target r + 1; if none is checked, nTarget keeps its
    // earlier value.
    for (int r = 0; r < kRelays; ++r)
        if (IsDlgButtonChecked(IDC_RELAY_FIRST + r) == plat::BST_CHECKED)
            m_sheet.m_schedule.nTarget = r + 1;
    return true;
}

void CScheduleWizardRelayPage2::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton) {
        // RadioAtPicture gives the radio paired with the picture under the point, or 0 when the
        // point is over no picture.
        if (const int nRadio = RadioAtPicture(this, pEvent->position().toPoint(),
                                              {{IDC_PICTURE_FIRST, IDC_RELAY_FIRST},
                                               {IDC_PICTURE_FIRST + 1, IDC_RELAY_FIRST + 1},
                                               {IDC_PICTURE_FIRST + 2, IDC_RELAY_FIRST + 2},
                                               {IDC_PICTURE_FIRST + 3, IDC_RELAY_FIRST + 3}}))
            CheckRadioButton(IDC_RELAY_FIRST, IDC_RELAY_FIRST + kRelays - 1, nRadio);
    }
    plat::CPropertyPage::mouseReleaseEvent(pEvent);
}

CScheduleWizardRelay::CScheduleWizardRelay(uint32_t dwRelayID, const QString& strPrompt, QWidget* pParent)
    : plat::CPropertySheet(QStringLiteral("Relay Schedule Wizard"), pParent)
    , m_pPage1(new CScheduleWizardRelayPage1(*this))
    , m_pPage2(new CScheduleWizardRelayPage2(*this))
    , m_strPrompt(strPrompt)
    , m_dwRelayID(dwRelayID)
{
    // The order of the pages follows the order in which they are added.
    AddPage(m_pPage1);
    AddPage(m_pPage2);
}
