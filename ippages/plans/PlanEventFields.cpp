/*
 * Builds, fills, shows, clears and reads the shared field groups of the time-program forms, each
 * function finding its controls through the form by id. A form is expected to lay a group out with
 * ModeSettingsLayout or DateTimeLayout, then call InitModeSettings or InitDateTime once before
 * anything else fills it. ApplySetpointRanges and ApplyTimeDisplay follow once the thermostat's
 * limits and time display are known. ReadDateTime turns the date-time fields back into a value,
 * and ReadEventTime adds the start and end checks and tells the user what is wrong.
 */
#include "ippages/plans/PlanEventFields.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QStringList>

#include "ippages/plans/PlanRules.h"
#include "ippages/settings/SetpointDeadband.h"
#include "ipstat/PovYilStatusRules.h"
#include "model/PovYilThermostatValues.h"
#include "platform/ControlHost.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "platform/UiLayout.h"

using namespace plat::ui;

namespace plan {

namespace {

// The id must name an up-down control of the form: the pointer is cast without a type check.
plat::CSpinButtonCtrl* SpinCtrl(CControlHost& form, int nID)
{
    return static_cast<plat::CSpinButtonCtrl*>(form.GetDlgItem(nID));
}

// A number field with its up-down and its caption under it.
Node Field(int idEdit, int idSpin, const QString& strCaption, int nChars)
{
    // The edit is read-only and numeric, nChars wide; the up-down is tied to it as its buddy.
    return Column{Row{Edit(idEdit).ReadOnly().Number().Chars(nChars), Spin(idSpin).Buddy(idEdit)},
                  Label(strCaption).Align(Qt::AlignHCenter)};
}

QString TwoDigits(int n)
{
    // Zero-padded to two digits: 7 gives "07" and 12 gives "12".
    return plat::Format(u"%02d", n);
}

} // namespace

Node ModeSettingsLayout()
{
    // Each setpoint field takes at most three characters; its up-down starts at 0 to 1 until
    // ApplySetpointRanges gives the real limits.
    const Node setpoint = Row{Label(QStringLiteral("Cool")), Edit(IDC_COOL).ReadOnly().Number().Limit(3).Chars(3),
                              Spin(IDC_COOL_SPIN).Buddy(IDC_COOL).Range(0, 1), Spacing(12), Label(QStringLiteral("Heat")),
                              Edit(IDC_HEAT).ReadOnly().Number().Limit(3).Chars(3),
                              Spin(IDC_HEAT_SPIN).Buddy(IDC_HEAT).Range(0, 1), Stretch()};
    return Grid{{Label(QStringLiteral("Mode")), Row{Combo(IDC_MODE).Chars(8), Spacing(12), Label(QStringLiteral("Fan")),
                                                  Combo(IDC_FAN).Chars(8), Stretch()}},
                {Label(QStringLiteral("Setpoints")), setpoint}};
}

void InitModeSettings(CControlHost& form)
{
    auto* pMode = qobject_cast<QComboBox*>(form.GetDlgItem(IDC_MODE));
    pMode->clear();
    // Each item carries its mode code as data; code 4 is not offered. ShowModeSettings picks an
    // item by its text, not by this data.
    const std::pair<const char16_t*, int> modes[] = {{u"Auto", 1}, {u"Cool", 2}, {u"Heat", 3}, {u"Off", 5}};
    for (auto [psz, n] : modes)
        pMode->addItem(QString::fromUtf16(psz), n);
    auto* pFan = qobject_cast<QComboBox*>(form.GetDlgItem(IDC_FAN));
    pFan->clear();
    pFan->addItem(QStringLiteral("Auto"), 1);
    pFan->addItem(QStringLiteral("On"), 2);
    // Both combos start with no selection, so nothing is shown until stored settings arrive.
    plat::SetCurSel(pMode, -1);
    plat::SetCurSel(pFan, -1);
    SpinCtrl(form, IDC_COOL_SPIN)->SetRange(0, 1);
    SpinCtrl(form, IDC_HEAT_SPIN)->SetRange(0, 1);
    // The handlers keep a reference to the form, so the form must outlive its controls' change
    // notices. The last argument names the setpoint that just changed.
    form.Controls()
        .OnChanged(IDC_COOL, [&form] { KeepSetpointDeadband(form, IDC_COOL, IDC_HEAT, IDC_COOL); })
        .OnChanged(IDC_HEAT, [&form] { KeepSetpointDeadband(form, IDC_COOL, IDC_HEAT, IDC_HEAT); });
}

void ApplySetpointRanges(CControlHost& form, const SPovYilSetpointRanges& ranges)
{
    SpinCtrl(form, IDC_COOL_SPIN)->SetRange(ranges.nCoolLow, ranges.nCoolHigh);
    SpinCtrl(form, IDC_HEAT_SPIN)->SetRange(ranges.nHeatLow, ranges.nHeatHigh);
}

void ShowModeSettings(CControlHost& form, int32_t nMode, int32_t nFan, int32_t& nCool, int32_t& nHeat, bool bCelsius)
{
    // A stored setpoint of 0 is written back through the reference, so the caller's value becomes
    // the default as well.
    if (nCool == 0)
        nCool = bCelsius ? 22 : 72;
    if (nHeat == 0)
        nHeat = bCelsius ? 20 : 68;
    plat::SelectString(form.GetDlgItem(IDC_MODE), ModeCodeToText(nMode));
    plat::SelectString(form.GetDlgItem(IDC_FAN), FanCodeToText(nFan));
    form.SetDlgItemInt(IDC_COOL, nCool);
    form.SetDlgItemInt(IDC_HEAT, nHeat);
}

void ClearModeSettings(CControlHost& form)
{
    plat::SetCurSel(form.GetDlgItem(IDC_MODE), -1);
    plat::SetCurSel(form.GetDlgItem(IDC_FAN), -1);
    form.SetDlgItemText(IDC_COOL, QString());
    form.SetDlgItemText(IDC_HEAT, QString());
}

SModeSettings ReadModeSettings(const CControlHost& form)
{
    SModeSettings s;
    // The combos are read by their text and turned back into codes, matching how ShowModeSettings
    // selected them.
    s.nMode = ModeTextToCode(form.GetDlgItemText(IDC_MODE));
    s.nFan = FanTextToCode(form.GetDlgItemText(IDC_FAN));
    s.nCool = form.GetDlgItemInt(IDC_COOL);
    s.nHeat = form.GetDlgItemInt(IDC_HEAT);
    return s;
}

bool ModeSetpointsWithinLimits(const CControlHost& form, const SPovYilSetpointRanges* pRanges)
{
    // Each setpoint is wrapped in a one-element array so it can be passed as a span to the shared
    // limit check.
    const int cools[] = {form.GetDlgItemInt(IDC_COOL)};
    const int heats[] = {form.GetDlgItemInt(IDC_HEAT)};
    return WithinSetpointLimits(pRanges, cools, heats);
}

Node DateTimeLayout(const SDateTimeIds& ids)
{
    return Row{Column{Combo(ids.idMonth).Chars(5), Label(QStringLiteral("MTH")).Align(Qt::AlignHCenter)},
               Field(ids.idDay, ids.idDaySpin, QStringLiteral("DAY"), 3),
               Field(ids.idYear, ids.idYearSpin, QStringLiteral("YEAR"), 5), Spacing(12),
               Field(ids.idHour, ids.idHourSpin, QStringLiteral("HR"), 3),
               Field(ids.idMinute, ids.idMinuteSpin, QStringLiteral("MIN"), 3),
               Column{Radio(ids.idAm, QStringLiteral("AM")).Group(), Radio(ids.idPm, QStringLiteral("PM"))}, Stretch()};
}

void InitDateTime(CControlHost& form, const SDateTimeIds& ids, int nFirstYear)
{
    const char16_t* const kMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                       u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    auto* pMonth = qobject_cast<QComboBox*>(form.GetDlgItem(ids.idMonth));
    pMonth->clear();
    // Item index i is month i + 1; ShowDateTime selects month - 1 and ReadDateTime adds 1 back.
    for (int i = 0; i < 12; ++i)
        pMonth->addItem(QString::fromUtf16(kMonths[i]), i + 1);
    plat::SetCurSel(pMonth, -1);
    // Day 1 to 31 for every month: an impossible date such as 30 Feb is rejected only by
    // ReadDateTime.
    SpinCtrl(form, ids.idDaySpin)->SetRange(1, 31);
    SpinCtrl(form, ids.idYearSpin)->SetRange(nFirstYear, 2099);
    SpinCtrl(form, ids.idHourSpin)->SetRange(1, 12);
    // With a step of 10, the minute up-down offers 0, 10, ..., 50.
    SpinCtrl(form, ids.idMinuteSpin)->SetRange(0, 50);
    SpinCtrl(form, ids.idMinuteSpin)->SetStep(10);
    for (int nID : {ids.idHourSpin, ids.idMinuteSpin})
        SpinCtrl(form, nID)->SetBuddyFormat(QStringLiteral("%02d"));
    form.CheckDlgButton(ids.idAm, plat::BST_CHECKED);
}

void ApplyTimeDisplay(CControlHost& form, const SDateTimeIds& ids, int nDisplayMode)
{
    if (nDisplayMode == 1) {
        SpinCtrl(form, ids.idHourSpin)->SetRange(1, 12);
        form.CheckDlgButton(ids.idAm, plat::BST_CHECKED);
        form.GetDlgItem(ids.idAm)->show();
        form.GetDlgItem(ids.idPm)->show();
    } else if (nDisplayMode == 2) {
        // In 24-hour mode both radios are unchecked and hidden, so HourFromAmPm returns the typed
        // hour unchanged.
        SpinCtrl(form, ids.idHourSpin)->SetRange(0, 23);
        form.CheckDlgButton(ids.idAm, plat::BST_UNCHECKED);
        form.CheckDlgButton(ids.idPm, plat::BST_UNCHECKED);
        form.GetDlgItem(ids.idAm)->hide();
        form.GetDlgItem(ids.idPm)->hide();
    }
}

void ClearDateTime(CControlHost& form, const SDateTimeIds& ids)
{
    plat::SetCurSel(form.GetDlgItem(ids.idMonth), -1);
    for (int nID : {ids.idDay, ids.idYear, ids.idHour, ids.idMinute})
        form.SetDlgItemText(nID, QString());
    form.CheckDlgButton(ids.idAm, plat::BST_UNCHECKED);
    form.CheckDlgButton(ids.idPm, plat::BST_UNCHECKED);
}

void ShowDateTime(CControlHost& form, const SDateTimeIds& ids, const plat::COleDateTime& dt, int nDisplayMode,
                  bool bDate)
{
    plat::SYSTEMTIME st;
    // A value that cannot be converted leaves every field as it was.
    if (!plat::VariantTimeToSystemTime(dt.m_dt, st))
        return;
    if (bDate) {
        form.SetDlgItemInt(ids.idDay, st.wDay);
        plat::SetCurSel(form.GetDlgItem(ids.idMonth), st.wMonth - 1);
        form.SetDlgItemInt(ids.idYear, st.wYear);
    }
    if (nDisplayMode == 1) {
        // For example 13:05 checks PM and shows "01"; 00:30 checks AM and shows "12", since hour 0
        // maps to 12.
        form.CheckDlgButton(ids.idAm, st.wHour > 11 ? plat::BST_UNCHECKED : plat::BST_CHECKED);
        form.CheckDlgButton(ids.idPm, st.wHour > 11 ? plat::BST_CHECKED : plat::BST_UNCHECKED);
        const int nHour = st.wHour % 12;
        form.SetDlgItemText(ids.idHour, TwoDigits(nHour == 0 ? 12 : nHour));
    } else if (nDisplayMode == 2) {
        form.SetDlgItemText(ids.idHour, TwoDigits(st.wHour));
    } else {
        // An unknown display mode leaves the hour, minute and radios untouched, even when the date
        // was shown.
        return;
    }
    form.SetDlgItemText(ids.idMinute, TwoDigits(st.wMinute));
}

int HourFromAmPm(int nHour, bool bAm, bool bPm)
{
    if (bAm && nHour == 12)
        return 0;
    if (bPm && nHour != 12)
        return nHour + 12;
    return nHour;
}

DateTimeEntry ReadDateTime(const CControlHost& form, const SDateTimeIds& ids, plat::COleDateTime& dt)
{
    // No month selected gives -1 + 1 = 0, which the QDate check below rejects.
    const int nMonth = plat::GetCurSel(form.GetDlgItem(ids.idMonth)) + 1;
    const int nDay = form.GetDlgItemInt(ids.idDay);
    const int nYear = form.GetDlgItemInt(ids.idYear);
    const int nMinute = form.GetDlgItemInt(ids.idMinute);
    // With AM/PM shown, hour 12 AM becomes 0 and 5 PM becomes 17; a typed 13 with PM becomes 25
    // and fails the hour check.
    const int nHour = HourFromAmPm(form.GetDlgItemInt(ids.idHour), form.IsDlgButtonChecked(ids.idAm) == plat::BST_CHECKED,
                                   form.IsDlgButtonChecked(ids.idPm) == plat::BST_CHECKED);
    const QDate date(nYear, nMonth, nDay);
    double dValue = 0;
    // A year under 100 is refused even when QDate accepts it, and the hour and minute must lie
    // within a day.
    if (nYear < 100 || !date.isValid() || nHour < 0 || nHour > 23 || nMinute < 0 || nMinute > 59)
        return DateTimeEntry::Invalid;
    plat::SYSTEMTIME st;
    st.wYear = uint16_t(nYear);
    st.wMonth = uint16_t(nMonth);
    st.wDay = uint16_t(nDay);
    st.wHour = uint16_t(nHour);
    st.wMinute = uint16_t(nMinute);
    if (!plat::SystemTimeToVariantTime(st, dValue))
        return DateTimeEntry::Invalid;
    // dt is written before the ten-minute check, so the caller gets a value on NotTenMinutes too
    // (minute 35, for example).
    dt = plat::COleDateTime(dValue);
    return nMinute % 10 == 0 ? DateTimeEntry::Ok : DateTimeEntry::NotTenMinutes;
}

bool ReadEventTime(const CControlHost& form, const SDateTimeIds& ids, bool bStart, plat::COleDateTime& dt)
{
    switch (ReadDateTime(form, ids, dt)) {
    case DateTimeEntry::Invalid:
        plat::AfxMessageBox(bStart ? QStringLiteral("Start time is invalid") : QStringLiteral("End time is invalid"));
        return false;
    case DateTimeEntry::NotTenMinutes:
        plat::AfxMessageBox(bStart ? QStringLiteral("Start time must be multiple of 10 minutes")
                                   : QStringLiteral("End time must be multiple of 10 minutes"));
        return false;
    case DateTimeEntry::Ok: break;
    }
    // A start equal to the current time passes here, while an end equal to it is refused below.
    if (bStart && dt.m_dt < plat::NowAsOleDate()) {
        plat::AfxMessageBox(QStringLiteral("Start time cannot be in the past"));
        return false;
    }
    // An event that would end before it could run is never sent.
    if (!bStart && dt.m_dt <= plat::NowAsOleDate()) {
        plat::AfxMessageBox(QStringLiteral("End time must be in the future"));
        return false;
    }
    return true;
}

plat::COleDateTime RoundToTenMinutes(const plat::COleDateTime& dt)
{
    plat::SYSTEMTIME st;
    // An invalid date-time, or one that cannot be converted, is returned unchanged.
    if (dt.GetStatus() != plat::COleDateTime::valid || !plat::VariantTimeToSystemTime(dt.m_dt, st))
        return dt;
    // Built in UTC so the additions below step exact minutes without a daylight-saving shift.
    QDateTime t(QDate(st.wYear, st.wMonth, st.wDay), QTime(st.wHour, st.wMinute), Qt::UTC);
    // Adding five minutes and then dropping minute % 10 rounds half up: 14:34 gives 14:39 and then
    // 14:30, 14:35 gives 14:40, and 23:57 gives 00:02 and then 00:00 of the next day.
    t = t.addSecs(5 * 60);
    t = t.addSecs(-60 * (t.time().minute() % 10));
    st.wYear = uint16_t(t.date().year());
    st.wMonth = uint16_t(t.date().month());
    st.wDay = uint16_t(t.date().day());
    st.wHour = uint16_t(t.time().hour());
    st.wMinute = uint16_t(t.time().minute());
    st.wSecond = 0;
    st.wMilliseconds = 0;
    double dValue = 0;
    // If the rounded value cannot be converted back, the original is returned.
    if (!plat::SystemTimeToVariantTime(st, dValue))
        return dt;
    return plat::COleDateTime(dValue);
}

} // namespace plan
