// The tree's edits of one element through a dialog: rename, an IP
// thermostat's connection, and the custom web pages.
#include "shell/CLeftView.h"

#include <memory>

#include <arpa/inet.h>

#include "comm/PovYilCommand.h"
#include "dialogs/CCustomUrlDlg.h"
#include "dialogs/CNewPovYilDlg.h"
#include "dialogs/CRenameDlg.h"
#include "ipstat/CPovYilAgent.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/PovYilValue.h"
#include "model/SCustomUrlData.h"
#include "model/SDataHeader.h"
#include "model/SPovYilData.h"
#include "platform/CJovSettings.h"
#include "platform/DialogIds.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/OpenUrl.h"
#include "platform/TraceLog.h"
#include "res/StringIds.h"
#include "shell/CMainFrame.h"
#include "shell/CMonitorBarPovYil.h"
#include "views/CRightView.h"

namespace {

// The word the rename dialog calls an element by; empty for kinds it has none for.
QString KindWord(uint32_t dwType)
{
    // Kinds the switch does not name, a location among them, get "item" when their type shares a
    // bit with the IP-thermostat pages or the custom-URL type, and an empty word otherwise.
    switch (dwType) {
    case ET_CONTROLLER_KAZ: return QStringLiteral("Controller");
    case ET_CONTROLLER_RELAY:
    case ET_WEB_RELAY: return QStringLiteral("Relay");
    case ET_THERMOSTAT:
    case ET_POVYIL: return QStringLiteral("thermostat");
    case ET_SCHEDULE: return QStringLiteral("Schedule");
    default: return (dwType & (ET_POVYIL_PAGES | ET_CUSTOM_URL)) ? QStringLiteral("item") : QString();
    }
}

} // namespace

// Renames an element after the dialog and refreshes every view. For an IP thermostat it also sends
// the new name through the thermostat bar's agent, addressed to the thermostat's
// basic-configuration child.
void CLeftView::MenuRename(uint32_t dwID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SDataHeader* pElement = pDoc ? pDoc->GetElement(dwID) : nullptr;
    if (!pElement) {
        TraceLog(4, u"CLeftView::MenuRename()  unable to get header for dwID %#x", dwID);
        return;
    }
    const uint32_t dwType = pDoc->GetElementType(dwID);
    CRenameDlg dlg(this);
    dlg.m_strName = pElement->strName;
    dlg.m_strKind = KindWord(dwType);
    if (dwType == ET_POVYIL)
        dlg.m_nMaxLength = 15;
    if (dlg.DoModal() != plat::IDOK)
        return;
    // The dialog ran its own event loop: the element may be gone by now.
    pElement = pDoc->GetElement(dwID);
    if (!pElement)
        return;
    QString strName = dlg.m_strNewName;
    // Every comma and blank is dropped, not only those at the ends: "Hall, Upstairs" becomes
    // "HallUpstairs".
    strName.remove(u',').remove(u' ');
    // Commas and blanks alone would leave an element without a name.
    if (strName.isEmpty()) {
        plat::MessageBox(this, QStringLiteral("Name cannot be blank"), QStringLiteral("Bad Name"),
                         plat::MB_ICONEXCLAMATION);
        return;
    }
    pElement->strName = strName;
    // The tree and the tables show the new name before anything is sent to the thermostat.
    m_pFrame->RefreshAll();
    if (dwType == ET_POVYIL) {
        auto pName = std::make_unique<SPovYilText>();
        pName->strText = strName;
        // A name that could not be sent is freed with its record.
        m_pFrame->GetPovYilBar()->GetAgent().Write<CMD_WMTN>(pDoc->GetChild(dwID, ET_POVYIL_CONFIG_BASIC), pName);
    }
    // The project is marked changed only once a valid name has been stored; the cancel and
    // blank-name paths leave the flag alone.
    pDoc->SetModifiedFlag();
}

