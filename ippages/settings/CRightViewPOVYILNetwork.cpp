/*
 * Builds the network settings page, fills it from the document's network and Wi-Fi records, and
 * writes edited settings back to the thermostat. The template ID decides HasWifi, so the same code
 * builds both the wired page and the Wi-Fi page, which has three extra rows. StartRefresh loads
 * the set-up instructions and reads the network lines (CMD_RMNS) and, on the Wi-Fi page, the
 * wireless lines (CMD_RMWS); OnCommandComplete shows each answer. OnSave checks the form through
 * the povyilnetwork rules and sends the Wi-Fi write before the network write, both tracked by
 * m_writes. When the network write is accepted, ApplyLocally moves the stored thermostat address
 * and port and rebuilds the connection.
 */
#include "ippages/settings/CRightViewPOVYILNetwork.h"

#include <QFont>
#include <QTextBrowser>
#include <arpa/inet.h>

#include "comm/PovYilCommand.h"
#include "ippages/settings/PovYilNetworkRules.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/SCommandResult.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/SPovYilData.h"
#include "model/SPovYilNetworkData.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/CJovSettings.h"
#include "platform/CmdUI.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/OpenUrl.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "res/Html.h"
#include "uicore/CFrameHost.h"
#include "uicore/PageHelp.h"

using namespace plat::ui;
using V = CRightViewPOVYILNetwork;
namespace rules = povyilnetwork;

namespace {

// The frame colour drawn around every white field row.
const QColor kFrameGreen(82, 212, 139);

struct SAddressRow
{
    int idRow;
    int idControl;
    const char16_t* pszCaption;
};
// Row i pairs with the i-th entry of the texts arrays in ShowNetwork and OnSave (IP, gateway,
// mask, DNS1, DNS2). Reordering this table without changing those arrays puts values into the
// wrong fields.
const SAddressRow kAddressRows[] = {
    {.idRow = V::IDC_IP_ROW, .idControl = V::IDC_IP, .pszCaption = u"IP Address"},
    {.idRow = V::IDC_GATEWAY_ROW, .idControl = V::IDC_GATEWAY, .pszCaption = u"Gateway Address"},
    {.idRow = V::IDC_MASK_ROW, .idControl = V::IDC_MASK, .pszCaption = u"Subnet Mask"},
    {.idRow = V::IDC_DNS1_ROW, .idControl = V::IDC_DNS1, .pszCaption = u"Primary DNS"},
    {.idRow = V::IDC_DNS2_ROW, .idControl = V::IDC_DNS2, .pszCaption = u"Secondary DNS"},
};

// A field on a white row with its caption.
Node FieldRow(int idRow, const char16_t* pszCaption, const Node& control)
{
    // The fixed 130-pixel caption width lines the fields up across all rows.
    return plat::ui::Box(idRow, QString(),
                         Row{Label(QString::fromUtf16(pszCaption)).Width(130), control, Stretch()});
}

// The cast relies on the constructor having created each address ID as a CIPAddressCtrl.
plat::CIPAddressCtrl* Address(QWidget* pRoot, int nID)
{
    return static_cast<plat::CIPAddressCtrl*>(plat::GetDlgItem(pRoot, nID));
}

} // namespace

CRightViewPOVYILNetwork::CRightViewPOVYILNetwork(QWidget* pParent) : CRightViewPOVYILNetwork(IDD, pParent)
{
}

