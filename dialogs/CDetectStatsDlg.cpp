/*
 * Probes a controller's thermostat bus one address at a time. OnInitDialog reads the controller,
 * its highest address and its existing thermostats. OnStart checks that the controller is
 * connected, disables Start, takes the busy flag and calls ProbeFrom(1). ProbeFrom skips used
 * addresses and sends one CMD_RSN request, and its reply in OnCmd_RSN may add a thermostat before
 * it calls ProbeFrom at the next address. The chain ends past m_nMaxAddress, or when a reply comes
 * back empty or after the dialog has closed.
 */
#include "dialogs/CDetectStatsDlg.h"

#include <QProgressBar>

#include "comm/CProxy.h"
#include "comm/KazRecords.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/SControllerData.h"
#include "model/SThermostatData.h"
#include "platform/CJovSettings.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/MessageMap.h"
#include "platform/TraceLog.h"
#include "res/Bitmaps.h"
#include "res/StringIds.h"
#include "uicore/StatTabRules.h"

CDetectStatsDlg::CDetectStatsDlg(QWidget* pParent)
    : CDeviceDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Detect Thermostats"));
    // The bracketed status text is only a placeholder until OnInitDialog replaces it.
    BuildForm(Column{
        Row{Picture(IDC_ICON, IDB_PROBE_STATS), Label(IDC_STATUS, QStringLiteral("[Probing at address x]")).Wrap().MinWidth(360)},
        ProgressBar(IDC_PROGRESS),
        Row{Stretch(), Button(IDC_START, QStringLiteral("Start")).Default(), Button(plat::IDCANCEL, QStringLiteral("Cancel"))},
    });
    Controls().OnClicked(IDC_START, [this] { OnStart(); });
}

PLAT_MESSAGE_MAP(CDetectStatsDlg, CDeviceDialog,
    plat::On(CMD_RSN, &CDetectStatsDlg::OnCmd_RSN))

bool CDetectStatsDlg::OnInitDialog()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // With no controller id or no document the dialog opens as it is built, and Start stays
    // enabled.
    if (m_dwControllerID == 0 || !pDoc)
        return true;
    if (g_bWorkOffline) {
        plat::MessageBox(this, QStringLiteral("Cannot probe for thermostats when working offline."),
                         QStringLiteral("Unavailable"), plat::MB_ICONEXCLAMATION);
        SetFinished();
        return true;
    }
    const Elements::SControllerKazData* pKaz = pDoc->GetControllerKazData(m_dwControllerID);
    if (!pKaz) {
        TraceLog(4, u"CDetectStatsDlg::OnInitDialog()  unable to get element at dwID = %#x", m_dwControllerID);
        SetFinished();
        return true;
    }
    m_strControllerName = pKaz->strName;
    m_nMaxAddress = StatAddressMax(pKaz->nModel);
    m_existing.clear();
    pDoc->GetControllerThermostats(m_dwControllerID, m_existing);
    const int nExisting = static_cast<int>(m_existing.size());
    // This counts existing thermostats, not distinct addresses: with 16 addresses and 3
    // thermostats the status reads "Ready to probe 13 thermostat addresses".
    if (nExisting < m_nMaxAddress) {
        SetDlgItemText(IDC_STATUS, plat::Format(u"Ready to probe %d thermostat addresses on \"%s\"",
                                                m_nMaxAddress - nExisting, m_strControllerName));
    } else {
        SetDlgItemText(IDC_STATUS, QStringLiteral("There are no free thermostat addresses on this controller to probe."));
        SetFinished();
    }
    GetProgress(IDC_PROGRESS)->setRange(0, m_nMaxAddress);
    return true;
}

void CDetectStatsDlg::OnStart()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc || !pDoc->IsRootEstablished(m_dwControllerID)) {
        plat::MessageBox(this, QStringLiteral("Cannot probe controller unless communication has been previously established."),
                         QStringLiteral("Controller Not Ready"));
        return;
    }
    // Disabling Start keeps a second press from starting a second probe chain alongside the first.
    MoveFocusOff(IDC_START);
    EnableDlgItem(IDC_START, false);
    // Held until the dialog closes, because CDeviceDialog gives it back in done and in its
    // destructor.
    TakeBusyFlag();
    ProbeFrom(1);
}

bool CDetectStatsDlg::AlreadyExists(int nAddress) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // m_existing is not updated as thermostats are added, which is harmless because the probe only
    // moves to higher addresses.
    for (uint32_t dwID : m_existing) {
        const Elements::SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(dwID) : nullptr;
        if (!pStat) {
            TraceLog(3, u"CDetectStatsDlg::AlreadyExists()  could not get thermostat data for dwID = %#x", dwID);
            continue;
        }
        if (pStat->nAddress == nAddress)
            return true;
    }
    return false;
}