// Asks for confirmation, then hands the element to the factory's removal routine for its kind.
void CLeftView::MenuRemove(uint32_t dwID, uint32_t dwParentID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SDataHeader* pElement = pDoc ? pDoc->GetElement(dwID) : nullptr;
    if (!pElement) {
        TraceLog(4, u"CLeftView::MenuRemove()  unable to get header for dwID %#x", dwID);
        return;
    }
    const QString strText = plat::Format(u"Are you sure you want to remove \"%s\" ?", pElement->strName);
    if (plat::MessageBox(this, strText, QStringLiteral("Confirmation Required"), plat::MB_YESNO | plat::MB_ICONQUESTION)
        != plat::IDYES)
        return;
    // The box ran its own event loop: the element may be gone by now.
    if (!pDoc->ElementExists(dwID))
        return;
    // Kinds not listed here, such as the IP-thermostat pages, are left in place. Both schedule
    // kinds need the parent id, which the menu takes from the tree item's parent.
    switch (pDoc->GetElementType(dwID)) {
    case ET_CONTROLLER_KAZ: CElementFactory::RemoveControllerKaz(dwID); break;
    case ET_CONTROLLER_RELAY: CElementFactory::RemoveControllerRelay(dwID); break;
    case ET_THERMOSTAT: CElementFactory::RemoveThermostat(dwID); break;
    case ET_SCHEDULE:
    case ET_SCHEDULE_WEB_RELAY: CElementFactory::RemoveSchedule(dwID, dwParentID); break;
    case ET_CONTROLLER_DAX: CElementFactory::RemoveControllerDax(dwID); break;
    case ET_WEB_RELAY: CElementFactory::RemoveWebRelay(dwID); break;
    case ET_LOCATION: CElementFactory::RemoveLocation(dwID); break;
    case ET_POVYIL: CElementFactory::RemovePovYil(dwID); break;
    case ET_CUSTOM_URL: CElementFactory::RemoveElement(dwID); break;
    default: break;
    }
}

// Creates a custom web page under a location from the dialog's fields; a cancelled dialog creates
// nothing and takes no new id.
void CLeftView::AddCustomUrl(uint32_t dwLocationID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return;
    CCustomUrlDlg dlg(this);
    if (dlg.DoModal() != plat::IDOK)
        return;
    auto pUrl = std::make_unique<Elements::SCustomUrlData>(pDoc->NewElementID());
    // The id is kept here because pUrl is moved into the factory below and cannot be read after
    // that.
    const uint32_t dwID = pUrl->dwID;
    pUrl->strName = dlg.m_strName;
    pUrl->strUrl = dlg.m_strUrl;
    pUrl->strImagePath = dlg.m_strIcon;
    pUrl->dwParentID = dwLocationID;
    // An icon the dialog marked as imported is registered before the element is added.
    if (dlg.m_bImported)
        AddCustomImage(dlg.m_strIcon);
    // If the factory refuses the page, the location is not expanded, nothing is selected and the
    // project stays unmodified.
    if (!CElementFactory::AddCustomUrl(std::move(pUrl)))
        return;
    // The location is expanded first so the new item is visible when it is selected.
    ExpandItemByID(dwLocationID);
    SelectItemByID(dwID);
    pDoc->SetModifiedFlag();
    viewport()->update();
}

void CLeftView::ChangeCustomUrl(uint32_t dwID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SCustomUrlData* pUrl = pDoc ? pDoc->GetCustomUrlData(dwID) : nullptr;
    if (!pUrl)
        return;
    // The dialog starts from the page's current name, address and icon.
    CCustomUrlDlg dlg(this);
    dlg.m_strName = pUrl->strName;
    dlg.m_strUrl = pUrl->strUrl;
    dlg.m_strIcon = pUrl->strImagePath;
    if (dlg.DoModal() != plat::IDOK)
        return;
    // The page is looked up again after the modal loop instead of reusing pUrl, which may point at
    // a removed page by then.
    Elements::SCustomUrlData* pAfter = pDoc->GetCustomUrlData(dwID);
    if (!pAfter)
        return;
    pAfter->strName = dlg.m_strName;
    pAfter->strUrl = dlg.m_strUrl;
    pAfter->strImagePath = dlg.m_strIcon;
    if (dlg.m_bImported)
        AddCustomImage(dlg.m_strIcon);
    // The right view is redrawn in full, because it may be showing the page just edited.
    if (CRightView* pView = m_pFrame->GetActiveRightView())
        pView->UpdateView(true);
    pDoc->SetModifiedFlag();
    viewport()->update();
}

