/*
 * Builds the relay module setup wizard: four pages, and the sheet that owns them. Each page keeps
 * a reference to the sheet and reads and writes its m_relay record. Page 1 holds the name, page 2
 * the bus address, page 3 the eight state names and page 4 one icon per state. Each OnWizardNext
 * checks its fields and returns -1 to stay on the page, 0 to go to the next page or a page's IDD
 * to jump to it. States are numbered 0 to 7: even numbers are ON and odd numbers are OFF, and
 * state k belongs to relay k/2+1. The constructor fills m_relay with defaults before any page
 * shows.
 */
#include "dialogs/CRelayWizard.h"

#include "dialogs/CRelayWizardPage4SelectIconDlg.h"
#include "dialogs/FieldWarning.h"
#include "dialogs/WizardPictures.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UiLayout.h"
#include "res/Bitmaps.h"
#include "res/StringIds.h"
#include "uicore/CTransparentStatic.h"
#include "uicore/WebRelayRules.h"

#include <QFont>
#include <QLineEdit>

#include <algorithm>

using Elements::SControllerRelayData;
using namespace plat::ui;

namespace {

constexpr int kRelayCount = 4;
constexpr int kStateCount = 8;   // relay 1 ON, relay 1 OFF, ... relay 4 OFF
// Limits on the number of characters the name edit and each state-name edit accept, applied with
// setMaxLength.
constexpr int kNameLimit = 64;
constexpr int kStateNameLimit = 32;
// Pixel sizes of the pictures: the icons on page 4 and the contact drawings on page 3.
constexpr int kIconSize = 56;
constexpr int kContactsSize = 48;
// The address a new record starts with, the same as the initial address the text on page 2 gives.
constexpr uint16_t kDefaultAddress = 64;
// Page 2 accepts addresses from 2 to 255, both included, and its spin control uses the same range.
constexpr int kLowestAddress = 2;
constexpr int kHighestAddress = 255;

// The state-name edits of page 3, in state order.
const int kStateEdits[kStateCount] = {
    CRelayWizardPage3::IDC_RELAY1_ON, CRelayWizardPage3::IDC_RELAY1_OFF, CRelayWizardPage3::IDC_RELAY2_ON,
    CRelayWizardPage3::IDC_RELAY2_OFF, CRelayWizardPage3::IDC_RELAY3_ON, CRelayWizardPage3::IDC_RELAY3_OFF,
    CRelayWizardPage3::IDC_RELAY4_ON, CRelayWizardPage3::IDC_RELAY4_OFF,
};

// Even state numbers are ON and odd ones are OFF, so state 5 is relay 3 OFF.
bool IsOn(int nState)
{
    return nState % 2 == 0;
}

// Takes a zero-based relay index, so 0 gives "RELAY #1".
QString RelayTitle(int nRelay)
{
    return plat::Format(u"RELAY #%d", nRelay + 1);
}

QString StepCaption(int nStep)
{
    // The first step names the module's setup a little differently.
    return nStep == 1 ? QStringLiteral("Relay Setup (Step 1 of 4)")
                      : plat::Format(u"Relay Module Setup (Step %d of 4)", nStep);
}

// The boxes of the four relays, two by two, each with its ON and OFF part.
Node RelayBoxes(const std::function<Node(int nState)>& fnState)
{
    // Relay index r puts state 2r in its ON box and state 2r+1 in its OFF box, so index 1 (relay
    // #2) holds states 2 and 3.
    const auto RelayBox = [&](int nRelay) {
        return Box(RelayTitle(nRelay), Row{Box(QStringLiteral("ON"), fnState(nRelay * 2)).Factor(1),
                                           Box(QStringLiteral("OFF"), fnState(nRelay * 2 + 1)).Factor(1)})
            .Factor(1);
    };
    // Relays 1 and 2 go on the top row and relays 3 and 4 on the bottom row.
    return Grid{{RelayBox(0), RelayBox(1)}, {RelayBox(2), RelayBox(3)}};
}

} // namespace

// Page 1: the module's name.

CRelayWizardPage1::CRelayWizardPage1(CRelayWizard& sheet) : plat::CPropertyPage(IDD, StepCaption(1)), m_sheet(sheet)
{
    // The heading has its own id so that OnInitDialog can set its font and, in edit mode, its
    // text.
    BuildForm(Column{
        Label(IDC_HEADING, QStringLiteral("Type a Name for the NEW Relay Module")).Wrap(),
        Row{WizardPicture(IDC_PICTURE, IDB_RELAY_MODULE_485, 120, 90),
            Column{Grid{{Label(QStringLiteral("Name")), Edit(IDC_NAME).MinWidth(260)}}, Stretch()}.Factor(1)},
        Stretch(),
    });
}

