/*
 * Shows and writes the names of the six remote sensors, one table row per sensor, each row a
 * framed band holding a model label, a name edit and a description. StartRefresh asks the agent to
 * read the names. OnCommandComplete shows them once the read completes, skipping any lines that
 * were not read, and lists those missing lines. OnUpdate checks every name, gathers all six into
 * one record and sends it in a single write tracked by m_writes. Rows and the lines they read and
 * write correspond by their order in kSensors.
 */
#include "ippages/plans/CRightViewPOVYILRemote.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>

#include "comm/PovYilCommand.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/SPovYilRemoteData.h"
#include "platform/CJovSettings.h"
#include "platform/UiLayout.h"
#include "uicore/PageHelp.h"

using namespace plat::ui;
using V = CRightViewPOVYILRemote;

namespace {

struct SSensorRow
{
    const char16_t* pszModel;
    int idName;
    int idRow;
    const char16_t* pszDescription;
    // Selects the field of the names record that this row shows and writes.
    QString SPovYilRemoteNames::*pName;
};
// The order here fixes which line each row reads and matches the "Sensor 1" to "Sensor 6" labels
// used for unread lines.
const SSensorRow kSensors[] = {
    {.pszModel = u"ULM-TEMP", .idName = V::IDC_INDOOR, .idRow = V::IDC_INDOOR_ROW,
     .pszDescription = u"Remote Indoor Temp (avg)", .pName = &SPovYilRemoteNames::strIndoor},
    {.pszModel = u"ULM-OUTDOOR", .idName = V::IDC_OUTDOOR, .idRow = V::IDC_OUTDOOR_ROW,
     .pszDescription = u"Local Outdoor Temp", .pName = &SPovYilRemoteNames::strOutdoor},
    {.pszModel = u"ULM-HUM", .idName = V::IDC_HUMIDITY, .idRow = V::IDC_HUMIDITY_ROW,
     .pszDescription = u"Indoor Humidity (5% to 95% RH)", .pName = &SPovYilRemoteNames::strHumidity},
    {.pszModel = u"ULM-TEMP", .idName = V::IDC_AUX1, .idRow = V::IDC_AUX1_ROW,
     .pszDescription = u"Aux 1 Air Temp (-40F to +200F)", .pName = &SPovYilRemoteNames::strAux1},
    {.pszModel = u"ULM-TEMP", .idName = V::IDC_AUX2, .idRow = V::IDC_AUX2_ROW,
     .pszDescription = u"Aux 2 Air Temp (-40F to +200F)", .pName = &SPovYilRemoteNames::strAux2},
    {.pszModel = u"ULM-TEMP", .idName = V::IDC_AUX3, .idRow = V::IDC_AUX3_ROW,
     .pszDescription = u"Aux 3 Air Temp (-40F to +200F)", .pName = &SPovYilRemoteNames::strAux3},
};

} // namespace

CRightViewPOVYILRemote::CRightViewPOVYILRemote(QWidget* pParent) : CRightViewPOVYIL(IDD, pParent)
{
    std::vector<Node> rows{Row{Label(QStringLiteral("Sensor")).Width(110), Label(QStringLiteral("Name")).Width(140),
                               Label(QStringLiteral("Description")), Stretch()}};
    for (const SSensorRow& s : kSensors)
        rows.push_back(plat::ui::Box(s.idRow, QString(),
                           Row{Label(QString::fromUtf16(s.pszModel)).Width(100),
                               Edit(s.idName).Limit(NAME_LENGTH).Chars(NAME_LENGTH + 2), Spacing(24),
                               Label(QString::fromUtf16(s.pszDescription)), Stretch()}));
    rows.push_back(Row{Spacing(110), Label(QStringLiteral("10 characters max")), Stretch()});
    rows.push_back(Row{Button(IDC_UPDATE, QStringLiteral("Update")), Stretch()});
    BuildPage(Column{Label(IDC_CAPTION, QStringLiteral("Remote Sensor Names")), Column(rows)});

    // Copies the caption's own font so that only its weight changes.
    QFont font = GetDlgItem(IDC_CAPTION)->font();
    font.setBold(true);
    GetDlgItem(IDC_CAPTION)->setFont(font);
    SetLabelColors(IDC_CAPTION, PovYilPalette::Title, QColor());
    for (const SSensorRow& s : kSensors) {
        SetBandColor(s.idRow, PovYilPalette::White);
        SetBandFrame(s.idRow, PovYilPalette::Frame, 2);
        // The sensor's model and description in the title colour.
        for (QLabel* pLabel : GetDlgItem(s.idRow)->findChildren<QLabel*>()) {
            QPalette pal = pLabel->palette();
            pal.setColor(QPalette::WindowText, PovYilPalette::Title);
            pLabel->setPalette(pal);
        }
    }
    Controls().OnClicked(IDC_UPDATE, [this] { OnUpdate(); });
    // The Update button is tied to write access.
    EnableOnWriteAccess(IDC_UPDATE);
}