void CLeftView::EditConnection(uint32_t dwID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilData* pStat = pDoc ? pDoc->GetPovYilData(dwID) : nullptr;
    if (!pStat) {
        TraceLog(4, u"CLeftView::EditConnection()  unable to find element at dwID = %#x", dwID);
        return;
    }
    CNewPovYilDlg dlg(this);
    // Edit mode is set and only the address, user and password are loaded; the name is left to
    // Rename.
    dlg.m_bEditMode = 1;
    dlg.m_povyil.addr = pStat->addr;
    dlg.m_povyil.strUser = pStat->strUser;
    dlg.m_povyil.strPassword = pStat->strPassword;
    if (dlg.DoModal() != plat::IDOK)
        return;
    // The dialog ran its own event loop: the thermostat may be gone by now.
    Elements::SPovYilData* pAfter = pDoc->GetPovYilData(dwID);
    if (!pAfter)
        return;
    // The connection fields only: editing never renames.
    pAfter->addr.sin_addr = dlg.m_povyil.addr.sin_addr;
    pAfter->addr.sin_port = dlg.m_povyil.addr.sin_port;
    pAfter->strUser = dlg.m_povyil.strUser;
    pAfter->strPassword = dlg.m_povyil.strPassword;
    pDoc->SetModifiedFlag();
    // Offline, only the stored fields change. The new address is used when the project goes online
    // and SetWorkOffline builds its connections.
    if (!g_bWorkOffline) {
        // The old connection is torn down first, and the new one is built only at the end, after
        // every pending set has been emptied.
        CElementFactory::DestroyConnection(dwID);
        // The new line starts unconnected and logged out: nothing may be sent
        // on it before its login, and the requests of the old line will not
        // be answered.
        pAfter->Reset();
        pAfter->nConnectionStatus = int32_t(IDS_CONN_UNKNOWN);
        pAfter->setPending.clear();
        std::vector<uint32_t> pages;
        // An all-ones type filter collects the thermostat's children of every kind, so each page
        // loses its pending requests too.
        pDoc->GetChildren(dwID, 0xFFFFFFFF, pages);
        for (uint32_t dwPage : pages)
            pDoc->GetElement(dwPage)->setPending.clear();
        CElementFactory::BuildPovYilConnection(*pAfter);
    }
    // The refresh runs online and offline alike, so the tree and the bars show the new address at
    // once.
    m_pFrame->RefreshAll();
}

void CLeftView::OpenWebInterface(uint32_t dwID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilData* pStat = pDoc ? pDoc->GetPovYilData(dwID) : nullptr;
    // A thermostat without an HTTP port has no web interface to open.
    if (!pStat || pStat->wHttpPort == 0)
        return;
    in_addr addr{pStat->addr.sin_addr.s_addr};
    plat::OpenUrl(QStringLiteral("http://%1:%2").arg(QString::fromLatin1(inet_ntoa(addr))).arg(pStat->wHttpPort));
}

void CLeftView::ImportThermostats(uint32_t dwLocationID, bool bRefresh)
{
    // Importing is allowed online; only refreshing addresses needs the project offline, and
    // otherwise it stops with a message.
    if (bRefresh && !g_bWorkOffline) {
        plat::AfxMessageBox(QStringLiteral("Please save project and then go 'offline' to refresh thermostat addresses."));
        return;
    }
    m_pFrame->OpenImportDialog(dwLocationID, bRefresh);
    // The location's children are sorted once the import dialog returns, whether or not anything
    // was imported.
    SortChildren(dwLocationID);
}
