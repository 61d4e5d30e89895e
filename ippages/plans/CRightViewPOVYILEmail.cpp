/*
 * Builds a page of three banded groups (mail server settings, a user's contact and a contractor's
 * contact) and moves their values between the document's e-mail data and the thermostat agent.
 * StartRefresh asks for CMD_RDS. OnDataValid then asks for the provider, server, user and
 * contractor records. OnCommandComplete shows each record only when the reply for this element
 * reports result 1. The Apply buttons gather fields into a record and hand the agent's write to
 * m_writes, which OnCommandComplete tells of every answer. A contact's text address is rebuilt
 * from its mobile number and carrier whenever either changes, except for the other carrier, and
 * the server fields are visible only while the provider combo reads "Other".
 */
#include "ippages/plans/CRightViewPOVYILEmail.h"

#include <QFont>
#include <QSignalBlocker>

#include "comm/PovYilCommand.h"
#include "ippages/plans/EmailRules.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/SPovYilEmailData.h"
#include "platform/CJovSettings.h"
#include "platform/CmdUI.h"
#include "platform/ControlMap.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"
#include "uicore/PageHelp.h"

using namespace plat::ui;
using V = CRightViewPOVYILEmail;

namespace {

// Index 0 of the provider combo. ShowProvider selects index 1 ("Other") when the stored provider
// flag is set, and index 0 when it is clear.
const QString kOwnProvider = QStringLiteral("Vexamo");
// The one refusal text for both server-related writes, the provider flag and the full server
// record, passed to m_writes with each write.
const QString kSmtpRefused = QStringLiteral("Unable to write SMTP settings.");

// The fields and captions that ShowSmtpFields hides unless the provider is "Other". The server
// Apply button is not in this list, so it stays visible for either provider.
const int kSmtpFields[] = {V::IDC_USER, V::IDC_PASSWORD, V::IDC_SERVER, V::IDC_PORT, V::IDC_SSL,
                           V::IDC_USER_CAPTION, V::IDC_PASSWORD_CAPTION, V::IDC_SERVER_CAPTION, V::IDC_PORT_CAPTION};

// One band: a heading 150 wide, wrapped and aligned to the top, beside an inner box that takes the
// remaining width (factor 1). The constructor later colours the band, heading and inner box by
// these three ids.
Node Group(int idGroup, int idHeading, int idArea, const QString& strHeading, const Node& fields)
{
    return plat::ui::Box(idGroup, QString(),
                         Row{Label(idHeading, strHeading).Width(150).Wrap().Align(Qt::AlignTop),
                             plat::ui::Box(idArea, QString(), fields).Factor(1)});
}

// A contact's fields under the rows given first, in one grid so they line up.
Node Contact(const V::SContactIds& ids, int idApply, int idTest, Grid grid = Grid())
{
    // The rows are appended to the grid passed in, so the contractor's company rows sit above the
    // contact rows and share their columns. The carrier combo lists email::CarrierNames(), and
    // ShowContact selects by an index into that same list. Column 1 stretches so the edits widen
    // with the page.
    return grid.Row({Label(QStringLiteral("Email Contact")), Edit(ids.idEmail).Chars(30)})
        .Row({Label(QStringLiteral("Mobile Number")), Edit(ids.idMobile).Chars(16)})
        .Row({Label(QStringLiteral("Mobile Provider")), Combo(ids.idCarrier).Items(email::CarrierNames()).Chars(24)})
        .Row({Label(QStringLiteral("Text Email Address")), Edit(ids.idText).Chars(30)})
        .Row({Empty(), Row{Button(idApply, QStringLiteral("Step 1: Apply")), Button(idTest, QStringLiteral("Step 2: Test")),
                           Stretch()}})
        .ColumnStretch(1, 1);
}

// Shows a message box. It reports test replies and test writes the agent refused.
void Tell(const QString& strText)
{
    plat::AfxMessageBox(strText);
}

} // namespace