// HasWifi compares the template ID given here with IDD_WIFI, so any ID other than IDD_WIFI builds
// the wired layout.
CRightViewPOVYILNetwork::CRightViewPOVYILNetwork(unsigned nIDTemplate, QWidget* pParent)
    : CRightViewPOVYIL(nIDTemplate, pParent)
{
    std::vector<Node> rows{
        Label(IDC_CAPTION, QStringLiteral("Network Settings")),
        FieldRow(IDC_MAC_ROW, u"MAC Address", Label(IDC_MAC, QStringLiteral("--"))),
        FieldRow(IDC_HTTP_ROW, u"HTTP Port", Edit(IDC_HTTP_PORT).Number().Limit(5).Chars(7)),
        FieldRow(IDC_API_ROW, u"ASCII (API) Port", Edit(IDC_API_PORT).Number().Limit(5).Chars(7)),
    };
    // The base constructor has already stored the template ID, so HasWifi can be tested while the
    // page is being built.
    if (HasWifi()) {
        rows.push_back(plat::ui::Box(
            IDC_WIFI_BAND, QString(),
            Column{FieldRow(IDC_SSID_ROW, u"SSID", Edit(IDC_SSID).Chars(24)),
                   FieldRow(IDC_SECURITY_ROW, u"Security Mode", Combo(IDC_SECURITY).Items(rules::SecurityModes())),
                   FieldRow(IDC_PASS_PHRASE_ROW, u"Pass Phrase", Edit(IDC_PASS_PHRASE).Password().Chars(24))}));
    }
    std::vector<Node> addresses;
    for (const SAddressRow& r : kAddressRows)
        addresses.push_back(FieldRow(r.idRow, r.pszCaption, Custom(r.idControl, [](QWidget* pParent) {
                                         return new plat::CIPAddressCtrl(pParent);
                                     })));
    // The DHCP check box sits in its own band above the address band, whose colour it controls.
    rows.push_back(plat::ui::Box(IDC_DHCP_BAND, QString(), Row{Check(IDC_DHCP, QStringLiteral("Enable DHCP")), Stretch()}));
    rows.push_back(plat::ui::Box(IDC_ADDRESS_BAND, QString(), Column(addresses)));
    rows.push_back(Row{Stretch(), Button(IDC_SAVE, QStringLiteral("Save && Reboot"))});
    rows.push_back(Stretch());

    // The fields and the instructions share the width equally; the instructions panel is 330
    // pixels wide.
    BuildPage(Row{Column(rows).Factor(1),
                  Custom(IDC_INSTRUCTIONS,
                         [](QWidget* pParent) {
                             auto* pText = new QTextBrowser(pParent);
                             // Links go to the desktop's browser, never into the page.
                             pText->setOpenLinks(false);
                             QObject::connect(pText, &QTextBrowser::anchorClicked,
                                              [](const QUrl& url) { plat::OpenUrl(url.toString()); });
                             return pText;
                         })
                      .Width(330)
                      .Factor(1)});

    QFont font = GetDlgItem(IDC_CAPTION)->font();
    font.setBold(true);
    GetDlgItem(IDC_CAPTION)->setFont(font);
    // Each field row, address rows included, gets a white background and a 2-pixel green frame.
    std::vector<int> whiteRows{IDC_MAC_ROW, IDC_HTTP_ROW, IDC_API_ROW};
    if (HasWifi())
        whiteRows.insert(whiteRows.end(), {IDC_SSID_ROW, IDC_SECURITY_ROW, IDC_PASS_PHRASE_ROW});
    for (const SAddressRow& r : kAddressRows)
        whiteRows.push_back(r.idRow);
    for (int nID : whiteRows) {
        SetBandColor(nID, PovYilPalette::White);
        SetBandFrame(nID, kFrameGreen, 2);
    }
    SetBandColor(IDC_DHCP_BAND, PovYilPalette::Group);
    SetBandColor(IDC_WIFI_BAND, PovYilPalette::Group);
    // Colours the address band to match the check box's initial state.
    ShowDhcpBand();

    std::vector<int> addressIds;
    for (const SAddressRow& r : kAddressRows)
        addressIds.push_back(r.idControl);
    // While DHCP is checked, the update-UI handler disables the address fields. Without a
    // thermostat record the handler leaves their enabled state alone.
    Controls()
        .OnClicked(IDC_SAVE, [this] { OnSave(); })
        .OnClicked(IDC_DHCP, [this] { ShowDhcpBand(); })
        .OnUpdateUI(IdSet(addressIds),
                    [this](plat::CCmdUI& ui) {
                        if (GetThermostat())
                            ui.Enable(IsDlgButtonChecked(IDC_DHCP) != plat::BST_CHECKED);
                    });
    // Save is enabled only with write access.
    EnableOnWriteAccess(IDC_SAVE);
}

const SHelpPage* CRightViewPOVYILNetwork::GetHelpPage() const
{
    return &kHelpNetwork;
}

void CRightViewPOVYILNetwork::ShowDhcpBand()
{
    // Checked DHCP greys the address band, because the thermostat then ignores the typed
    // addresses.
    SetBandColor(IDC_ADDRESS_BAND,
                 IsDlgButtonChecked(IDC_DHCP) == plat::BST_CHECKED ? PovYilPalette::Grey : PovYilPalette::Group);
}

// Empties the texts, addresses and Wi-Fi fields. The DHCP check box and the band colour are left
// as they are.
void CRightViewPOVYILNetwork::ClearView()
{
    SetDlgItemText(IDC_MAC, QString());
    SetDlgItemText(IDC_HTTP_PORT, QString());
    SetDlgItemText(IDC_API_PORT, QString());
    for (const SAddressRow& r : kAddressRows)
        Address(this, r.idControl)->ClearAddress();
    if (HasWifi()) {
        SetDlgItemText(IDC_SSID, QString());
        plat::SetCurSel(GetDlgItem(IDC_SECURITY), -1);
        SetDlgItemText(IDC_PASS_PHRASE, QString());
    }
}

