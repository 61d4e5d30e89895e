/*
 * Builds and drives the editor for one special or calendar event. The constructor lays out bands
 * according to the template: mode settings always, a start only for the non-"Start Now" templates,
 * an end for calendar and a duration for special. ShowEvent fills the fields from the document's
 * event data. ApplyEvent checks the input, writes the event definition and then its settings, and
 * asks the page to read the event back. ResetEvent writes a status record the same way. m_writes
 * tracks the pending writes and is answered from OnCommandComplete.
 */
#include "ippages/plans/CRightViewPOVYILEventChild.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLayout>

#include "comm/PovYilCommand.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/SCommandResult.h"
#include "ippages/plans/CRightViewPOVYILEvent.h"
#include "ippages/plans/PlanEventFields.h"
#include "ippages/plans/PlanRules.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilEventData.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "platform/UiLayout.h"

using namespace plat::ui;
using Child = CRightViewPOVYILEventChild;

namespace {

// The longest event: a day.
constexpr int kMaxDurationMinutes = 24 * 60;

// Failure text for both writes of ApplyEvent, so a refused definition and a refused settings
// record report the same way.
const QString kUpdateRefused = QStringLiteral("Unable to update event.");

// One band is a framed box with a caption column held at 150 wide and a value box that takes the
// spare width; a note becomes a second label under the caption, as the End Event band uses.
Node Band(int idBox, int idValues, const QString& strCaption, const Node& values, const QString& strNote = QString())
{
    Node caption = strNote.isEmpty() ? Node(Label(strCaption)) : Node(Column{Label(strCaption), Label(strNote)});
    return plat::ui::Box(idBox, QString(), Row{caption.Width(150), plat::ui::Box(idValues, QString(), values).Factor(1)});
}

void Tell(const QString& strText)
{
    plat::AfxMessageBox(strText);
}

// Callers only ask for the duration spins, and only under HasDuration, when the constructor has
// built them.
plat::CSpinButtonCtrl* SpinCtrl(CRightViewPOVYILEventChild& form, int nID)
{
    return static_cast<plat::CSpinButtonCtrl*>(form.GetDlgItem(nID));
}

} // namespace

// For example, IDD_SPECIAL_NOW gets only the mode and duration bands, and IDD_CALENDAR gets mode,
// start and end. The trailing Stretch keeps the bands packed at the top.
CRightViewPOVYILEventChild::CRightViewPOVYILEventChild(CRightViewPOVYILEvent& page, int nTemplate, QWidget* pParent)
    : QWidget(pParent)
    , m_page(page)
    , m_nTemplate(nTemplate)
{
    SetFormRoot(this);
    std::vector<Node> bands{Band(IDC_MODE_BOX, IDC_MODE_VALUES, QStringLiteral("Mode Settings"), plan::ModeSettingsLayout())};
    if (HasStart())
        bands.push_back(Band(IDC_START_BOX, IDC_START_VALUES, QStringLiteral("Start Event"),
                             plan::DateTimeLayout(plan::kStartFields)));
    if (HasEnd())
        bands.push_back(Band(IDC_END_BOX, IDC_END_VALUES, QStringLiteral("End Event"),
                             plan::DateTimeLayout(plan::kEndFields), QStringLiteral("(Return to Normal Schedules)")));
    if (HasDuration())
        bands.push_back(Band(IDC_DURATION_BOX, IDC_DURATION_VALUES, QStringLiteral("Duration Settings"),
                             Row{Label(QStringLiteral("Duration")),
                                 Column{Row{Edit(plan::IDC_DURATION_HOURS).ReadOnly().Number().Chars(3),
                                            Spin(plan::IDC_DURATION_HOURS_SPIN).Buddy(plan::IDC_DURATION_HOURS)},
                                        Label(QStringLiteral("HR")).Align(Qt::AlignHCenter)},
                                 Column{Row{Edit(plan::IDC_DURATION_MINUTES).ReadOnly().Number().Chars(3),
                                            Spin(plan::IDC_DURATION_MINUTES_SPIN).Buddy(plan::IDC_DURATION_MINUTES)},
                                        Label(QStringLiteral("MIN")).Align(Qt::AlignHCenter)},
                                 Stretch()}));
    bands.push_back(Stretch());
    BuildForm(Column(bands));
    // The editor sits flush inside the page's area.
    layout()->setContentsMargins(0, 0, 0, 0);

    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, PovYilPalette::Page);
    setPalette(pal);
    // Bands the template did not build give null and are skipped. This loop colours every label in
    // the box, including those inside the value areas, so the next loop must run after it to turn
    // the value areas' labels black.
    for (int idBox : {IDC_MODE_BOX, IDC_START_BOX, IDC_END_BOX, IDC_DURATION_BOX}) {
        if (QWidget* pBox = GetDlgItem(idBox)) {
            PovYilLook::SetBandColor(pBox, PovYilPalette::White);
            PovYilLook::SetBandFrame(pBox, PovYilPalette::Frame, 2);
            // Row captions on white, the value areas' labels on green.
            for (QLabel* pLabel : pBox->findChildren<QLabel*>())
                PovYilLook::SetLabelColors(pLabel, PovYilPalette::Title, QColor());
        }
    }
    for (int idValues : {IDC_MODE_VALUES, IDC_START_VALUES, IDC_END_VALUES, IDC_DURATION_VALUES})
        if (QWidget* pValues = GetDlgItem(idValues)) {
            PovYilLook::SetBandColor(pValues, PovYilPalette::Group);
            for (QLabel* pLabel : pValues->findChildren<QLabel*>())
                PovYilLook::SetLabelColors(pLabel, QColor(Qt::black), QColor());
        }

    // Hooked only when the duration edits exist; the two handlers together keep the duration at or
    // below 24:00.
    if (HasDuration()) {
        Controls()
            .OnChanged(plan::IDC_DURATION_HOURS, [this] { OnChangeDurationHours(); })
            .OnChanged(plan::IDC_DURATION_MINUTES, [this] { OnChangeDurationMinutes(); });
    }
}

