/*
 * Runs a four-page wizard that fills one SWebRelayData record owned by the sheet. Page 1 takes the
 * name and time zone, page 2 the IP address and port, page 3 the names of two relays, two inputs
 * and their ON and OFF states, and page 4 an icon per state. Pages 1 to 3 show the record in
 * OnInitDialog and write back only in OnWizardNext once their checks pass, returning -1 to stay on
 * the page. Page 4 stores each chosen icon at once, and the kStates and kNames tables tie record
 * members to control ids so the pages can loop over them.
 */
#include "dialogs/CWebRelayWizard.h"

#include "dialogs/CRelayWizardPage4SelectIconDlg.h"
#include "dialogs/EthernetChecks.h"
#include "dialogs/FieldWarning.h"
#include "dialogs/TimeZoneChoice.h"
#include "dialogs/WizardPictures.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/DlgItem.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UiLayout.h"
#include "res/Bitmaps.h"
#include "res/StringIds.h"
#include "uicore/CTransparentStatic.h"
#include "uicore/WebRelayRules.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <arpa/inet.h>

using Elements::SWebRelayData;
using namespace plat::ui;

namespace {

// One ON or OFF state of a relay or input: its name and icon in the record,
// the name of the relay or input it belongs to, and its controls.
struct SStateField
{
    QString SWebRelayData::*pName;
    int32_t SWebRelayData::*pIcon;
    QString SWebRelayData::*pOwner;
    int idEdit;     // page 3
    int idLabel;    // page 4
    int idButton;   // page 4
    int idPicture;  // page 4
};

using P3 = CWebRelayWizardPage3;
using P4 = CWebRelayWizardPage4;
// Entries come in pairs, ON then OFF, for relay 1, relay 2, input 1 and input 2. SetDefaults reads
// an even index as ON, and page 4's PointBox takes the pair starting at 0, 2, 4 or 6, so
// reordering entries changes both.
const SStateField kStates[] = {
    {.pName = &SWebRelayData::Relay1OnStateName, .pIcon = &SWebRelayData::Relay1OnIcon,
     .pOwner = &SWebRelayData::Relay1Name, .idEdit = P3::IDC_RELAY1_ON, .idLabel = P4::IDC_RELAY1_ON_LABEL,
     .idButton = P4::IDC_RELAY1_ON_SELECT, .idPicture = P4::IDC_RELAY1_ON_ICON},
    {.pName = &SWebRelayData::Relay1OffStateName, .pIcon = &SWebRelayData::Relay1OffIcon,
     .pOwner = &SWebRelayData::Relay1Name, .idEdit = P3::IDC_RELAY1_OFF, .idLabel = P4::IDC_RELAY1_OFF_LABEL,
     .idButton = P4::IDC_RELAY1_OFF_SELECT, .idPicture = P4::IDC_RELAY1_OFF_ICON},
    {.pName = &SWebRelayData::Relay2OnStateName, .pIcon = &SWebRelayData::Relay2OnIcon,
     .pOwner = &SWebRelayData::Relay2Name, .idEdit = P3::IDC_RELAY2_ON, .idLabel = P4::IDC_RELAY2_ON_LABEL,
     .idButton = P4::IDC_RELAY2_ON_SELECT, .idPicture = P4::IDC_RELAY2_ON_ICON},
    {.pName = &SWebRelayData::Relay2OffStateName, .pIcon = &SWebRelayData::Relay2OffIcon,
     .pOwner = &SWebRelayData::Relay2Name, .idEdit = P3::IDC_RELAY2_OFF, .idLabel = P4::IDC_RELAY2_OFF_LABEL,
     .idButton = P4::IDC_RELAY2_OFF_SELECT, .idPicture = P4::IDC_RELAY2_OFF_ICON},
    {.pName = &SWebRelayData::Input1OnStateName, .pIcon = &SWebRelayData::Input1OnIcon,
     .pOwner = &SWebRelayData::Input1Name, .idEdit = P3::IDC_INPUT1_ON, .idLabel = P4::IDC_INPUT1_ON_LABEL,
     .idButton = P4::IDC_INPUT1_ON_SELECT, .idPicture = P4::IDC_INPUT1_ON_ICON},
    {.pName = &SWebRelayData::Input1OffStateName, .pIcon = &SWebRelayData::Input1OffIcon,
     .pOwner = &SWebRelayData::Input1Name, .idEdit = P3::IDC_INPUT1_OFF, .idLabel = P4::IDC_INPUT1_OFF_LABEL,
     .idButton = P4::IDC_INPUT1_OFF_SELECT, .idPicture = P4::IDC_INPUT1_OFF_ICON},
    {.pName = &SWebRelayData::Input2OnStateName, .pIcon = &SWebRelayData::Input2OnIcon,
     .pOwner = &SWebRelayData::Input2Name, .idEdit = P3::IDC_INPUT2_ON, .idLabel = P4::IDC_INPUT2_ON_LABEL,
     .idButton = P4::IDC_INPUT2_ON_SELECT, .idPicture = P4::IDC_INPUT2_ON_ICON},
    {.pName = &SWebRelayData::Input2OffStateName, .pIcon = &SWebRelayData::Input2OffIcon,
     .pOwner = &SWebRelayData::Input2Name, .idEdit = P3::IDC_INPUT2_OFF, .idLabel = P4::IDC_INPUT2_OFF_LABEL,
     .idButton = P4::IDC_INPUT2_OFF_SELECT, .idPicture = P4::IDC_INPUT2_OFF_ICON},
};
// The four relay states come first: the ones that must not be empty.
constexpr int kRelayStateCount = 4;

struct SNameField
{
    QString SWebRelayData::*pName;
    int idEdit;
};
// These are the names of the two relays and two inputs, which page 3 reads and writes together
// with kStates.
const SNameField kNames[] = {
    {&SWebRelayData::Relay1Name, CWebRelayWizardPage3::IDC_RELAY1_NAME},
    {&SWebRelayData::Relay2Name, CWebRelayWizardPage3::IDC_RELAY2_NAME},
    {&SWebRelayData::Input1Name, CWebRelayWizardPage3::IDC_INPUT1_NAME},
    {&SWebRelayData::Input2Name, CWebRelayWizardPage3::IDC_INPUT2_NAME},
};

// This is the name field length for page 1; page 3 gives all its fields, relay and input names
// included, kStateNameLimit.
constexpr int kNameLimit = 64;
constexpr int kStateNameLimit = 32;
// Width and height of each icon picture on page 4.
constexpr int kIconSize = 56;

QString StepCaption(int nStep)
{
    // The step number fills the %d of the page caption; for example, 3 gives Step 3 of 4.
    return plat::Format(u"Relay Module Setup (Step %d of 4)", nStep);
}

} // namespace