CRightViewPOVYILEmail::CRightViewPOVYILEmail(QWidget* pParent) : CRightViewPOVYIL(IDD, pParent)
{
    // The provider items must stay in this order, the own provider at 0 and "Other" at 1, because
    // ShowProvider selects by index and ShowSmtpFields tests the text. The port edit takes digits
    // only, at most 5.
    const Node smtp = Grid{
        {Label(QStringLiteral("Email Provider")), Combo(IDC_PROVIDER).Items({kOwnProvider, QStringLiteral("Other")}).Chars(16)},
        {Label(IDC_USER_CAPTION, QStringLiteral("User")), Edit(IDC_USER).Chars(24)},
        {Label(IDC_PASSWORD_CAPTION, QStringLiteral("Password")), Edit(IDC_PASSWORD).Password().Chars(24)},
        {Label(IDC_SERVER_CAPTION, QStringLiteral("SMTP server")), Edit(IDC_SERVER).Chars(30)},
        {Label(IDC_PORT_CAPTION, QStringLiteral("SMTP port")), Edit(IDC_PORT).Number().Limit(5).Chars(6)},
        {Empty(), Check(IDC_SSL, QStringLiteral("Use SSL"))},
        {Empty(), Row{Button(IDC_SMTP_APPLY, QStringLiteral("Apply")), Stretch()}}}.ColumnStretch(1, 1);
    // Handed to Contact as its starting grid, so the contractor contact rows follow the company
    // rows.
    const Grid company{{Label(QStringLiteral("Company Name")), Edit(IDC_COMPANY).Chars(30)},
                       {Label(QStringLiteral("Company Phone")), Edit(IDC_PHONE).Chars(16)}};
    // The colouring, selection and handler wiring below address controls declared in this layout
    // by id, so they come after it.
    BuildPage(Column{Group(IDC_SMTP_GROUP, IDC_SMTP_HEADING, IDC_SMTP_AREA, QStringLiteral("Email/SMTP Settings"), smtp),
                     Group(IDC_USER_GROUP, IDC_USER_HEADING, IDC_USER_AREA, QStringLiteral("User Contact Settings"),
                           Contact(kUser, IDC_USER_APPLY, IDC_USER_TEST)),
                     Group(IDC_CONTRACTOR_GROUP, IDC_CONTRACTOR_HEADING, IDC_CONTRACTOR_AREA, QStringLiteral("Contractor Contact Settings"),
                           Contact(kContractor, IDC_CONTRACTOR_APPLY, IDC_CONTRACTOR_TEST, company))});

    for (int idGroup : {IDC_SMTP_GROUP, IDC_USER_GROUP, IDC_CONTRACTOR_GROUP}) {
        SetBandColor(idGroup, PovYilPalette::White);
        SetBandFrame(idGroup, PovYilPalette::Frame, 2);
    }
    // Each heading is made bold from its own current font and given title colours on white.
    for (int idHeading : {IDC_SMTP_HEADING, IDC_USER_HEADING, IDC_CONTRACTOR_HEADING}) {
        QFont font = GetDlgItem(idHeading)->font();
        font.setBold(true);
        GetDlgItem(idHeading)->setFont(font);
        SetLabelColors(idHeading, PovYilPalette::Title, PovYilPalette::White);
    }
    for (int idArea : {IDC_SMTP_AREA, IDC_USER_AREA, IDC_CONTRACTOR_AREA})
        SetBandColor(idArea, PovYilPalette::Group);
    // No provider or carrier is chosen until data arrives. With no selection the provider text is
    // not "Other", so ShowSmtpFields hides the server fields, and RecomputeTextAddress returns
    // early because the carrier selection is -1.
    plat::SetCurSel(GetDlgItem(IDC_PROVIDER), -1);
    plat::SetCurSel(GetDlgItem(IDC_USER_CARRIER), -1);
    plat::SetCurSel(GetDlgItem(IDC_CONTRACTOR_CARRIER), -1);
    ShowSmtpFields();

    // Only the buttons that send something to the thermostat are listed here; the edits and combos
    // are not.
    EnableOnWriteAccess({IDC_SMTP_APPLY, IDC_USER_APPLY, IDC_USER_TEST, IDC_CONTRACTOR_APPLY, IDC_CONTRACTOR_TEST});
    // A change of carrier or a keystroke in a mobile edit rebuilds that contact's text address at
    // once. A change of provider only re-decides which server fields are visible.
    Controls()
        .OnClicked(IDC_SMTP_APPLY, [this] { OnApplySmtp(); })
        .OnClicked(IDC_USER_APPLY, [this] { OnApplyUser(); })
        .OnClicked(IDC_CONTRACTOR_APPLY, [this] { OnApplyContractor(); })
        .OnClicked(IDC_USER_TEST, [this] { OnTestUser(); })
        .OnClicked(IDC_CONTRACTOR_TEST, [this] { OnTestContractor(); })
        .OnSelChange(IDC_PROVIDER, [this] { ShowSmtpFields(); })
        .OnSelChange(IDC_USER_CARRIER, [this] { RecomputeTextAddress(kUser); })
        .OnChanged(IDC_USER_MOBILE, [this] { RecomputeTextAddress(kUser); })
        .OnSelChange(IDC_CONTRACTOR_CARRIER, [this] { RecomputeTextAddress(kContractor); })
        .OnChanged(IDC_CONTRACTOR_MOBILE, [this] { RecomputeTextAddress(kContractor); });
    // Enable rules for each contact: with the other carrier the mobile edit is disabled and the
    // text address is editable by hand; with any other carrier it is the reverse. ids is copied
    // into each lambda by value.
    for (const SContactIds* pIds : {&kUser, &kContractor}) {
        const SContactIds ids = *pIds;
        Controls()
            .OnUpdateUI(ids.idMobile, [this, ids](plat::CCmdUI& ui) { ui.Enable(!IsOtherCarrier(ids)); })
            .OnUpdateUI(ids.idText, [this, ids](plat::CCmdUI& ui) { ui.Enable(IsOtherCarrier(ids)); });
    }
}

