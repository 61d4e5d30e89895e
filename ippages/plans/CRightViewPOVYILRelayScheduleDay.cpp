/*
 * Shows one day of the relay schedule as four events, each an On/Off/Pulse radio group with a
 * pulse edit and a spin. ShowSlot copies an event from the document's relay record into its
 * controls. FillSlot starts from that stored event and overwrites only the fields the user edited,
 * or every field when none was stored. The pulse text is clamped when its edit loses focus and
 * stepped by the spin, both through plan helpers.
 */
#include "ippages/plans/CRightViewPOVYILRelayScheduleDay.h"

#include "comm/PovYilCommand.h"
#include "ippages/plans/CPlanWeek.h"
#include "ippages/plans/PlanRules.h"
#include "ipstat/CPovYilAgent.h"
#include "model/CJovDoc.h"
#include "model/SPovYilRelayData.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "uicore/CFloatEdit.h"

using namespace plat::ui;
using Day = CRightViewPOVYILRelayScheduleDay;

namespace {

// Builds event nIndex's controls. Group() on the On radio starts a new group, so each event's
// three radios exclude only one another.
Node RelayState(int nIndex)
{
    const Day::SEventIds& e = Day::kEvents[nIndex];
    return Column{Radio(e.idOn, QStringLiteral("On")).Group(), Radio(e.idOff, QStringLiteral("Off")),
                  Radio(e.idPulse, QStringLiteral("Pulse (seconds)")),
                  Row{Custom(e.idPulseEdit, [](QWidget* pParent) {
                          auto* pEdit = new CFloatEdit(pParent);
                          // Three characters fit a pulse such as "2.0".
                          pEdit->setMaxLength(3);
                          return pEdit;
                      }).Chars(4),
                      Spin(e.idPulseSpin).Buddy(e.idPulseEdit).Range(0, 1).NoBuddyInt(), Stretch()}};
}

} // namespace

CRightViewPOVYILRelayScheduleDay::CRightViewPOVYILRelayScheduleDay(CPlanWeek& week, QWidget* pParent)
    : CPlanDayPageOf(week, pParent)
{
    BuildDay({{IDC_STATE_CAPTION, QStringLiteral("Relay State"), RelayState}});
    // Each handler captures its event's ids by value, so it acts on that event's edit alone.
    for (const SEventIds& e : kEvents) {
        Controls()
            .OnKillFocus(e.idPulseEdit, [this, e] { ClampPulse(e.idPulseEdit); })
            .OnDeltaPos(e.idPulseSpin, [this, e](int, int, int nDelta) {
                StepPulse(e.idPulseEdit, nDelta);
                return true;
            });
    }
}

std::vector<int> CRightViewPOVYILRelayScheduleDay::SlotControls(int nIndex) const
{
    const SEventIds& e = kEvents[nIndex];
    // The five controls of event nIndex, in the order they are laid out.
    return {e.idOn, e.idOff, e.idPulse, e.idPulseEdit, e.idPulseSpin};
}

void CRightViewPOVYILRelayScheduleDay::InitializeControls()
{
    // The base initialises first, then the three-character limit is set again on each pulse edit.
    CPlanDayPageOf::InitializeControls();
    for (const SEventIds& e : kEvents)
        static_cast<CFloatEdit*>(GetDlgItem(e.idPulseEdit))->setMaxLength(3);
}

void CRightViewPOVYILRelayScheduleDay::ApplyFormat()
{
    CPlanDayPageOf::ApplyFormat();
    // The spin only tells which way to step; the edit keeps the value.
    for (const SEventIds& e : kEvents) {
        auto* pSpin = static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(e.idPulseSpin));
        // With a range of 0 to 1 and a step of 1, the spin can report only a direction.
        pSpin->SetRange(0, 1);
        pSpin->SetStep(1);
    }
}

void CRightViewPOVYILRelayScheduleDay::ClampPulse(int idPulseEdit)
{
    // Only what the user typed is brought into range: a pulse as the
    // thermostat holds it stays as it is.
    if (!IsUserEdit(idPulseEdit))
        return;
    const QString strText = GetDlgItemText(idPulseEdit);
    // The text is replaced only when the helper changed it, so a value already in range stays as
    // typed.
    const QString strClamped = plan::ClampPulseText(strText);
    if (strClamped != strText)
        SetDlgItemText(idPulseEdit, strClamped);
}

