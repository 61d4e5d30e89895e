/*
 * Builds the five-page controller setup wizard, whose pages share state through the sheet. The
 * sheet holds a KAZ record and a DAX record, and CurrentRecord picks one by the type stored on
 * page 1. Pages write into that record or straight into m_kaz. The route is chosen by
 * OnWizardNext, which returns the next page's IDD or -1 to stay. OnWizardFinish returns false to
 * stay on the page. Page 1 settles the type and name, page 2 the KAZ model, page 3 master or
 * slave, page 4 a slave's bus address, and page 5 the connection.
 */
#include "dialogs/CCtrlWizard.h"

#include "comm/ControllerMessages.h"
#include "dialogs/CCtrlWizardPage5ConfigModem.h"
#include "dialogs/EthernetChecks.h"
#include "dialogs/FieldWarning.h"
#include "dialogs/TimeZoneChoice.h"
#include "dialogs/WizardPictures.h"
#include "model/CJovDoc.h"
#include "model/ComPorts.h"
#include "model/ElementTypes.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/TraceLog.h"
#include "platform/Wtoi.h"
#include "res/Bitmaps.h"
#include "uicore/CFrameHost.h"

#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <arpa/inet.h>
#include <algorithm>

using Elements::SControllerKazData;
using namespace plat::ui;

namespace {

// This is the maximum length of the controller name edit on page 1.
constexpr int kNameLimit = 64;
constexpr int kPictureWidth = 120;
constexpr int kPictureHeight = 90;
// Address 1 belongs to the master, so slaves take 2 through 255.
constexpr int kLowestSlaveAddress = 2;
constexpr int kHighestSlaveAddress = 255;

// Models and their radio buttons and pictures on page 2.
struct SModel
{
    int nModel;
    int idRadio;
    int idPicture;
    unsigned nBitmap;
    const char16_t* pszName;
    const char16_t* pszNote;
};
using P2 = CCtrlWizardPage2;
// The order here is the left-to-right order of the model columns on page 2.
const SModel kModels[] = {
    {.nModel = 2, .idRadio = P2::IDC_MODEL_2, .idPicture = P2::IDC_PICTURE_2, .nBitmap = IDB_CONTROLLER_KAZ2,
     .pszName = u"ULM-KAZ2 / CLK", .pszNote = u"Up to 32 thermostats, expandable"},
    {.nModel = 32, .idRadio = P2::IDC_MODEL_32, .idPicture = P2::IDC_PICTURE_32, .nBitmap = IDB_CONTROLLER_KAZ32,
     .pszName = u"ULM-KAZ32 / CLK", .pszNote = u"Up to 32 thermostats"},
    {.nModel = 16, .idRadio = P2::IDC_MODEL_16, .idPicture = P2::IDC_PICTURE_16, .nBitmap = IDB_CONTROLLER_KAZ16,
     .pszName = u"ULM-KAZ16 / CLK", .pszNote = u"Up to 16 thermostats"},
};

QString StepCaption()
{
    return QStringLiteral("Controller Setup");
}

// A vertical place of its own for the COM port list, which moves between them.
Node PortListPlace(int nID, bool bFramed)
{
    // The frame only gets an empty layout. The port combo is added to it later and moved between
    // the two places by ShowConnectionFields.
    return Custom(nID, [bFramed](QWidget* pParent) {
        auto* pPlace = new QFrame(pParent);
        if (bFramed)
            pPlace->setFrameShape(QFrame::StyledPanel);
        auto* pLayout = new QVBoxLayout(pPlace);
        // A framed place gets a 4-pixel margin; an unframed one gets none.
        pLayout->setContentsMargins(bFramed ? 4 : 0, bFramed ? 4 : 0, bFramed ? 4 : 0, bFramed ? 4 : 0);
        return pPlace;
    });
}

bool IsChecked(const CControlHost& host, int nID)
{
    return host.IsDlgButtonChecked(nID) == plat::BST_CHECKED;
}

} // namespace

// Page 1: name, time zone and the kind of controller.