const SHelpPage* CRightViewPOVYILEmail::GetHelpPage() const
{
    return &kHelpEmail;
}

// True when the carrier combo shows the name given by email::OtherCarrier(), the entry whose text
// address is typed rather than built.
bool CRightViewPOVYILEmail::IsOtherCarrier(const SContactIds& ids) const
{
    return GetDlgItemText(ids.idCarrier) == email::OtherCarrier();
}

// Empties every field, drops every selection, unchecks SSL and hides the server fields again,
// leaving the page as the constructor left it.
void CRightViewPOVYILEmail::ClearView()
{
    for (int nID : {IDC_USER, IDC_PASSWORD, IDC_SERVER, IDC_PORT, IDC_USER_EMAIL, IDC_USER_MOBILE, IDC_USER_TEXT,
                    IDC_COMPANY, IDC_PHONE, IDC_CONTRACTOR_EMAIL, IDC_CONTRACTOR_MOBILE, IDC_CONTRACTOR_TEXT}) {
        // Blocking the edit's signals keeps the cleared mobile edits from firing
        // RecomputeTextAddress while the fields are still half-emptied.
        const QSignalBlocker block(GetDlgItem(nID));
        SetDlgItemText(nID, QString());
    }
    for (int nID : {IDC_PROVIDER, IDC_USER_CARRIER, IDC_CONTRACTOR_CARRIER})
        plat::SetCurSel(GetDlgItem(nID), -1);
    CheckDlgButton(IDC_SSL, plat::BST_UNCHECKED);
    ShowSmtpFields();
}

// Offline, the fields keep what they show. Otherwise each group is refilled from the document, and
// a group whose record is not yet present is left untouched.
void CRightViewPOVYILEmail::UpdateView(bool bFull)
{
    CRightViewPOVYIL::UpdateView(bFull);
    if (g_bWorkOffline)
        return;
    ShowSmtp();
    ShowUserContact();
    ShowContractorContact();
}

void CRightViewPOVYILEmail::StartRefresh()
{
    // Nothing is requested without an agent or before login.
    if (CPovYilAgent* pAgent = GetAgent(); pAgent && IsLoggedIn())
        pAgent->Read<CMD_RDS>(dwID);
}

