/*
 * Builds the three pages of the thermostat wizard and the limits dialog opened from the first
 * page. Each page holds a reference to the CStatWizard and writes its answers into it: page 1 the
 * model text and setpoint limits in m_stat, page 2 m_nFirstAddress and m_nLastAddress after
 * checking them against m_nMaxStatCount and m_arrUsedAddresses, and page 3 the name. Temperatures
 * stay in m_stat in the document's internal form and are converted to the document's scale only
 * for the limits dialog. The caller must set m_nMaxStatCount and m_arrUsedAddresses before page 2
 * initialises, since its OnInitDialog reads them.
 */
#include "dialogs/CStatWizard.h"

#include "dialogs/FieldWarning.h"
#include "model/CJovDoc.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/OpenUrl.h"
#include "platform/StringTable.h"
#include "platform/UiLayout.h"
#include "res/StringIds.h"
#include "uicore/ServiceAddresses.h"

#include <QFont>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace plat::ui;

namespace {

// The thermostat types: radio button, model text and what the page says of it.
struct SType
{
    int idRadio;
    unsigned nModelString;
    const char16_t* pszDescription;
};
using P1 = CStatWizardPage1;
// Rows of page 1, in table order. OnInitDialog checks within the range IDC_GE11 to IDC_HP32, so
// every idRadio here must lie inside it. OnWizardNext finds the checked row by idRadio to pick the
// model string.
const SType kTypes[] = {
    {.idRadio = P1::IDC_GE11, .nModelString = IDS_STAT_MODEL_GE11,
     .pszDescription = u"(1 Heat / 1 Cool) for Gas/Electric Conventional HVAC systems "},
    {.idRadio = P1::IDC_GE22, .nModelString = IDS_STAT_MODEL_GE22,
     .pszDescription = u"(2 Heat / 2 Cool) for Gas/Electric Conventional HVAC system"},
    {.idRadio = P1::IDC_HP21, .nModelString = IDS_STAT_MODEL_HP21,
     .pszDescription = u"(2 Heat / 1 Cool) for Heat Pump HVAC systems"},
    {.idRadio = P1::IDC_HP32, .nModelString = IDS_STAT_MODEL_HP32,
     .pszDescription = u"(3 Heat / 2 Cool) for Heat Pump HVAC systems"},
};

// Title of each page; for example, nStep 2 gives "Thermostat Setup (Step 2 of 3)".
QString StepCaption(int nStep)
{
    return plat::Format(u"Thermostat Setup (Step %d of 3)", nStep);
}

// True only for BST_CHECKED; any other state counts as unchecked.
bool IsChecked(const CControlHost& host, int nID)
{
    return host.IsDlgButtonChecked(nID) == plat::BST_CHECKED;
}

} // namespace

// Page 1: the type of thermostat and its setpoint limits.

CStatWizardPage1::CStatWizardPage1(CStatWizard& sheet) : plat::CPropertyPage(IDD, StepCaption(1)), m_sheet(sheet)
{
    Grid types;
    for (const SType& t : kTypes)
        types.Row({Radio(t.idRadio, plat::LoadString(t.nModelString)), Label(QString::fromUtf16(t.pszDescription))});
    BuildForm(Column{
        Label(QStringLiteral("What Type of Thermostat to Add ?")),
        types.ColumnStretch(1, 1),
        Row{Button(IDC_ADVANCED, QStringLiteral("Advanced Settings")), Stretch(),
            Button(IDC_MORE_INFO, QStringLiteral("More information on the web"))},
        Stretch(),
    });
    // Shown as a link of the page.
    auto* pLink = static_cast<QPushButton*>(GetDlgItem(IDC_MORE_INFO));
    pLink->setFlat(true);
    pLink->setCursor(Qt::PointingHandCursor);
    pLink->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); text-decoration: underline; border: none; }"));
    Controls()
        .OnClicked(IDC_ADVANCED, [this] { OnAdvanced(); })
        .OnClicked(IDC_MORE_INFO, [this] { OnMoreInformation(); });
}