// Hours step 0 to 24, and minutes step 0 to 50 by 10, shown with two digits, so minutes read 00,
// 10 … 50. The current year goes to the date fields' set-up.
void CRightViewPOVYILEventChild::InitializeControls()
{
    plan::InitModeSettings(*this);
    const int nYear = QDate::currentDate().year();
    if (HasStart())
        plan::InitDateTime(*this, plan::kStartFields, nYear);
    if (HasEnd())
        plan::InitDateTime(*this, plan::kEndFields, nYear);
    if (HasDuration()) {
        SpinCtrl(*this, plan::IDC_DURATION_HOURS_SPIN)->SetRange(0, 24);
        plat::CSpinButtonCtrl* pMinutes = SpinCtrl(*this, plan::IDC_DURATION_MINUTES_SPIN);
        pMinutes->SetRange(0, 50);
        pMinutes->SetStep(10);
        pMinutes->SetBuddyFormat(QStringLiteral("%02d"));
    }
}

// Leaves the name alone, because the name edit belongs to the page.
void CRightViewPOVYILEventChild::ClearView()
{
    plan::ClearModeSettings(*this);
    if (HasStart())
        plan::ClearDateTime(*this, plan::kStartFields);
    if (HasEnd())
        plan::ClearDateTime(*this, plan::kEndFields);
    if (HasDuration()) {
        SetDlgItemText(plan::IDC_DURATION_HOURS, QString());
        SetDlgItemText(plan::IDC_DURATION_MINUTES, QString());
    }
}

void CRightViewPOVYILEventChild::ApplySetpointRanges()
{
    plan::ApplySetpointRanges(*this, m_page.GetSetpointRanges());
}

// Setpoint ranges and the page's time display mode are re-applied on every update, so a change of
// either shows without re-reading the event.
void CRightViewPOVYILEventChild::UpdateView()
{
    ApplySetpointRanges();
    const int nDisplay = m_page.GetTimeDisplayMode();
    if (HasStart())
        plan::ApplyTimeDisplay(*this, plan::kStartFields, nDisplay);
    if (HasEnd())
        plan::ApplyTimeDisplay(*this, plan::kEndFields, nDisplay);
}

// Any answer for the page's element goes to m_writes first. Only a successful CMD_RCL (nResult 1)
// for the thermostat's basic configuration child refreshes the setpoint ranges. Element 0 never
// counts.
void CRightViewPOVYILEventChild::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    if (pResult && dwElementID != 0 && dwElementID == m_page.dwID)
        m_writes.Answered(*pResult);
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc || !pResult || pResult->nCmd != CMD_RCL || pResult->nResult != 1 || dwElementID == 0)
        return;
    if (dwElementID == pDoc->GetChild(m_page.GetThermostatId(), ET_POVYIL_CONFIG_BASIC))
        ApplySetpointRanges();
}

