/*
 * Shows one wired thermostat: a picture, a Current Status group of read-only fields and LEDs, a
 * tab control holding update, attributes, graphing and alarms pages, and a graph dialog created
 * hidden. UpdateView looks the thermostat up by dwID and skips it when its parent is a DAX
 * controller. Otherwise it copies status texts into the fields, then either refreshes the pages
 * fully or only the attribute page's sensors, and finally recolours the fields that drive the
 * equipment. ClearView, SetAllowChanges, IsViewDirty and UpdateStructures fan out to all four
 * pages. The graph dialog is owned here and driven by the pages through ShowGraph, SetGraphRange
 * and SetGraphLegend.
 */
#include "views/CRightViewStat.h"

#include <QFontMetrics>
#include <QLineEdit>

#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SThermostatData.h"
#include "model/Utilities.h"
#include "platform/CTabCtrlSSL.h"
#include "platform/DlgItem.h"
#include "platform/Message.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "res/Bitmaps.h"
#include "uicore/CFrameHost.h"
#include "uicore/CStatArt.h"
#include "uicore/WindowMessages.h"
#include "views/CLinePlot.h"
#include "views/CRightViewStatGraphDlg.h"
#include "views/CStaticLED.h"
#include "views/StatStatusText.h"

using Elements::SThermostatData;

namespace {

// Arial bold at the given point size, used for the indoor and outdoor labels.
QFont ArialBold(int nPointSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(nPointSize);
    font.setBold(true);
    return font;
}

// Ties a field's control id to the status field whose colour decides its fill.
struct SColouredField
{
    int nID;
    EStatField field;
};
// The seven fields ApplyColours recolours; fan, day/night, indoor, outdoor and the override state
// and minutes are never tinted.
constexpr SColouredField kColouredFields[] = {
    {.nID = CRightViewStat::IDC_MODE, .field = EStatField::Mode},
    {.nID = CRightViewStat::IDC_EQUIP_STATUS, .field = EStatField::EquipStatus},
    {.nID = CRightViewStat::IDC_COOL_DAY, .field = EStatField::CoolDay},
    {.nID = CRightViewStat::IDC_HEAT_DAY, .field = EStatField::HeatDay},
    {.nID = CRightViewStat::IDC_COOL_NIGHT, .field = EStatField::CoolNight},
    {.nID = CRightViewStat::IDC_HEAT_NIGHT, .field = EStatField::HeatNight},
    {.nID = CRightViewStat::IDC_OVERRIDE_SETPOINT, .field = EStatField::OverrideSetpoint},
};

} // namespace