bool CStatWizardPage1::OnInitDialog()
{
    // The tooltip carries the address OnMoreInformation would open, which may be empty.
    GetDlgItem(IDC_MORE_INFO)->setToolTip(GetWiredThermostatPageAddress());
    // GE11 is preselected, so a model is chosen even if the user goes straight to Next.
    CheckRadioButton(IDC_GE11, IDC_HP32, IDC_GE11);
    // New thermostats may use the whole range of the document's scale.
    if (const CJovDoc* pDoc = CJovDoc::GetDoc()) {
        // These become the limits kept if Advanced Settings is never opened; with no document,
        // m_stat keeps whatever it already held.
        Elements::SThermostatData& stat = m_sheet.m_stat;
        stat.fCoolMin = pDoc->GetInternalTemperature(pDoc->GetCoolSetpointMin());
        stat.fCoolMax = pDoc->GetInternalTemperature(pDoc->GetCoolSetpointMax());
        stat.fHeatMin = pDoc->GetInternalTemperature(pDoc->GetHeatSetpointMin());
        stat.fHeatMax = pDoc->GetInternalTemperature(pDoc->GetHeatSetpointMax());
    }
    return true;
}

bool CStatWizardPage1::OnSetActive()
{
    // First page: Next only, no Back.
    m_sheet.SetWizardButtons(plat::PSWIZB_NEXT);
    return true;
}

// Converts the limits in m_stat to the document's scale for editing and, on OK only, converts the
// edited values back. Cancel, or having no document, leaves m_stat untouched.
void CStatWizardPage1::OnAdvanced()
{
    const CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return;
    Elements::SThermostatData& stat = m_sheet.m_stat;
    CStatWizardPage1AdvancedDlg dlg(this);
    // The document's full setpoint ranges bound the spin buttons and are what Factory Defaults
    // restores.
    dlg.m_nCoolLowest = pDoc->GetCoolSetpointMin();
    dlg.m_nCoolHighest = pDoc->GetCoolSetpointMax();
    dlg.m_nHeatLowest = pDoc->GetHeatSetpointMin();
    dlg.m_nHeatHighest = pDoc->GetHeatSetpointMax();
    dlg.m_nCoolMin = pDoc->GetScaledTemperature(stat.fCoolMin);
    dlg.m_nCoolMax = pDoc->GetScaledTemperature(stat.fCoolMax);
    dlg.m_nHeatMin = pDoc->GetScaledTemperature(stat.fHeatMin);
    dlg.m_nHeatMax = pDoc->GetScaledTemperature(stat.fHeatMax);
    if (dlg.DoModal() != plat::IDOK)
        return;
    // The edited values go back into m_stat in internal form.
    stat.fCoolMin = pDoc->GetInternalTemperature(dlg.m_nCoolMin);
    stat.fCoolMax = pDoc->GetInternalTemperature(dlg.m_nCoolMax);
    stat.fHeatMin = pDoc->GetInternalTemperature(dlg.m_nHeatMin);
    stat.fHeatMax = pDoc->GetInternalTemperature(dlg.m_nHeatMax);
}

void CStatWizardPage1::OnMoreInformation()
{
    // An empty address gets an information box instead of an attempt to open nothing.
    const QString strAddress = GetWiredThermostatPageAddress();
    if (strAddress.isEmpty()) {
        plat::MessageBox(this, QStringLiteral("No address is configured for the wired thermostat web page."),
                         QStringLiteral("More Information"), plat::MB_OK | plat::MB_ICONINFORMATION);
        return;
    }
    plat::OpenUrl(strAddress);
}

int CStatWizardPage1::OnWizardNext()
{
    // Loads the model text of whichever type is checked. The page never refuses; it returns 0
    // every time.
    for (const SType& t : kTypes)
        if (IsChecked(*this, t.idRadio))
            m_sheet.m_stat.strModel = plat::LoadString(t.nModelString);
    return 0;
}

// The advanced settings: setpoint limits.

