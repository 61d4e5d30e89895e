/*
 * Shows one day of the thermostat schedule as four periods. Each period has read-only cool and
 * heat setpoint edits with spins, plus occupancy, mode and fan combos. ApplyFormat sets the spin
 * ranges from the page's setpoint ranges, and each setpoint change calls KeepSetpointDeadband.
 * ShowSlot copies a stored period into the controls. FillSlot builds a whole new period from the
 * controls alone.
 */
#include "ippages/plans/CRightViewPOVYILScheduleDay.h"

#include "comm/PovYilCommand.h"
#include "ippages/plans/CPlanWeek.h"
#include "ippages/plans/PlanRules.h"
#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/SetpointDeadband.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/PovYilStatusRules.h"
#include "model/CJovDoc.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilScheduleData.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"

using namespace plat::ui;
using Day = CRightViewPOVYILScheduleDay;

namespace {

Node Setpoint(const QString& strCaption, int idEdit, int idSpin)
{
    // The edit is read-only, so setpoints change only through the spin. Its 0 to 0 range holds
    // until ApplyFormat sets the page's ranges.
    return Row{Label(strCaption), Edit(idEdit).ReadOnly().Number().Limit(3).Chars(3),
               Spin(idSpin).Buddy(idEdit).Range(0, 0)};
}

} // namespace

CRightViewPOVYILScheduleDay::CRightViewPOVYILScheduleDay(CPlanWeek& week, QWidget* pParent) : CPlanDayPageOf(week, pParent)
{
    BuildDay({
        {IDC_SETPOINTS_CAPTION, QStringLiteral("Setpoints"),
         [](int i) {
             const SPeriodIds& p = kPeriods[i];
             return Column{Setpoint(QStringLiteral("Cool"), p.idCool, p.idCoolSpin),
                           Setpoint(QStringLiteral("Heat"), p.idHeat, p.idHeatSpin)};
         }},
        {IDC_OCCUPANCY_CAPTION, QStringLiteral("Occ/Unocc"),
         [](int i) {
             // The item data is 1 for occupied and 0 for unoccupied.
             return Combo(kPeriods[i].idOccupancy).Items({{plan::OccupancyToText(true), 1}, {plan::OccupancyToText(false), 0}});
         }},
        {IDC_MODE_CAPTION, QStringLiteral("Mode"),
         [](int i) {
             return Combo(kPeriods[i].idMode).Items({{QStringLiteral("Auto"), 1}, {QStringLiteral("Cool"), 2},
                                                     {QStringLiteral("Heat"), 3}, {QStringLiteral("Off"), 5}});
         }},
        {IDC_FAN_CAPTION, QStringLiteral("Fan"),
         [](int i) { return Combo(kPeriods[i].idFan).Items({{QStringLiteral("Auto"), 1}, {QStringLiteral("On"), 2}}); }},
    });
    for (const SPeriodIds& p : kPeriods) {
        Controls()
            .OnChanged(p.idCool, [this, p] { KeepSetpointDeadband(*this, p.idCool, p.idHeat, p.idCool); })
            .OnChanged(p.idHeat, [this, p] { KeepSetpointDeadband(*this, p.idCool, p.idHeat, p.idHeat); });
    }
}

std::vector<int> CRightViewPOVYILScheduleDay::SlotControls(int nIndex) const
{
    const SPeriodIds& p = kPeriods[nIndex];
    // Period nIndex's seven controls, both spins included.
    return {p.idCool, p.idCoolSpin, p.idHeat, p.idHeatSpin, p.idOccupancy, p.idMode, p.idFan};
}

void CRightViewPOVYILScheduleDay::ClearView()
{
    // The base clear runs first, then both setpoint edits are emptied.
    CPlanDayPageOf::ClearView();
    for (const SPeriodIds& p : kPeriods) {
        SetDlgItemText(p.idCool, QString());
        SetDlgItemText(p.idHeat, QString());
    }
}