const SHelpPage* CRightViewPOVYILRemote::GetHelpPage() const
{
    return &kHelpRemote;
}

void CRightViewPOVYILRemote::UpdateView(bool bFull)
{
    CRightViewPOVYIL::UpdateView(bFull);
    // Offline, the base update runs but no names are copied from the document.
    if (!g_bWorkOffline)
        ShowNames();
}

void CRightViewPOVYILRemote::StartRefresh()
{
    // A read is asked for only when an agent exists and the user is logged in.
    if (CPovYilAgent* pAgent = GetAgent(); pAgent && IsLoggedIn())
        pAgent->Read<CMD_RRIN>(dwID);
}

void CRightViewPOVYILRemote::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    // Results for other elements, or arriving while dwID is 0, skip this block but still reach the
    // base call below.
    if (pResult && dwElementID == dwID && dwID != 0) {
        // Every result for this element is passed on, whatever its command, before the read is
        // handled.
        m_writes.Answered(*pResult);
        if (pResult->nCmd == CMD_RRIN) {
            // Names are shown when the read succeeded or came back partly read, in which case the
            // unread lines are skipped.
            if (pResult->nResult == 1 || pResult->nUnreadLines)
                ShowNames(pResult->nUnreadLines);
            ShowUnreadParts(*pResult, {u"Sensor 1 name", u"Sensor 2 name", u"Sensor 3 name", u"Sensor 4 name",
                                       u"Sensor 5 name", u"Sensor 6 name"});
        }
    }
    CRightViewPOVYIL::OnCommandComplete(dwElementID, pResult);
}

void CRightViewPOVYILRemote::ShowNames(uint32_t nSkip)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilRemoteData* pRemote = pDoc ? pDoc->GetPovYilRemoteData(dwID) : nullptr;
    // With no record or no names read yet, the fields keep their text.
    if (!pRemote || !pRemote->pNames)
        return;
    // The rows are in the order of the lines that read them.
    int nLine = 0;
    for (const SSensorRow& s : kSensors)
        if (ShowsLine(*pRemote->pNames, nSkip, nLine++))
            SetDlgItemText(s.idName, pRemote->pNames.get()->*s.pName);
}

void CRightViewPOVYILRemote::OnUpdate()
{
    CPovYilAgent* pAgent = GetAgent();
    if (!pAgent)
        return;
    // Each name goes on a line of its own: only control characters are refused.
    for (const SSensorRow& s : kSensors)
        if (!AcceptDeviceText(s.idName, false))
            return;
    auto pNames = std::make_unique<SPovYilRemoteNames>();
    for (const SSensorRow& s : kSensors)
        pNames.get()->*s.pName = GetDlgItemText(s.idName);
    // The write is recorded with the form root and a failure message, which the panel reports when
    // the answer comes back.
    m_writes.Sent(pAgent->Write<CMD_WRIN>(dwID, pNames), GetFormRoot(), {},
                  QStringLiteral("Unable to write remote sensor names."));
}
