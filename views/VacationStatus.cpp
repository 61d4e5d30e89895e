/*
 * Builds the status sentence of a vacation schedule from the document's schedule data, and writes
 * it and the two fired lines into a page's controls. GetVacationStatusText looks the schedule up
 * by id and reads its two events, leave first and return second. RefreshVacationStatus calls it,
 * looks the schedule up again, and updates each control only when its text differs.
 */
#include "views/VacationStatus.h"

#include <cmath>

#include "model/CJovDoc.h"
#include "model/SScheduleData.h"
#include "platform/ControlHost.h"
#include "platform/Format.h"
#include "platform/Time.h"

using Elements::SScheduleData;
using Elements::SScheduleItem;

namespace {

constexpr int32_t KIND_VACATION = 5;

const char16_t* Plural(long n)
{
    return n == 1 ? u"" : u"s";
}

bool IsValid(const plat::COleDateTime& dt)
{
    return dt.GetStatus() == plat::COleDateTime::valid;
}

// Comparisons with a time that is not valid are false.
bool Before(const plat::COleDateTime& dt, double dNow)
{
    // A time that is not valid is neither before nor after now. GetVacationStatusText then falls
    // through to an empty result for an unfired schedule.
    return IsValid(dt) && dt.m_dt < dNow;
}

bool After(const plat::COleDateTime& dt, double dNow)
{
    return IsValid(dt) && dt.m_dt > dNow;
}

void SetIfChanged(plat::ui::CControlHost& page, int nID, const QString& strText)
{
    // Writing only on a change avoids resetting controls whose text is already current.
    if (page.GetDlgItemText(nID) != strText)
        page.SetDlgItemText(nID, strText);
}

} // namespace

QString FormatTimeRemaining(const plat::COleDateTime& dtTime)
{
    // Now in whole seconds; the span rounded to the nearest half second.
    const double dSeconds = std::round((dtTime.m_dt - plat::NowAsOleDate()) * 86400.0 * 2.0) / 2.0;
    // Example: 1.5 days and 90 seconds ahead gives 129690 seconds, which is 1 day, 36 total hours
    // (12 after % 24) and 2161 total minutes (1 after % 60), so "1 day 12 hours and 1 minute". A
    // time already past truncates toward zero and gives "several seconds".
    const long nDays = long(dSeconds / 86400.0);
    const long nTotalHours = long(dSeconds / 3600.0);
    const long nTotalMinutes = long(dSeconds / 60.0);
    const long nHours = nTotalHours % 24;
    const long nMinutes = nTotalMinutes % 60;
    if (nDays >= 1)
        return plat::Format(u"%d day%s %d hour%s and %d minute%s", nDays, Plural(nDays), nHours, Plural(nHours),
                            nMinutes, Plural(nMinutes));
    if (nTotalHours >= 1)
        return plat::Format(u"%d hour%s and %d minute%s", nHours, Plural(nHours), nMinutes, Plural(nMinutes));
    if (nTotalMinutes >= 1)
        return plat::Format(u"%d minute%s", nMinutes, Plural(nMinutes));
    return QStringLiteral("several seconds");
}

QString GetVacationStatusText(uint32_t dwID)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SScheduleData* pSchedule = pDoc ? pDoc->GetScheduleData(dwID) : nullptr;
    // Any element whose kind differs from 5 gets no text at all.
    if (!pSchedule || pSchedule->nKind != KIND_VACATION)
        return QString();
    if (pSchedule->bEnabled == 0)
        return QStringLiteral("Schedule is disabled and will not fire.");
    // The status is read from exactly two events; any other count gives an empty text.
    if (pSchedule->items.size() != 2)
        return QString();
    const SScheduleItem& leave = pSchedule->items[0];
    const SScheduleItem& ret = pSchedule->items[1];
    const double dNow = plat::NowAsOleDate();
    // Neither event has fired: leave time passed means pending; leave time ahead means a countdown
    // to it.
    if (leave.bFired == 0 && ret.bFired == 0) {
        if (Before(leave.dtTime, dNow))
            return QStringLiteral("Schedule is pending execution.");
        if (After(leave.dtTime, dNow))
            return plat::Format(u"Schedule will execute in %s", FormatTimeRemaining(leave.dtTime));
        return QString();
    }
    if (leave.bFired == 1) {
        if (ret.bFired == 1)
            return QStringLiteral("Schedule is completed.");
        // The return time has passed but its event has not fired yet.
        if (Before(ret.dtTime, dNow))
            return QStringLiteral("Please wait, preparing to send schedule...");
        return plat::Format(u"Schedule is running for another %s", FormatTimeRemaining(ret.dtTime));
    }
    // Any other combination of fired values, such as only the return having fired, gives no text.
    return QString();
}

void RefreshVacationStatus(plat::ui::CControlHost& page, uint32_t dwID, int idStatus, int idLeaveFired,
                           int idReturnFired)
{
    if (dwID == 0)
        return;
    // The status line is written before the schedule is checked, so an empty text clears it when
    // the schedule is missing.
    SetIfChanged(page, idStatus, GetVacationStatusText(dwID));
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SScheduleData* pSchedule = pDoc ? pDoc->GetScheduleData(dwID) : nullptr;
    if (!pSchedule || pSchedule->items.size() != 2)
        return;
    const auto fired = [](const SScheduleItem& item) {
        // Only a value of exactly 1 reads "Yes"; any other value reads "No".
        return plat::Format(u"Event Has Fired:  %s", item.bFired == 1 ? u"Yes" : u"No");
    };
    SetIfChanged(page, idLeaveFired, fired(pSchedule->items[0]));
    SetIfChanged(page, idReturnFired, fired(pSchedule->items[1]));
}