void CRightViewPOVYILEmail::OnDataValid(uint32_t)
{
    // Four reads, each answered separately in OnCommandComplete, which shows its group when the
    // reply succeeds.
    if (CPovYilAgent* pAgent = GetAgent()) {
        pAgent->Read<CMD_RMESD>(dwID);
        pAgent->Read<CMD_RMES>(dwID);
        pAgent->Read<CMD_RMUS>(dwID);
        pAgent->Read<CMD_RMCS>(dwID);
    }
}

void CRightViewPOVYILEmail::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    // Replies for another element, or with element id 0, skip this page's handling but still reach
    // the base class at the end.
    if (pResult && dwElementID != 0 && dwElementID == dwID) {
        // Result 1 is success. On any other result a read leaves the fields as they were, and a
        // test picks its failure text.
        const bool bDone = pResult->nResult == 1;
        // m_writes hears every reply for this element before the switch, whatever its command or
        // result.
        m_writes.Answered(*pResult);
        switch (pResult->nCmd) {
        case CMD_RMESD:
            if (bDone) {
                // The provider decides which server fields show, so their visibility is recomputed
                // right after it is selected.
                ShowProvider();
                ShowSmtpFields();
            }
            break;
        case CMD_WMESD:
            // After a provider write the combo is set again from the document's provider record.
            if (bDone)
                ShowProvider();
            break;
        case CMD_RMES:
            if (bDone)
                ShowSmtp();
            break;
        case CMD_RMUS:
            if (bDone)
                ShowUserContact();
            break;
        case CMD_RMCS:
            if (bDone)
                ShowContractorContact();
            break;
        case CMD_WMUT:
            // A test's outcome is known only from this reply; SendTest reports only a write the
            // agent refused.
            Tell(bDone ? QStringLiteral("User test was sent successfully.") : QStringLiteral("Unable to test user settings."));
            break;
        case CMD_WMCT:
            Tell(bDone ? QStringLiteral("Contractor test was sent successfully.")
                       : QStringLiteral("Unable to test contractor settings."));
            break;
        default: break;
        }
    }
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}

// Selects the provider entry from the stored flag. Nothing happens until the document holds a
// provider record.
void CRightViewPOVYILEmail::ShowProvider()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilEmailData* pEmail = pDoc ? pDoc->GetPovYilEmailData(dwID) : nullptr;
    if (!pEmail || !pEmail->pProvider)
        return;
    plat::SetCurSel(GetDlgItem(IDC_PROVIDER), pEmail->pProvider->bFlag ? 1 : 0);
}

void CRightViewPOVYILEmail::ShowSmtpFields()
{
    // Exact, case-sensitive match on the combo text; OnApplySmtp compares case-insensitively. With
    // no selection the text does not match, so the fields are hidden.
    const bool bOther = GetDlgItemText(IDC_PROVIDER) == QStringLiteral("Other");
    for (int nID : kSmtpFields)
        GetDlgItem(nID)->setVisible(bOther);
}

// Copies the stored server record into its fields. The port is written as a number and SSL as the
// check state. Without a record the fields keep their contents.
void CRightViewPOVYILEmail::ShowSmtp()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilEmailData* pEmail = pDoc ? pDoc->GetPovYilEmailData(dwID) : nullptr;
    if (!pEmail || !pEmail->pSmtp)
        return;
    const SPovYilSmtp& s = *pEmail->pSmtp;
    SetDlgItemText(IDC_USER, s.strUser);
    SetDlgItemText(IDC_PASSWORD, s.strPassword);
    SetDlgItemText(IDC_SERVER, s.strServer);
    SetDlgItemInt(IDC_PORT, s.nPort);
    CheckDlgButton(IDC_SSL, s.bSsl ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

void CRightViewPOVYILEmail::ShowUserContact()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilEmailData* pEmail = pDoc ? pDoc->GetPovYilEmailData(dwID) : nullptr;
    // Only the e-mail and text addresses are stored for the user. ShowContact recovers the mobile
    // number and carrier from the text address.
    if (pEmail && pEmail->pUserContact)
        ShowContact(kUser, pEmail->pUserContact->strEmail, pEmail->pUserContact->strTextAddress);
}