bool CRelayWizardPage1::OnInitDialog()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    GetDlgItem(IDC_HEADING)->setFont(font);
    // When a module is being changed, the heading asks for an update instead of a new name.
    if (m_sheet.m_bEdit)
        SetDlgItemText(IDC_HEADING, QStringLiteral("Update the name of this Relay Module"));
    static_cast<QLineEdit*>(GetDlgItem(IDC_NAME))->setMaxLength(kNameLimit);
    // The edit starts from the record, which holds either the defaults or whatever the caller put
    // in m_relay.
    SetDlgItemText(IDC_NAME, m_sheet.m_relay.strName);
    WizardPictureAt(*this, IDC_PICTURE)->SetBitmap(IDB_RELAY_MODULE_485);
    return true;
}

bool CRelayWizardPage1::OnSetActive()
{
    // Only Next is offered, since the first page has nothing to go back to.
    m_sheet.SetWizardButtons(plat::PSWIZB_NEXT);
    return true;
}

int CRelayWizardPage1::OnWizardNext()
{
    const QString strName = GetDlgItemText(IDC_NAME);
    // A blank name is refused; returning -1 keeps the wizard on this page.
    if (strName.isEmpty()) {
        WarnAtField(GetDlgItem(IDC_NAME), QStringLiteral("Bad Relay Module Name"),
                    QStringLiteral("The name of the relay module cannot be blank"));
        return -1;
    }
    // The record is written only after the check passes.
    m_sheet.m_relay.strName = strName;
    // A module being changed keeps its address.
    return m_sheet.m_bEdit ? int(CRelayWizardPage3::IDD) : int(CRelayWizardPage2::IDD);
}

// Page 2: the module's address on the bus.

CRelayWizardPage2::CRelayWizardPage2(CRelayWizard& sheet) : plat::CPropertyPage(IDD, StepCaption(2)), m_sheet(sheet)
{
    BuildForm(Column{
        Label(QStringLiteral("Select the Network Address for this Relay Module")),
        Label(QStringLiteral("The ULM-REL needs to be assigned a UNIQUE Network Address to communicate with the "
                             "ULM-KAZ2/CLK."))
            .Wrap(),
        Label(QStringLiteral("Valid addresses are 2 through 255.")),
        Label(QStringLiteral("The ULM-REL Network Address is configured using the dip switches on the top of the "
                             "ULM-REL Module.  The ULM-REL is set with an initial address of 64."))
            .Wrap(),
        Row{Edit(IDC_ADDRESS).Number().Chars(5),
            Spin(IDC_ADDRESS_SPIN).Buddy(IDC_ADDRESS).Range(kLowestAddress, kHighestAddress), Stretch()},
        Stretch(),
    });
}

bool CRelayWizardPage2::OnInitDialog()
{
    // Three characters are enough, because the highest address, 255, has three digits.
    static_cast<QLineEdit*>(GetDlgItem(IDC_ADDRESS))->setMaxLength(3);
    // Shows the record's address, which is 64 unless the caller set another.
    SetDlgItemInt(IDC_ADDRESS, m_sheet.m_relay.wNetworkAddress);
    return true;
}

bool CRelayWizardPage2::OnSetActive()
{
    m_sheet.SetWizardButtons(plat::PSWIZB_BACK | plat::PSWIZB_NEXT);
    return true;
}

int CRelayWizardPage2::OnWizardNext()
{
    const int nAddress = GetDlgItemInt(IDC_ADDRESS);
    // The bounds are inclusive, so 1 and 256 are refused while 2 and 255 pass.
    if (nAddress < kLowestAddress || nAddress > kHighestAddress) {
        WarnAtField(GetDlgItem(IDC_ADDRESS), QStringLiteral("Bad Network Address"),
                    QStringLiteral("The network address of a relay module\nmust be between 2 and 255"));
        return -1;
    }
    // The caller's list of addresses already used on the bus; an address found in it is refused.
    const std::vector<uint16_t>& used = m_sheet.m_arrUsedAddresses;
    // nAddress is already known to be between 2 and 255, so the cast to uint16_t keeps its value.
    if (std::find(used.begin(), used.end(), static_cast<uint16_t>(nAddress)) != used.end()) {
        WarnAtField(GetDlgItem(IDC_ADDRESS), QStringLiteral("Bad Network Address"),
                    QStringLiteral("The network address of a relay module\nis already being used on this RS-485 bus."));
        return -1;
    }
    m_sheet.m_relay.wNetworkAddress = static_cast<uint16_t>(nAddress);
    // 0 goes on to the next page in order, which is page 3.
    return 0;
}

