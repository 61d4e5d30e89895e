/*
 * Edits a modem record (`m_modem`): the constructor lays out the form, `OnInitDialog` copies the
 * record into the controls, and `OnOK` validates the phone number before writing the controls
 * back. Each of the three optional dial prefixes is a check box paired with a field. The
 * `kOptions` table drives all three of these steps, so adding a row there adds an option
 * everywhere. The test button probes the modem on `m_nComPort`.
 */
#include "dialogs/CCtrlWizardPage5ConfigModem.h"

#include "dialogs/FieldWarning.h"
#include "dialogs/ModemTest.h"
#include "platform/CJovSettings.h"
#include "platform/Cursor.h"
#include "platform/DlgItem.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/UiLayout.h"

#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QSlider>

using namespace plat::ui;

namespace {

// Each option's check box and the field it enables.
struct SOption
{
    // The control IDs, plus member pointers to the record's on/off flag and text, so a single loop
    // handles every option.
    int idCheck;
    int idField;
    uint8_t Elements::SModemData::*pFlag;
    QString Elements::SModemData::*pText;
    // Text shown when the stored text is empty; null only for the call-waiting row, whose combo
    // box is filled by a separate branch.
    const char16_t* pszDefault;
};
using D = CCtrlWizardPage5ConfigModem;
const SOption kOptions[] = {
    {.idCheck = D::IDC_APPEND_SCANNER, .idField = D::IDC_SCANNER,
     .pFlag = &Elements::SModemData::bAppendScanner, .pText = &Elements::SModemData::strScanner,
     .pszDefault = u",,#22,,#22"},
    {.idCheck = D::IDC_OUTSIDE_LINE, .idField = D::IDC_OUTSIDE_PREFIX,
     .pFlag = &Elements::SModemData::bOutsideLine, .pText = &Elements::SModemData::strOutsideLinePrefix,
     .pszDefault = u"9,"},
    {.idCheck = D::IDC_CALL_WAITING, .idField = D::IDC_CALL_WAITING_CODE,
     .pFlag = &Elements::SModemData::bCallWaiting, .pText = &Elements::SModemData::strCallWaitingCode,
     .pszDefault = nullptr},
};

// Offered choices for the call-waiting combo box; the first one is selected when the record holds
// no code.
const QStringList kCallWaitingCodes = {QStringLiteral("*70,"), QStringLiteral("1170,"), QStringLiteral("70#,")};
constexpr int kMinPhoneDigits = 7;

// Counts only ASCII digits, so punctuation and spaces are ignored: "(555) 123-4567" gives 10, and
// "555-123" gives 6.
int CountDigits(const QString& strText)
{
    int nDigits = 0;
    for (QChar c : strText)
        nDigits += c >= u'0' && c <= u'9' ? 1 : 0;
    return nDigits;
}

} // namespace