void CRightViewPOVYILScheduleDay::ApplyFormat()
{
    // One range lookup serves all four periods' cool and heat spins.
    const SPovYilSetpointRanges ranges = m_week.Page().GetSetpointRanges();
    for (const SPeriodIds& p : kPeriods) {
        for (auto [idSpin, nLow, nHigh] : {std::tuple{p.idCoolSpin, ranges.nCoolLow, ranges.nCoolHigh},
                                           std::tuple{p.idHeatSpin, ranges.nHeatLow, ranges.nHeatHigh}}) {
            auto* pSpin = static_cast<plat::CSpinButtonCtrl*>(GetDlgItem(idSpin));
            pSpin->SetRange(nLow, nHigh);
            pSpin->show();
            pSpin->update();
        }
    }
    // The base formatting runs after the spins are set.
    CPlanDayPageOf::ApplyFormat();
}

void CRightViewPOVYILScheduleDay::ShowSlot(int nIndex)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilScheduleData* pSchedule = pDoc ? pDoc->GetPovYilScheduleData(ElementId()) : nullptr;
    const SPovYilSchedulePeriod* pPeriod =
        pSchedule ? StoredSlot(pSchedule->m_days, GetDayCode(), &Elements::SPovYilScheduleData::Day::pPeriods, nIndex)
                  : nullptr;
    // With no stored period, the controls keep their content.
    if (!pPeriod)
        return;
    const SPovYilSchedulePeriod& period = *pPeriod;
    const SPeriodIds& p = kPeriods[nIndex];
    ShowActive(nIndex, period.bEnabled != 0);
    SetSlotTime(nIndex, period.dtStart);
    SetDlgItemInt(p.idCool, period.nCoolSetpoint);
    SetDlgItemInt(p.idHeat, period.nHeatSetpoint);
    // A word the combo does not offer (EHeat, Recirc) leaves its choice.
    plat::SelectString(GetDlgItem(p.idOccupancy), plan::OccupancyToText(period.bOccupied != 0));
    plat::SelectString(GetDlgItem(p.idMode), ModeCodeToText(period.nMode));
    plat::SelectString(GetDlgItem(p.idFan), FanCodeToText(period.nFan));
    // Re-applies the spin ranges after each period is shown.
    ApplyFormat();
}

bool CRightViewPOVYILScheduleDay::CheckSetpointLimits() const
{
    const Elements::SPovYilConfigBasicData* pBasic = m_week.Page().GetConfigBasicData();
    // Value-initialised, so each slot starts at 0 before being filled from the edits.
    std::array<int, SLOTS> cools{};
    std::array<int, SLOTS> heats{};
    for (int i = 0; i < SLOTS; ++i) {
        cools[i] = GetDlgItemInt(kPeriods[i].idCool);
        heats[i] = GetDlgItemInt(kPeriods[i].idHeat);
    }
    // When there is no basic configuration, the check receives null in place of the ranges.
    return plan::WithinSetpointLimits(pBasic ? pBasic->pSetpointRanges.get() : nullptr, cools, heats);
}

std::unique_ptr<SPovYilSchedulePeriod> CRightViewPOVYILScheduleDay::FillSlot(int nPeriod, const QString& strDay) const
{
    // Periods are numbered from 1, so period 1 uses index 0.
    const int i = nPeriod - 1;
    const SPeriodIds& p = kPeriods[i];
    // Unlike the relay events, no stored copy is used: every field is taken from the controls.
    auto pPeriod = std::make_unique<SPovYilSchedulePeriod>(strDay);
    pPeriod->nPeriod = nPeriod;
    pPeriod->nCoolSetpoint = GetDlgItemInt(p.idCool);
    pPeriod->nHeatSetpoint = GetDlgItemInt(p.idHeat);
    pPeriod->nMode = ModeTextToCode(GetDlgItemText(p.idMode));
    pPeriod->nFan = FanTextToCode(GetDlgItemText(p.idFan));
    pPeriod->bOccupied = plan::TextToOccupancy(GetDlgItemText(p.idOccupancy));
    pPeriod->bEnabled = IsSlotActive(i);
    pPeriod->dtStart = GetSlotTime(i);
    return pPeriod;
}