CCtrlWizardPage1::CCtrlWizardPage1(CCtrlWizard& sheet) : plat::CPropertyPage(IDD, StepCaption()), m_sheet(sheet)
{
    BuildForm(Column{
        Label(IDC_HEADING, QStringLiteral("Enter a unique descriptive name for the new controller")).Wrap(),
        Grid{{Label(QStringLiteral("Name")), Edit(IDC_NAME)},
             {Label(QStringLiteral("Time zone")), Combo(IDC_TIMEZONE).MinWidth(380)}},
        Check(IDC_ADJUST_DST, QStringLiteral("Automatically adjust clock for Daylight Saving Time")),
        Box(QStringLiteral("Controller Type"),
            Row{Radio(IDC_TYPE_KAZ, QStringLiteral("KAZ")), Radio(IDC_TYPE_DAX, QStringLiteral("DAX")), Stretch()}),
        Stretch(),
    });
    Controls().OnSelChange(IDC_TIMEZONE, [this] { FollowZoneDaylight(*this, IDC_TIMEZONE, IDC_ADJUST_DST); });
}

bool CCtrlWizardPage1::OnInitDialog()
{
    // The heading is drawn in 12-point Arial.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    GetDlgItem(IDC_HEADING)->setFont(font);
    const Elements::SControllerData& record = m_sheet.CurrentRecord();
    // A name already in the record means an existing controller, so the heading asks for an update
    // instead.
    if (!record.strName.isEmpty())
        SetDlgItemText(IDC_HEADING, QStringLiteral("Update the name of this controller"));
    auto* pName = static_cast<QLineEdit*>(GetDlgItem(IDC_NAME));
    pName->setMaxLength(kNameLimit);
    SetDlgItemText(IDC_NAME, record.strName);
    FillTimeZoneList(static_cast<QComboBox*>(GetDlgItem(IDC_TIMEZONE)), m_sheet.m_kaz.strTimeZone);
    CheckDlgButton(IDC_ADJUST_DST, m_sheet.m_kaz.bAdjustForDST ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    // The page always starts on KAZ, so a DAX type is kept only when the user picks it again.
    CheckRadioButton(IDC_TYPE_KAZ, IDC_TYPE_DAX, IDC_TYPE_KAZ);
    // A KAZ controller being changed stays one: its edits would otherwise go
    // to the DAX record, which nobody takes back.
    EnableDlgItem(IDC_TYPE_DAX, !m_sheet.m_bEdit);
    pName->setFocus();
    return false;
}

bool CCtrlWizardPage1::OnSetActive()
{
    // Example: editing a slave at address 5 offers Finish here, while a new controller (m_bEdit
    // false) offers Next.
    const bool bSlave = m_sheet.m_bEdit && m_sheet.m_kaz.wNetworkAddress != 1;
    m_sheet.SetWizardButtons(bSlave ? plat::PSWIZB_FINISH : plat::PSWIZB_NEXT);
    return true;
}

bool CCtrlWizardPage1::StoreName(const QString& strTitle)
{
    const QString strName = GetDlgItemText(IDC_NAME);
    if (strName.isEmpty()) {
        WarnAtField(GetDlgItem(IDC_NAME), strTitle, QStringLiteral("The name of the controller cannot be blank"));
        return false;
    }
    // The type is stored before CurrentRecord is called, so the name goes into the record of the
    // chosen type.
    m_sheet.m_wControllerType = IsChecked(*this, IDC_TYPE_DAX) ? CCtrlWizard::TYPE_DAX : CCtrlWizard::TYPE_KAZ;
    Elements::SControllerData& record = m_sheet.CurrentRecord();
    record.strName = strName;
    // With no entry chosen the record keeps the zone it had.
    if (plat::GetCurSel(GetDlgItem(IDC_TIMEZONE)) >= 0)
        record.strTimeZone = GetDlgItemText(IDC_TIMEZONE);
    record.bAdjustForDST = IsChecked(*this, IDC_ADJUST_DST) ? 1 : 0;
    return true;
}

int CCtrlWizardPage1::OnWizardNext()
{
    if (!StoreName(QStringLiteral("Invalid Controller Name")))
        return -1;
    // DAX controllers and edited masters go straight to page 5, and a slave being added goes to
    // page 4. Everything else picks a model on page 2.
    if (m_sheet.m_wControllerType == CCtrlWizard::TYPE_DAX || (m_sheet.m_bEdit && m_sheet.m_kaz.wNetworkAddress == 1))
        return CCtrlWizardPage5::IDD;
    if (m_sheet.m_bSlaveAdd)
        return CCtrlWizardPage4::IDD;
    return CCtrlWizardPage2::IDD;
}

bool CCtrlWizardPage1::OnWizardFinish()
{
    // Finish on this page, offered only for an edited slave, stores the name fields and nothing
    // else.
    return StoreName(QStringLiteral("Bad Controller Name"));
}

// Page 2: the model.

CCtrlWizardPage2::CCtrlWizardPage2(CCtrlWizard& sheet) : plat::CPropertyPage(IDD, StepCaption()), m_sheet(sheet)
{
    // Each model gets a column of picture, radio and note, all with the same stretch factor.
    std::vector<Node> columns;
    for (const SModel& m : kModels)
        columns.push_back(Column{WizardPicture(m.idPicture, m.nBitmap, kPictureWidth, kPictureHeight),
                                 Radio(m.idRadio, QString::fromUtf16(m.pszName)),
                                 Label(QString::fromUtf16(m.pszNote)).Wrap()}
                              .Factor(1));
    BuildForm(Column{
        Label(QStringLiteral("Select the Model Number of the New ULM-KAZ Controller")),
        Row(columns),
        Stretch(),
    });
}

bool CCtrlWizardPage2::OnInitDialog()
{
    // The radio is checked only when m_kaz.nModel matches an entry; the sheet starts it at 2.
    for (const SModel& m : kModels)
        if (m.nModel == m_sheet.m_kaz.nModel)
            CheckRadioButton(IDC_MODEL_2, IDC_MODEL_16, m.idRadio);
    return true;
}

bool CCtrlWizardPage2::OnSetActive()
{
    m_sheet.SetWizardButtons(plat::PSWIZB_BACK | plat::PSWIZB_NEXT);
    return true;
}

void CCtrlWizardPage2::mouseReleaseEvent(QMouseEvent* pEvent)
{
    // PictureUnderRelease gives 0 when the release was over no picture, and then no radio changes.
    const int nPicture = PictureUnderRelease(*this, this, pEvent, {IDC_PICTURE_2, IDC_PICTURE_32, IDC_PICTURE_16});
    for (const SModel& m : kModels)
        if (nPicture != 0 && m.idPicture == nPicture)
            CheckRadioButton(IDC_MODEL_2, IDC_MODEL_16, m.idRadio);
    plat::CPropertyPage::mouseReleaseEvent(pEvent);
}

int CCtrlWizardPage2::OnWizardNext()
{
    const SModel* pChosen = nullptr;
    for (const SModel& m : kModels)
        if (IsChecked(*this, m.idRadio))
            pChosen = &m;
    // With no model radio checked, the wizard stays on this page.
    if (!pChosen) {
        TraceLog(4, u"CCtrlWizardPage2::OnWizardNext()  invalid radio selection = %u", 0u);
        return -1;
    }
    m_sheet.m_kaz.nModel = pChosen->nModel;
    // Only model 2 can be a master or a slave, so only it goes on to page 3.
    if (pChosen->nModel == 2)
        return CCtrlWizardPage3::IDD;
    // These models always own their line.
    m_sheet.m_kaz.wNetworkAddress = 1;
    return CCtrlWizardPage5::IDD;
}

// Page 3: master or slave on the RS-485 bus.

CCtrlWizardPage3::CCtrlWizardPage3(CCtrlWizard& sheet) : plat::CPropertyPage(IDD, StepCaption()), m_sheet(sheet)
{
    BuildForm(Column{
        Label(QStringLiteral("Select the Network Type of the ULM-KAZ2/CLK Controller")),
        Grid{{Radio(IDC_MASTER, QStringLiteral("Master")), Label(QStringLiteral("(Network Address 1)"))},
             {Radio(IDC_SLAVE, QStringLiteral("Slave")), Label(QStringLiteral("(Network Address greater than 1)"))}},
        Label(QStringLiteral("Please Select the Master Controller to which this slave is connected.")).Wrap(),
        List(IDC_MASTERS),
        Stretch(),
    });
    Controls()
        .OnClicked(IDC_MASTER, [this] { EnableDlgItem(IDC_MASTERS, false); })
        .OnClicked(IDC_SLAVE, [this] { EnableDlgItem(IDC_MASTERS, true); });
}

bool CCtrlWizardPage3::OnInitDialog()
{
    // Network address 1 means master. Any other address starts the page on Slave with the master
    // list enabled.
    const bool bMaster = m_sheet.m_kaz.wNetworkAddress == 1;
    CheckRadioButton(IDC_MASTER, IDC_SLAVE, bMaster ? IDC_MASTER : IDC_SLAVE);
    EnableDlgItem(IDC_MASTERS, !bMaster);
    std::vector<std::pair<QString, uint32_t>> masters;
    if (CJovDoc* pDoc = CJovDoc::GetDoc()) {
        std::vector<uint32_t> ids;
        pDoc->GetElementsByType(ET_CONTROLLER_KAZ, ids);
        for (uint32_t dwID : ids)
            if (const SControllerKazData* pKaz = pDoc->GetControllerKazData(dwID); pKaz && pKaz->nModel == 2)
                masters.emplace_back(pKaz->strName, dwID);
    }
    std::stable_sort(masters.begin(), masters.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    auto* pList = static_cast<QListWidget*>(GetDlgItem(IDC_MASTERS));
    pList->clear();
    for (const auto& [strName, dwID] : masters) {
        auto* pItem = new QListWidgetItem(strName);
        // The master's id is stored as an int and read back with GetItemData in OnWizardNext.
        pItem->setData(Qt::UserRole, static_cast<int>(dwID));
        pList->addItem(pItem);
    }
    // With no master to hang on, the controller can only be a master, so Slave is disabled.
    if (pList->count() == 0) {
        CheckRadioButton(IDC_MASTER, IDC_SLAVE, IDC_MASTER);
        EnableDlgItem(IDC_SLAVE, false);
        EnableDlgItem(IDC_MASTERS, false);
    } else {
        plat::SetCurSel(pList, 0);
    }
    return true;
}

bool CCtrlWizardPage3::OnSetActive()
{
    m_sheet.SetWizardButtons(plat::PSWIZB_BACK | plat::PSWIZB_NEXT);
    return true;
}

int CCtrlWizardPage3::OnWizardNext()
{
    SControllerKazData& kaz = m_sheet.m_kaz;
    if (IsChecked(*this, IDC_MASTER)) {
        // A master owns its line, so it has no line owner.
        kaz.dwLineOwnerID = 0;
        kaz.wNetworkAddress = 1;
        return CCtrlWizardPage5::IDD;
    }
    const QWidget* pList = GetDlgItem(IDC_MASTERS);
    const int nSel = plat::GetCurSel(pList);
    // A slave needs the master it hangs on.
    if (!IsChecked(*this, IDC_SLAVE) || nSel < 0)
        return -1;
    // The chosen master becomes the line owner, whose used addresses page 4 checks against.
    kaz.dwLineOwnerID = static_cast<uint32_t>(plat::GetItemData(pList, nSel));
    return CCtrlWizardPage4::IDD;
}

// Page 4: the slave's address on the bus.

CCtrlWizardPage4::CCtrlWizardPage4(CCtrlWizard& sheet) : plat::CPropertyPage(IDD, StepCaption()), m_sheet(sheet)
{
    BuildForm(Column{
        Label(QStringLiteral("Select the Network Address of this ULM-KAZ Slave Controller")),
        Label(QStringLiteral("The ULM-KAZ2/CLK Controller must be assigned a network address to communicate with the "
                             "Master Controller."))
            .Wrap(),
        Label(QStringLiteral("If there are multiple Slave Controllers on the same RS-485 network, each must have a "
                             "unique network address."))
            .Wrap(),
        Label(QStringLiteral("Valid addresses are 2 through 255.")),
        Label(QStringLiteral("The ULM-KAZ2/CLK Slave Controller Network Address is configured using the DIP switches "
                             "on top of the Slave Controller itself.  The default address is one (1) and this MUST be "
                             "changed."))
            .Wrap(),
        Row{Label(QStringLiteral("RS-485 Network Address")), Edit(IDC_ADDRESS).Number().Chars(5),
            Spin(IDC_ADDRESS_SPIN).Buddy(IDC_ADDRESS).Range(kLowestSlaveAddress, kHighestSlaveAddress), Stretch()},
        Stretch(),
    });
}

bool CCtrlWizardPage4::OnInitDialog()
{
    auto* pEdit = static_cast<QLineEdit*>(GetDlgItem(IDC_ADDRESS));
    pEdit->setMaxLength(3);
    // The edit always starts at 2, not at any address already in the record.
    SetDlgItemText(IDC_ADDRESS, QStringLiteral("2"));
    pEdit->setFocus();
    return false;
}

bool CCtrlWizardPage4::OnSetActive()
{
    m_sheet.SetWizardButtons(plat::PSWIZB_BACK | plat::PSWIZB_FINISH);
    return true;
}

bool CCtrlWizardPage4::OnWizardFinish()
{
    const int nAddress = GetDlgItemInt(IDC_ADDRESS);
    // Example: 1 and 256 are refused here; 256 fits the edit's three characters.
    if (nAddress < kLowestSlaveAddress || nAddress > kHighestSlaveAddress) {
        WarnAtField(GetDlgItem(IDC_ADDRESS), QStringLiteral("Bad Network Address"),
                    QStringLiteral("The Network Address must be in the range of 2 to 255"));
        return false;
    }
    std::vector<uint16_t> used;
    if (CJovDoc* pDoc = CJovDoc::GetDoc())
        pDoc->GetLineAddresses(m_sheet.m_kaz.dwLineOwnerID, used);
    // An address already used on the master's line is refused. The cast is lossless because 2 to
    // 255 has just been checked.
    if (std::find(used.begin(), used.end(), static_cast<uint16_t>(nAddress)) != used.end()) {
        WarnAtField(GetDlgItem(IDC_ADDRESS), QStringLiteral("Bad Network Address"),
                    QStringLiteral("The Network Address is already in use on this RS-485 bus."));
        return false;
    }
    m_sheet.m_kaz.wNetworkAddress = static_cast<uint16_t>(nAddress);
    return true;
}

// Page 5: how the program reaches the controller.

CCtrlWizardPage5::CCtrlWizardPage5(CCtrlWizard& sheet)
    : plat::CPropertyPage(IDD, StepCaption()), m_sheet(sheet), m_pPortList(nullptr)
{
    const auto Kind = [](int idRadio, const QString& strText, int idPicture, unsigned nBitmap) {
        return Column{WizardPicture(idPicture, nBitmap, kPictureWidth, kPictureHeight), Radio(idRadio, strText)}
            .Factor(1);
    };
    BuildForm(Column{
        Label(QStringLiteral("Select the Communications Type")),
        Row{Kind(IDC_ETHERNET, QStringLiteral("Ethernet"), IDC_PICTURE_ETHERNET, IDB_DEVICE_SERVER),
            Kind(IDC_SERIAL, QStringLiteral("Serial"), IDC_PICTURE_SERIAL, IDB_SERIAL_CABLE),
            Kind(IDC_MODEM, QStringLiteral("Modem"), IDC_PICTURE_MODEM, IDB_MODEM)},
        Grid{{Label(IDC_ADDRESS_LABEL, QStringLiteral("IP Address")),
              Custom(IDC_ADDRESS, [](QWidget* p) { return new plat::CIPAddressCtrl(p); })},
             {Label(IDC_PORT_LABEL, QStringLiteral("Port")), Edit(IDC_PORT).Number().Chars(7)},
             {Label(IDC_SERIAL_PORT_LABEL, QStringLiteral("COMM Port")), PortListPlace(IDC_SERIAL_PLACE, false)},
             {Label(IDC_MODEM_PORT_LABEL, QStringLiteral("COMM Port")), PortListPlace(IDC_MODEM_FRAME, true),
              Button(IDC_CONFIGURE_MODEM, QStringLiteral("Configure Modem"))}}
            .ColumnStretch(1, 1),
        Stretch(),
    });
    QWidget* pPlace = GetDlgItem(IDC_SERIAL_PLACE);
    // One combo is created once and moved between the serial and modem places.
    m_pPortList = new QComboBox(pPlace);
    plat::SetDlgCtrlID(m_pPortList, IDC_PORT_LIST);
    pPlace->layout()->addWidget(m_pPortList);
    Controls()
        .OnClicked({IDC_ETHERNET, IDC_SERIAL, IDC_MODEM}, [this] { ShowConnectionFields(); })
        .OnClicked(IDC_CONFIGURE_MODEM, [this] { OnConfigureModem(); });
}

bool CCtrlWizardPage5::OnInitDialog()
{
    QList<unsigned> ports;
    EnumerateComPorts(ports);
    if (ports.isEmpty())
        TraceLog(4, u"CCtrlWizardPage5::OnInitDialog()  unable to enumerate serial ports");
    // Each item's data is its port number, e.g. "COM3" carries 3.
    for (unsigned nPort : ports)
        m_pPortList->addItem(plat::Format(u"COM%u", nPort), static_cast<int>(nPort));
    const Elements::SControllerData& record = m_sheet.CurrentRecord();
    const int nIndex = plat::FindItemData(m_pPortList, record.nComPort);
    // A stored port that is missing from the list falls back to the first port, or to no selection
    // when the list is empty.
    if (nIndex < 0) {
        TraceLog(3, u"%S()  unable to find port %d in list", "CCtrlWizardPage5::OnInitDialog", record.nComPort);
        plat::SetCurSel(m_pPortList, m_pPortList->count() > 0 ? 0 : -1);
    } else {
        plat::SetCurSel(m_pPortList, nIndex);
    }
    static_cast<QLineEdit*>(GetDlgItem(IDC_PORT))->setMaxLength(5);
    SetDlgItemText(IDC_PORT, QString::number(record.addr.sin_port));
    // An address of 0 leaves the IP control empty.
    if (record.addr.sin_addr.s_addr != 0)
        static_cast<plat::CIPAddressCtrl*>(GetDlgItem(IDC_ADDRESS))->SetAddress(ntohl(record.addr.sin_addr.s_addr));
    CheckConnectionKind(record.wConnectionKind);
    return true;
}

void CCtrlWizardPage5::CheckConnectionKind(std::uint16_t wKind)
{
    // Dummy shows as serial, and telnet and raw TCP show as Ethernet. Any other value checks
    // nothing, and ShowConnectionFields then hides every connection field.
    switch (wKind) {
    case CONN_KIND_SERIAL:
    case CONN_KIND_DUMMY: CheckRadioButton(IDC_ETHERNET, IDC_MODEM, IDC_SERIAL); break;
    case CONN_KIND_MODEM: CheckRadioButton(IDC_ETHERNET, IDC_MODEM, IDC_MODEM); break;
    case CONN_KIND_TELNET:
    case CONN_KIND_RAW_TCP: CheckRadioButton(IDC_ETHERNET, IDC_MODEM, IDC_ETHERNET); break;
    default: break;
    }
    ShowConnectionFields();
}

bool CCtrlWizardPage5::OnSetActive()
{
    m_sheet.SetWizardButtons(plat::PSWIZB_BACK | plat::PSWIZB_FINISH);
    const bool bDax = m_sheet.m_wControllerType == CCtrlWizard::TYPE_DAX;
    // A DAX cannot use a modem, so the modem radio is disabled for it.
    EnableDlgItem(IDC_MODEM, !bDax);
    // A modem chosen for a KAZ before the user went back and chose a DAX.
    if (bDax && IsChecked(*this, IDC_MODEM)) {
        const std::uint16_t wKind = m_sheet.m_dax.wConnectionKind;
        // Example: a DAX record holding CONN_KIND_SERIAL checks Serial, while any other kind, such
        // as MODEM, checks Ethernet.
        CheckConnectionKind(wKind == CONN_KIND_SERIAL || wKind == CONN_KIND_DUMMY ? wKind
                                                                                  : std::uint16_t(CONN_KIND_RAW_TCP));
    }
    return true;
}

void CCtrlWizardPage5::ShowConnectionFields()
{
    const bool bEthernet = IsChecked(*this, IDC_ETHERNET);
    const bool bSerial = IsChecked(*this, IDC_SERIAL);
    const bool bModem = IsChecked(*this, IDC_MODEM);
    for (int nID : {IDC_ADDRESS_LABEL, IDC_ADDRESS, IDC_PORT_LABEL, IDC_PORT})
        GetDlgItem(nID)->setVisible(bEthernet);
    GetDlgItem(IDC_SERIAL_PORT_LABEL)->setVisible(bSerial);
    GetDlgItem(IDC_MODEM_PORT_LABEL)->setVisible(bModem);
    GetDlgItem(IDC_CONFIGURE_MODEM)->setVisible(bModem);
    // The one port list sits at its own place for a serial line and in the
    // frame beside "Configure Modem" for a modem.
    QWidget* pTarget = GetDlgItem(bModem ? IDC_MODEM_FRAME : IDC_SERIAL_PLACE);
    QWidget* pOther = GetDlgItem(bModem ? IDC_SERIAL_PLACE : IDC_MODEM_FRAME);
    // The combo is moved only when its parent differs. It is taken out of the old layout before
    // being reparented.
    if (m_pPortList->parentWidget() != pTarget) {
        m_pPortList->parentWidget()->layout()->removeWidget(m_pPortList);
        m_pPortList->setParent(pTarget);
        pTarget->layout()->addWidget(m_pPortList);
    }
    // The port list's place is visible only for a serial or modem connection.
    pTarget->setVisible(bSerial || bModem);
    pOther->setVisible(false);
    m_pPortList->setVisible(bSerial || bModem);
}

void CCtrlWizardPage5::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const int nPicture =
        PictureUnderRelease(*this, this, pEvent, {IDC_PICTURE_ETHERNET, IDC_PICTURE_SERIAL, IDC_PICTURE_MODEM});
    const bool bDax = m_sheet.m_wControllerType == CCtrlWizard::TYPE_DAX;
    int nRadio = 0;
    if (nPicture == IDC_PICTURE_ETHERNET)
        nRadio = IDC_ETHERNET;
    else if (nPicture == IDC_PICTURE_SERIAL)
        nRadio = IDC_SERIAL;
    else if (nPicture == IDC_PICTURE_MODEM && !bDax)
        nRadio = IDC_MODEM;
    if (nRadio != 0) {
        CheckRadioButton(IDC_ETHERNET, IDC_MODEM, nRadio);
        ShowConnectionFields();
    }
    plat::CPropertyPage::mouseReleaseEvent(pEvent);
}

bool CCtrlWizardPage5::SelectedComPort(int32_t& nPort) const
{
    const int nSel = plat::GetCurSel(m_pPortList);
    if (nSel < 0)
        return false;
    // The port number comes from the item data, not from the item text.
    nPort = plat::GetItemData(m_pPortList, nSel);
    return true;
}

void CCtrlWizardPage5::OnConfigureModem()
{
    CCtrlWizardPage5ConfigModem dlg(this);
    // The modem dialog works on a copy, and only OK writes it back into m_kaz.
    dlg.m_modem = m_sheet.m_kaz.modem;
    int32_t nPort = 0;
    // Port 0 is passed when no port is selected.
    dlg.m_nComPort = SelectedComPort(nPort) ? nPort : 0;
    if (dlg.DoModal() == plat::IDOK)
        m_sheet.m_kaz.modem = dlg.m_modem;
}

bool CCtrlWizardPage5::OnWizardFinish()
{
    Elements::SControllerData& record = m_sheet.CurrentRecord();
    const bool bKaz = m_sheet.m_wControllerType == CCtrlWizard::TYPE_KAZ;
    if (IsChecked(*this, IDC_ETHERNET)) {
        std::uint16_t wPort = 0;
        // A bad port or address keeps the wizard on this page, with a warning at that field.
        if (!ReadEthernetPort(GetDlgItemText(IDC_PORT), wPort, kControllerLowestPort)) {
            WarnAtField(GetDlgItem(IDC_PORT), QString::fromUtf16(kBadPortTitle),
                        QString::fromUtf16(kBadControllerPortText));
            return false;
        }
        auto* pAddress = static_cast<plat::CIPAddressCtrl*>(GetDlgItem(IDC_ADDRESS));
        std::uint32_t dwAddress = 0;
        if (!ReadEthernetAddress(pAddress->GetFields(), dwAddress)) {
            WarnAtField(pAddress, QString::fromUtf16(kBadAddressTitle), QString::fromUtf16(kBadAddressText));
            return false;
        }
        // A KAZ over Ethernet uses telnet; a DAX uses raw TCP.
        record.wConnectionKind = bKaz ? CONN_KIND_TELNET : CONN_KIND_RAW_TCP;
        record.addr.sin_port = wPort;
        record.addr.sin_addr.s_addr = dwAddress;
    } else if (IsChecked(*this, IDC_SERIAL)) {
        record.wConnectionKind = CONN_KIND_SERIAL;
        // With no port selected, nComPort keeps its earlier value.
        SelectedComPort(record.nComPort);
    } else if (IsChecked(*this, IDC_MODEM) && bKaz) {
        // An empty phone number keeps the wizard on the page even after configuring the modem, so
        // Finish has to be pressed again.
        if (m_sheet.m_kaz.modem.strPhone.isEmpty()) {
            if (plat::MessageBox(this,
                                 QStringLiteral("You have not entered a phone number to dial.\n\nWould you like to "
                                                "enter one now?"),
                                 QStringLiteral("Empty Phone Number"), plat::MB_YESNO) == plat::IDYES)
                OnConfigureModem();
            return false;
        }
        record.wConnectionKind = CONN_KIND_MODEM;
        SelectedComPort(record.nComPort);
    }
    if (m_sheet.m_bEdit)
        FrameHost().RequestClock(m_sheet.m_kaz.dwID, true);
    return true;
}

// The sheet.

CCtrlWizard::CCtrlWizard(QWidget* pParent)
    : plat::CPropertySheet(QStringLiteral("Controller Setup Wizard"), pParent)
    , m_pPage1(new CCtrlWizardPage1(*this))
    , m_pPage2(new CCtrlWizardPage2(*this))
    , m_pPage3(new CCtrlWizardPage3(*this))
    , m_pPage4(new CCtrlWizardPage4(*this))
    , m_pPage5(new CCtrlWizardPage5(*this))
{
    // Pages are added in step order, and each page's OnWizardNext jumps between them by IDD.
    AddPage(m_pPage1);
    AddPage(m_pPage2);
    AddPage(m_pPage3);
    AddPage(m_pPage4);
    AddPage(m_pPage5);
    // Defaults: a KAZ starts as a model-2 master over telnet on port 10001, and a DAX over raw TCP
    // on the same port.
    m_kaz.wConnectionKind = CONN_KIND_TELNET;
    m_kaz.nComPort = 1;
    m_kaz.addr.sin_port = 10001;
    m_kaz.wNetworkAddress = 1;
    m_kaz.nModel = 2;
    m_dax.wConnectionKind = CONN_KIND_RAW_TCP;
    m_dax.nComPort = 1;
    m_dax.addr.sin_port = 10001;
}

Elements::SControllerData& CCtrlWizard::CurrentRecord()
{
    // Any type other than TYPE_DAX gives the KAZ record.
    if (m_wControllerType == TYPE_DAX)
        return m_dax;
    return m_kaz;
}