void CRightViewPOVYILEmail::ShowContractorContact()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilEmailData* pEmail = pDoc ? pDoc->GetPovYilEmailData(dwID) : nullptr;
    if (!pEmail || !pEmail->pContractorContact)
        return;
    // Company and phone come from the same record as the contact addresses, so they are refreshed
    // together.
    const SPovYilContractorContact& c = *pEmail->pContractorContact;
    SetDlgItemText(IDC_COMPANY, c.strCompany);
    SetDlgItemText(IDC_PHONE, c.strPhone);
    ShowContact(kContractor, c.strEmail, c.strTextAddress);
}

void CRightViewPOVYILEmail::ShowContact(const SContactIds& ids, const QString& strEmail, const QString& strTextAddress)
{
    // The mobile number and carrier are not stored on their own; both are recovered by splitting
    // the stored text address.
    const email::STextAddress parts = email::SplitTextAddress(strTextAddress);
    {
        // The carrier is chosen before the address is rebuilt from it.
        const QSignalBlocker block(GetDlgItem(ids.idMobile));
        SetDlgItemText(ids.idEmail, strEmail);
        SetDlgItemText(ids.idText, strTextAddress);
        // When the split finds no mobile number, the mobile edit keeps whatever it held before.
        if (parts.bHasMobile)
            SetDlgItemText(ids.idMobile, parts.strMobile);
    }
    // indexOf gives -1 for a carrier not in the list. That leaves no selection, so the
    // RecomputeTextAddress call below returns and the stored text address just shown is kept.
    plat::SetCurSel(GetDlgItem(ids.idCarrier), email::CarrierNames().indexOf(parts.strCarrier));
    // With a listed carrier other than the other carrier, the text address is rebuilt from the
    // mobile edit and the carrier's domain, replacing the stored one shown just above.
    RecomputeTextAddress(ids);
    // Re-applies the enable rules for the mobile and text edits now that the carrier has changed.
    UpdateDialogControls();
}

void CRightViewPOVYILEmail::RecomputeTextAddress(const SContactIds& ids)
{
    // No carrier (selection -1) or the other carrier leaves the text address as typed. For
    // example, a mobile typed before any carrier is picked changes nothing.
    if (plat::GetCurSel(GetDlgItem(ids.idCarrier)) < 0 || IsOtherCarrier(ids))
        return;
    EnableDlgItem(ids.idMobile, true);
    const QString strDomain = email::CarrierDomain(GetDlgItemText(ids.idCarrier));
    // A carrier without a domain also leaves the text address unchanged.
    if (!strDomain.isEmpty())
        SetDlgItemText(ids.idText, email::TextAddress(GetDlgItemText(ids.idMobile), strDomain));
}

void CRightViewPOVYILEmail::OnApplySmtp()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent)
        return;
    // Any provider other than "Other", compared without case, sends only a newly constructed flag
    // record with no field set here. The server fields are neither checked nor sent.
    if (GetDlgItemText(IDC_PROVIDER).compare(QStringLiteral("Other"), Qt::CaseInsensitive) != 0) {
        auto pProvider = std::make_unique<SPovYilFlag>();
        m_writes.Sent(pAgent->Write<CMD_WMESD>(dwID, pProvider), GetFormRoot(), {IDC_PROVIDER}, kSmtpRefused);
        return;
    }
    // Each server text must pass AcceptDeviceText. The first refusal ends the apply with nothing
    // sent.
    for (int nID : {IDC_USER, IDC_PASSWORD, IDC_SERVER})
        if (!AcceptDeviceText(nID, true))
            return;
    auto pSmtp = std::make_unique<SPovYilSmtp>();
    pSmtp->strUser = GetDlgItemText(IDC_USER);
    pSmtp->strPassword = GetDlgItemText(IDC_PASSWORD);
    pSmtp->strServer = GetDlgItemText(IDC_SERVER);
    // The port is read as an integer from an edit that accepts at most 5 digits.
    pSmtp->nPort = GetDlgItemInt(IDC_PORT);
    pSmtp->bSsl = IsDlgButtonChecked(IDC_SSL) == plat::BST_CHECKED;
    // m_writes gets the write's return value, the form root, the controls the write covers and the
    // refusal text. OnCommandComplete later passes it the answer.
    m_writes.Sent(pAgent->Write<CMD_WMES>(dwID, pSmtp), GetFormRoot(),
                  {IDC_PROVIDER, IDC_USER, IDC_PASSWORD, IDC_SERVER, IDC_PORT, IDC_SSL}, kSmtpRefused);
}