// Page 3: the names of the states.

CRelayWizardPage3::CRelayWizardPage3(CRelayWizard& sheet) : plat::CPropertyPage(IDD, StepCaption(3)), m_sheet(sheet)
{
    BuildForm(Column{
        Label(QStringLiteral("Name Relays")),
        RelayBoxes([](int nState) {
            // State k gets picture id IDC_FIRST_PICTURE + k, so state 3 gets 1420. ON states show
            // IDB_CONTACTS_NO and OFF states show IDB_CONTACTS_NC.
            return Row{WizardPicture(IDC_FIRST_PICTURE + nState, IsOn(nState) ? IDB_CONTACTS_NO : IDB_CONTACTS_NC,
                                     kContactsSize, kContactsSize),
                       Edit(kStateEdits[nState]).MinWidth(90)};
        }),
        Row{Stretch(), Button(IDC_COPY, QStringLiteral("Copy Relay #1 To Others"))},
        Stretch(),
    });
    Controls().OnClicked(IDC_COPY, [this] { OnCopyRelay1(); });
}

bool CRelayWizardPage3::OnInitDialog()
{
    // Each of the eight edits gets the character limit and its name from the record, in state
    // order.
    for (int k = 0; k < kStateCount; ++k) {
        static_cast<QLineEdit*>(GetDlgItem(kStateEdits[k]))->setMaxLength(kStateNameLimit);
        SetDlgItemText(kStateEdits[k], m_sheet.m_relay.strStateNames[k]);
    }
    return true;
}

bool CRelayWizardPage3::OnSetActive()
{
    m_sheet.SetWizardButtons(plat::PSWIZB_BACK | plat::PSWIZB_NEXT);
    // Each time the page shows, the pictures get their bitmaps again by the same ON/OFF rule the
    // layout used.
    for (int k = 0; k < kStateCount; ++k)
        WizardPictureAt(*this, IDC_FIRST_PICTURE + k)->SetBitmap(IsOn(k) ? IDB_CONTACTS_NO : IDB_CONTACTS_NC);
    return true;
}

void CRelayWizardPage3::OnCopyRelay1()
{
    // Only the edits change; the record takes them on Next.
    for (int k = 2; k < kStateCount; ++k)
        SetDlgItemText(kStateEdits[k], GetDlgItemText(kStateEdits[IsOn(k) ? 0 : 1]));
}

int CRelayWizardPage3::OnWizardNext()
{
    // The first empty edit is warned about and the page stays, so no name is stored until all
    // eight are filled.
    for (int k = 0; k < kStateCount; ++k) {
        if (GetDlgItemText(kStateEdits[k]).isEmpty()) {
            WarnAtField(GetDlgItem(kStateEdits[k]), QStringLiteral("Bad State Name"),
                        QStringLiteral("The state name cannot be empty"));
            return -1;
        }
    }
    for (int k = 0; k < kStateCount; ++k)
        m_sheet.m_relay.strStateNames[k] = GetDlgItemText(kStateEdits[k]);
    return 0;
}

// Page 4: one icon per state.

int CRelayWizardPage4::ButtonID(int nState)
{
    // Each relay uses four consecutive ids: its ON button, its OFF button, then the ON label and
    // the OFF label. State 5 gives 1452 + 4*2 + 1 = 1461.
    return IDC_FIRST_BUTTON + 4 * (nState / 2) + nState % 2;
}

int CRelayWizardPage4::LabelID(int nState)
{
    // A label's id is two past its button's, so state 5's label is 1463.
    return ButtonID(nState) + 2;
}

CRelayWizardPage4::CRelayWizardPage4(CRelayWizard& sheet) : plat::CPropertyPage(IDD, StepCaption(4)), m_sheet(sheet)
{
    BuildForm(Column{
        Label(QStringLiteral("Select Relay Icons")),
        RelayBoxes([](int nState) {
            // The labels start empty and the pictures start with bitmap 0; OnSetActive fills them
            // from the record.
            return Column{Label(LabelID(nState), QString()).Align(Qt::AlignHCenter),
                          Row{Button(ButtonID(nState), QStringLiteral("Select Icon")),
                              WizardPicture(IDC_FIRST_PICTURE + nState, 0, kIconSize, kIconSize)}};
        }),
        Row{Stretch(), Button(IDC_COPY, QStringLiteral("Copy Relay #1 To Others"))},
        Stretch(),
    });
    // The eight button ids share one handler, which receives the id of the button that was
    // clicked.
    std::vector<int> buttons;
    for (int k = 0; k < kStateCount; ++k)
        buttons.push_back(ButtonID(k));
    Controls()
        .OnClicked(IdSet(buttons), [this](int nID) { OnSelectIcon(nID); })
        .OnClicked(IDC_COPY, [this] { OnCopyRelay1(); });
}