CStatWizardPage1AdvancedDlg::CStatWizardPage1AdvancedDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    setWindowTitle(QStringLiteral("Advanced Thermostat Settings"));
    // Builds one titled box with a minimum and a maximum edit, each with a spin button bound to it
    // as its buddy.
    const auto Limits = [](const QString& strTitle, int idMin, int idMinSpin, int idMax, int idMaxSpin) {
        return Box(strTitle, Grid{{Label(QStringLiteral("Minimum")), Edit(idMin).Number().Chars(5),
                                   Spin(idMinSpin).Buddy(idMin)},
                                  {Label(QStringLiteral("Maximum")), Edit(idMax).Number().Chars(5),
                                   Spin(idMaxSpin).Buddy(idMax)}});
    };
    BuildForm(Column{
        Row{Limits(QStringLiteral("Cooling"), IDC_COOL_MIN, IDC_COOL_MIN_SPIN, IDC_COOL_MAX, IDC_COOL_MAX_SPIN),
            Limits(QStringLiteral("Heating"), IDC_HEAT_MIN, IDC_HEAT_MIN_SPIN, IDC_HEAT_MAX, IDC_HEAT_MAX_SPIN)},
        Row{Button(IDC_FACTORY_DEFAULTS, QStringLiteral("Factory Defaults")), Stretch(),
            Button(plat::IDOK, QStringLiteral("OK")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
    Controls().OnClicked(IDC_FACTORY_DEFAULTS, [this] { OnFactoryDefaults(); });
}

// The caller fills the eight m_n members before DoModal. The edits show the current limits, and
// the spin buttons are bounded by the full ranges, cooling and heating separately.
bool CStatWizardPage1AdvancedDlg::OnInitDialog()
{
    SetDlgItemInt(IDC_COOL_MIN, m_nCoolMin);
    SetDlgItemInt(IDC_COOL_MAX, m_nCoolMax);
    SetDlgItemInt(IDC_HEAT_MIN, m_nHeatMin);
    SetDlgItemInt(IDC_HEAT_MAX, m_nHeatMax);
    for (int nID : {IDC_COOL_MIN_SPIN, IDC_COOL_MAX_SPIN})
        static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(nID))->SetRange(m_nCoolLowest, m_nCoolHighest);
    for (int nID : {IDC_HEAT_MIN_SPIN, IDC_HEAT_MAX_SPIN})
        static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(nID))->SetRange(m_nHeatLowest, m_nHeatHighest);
    return true;
}

// Sets only the edits to the full ranges. The values reach the members only if OK follows; Cancel
// discards them.
void CStatWizardPage1AdvancedDlg::OnFactoryDefaults()
{
    SetDlgItemInt(IDC_COOL_MIN, m_nCoolLowest);
    SetDlgItemInt(IDC_COOL_MAX, m_nCoolHighest);
    SetDlgItemInt(IDC_HEAT_MIN, m_nHeatLowest);
    SetDlgItemInt(IDC_HEAT_MAX, m_nHeatHighest);
}

void CStatWizardPage1AdvancedDlg::OnOK()
{
    // Values are read back as typed, so an edit can hold a number outside its spin range.
    m_nCoolMin = GetDlgItemInt(IDC_COOL_MIN);
    m_nCoolMax = GetDlgItemInt(IDC_COOL_MAX);
    m_nHeatMin = GetDlgItemInt(IDC_HEAT_MIN);
    m_nHeatMax = GetDlgItemInt(IDC_HEAT_MAX);
    plat::CDialog::OnOK();
}

// Page 2: one address or a range of them.

CStatWizardPage2::CStatWizardPage2(CStatWizard& sheet) : plat::CPropertyPage(IDD, StepCaption(2)), m_sheet(sheet)
{
    BuildForm(Column{
        Label(QStringLiteral("Select the Thermostat Address or Addresses")),
        Label(IDC_CAPACITY, QString()).Wrap(),
        Grid{{Radio(IDC_SINGLE, QStringLiteral("Add a single thermostat")), Edit(IDC_ADDRESS).Number().Chars(5),
              Spin(IDC_ADDRESS_SPIN).Buddy(IDC_ADDRESS), Empty(), Empty()},
             {Radio(IDC_RANGE, QStringLiteral("Add a range of thermostats from")), Edit(IDC_FIRST).Number().Chars(5),
              Empty(), Label(QStringLiteral("to")), Edit(IDC_LAST).Number().Chars(5)}},
        Stretch(),
    });
    // Either radio re-enables the fields that belong to it.
    Controls().OnClicked({IDC_SINGLE, IDC_RANGE}, [this] { EnableAddressFields(); });
}

bool CStatWizardPage2::OnInitDialog()
{
    // Counts the addresses in use; with one, the text reads "There are currently 1 thermostat
    // connected."
    const int nCount = static_cast<int>(m_sheet.m_arrUsedAddresses.size());
    SetDlgItemText(IDC_CAPACITY, plat::Format(u"The controller you are adding to can support up to %d thermostats.\n"
                                              u"There are currently %d thermostat%s connected.",
                                              m_sheet.m_nMaxStatCount, nCount,
                                              nCount == 1 ? QString() : QStringLiteral("s")));
    // Defaults are a single address of 1 and a range of 1 to 2. That range is the smallest
    // OnWizardNext accepts, since it needs First below Last.
    CheckRadioButton(IDC_SINGLE, IDC_RANGE, IDC_SINGLE);
    SetDlgItemText(IDC_ADDRESS, QStringLiteral("1"));
    // The spin steps only within 1 to m_nMaxStatCount, the same bounds OnWizardNext checks.
    static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(IDC_ADDRESS_SPIN))->SetRange(1, m_sheet.m_nMaxStatCount);
    SetDlgItemText(IDC_FIRST, QStringLiteral("1"));
    SetDlgItemText(IDC_LAST, QStringLiteral("2"));
    EnableAddressFields();
    return true;
}