// The four pages are members built with this view and its form, so they exist before BuildForm
// lays out the tab control.
CRightViewStat::CRightViewStat(QWidget* pParent)
    : CRightView(IDD, pParent)
    , m_pPicture(new CStatArt(IDC_INDOOR))
    , m_pLed1(new CStaticLED)
    , m_pLed2(new CStaticLED)
    , m_pTabs(new plat::CTabCtrlSSL)
    , m_tabUpdate(this, GetForm())
    , m_tabAttributes(this, GetForm())
    , m_tabGraphing(this, GetForm())
    , m_tabAlarms(this, GetForm())
{
    using namespace plat::ui;
    // field makes centred ten-character read-only edits for status text; value makes
    // five-character ones for readings and setpoints.
    const auto field = [](int nID) { return Edit(nID).ReadOnly().Align(Qt::AlignCenter).Chars(10); };
    const auto value = [](int nID) { return Edit(nID).ReadOnly().Chars(5); };
    // Ids are assigned before layout so these widgets can be addressed by id like the form's own
    // controls.
    plat::SetDlgCtrlID(m_pPicture, IDC_PICTURE);
    plat::SetDlgCtrlID(m_pLed1, IDC_LED1);
    plat::SetDlgCtrlID(m_pLed2, IDC_LED2);
    plat::SetDlgCtrlID(m_pTabs, IDC_TABS);
    m_pPicture->setFixedSize(120, 160);
    m_pLed1->setFixedSize(16, 16);
    m_pLed2->setFixedSize(16, 16);
    BuildForm(Column{
        Row{
            Place(m_pPicture),
            plat::ui::Box(IDC_GROUP, QStringLiteral("Current Status"),
                Row{
                    Column{
                        Grid{{Label(QStringLiteral("Mode")), field(IDC_MODE)},
                             {Label(QStringLiteral("Fan")), field(IDC_FAN)},
                             {Label(QStringLiteral("Day/Night (Occ/Unocc)")), field(IDC_DAY_NIGHT)},
                             {Label(QStringLiteral("Equip. Status")), field(IDC_EQUIP_STATUS)}},
                        Grid{{Label(IDC_INDOOR_LABEL, QStringLiteral("[Room]")),
                              Edit(IDC_INDOOR).ReadOnly().Number().Align(Qt::AlignCenter).Chars(4)},
                             {Label(IDC_OUTDOOR_LABEL, QStringLiteral("[Outdoor]")), value(IDC_OUTDOOR)}},
                        Stretch(),
                    },
                    Column{
                        plat::ui::Box(QStringLiteral("Setpoints"),
                            Grid{{Empty(), Label(QStringLiteral("Cool")), Label(QStringLiteral("Heat"))},
                                 {Label(QStringLiteral("Day (Occupied)")), value(IDC_COOL_DAY), value(IDC_HEAT_DAY)},
                                 {Label(QStringLiteral("Night (Unoccupied)")), value(IDC_COOL_NIGHT),
                                  value(IDC_HEAT_NIGHT)}}),
                        plat::ui::Box(QStringLiteral("Override"),
                            Grid{{Label(QStringLiteral("Override:")), Label(IDC_OVERRIDE_STATE, QStringLiteral("Inactive")).Span(2)},
                                 {Label(QStringLiteral("Min. Left")), value(IDC_OVERRIDE_MINUTES)},
                                 {Label(QStringLiteral("Setpoint")), value(IDC_OVERRIDE_SETPOINT)}}),
                        Row{Label(QStringLiteral("Last Update:")), Label(IDC_LAST_UPDATE, QStringLiteral("Never")),
                            Stretch()},
                        Stretch(),
                    },
                    Column{
                        plat::ui::Box(QStringLiteral("LEDs"),
                            Grid{{Place(m_pLed1), Label(IDC_LED1_LABEL, QStringLiteral("[Filter]"))},
                                 {Place(m_pLed2), Label(IDC_LED2_LABEL, QStringLiteral("[Fault]"))}}),
                        Stretch(),
                    },
                }),
            Stretch(),
        },
        Place(m_pTabs).Factor(1),
    });

    // The initial update: pictures, pages and the graph dialog, made once.
    m_pPicture->SetBitmap(IDB_STAT_ART);
    m_pPicture->SetDrawFlags(CTransparentStatic::DRAW_STRETCH | CTransparentStatic::DRAW_TRANSPARENT);
    // Pages are added in this order, each with its dialog id, and then each is initialised.
    m_pTabs->AddSSLPage(QStringLiteral("Thermostat Update"), CRightViewStatTabUpdate::IDD, &m_tabUpdate);
    m_pTabs->AddSSLPage(QStringLiteral("Attributes"), CRightViewStatTabAttributes::IDD, &m_tabAttributes);
    m_pTabs->AddSSLPage(QStringLiteral("Graphing"), CRightViewStatTabGraphing::IDD, &m_tabGraphing);
    m_pTabs->AddSSLPage(QStringLiteral("Alarms"), CRightViewStatTabAlarms::IDD, &m_tabAlarms);
    m_tabUpdate.InitializeControls();
    m_tabAttributes.InitializeControls();
    m_tabGraphing.InitializeControls();
    m_tabAlarms.InitializeControls();
    GetDlgItem(IDC_INDOOR_LABEL)->setFont(ArialBold(12));
    GetDlgItem(IDC_OUTDOOR_LABEL)->setFont(ArialBold(9));
    QFont indoor(QStringLiteral("Arial"));
    indoor.setPixelSize(32);
    indoor.setBold(true);
    GetDlgItem(IDC_INDOOR)->setFont(indoor);
    // The indoor edit is as wide as "-000" in the 32-pixel bold font plus 12 pixels, so a sign and
    // three digits fit.
    GetDlgItem(IDC_INDOOR)->setFixedWidth(QFontMetrics(indoor).horizontalAdvance(QStringLiteral("-000")) + 12);
    // Owned by the view's window: it stays in front of the main window and
    // has no taskbar entry of its own.
    m_pGraphDlg = std::make_unique<CRightViewStatGraphDlg>(this);
    // The dialog starts hidden; ShowGraph reveals it.
    m_pGraphDlg->hide();
}

CRightViewStat::~CRightViewStat()
{
    // The graph dialog is destroyed in the destructor body, before the member pages and widgets
    // are torn down.
    m_pGraphDlg.reset();
}

uint32_t CRightViewStat::GetTreeParentID(uint32_t dwElementID)
{
    // The frame's tree parent is used when non-zero; otherwise the document's parent, or 0 when
    // there is no document.
    if (const uint32_t dwParent = FrameHost().GetTreeParentID(dwElementID))
        return dwParent;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    return pDoc ? pDoc->GetParentID(dwElementID) : 0;
}