CCtrlWizardPage5ConfigModem::CCtrlWizardPage5ConfigModem(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    setWindowTitle(QStringLiteral("Configure Modem"));
    BuildForm(Column{
        Label(IDC_PHONE_LABEL, QStringLiteral("Phone Number to Dial")),
        Edit(IDC_PHONE).Limit(24).MinWidth(220),
        Grid{{Check(IDC_APPEND_SCANNER, QStringLiteral("Append ULM-DIALTAP string")), Edit(IDC_SCANNER).Limit(20)},
             {Check(IDC_OUTSIDE_LINE, QStringLiteral("To access an outside line, dial:")),
              Edit(IDC_OUTSIDE_PREFIX).Limit(10)},
             {Check(IDC_CALL_WAITING, QStringLiteral("To disable call waiting, dial:")),
              Combo(IDC_CALL_WAITING_CODE).Editable().Items(kCallWaitingCodes)}},
        Row{Label(QStringLiteral("Dial using:")), Radio(IDC_TONE, QStringLiteral("Tone")),
            Radio(IDC_PULSE, QStringLiteral("Pulse")), Stretch()},
        Box(QStringLiteral("Speaker Volume"),
            Row{Label(QStringLiteral("Off")),
                Custom(IDC_SPEAKER,
                       [](QWidget* pParent) {
                           // Four slider positions, 0 to 3, stepping one position per page click;
                           // `OnInitDialog` and `OnOK` move `nSpeakerVolume` straight to and from
                           // this value.
                           auto* pSlider = new QSlider(Qt::Horizontal, pParent);
                           pSlider->setRange(0, 3);
                           pSlider->setPageStep(1);
                           pSlider->setTickPosition(QSlider::TicksBelow);
                           return pSlider;
                       })
                    .Factor(1),
                Label(QStringLiteral("High"))}),
        Row{Button(IDC_TEST_MODEM, QStringLiteral("Test Modem")), Stretch(),
            Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
    QFont bold = GetDlgItem(IDC_PHONE_LABEL)->font();
    bold.setBold(true);
    GetDlgItem(IDC_PHONE_LABEL)->setFont(bold);
    // Caps the editable combo box at 10 characters, the same limit the outside-line prefix edit
    // has.
    static_cast<QComboBox*>(GetDlgItem(IDC_CALL_WAITING_CODE))->lineEdit()->setMaxLength(10);
    Controls()
        .OnClicked(IDC_TEST_MODEM, [this] { OnTestModem(); })
        .OnChecked({IDC_APPEND_SCANNER, IDC_OUTSIDE_LINE, IDC_CALL_WAITING}, [this](int nID, bool bOn) {
            // Finds the clicked check box's row and enables or disables its field to match.
            for (const SOption& o : kOptions)
                if (o.idCheck == nID)
                    EnableDlgItem(o.idField, bOn);
        });
}

bool CCtrlWizardPage5ConfigModem::OnInitDialog()
{
    SetDlgItemText(IDC_PHONE, m_modem.strPhone);
    for (const SOption& o : kOptions) {
        // Any nonzero flag counts as checked.
        const bool bOn = m_modem.*o.pFlag != 0;
        CheckDlgButton(o.idCheck, bOn ? plat::BST_CHECKED : plat::BST_UNCHECKED);
        EnableDlgItem(o.idField, bOn);
        const QString& strText = m_modem.*o.pText;
        if (o.idField != IDC_CALL_WAITING_CODE) {
            // An empty outside-line prefix, for example, is shown as "9,". The `continue` keeps
            // these rows out of the combo-box branch below.
            SetDlgItemText(o.idField, strText.isEmpty() ? QString::fromUtf16(o.pszDefault) : strText);
            continue;
        }
        // A code of the list selects its entry; any other becomes the list's text.
        auto* pCodes = static_cast<QComboBox*>(GetDlgItem(IDC_CALL_WAITING_CODE));
        if (strText.isEmpty())
            plat::SetCurSel(pCodes, 0);
        else if (const int nIndex = pCodes->findText(strText, Qt::MatchExactly); nIndex >= 0)
            plat::SetCurSel(pCodes, nIndex);
        else
            pCodes->setEditText(strText);
    }
    // Any nonzero `bToneDialling` checks Tone; zero checks Pulse.
    CheckRadioButton(IDC_TONE, IDC_PULSE, m_modem.bToneDialling ? IDC_TONE : IDC_PULSE);
    static_cast<QSlider*>(GetDlgItem(IDC_SPEAKER))->setValue(m_modem.nSpeakerVolume);
    GetDlgItem(IDC_PHONE)->setFocus();
    return false;
}

void CCtrlWizardPage5ConfigModem::OnOK()
{
    const QString strPhone = GetDlgItemText(IDC_PHONE);
    // With too few digits, for example "555-123" with 6, the dialog warns at the field and returns
    // before anything is stored, so `m_modem` stays unchanged.
    if (CountDigits(strPhone) < kMinPhoneDigits) {
        WarnAtField(GetDlgItem(IDC_PHONE), QStringLiteral("Bad Phone Number"),
                    QStringLiteral("The phone number entered does not appear to be\nvalid because it does not contain "
                                   "at least 7 digits."));
        return;
    }
    m_modem.strPhone = strPhone;
    // A field's text is saved even when its box is unchecked, so a prefix typed earlier survives
    // being switched off.
    for (const SOption& o : kOptions) {
        m_modem.*o.pFlag = IsDlgButtonChecked(o.idCheck) == plat::BST_CHECKED ? 1 : 0;
        m_modem.*o.pText = GetDlgItemText(o.idField);
    }
    m_modem.bToneDialling = IsDlgButtonChecked(IDC_TONE) == plat::BST_CHECKED ? 1 : 0;
    m_modem.nSpeakerVolume = static_cast<QSlider*>(GetDlgItem(IDC_SPEAKER))->value();
    // The base close runs only after every control has been copied back.
    plat::CDialog::OnOK();
}

void CCtrlWizardPage5ConfigModem::OnTestModem()
{
    // Port zero makes the button do nothing.
    if (m_nComPort == 0)
        return;
    if (g_bWorkOffline) {
        plat::MessageBox(this, QStringLiteral("Cannot test modem when working offline"),
                         QStringLiteral("Working Offline"), plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return;
    }
    EModemTest result;
    {
        // The wait cursor lasts only for the test; the braces end it before any message box
        // appears.
        plat::CWaitCursor wait;
        // Port 3, for example, is opened as "COM3".
        result = TestModem(plat::Format(u"COM%d", m_nComPort), settings::ModemTestTimeout.Read());
    }
    // A result not listed here shows no message.
    switch (result) {
    case EModemTest::PortInUse:
        plat::MessageBox(this, plat::Format(u"Cannot open COMM port %d.  It may already be in use.", m_nComPort),
                         QStringLiteral("Port In Use"), plat::MB_OK);
        break;
    case EModemTest::Working:
        plat::MessageBox(this, plat::Format(u"The modem on COMM port %d appears to be working properly.", m_nComPort),
                         QStringLiteral("Success"), plat::MB_OK | plat::MB_ICONINFORMATION);
        break;
    case EModemTest::NoResponse:
        plat::MessageBox(this, plat::Format(u"There was no response from a modem on COMM %d.", m_nComPort),
                         QStringLiteral("Failure"), plat::MB_OK | plat::MB_ICONINFORMATION);
        break;
    }
}