// Clears first, so an undefined, missing or out-of-range event leaves blank fields. Nothing is
// shown when the page is logged out, there is no event data, or the index is negative.
void CRightViewPOVYILEventChild::ShowEvent(int nEvent)
{
    ClearView();
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SPovYilEventData* pEvents = pDoc ? pDoc->GetPovYilEventData(m_page.dwID) : nullptr;
    if (!m_page.IsLoggedIn() || !pEvents || nEvent < 0)
        return;
    const size_t n = size_t(nEvent);
    const int nDisplay = m_page.GetTimeDisplayMode();
    std::vector<SPovYilEventSettings>* pSettings = nullptr;
    if (IsCalendar()) {
        if (n < pEvents->arrCalendarEvents.size() && pEvents->arrCalendarEvents[n].bDefined == 1) {
            // e refers into the document's array, so the rounding below also replaces the stored
            // start.
            Elements::SPovYilEventData::CalendarEvent& e = pEvents->arrCalendarEvents[n];
            m_page.SetDlgItemText(CRightViewPOVYILEvent::IDC_NAME, e.strName);
            // Rounded before it is shown, so the date shown is the rounded one's.
            e.dtStart = plan::RoundToTenMinutes(e.dtStart);
            if (HasStart() && e.dtStart.GetStatus() == plat::COleDateTime::valid)
                plan::ShowDateTime(*this, plan::kStartFields, e.dtStart, nDisplay);
            // The end is shown even on the "Start Now" calendar template, which has no start
            // fields.
            if (e.dtEnd.GetStatus() == plat::COleDateTime::valid)
                plan::ShowDateTime(*this, plan::kEndFields, e.dtEnd, nDisplay);
        }
        pSettings = &pEvents->arrCalendarSettings;
    } else {
        if (n < pEvents->arrSpecialEvents.size() && pEvents->arrSpecialEvents[n].bDefined == 1) {
            Elements::SPovYilEventData::SpecialEvent& e = pEvents->arrSpecialEvents[n];
            m_page.SetDlgItemText(CRightViewPOVYILEvent::IDC_NAME, e.strName);
            e.dtStart = plan::RoundToTenMinutes(e.dtStart);
            if (HasStart() && e.dtStart.GetStatus() == plat::COleDateTime::valid)
                plan::ShowDateTime(*this, plan::kStartFields, e.dtStart, nDisplay);
            // Duration in minutes is split for the two edits; for example, 90 shows as 1 and "30",
            // and 5 shows as 0 and "05".
            SetDlgItemInt(plan::IDC_DURATION_HOURS, e.nDuration / 60);
            SetDlgItemText(plan::IDC_DURATION_MINUTES, QStringLiteral("%1").arg(e.nDuration % 60, 2, 10, QChar(u'0')));
        }
        pSettings = &pEvents->arrSpecialSettings;
    }
    // Mode settings are shown whenever the settings array holds the index, even when the event
    // itself is not defined.
    if (n < pSettings->size()) {
        SPovYilEventSettings& s = (*pSettings)[n];
        plan::ShowModeSettings(*this, s.nMode, s.nFan, s.nCoolSetpoint, s.nHeatSetpoint,
                               m_page.GetTemperatureScale() == 1);
    }
}