bool CRelayWizardPage4::OnSetActive()
{
    // This is the last page, so it offers Back and Finish.
    m_sheet.SetWizardButtons(plat::PSWIZB_BACK | plat::PSWIZB_FINISH);
    // The labels are read from the record on every activation, so names changed on page 3 show up
    // here.
    for (int k = 0; k < kStateCount; ++k)
        SetDlgItemText(LabelID(k), m_sheet.m_relay.strStateNames[k]);
    ShowIcons();
    return true;
}

void CRelayWizardPage4::ShowIcons()
{
    // Each picture shows the bitmap that webrelay::RelayIconBitmap gives for its state's icon
    // number.
    for (int k = 0; k < kStateCount; ++k)
        WizardPictureAt(*this, IDC_FIRST_PICTURE + k)->SetBitmap(webrelay::RelayIconBitmap(m_sheet.m_relay.nStateIcons[k]));
}

void CRelayWizardPage4::OnSelectIcon(int nButtonID)
{
    // Finds the state whose button was clicked; an id that matches no state does nothing.
    for (int k = 0; k < kStateCount; ++k) {
        if (ButtonID(k) != nButtonID)
            continue;
        SControllerRelayData& relay = m_sheet.m_relay;
        CRelayWizardPage4SelectIconDlg dlg(this);
        // The relay number comes from k / 2 + 1, so state 3 gives "Relay #2".
        dlg.m_strPrompt = plat::Format(u"Select ONE for position \"%s\" in %s", relay.strStateNames[k],
                                       plat::Format(u"Relay #%d", k / 2 + 1));
        // The picker opens with the state's current icon checked.
        dlg.m_nIcon = relay.nStateIcons[k];
        // Only OK writes the choice back; Cancel leaves the record as it was.
        if (dlg.DoModal() == plat::IDOK) {
            relay.nStateIcons[k] = dlg.m_nIcon;
            ShowIcons();
            update();
        }
        // Stops after the matching state, since each button id belongs to one state.
        return;
    }
}

void CRelayWizardPage4::OnCopyRelay1()
{
    SControllerRelayData& relay = m_sheet.m_relay;
    // Unlike the copy on page 3, this writes the record directly. States 2 to 7 take icon 0 if
    // they are ON and icon 1 if they are OFF, and the pictures are then redrawn.
    for (int k = 2; k < kStateCount; ++k)
        relay.nStateIcons[k] = relay.nStateIcons[IsOn(k) ? 0 : 1];
    ShowIcons();
    update();
}

// The sheet.

CRelayWizard::CRelayWizard(QWidget* pParent)
    : plat::CPropertySheet(QStringLiteral("Relay Setup Wizard"), pParent)
    , m_pPage1(new CRelayWizardPage1(*this))
    , m_pPage2(new CRelayWizardPage2(*this))
    , m_pPage3(new CRelayWizardPage3(*this))
    , m_pPage4(new CRelayWizardPage4(*this))
{
    // The order in which pages are added is the order Next follows when a page returns 0.
    AddPage(m_pPage1);
    AddPage(m_pPage2);
    AddPage(m_pPage3);
    AddPage(m_pPage4);
    // The record holds the defaults before any page reads it.
    SetDefaults(m_relay);
}

void CRelayWizard::SetDefaults(SControllerRelayData& relay)
{
    // String resources for the four default relay names, one for each relay.
    static const unsigned kRelayNames[kRelayCount] = {IDS_RELAY_1_NAME, IDS_RELAY_2_NAME, IDS_RELAY_3_NAME,
                                                      IDS_RELAY_4_NAME};
    relay.wNetworkAddress = kDefaultAddress;
    for (int r = 0; r < kRelayCount; ++r)
        relay.strRelayNames[r] = plat::LoadString(kRelayNames[r]);
    for (int k = 0; k < kStateCount; ++k) {
        relay.strStateNames[k] = plat::LoadString(IsOn(k) ? IDS_RELAY_STATE_ON : IDS_RELAY_STATE_OFF);
        // Icon numbers start at 1, as in the icon picker.
        relay.nStateIcons[k] = IsOn(k) ? 1 : 2;
    }
}