void CDetectStatsDlg::ProbeFrom(int nAddress)
{
    for (int i = nAddress; i <= m_nMaxAddress; ++i) {
        // The bar moves for skipped addresses too, so it shows the address reached, not the number
        // of probes made.
        GetProgress(IDC_PROGRESS)->setValue(i);
        if (!AlreadyExists(i)) {
            // Only one request is sent at a time; the reply handler resumes the loop.
            ProbeAddress(i);
            return;
        }
    }
    // Reached at once when nAddress is already past the last address, e.g. after the reply for the
    // highest one.
    SetDlgItemText(IDC_STATUS, plat::Format(u"Finishing probing \"%s\".  Added %d new thermostats.", m_strControllerName,
                                            m_nAdded));
    SetFinished();
}

void CDetectStatsDlg::ProbeAddress(int nAddress)
{
    TraceLog(2, u"CDetectStatsDlg::ProbeAddress()  probing at stat address %d", nAddress);
    SetDlgItemText(IDC_STATUS, plat::Format(u"Currently probing at thermostat address %d on \"%s\" ...", nAddress,
                                            m_strControllerName));
    // Ownership of the request data passes to the proxy; the reply hands it back as the request's
    // pData, which OnCmd_RSN reads for the address.
    auto pIdent = std::make_unique<SKazStatIdent>();
    pIdent->nStat = nAddress;
    // A probe that cannot be queued ends the probing; Cancel is left.
    CProxy::Get().SendCommand(CMD_RSN, m_dwControllerID, GetSafeHwnd(), std::move(pIdent));
}

void CDetectStatsDlg::SetFinished()
{
    // Focus is moved before the button is disabled and hidden so it does not stay on an invisible
    // control.
    MoveFocusOff(IDC_START);
    EnableDlgItem(IDC_START, false);
    GetDlgItem(IDC_START)->hide();
    SetDlgItemText(plat::IDCANCEL, QStringLiteral("Close"));
}

plat::LRESULT CDetectStatsDlg::OnCmd_RSN(plat::WPARAM wParam)
{
    // Null once the dialog has closed; the handler then returns without probing further, which
    // ends the chain.
    const std::unique_ptr<SCommandRequest> pRequest = TakeReply(wParam);
    const auto* pIdent = pRequest ? dynamic_cast<const SKazStatIdent*>(pRequest->pData.get()) : nullptr;
    // A reply without thermostat data also ends the chain, since no next address is known.
    if (!pIdent)
        return 0;
    // Offline and not-connected results are only logged; the probe still moves on to the next
    // address.
    if (pRequest->nResult == CMD_RESULT_OFFLINE)
        TraceLog(3, u"CDetectStatsDlg::OnCmd_RSN()  working offline");
    else if (pRequest->nResult == CMD_RESULT_NOT_CONNECTED)
        TraceLog(3, u"CDetectStatsDlg::OnCmd_RSN()  not connected");

    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (pRequest->nResult == CMD_RESULT_DONE && pIdent->bFound == 1 && pDoc) {
        QString strModel;
        // The first known model name found inside the reported string wins, so the list's order
        // decides between names that contain one another.
        for (const QString& strKnown : StatModelNames())
            if (pIdent->strModel.contains(strKnown)) {
                strModel = strKnown;
                break;
            }
        if (strModel.isEmpty()) {
            TraceLog(3, u"CDetectStatsDlg::OnCmd_RSN()  unable to match thermostat model \"%s\"", pIdent->strModel);
        } else {
            Elements::SThermostatData stat(pDoc->NewElementID());
            // The name uses the model text as reported, with a two-digit address, e.g. address 7
            // gives "... Thermostat 07".
            stat.strName = plat::Format(u"%s Thermostat %02d", pIdent->strModel, pIdent->nStat);
            stat.strModel = strModel;
            stat.dwParentID = m_dwControllerID;
            stat.nAddress = pIdent->nStat;
            // The document's setpoint limits are converted to internal temperatures before being
            // stored on the thermostat.
            stat.fCoolMin = pDoc->GetInternalTemperature(pDoc->GetCoolSetpointMin());
            stat.fCoolMax = pDoc->GetInternalTemperature(pDoc->GetCoolSetpointMax());
            stat.fHeatMin = pDoc->GetInternalTemperature(pDoc->GetHeatSetpointMin());
            stat.fHeatMax = pDoc->GetInternalTemperature(pDoc->GetHeatSetpointMax());
            if (CElementFactory::AddThermostat(stat)) {
                ++m_nAdded;
                TraceLog(2, u"CDetectStatsDlg::OnCmd_RSN()  adding new %s Thermostat element for dwID = %#x  nStatAddress = %d",
                         strModel, stat.dwID, stat.nAddress);
            } else {
                TraceLog(4, u"CDetectStatsDlg::OnCmd_RSN()  unable to add new Thermostat element for dwID = %#x", stat.dwID);
            }
        }
    }
    // Continues from the address the reply carries, whether or not a thermostat was added.
    ProbeFrom(pIdent->nStat + 1);
    return 0;
}