bool CStatWizardPage2::OnSetActive()
{
    m_sheet.SetWizardButtons(plat::PSWIZB_BACK | plat::PSWIZB_NEXT);
    return true;
}

// Only the fields of the checked mode are enabled; the other mode's values stay but cannot be
// edited.
void CStatWizardPage2::EnableAddressFields()
{
    const bool bSingle = IsChecked(*this, IDC_SINGLE);
    EnableDlgItem(IDC_ADDRESS, bSingle);
    EnableDlgItem(IDC_ADDRESS_SPIN, bSingle);
    EnableDlgItem(IDC_FIRST, !bSingle);
    EnableDlgItem(IDC_LAST, !bSingle);
}

// Returns -1 so a caller can refuse Next in a single return statement.
int CStatWizardPage2::Refuse(const QString& strText, const QString& strCaption, int idFocus)
{
    plat::MessageBox(this, strText, strCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    GetDlgItem(idFocus)->setFocus();
    return -1;
}

// Checks the chosen addresses and stores them as an inclusive range; a single address becomes a
// range of one. Returns 0 to move on, or -1 from a refusal, which keeps the page.
int CStatWizardPage2::OnWizardNext()
{
    const std::vector<int32_t>& used = m_sheet.m_arrUsedAddresses;
    const auto InUse = [&used](int nAddress) { return std::find(used.begin(), used.end(), nAddress) != used.end(); };
    const QString strRange = QStringLiteral("Address out of range");
    const QString strDuplicate = QStringLiteral("Address Duplicate");
    int nFirst = 0;
    int nLast = 0;
    if (IsChecked(*this, IDC_SINGLE)) {
        // The typed text goes into the message, so the user sees exactly what they entered even
        // when it did not read as a number.
        const QString strTyped = GetDlgItemText(IDC_ADDRESS);
        const int nAddress = GetDlgItemInt(IDC_ADDRESS);
        if (nAddress < 1 || nAddress > m_sheet.m_nMaxStatCount)
            return Refuse(plat::Format(u"The address you entered (%s) is invalid", strTyped), strRange, IDC_ADDRESS);
        if (InUse(nAddress))
            return Refuse(plat::Format(u"The address you entered (%s) is already in use on this controller", strTyped),
                          strDuplicate, IDC_ADDRESS);
        nFirst = nLast = nAddress;
    } else if (IsChecked(*this, IDC_RANGE)) {
        nFirst = GetDlgItemInt(IDC_FIRST);
        nLast = GetDlgItemInt(IDC_LAST);
        // Equal ends are refused: a range needs at least two addresses, and a single address uses
        // the other radio.
        if (nFirst >= nLast)
            return Refuse(QStringLiteral("The address range you entered is invalid"), strRange, IDC_FIRST);
        if (nFirst < 1)
            return Refuse(plat::Format(u"The address you entered (%d) is invalid", nFirst), strRange, IDC_FIRST);
        if (nLast > m_sheet.m_nMaxStatCount)
            return Refuse(plat::Format(u"The address you entered (%d) is invalid", nLast), strRange, IDC_LAST);
        // Each address of the range is checked. For example, with 3 and 7 in use, 4 to 6 passes,
        // while 1 to 5 is refused at 3 with the focus on First.
        for (int nAddress = nFirst; nAddress <= nLast; ++nAddress)
            if (InUse(nAddress))
                return Refuse(QStringLiteral("The address range you entered is overlaps with\naddresses already in use "
                                             "on this controller"),
                              strDuplicate, IDC_FIRST);
    } else {
        // Neither radio is checked: refused without a message.
        return -1;
    }
    m_sheet.m_nFirstAddress = nFirst;
    m_sheet.m_nLastAddress = nLast;
    // nAddress is set to 0; the addresses to use are the range in m_nFirstAddress and
    // m_nLastAddress.
    m_sheet.m_stat.nAddress = 0;
    return 0;
}

// Page 3: the name, or the base name of a range.

CStatWizardPage3::CStatWizardPage3(CStatWizard& sheet) : plat::CPropertyPage(IDD, StepCaption(3)), m_sheet(sheet)
{
    BuildForm(Column{
        Label(QStringLiteral("Name The Thermostats")),
        Label(IDC_EXPLANATION, QString()).Wrap(),
        Edit(IDC_NAME),
        Stretch(),
    });
}

bool CStatWizardPage3::OnInitDialog()
{
    // Starts empty, with the focus on the name edit.
    SetDlgItemText(IDC_NAME, QString());
    GetDlgItem(IDC_NAME)->setFocus();
    return false;
}

// The text is chosen each time the page shows, since going Back to page 2 may switch between one
// address and a range.
bool CStatWizardPage3::OnSetActive()
{
    // Last page: Finish replaces Next.
    m_sheet.SetWizardButtons(plat::PSWIZB_BACK | plat::PSWIZB_FINISH);
    SetDlgItemText(IDC_EXPLANATION,
                   m_sheet.m_nFirstAddress == m_sheet.m_nLastAddress
                       ? QStringLiteral("Please give the new thermostat a meaningful name.  Typically a name will "
                                        "describe the room or general location of the thermostat.")
                       : QStringLiteral("Because you chose to create a range of thermostats, you will now be able to "
                                        "supply a base name for all of them.  The thermostat address will be appended "
                                        "to the name you specify here."));
    return true;
}

// Finish is refused with a warning at the name field while the name is empty. Returning true lets
// the wizard close with the name in m_stat.
bool CStatWizardPage3::OnWizardFinish()
{
    const QString strName = GetDlgItemText(IDC_NAME);
    if (strName.isEmpty()) {
        WarnAtField(GetDlgItem(IDC_NAME), QStringLiteral("Warning:  Need Thermostat Name"),
                    QStringLiteral("The name of the thermostat cannot be blank"));
        return false;
    }
    m_sheet.m_stat.strName = strName;
    return true;
}

// The sheet.

CStatWizard::CStatWizard(QWidget* pParent)
    : plat::CPropertySheet(QStringLiteral("Thermostat Setup Wizard"), pParent)
    , m_pPage1(new CStatWizardPage1(*this))
    , m_pPage2(new CStatWizardPage2(*this))
    , m_pPage3(new CStatWizardPage3(*this))
{
    // The order of AddPage is the order of the steps, matching the "Step n of 3" captions.
    AddPage(m_pPage1);
    AddPage(m_pPage2);
    AddPage(m_pPage3);
}