void CRightViewPOVYILRelayScheduleDay::StepPulse(int idPulseEdit, int nDelta)
{
    // The helper turns the current text and the spin's delta into the new text.
    SetDlgItemText(idPulseEdit, plan::StepPulseText(GetDlgItemText(idPulseEdit), nDelta));
}

void CRightViewPOVYILRelayScheduleDay::ShowSlot(int nIndex)
{
    // With no stored event, the controls keep whatever they already show.
    const SPovYilRelayEvent* pEvent = StoredEvent(nIndex);
    if (!pEvent)
        return;
    const SPovYilRelayEvent& event = *pEvent;
    const SEventIds& e = kEvents[nIndex];
    ShowActive(nIndex, event.bEnabled != 0);
    SetSlotTime(nIndex, event.dtTime);
    // Only the exact words switch; anything else is a pulse.
    const int idRadio = event.strAction == u"ON" ? e.idOn : event.strAction == u"OFF" ? e.idOff : e.idPulse;
    // Works as a range because each event's three radio ids are consecutive, for example 3330 to
    // 3332.
    CheckRadioButton(e.idOn, e.idPulse, idRadio);
    SetDlgItemText(e.idPulseEdit, plan::PulseText(event.fPulse));
    // Run after each event is shown so the spins get their range and step again.
    ApplyFormat();
}

const SPovYilRelayEvent* CRightViewPOVYILRelayScheduleDay::StoredEvent(int nIndex) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    // Null when there is no document or it holds no relay record for this element.
    const Elements::SPovYilRelayData* pRelay = pDoc ? pDoc->GetPovYilRelayData(ElementId()) : nullptr;
    // StoredSlot picks this tab's day by its day code, then event nIndex within it.
    return pRelay ? StoredSlot(pRelay->m_days, GetDayCode(), &Elements::SPovYilRelayData::Day::pEvents, nIndex) : nullptr;
}

std::unique_ptr<SPovYilRelayEvent> CRightViewPOVYILRelayScheduleDay::FillSlot(int nEvent, const QString& strDay) const
{
    // Events are numbered from 1, so event 1 uses index 0 and kEvents[0].
    const int i = nEvent - 1;
    const SEventIds& e = kEvents[i];
    // An event goes out as it was read, with what the user changed on it:
    // what the controls merely show (a pulse of 0 shown as 0.0, an action
    // word the radios cannot tell) is not put in place of the thermostat's.
    const SPovYilRelayEvent* pStored = StoredEvent(i);
    // A copy of the stored event, or a default one when none was read.
    auto pEvent = pStored ? std::make_unique<SPovYilRelayEvent>(*pStored) : std::make_unique<SPovYilRelayEvent>();
    pEvent->strDay = strDay;
    pEvent->nEvent = nEvent;
    // Without a stored event every control counts as changed, so every field comes from the
    // controls.
    auto changed = [this, pStored](int nID) { return !pStored || IsUserEdit(nID); };
    if (changed(kActiveIds[i]))
        pEvent->bEnabled = IsSlotActive(i);
    if (changed(kTimeIds[i]))
        pEvent->dtTime = GetSlotTime(i);
    // The action is cleared first, so when no radio is checked the event goes out with an empty
    // action.
    if (changed(e.idOn)) {
        pEvent->strAction.clear();
        if (IsDlgButtonChecked(e.idOn))
            pEvent->strAction = QStringLiteral("ON");
        else if (IsDlgButtonChecked(e.idOff))
            pEvent->strAction = QStringLiteral("OFF");
        else if (IsDlgButtonChecked(e.idPulse))
            pEvent->strAction = QStringLiteral("PULSE");
    }
    // A field without a number stands for the shortest pulse, never 0.
    if (changed(e.idPulseEdit))
        pEvent->fPulse = plan::PulseSeconds(GetDlgItemText(e.idPulseEdit));
    // The caller receives sole ownership of the new event.
    return pEvent;
}