void CRightViewPOVYILNetwork::UpdateView(bool bFull)
{
    CRightViewPOVYIL::UpdateView(bFull);
    // Offline, the fields keep what they show.
    if (g_bWorkOffline)
        return;
    // Without a network record the fields are left untouched and only a trace line at level 4 is
    // written.
    if (!CJovDoc::GetDoc() || !CJovDoc::GetDoc()->GetPovYilNetworkData(dwID)) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewPOVYILNetwork::UpdateView", dwID);
        return;
    }
    ShowNetwork();
}

void CRightViewPOVYILNetwork::StartRefresh()
{
    CPovYilAgent* pAgent = GetAgent();
    const Elements::SPovYilData* pStat = GetThermostat();
    if (!pAgent || !pStat || !IsLoggedIn())
        return;
    // The thermostat's own kind decides the instructions, whichever page shows.
    if (auto* pText = qobject_cast<QTextBrowser*>(GetDlgItem(IDC_INSTRUCTIONS)))
        pText->setHtml(res::LoadHtml(pStat->bWifi ? IDR_HTML_NETWORK_WIFI : IDR_HTML_NETWORK_WIRED));
    // The network lines are always read; the wireless lines are read only on the Wi-Fi page.
    pAgent->Read<CMD_RMNS>(dwID);
    if (HasWifi())
        pAgent->Read<CMD_RMWS>(dwID);
}

void CRightViewPOVYILNetwork::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    if (pResult && dwElementID == dwID && dwID != 0) {
        const bool bOk = pResult->nResult == 1;
        switch (pResult->nCmd) {
        case CMD_RMNS:
            // A partial answer is still shown. nUnreadLines is passed as the skip mask, so lines
            // that failed keep their current text, and ShowUnreadParts names the failed parts in
            // line order.
            if (bOk || pResult->nUnreadLines)
                ShowNetwork(pResult->nUnreadLines);
            ShowUnreadParts(*pResult, {u"Ports", u"IP Addresses", u"DHCP", u"MAC Address"});
            break;
        case CMD_RMWS: if (bOk && HasWifi()) ShowWifi(); break;
        // Answered runs first, so that the write is settled either way. Only an accepted write
        // that this page sent changes the program's record and connection.
        case CMD_WMNS:
            // A refusal is told as it is answered.
            if (m_writes.Answered(*pResult) && bOk) {
                ApplyLocally();
                plat::AfxMessageBox(QStringLiteral("Settings applied successfully.  The thermostat is now rebooting."));
            }
            break;
        // The Wi-Fi write only settles its tracking; the local address and port follow the network
        // write alone.
        case CMD_WMWS: m_writes.Answered(*pResult); break;
        default: break;
        }
    }
    // The base handler runs for every answer, whichever branch was taken.
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}

void CRightViewPOVYILNetwork::ShowNetwork(uint32_t nSkip)
{
    using Net = SPovYilNetworkSettings;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilNetworkData* pPage = pDoc ? pDoc->GetPovYilNetworkData(dwID) : nullptr;
    if (!pPage || !pPage->pNetwork)
        return;
    const Net& net = *pPage->pNetwork;
    // show(n) is true only for line n of this record that the ShowsLine test accepts with nSkip.
    const auto show = [&](int nLine) { return ShowsLine(net, nSkip, nLine); };
    // A write keeps no MAC of its own: the one read stays on show.
    if (show(Net::LINE_MAC) && !net.strMac.isEmpty())
        SetDlgItemText(IDC_MAC, net.strMac);
    if (show(Net::LINE_PORTS)) {
        SetDlgItemInt(IDC_HTTP_PORT, net.wHttpPort);
        SetDlgItemInt(IDC_API_PORT, net.wApiPort);
    }
    if (show(Net::LINE_DHCP))
        CheckDlgButton(IDC_DHCP, net.bDhcp ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    // Ordered like kAddressRows, so texts[i] fills row i.
    const QString* texts[] = {&net.strIpAddress, &net.strGateway, &net.strSubnetMask, &net.strDns1, &net.strDns2};
    if (show(Net::LINE_ADDRESSES))
        for (std::size_t i = 0; i < std::size(kAddressRows); ++i)
            Address(this, kAddressRows[i].idControl)->SetFields(texts[i]->split(u'.'));
    // Recolours the band and re-runs the update-UI handlers, so the address fields follow the DHCP
    // box that was just set.
    ShowDhcpBand();
    UpdateDialogControls();
}

void CRightViewPOVYILNetwork::ShowWifi()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilNetworkData* pPage = pDoc ? pDoc->GetPovYilNetworkData(dwID) : nullptr;
    if (!pPage || !pPage->pWifi)
        return;
    SetDlgItemText(IDC_SSID, pPage->pWifi->strSsid);
    // The code becomes a mode name, which is then looked up in the combo's list. A name that is
    // not found gives -1, which leaves nothing selected.
    const int nCode = rules::SecurityModes().indexOf(rules::SecurityModeName(pPage->pWifi->nSecurity));
    plat::SetCurSel(GetDlgItem(IDC_SECURITY), nCode);
    // A password field: shown hidden, never copied out.
    SetDlgItemText(IDC_PASS_PHRASE, pPage->pWifi->strPassPhrase);
}