void CRightViewStat::RefreshStat(uint32_t dwID, bool bSensors)
{
    // Sends WMU_REFRESH_STAT to the thermostat table window with the id as wParam and 1 or 0 for
    // bSensors.
    plat::SendMessage(FrameHost().GetTableWindow(CFrameHost::Table::Thermostat), WMU_REFRESH_STAT, plat::WPARAM(dwID),
                      bSensors ? 1 : 0);
}

Elements::SThermostatData* CRightViewStat::GetStat() const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Null when there is no document or it holds no thermostat for dwID; callers must check.
    return pDoc ? pDoc->GetThermostatData(dwID) : nullptr;
}

bool CRightViewStat::IsUnderDax(const SThermostatData& stat) const
{
    return CJovDoc::GetDoc()->GetElementType(stat.dwParentID) == ET_CONTROLLER_DAX;
}

void CRightViewStat::ClearView()
{
    // IDC_GROUP is included so the group title is blanked with the fields; the last-update text
    // and LED labels are left as they were.
    for (int nID : {IDC_MODE, IDC_FAN, IDC_DAY_NIGHT, IDC_EQUIP_STATUS, IDC_INDOOR, IDC_OUTDOOR, IDC_COOL_DAY,
                    IDC_HEAT_DAY, IDC_COOL_NIGHT, IDC_HEAT_NIGHT, IDC_OVERRIDE_STATE, IDC_OVERRIDE_MINUTES,
                    IDC_OVERRIDE_SETPOINT, IDC_GROUP})
        SetDlgItemText(nID, QString());
    // With the fields blank, the fills are recomputed from the current lookup and revert to plain
    // when no thermostat is found.
    ApplyColours();
    update();
    m_tabAttributes.ClearView();
    m_tabUpdate.ClearView();
    m_tabGraphing.ClearView();
    m_tabAlarms.ClearView();
}

void CRightViewStat::SetAllowChanges(bool bAllow)
{
    m_tabAttributes.SetAllowChanges(bAllow);
    m_tabUpdate.SetAllowChanges(bAllow);
    m_tabGraphing.SetAllowChanges(bAllow);
    m_tabAlarms.SetAllowChanges(bAllow);
}

void CRightViewStat::UpdateView(bool bFull)
{
    // The base update runs first; the lookup and DAX check then decide whether anything here
    // changes.
    CRightView::UpdateView(bFull);
    SThermostatData* pStat = GetStat();
    if (!pStat) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewStat::UpdateView", dwID);
        return;
    }
    // A thermostat under a DAX controller leaves fields, pages and colours untouched.
    if (IsUnderDax(*pStat))
        return;
    SetDlgItemText(IDC_GROUP, pStat->strName);

    const SStatStatusTexts texts = StatStatusTexts(pStat->status);
    // Each control is paired with an optional text; an unset text leaves the field's previous
    // contents in place rather than blanking it.
    const std::pair<int, const std::optional<QString>*> fields[] = {
        {IDC_MODE, &texts.strMode},
        {IDC_FAN, &texts.strFan},
        {IDC_DAY_NIGHT, &texts.strDayNight},
        {IDC_EQUIP_STATUS, &texts.strEquipStatus},
        {IDC_OUTDOOR, &texts.strOutdoor},
        {IDC_COOL_DAY, &texts.strCoolDay},
        {IDC_HEAT_DAY, &texts.strHeatDay},
        {IDC_COOL_NIGHT, &texts.strCoolNight},
        {IDC_HEAT_NIGHT, &texts.strHeatNight},
        {IDC_LAST_UPDATE, &texts.strLastUpdate},
        {IDC_OVERRIDE_STATE, &texts.strOverrideState},
        {IDC_OVERRIDE_MINUTES, &texts.strOverrideMinutes},
        {IDC_OVERRIDE_SETPOINT, &texts.strOverrideSetpoint},
    };
    for (const auto& [nID, pText] : fields)
        if (*pText)
            SetDlgItemText(nID, **pText);
    // Compared as text, so that a first reading of 0 shows too.
    if (texts.nIndoor && GetDlgItemText(IDC_INDOOR) != QString::number(*texts.nIndoor)) {
        SetDlgItemText(IDC_INDOOR, QString::number(*texts.nIndoor));
        // The picture repaints only when the shown indoor value actually changes.
        m_pPicture->update();
    }
    SetDlgItemText(IDC_INDOOR_LABEL, pStat->strIndoorLabel);
    SetDlgItemText(IDC_OUTDOOR_LABEL, pStat->strOutdoorLabel);
    // Each LED and its label are shown or hidden by the thermostat's flag before the lamp states
    // are set.
    ShowLampRow(1, pStat->bLed1);
    ShowLampRow(2, pStat->bLed2);
    m_pLed1->SetState(texts.nLamp1);
    m_pLed2->SetState(texts.nLamp2);

    // A full update reloads three pages, rebinds the graph dialog to this thermostat's id and
    // name, and sets the LED captions; a poll only refreshes the attribute page's sensors. The
    // graphing page updates either way.
    if (bFull) {
        m_tabAttributes.UpdateView();
        m_tabUpdate.UpdateView();
        m_tabAlarms.UpdateView();
        m_pGraphDlg->SetElement(dwID, pStat->strName);
        SetDlgItemText(IDC_LED1_LABEL, pStat->strLed1Label);
        SetDlgItemText(IDC_LED2_LABEL, pStat->strLed2Label);
    } else {
        m_tabAttributes.RefreshSensors();
    }
    m_tabGraphing.UpdateView();
    // A hidden graph is re-plotted when it is shown, not on every poll.
    if (m_pGraphDlg->isVisible())
        m_pGraphDlg->Replot();
    // Colours are applied last, after all field texts are set.
    ApplyColours();
    update();
}