// Checks run in this order: setpoints against the basic configuration's ranges (null ranges when
// none are loaded), then the page's name, then the start. Any failure returns before anything is
// written.
void CRightViewPOVYILEventChild::ApplyEvent(int nEvent)
{
    const Elements::SPovYilConfigBasicData* pBasic = m_page.GetConfigBasicData();
    if (!plan::ModeSetpointsWithinLimits(*this, pBasic ? pBasic->pSetpointRanges.get() : nullptr)) {
        Tell(plan::SetpointLimitsMessage());
        return;
    }
    // Event 0 skips the name check and is sent with an empty name.
    if (nEvent != 0 && !m_page.AcceptName())
        return;
    const QString strName = nEvent != 0 ? m_page.GetDlgItemText(CRightViewPOVYILEvent::IDC_NAME) : QString();
    const plan::SModeSettings mode = plan::ReadModeSettings(*this);
    auto pSettings = std::make_unique<SPovYilEventSettings>();
    pSettings->nEvent = nEvent;
    pSettings->nMode = mode.nMode;
    pSettings->nFan = mode.nFan;
    pSettings->nCoolSetpoint = mode.nCool;
    pSettings->nHeatSetpoint = mode.nHeat;

    plat::COleDateTime dtStart;
    if (HasStart()) {
        if (!plan::ReadEventTime(*this, plan::kStartFields, true, dtStart))
            return;
    } else {
        // Templates without a start send a start marked invalid.
        dtStart.SetStatus(plat::COleDateTime::invalid);
    }

    CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent();
    if (IsCalendar()) {
        auto pEvent = std::make_unique<Elements::SPovYilEventData::CalendarEvent>();
        pEvent->nEvent = nEvent;
        pEvent->strName = strName;
        pEvent->dtStart = dtStart;
        // The end is read with the flag the start passes as true set to false.
        if (!plan::ReadEventTime(*this, plan::kEndFields, false, pEvent->dtEnd))
            return;
        // An end equal to the start passes; only an earlier end is refused.
        if (HasStart() && pEvent->dtEnd.m_dt < dtStart.m_dt) {
            Tell(QStringLiteral("Event end time must be later than the start time"));
            return;
        }
        // The definition goes before its settings, both under one Press of m_writes. With no
        // agent, nothing is sent, but the read-back below still happens.
        if (pAgent) {
            const CPovYilPageWrites::Press press(m_writes);
            m_writes.Sent(pAgent->Write<CMD_WMCA_E>(m_page.dwID, pEvent), m_page.GetFormRoot(), {}, kUpdateRefused);
            m_writes.Sent(pAgent->Write<CMD_WMCA_P>(m_page.dwID, pSettings), m_page.GetFormRoot(), {}, kUpdateRefused);
        }
        // Reading back makes the list colour and the editor show what the thermostat holds after
        // the write.
        m_page.ReadCalendarEvent(nEvent);
    } else {
        auto pEvent = std::make_unique<Elements::SPovYilEventData::SpecialEvent>();
        pEvent->nEvent = nEvent;
        pEvent->strName = strName;
        pEvent->dtStart = dtStart;
        // For example, hours 2 and minutes "30" give 150 minutes. The checks below refuse 0 and
        // anything above 1440, so exactly 24:00 is allowed.
        pEvent->nDuration = GetDlgItemInt(plan::IDC_DURATION_HOURS) * 60 + GetDlgItemInt(plan::IDC_DURATION_MINUTES);
        if (pEvent->nDuration == 0) {
            Tell(QStringLiteral("Duration cannot be 0 minutes"));
            return;
        }
        if (pEvent->nDuration > kMaxDurationMinutes) {
            Tell(QStringLiteral("Duration cannot be longer than 24 hours"));
            return;
        }
        if (pAgent) {
            const CPovYilPageWrites::Press press(m_writes);
            m_writes.Sent(pAgent->Write<CMD_WMSP_E>(m_page.dwID, pEvent), m_page.GetFormRoot(), {}, kUpdateRefused);
            m_writes.Sent(pAgent->Write<CMD_WMSP_P>(m_page.dwID, pSettings), m_page.GetFormRoot(), {}, kUpdateRefused);
        }
        m_page.ReadSpecialEvent(nEvent);
    }
}

// The status record carries only the event number. The event is read back whether or not an agent
// was there to send it.
void CRightViewPOVYILEventChild::ResetEvent(int nEvent)
{
    auto pStatus = std::make_unique<SPovYilEventStatus>();
    pStatus->nEvent = nEvent;
    if (CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent()) {
        m_writes.Sent(IsCalendar() ? pAgent->Write<CMD_WMCA_S>(m_page.dwID, pStatus)
                                   : pAgent->Write<CMD_WMSP_S>(m_page.dwID, pStatus),
                      QStringLiteral("Unable to reset event."));
    }
    if (IsCalendar())
        m_page.ReadCalendarEvent(nEvent);
    else
        m_page.ReadSpecialEvent(nEvent);
}

// At 24 hours the minutes are forced to "00", so 24:00 is the longest duration the edits can hold.
void CRightViewPOVYILEventChild::OnChangeDurationHours()
{
    if (GetDlgItemInt(plan::IDC_DURATION_HOURS) == 24 && GetDlgItemText(plan::IDC_DURATION_MINUTES) != u"00")
        SetDlgItemText(plan::IDC_DURATION_MINUTES, QStringLiteral("00"));
}

// Raising the minutes while hours read 24 drops hours to 23; for example, stepping minutes to 10
// at 24:00 gives 23:10.
void CRightViewPOVYILEventChild::OnChangeDurationMinutes()
{
    if (GetDlgItemInt(plan::IDC_DURATION_MINUTES) != 0 && GetDlgItemInt(plan::IDC_DURATION_HOURS) == 24)
        SetDlgItemInt(plan::IDC_DURATION_HOURS, 23);
}