void CRightViewPOVYILNetwork::OnSave()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent)
        return;
    // Every value is checked before anything is written, so the wireless
    // settings never go out ahead of an address that is then refused.
    if (HasWifi() && (!AcceptDeviceText(IDC_SSID, true) || !AcceptDeviceText(IDC_PASS_PHRASE, true)))
        return;
    rules::SNetworkForm form;
    form.strHttpPort = GetDlgItemText(IDC_HTTP_PORT);
    form.strApiPort = GetDlgItemText(IDC_API_PORT);
    form.bDhcp = IsDlgButtonChecked(IDC_DHCP) == plat::BST_CHECKED;
    QString* texts[] = {&form.strIpAddress, &form.strGateway, &form.strSubnetMask, &form.strDns1, &form.strDns2};
    for (std::size_t i = 0; i < std::size(kAddressRows); ++i)
        *texts[i] = Address(this, kAddressRows[i].idControl)->GetText();
    auto pSettings = std::make_unique<SPovYilNetworkSettings>();
    // CheckNetworkForm fills the settings from the form and returns a fault text. A non-empty text
    // is shown and nothing is sent.
    const QString strFault = rules::CheckNetworkForm(form, *pSettings);
    if (!strFault.isEmpty()) {
        plat::AfxMessageBox(strFault);
        return;
    }
    const CPovYilPageWrites::Press press(m_writes);
    if (HasWifi()) {
        auto pWifi = std::make_unique<SPovYilWifiSettings>();
        pWifi->strSsid = GetDlgItemText(IDC_SSID);
        // With no security mode selected (-1), 0 is sent.
        pWifi->nSecurity = std::max(0, plat::GetCurSel(GetDlgItem(IDC_SECURITY)));
        pWifi->strPassPhrase = GetDlgItemText(IDC_PASS_PHRASE);
        // The Wi-Fi write goes out first. Each Sent call ties the write's sequence to the controls
        // it covers and to the message shown if the write is refused.
        m_writes.Sent(pAgent->Write<CMD_WMWS>(dwID, pWifi), GetFormRoot(), {IDC_SSID, IDC_SECURITY, IDC_PASS_PHRASE},
                      QStringLiteral("Unable to apply network WiFi settings."));
    }
    m_writes.Sent(pAgent->Write<CMD_WMNS>(dwID, pSettings), GetFormRoot(),
                  {IDC_HTTP_PORT, IDC_API_PORT, IDC_DHCP, IDC_IP, IDC_GATEWAY, IDC_MASK, IDC_DNS1, IDC_DNS2},
                  QStringLiteral("Unable to apply network settings."));
}

void CRightViewPOVYILNetwork::ApplyLocally()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return;
    // The thermostat record is the parent of this page's element.
    const uint32_t dwStat = pDoc->GetParentID(dwID);
    Elements::SPovYilData* pStat = pDoc->GetPovYilData(dwStat);
    const Elements::SPovYilNetworkData* pPage = pDoc->GetPovYilNetworkData(dwID);
    // The new address and port are taken from the document's network record for this page.
    if (pStat && pPage && pPage->pNetwork) {
        const SPovYilNetworkSettings& net = *pPage->pNetwork;
        // With DHCP the thermostat's next address is the server's choice: the
        // typed static one is not where it will be.
        if (!net.bDhcp)
            if (const auto addr = rules::ParseAddress(net.strIpAddress))
                pStat->addr.sin_addr.s_addr = *addr;
        // The API port becomes the port of the thermostat's stored address.
        pStat->addr.sin_port = net.wApiPort;
    }
    pDoc->SetModifiedFlag();
    // The connection is destroyed and rebuilt only when working online, so that the new address
    // and port take effect; offline only the record changes.
    if (pStat && !g_bWorkOffline) {
        CElementFactory::DestroyConnection(dwStat);
        CElementFactory::BuildPovYilConnection(*pStat);
    }
    // Every view is refreshed, so pages showing the address see the new one.
    FrameHost().RefreshAll();
}