void CRightViewStat::ShowLampRow(int nLamp, bool bShow)
{
    // nLamp 1 selects the first LED and its label; any other value selects the second.
    GetDlgItem(nLamp == 1 ? IDC_LED1_LABEL : IDC_LED2_LABEL)->setVisible(bShow);
    GetLamp(nLamp).setVisible(bShow);
}

void CRightViewStat::ApplyColours()
{
    const SThermostatData* pStat = GetStat();
    for (const SColouredField& f : kColouredFields) {
        QWidget* pField = GetDlgItem(f.nID);
        // With no thermostat every field falls back to EStatColour::None.
        const EStatColour colour = pStat ? StatFieldColour(pStat->status, f.field) : EStatColour::None;
        // Starting from the parent's palette clears a fill left from before; only a non-None
        // result overrides Base, Cool with kCoolColour and any other colour with kHeatColour.
        QPalette palette = pField->parentWidget() ? pField->parentWidget()->palette() : QPalette();
        if (colour != EStatColour::None)
            palette.setColor(QPalette::Base, CLinePlot::ColourOf(colour == EStatColour::Cool ? kCoolColour : kHeatColour));
        pField->setPalette(palette);
    }
}

bool CRightViewStat::IsViewDirty()
{
    const SThermostatData* pStat = GetStat();
    // No thermostat, or one under a DAX controller, reports clean, matching UpdateView, which
    // skips those cases.
    if (!pStat || IsUnderDax(*pStat))
        return false;
    // Short-circuits, so pages after the first dirty one are not asked.
    return m_tabAttributes.IsViewDirty() || m_tabUpdate.IsViewDirty() || m_tabGraphing.IsViewDirty() ||
           m_tabAlarms.IsViewDirty();
}

void CRightViewStat::UpdateStructures()
{
    m_tabAttributes.UpdateStructures();
    m_tabUpdate.UpdateStructures();
    m_tabGraphing.UpdateStructures();
    m_tabAlarms.UpdateStructures();
}

void CRightViewStat::StartRefresh()
{
    // Always asks for the remote sensors too.
    RefreshStat(dwID, true);
}

void CRightViewStat::ShowGraph()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const QString strTitle = pDoc ? pDoc->GetProjectTitle() : QString();
    // Both base paths are the data folder, current or legacy, with the project title appended.
    m_pGraphDlg->SetBasePaths(GetDataFolder() + strTitle, GetLegacyDataFolder() + strTitle);
    // Replotting before showing opens the dialog with current data; raise brings it to the front
    // if it was already open.
    m_pGraphDlg->Replot();
    m_pGraphDlg->show();
    m_pGraphDlg->raise();
}

void CRightViewStat::SetGraphRange(int nIndex)
{
    // Checks Last among the three range radios, then selects the list entry; SetRangeSelection
    // enables controls to match that radio.
    m_pGraphDlg->CheckRadioButton(CRightViewStatGraphDlg::IDC_ALL_DATA, CRightViewStatGraphDlg::IDC_CUSTOM,
                                  CRightViewStatGraphDlg::IDC_LAST);
    m_pGraphDlg->SetRangeSelection(nIndex);
}

void CRightViewStat::SetGraphLegend(const std::vector<int>& indexes)
{
    // The dialog changes the selection with signals blocked, so this call does not replot by
    // itself.
    m_pGraphDlg->SelectLegendItems(indexes);
}