// Page 1: name and time zone.

CWebRelayWizardPage1::CWebRelayWizardPage1(CWebRelayWizard& sheet)
    : plat::CPropertyPage(IDD, StepCaption(1)), m_sheet(sheet)
{
    BuildForm(Column{
        Label(IDC_HEADING, QStringLiteral("Enter a unique descriptive name for the new relay")).Wrap(),
        Row{WizardPicture(IDC_PICTURE, IDB_RELAY_MODULE, 120, 90),
            Column{Grid{{Label(QStringLiteral("Name")), Edit(IDC_NAME)},
                        {Label(QStringLiteral("Time zone")), Combo(IDC_TIMEZONE).MinWidth(380)}},
                   Check(IDC_ADJUST_DST, QStringLiteral("Automatically adjust clock for Daylight Saving Time"))}
                .Factor(1)},
        Stretch(),
    });
    Controls().OnSelChange(IDC_TIMEZONE, [this] { OnSelChangeTimezone(); });
}

bool CWebRelayWizardPage1::OnInitDialog()
{
    QWidget* pHeading = GetDlgItem(IDC_HEADING);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    pHeading->setFont(font);
    // In edit mode only the heading changes; the fields are still filled from the record.
    if (m_sheet.m_bEdit)
        SetDlgItemText(IDC_HEADING, QStringLiteral("Update the name of this Relay Module"));
    const SWebRelayData& relay = m_sheet.m_relay;
    static_cast<QLineEdit*>(GetDlgItem(IDC_NAME))->setMaxLength(kNameLimit);
    SetDlgItemText(IDC_NAME, relay.strName);

    FillTimeZoneList(static_cast<QComboBox*>(GetDlgItem(IDC_TIMEZONE)), relay.Timezone);
    CheckDlgButton(IDC_ADJUST_DST, relay.AdjustForDST ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    return true;
}

bool CWebRelayWizardPage1::OnSetActive()
{
    // The first page offers only Next. Pages 2 and 3 add Back, and page 4 swaps Next for Finish.
    m_sheet.SetWizardButtons(plat::PSWIZB_NEXT);
    return true;
}

void CWebRelayWizardPage1::OnSelChangeTimezone()
{
    FollowZoneDaylight(*this, IDC_TIMEZONE, IDC_ADJUST_DST);
}

// A blank name is refused before anything is stored, so a refused page leaves the record
// untouched.
int CWebRelayWizardPage1::OnWizardNext()
{
    const QString strName = GetDlgItemText(IDC_NAME);
    if (strName.isEmpty()) {
        WarnAtField(GetDlgItem(IDC_NAME), QStringLiteral("Bad Relay Module Name"),
                    QStringLiteral("The name of the relay module cannot be blank"));
        return -1;
    }
    SWebRelayData& relay = m_sheet.m_relay;
    relay.strName = strName;
    // With no entry chosen the record keeps the zone it had.
    if (plat::GetCurSel(GetDlgItem(IDC_TIMEZONE)) >= 0)
        relay.Timezone = GetDlgItemText(IDC_TIMEZONE);
    // The flag is stored as 1 or 0, not as the checkbox state.
    relay.AdjustForDST = IsDlgButtonChecked(IDC_ADJUST_DST) == plat::BST_CHECKED ? 1 : 0;
    return 0;
}

// Page 2: address and port.

CWebRelayWizardPage2::CWebRelayWizardPage2(CWebRelayWizard& sheet)
    : plat::CPropertyPage(IDD, StepCaption(2)), m_sheet(sheet)
{
    BuildForm(Column{
        Label(QStringLiteral("Enter the IP Address for this Relay Module")),
        Grid{{Label(QStringLiteral("IP Address")), Custom(IDC_ADDRESS, [](QWidget* p) { return new plat::CIPAddressCtrl(p); })},
             {Label(QStringLiteral("Port")), Edit(IDC_PORT).Number().Chars(7)}},
        Label(QStringLiteral("The ULM-RELAY must be assigned a unique address on your LAN.  See the device "
                             "installation instructions to set up the IP address, then enter that address and "
                             "port number here."))
            .Wrap(),
        Stretch(),
    });
}

bool CWebRelayWizardPage2::OnInitDialog()
{
    const SWebRelayData& relay = m_sheet.m_relay;
    static_cast<QLineEdit*>(GetDlgItem(IDC_PORT))->setMaxLength(5);
    SetDlgItemText(IDC_PORT, QString::number(relay.addr.sin_port));
    // An address of 0 is not passed to the control; any other address is handed over after ntohl.
    if (relay.addr.sin_addr.s_addr != 0)
        static_cast<plat::CIPAddressCtrl*>(GetDlgItem(IDC_ADDRESS))->SetAddress(ntohl(relay.addr.sin_addr.s_addr));
    return true;
}

bool CWebRelayWizardPage2::OnSetActive()
{
    m_sheet.SetWizardButtons(plat::PSWIZB_BACK | plat::PSWIZB_NEXT);
    return true;
}

int CWebRelayWizardPage2::OnWizardNext()
{
    auto* pAddress = static_cast<plat::CIPAddressCtrl*>(GetDlgItem(IDC_ADDRESS));
    std::uint32_t dwAddress = 0;
    // The address is checked before the port, and the record gets neither until both pass.
    if (!ReadEthernetAddress(pAddress->GetFields(), dwAddress)) {
        WarnAtField(pAddress, QString::fromUtf16(kBadAddressTitle), QString::fromUtf16(kBadAddressText));
        return -1;
    }
    std::uint16_t wPort = 0;
    if (!ReadEthernetPort(GetDlgItemText(IDC_PORT), wPort)) {
        WarnAtField(GetDlgItem(IDC_PORT), QString::fromUtf16(kBadPortTitle), QString::fromUtf16(kBadPortText));
        return -1;
    }
    m_sheet.m_relay.addr.sin_addr.s_addr = dwAddress;
    m_sheet.m_relay.addr.sin_port = wPort;
    return 0;
}

// Page 3: names of the relays, inputs and states.

CWebRelayWizardPage3::CWebRelayWizardPage3(CWebRelayWizard& sheet)
    : plat::CPropertyPage(IDD, StepCaption(3)), m_sheet(sheet)
{
    // Builds one relay's box: its name, the ON and OFF state edits beside their contact pictures,
    // and the input's name and labels.
    const auto RelayColumn = [](const QString& strTitle, int idName, int idOnPicture, int idOn, int idOffPicture,
                                int idOff, int idInputName, int idInputOn, int idInputOff) {
        return Box(strTitle,
                   Column{Grid{{Label(QStringLiteral("Relay Name")), Edit(idName)}},
                          Box(QStringLiteral("ON"), Row{WizardPicture(idOnPicture, IDB_CONTACTS_NO, 64, 64), Edit(idOn)}),
                          Box(QStringLiteral("OFF"), Row{WizardPicture(idOffPicture, IDB_CONTACTS_NC, 64, 64), Edit(idOff)}),
                          Box(QStringLiteral("Input"), Grid{{Label(QStringLiteral("Input Name")), Edit(idInputName)},
                                                            {Label(QStringLiteral("ON Label")), Edit(idInputOn)},
                                                            {Label(QStringLiteral("OFF Label")), Edit(idInputOff)}})});
    };
    BuildForm(Column{
        Row{RelayColumn(QStringLiteral("RELAY #1"), IDC_RELAY1_NAME, IDC_RELAY1_ON_PICTURE, IDC_RELAY1_ON,
                        IDC_RELAY1_OFF_PICTURE, IDC_RELAY1_OFF, IDC_INPUT1_NAME, IDC_INPUT1_ON, IDC_INPUT1_OFF)
                .Factor(1),
            RelayColumn(QStringLiteral("RELAY #2"), IDC_RELAY2_NAME, IDC_RELAY2_ON_PICTURE, IDC_RELAY2_ON,
                        IDC_RELAY2_OFF_PICTURE, IDC_RELAY2_OFF, IDC_INPUT2_NAME, IDC_INPUT2_ON, IDC_INPUT2_OFF)
                .Factor(1)},
        Stretch(),
    });
}

bool CWebRelayWizardPage3::OnInitDialog()
{
    const SWebRelayData& relay = m_sheet.m_relay;
    // Every page-3 field, names and state names alike, is limited to kStateNameLimit characters.
    const auto Fill = [&](int nID, const QString& strText) {
        static_cast<QLineEdit*>(GetDlgItem(nID))->setMaxLength(kStateNameLimit);
        SetDlgItemText(nID, strText);
    };
    for (const SNameField& f : kNames)
        Fill(f.idEdit, relay.*f.pName);
    for (const SStateField& f : kStates)
        Fill(f.idEdit, relay.*f.pName);
    return true;
}

bool CWebRelayWizardPage3::OnSetActive()
{
    m_sheet.SetWizardButtons(plat::PSWIZB_BACK | plat::PSWIZB_NEXT);
    // The contact pictures are set again each time the page is shown, with IDB_CONTACTS_NO for ON
    // and IDB_CONTACTS_NC for OFF.
    for (int nID : {IDC_RELAY1_ON_PICTURE, IDC_RELAY2_ON_PICTURE})
        WizardPictureAt(*this, nID)->SetBitmap(IDB_CONTACTS_NO);
    for (int nID : {IDC_RELAY1_OFF_PICTURE, IDC_RELAY2_OFF_PICTURE})
        WizardPictureAt(*this, nID)->SetBitmap(IDB_CONTACTS_NC);
    return true;
}

int CWebRelayWizardPage3::OnWizardNext()
{
    // Only the first kRelayStateCount entries, the relay states, must be non-empty; input state
    // names may stay blank. Nothing is stored until every check passes.
    for (int i = 0; i < kRelayStateCount; ++i) {
        if (GetDlgItemText(kStates[i].idEdit).isEmpty()) {
            WarnAtField(GetDlgItem(kStates[i].idEdit), QStringLiteral("Bad State Name"),
                        QStringLiteral("The state name cannot be empty"));
            return -1;
        }
    }
    SWebRelayData& relay = m_sheet.m_relay;
    for (const SNameField& f : kNames)
        relay.*f.pName = GetDlgItemText(f.idEdit);
    for (const SStateField& f : kStates)
        relay.*f.pName = GetDlgItemText(f.idEdit);
    return 0;
}

// Page 4: icons.

CWebRelayWizardPage4::CWebRelayWizardPage4(CWebRelayWizard& sheet)
    : plat::CPropertyPage(IDD, StepCaption(4)), m_sheet(sheet)
{
    // One state's box holds a caption label filled on activation, the Select Icon button and the
    // picture, all taken from its kStates entry.
    const auto StatePart = [](const QString& strTitle, const SStateField& f) {
        return Box(strTitle, Column{Label(f.idLabel, QString()).Align(Qt::AlignHCenter),
                                    Row{Button(f.idButton, QStringLiteral("Select Icon")),
                                        WizardPicture(f.idPicture, 0, kIconSize, kIconSize)}});
    };
    // nFirst is the ON entry of a pair, and nFirst + 1 is its OFF partner.
    const auto PointBox = [&](const QString& strTitle, int nFirst) {
        return Box(strTitle, Row{StatePart(QStringLiteral("ON"), kStates[nFirst]),
                                 StatePart(QStringLiteral("OFF"), kStates[nFirst + 1])});
    };
    BuildForm(Column{
        Label(QStringLiteral("Select Relay Icons")),
        Grid{{PointBox(QStringLiteral("RELAY #1"), 0), PointBox(QStringLiteral("RELAY #2"), 2)},
             {PointBox(QStringLiteral("RELAY #1 Input"), 4), PointBox(QStringLiteral("RELAY #2 Input"), 6)}},
        Stretch(),
    });
    // All eight select buttons share one handler, which receives the clicked id and finds the
    // matching entry.
    std::vector<int> buttons;
    for (const SStateField& f : kStates)
        buttons.push_back(f.idButton);
    Controls().OnClicked(IdSet(buttons), [this](int nID) { OnSelectIcon(nID); });
}

bool CWebRelayWizardPage4::OnSetActive()
{
    m_sheet.SetWizardButtons(plat::PSWIZB_BACK | plat::PSWIZB_FINISH);
    // The labels are refreshed on each activation, so state names changed on page 3 appear here.
    for (const SStateField& f : kStates)
        SetDlgItemText(f.idLabel, m_sheet.m_relay.*f.pName);
    ShowIcons();
    return true;
}

void CWebRelayWizardPage4::ShowIcons()
{
    // Every picture is redrawn from the icon numbers in the record, not just the one that changed.
    for (const SStateField& f : kStates)
        WizardPictureAt(*this, f.idPicture)->SetBitmap(webrelay::RelayIconBitmap(m_sheet.m_relay.*f.pIcon));
}

void CWebRelayWizardPage4::OnSelectIcon(int nButtonID)
{
    // Finds the entry of the clicked button; an unknown id does nothing.
    for (const SStateField& f : kStates) {
        if (f.idButton != nButtonID)
            continue;
        SWebRelayData& relay = m_sheet.m_relay;
        CRelayWizardPage4SelectIconDlg dlg(this);
        // The prompt names the state and the relay or input it belongs to, and the chooser starts
        // on the current icon.
        dlg.m_strPrompt = plat::Format(u"Select ONE for position \"%s\" in %s", relay.*f.pName, relay.*f.pOwner);
        dlg.m_nIcon = relay.*f.pIcon;
        // On OK the new icon goes straight into the record, before Finish, and the pictures and
        // page are redrawn. Cancelling leaves the icon as it was.
        if (dlg.DoModal() == plat::IDOK) {
            relay.*f.pIcon = dlg.m_nIcon;
            ShowIcons();
            update();
        }
        return;
    }
}

// The sheet.

CWebRelayWizard::CWebRelayWizard(QWidget* pParent)
    : plat::CPropertySheet(QStringLiteral("Relay Module Setup Wizard"), pParent)
    , m_pPage1(new CWebRelayWizardPage1(*this))
    , m_pPage2(new CWebRelayWizardPage2(*this))
    , m_pPage3(new CWebRelayWizardPage3(*this))
    , m_pPage4(new CWebRelayWizardPage4(*this))
{
    AddPage(m_pPage1);
    AddPage(m_pPage2);
    AddPage(m_pPage3);
    AddPage(m_pPage4);
    // The page constructors only keep a reference to the sheet and don't read the record, so the
    // defaults can be set after the pages are added.
    SetDefaults(m_relay);
}

void CWebRelayWizard::SetDefaults(SWebRelayData& relay)
{
    // Overwrites the relay and input names and every state's name and icon. The record's name,
    // address and zone are not touched.
    relay.Relay1Name = plat::LoadString(IDS_RELAY_1_NAME);
    relay.Relay2Name = plat::LoadString(IDS_RELAY_2_NAME);
    relay.Input1Name = plat::LoadString(IDS_INPUT_1_NAME);
    relay.Input2Name = plat::LoadString(IDS_INPUT_2_NAME);
    for (const SStateField& f : kStates) {
        // The parity of the entry's index gives ON or OFF. For example, index 3, relay 2 OFF, gets
        // the OFF string and icon 2, while ON states get icon 1.
        const bool bOn = (&f - kStates) % 2 == 0;
        relay.*f.pName = plat::LoadString(bOn ? IDS_RELAY_STATE_ON : IDS_RELAY_STATE_OFF);
        relay.*f.pIcon = bOn ? 1 : 2;
    }
}
