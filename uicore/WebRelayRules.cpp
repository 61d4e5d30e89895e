/*
 * Maps relay icon numbers to bitmap ids, turns a point's reported state into status text, icon and
 * button, clamps pulse lengths to [kMinPulse, kMaxPulse], and converts event times between the
 * relay's seconds and date-times. CSendReport tracks one batch of event setups. Refused ones are
 * labelled at once. Accepted ones wait in a map keyed by sequence number until Answered removes
 * them, labelling any that were not done. Text reports success only once nothing is refused,
 * failed or still waiting.
 */
#include "uicore/WebRelayRules.h"

#include "model/WebRelayEventIndex.h"
#include "platform/Format.h"
#include "platform/Time.h"
#include "res/Bitmaps.h"
#include "uicore/ScheduleDays.h"

namespace webrelay {

unsigned RelayIconBitmap(int nIcon)
{
    // Icon 5 gives IDB_RELAY_ICON_FIRST + 4; 0, negative numbers and anything above 12 give 0.
    return nIcon >= 1 && nIcon <= 12 ? IDB_RELAY_ICON_FIRST + static_cast<unsigned>(nIcon - 1) : 0;
}

bool SlotChanged(const Elements::SScheduleWebRelayItem& stored, const Elements::SScheduleWebRelayItem& shown)
{
    // Pulses compare by their one-decimal text, so 2.04 and 2.0 both show "2.0" and count as
    // equal; bActive compares as booleans, so any two nonzero values match.
    if ((stored.bActive != 0) != (shown.bActive != 0) || stored.nAction != shown.nAction ||
        PulseText(stored.fPulse) != PulseText(shown.fPulse))
        return true;
    const QTime timeStored = plat::TimeOfDay(stored.dtTime);
    // Only the time of day is compared, because the stored date is the next run and the shown one
    // has none; an invalid stored time returns false here.
    return timeStored.isValid() && timeStored != plat::TimeOfDay(shown.dtTime);
}

SPointView PointView(int nState, const QString& strOnName, const QString& strOffName, int nOnIcon, int nOffIcon)
{
    SPointView view;
    // State 0 shows the on name and icon, and the button offers the off name; state 1 is the
    // reverse.
    if (nState == 0) {
        view.strStatus = QStringLiteral("Status: ") + strOnName;
        view.nIcon = nOnIcon;
        view.strButton = strOffName;
        view.bButtonEnabled = true;
    } else if (nState == 1) {
        view.strStatus = QStringLiteral("Status: ") + strOffName;
        view.nIcon = nOffIcon;
        view.strButton = strOnName;
        view.bButtonEnabled = true;
    } else {
        // Any other state greys the point and keeps the on icon; bButtonEnabled stays at its
        // default false.
        view.strStatus = QStringLiteral("Status: Unknown");
        view.nIcon = nOnIcon;
        view.bGreyed = true;
        view.strButton = QStringLiteral("Unknown");
    }
    return view;
}

std::uint8_t SwitchState(int nShownState)
{
    // Shown state 0 (on) asks for 0 (off); 1 (off) or any unknown state asks for 1.
    return nShownState != 0 ? 1 : 0;
}

SPulseCheck CheckPulse(float fPulse)
{
    SPulseCheck check;
    check.fPulse = fPulse;
    // An out-of-range value is replaced by the nearest bound and a message is set; an in-range
    // value keeps its number and an empty message. For example, 0.05 becomes 0.1 with the "too
    // low" text.
    if (fPulse < kMinPulse) {
        check.strMessage = plat::Format(u"Found pulse time %0.1f too low.  Adjusted to %0.1f.", fPulse, 0.1);
        check.fPulse = kMinPulse;
    } else if (fPulse > kMaxPulse) {
        check.strMessage = plat::Format(u"Found pulse time %0.1f too high.  Adjusted to %0.1f.", fPulse, 86400.0);
        check.fPulse = kMaxPulse;
    }
    return check;
}

QString PulseText(float fPulse)
{
    return plat::Format(u"%0.1f", fPulse);
}

std::int64_t EventSetupTime(const plat::SYSTEMTIME& date, const plat::COleDateTime& dtTimeOfDay)
{
    plat::SYSTEMTIME time;
    // An invalid or unconvertible time of day falls back to a value-initialized SYSTEMTIME for the
    // hour, minute and second.
    if (dtTimeOfDay.GetStatus() != plat::COleDateTime::valid ||
        !plat::VariantTimeToSystemTime(dtTimeOfDay.m_dt, time))
        time = plat::SYSTEMTIME();
    plat::SYSTEMTIME st;
    st.wYear = date.wYear;
    st.wMonth = date.wMonth;
    st.wDay = date.wDay;
    st.wHour = time.wHour;
    st.wMinute = time.wMinute;
    st.wSecond = time.wSecond;
    // Only the calendar day of date and the clock fields of time are combined, and
    // SecondsFromUtcTime reads them as UTC, so no daylight-saving shift is applied.
    return plat::SecondsFromUtcTime(st);
}

plat::COleDateTime EventTimeFromSeconds(std::int64_t t)
{
    plat::SYSTEMTIME st;
    double dDate = 0;
    // Either conversion failing yields an invalid-status date-time.
    if (!plat::LocalTimeFromSeconds(t, st) || !plat::SystemTimeToVariantTime(st, dDate))
        return plat::COleDateTime(0.0, plat::COleDateTime::invalid);
    return plat::COleDateTime(dDate);
}

QString EventLabel(int nEvent)
{
    // The event index splits into a day and a slot; slots count from 1 in the label, so slot 2 on
    // Monday reads "Monday Schedule #3".
    return plat::Format(u"%s Schedule #%d", GetDayName(DayIdFromDayIndex(EventDayIndex(nEvent))), EventSlot(nEvent) + 1);
}

void CSendReport::Refused(int nEvent)
{
    // Every refused or accepted setup counts, so IsEmpty holds only when the batch sent nothing.
    ++m_nCount;
    m_refused << EventLabel(nEvent);
}

void CSendReport::Accepted(int nSequence, int nEvent)
{
    ++m_nCount;
    // A sequence number already pending is remapped to the new event.
    m_pending[nSequence] = nEvent;
}

bool CSendReport::Answered(int nSequence, bool bDone)
{
    auto it = m_pending.find(nSequence);
    // An unknown or already answered sequence number returns false and changes nothing, so a
    // repeated answer is ignored.
    if (it == m_pending.end())
        return false;
    if (!bDone)
        m_failed << EventLabel(it->second);
    m_pending.erase(it);
    return true;
}

QString CSendReport::Text(const QString& strSuccess, const QString& strFailure) const
{
    // While any answer is pending, the failure heading is returned even if both lists are empty.
    if (AllDone() && IsComplete())
        return strSuccess;
    QString strText = strFailure + QStringLiteral("\n");
    if (!m_refused.isEmpty())
        strText += QStringLiteral("\nNot sent (no connection): ") + m_refused.join(QStringLiteral(", "));
    if (!m_failed.isEmpty())
        strText += QStringLiteral("\nNot confirmed by the relay: ") + m_failed.join(QStringLiteral(", "));
    return strText;
}

} // namespace webrelay