void CRightViewPOVYILEmail::OnApplyUser()
{
    CPovYilAgent* pAgent = GetAgent();
    // The agent is checked first, then the e-mail, then the text address. Any failure ends the
    // apply before a record is built.
    if (!pAgent || !AcceptDeviceText(IDC_USER_EMAIL, true) || !AcceptDeviceText(IDC_USER_TEXT, true))
        return;
    auto pContact = std::make_unique<SPovYilUserContact>();
    pContact->strEmail = GetDlgItemText(IDC_USER_EMAIL);
    pContact->strTextAddress = GetDlgItemText(IDC_USER_TEXT);
    // The mobile and carrier controls are listed with the write although only the e-mail and text
    // address are sent, because the number and carrier travel inside the text address.
    m_writes.Sent(pAgent->Write<CMD_WMUS>(dwID, pContact), GetFormRoot(),
                  {kUser.idEmail, kUser.idMobile, kUser.idCarrier, kUser.idText},
                  QStringLiteral("Unable to write user settings."));
}

void CRightViewPOVYILEmail::OnApplyContractor()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent)
        return;
    // The company and phone must pass as well as the contact addresses, and they are checked in
    // this order. The first refusal stops the apply.
    for (int nID : {IDC_COMPANY, IDC_PHONE, IDC_CONTRACTOR_EMAIL, IDC_CONTRACTOR_TEXT})
        if (!AcceptDeviceText(nID, true))
            return;
    auto pContact = std::make_unique<SPovYilContractorContact>();
    pContact->strCompany = GetDlgItemText(IDC_COMPANY);
    pContact->strPhone = GetDlgItemText(IDC_PHONE);
    pContact->strEmail = GetDlgItemText(IDC_CONTRACTOR_EMAIL);
    pContact->strTextAddress = GetDlgItemText(IDC_CONTRACTOR_TEXT);
    m_writes.Sent(pAgent->Write<CMD_WMCS>(dwID, pContact), GetFormRoot(),
                  {IDC_COMPANY, IDC_PHONE, kContractor.idEmail, kContractor.idMobile, kContractor.idCarrier,
                   kContractor.idText},
                  QStringLiteral("Unable to write contractor settings."));
}

// Shared by both test buttons. TestCmd picks the user or contractor test command. strRefused
// matches the failure text OnCommandComplete shows for that test, so a refused write and a failed
// test read the same. Without an agent nothing is sent or shown.
template <int TestCmd>
void CRightViewPOVYILEmail::SendTest(const QString& strRefused)
{
    auto pTest = std::make_unique<SPovYilText>();
    // The test record always carries the same fixed text.
    pTest->strText = QStringLiteral("test");
    // The reply tells how the test went; a test the proxy refused is told here.
    if (CPovYilAgent* pAgent = GetAgent(); pAgent && !pAgent->Write<TestCmd>(dwID, pTest))
        Tell(strRefused);
}

void CRightViewPOVYILEmail::OnTestUser()
{
    SendTest<CMD_WMUT>(QStringLiteral("Unable to test user settings."));
}

void CRightViewPOVYILEmail::OnTestContractor()
{
    SendTest<CMD_WMCT>(QStringLiteral("Unable to test contractor settings."));
}
